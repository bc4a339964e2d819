// The recovery file: told of every change, emptied when the drawing is
// saved or renewed, and offered at start when a crash left one behind.
#include "Unit1.h"

#include "Recovery.h"
#include "RecoveryFile.h"

#include "Dialogs.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <QFile>

namespace linoria {

void TForm1::DrawingChanged() {
    if (Editor.History.Revision() == RecoveryRevision)
        return;
    RecoveryRevision = Editor.History.Revision();
    Recovery->changed();
}

void TForm1::DrawingSettled() {
    RecoveryRevision = Editor.History.Revision();
    Recovery->discard();
}

void TForm1::OfferRecovery() {
    for (const QString& path : RecoveryFile::orphans()) {
        Recovered recovered;
        try {
            core::TextReader reader = core::TextReader::open(QFile::encodeName(path).toStdString());
            recovered = readRecovery(reader);
        } catch (const core::RuntimeError&) {
            // A newer format or a passing fault: kept for the user, never
            // offered again.
            ShowStatusText(RecoveryKeptText + QStringLiteral(" \"") +
                           RecoveryFile::keepAside(path) + QLatin1Char('"'));
            continue;
        }
        const QString name = QFile::decodeName(QByteArray::fromStdString(recovered.FileName));
        QString question = RestoreQuestion;
        if (!name.isEmpty())
            question += QLatin1Char('\n') + name;
        if (!ui::askYesNo(this, question, RestoreTitle)) {
            RecoveryFile::remove(path);
            continue;
        }
        EndDrag();
        Editor.OpenDocument(std::move(recovered.Doc));
        DocumentName = name;
        if (!name.isEmpty())
            SaveDialog1.FileName = name;
        // Now kept in this window's own recovery file.
        RecoveryFile::remove(path);
        DrawingChanged();
        RedrawAll();
        return;
    }
}

} // namespace linoria
