#include "TextWindow.h"

#include "CodePage.h"
#include "Dialogs.h"
#include "LinkLabel.h"
#include "MouseMove.h"
#include "Pictures.h"
#include "Platform.h"
#include "Settings.h"
#include "TextFile.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace linoria {

namespace {

const QColor Maroon(128, 0, 0);
constexpr int IconSize = 32;
constexpr int ListItemHeight = 13;
// The maker's name is 10 points, the rest 8 (MS Sans Serif height -11).
constexpr int NamePixelSize = 13;

ModalRunner& modalRunner() {
    static ModalRunner runner = [](QDialog& window) { window.exec(); };
    return runner;
}

// The labels size themselves to their text from their designed left edge;
// a text too long for the box moves left so that it stays readable.
ui::LinkLabel* placeLink(QGroupBox* box, const char* text, QRect place) {
    auto* label = new ui::LinkLabel(box);
    label->setText(QString::fromUtf8(text));
    place.setWidth(std::max(place.width(), label->sizeHint().width()));
    constexpr int Margin = 4;
    const int overflow = place.right() - (box->width() - 1 - Margin);
    if (overflow > 0)
        place.moveLeft(std::max(Margin, place.left() - overflow));
    label->setGeometry(place);
    return label;
}

} // namespace

ModalRunner setModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return previous;
}

QStringList readDisplayLines(const std::string& path) {
    core::TextReader reader = core::TextReader::open(path);
    QStringList lines;
    while (!reader.eof())
        lines.append(QString::fromStdString(core::decodeAnsi(reader.readLine())));
    return lines;
}

TextWindow::TextWindow(const TextWindowLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(layout.clientWidth, layout.clientHeight);
    ui::applyDesignFont(this);

    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setGeometry(layout.button1);
    Button1->setDefault(true);

    GroupBox1 = new QGroupBox(QStringLiteral("[...Ortelo...]"), this);
    GroupBox1->setGeometry(layout.groupBox1);
    QPalette maroon = GroupBox1->palette();
    maroon.setColor(QPalette::WindowText, Maroon);
    maroon.setColor(QPalette::Text, Maroon);
    GroupBox1->setPalette(maroon);

    Image1 = new QLabel(GroupBox1);
    Image1->setGeometry(20, 25, IconSize, IconSize);
    Image1->setPixmap(programIconPixmap());

    Label1 = new QLabel(QString::fromUtf8(settings::MakerName), GroupBox1);
    Label1->setGeometry(layout.label1);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPixelSize(NamePixelSize);
    Label1->setFont(bold);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    Label2 = placeLink(GroupBox1, settings::MakerWebText, layout.label2);
    Label3 = placeLink(GroupBox1, settings::MakerEmail, layout.label3);
    Label4 = placeLink(GroupBox1, settings::SecondWebText, layout.label4);

    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setGeometry(layout.listBox1);
    ListBox1->setSortingEnabled(false);
    QPalette list = ListBox1->palette();
    list.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(list);

    connect(Button1, &QPushButton::clicked, this, &TextWindow::Button1Click);
    connect(Label2, &ui::LinkLabel::clicked, this, &TextWindow::Label2Click);
    connect(Label3, &ui::LinkLabel::clicked, this, &TextWindow::Label3Click);
    connect(Label4, &ui::LinkLabel::clicked, this, &TextWindow::Label4Click);
    ui::onMouseMove(Label2, [this](int, int) { Label2MouseMove(); });
    ui::onMouseMove(Label3, [this](int, int) { Label3MouseMove(); });
    ui::onMouseMove(Label4, [this](int, int) { Label4MouseMove(); });
    for (QWidget* control : {static_cast<QWidget*>(this), static_cast<QWidget*>(Button1),
                             static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(Image1),
                             static_cast<QWidget*>(Label1), ListBox1->viewport()})
        setPlainMouseMove(control);
}

void TextWindow::setPlainMouseMove(QWidget* control) {
    ui::onMouseMove(control, [this](int, int) { FormMouseMove(); });
}

void TextWindow::ShowFile(const std::string& path) {
    const QStringList lines = readDisplayLines(path);
    ListBox1->clear();
    const QFontMetrics metrics(ListBox1->font());
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, ListBox1);
        item->setSizeHint(QSize(metrics.horizontalAdvance(line) + 4, ListItemHeight));
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    modalRunner()(*this);
}

void TextWindow::Button1Click() {
    close();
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

void TextWindow::Highlight(ui::LinkLabel* red) {
    for (ui::LinkLabel* label : {Label2, Label3, Label4})
        label->setRed(label == red);
}

void TextWindow::Label2MouseMove() {
    Highlight(Label2);
}
void TextWindow::Label3MouseMove() {
    Highlight(Label3);
}
void TextWindow::Label4MouseMove() {
    Highlight(Label4);
}
void TextWindow::FormMouseMove() {
    Highlight(nullptr);
}

} // namespace linoria
