#pragma once
// An image control over a retained core bitmap: it paints the bitmap 1:1 at
// its top-left corner and reports mouse presses, movements and releases in
// bitmap coordinates (which may lie outside while a button is held).

#include "Canvas.h"

#include <QWidget>

namespace ui {

class ImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit ImageWidget(QWidget* parent = nullptr);

    core::Bitmap& picture() { return picture_; }
    core::Canvas& canvas() { return canvas_; }
    // Resizes the widget and its picture (new pixels white).
    void setPictureSize(int width, int height);
    // Repaints what the canvas changed since the last call (or everything).
    void refresh();
    void refreshAll();

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    core::Bitmap picture_;
    core::Canvas canvas_{picture_};
};

} // namespace ui
