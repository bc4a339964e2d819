/*
 * A dialog that only hands its parent to QDialog.
 */
#include "linoria/Unit3.h"

TForm3::TForm3(QWidget* parent) : QDialog(parent) {}
