#pragma once
// The Info window: the maker's box and the lines of "info.txt". Its controls
// come from TextWindow and the text-list window: Button1 (button: Ok),
// GroupBox1 (box: the maker), Image1 (picture: the program icon), Label1
// (label: the maker's name), Label2 to Label4 (links: web page, e-mail,
// second web page) and ListBox1 (list: the file's lines).

#include "TextWindow.h"

namespace linoria {

class TForm2 : public TextWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace linoria
