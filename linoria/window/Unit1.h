#pragma once
// Linoria's main window: the canvas, the tool and style choices, the file and
// information buttons, the two status panels and the language flags. The
// drawing itself and the gestures live in the editor; the handlers here read
// the controls, call it and write the panels.

#include "Editor.h"
#include "LanguageFile.h"
#include "Measurement.h"

#include "Dialogs.h"
#include "Drop.h"
#include "ImageWidget.h"
#include "RecentFiles.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QMenu;
class QPrinter;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class LinkLabel;
} // namespace ui

namespace linoria {

class GridOverlay;
class ImageControl;
class RecoveryFile;
class SnapMarker;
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

    // Controls keep their design names: language files, tests and the status
    // hints address them by these.

    // The canvas and the status line under it.
    QFrame* Bevel1; // frame: sunken, around the canvas
    // canvas: the drawing; created first, the editor draws on its bitmap
    ui::ImageWidget* Image3 = new ui::ImageWidget(this);
    QLabel* Panel2;        // status panel: pointer position "[x,y]"
    QLabel* Panel1;        // status panel: the current message or a hint
    ui::LinkLabel* Label1; // link: the maker's web page

    // "Akce": the tools.
    QGroupBox* GroupBox1;       // box: tools
    QRadioButton* RadioButton1; // tool: line
    QRadioButton* RadioButton2; // tool: ellipse
    QRadioButton* RadioButton3; // tool: circle
    QRadioButton* RadioButton4; // tool: perpendicular
    QRadioButton* RadioButton5; // tool: move
    QRadioButton* RadioButton6; // tool: delete

    // "Styl": the input styles and the picking tolerance.
    QGroupBox* GroupBox4;       // box: styles
    QRadioButton* RadioButton7; // style: dragging
    QRadioButton* RadioButton8; // style: two points
    QRadioButton* RadioButton9; // style: point and centre
    QGroupBox* GroupBox5;       // box: tolerance ("odchylka")
    QLabel* Label2;             // tolerance: its two digits
    SpinButton* SpinButton1;    // tolerance: up and down arrows
    // tolerance box's context menu and key "%": snapping to key points,
    // checked while on (Unit1Snap.cpp)
    QAction* SnapToPoints;
    SnapMarker* SnapMark; // canvas: marks the key point a click would take

    // "Soubor": project files.
    QGroupBox* GroupBox2;              // box: files
    QPushButton* Button4;              // button: New
    QPushButton* Button5;              // button: Open
    QPushButton* Button6;              // button: Save
    ui::FileDialog OpenDialog1{false}; // dialog: open a project
    ui::FileDialog SaveDialog1{true};  // dialog: save a project or export

    // "Informace": quit, Info, Help and the language flags.
    QGroupBox* GroupBox3; // box: information
    QPushButton* Button2; // button: Quit
    QPushButton* Button1; // button: Info window
    QPushButton* Button7; // button: Help window
    QFrame* Bevel2;       // frame: raised, around the flag
    ImageControl* Image1; // flag: Czech, shown while English is in use
    ImageControl* Image2; // flag: English, shown while Czech is in use

    // Beyond the design: no menu bar, so the commands sit in the context
    // menus of the buttons they belong to, and have keys (text ID).
    QMenu* Button5Menu;         // "Otevřít"'s context menu: the recent files &1..&8, Clear list
    QAction* ClearRecentItem;   // (44) Clear list
    QLabel* RecentGoneText;     // (45) status: a listed file has gone, before its path
    QMenu* Button6Menu;         // "Uložit"'s context menu: export, copy, print
    QAction* CopyItem;          // (46) Copy picture (Ctrl+C): PNG as shown and SVG
    QAction* PrintItem;         // (47) Print... (Ctrl+P): fitted to the page, centred
    QAction* PrintTrueSizeItem; // (48) Print at true size...: one canvas pixel a point
    QAction* PreviewItem;       // (49) Print preview...
    QAction* ExportItem;        // (50) Export...: the save dialog
    QLabel* DropRefusedText;    // (51) status: several files or a folder dropped
    // Precise drawing (Unit1Precision.cpp), text IDs 60 to 81.
    QLabel* Panel3;          // panel: the measurements of the gesture under way (60..64)
    QMenu* CanvasMenu;       // canvas's context menu, while no gesture is under way
    QAction* PropertiesItem; // (65) Properties...: the numbers of the object under the pointer
    QAction* GridItem;       // (66) Grid (Ctrl+G): shown and snapped to, checked while on
    QMenu* GridSpacingMenu;  // (67) the grid's spacing, kept in the settings
    GridOverlay* GridLines;  // canvas: the grid, under the drawing and not in its bitmap
    QAction* ExportGridItem; // (82) "Uložit"'s menu: exports hold the grid while it is shown
    // The project files opened or saved last, in the user's settings.
    ui::RecentFiles Recent{QStringLiteral("Linoria"), QStringLiteral("Linoria"),
                           QStringLiteral("recent")};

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

