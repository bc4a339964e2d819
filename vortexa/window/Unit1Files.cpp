// Parameter files (*.vtx) and the bitmap export.

#include "Unit1.h"

#include "Bmp.h"
#include "Dialogs.h"
#include "ImageWidget.h"
#include "ParamFile.h"
#include "Platform.h"
#include "Render.h"
#include "TextFile.h"
#include "ViewFile.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vortexa {

namespace {

std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The status message after a file command: first part, the quoted full
// path, closing part.
QString fileMessage(const QLabel* first, const QString& path, const QLabel* last) {
    return first->text() + QStringLiteral(" \"") + path + QStringLiteral("\" ") + last->text();
}

} // namespace

void TForm1::SetSetSelected(QRadioButton* button, bool on) {
    if (button->isChecked() == on)
        return;
    if (on) {
        button->setChecked(true);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void TForm1::Otevt1Click() {
    OfferDeepTypes();
    if (!OpenDialog1.Execute(this))
        return;
    OpenViewFile(OpenDialog1.FileName);
}

void TForm1::OpenStartupFile(const QString& FileName) {
    ui::guarded(this, [&] {
        // A window that failed to start is closing: nothing to open into.
        if (!StartupOk)
            return;
        // The next Open offers this file, as if it had been chosen there.
        OpenDialog1.FileName = FileName;
        OpenViewFile(FileName);
    });
}

void TForm1::OpenParameterFile(const QString& FileName) {
    if (OpenDeepViewFile(FileName))
        return;
    LoadingFile = true;
    // Cleared however the open ends, also when the file is refused.
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clearLoading{LoadingFile};

    const FractalParams p = readViewFile(ui::localPath(FileName));

    SpinEdit1->setValue(p.iterations);
    SetBoxText(Edit5, text(p.juliaRe));
    SetBoxText(Edit6, text(p.juliaIm));
    // The file's set lines, applied in order as the file holds them.
    SetSetSelected(RadioButton1, p.mandelbrot);
    SetSetSelected(RadioButton2, p.julia);
    SetSetSelected(RadioButton3, p.newton);
    SetBoxText(Edit1, text(p.xFrom));
    SetBoxText(Edit2, text(p.xTo));
    SetBoxText(Edit3, text(p.yFrom));
    SetBoxText(Edit4, text(p.yTo));
    SetBoxText(Edit7, text(p.centreX));
    SetBoxText(Edit8, text(p.centreY));
    SetBoxText(Edit9, text(p.sizeConstant));
    ReferenceWidth = p.referenceWidth;
    ReferenceHeight = p.referenceHeight;
    // The open message outlasts the render it starts, as a zoom's does.
    const QString opened = fileMessage(Label8, FileName, Label11);
    SetStatus(opened);
    if (Pocitat1->isChecked()) {
        SpeedButton4Click();
        SetStatus(opened);
    }
}

FractalParams TForm1::ViewParams() const {
    FractalParams p;
    p.iterations = SpinEdit1->limit();
    p.juliaRe = text(Edit5);
    p.juliaIm = text(Edit6);
    p.chooseSet(ChosenSet());
    p.xFrom = text(Edit1);
    p.xTo = text(Edit2);
    p.yFrom = text(Edit3);
    p.yTo = text(Edit4);
    p.centreX = text(Edit7);
    p.centreY = text(Edit8);
    p.sizeConstant = text(Edit9);
    p.referenceWidth = ReferenceWidth;
    p.referenceHeight = ReferenceHeight;
    return p;
}

void TForm1::Uloit1Click() {
    if (CurrentFileName.isEmpty()) {
        Uloitjako1Click();
        return;
    }
    if (SaveDeepViewFile())
        return;
    core::saveFileAtomically(ui::localPath(CurrentFileName), writeParamFile(ViewParams()));
    SetStatus(fileMessage(Label8, CurrentFileName, Label9));
    RememberFile(CurrentFileName);
    if (ShownDeepView())
        SetStatus(StatusBar1->text() + QLatin1Char(' ') + DeepDigitsText->text());
}

void TForm1::Uloitjako1Click() {
    OfferDeepTypes();
    if (!SaveDialog1.Execute(this))
        return;
    CurrentFileName = SaveDialog1.FileName;
    Uloit1Click();
}

void TForm1::UloitjakoBMP1Click() {
    if (!SaveDialog2.Execute(this))
        return;
    core::saveBmp(ui::localPath(SaveDialog2.FileName), Image1->picture());
    SetStatus(fileMessage(Label8, SaveDialog2.FileName, Label9));
}

} // namespace vortexa
