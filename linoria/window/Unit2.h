#pragma once
// The Info window: the maker's box and the lines of "info.txt".

#include "TextWindow.h"

namespace linoria {

class TForm2 : public TextWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace linoria
