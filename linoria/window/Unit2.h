#pragma once
// The Info window: the maker's box and the lines of "info.txt".

#include "TextWindow.h"

class TForm2 : public linoria::TextWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};
