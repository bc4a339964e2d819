/*
 * Connects the window's tool, style, tolerance and mouse handlers to the editor. The radio buttons
 * themselves hold the choice of tool and style, so each mouse event reads them afresh and passes
 * the result along with the position. The editor draws on the bitmap of Image3 and updates its
 * current message; the handlers then copy that message to the status text and refresh the widget.
 * The snap marker and the measurements come last, as they depend on the state the editor has just
 * reached.
 */
#include "Unit1.h"

#include "Controls.h"

#include <QLabel>
#include <QRadioButton>

namespace linoria {

namespace {

MouseButton editorButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        // Any other button is neither the drawing nor the cancel button.
        return MouseButton::Middle;
    }
}

} // namespace

Tool TForm1::CurrentTool() const {

    if (RadioButton2->isChecked())
        return Tool::Ellipse;
    if (RadioButton3->isChecked())
        return Tool::Circle;
    if (RadioButton4->isChecked())
        return Tool::Perpendicular;
    if (RadioButton5->isChecked())
        return Tool::Move;
    if (RadioButton6->isChecked())
        return Tool::Delete;
    // RadioButton1 is not tested: line is the result whenever none of the other five is checked,
    // so a new tool button needs its own test above.
    return Tool::Line;
}

Style TForm1::CurrentStyle() const {
    if (RadioButton8->isChecked())
        return Style::TwoPoints;
    if (RadioButton9->isChecked())
        return Style::PointCentre;
    return Style::Drag;
}

void TForm1::ToolChosen(Tool tool) {

    const StyleSet styles = StylesOf(tool);
    RadioButton7->setVisible(styles.Drag);
    RadioButton8->setVisible(styles.TwoPoints);
    RadioButton9->setVisible(styles.PointCentre);
    // Runs RadioButton7Click first when the drag style was not selected, so
    // the tool's own message below wins.
    RadioButton7->setChecked(true);
    Editor.ToolChosen(tool);
    SnapMark->hide();
    // Only StatusText changes here; Panel1 keeps what it shows until a later handler writes it.
    StatusText = MessageText(Editor.CurrentMessage);
    RefreshCanvas();
}

void TForm1::StyleChosen(Style style) {
    Editor.StyleChosen(CurrentTool(), style);
    SnapMark->hide();
    StatusText = MessageText(Editor.CurrentMessage);
    RefreshCanvas();
}

void TForm1::RadioButton1Click() {
    ToolChosen(Tool::Line);
}

void TForm1::RadioButton2Click() {
    ToolChosen(Tool::Ellipse);
}

void TForm1::RadioButton3Click() {
    ToolChosen(Tool::Circle);
}

void TForm1::RadioButton4Click() {
    ToolChosen(Tool::Perpendicular);
}

void TForm1::RadioButton5Click() {
    ToolChosen(Tool::Move);
}

void TForm1::RadioButton6Click() {
    ToolChosen(Tool::Delete);
}

void TForm1::RadioButton7Click() {
    StyleChosen(Style::Drag);
}

void TForm1::RadioButton8Click() {
    StyleChosen(Style::TwoPoints);
}

void TForm1::RadioButton9Click() {
    StyleChosen(Style::PointCentre);
}

void TForm1::Image3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    Editor.MouseDown(editorButton(button), x, y, CurrentTool(), CurrentStyle());
    // Press and release both report to the recovery file, since either may change the document;
    // Image3MouseMove does not.
    DrawingChanged();
    ShowCurrentMessage();
    RefreshCanvas();
    ShowSnapMarker(x, y);
    ShowMeasurement(x, y);
}

void TForm1::Image3MouseMove(Qt::KeyboardModifiers, int x, int y) {
    // Runs before the editor handles the move, so it replaces a control's hint left in Panel1.
    ShowCurrentMessage();
    Panel2->setText(QString::fromStdString(PointerText(x, y)));
    Editor.MouseMove(x, y, CurrentTool(), CurrentStyle());
    RefreshCanvas();
    ShowSnapMarker(x, y);
    ShowMeasurement(x, y);
}

void TForm1::Image3MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    Panel2->setText(QString::fromStdString(PointerText(x, y)));
    Editor.MouseUp(editorButton(button), x, y, CurrentTool(), CurrentStyle());
    DrawingChanged();
    ShowCurrentMessage();
    RefreshCanvas();
    ShowSnapMarker(x, y);
    ShowMeasurement(x, y);
}

void TForm1::SpinButton1UpClick() {
    Editor.ToleranceUp();
    // The label is read back from the editor, which owns the limits, so a click at 20 leaves 20
    // showing.
    Label2->setText(QString::fromStdString(ToleranceText(Editor.State.Tolerance)));
}

void TForm1::SpinButton1DownClick() {
    Editor.ToleranceDown();
    Label2->setText(QString::fromStdString(ToleranceText(Editor.State.Tolerance)));
}

void TForm1::RedrawAll() {
    Editor.RedrawAll();
    RefreshCanvas();
}

void TForm1::EndDrag() {
    if (!Editor.State.DragActive)
        return;
    // The gesture must be abandoned before the redraw, which then clears its rubber figure from
    // the bitmap.
    Editor.AbandonGesture();
    RedrawAll();
}

void TForm1::RefreshCanvas() {
    Image3->refresh();
}

} // namespace linoria
