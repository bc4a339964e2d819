#include "MouseMove.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

class MouseMoveFilter : public QObject {
public:
    MouseMoveFilter(QWidget* widget, std::function<void(int, int)> handler)
        : QObject(widget), widget_(widget), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::MouseMove) {
            const QPointF p = static_cast<QMouseEvent*>(event)->position();
            handler_(int(std::floor(p.x())), int(std::floor(p.y())));
        }
        return false;
    }

private:
    QWidget* widget_;
    std::function<void(int, int)> handler_;
};

} // namespace

void onMouseMove(QWidget* widget, std::function<void(int x, int y)> handler) {
    widget->setMouseTracking(true);
    // A movement the control does not use itself would travel on to its
    // parent and run the parent's handler as well.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->installEventFilter(new MouseMoveFilter(widget, std::move(handler)));
}

} // namespace ui
