// Layout after a change of the client size, and the window's fixed size.

#include "Unit1.h"

#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Navigation.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

namespace vortexa {

namespace {

// Gaps of the design between the controls and the client area's edges.
constexpr int GaugeRightGap = 2;
constexpr int LinkRightGap = 4;
constexpr int BottomGap = 5;
constexpr int GroupRightGap = 5;
constexpr int FrameToGroupGap = 10;
constexpr int ImageInset = 2;
// A window manager that keeps forcing another size wins after this many
// attempts to restore the design size.
constexpr int MaxSpringBacks = 2;

} // namespace

// The tool bar spans the top and the status line the bottom of the client
// area; the gauge follows the spacer on the tool bar.
void TForm1::AlignBars() {
    const int cw = Client->width();
    const int ch = Client->height();
    ToolBar1->setGeometry(0, 0, cw, ToolBar1->height());
    StatusBar1->setGeometry(0, ch - StatusBar1->height(), cw, StatusBar1->height());
    Gauge1->move(ToolButton10->x() + ToolButton10->width(), Gauge1->y());
}

void TForm1::FormResize() {
    const int cw = Client->width();
    const int ch = Client->height();

    ToolButton10->resize(std::max(0, cw - ToolButton10->x() - Gauge1->width() - GaugeRightGap),
                         ToolButton10->height());
    AlignBars();
    Label12->move(cw - Label12->width() - LinkRightGap, Label12->y());
    const int statusHeight = StatusBar1->isHidden() ? 0 : StatusBar1->height();
    Label12->move(Label12->x(), ch - Label12->height() - statusHeight - BottomGap);
    Bevel2->resize(Bevel2->width(), ch - Bevel2->y() - statusHeight - BottomGap);
    Bevel1->resize(cw, Bevel1->height());
    for (QGroupBox* box : {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6})
        box->move(cw - box->width() - GroupRightGap, box->y());
    Bevel2->resize(GroupBox1->x() - Bevel2->x() - FrameToGroupGap, Bevel2->height());

    // The renderers need an image of at least one pixel.
    const int w = std::max(1, Bevel2->width() - 2 * ImageInset);
    const int h = std::max(1, Bevel2->height() - 2 * ImageInset);
    Image1->setPictureSize(w, h);
    AspectRatio = aspectRatioOf(w, h);
    ImageWidth = w;
    ImageHeight = h;
    RenderBitmap.setSize(ImageWidth, ImageHeight);

    // A reference size of 0 cannot be scaled from; the view then stays.
    if (ReferenceWidth > 0 && ReferenceHeight > 0) {
        SetNewtonView(rescaleNewton(CurrentNewtonView(), w, h, ReferenceWidth, ReferenceHeight));
    } else {
        SetNewtonView(CurrentNewtonView());
    }
    ReferenceWidth = w;
    ReferenceHeight = h;

    // A deep render of the old size is never shown: it starts again at the
    // new one, or ends.
    StopDeepRender();
    if (StartupOk)
        SpeedButton4Click();
}

// The border is fixed: the window keeps its design size unless it is
// maximised. A size forced by dragging springs back after a moment; the
// layout runs only for sizes the window keeps.
void TForm1::SettleSize() {
    const QSize design(DesignClientWidth, DesignClientHeight);
    const QSize client = Client->size();
    const bool sizeIsFree = isMaximized() || isFullScreen();
    if (client == design)
        SpringBackTries = 0;
    if (!sizeIsFree && client != design && SpringBackTries < MaxSpringBacks) {
        SpringBackTimer->start();
        return;
    }
    SpringBackTimer->stop();
    if (client == LaidOutSize)
        return;
    LaidOutSize = client;
    ui::guarded(this, [this] { FormResize(); });
}

void TForm1::RestoreDesignSize() {
    const QSize design(DesignClientWidth, DesignClientHeight);
    if (!isMaximized() && !isFullScreen() && Client->size() != design) {
        ++SpringBackTries;
        resize(size() + design - Client->size());
    }
    SettleSize();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        SettleSize();
}

} // namespace vortexa
