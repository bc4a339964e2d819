/*
 * Fills the box of a text-list window with a bold name and three links, and connects their clicks
 * and pointer moves. The layout is first turned into the base window's design, because GroupBox1
 * must exist before the name is placed in it. Clicks end in Follow, which opens the target and
 * takes the red off the link; moves over a link end in HighlightLink.
 */
#include "TextWindow.h"

#include "Dialogs.h"
#include "Handler.h"
#include "LinkLabel.h"
#include "Pictures.h"
#include "Place.h"
#include "Settings.h"

#include <QGroupBox>
#include <QLabel>

namespace linoria {

namespace {

// The maker's name is 10 points, the rest 8 (MS Sans Serif height -11).
constexpr int NamePixelSize = 13;

// Designated initialisers must keep the order in which ui::TextListDesign declares its members.
ui::TextListDesign listDesign(const TextWindowLayout& layout) {
    return {.caption = QString::fromUtf8(layout.caption),
            .client = QSize(layout.clientWidth, layout.clientHeight),
            .boxTitle = QString::fromUtf8(settings::MakerTag),
            .groupBox1 = layout.groupBox1,
            .icon = programIconPixmap(),
            .listBox1 = layout.listBox1,
            .button1 = layout.button1};
}

} // namespace

TextWindow::TextWindow(const TextWindowLayout& layout, QWidget* parent)
    : ui::TextListWindow(listDesign(layout), parent) {
    Label1 =
        ui::place(new QLabel(QString::fromUtf8(settings::MakerName), GroupBox1), layout.label1);
    QFont bold = Label1->font();
    bold.setBold(true);
    // A size in pixels does not follow the screen's resolution. At 96 dots per inch 10 points are
    // 10 * 96 / 72 = 13.3 pixels, hence 13.
    bold.setPixelSize(NamePixelSize);
    Label1->setFont(bold);
    // Fixes the name's colour, which would otherwise follow the desktop's palette.
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    constexpr ui::LinkFit Fit = ui::LinkFit::KeepLeftEdgeInBox;
    // The links show bare addresses; the targets with "https:" or "mailto:" are given only in the
    // click handlers, so a changed address needs both settings changed.
    Label2 = addLink(QString::fromUtf8(settings::MakerWebText), layout.label2, Fit);
    Label3 = addLink(QString::fromUtf8(settings::MakerEmail), layout.label3, Fit);
    Label4 = addLink(QString::fromUtf8(settings::SecondWebText), layout.label4, Fit);

    ui::connectGuarded(Label2, &ui::LinkLabel::clicked, this, &TextWindow::Label2Click);
    ui::connectGuarded(Label3, &ui::LinkLabel::clicked, this, &TextWindow::Label3Click);
    ui::connectGuarded(Label4, &ui::LinkLabel::clicked, this, &TextWindow::Label4Click);
    ui::connectGuarded(Label2, ui::MouseMove, this, &TextWindow::Label2MouseMove);
    ui::connectGuarded(Label3, ui::MouseMove, this, &TextWindow::Label3MouseMove);
    ui::connectGuarded(Label4, ui::MouseMove, this, &TextWindow::Label4MouseMove);
    // The name is no link, so a move over it is handled as one over the window itself.
    ui::connectGuarded(Label1, ui::MouseMove, this, &TextWindow::FormMouseMove);
}

void TextWindow::Follow(ui::LinkLabel* label, const QString& target) {
    ui::OpenLink(target);
    label->setRed(false);
}

void TextWindow::Label2Click() {
    Follow(Label2, QString::fromUtf8(settings::MakerWebTarget));
}
void TextWindow::Label3Click() {
    Follow(Label3, QString::fromUtf8(settings::MakerEmailTarget));
}
void TextWindow::Label4Click() {
    Follow(Label4, QString::fromUtf8(settings::SecondWebTarget));
}

void TextWindow::Label2MouseMove() {
    HighlightLink(Label2);
}
void TextWindow::Label3MouseMove() {
    HighlightLink(Label3);
}
void TextWindow::Label4MouseMove() {
    HighlightLink(Label4);
}

} // namespace linoria
