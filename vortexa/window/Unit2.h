#pragma once
// The About window: created hidden at program start, shown modally on
// demand, hidden again; it lives as long as the application. The main
// window fills its list with "About.txt" and names it in the loaded language.

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {
class LinkLabel;
}

namespace vortexa {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    static constexpr int DesignClientWidth = 300;
    static constexpr int DesignClientHeight = 400;

    // ---- Controls -----------------------------------------------------------
    QGroupBox* GroupBox1;  // frame titled with the maker's signature
    QLabel* Image1;        // the program icon
    QLabel* Label1;        // the program's name
    QLabel* Label2;        // the maker's name
    ui::LinkLabel* Label3; // link: the maker's web page
    ui::LinkLabel* Label4; // link: e-mail to the maker
    ui::LinkLabel* Label5; // link: the credit line's web page
    QListWidget* ListBox1; // the lines of "About.txt"
    QPushButton* Button1;  // "Ok": closes the window

    // Shows the window modally, centred on the screen, with the focus on
    // Button1; returns when it is closed.
    void ShowModal();

    // ---- Handlers -----------------------------------------------------------
    void Button1Click();    // "Ok"
    void Label3Click();     // opens the maker's web page
    void Label4Click();     // writes an e-mail to the maker
    void Label5Click();     // opens the credit line's web page
    void Label3MouseMove(); // the pointer over a link: it turns red
    void Label4MouseMove();
    void Label5MouseMove();
    void FormMouseMove(); // the pointer elsewhere: every link blue

private:
    void CreateControls();
    void BindHandlers();
    // The label under the mouse red, the other two blue (none: all blue).
    void HighlightLink(const ui::LinkLabel* hovered);
};

} // namespace vortexa
