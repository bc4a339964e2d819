#pragma once
// Linoria's main window: the canvas, the tool and style choices, the file and
// information buttons, the two status panels and the language flags. The
// drawing itself and the gestures live in the editor; the handlers here read
// the controls, call it and write the panels.

#include "Editor.h"
#include "LanguageFile.h"

#include "Dialogs.h"
#include "ImageWidget.h"

#include <QString>
#include <QWidget>

#include <array>
#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class LinkLabel;
} // namespace ui

namespace linoria {

class ImageControl;
class SpinButton;
class TForm2;
class TForm3;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The Info and Help windows that "&Info" and "Nápo&věda" show; the
    // program's entry creates them hidden and hands them over.
    void SetInfoAndHelpWindows(TForm2& info, TForm3& help);

    // The client area that holds the layout; the window keeps this size.
    static constexpr int DesignClientWidth = 584;
    static constexpr int DesignClientHeight = 343;
    static constexpr int CanvasDesignWidth = 372;
    static constexpr int CanvasDesignHeight = 300;

    // Controls, named as in the window design.
    QFrame* Bevel1;
    // Created first: the editor draws on its canvas.
    ui::ImageWidget* Image3 = new ui::ImageWidget(this);
    QLabel* Panel2;
    QLabel* Panel1;
    ui::LinkLabel* Label1;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QGroupBox* GroupBox4;
    QRadioButton* RadioButton7;
    QRadioButton* RadioButton8;
    QRadioButton* RadioButton9;
    QGroupBox* GroupBox5;
    QLabel* Label2;
    SpinButton* SpinButton1;
    QGroupBox* GroupBox2;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QGroupBox* GroupBox3;
    QPushButton* Button2;
    QPushButton* Button1;
    QPushButton* Button7;
    QFrame* Bevel2;
    ImageControl* Image1;
    ImageControl* Image2;
    ui::FileDialog OpenDialog1{false};
    ui::FileDialog SaveDialog1{true};

    // The process's current directory when the window was created; the
    // language files, "info.txt" and "help.txt" are read from here.
    QString StartupDirectory;
    // Status messages 1..MessageCapacity (index 0 unused); only 1..14 are
    // ever shown. Empty until a language file fills them.
    std::array<QString, MessageCapacity + 1> Messages;
    // 1: English ("\uk.lng"), anything else Czech ("\cz.lng").
    int Language = 2;
    // The text of the current message as last put into Panel1.
    QString StatusText;

    // The drawing (Editor.Doc), the editor state, CurrentMessage, the canvas
    // size and the gestures on Image3's canvas.
    linoria::Editor Editor{Image3->canvas()};

    // Start-up, layout and status hints.
    void FormActivate();
    void FormResize();
    void FormMouseMove();
    void Button2Click();
    void Label1Click();
    void Label1MouseMove();

    // Language files and the two flags.
    void LoadLanguageFile();
    void Image1Click();
    void Image2Click();

    // Tools, styles and the canvas event cycle.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton9Click();
    void Image3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image3MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void Image3MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void SpinButton1UpClick();
    void SpinButton1DownClick();

    // Project files ("&Nový", "&Otevřít", "&Uložit").
    void Button4Click();
    void Button5Click();
    void Button6Click();
    // The Info and Help windows.
    void Button1Click();
    void Button7Click();

    // StatusText := Messages[CurrentMessage], shown in Panel1.
    void ShowCurrentMessage();
    // Messages[number], empty for a number outside the list.
    QString MessageText(int number) const;
    // Clears the canvas and draws the whole document again.
    void RedrawAll();
    // A modal window takes the mouse button's release away from the canvas:
    // a drag still running is dropped first, so that its unfinished entry is
    // neither saved nor left following the pointer.
    void EndDrag();
    // Repaints what the last drawing on the canvas changed.
    void RefreshCanvas();
    // The path of a data file of fixed name ("\info.txt") in StartupDirectory.
    std::string StartupPath(const char* name) const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ConnectHints();
    // Runs a handler; a run-time error ends it and shows the error box.
    void Run(void (TForm1::*handler)());
    void ApplyLanguage(const LanguageTexts& texts);
    void ShowOwnHint(QWidget* control);
    Tool CurrentTool() const;
    Style CurrentStyle() const;
    void ToolChosen(Tool tool);
    void StyleChosen(Style style);

    TForm2* infoWindow_ = nullptr;
    TForm3* helpWindow_ = nullptr;
    QString creationDirectory_;
    bool activated_ = false;
};

} // namespace linoria
