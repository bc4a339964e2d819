#pragma once
// What the Info and Help windows share beyond the text-list window: the
// maker's name and three link labels in its box. Captions and texts stay as
// designed in both languages.

#include "TextListWindow.h"

namespace linoria {

// Positions and sizes where the two windows differ.
struct TextWindowLayout {
    const char* caption;
    int clientWidth, clientHeight;
    QRect button1, groupBox1, label1, label2, label3, label4, listBox1;
};

class TextWindow : public ui::TextListWindow {
    Q_OBJECT
public:
    QLabel* Label1;        // label: the maker's name
    ui::LinkLabel* Label2; // link: the maker's web page
    ui::LinkLabel* Label3; // link: e-mail to the maker
    ui::LinkLabel* Label4; // link: the second web page

    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label2MouseMove();
    void Label3MouseMove();
    void Label4MouseMove();

protected:
    TextWindow(const TextWindowLayout& layout, QWidget* parent);

private:
    void Follow(ui::LinkLabel* label, const QString& target);
};

} // namespace linoria
