// The Compute command and the three renderers of the main window.

#include "Unit1.h"

#include "ImageWidget.h"
#include "Render.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>

namespace vortexa {

void TForm1::SpeedButton4Click() {
    MaxIterations = SpinEdit1->takeLimit();
    // Each field takes its value as soon as its box is read: a bad box stops
    // the command there and the fields read before it keep their new values.
    XFrom = ReadNumber(Edit1);
    YFrom = ReadNumber(Edit3);
    XTo = ReadNumber(Edit2);
    YTo = ReadNumber(Edit4);
    JuliaRe = ReadNumber(Edit5);
    JuliaIm = ReadNumber(Edit6);
    CentreX = ReadNumber(Edit7);
    CentreY = ReadNumber(Edit8);
    SizeConstant = ReadNumber(Edit9);
    if (RadioButton1->isChecked())
        RenderMandelbrot();
    if (RadioButton2->isChecked())
        RenderJulia();
    if (RadioButton3->isChecked())
        RenderNewton();
}

void TForm1::Vpoet1Click() {
    SpeedButton4Click();
}

void TForm1::RenderMandelbrot() {
    SetStatus(QString());
    const vortexa::PlaneView view{XFrom, YFrom, XTo, YTo};
    StepX = vortexa::planeStepX(view, ImageWidth);
    StepY = vortexa::planeStepY(view, ImageHeight);
    vortexa::renderMandelbrot(view, MaxIterations, RenderBitmap,
                              [this](int percent) { ShowProgress(percent); });
    FinishRender();
}

void TForm1::RenderJulia() {
    SetStatus(QString());
    const vortexa::PlaneView view{XFrom, YFrom, XTo, YTo};
    StepX = vortexa::planeStepX(view, ImageWidth);
    StepY = vortexa::planeStepY(view, ImageHeight);
    vortexa::renderJulia(view, JuliaRe, JuliaIm, MaxIterations, RenderBitmap,
                         [this](int percent) { ShowProgress(percent); });
    FinishRender();
}

void TForm1::RenderNewton() {
    const vortexa::NewtonView view{CentreX, CentreY, SizeConstant.value()};
    vortexa::renderNewton(view, MaxIterations, RenderBitmap,
                          [this](int percent) { ShowProgress(percent); });
    FinishRender();
}

// The window takes no other command during a render: the status line and
// the gauge are painted at once instead of through the event loop.
void TForm1::ShowProgress(int percent) {
    SetStatus(Label5->text() + QStringLiteral(" %1%").arg(percent));
    StatusBar1->repaint();
    Gauge1->setValue(percent);
    Gauge1->repaint();
}

void TForm1::FinishRender() {
    Image1->picture() = RenderBitmap;
    Image1->refreshAll();
    Image1->repaint();
    SetStatus(Label5->text() + QStringLiteral(" 100%"));
    StatusBar1->repaint();
    Gauge1->setValue(100);
    Gauge1->repaint();
}

} // namespace vortexa