    // The window: start-up, layout and status hints.
    void FormActivate();    // window: first activation initialises everything
    void FormResize();      // window: holds its size, redraws the canvas
    void FormMouseMove();   // window: free area shows StatusText
    void Label1Click();     // link: opens the maker's page
    void Label1MouseMove(); // link: its text and the credit line, red

    // The canvas: the event cycle of the gestures; x and y in canvas pixels.
    // canvas: press, starts a drag gesture or deletes
    void Image3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // canvas: pointer movement, the position in Panel2 and rubber figures
    void Image3MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    // canvas: release, completes a gesture; the right button cancels a click
    void Image3MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // The tools.
    void RadioButton1Click(); // tool: line
    void RadioButton2Click(); // tool: ellipse
    void RadioButton3Click(); // tool: circle
    void RadioButton4Click(); // tool: perpendicular
    void RadioButton5Click(); // tool: move
    void RadioButton6Click(); // tool: delete

    // The styles and the tolerance.
    void RadioButton7Click();    // style: dragging
    void RadioButton8Click();    // style: two points
    void RadioButton9Click();    // style: point and centre
    void SpinButton1UpClick();   // tolerance: one more, up to 20
    void SpinButton1DownClick(); // tolerance: one less, down to 0
    void SnapToPointsClick();    // snapping: on or off, remembered for the next start
    // Turns snapping on or off: the editor, the item's check, the tolerance
    // box's accessible description and the marker.
    void SetSnapping(bool on);

    // Precise drawing.
    // Panel3 := what the editor measures with the pointer at (x, y).
    void ShowMeasurement(int x, int y);
    void GridClick(); // grid: on or off, remembered for the next start
    // Turns the grid on or off: the editor, the item's check and the lines.
    void SetGrid(bool on);
    // One of GridSpacings, remembered; other values are ignored.
    void SetGridSpacing(int spacing);
    static constexpr int GridSpacings[] = {5, 10, 20, 25, 50};
    // The canvas's context menu at canvas point `at`: Properties for the
    // object there, the grid and its spacing. Nothing while a gesture runs,
    // whose right-button release cancels it.
    void ShowCanvasMenu(const QPoint& at);
    void PropertiesClick(); // Properties for the object the menu was opened on
    // The Properties box of an object; OK changes it as one undo step.
    void ShowProperties(ObjectRef object);
    // The grid an export holds: its spacing, or 0 for none.
    int ExportedGrid() const;

    // The files.
    void Button4Click(); // button: New
    void Button5Click(); // button: Open
    void Button6Click(); // button: Save
    // Opens a project file as Open does once the file is chosen.
    void OpenProject(const QString& FileName);
    // The file named on the command line, opened into the initialised window;
    // its errors show as Open's do.
    void OpenStartupFile(const QString& FileName);

    // Recovery after a crash (Recovery.h, Unit1Recovery.cpp).
    // The drawing kept on disk for after a crash, from the window's creation.
    std::unique_ptr<RecoveryFile> Recovery;
    // The project file the drawing came from or was last saved to: what the
    // recovery file names, and what a restored drawing offers to save to.
    QString DocumentName;
    // Called after every handler that may change the drawing: a change of
    // the history is written to the recovery file.
    void DrawingChanged();
    // The drawing is safe (saved) or gone (New): no recovery file is kept.
    void DrawingSettled();
    // At start: a recovery file that no running Linoria holds is offered
    // for restoring; yes opens it unsaved, no discards it.
    void OfferRecovery();

