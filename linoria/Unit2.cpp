/*
 * A dialog that only hands its parent to QDialog.
 */
#include "linoria/Unit2.h"

TForm2::TForm2(QWidget* parent) : QDialog(parent) {}
