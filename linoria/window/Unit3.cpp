/*
 * Passes its own caption and rectangles to TextWindow, then adds one more picture to the box that
 * the base class made.
 */
#include "Unit3.h"

#include "Handler.h"
#include "Place.h"

#include <QGroupBox>
#include <QLabel>

namespace linoria {

namespace {

const TextWindowLayout HelpLayout{
    .caption = "Help",
    .clientWidth = 312,
    .clientHeight = 390,
    .button1 = QRect(119, 360, 75, 25),
    .groupBox1 = QRect(10, 5, 292, 345),
    .label1 = QRect(107, 15, 78, 16),
    .label2 = QRect(103, 36, 85, 13),
    .label3 = QRect(90, 53, 111, 13),
    .label4 = QRect(75, 70, 138, 13),
    .listBox1 = QRect(10, 90, 272, 245),
};

} // namespace

TForm3::TForm3(QWidget* parent) : TextWindow(HelpLayout, parent) {
    // GroupBox1 exists by now because the base constructor has run; as the label's parent it also
    // deletes it.
    Image2 = ui::place(new QLabel(GroupBox1), 240, 25, 32, 32);
    // Takes the pixmap Image1 holds at this moment, so a later change to Image1 would not show
    // here.
    Image2->setPixmap(Image1->pixmap());
    ui::connectGuarded(Image2, ui::MouseMove, this, &TForm3::FormMouseMove);
}

} // namespace linoria
