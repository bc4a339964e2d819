#pragma once
// A web-link label: blue text and a hand cursor; the owner turns it red and
// blue from its mouse-move handlers, as the programs' hover rules say.

#include <QLabel>

namespace ui {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    void setRed(bool red);
    bool isRed() const { return red_; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool red_ = false;
};

} // namespace ui