    // Recent files, drops, clipboard and printing (Unit1Recent.cpp,
    // Unit1Print.cpp).
    // A listed file is opened as Open opens it, or dropped from the list with
    // a word in the status panel when it has gone.
    void OpenRecentFile(const QString& FileName);
    void ClearRecentClick();
    // A project opened or saved goes first in the recent list.
    void RememberFile(const QString& FileName);
    void CopyPicture();               // key Ctrl+C
    void PrintDrawing(bool TrueSize); // key Ctrl+P: fitted to the page
    void PreviewDrawing();            // the print preview, fitted
    // The drawing on a printer's pages: fitted to the printable area (or at
    // one canvas pixel a point) and centred on it.
    void PaintPages(QPrinter& printer, bool TrueSize) const;

    // The editing keys (Unit1Edit.cpp), on the whole window.
    void EditUndo();   // key Ctrl+Z: cancels a gesture, else takes back a change
    void EditRedo();   // keys Ctrl+Y, Ctrl+Shift+Z: makes a change taken back again
    void EditCancel(); // key Esc: cancels a gesture as the right button does

    // Quit, Info, Help and the flags.
    void Button2Click(); // button: Quit
    void Button1Click(); // button: Info window with "info.txt"
    void Button7Click(); // button: Help window with "help.txt"
    void Image2Click();  // flag: English
    void Image1Click();  // flag: Czech
    // Reads the language file of Language, applies its texts and messages
    // and shows the current message.
    void LoadLanguageFile();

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
    // Shows the key point the pointer at (x, y) would be snapped to, or
    // hides the marker.
    void ShowSnapMarker(int x, int y);
    // The path of a data file of fixed name ("\info.txt") in StartupDirectory.
    std::string StartupPath(const char* name) const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A project file dropped on the window opens as Open opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    ui::DropWatch Drops; // the drag over the window, for its drop

private:
    void CreateControls();
    void ConnectHandlers();
    void ConnectHints();
    // The keys Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and Esc, for the whole window.
    void CreateEditKeys();
    // The snapping item, its key and the marker, with the remembered state.
    void CreateSnapping();

    // The measurement panel, the grid, the canvas menu and Properties.
    void CreatePrecision();
    // The move tool's double-click opens Properties once its release is done.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The context menus of "Otevřít" and "Uložit", their keys, and drops.
    void CreateDesktop();
    void FillRecentMenu();
    void ShowStatusText(const QString& text);
    // Sets the captions and hints a language file gives, and its messages.
    void ApplyLanguage(const LanguageTexts& texts);
    // The window's caption: a text, then the maker's tag.
    void SetCaption(const QString& text);
    // Panel1 shows the hint of the control under the pointer.
    void ShowOwnHint(QWidget* control);
    // The tool and style whose buttons are selected.
    Tool CurrentTool() const;
    Style CurrentStyle() const;
    // A tool button became selected: its styles, the drag style, the message.
    void ToolChosen(Tool tool);
    // A style button became selected.
    void StyleChosen(Style style);

    TForm2* InfoWindow = nullptr;
    TForm3* HelpWindow = nullptr;
    // Becomes StartupDirectory at the first activation.
    QString CreationDirectory;
    // The language file's text for snapping, shown as the tolerance box's
    // description while snapping is on.
    QString SnapText;
    // The language file's question whether to restore a recovered drawing,
    // its box's title, and the status text for a recovery file that could
    // not be read and was kept aside.
    QString RestoreQuestion, RestoreTitle, RecoveryKeptText;
    // The language file's templates of Panel3 and the Properties box's
    // texts (IDs 68 to 81), which no control holds.
    MeasureTemplates MeasureWords;
    std::array<QString, LastTextId + 1> PropertiesTexts;
    // The object the canvas menu was opened on.
    ObjectRef MenuObject;
    // A double-click of the move tool waits for its release.
    bool DoubleClicked = false;
    QPoint DoubleClickAt;
    bool Initialised = false; // the first activation has run
    // Editor.History.Revision() that the recovery file last heard of.
    std::uint64_t RecoveryRevision = 0;
};

} // namespace linoria
