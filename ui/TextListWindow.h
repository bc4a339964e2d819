#pragma once
// A fixed modal dialog that shows the lines of a text file in a list, with
// an "&Ok" button and the maker's box of link labels: what the programs'
// About, Info and Help windows share. Each program's window derives from it
// with its own design geometry, names and texts; it is created hidden once,
// shown modally through the dialog seam and hidden again.

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

class LinkLabel;

// Every line of a text file, decoded for display: empty lines included, and
// a last line without a line end. Throws core::InOutError (FileNotFound...)
// when the file cannot be read.
QStringList readDisplayLines(const std::string& path);

// Where the controls every such window has sit, and what they show.
struct TextListDesign {
    QString caption;
    QSize client;     // the fixed client area
    QString boxTitle; // GroupBox1's maroon caption
    QRect groupBox1;  // window coordinates
    QPixmap icon;     // Image1, 32 x 32 at 20, 25 in GroupBox1
    QRect listBox1;   // GroupBox1 coordinates
    QRect button1;    // window coordinates
};

// How a link label fits a text wider or narrower than designed.
enum class LinkFit {
    // Sized to its text, its right edge stays where designed.
    KeepRightEdge,
    // Widened to its text from its designed left edge; a text too long for
    // the box moves left so that it stays readable.
    KeepLeftEdgeInBox,
};

class TextListWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the file first; only when that succeeded are the list's lines
    // replaced and the window shown modally. A read error propagates and
    // leaves the list as it was.
    void ShowFile(const std::string& path);
    // Shows the window modally, centred on the screen, with the focus on
    // Button1; returns when it is closed.
    void ShowModal();

    QGroupBox* GroupBox1;  // frame: the maker's box
    QLabel* Image1;        // picture: the program icon
    QListWidget* ListBox1; // list: the file's lines
    QPushButton* Button1;  // button: "&Ok"

    void Button1Click();  // closes the window, which ends its modal showing
    void FormMouseMove(); // the pointer off the links: every link blue

protected:
    TextListWindow(const TextListDesign& design, QWidget* parent);
    // A link label in GroupBox1 at its designed place.
    LinkLabel* addLink(const QString& text, QRect design, LinkFit fit);
    // The hovered link red, every other one blue (none: all blue).
    void HighlightLink(const LinkLabel* hovered);

private:
    std::vector<LinkLabel*> links_;
};

} // namespace ui
