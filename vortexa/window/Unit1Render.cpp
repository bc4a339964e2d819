// The Compute command and the three renderers of the main window.

#include "Unit1.h"

#include "ComputeFields.h"
#include "ImageWidget.h"
#include "Render.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>

namespace vortexa {

void TForm1::SpeedButton4Click() {
    StopDeepRender(); // a new picture replaces the one being drawn
    MaxIterations = SpinEdit1->takeLimit();
    // A bad box stops the command there; the fields read before it keep
    // their new values.
    auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
    readComputeFields({text(Edit1), text(Edit3), text(Edit2), text(Edit4), text(Edit5), text(Edit6),
                       text(Edit7), text(Edit8), text(Edit9)},
                      View.fields());
    // Past the take-over width the exact view is drawn by the deep engine.
    if (const std::optional<deep::DeepView> deepView = DeepViewToDraw()) {
        RenderDeep(*deepView);
        RecordView();
        return;
    }
    const std::optional<SetKind> set = ChosenSet();
    if (set == SetKind::Mandelbrot)
        RenderMandelbrot();
    if (set == SetKind::Julia)
        RenderJulia();
    if (isPlaneSet(set))
        SetStatus(StatusBar1->text() + FlatColoursNote(std::uint32_t(MaxIterations)));
    if (set == SetKind::Newton)
        RenderNewton();
    RecordView();
}

void TForm1::Vpoet1Click() {
    SpeedButton4Click();
}

void TForm1::RenderMandelbrot() {
    SetStatus(QString());
    renderMandelbrot(
        CurrentPlaneView(), MaxIterations, RenderBitmap,
        [this](int percent) { ShowProgress(percent); }, ChosenPalette, ChosenStyle);
    FinishRender();
}

void TForm1::RenderJulia() {
    SetStatus(QString());
    renderJulia(
        CurrentPlaneView(), View.juliaRe(), View.juliaIm(), MaxIterations, RenderBitmap,
        [this](int percent) { ShowProgress(percent); }, ChosenPalette, ChosenStyle);
    FinishRender();
}

void TForm1::RenderNewton() {
    renderNewton(CurrentNewtonView(), MaxIterations, RenderBitmap,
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

// A frame being dragged goes on over the new picture: its inverted lines
// are drawn again, so that the next move takes them away cleanly.
void TForm1::ShowPicture(const core::Bitmap& picture) {
    Image1->picture() = picture;
    if (Selecting)
        DrawSelectionFrame(SelectionStart, SelectionEnd, true);
    Image1->refreshAll();
}

void TForm1::FinishRender() {
    ShowPicture(RenderBitmap);
    Image1->repaint();
    SetStatus(Label5->text() + QStringLiteral(" 100%"));
    StatusBar1->repaint();
    Gauge1->setValue(100);
    Gauge1->repaint();
}

} // namespace vortexa
