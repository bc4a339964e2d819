#pragma once
// The About window: created hidden at program start, shown modally on
// demand, hidden again; it lives as long as the application. The main
// window shows it with "About.txt" and names it in the loaded language.
// Button1 ("&Ok"), GroupBox1 (the maker's signature), Image1 (the program
// icon) and ListBox1 (the lines of "About.txt") come from the text-list
// window.

#include "TextListWindow.h"

class QLabel;

namespace ui {
class LinkLabel;
}

namespace vortexa {

class TForm2 : public ui::TextListWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    static constexpr int DesignClientWidth = 300;
    static constexpr int DesignClientHeight = 400;

    // ---- Controls -----------------------------------------------------------
    QLabel* Label1;        // the program's name
    QLabel* Label2;        // the maker's name
    ui::LinkLabel* Label3; // link: the maker's web page
    ui::LinkLabel* Label4; // link: e-mail to the maker
    ui::LinkLabel* Label5; // link: the credit line's web page

    // ---- Handlers -----------------------------------------------------------
    void Label3Click();     // opens the maker's web page
    void Label4Click();     // writes an e-mail to the maker
    void Label5Click();     // opens the credit line's web page
    void Label3MouseMove(); // the pointer over a link: it turns red
    void Label4MouseMove();
    void Label5MouseMove();

private:
    void CreateControls();
    void BindHandlers();
};

} // namespace vortexa
