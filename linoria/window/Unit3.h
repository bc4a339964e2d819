#pragma once
// The Help window: the maker's box with a second icon and the lines of
// "help.txt".

#include "TextWindow.h"

namespace linoria {

class TForm3 : public TextWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Image2;
};

} // namespace linoria
