/*
 * Builds the About window on top of the generic text-list window and handles its three links. The
 * constructor passes a fixed layout to the base class, then adds labels inside the base's
 * GroupBox1, then connects them. A pointer move over a link passes that link to HighlightLink; a
 * click passes null first and then hands the target to ui::OpenLink.
 */
#include "Unit2.h"

#include "Dialogs.h"
#include "Handler.h"
#include "LinkLabel.h"
#include "Place.h"
#include "Settings.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace vortexa {

namespace {

// The window icon is read when the form is constructed, so an application icon set later does not
// reach this design. The box spans x 10 to 290 of the 300 wide client area and ends at y 360, 10
// above the button.
ui::TextListDesign aboutDesign() {
    return {.caption = QStringLiteral("O programu"),
            .client = QSize(TForm2::DesignClientWidth, TForm2::DesignClientHeight),
            .boxTitle = QString::fromUtf8(settings::MakerSignature),
            .groupBox1 = QRect(10, 15, 280, 345),
            .icon = qApp->windowIcon().pixmap(32, 32),
            .listBox1 = QRect(10, 83, 260, 252),
            .button1 = QRect(112, 370, 75, 25)};
}

void setLabelFont(QWidget* w, int pixelSize, bool bold, bool underline = false) {
    QFont f = w->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setUnderline(underline);
    w->setFont(f);
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

// The order matters: the label pointers have no value until CreateControls sets them, and
// BindHandlers connects through them.
TForm2::TForm2(QWidget* parent) : ui::TextListWindow(aboutDesign(), parent) {
    CreateControls();
    BindHandlers();
}

void TForm2::CreateControls() {
    Label1 = ui::place(new QLabel(QStringLiteral("Vortexa"), GroupBox1), 65, 31, 68, 20);
    setLabelFont(Label1, 16, true, true);
    setTextColour(Label1, Qt::red);
    Label2 =
        ui::place(new QLabel(QString::fromUtf8(settings::MakerName), GroupBox1), 20, 62, 78, 16);
    setLabelFont(Label2, 13, true);
    setTextColour(Label2, Qt::black);
    // The labels size themselves to their texts.
    Label1->adjustSize();
    Label2->adjustSize();
    // The three link rectangles share the right edge 260 (175 + 85, 149 + 111, 122 + 138), which
    // KeepRightEdge refers to.
    Label3 = addLink(QString::fromUtf8(settings::MakerWebText), QRect(175, 25, 85, 13),
                     ui::LinkFit::KeepRightEdge);
    Label4 = addLink(QString::fromUtf8(settings::MakerEmail), QRect(149, 45, 111, 13),
                     ui::LinkFit::KeepRightEdge);
    Label5 = addLink(QString::fromUtf8(settings::CreditText), QRect(122, 65, 138, 13),
                     ui::LinkFit::KeepRightEdge);
}

void TForm2::BindHandlers() {
    ui::connectGuarded(Label3, &ui::LinkLabel::clicked, this, &TForm2::Label3Click);
    ui::connectGuarded(Label4, &ui::LinkLabel::clicked, this, &TForm2::Label4Click);
    ui::connectGuarded(Label5, &ui::LinkLabel::clicked, this, &TForm2::Label5Click);
    ui::connectGuarded(Label3, ui::MouseMove, this, &TForm2::Label3MouseMove);
    ui::connectGuarded(Label4, ui::MouseMove, this, &TForm2::Label4MouseMove);
    ui::connectGuarded(Label5, ui::MouseMove, this, &TForm2::Label5MouseMove);
    // Moves over the two plain labels are treated like moves over the form itself.
    for (QWidget* control : {Label1, Label2})
        ui::connectGuarded(control, ui::MouseMove, this, &TForm2::FormMouseMove);
}

void TForm2::Label3Click() {
    HighlightLink(nullptr);
    ui::OpenLink(QString::fromUtf8(settings::MakerWebTarget));
}

void TForm2::Label4Click() {
    HighlightLink(nullptr);
    // The address shown on the label is also the mail target, unlike the other two links, whose
    // text and target are separate settings.
    ui::OpenLink(QStringLiteral("mailto:") + QString::fromUtf8(settings::MakerEmail));
}

void TForm2::Label5Click() {
    HighlightLink(nullptr);
    ui::OpenLink(QString::fromUtf8(settings::CreditTarget));
}

void TForm2::Label3MouseMove() {
    HighlightLink(Label3);
}

void TForm2::Label4MouseMove() {
    HighlightLink(Label4);
}

void TForm2::Label5MouseMove() {
    HighlightLink(Label5);
}

} // namespace vortexa
