// The About window, the link label and the tool bar and status line toggles.

#include "Unit1.h"

#include "Dialogs.h"
#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Settings.h"
#include "TextFile.h"
#include "Unit2.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace vortexa {

namespace {

// Moves the controls below the tool bar by dy and makes the picture frame
// and the image grow by dh.
void shiftBelowToolBar(TForm1& f, int dy) {
    for (QWidget* w : {static_cast<QWidget*>(f.Bevel1), static_cast<QWidget*>(f.Bevel2),
                       static_cast<QWidget*>(f.Image1), static_cast<QWidget*>(f.GroupBox1),
                       static_cast<QWidget*>(f.GroupBox2), static_cast<QWidget*>(f.GroupBox3),
                       static_cast<QWidget*>(f.GroupBox4), static_cast<QWidget*>(f.GroupBox5),
                       static_cast<QWidget*>(f.GroupBox6)})
        w->move(w->x(), w->y() + dy);
}

void growPicture(TForm1& f, int dh) {
    f.Bevel2->resize(f.Bevel2->width(), f.Bevel2->height() + dh);
    f.Image1->setPictureSize(f.Image1->width(), f.Image1->height() + dh);
}

} // namespace

void TForm1::Oprogramu1Click() {
    const std::string path =
        core::joinStartupPath(StartupDirectory.toStdString(), std::string_view("\\About.txt"));
    if (!core::fileExists(path)) {
        ui::showError(this, Label15->text());
        StartupOk = false;
        // The activation that follows the box would close the window; close
        // it here so the end does not hang on the window manager.
        close();
        return;
    }
    AboutWindow->ShowFile(path);
}

void TForm1::Label12Click() {
    Label12->setRed(false);
    ui::OpenLink(QString::fromUtf8(settings::CreditTarget));
}

void TForm1::Label12MouseMove() {
    Label12->setRed(true);
}

void TForm1::FormMouseMove() {
    Label12->setRed(false);
}

void TForm1::Zobrazit1Click() {
    const int t = ToolBar1->height();
    if (Zobrazit1->isChecked()) {
        Zobrazit1->setChecked(false);
        ToolBar1->hide();
        shiftBelowToolBar(*this, -t);
        growPicture(*this, t);
    } else {
        Zobrazit1->setChecked(true);
        ToolBar1->show();
        shiftBelowToolBar(*this, t);
        growPicture(*this, -t);
    }
    FormResize();
}

void TForm1::Zobrazit2Click() {
    const int s = StatusBar1->height();
    if (Zobrazit2->isChecked()) {
        Zobrazit2->setChecked(false);
        StatusBar1->hide();
        growPicture(*this, s);
    } else {
        Zobrazit2->setChecked(true);
        StatusBar1->show();
        growPicture(*this, -s);
    }
    FormResize();
}

} // namespace vortexa
