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

    void Button1Click();

private:
    void CreateControls();
};

extern TForm2* Form2;
