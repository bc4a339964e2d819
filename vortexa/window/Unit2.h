#pragma once
// The About window: created hidden at program start, shown modally on
// demand, hidden again; it lives as long as the application.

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

    QGroupBox* GroupBox1;
    QLabel* Image1; // the program icon
    QLabel* Label1;
    QLabel* Label2;
    ui::LinkLabel* Label3;
    ui::LinkLabel* Label4;
    ui::LinkLabel* Label5;
    QListWidget* ListBox1;
    QPushButton* Button1;

    // Shows the window modally, centred on the screen, with the focus on
    // Button1; returns when it is closed.
    void ShowModal();

    void Button1Click();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void Label3MouseMove();
    void Label4MouseMove();
    void Label5MouseMove();
    void FormMouseMove();

private:
    void CreateControls();
    void BindHandlers();
    // The label under the mouse red, the other two blue (none: all blue).
    void HighlightLink(const ui::LinkLabel* hovered);
    void OpenLink(const QString& target);
};

} // namespace vortexa
