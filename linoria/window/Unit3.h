#pragma once
// The Help window: the maker's box with a second icon and the lines of
// "help.txt". Its other controls come from TextWindow, as in the Info window
// (Unit2.h).

#include "TextWindow.h"

namespace linoria {

class TForm3 : public TextWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Image2; // picture: the program icon again, right of the maker's name
};

} // namespace linoria
