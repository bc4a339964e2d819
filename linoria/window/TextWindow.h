#pragma once
// What the Info and Help windows share: a fixed dialog with the maker's box
// (name, icon, three link labels) and a list of the lines of a text file
// that is read again at every showing.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {
class LinkLabel;
}

namespace linoria {

// Shows a window modally. The default runs exec(); tests install a runner
// that looks at the window and returns, so nothing waits for a user.
using ModalRunner = std::function<void(QDialog& window)>;
ModalRunner setModalRunner(ModalRunner runner);

// Every line of a text file, decoded for display: empty lines included, and
// a last line without a line end. Throws core::InOutError (FileNotFound...)
// when the file cannot be read.
QStringList readDisplayLines(const std::string& path);

// Positions and sizes where the two windows differ.
struct TextWindowLayout {
    const char* caption;
    int clientWidth, clientHeight;
    QRect button1, groupBox1, label1, label2, label3, label4, listBox1;
};

class TextWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the file first; only when that succeeded are the list's lines
    // replaced and the window shown modally. A read error propagates and
    // leaves the list as it was.
    void ShowFile(const std::string& path);

    QPushButton* Button1;
    QGroupBox* GroupBox1;
    QLabel* Image1;
    QLabel* Label1;
    ui::LinkLabel* Label2;
    ui::LinkLabel* Label3;
    ui::LinkLabel* Label4;
    QListWidget* ListBox1;

    void Button1Click();
    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label2MouseMove();
    void Label3MouseMove();
    void Label4MouseMove();
    void FormMouseMove();

protected:
    TextWindow(const TextWindowLayout& layout, QWidget* parent);
    // Gives a control of the maker's box the window's mouse-move handler.
    void setPlainMouseMove(QWidget* control);

private:
    void Highlight(ui::LinkLabel* red);
    void Follow(ui::LinkLabel* label, const QString& target);
};

} // namespace linoria
