#pragma once
// Two small controls of the main window that Qt lacks in this form: an
// up/down spin button without a value of its own, and a clickable picture.

#include <QLabel>
#include <QWidget>

class QToolButton;

namespace core {
class Bitmap;
} // namespace core

namespace linoria {

// Two arrow buttons stacked in the control's size; holding one repeats.
// The control is a tab stop whose Up and Down keys click its arrows.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void upClick();
    void downClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

// A small square over the canvas that marks the key point the pointer
// would be snapped to. It lies above the canvas's picture and takes no
// mouse events, so the canvas bitmap never holds a pixel of it; it hides
// when the pointer leaves the canvas.
class SnapMarker : public QWidget {
    Q_OBJECT
public:
    explicit SnapMarker(QWidget* canvas);
    // Centres the marker on canvas pixel (x, y) and shows it.
    void showAt(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The grid over the whole canvas: light lines every `spacing` canvas pixels
// from the origin, painted only on the canvas's white pixels, so it lies
// under the drawing. It takes no mouse events and never touches the canvas
// bitmap, so saved, exported and copied pictures are without it.
class GridOverlay : public QWidget {
    Q_OBJECT
public:
    GridOverlay(QWidget* canvas, const core::Bitmap& picture);
    void setSpacing(int spacing);
    int spacing() const { return spacing_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const core::Bitmap& picture_;
    int spacing_ = 10;
};

// A picture that reports a left click (press and release on it).
class ImageControl : public QLabel {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace linoria
