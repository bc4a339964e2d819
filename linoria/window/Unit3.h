#pragma once
// The Help window: the maker's box with a second icon and the lines of
// "help.txt".

#include "TextWindow.h"

class TForm3 : public linoria::TextWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Image2;
};
