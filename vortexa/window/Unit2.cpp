#include "Unit2.h"

#include "Dialogs.h"
#include "Handler.h"
#include "LinkLabel.h"
#include "MouseMove.h"
#include "Platform.h"
#include "Settings.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace vortexa {

namespace {

template <class W> W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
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

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("O programu"));
    // A dialog border with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::applyDesignFont(this);
    setFixedSize(DesignClientWidth, DesignClientHeight);
    CreateControls();
    BindHandlers();
}

void TForm2::BindHandlers() {
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    ui::connectGuarded(Label3, &ui::LinkLabel::clicked, this, &TForm2::Label3Click);
    ui::connectGuarded(Label4, &ui::LinkLabel::clicked, this, &TForm2::Label4Click);
    ui::connectGuarded(Label5, &ui::LinkLabel::clicked, this, &TForm2::Label5Click);
    const std::pair<QWidget*, void (TForm2::*)()> movers[] = {
        {Label3, &TForm2::Label3MouseMove},
        {Label4, &TForm2::Label4MouseMove},
        {Label5, &TForm2::Label5MouseMove},
        {this, &TForm2::FormMouseMove},
        {GroupBox1, &TForm2::FormMouseMove},
        {Image1, &TForm2::FormMouseMove},
        {Label1, &TForm2::FormMouseMove},
        {Label2, &TForm2::FormMouseMove},
        {ListBox1->viewport(), &TForm2::FormMouseMove},
        {Button1, &TForm2::FormMouseMove}};
    for (const auto& [widget, handler] : movers)
        ui::onMouseMove(widget, [this, handler = handler](int, int) {
            ui::guarded(this, [this, handler] { (this->*handler)(); });
        });
}

void TForm2::ShowModal() {
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Button1->setFocus();
    exec();
}

void TForm2::CreateControls() {
    GroupBox1 =
        place(new QGroupBox(QString::fromUtf8(settings::MakerSignature), this), 10, 15, 280, 345);
    setTextColour(GroupBox1, QColor(128, 0, 0));
    Image1 = place(new QLabel(GroupBox1), 20, 25, 32, 32);
    Image1->setPixmap(qApp->windowIcon().pixmap(32, 32));
    Label1 = place(new QLabel(QStringLiteral("Vortexa"), GroupBox1), 65, 31, 68, 20);
    setLabelFont(Label1, 16, true, true);
    setTextColour(Label1, Qt::red);
    Label2 = place(new QLabel(QString::fromUtf8(settings::MakerName), GroupBox1), 20, 62, 78, 16);
    setLabelFont(Label2, 13, true);
    setTextColour(Label2, Qt::black);
    Label3 = place(new ui::LinkLabel(GroupBox1), 175, 25, 85, 13);
    Label3->setText(QString::fromUtf8(settings::MakerWebText));
    Label4 = place(new ui::LinkLabel(GroupBox1), 149, 45, 111, 13);
    Label4->setText(QString::fromUtf8(settings::MakerEmail));
    Label5 = place(new ui::LinkLabel(GroupBox1), 122, 65, 138, 13);
    Label5->setText(QString::fromUtf8(settings::CreditText));
    // The labels size themselves to their texts; the links keep their right
    // edges where the design puts them.
    Label1->adjustSize();
    Label2->adjustSize();
    for (QLabel* link : {static_cast<QLabel*>(Label3), static_cast<QLabel*>(Label4),
                         static_cast<QLabel*>(Label5)}) {
        const int right = link->geometry().right();
        link->adjustSize();
        link->move(right - link->width() + 1, link->y());
    }
    ListBox1 = place(new QListWidget(GroupBox1), 10, 83, 260, 252);
    ListBox1->setSortingEnabled(false);
    Button1 = place(new QPushButton(QStringLiteral("&Ok"), this), 112, 370, 75, 25);
    Button1->setDefault(true);
    Button1->setFocus();
}

void TForm2::Button1Click() {
    close();
}

void TForm2::HighlightLink(const ui::LinkLabel* hovered) {
    for (ui::LinkLabel* link : {Label3, Label4, Label5})
        link->setRed(link == hovered);
}

void TForm2::Label3Click() {
    HighlightLink(nullptr);
    ui::OpenLink(QString::fromUtf8(settings::MakerWebTarget));
}

void TForm2::Label4Click() {
    HighlightLink(nullptr);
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

void TForm2::FormMouseMove() {
    HighlightLink(nullptr);
}

} // namespace vortexa
