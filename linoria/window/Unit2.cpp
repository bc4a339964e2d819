/*
 * Holds the caption and the control rectangles of one dialog in a constant table, which the
 * constructor hands to TextWindow. No other behaviour is added here.
 */
#include "Unit2.h"

namespace linoria {

namespace {

const TextWindowLayout InfoLayout{
    .caption = "Info",
    .clientWidth = 212,
    .clientHeight = 343,
    .button1 = QRect(70, 315, 75, 25),
    .groupBox1 = QRect(10, 5, 192, 300),
    .label1 = QRect(90, 15, 78, 16),
    .label2 = QRect(90, 36, 85, 13),
    .label3 = QRect(65, 53, 109, 13),
    .label4 = QRect(36, 70, 138, 13),
    .listBox1 = QRect(10, 90, 172, 200),
};

} // namespace

TForm2::TForm2(QWidget* parent) : TextWindow(InfoLayout, parent) {}

} // namespace linoria
