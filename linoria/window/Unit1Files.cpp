// "&Nový", "&Otevřít" and "&Uložit": the drawing is emptied, replaced by a
// project file, or written to one or exported. None of them touches the
// status panels, the tool, the style or the tolerance.
#include "Unit1.h"

#include "Export.h"
#include "ProjectFile.h"

#include "Dialogs.h"
#include "Platform.h"
#include "TextFile.h"

namespace linoria {

void TForm1::Button4Click() {
    // Only a drag that lost its release is dropped; a first point given in a
    // two-click style stays and the next click completes the gesture.
    Editor.AbandonGesture();
    Editor.NewDocument();
    DocumentName.clear();
    DrawingSettled();
    RedrawAll();
}

void TForm1::Button5Click() {
    EndDrag();
    if (!OpenDialog1.Execute(this))
        return;
    OpenProject(OpenDialog1.FileName);
}

void TForm1::OpenStartupFile(const QString& FileName) {
    // The first activation empties the drawing: it must not come after.
    ui::guarded(this, [this] { FormActivate(); });
    ui::guarded(this, [&] {
        // The next Open offers this file, as if it had been chosen there.
        OpenDialog1.FileName = FileName;
        OpenProject(FileName);
    });
}

void TForm1::OpenProject(const QString& FileName) {
    core::TextReader reader = core::TextReader::open(ui::localPath(FileName));
    // A file that does not read cleanly leaves the drawing as it was.
    Editor.OpenDocument(readProject(reader));
    DocumentName = FileName;
    DrawingChanged();
    RedrawAll();
    RememberFile(FileName);
}

void TForm1::Button6Click() {
    EndDrag();
    const QString projectName = SaveDialog1.FileName;
    if (!SaveDialog1.Execute(this))
        return;
    const QString path = SaveDialog1.FileName;
    const SaveFormat format = ChosenFormat(path, SaveDialog1.TypeIndex);
    std::string bytes;
    if (format == SaveFormat::Project) {
        bytes = writeProject(Editor.Doc);
    } else {
        // The next save offers the project's name again, even after a failed
        // export.
        SaveDialog1.FileName = projectName;
        bytes = ExportBytes(format, Image3->picture(), Editor.Doc, ExportedGrid());
    }
    // Written beside the target and renamed over it: a failed save keeps the
    // old file.
    core::saveFileAtomically(ui::localPath(path), bytes);
    if (format == SaveFormat::Project) {
        DocumentName = path;
        DrawingSettled();
        RememberFile(path);
    }
}

} // namespace linoria
