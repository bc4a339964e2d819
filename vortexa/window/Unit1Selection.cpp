// Set choice, the checks of the Julia constant boxes, and the reset.

#include "Unit1.h"

#include "ImageWidget.h"
#include "Navigation.h"
#include "RuntimeError.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>

#include <utility>

namespace vortexa {

namespace {

struct BoxVisibility {
    bool coordinates, juliaConstant, newtonCentre, sizeConstant, resetItem;
};

constexpr BoxVisibility MandelbrotBoxes{true, false, false, false, true};
constexpr BoxVisibility JuliaBoxes{true, true, false, false, true};
constexpr BoxVisibility NewtonBoxes{false, false, true, true, false};

} // namespace

static void showBoxes(TForm1& f, const BoxVisibility& v) {
    f.GroupBox3->setVisible(v.coordinates);
    f.GroupBox4->setVisible(v.juliaConstant);
    f.GroupBox5->setVisible(v.newtonCentre);
    f.GroupBox6->setVisible(v.sizeConstant);
    f.Pvodn1->setEnabled(v.resetItem);
}

void TForm1::RadioButton1Click() {
    showBoxes(*this, MandelbrotBoxes);
    if (Pocitat1->isChecked() && !LoadingFile)
        Pvodn1Click();
}

void TForm1::RadioButton2Click() {
    showBoxes(*this, JuliaBoxes);
    if (Pocitat1->isChecked() && !LoadingFile)
        Pvodn1Click();
}

void TForm1::RadioButton3Click() {
    showBoxes(*this, NewtonBoxes);
    if (Pocitat1->isChecked() && !LoadingFile)
        Pvodn1Click();
}

void TForm1::Pocitat1Click() {
    Pocitat1->setChecked(!Pocitat1->isChecked());
}

// A Julia constant box left with a text that is not a number is reset to 0;
// the value itself is read again by the next Compute.
static void checkJuliaBox(TForm1& f, QLineEdit* edit) {
    try {
        TForm1::ReadNumber(edit);
    } catch (const core::ConvertError&) {
        ui::showError(&f, f.Label13->text());
        edit->setText(QStringLiteral("0"));
    }
}

void TForm1::Edit5Exit() {
    checkJuliaBox(*this, Edit5);
}

void TForm1::Edit6Exit() {
    checkJuliaBox(*this, Edit6);
}

void TForm1::Pvodn1Click() {
    if (isPlaneSet(ChosenSet())) {
        SetPlaneView(defaultPlaneView(AspectRatio));
        if (Pocitat1->isChecked())
            SpeedButton4Click();
    }
    if (ChosenSet() == SetKind::Newton) {
        // The size constant follows the control, the centre the image fields.
        const double size = defaultNewtonView(Image1->width(), Image1->height()).SizeConstant;
        SetNewtonView({double(ImageWidth * 0.5L), double(ImageHeight * 0.5L), size});
        if (Pocitat1->isChecked())
            SpeedButton4Click();
    }
}

void TForm1::SpeedButton5Click() {
    Pvodn1Click();
    SetStatus(Label21->text());
}

// Leaving a Julia constant box means the focus moved to another control of
// this window; a menu, a tool button, another window or a box that pops up
// does not count.
void TForm1::FollowFocus(QWidget* old, QWidget* now) {
    // Alt alone hands the focus to the menu bar; like a menu item, that does
    // not take it from the control.
    if (now == MainMenu1) {
        FocusBeforeMenu = old;
        return;
    }
    if (!now || now->window() != this)
        return;
    if (old == MainMenu1)
        old = std::exchange(FocusBeforeMenu, nullptr);
    if (old == Edit5 && now != Edit5)
        ui::guarded(this, [this] { Edit5Exit(); });
    else if (old == Edit6 && now != Edit6)
        ui::guarded(this, [this] { Edit6Exit(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Client) {
        if (event->type() == QEvent::Resize)
            SettleSize();
        return false;
    }
    // The window's shortcuts take the keys an edit box would keep for itself.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* a : {Zoom1, Zoom2, Otevt1, Uloit1})
            if (a->isEnabled() && a->shortcut() == pressed)
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vortexa
