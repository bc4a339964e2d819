/*
 * Builds a fixed-size dialog from a design record and fills its list from a text file. The
 * constructor makes the common controls; links are added afterwards, since addLink places them in
 * GroupBox1 and measures them against its width. ShowFile reads the file, refills the list and
 * ends in ShowModal. Pointer moves over the window and its controls arrive at FormMouseMove, which
 * has HighlightLink recolour the labels collected in links_.
 */
#include "TextListWindow.h"

#include "CodePage.h"
#include "Dialogs.h"
#include "Handler.h"
#include "LinkLabel.h"
#include "Place.h"
#include "Platform.h"
#include "TextFile.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

const QColor Maroon(128, 0, 0);
constexpr int IconLeft = 20;
constexpr int IconTop = 25;
constexpr int IconSize = 32;
constexpr int ListItemHeight = 13;
// Space a link keeps from the box's right edge when it has to move left.
constexpr int BoxMargin = 4;

} // namespace

QStringList readDisplayLines(const std::string& path) {
    core::TextReader reader = core::TextReader::open(path);
    QStringList lines;
    while (!reader.eof())
        lines.append(QString::fromStdString(core::decodeAnsi(reader.readLine())));
    return lines;
}

TextListWindow::TextListWindow(const TextListDesign& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(design.caption);
    setFixedSize(design.client);
    applyDesignFont(this);

    Button1 = place(new QPushButton(QStringLiteral("&Ok"), this), design.button1);
    Button1->setDefault(true);

    GroupBox1 = place(new QGroupBox(design.boxTitle, this), design.groupBox1);
    QPalette maroon = GroupBox1->palette();
    maroon.setColor(QPalette::WindowText, Maroon);
    maroon.setColor(QPalette::Text, Maroon);
    GroupBox1->setPalette(maroon);

    Image1 = place(new QLabel(GroupBox1), IconLeft, IconTop, IconSize, IconSize);
    Image1->setPixmap(design.icon);

    ListBox1 = place(new QListWidget(GroupBox1), design.listBox1);
    ListBox1->setSortingEnabled(false);
    // Children inherit the palette of GroupBox1, so without this the list's lines would be maroon
    // too.
    QPalette list = ListBox1->palette();
    list.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(list);

    connectGuarded(Button1, &QPushButton::clicked, this, &TextListWindow::Button1Click);
    // The list's viewport is named instead of the list because Qt delivers pointer moves over the
    // rows to the viewport.
    for (QWidget* control :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Button1),
          static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(Image1), ListBox1->viewport()})
        connectGuarded(control, MouseMove, this, &TextListWindow::FormMouseMove);
}

LinkLabel* TextListWindow::addLink(const QString& text, QRect design, LinkFit fit) {
    auto* link = place(new LinkLabel(GroupBox1), design);
    link->setText(text);
    if (fit == LinkFit::KeepRightEdge) {
        link->adjustSize();
        // QRect::right() is left + width - 1, hence the + 1: a design at 100, 50 wide, ends at
        // 149; a link 70 wide moves to 80 and still ends at 149.
        link->move(design.right() - link->width() + 1, design.top());
    } else {
        design.setWidth(std::max(design.width(), link->sizeHint().width()));
        // In a box 300 wide the last column allowed is 295. A link at 200, 120 wide, ends at 319,
        // so it overflows by 24 and moves to 176. The left edge stops at BoxMargin, so a text too
        // wide even then runs on past the right side.
        const int overflow = design.right() - (GroupBox1->width() - 1 - BoxMargin);
        if (overflow > 0)
            design.moveLeft(std::max(BoxMargin, design.left() - overflow));
        place(link, design);
    }
    links_.push_back(link);
    return link;
}

void TextListWindow::ShowFile(const std::string& path) {
    const QStringList lines = readDisplayLines(path);
    ListBox1->clear();
    const QFontMetrics metrics(ListBox1->font());
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, ListBox1);
        // The hint carries the measured width of the text, so the list can scroll sideways to the
        // end of a long line.
        item->setSizeHint(QSize(metrics.horizontalAdvance(line) + 4, ListItemHeight));
    }
    ShowModal();
}

void TextListWindow::ShowModal() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // For a window, move() places the corner of the frame, so the frame and not the client
        // area is centred.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    Button1->setFocus();
    showModal(*this);
}

void TextListWindow::Button1Click() {
    close();
}

void TextListWindow::HighlightLink(const LinkLabel* hovered) {
    // A null hovered equals no entry, which turns every link blue.
    for (LinkLabel* link : links_)
        link->setRed(link == hovered);
}

void TextListWindow::FormMouseMove() {
    HighlightLink(nullptr);
}

} // namespace ui
