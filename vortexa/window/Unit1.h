#pragma once
// The main window of Vortexa: every control, menu item and piece of state of
// the explorer lives here. The window's fields and the texts of its edit boxes
// are the document; the edit boxes are the authoritative copy of the view, and
// the Compute command reads them back before every render. Past the deep
// engine's take-over width the exact view is, and the boxes show it rounded;
// both live in one value, View (ExplorerView.h).
//
// Controls keep the names of the window's design (language files, tests and
// the status hints address them by these names); each one's comment says what
// the user sees. Czech captions are the design's; every language file
// replaces them.
//
// The class is split over several sources by concern:
//   Unit1.cpp            construction of the controls, start-up, closing
//   Unit1Render.cpp      the Compute command and the three renderers
//   Unit1Selection.cpp   set choice, Julia constant checks, reset
//   Unit1Layout.cpp      resize layout and the fixed window size
//   Unit1Navigation.cpp  zoom and rubber-band selection
//   Unit1Wheel.cpp       zoom with the mouse wheel about the cursor
//   Unit1History.cpp     the views drawn so far: Back and Forward
//   Unit1Language.cpp    language registry and language files
//   Unit1Files.cpp       parameter files and bitmap export
//   Unit1Palette.cpp     the palette, the colouring and the settings that keep them
//   Unit1Export.cpp      the picture exported at any size in the background
//   Unit1DeepRender.cpp  deep views: which view is drawn, its render and limit
//   Unit1DeepFiles.cpp   deep views: their files, PNG views and export
//   Unit1Minibrot.cpp    the minibrot finder
//   Unit1View.cpp        About, link label, bar toggles
//   Unit1Recent.cpp      the files opened last, and files dropped on the window
//   Unit1Clipboard.cpp   the picture and its view copied to the clipboard
//   Unit1Print.cpp       the picture printed at the printer's resolution

#include "Canvas.h"
#include "DeepView.h"
#include "Dialogs.h"
#include "Drop.h"
#include "ExplorerView.h"
#include "IterationEdit.h"
#include "Palette.h"
#include "Real48.h"
#include "RecentFiles.h"
#include "ViewHistory.h"
#include "WheelZoom.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QWidget;

namespace ui {
class ImageWidget;
class LinkLabel;
} // namespace ui

namespace vortexa {

namespace deep {
struct Minibrot;
class DeepScene;
} // namespace deep
struct PlaneView;
struct NewtonView;
struct FractalParams;
struct BatchOptions;
struct LanguageText;
class ExportJob;
class TForm2;

// A hidden label that holds a message's text, so that the language file
// sets it as it sets every control's.
QLabel* messageLabel(QWidget* parent, const QString& text = {});

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window as designed and runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The client area below the menu bar, as designed.
    static constexpr int DesignClientWidth = 540;
    static constexpr int DesignClientHeight = 452;

    // The About window this window shows; it takes its title from the
    // language loaded so far.
    void SetAboutWindow(TForm2* about);
    TForm2* AboutWindow = nullptr;

    // ---- Menus ------------------------------------------------------------
    QMenuBar* MainMenu1;
    QMenu* Soubor1;         // "File"
    QAction* Otevt1;        // File > Open... (Ctrl+O)
    QAction* Uloit1;        // File > Save (Ctrl+S)
    QAction* Uloitjako1;    // File > Save as...
    QAction* UloitjakoBMP1; // File > Save as BMP
    QAction* Konec1;        // File > Quit
    QMenu* Nastaven1;       // "Settings"
    QAction* Pocitat1;      // Settings > Compute at once (check mark)
    QMenu* Jazyk;           // Settings > Language
    QAction* Jazyk1;        // Settings > Language > slot 1 (caption from the registry)
    QAction* Jazyk2;        //   ... slot 2
    QAction* Jazyk3;        //   ... slot 3
    QAction* Jazyk4;        //   ... slot 4
    QAction* Jazyk5;        //   ... slot 5
    QAction* Jazyk6;        //   ... slot 6
    QAction* Jazyk7;        //   ... slot 7
    QAction* Jazyk8;        //   ... slot 8
    QAction* Jazyk9;        //   ... slot 9
    QAction* Jazyk10;       //   ... slot 10
    QMenu* Zobrazit;        // Settings > View
    QAction* Zobrazit1;     // Settings > View > Tool bar (check mark)
    QAction* Zobrazit2;     // Settings > View > Status line (check mark)
    QMenu* Barvy;           // Settings > Colours: the palette, the colouring, the shading
    QAction* Barvy1;        // Settings > Colours > Original colours (the design's)
    QAction* Barvy2;        // Settings > Colours > Fire
    QAction* Barvy3;        // Settings > Colours > Ocean
    QAction* Barvy4;        // Settings > Colours > Rainbow
    QAction* Poetkrok1;     // Settings > Colours > Count (one of three radio items)
    QAction* Plynul1;       // Settings > Colours > Smooth
    QAction* Vzdlenost1;    // Settings > Colours > Distance
    QAction* Stnovnrelifu1; // Settings > Colours > Relief shading (check mark)
    QMenu* Pkazy1;          // "Commands"
    QAction* Vpoet1;        // Commands > Compute
    QAction* Pvodn1;        // Commands > Default values
    QAction* Zoom1;         // Commands > Zoom in (Ins)
    QAction* Zoom2;         // Commands > Zoom out (Del)
    QAction* Zpt1;          // Commands > Back: the view drawn before (Alt+Left)
    QAction* Vped1;         // Commands > Forward: the view gone back from (Alt+Right)
    QMenu* Npovda1;         // "Help"
    QAction* Oprogramu1;    // Help > About

    // Made after the designed menus, in File after Save as BMP.
    QAction* Exportovatobrzek1; // File > Export picture...: any size, PNG or BMP

    // ---- Tool bar -----------------------------------------------------------
    QWidget* Client;           // the client area below the menu bar
    QWidget* ToolBar1;         // tool bar: children placed left to right
    QToolButton* SpeedButton1; // picture button: open (File > Open...)
    QToolButton* SpeedButton2; // picture button: save (File > Save)
    QToolButton* SpeedButton3; // picture button: save as BMP
    QToolButton* SpeedButton4; // picture button: compute
    QToolButton* SpeedButton5; // picture button: default values
    QToolButton* SpeedButton6; // picture button: zoom in
    QToolButton* SpeedButton7; // picture button: zoom out
    QToolButton* SpeedButton9; // picture button: about
    QToolButton* SpeedButton8; // picture button: quit
    QFrame* ToolButton10;      // spacer that pushes the gauge to the right end
    QProgressBar* Gauge1;      // render progress in percent

    // ---- Image --------------------------------------------------------------
    QFrame* Bevel1;          // line under the tool bar
    QFrame* Bevel2;          // sunken frame around the image
    ui::ImageWidget* Image1; // the picture; drag on it to choose a view

    // ---- Parameter boxes (right column) --------------------------------------
    QGroupBox* GroupBox1;       // "Set"
    QRadioButton* RadioButton1; //   Mandelbrot
    QRadioButton* RadioButton2; //   Julia
    QRadioButton* RadioButton3; //   Newton
    QGroupBox* GroupBox2;       // "Iterations"
    IterationEdit* SpinEdit1;   //   iteration limit, 1 to 500
    QGroupBox* GroupBox3;       // "Coordinates" (Mandelbrot, Julia; read-only)
    QLabel* Label1;             //   "X from"
    QLineEdit* Edit1;           //   X from
    QLabel* Label2;             //   "X to"
    QLineEdit* Edit2;           //   X to
    QLabel* Label3;             //   "Y from"
    QLineEdit* Edit3;           //   Y from
    QLabel* Label4;             //   "Y to"
    QLineEdit* Edit4;           //   Y to
    QGroupBox* GroupBox4;       // "Julia constant" (Julia only; editable)
    QLineEdit* Edit5;           //   real part
    QLabel* Label6;             //   "+"
    QLineEdit* Edit6;           //   imaginary part
    QLabel* Label7;             //   "i"
    QGroupBox* GroupBox5;       // "Centre coordinates" (Newton only; read-only)
    QLineEdit* Edit7;           //   centre x in pixels
    QLabel* Label16;            //   "+"
    QLineEdit* Edit8;           //   centre y in pixels
    QLabel* Label17;            //   "i"
    QGroupBox* GroupBox6;       // "Size constant" (Newton only; read-only)
    QLineEdit* Edit9;           //   pixels per unit
    ui::LinkLabel* Label12;     // credit link under the boxes

    // ---- Status line -------------------------------------------------------
    QLabel* StatusBar1; // one text across the window's width

    // ---- Hidden message labels (text ID): read when the message is shown ---
    QLabel* Label5;  // (26) progress prefix: "Computing:" + " 42%"
    QLabel* Label8;  // (30) file messages: first part, before the quoted path
    QLabel* Label9;  // (31) last part of the save and export message
    QLabel* Label10; // (32) status after a language file is loaded
    QLabel* Label11; // (33) last part of the open message
    QLabel* Label13; // (34) box: a Julia constant box is not a number
    QLabel* Label15; // (43) box: "About.txt" is missing
    QLabel* Label18; // (46) status after zoom in and rubber-band selection
    QLabel* Label19; // (47) status after zoom out
    QLabel* Label20; // (48) the question before quitting
    QLabel* Label21; // (49) status after the default values

    // ---- The export's (text ID); its menu item is 55 -------------------------
    QLabel* ExportSizeText;      // (56) the size dialog's prompt
    QPushButton* ExportCancel;   // (57) "Zrušit" on the status line: stops the export
    QLabel* ExportCancelledText; // (58) status after a cancelled export
    QLabel* ExportFailedText;    // (59) status after a failed export, before the reason
    QLabel* ExportBusyText;      // (60) status: an export runs, no second one
    QLabel* ExportSamplesText;   // (97) the size dialog's samples per pixel
    QProgressBar* ExportGauge;   // on the status line beside ExportCancel: percent done

    // ---- Desktop: made after the export, at the end of File (text ID) -------
    QAction* Koprovatobrzek1;   // (74) File > Copy picture (Ctrl+C): PNG and the view's lines
    QAction* Tisk1;             // (75) File > Print... (Ctrl+P): rendered for the page
    QAction* Nhledtisku1;       // (79) File > Print preview...: the same, shown first
    QMenu* Naposledyoteven1;    // (71) File > Open recent: &1..&8, newest first
    QAction* Vymazatseznam1;    // (72) the recent list's last item: Clear list
    QLabel* RecentGoneText;     // (73) status: a listed file has gone, before its path
    QLabel* DropRefusedText;    // (76) status: several files or a folder dropped
    QLabel* PrintCancelledText; // (77) status after a cancelled print
    QLabel* PrintFailedText;    // (78) status after a failed print, before the reason
    // The parameter files and pictures opened or saved last, in the user's
    // settings (as the palette: ~/.config/Vortexa/Vortexa.conf).
    ui::RecentFiles Recent{QStringLiteral("Vortexa"), QStringLiteral("Vortexa"),
                           QStringLiteral("recent")};
    // ---- Deep views (text ID 90 and up; Unit1DeepRender.cpp) -----------------------
    QAction* DeepLimit1;     // (90) Settings > View > Deep view iterations...: fixed or automatic
    QLabel* DeepLimitText;   // (91) status after a deep render, before the limit in use
    QLabel* DeepAutoText;    // (92) after that limit when it is the automatic one
    QLabel* DeepLimitPrompt; // (93) the deep limit dialog's prompt (0: automatic)
    QLabel* DeepDigitsText;  // (94) status after a .vtx save of a deep view
    QLabel* DeepFileType;    // (95) the file dialogs' name of *.vtxd
    QLabel* PictureViewType; // (96) the open dialog's name of *.png with a view
    // ---- Exploring at depth (text ID 200 and up) -----------------------------
    QLabel* FlatColoursText; // (200) status, once: the original colours are flat above 255
    // The minibrot finder (Unit1Minibrot.cpp).
    QAction* Najtminibrot1;      // (201) Commands > Find minibrot (Ctrl+M)
    QLabel* MinibrotFoundText;   // (202) status: the minibrot's period (%1) and size (%2)
    QLabel* MinibrotSearchText;  // (203) status while the search runs
    QLabel* MinibrotSetText;     // (204) status: a Julia or Newton view has none
    QLabel* MinibrotNoneText;    // (205) status: no period near the point within the limit
    QLabel* MinibrotNucleusText; // (206) status: Newton's method did not settle
    QLabel* MinibrotDeepText;    // (207) status: it lies beyond the deepest width

    // ---- File dialogs (titles from the language file) ----------------------
    ui::FileDialog SaveDialog1{true};  // save a parameter file (*.vtx)
    ui::FileDialog OpenDialog1{false}; // open a parameter file (*.vtx)
    ui::FileDialog SaveDialog2{true};  // export the picture (*.bmp)
    ui::FileDialog SaveDialog3{true};  // export at any size (*.png, then *.bmp)

    // ---- State ------------------------------------------------------------
    bool LoadingFile = false;              // a parameter file is being opened: no resets
    bool StartupOk = false;                // clear: the window closes unasked when next activated
    std::array<QString, 11> LanguageFiles; // slots 1..10; [0] unused
    core::Real48 AspectRatio;
    // The view: the design's nine number fields and the exact view beside
    // them, with which of them is in charge.
    ExplorerView View;
    int ImageWidth = 0, ImageHeight = 0;
    int MaxIterations = 0;
    core::Bitmap RenderBitmap; // off-screen picture; always ImageWidth x ImageHeight
    QString CurrentFileName;   // the parameter file Save writes; empty: ask
    // Rubber-band selection.
    bool Selecting = false;
    QPoint SelectionStart;
    QPoint SelectionEnd;
    // The image size the Newton view was made for.
    int ReferenceWidth = 0, ReferenceHeight = 0;
    // The hidden directory list box of the design: the process's current
    // directory when the window was created; data files are looked up here.
    QString StartupDirectory;
    // Title of the About window as the loaded language names it; kept here
    // because the first language is loaded before that window exists.
    QString AboutCaption = QStringLiteral("O programu");
    // Every view the Compute command drew, for Back and Forward; kept for
    // the window's life.
    ViewHistory History;
    // Wheel notches over the image that wait for their one render.
    WheelNotches WheelTurn;
    int PendingWheelSteps = 0;
    QPoint WheelPoint; // the pixel under the cursor at the last notch
    // The colouring of Mandelbrot and Julia pictures; the user's setting,
    // kept between runs, never in a parameter file.
    Palette ChosenPalette = Palette::Classic;
    ColourStyle ChosenStyle;
    // The export running in the background (a child of the window); null
    // when none runs.
    ExportJob* Export = nullptr;
    // The deep iteration limit the user fixed (or a deep file brought); 0:
    // automatic, growing with the depth.
    std::uint32_t FixedDeepLimit = 0;
    std::uint32_t DeepLimitInUse = 0; // of the last deep render
    // The automatic limit as the last deep picture judged it (FollowedLimit.h);
    // 0: none yet, the depth's rule decides.
    std::uint32_t FollowedDeepLimit = 0;
    deep::DeepView DeepDrawn; // the view of the deep render under way or last done
    // The orbits of the last deep picture; the view a notch, zoom or rubber
    // band moved to (or the limit the picture raised) builds on them while
    // they serve (DeepScene::explored); any other view computes its own, as
    // vortexa-render does.
    std::shared_ptr<const deep::DeepScene> DeepSceneDrawn;
    std::optional<deep::DeepView> DeepMovedTo;
    // The note that the original colours turn flat above 255 was given.
    bool FlatColoursSaid = false;
    // The deep render runs on its worker, a quarter-size picture first; a
    // new command, Esc or closing cancels it. News from a cancelled one are
    // told apart by their generation. The minibrot search runs there too.
    std::thread DeepWorker;
    std::shared_ptr<std::atomic<bool>> DeepCancel;
    int DeepGeneration = 0;
    bool DeepBusy = false;        // a deep render or search has not yet shown its result
    bool FindingMinibrot = false; // the worker searches; a new view cancels it
    QString DeepCommandStatus;    // what the command wrote on the status line
    // Workers cancelled while still computing their reference orbit (which
    // hears no cancel): they end on their own and are joined later; `done`
    // says when.
    struct RetiredWorker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<RetiredWorker> RetiredDeepWorkers;
    std::shared_ptr<std::atomic<bool>> DeepDone;
    // The worker's news, each with its generation, handed over under the
    // mutex, which ThreadSanitizer sees; the queued call that wakes the
    // window to take them carries nothing.
    std::mutex DeepNewsMutex;
    std::vector<std::pair<int, std::function<void()>>> DeepNews;
    Q_INVOKABLE void TakeDeepNews();
    // Cancels the deep render in progress; its news are dropped from now on.
    // Waiting (the window closes) also joins every retired worker.
    void StopDeepRender(bool wait = false);
    // What a job on the deep worker hands to the window's thread.
    using DeepPost = std::function<void(std::function<void()>)>;
    // Runs `job` on the deep worker in place of the work under way, which is
    // cancelled. A cancelled job ends quietly; any other error ends on the
    // status line.
    void
    StartDeepWork(std::function<void(const std::atomic<bool>* cancel, const DeepPost& post)> job);

    // ---- Handlers: the window -----------------------------------------------
    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& CanClose);
    void FormResize();
    void FormMouseMove(); // the pointer over the window: the link turns blue

    // ---- Handlers: File menu ------------------------------------------------
    void Otevt1Click();        // File > Open..., SpeedButton1
    void Uloit1Click();        // File > Save, SpeedButton2
    void Uloitjako1Click();    // File > Save as...
    void UloitjakoBMP1Click(); // File > Save as BMP, SpeedButton3
    void Konec1Click();        // File > Quit, SpeedButton8
    // Opens a file that holds a view (ViewFile.h) as File > Open... does once
    // the file is chosen; OpenViewFile also lists it among the recent files.
    void OpenParameterFile(const QString& FileName);
    // The file named on the command line, opened once the window is shown;
    // its errors show as Open's do.
    void OpenStartupFile(const QString& FileName);

    // Opens a deep view file or a PNG with a view as Open does; a PNG never
    // becomes the file Save writes.
    // Returns false, reading nothing more, for any other file.
    bool OpenDeepViewFile(const QString& FileName);
    // A deep view brought whole (a file, a minibrot found) becomes the
    // window's view, its set and Julia constant included, and is drawn with
    // Compute at once; `message` stays on the status line.
    void GoToDeepView(const deep::DeepView& view, const QString& message);
    void Exportovatobrzek1Click(); // File > Export picture...
    // Opens any file that holds a view (a parameter file, a PNG picture
    // carrying one): the one way Open, the recent list, a drop and the
    // command line open a file. Errors are thrown as Open's.
    void OpenViewFile(const QString& FileName);
    void Koprovatobrzek1Click(); // File > Copy picture
    void Tisk1Click();           // File > Print...
    void Nhledtisku1Click();     // File > Print preview...
    // Renders the view for the printer's page in the background, then prints
    // it, or shows it in the print preview.
    void StartPrint(bool Preview);
    // An entry of File > Open recent: opened, or dropped from the list with a
    // word on the status line when the file has gone.
    void OpenRecentFile(const QString& FileName);
    void Vymazatseznam1Click(); // File > Open recent > Clear list
    // A file opened or saved goes first in the recent list.
    void RememberFile(const QString& FileName);
    void ExportCancelClick(); // the Cancel button beside the export gauge

    // ---- Handlers: Settings menu --------------------------------------------
    void Pocitat1Click(); // Settings > Compute at once
    void Jazyk1Click();   // Settings > Language > slot 1
    void Jazyk2Click();
    void Jazyk3Click();
    void Jazyk4Click();
    void Jazyk5Click();
    void Jazyk6Click();
    void Jazyk7Click();
    void Jazyk8Click();
    void Jazyk9Click();
    void Jazyk10Click();
    void Zobrazit1Click(); // Settings > View > Tool bar
    void Zobrazit2Click(); // Settings > View > Status line
    // Settings > Colours > an item: the palette is kept for later runs and,
    // with Compute at once, the picture drawn again in it.
    void BarvyClick(Palette palette);
    // Settings > Colours > a colouring or Relief shading: kept and drawn
    // as a palette is.
    void ColouringClick(EscapeColouring colouring);
    void Stnovnrelifu1Click();
    void DeepLimit1Click(); // Settings > View > Deep view iterations...

    // ---- Handlers: Commands menu --------------------------------------------
    void SpeedButton4Click(); // the Compute command: SpeedButton4
    void Vpoet1Click();       // Commands > Compute
    void SpeedButton5Click(); // Commands > Default values, SpeedButton5
    void Pvodn1Click();       // the reset itself, also run by the set choice
    void Zoom1Click();        // Commands > Zoom in, SpeedButton6
    void Zoom2Click();        // Commands > Zoom out, SpeedButton7
    void Zpt1Click();         // Commands > Back
    void Vped1Click();        // Commands > Forward
    // Commands > Find minibrot: searches around the pixel under the cursor
    // (the picture's centre when the cursor is elsewhere) on the deep worker,
    // then goes to the minibrot framed.
    void Najtminibrot1Click();

    // ---- Handlers: Help menu ------------------------------------------------
    void Oprogramu1Click(); // Help > About, SpeedButton9

    // ---- Handlers: parameter boxes, image and link --------------------------
    void RadioButton1Click(); // Mandelbrot chosen
    void RadioButton2Click(); // Julia chosen
    void RadioButton3Click(); // Newton chosen
    void Edit5Exit();         // Julia constant, real part left
    void Edit6Exit();         // Julia constant, imaginary part left
    void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // A wheel turn over pixel (X, Y) of the image; 120 per notch, positive
    // away from the user (zoom in).
    void Image1MouseWheel(int AngleDelta, int X, int Y);
    void Label12Click();     // the credit link opens its target
    void Label12MouseMove(); // the pointer over the link: it turns red

    // ---- Languages ----------------------------------------------------------
    void ReadLanguageRegistry(); // the registry step of FormCreate
    void LoadLanguageFile(const QString& FileName);
    // The items added after the original texts (Back, Forward, the export,
    // the Colours submenu) in the language of the file just loaded, for a
    // file that does not name them; with no texts, the design's Czech.
    void SetLaterTextDefaults(const std::vector<LanguageText>& texts);

    // ---- Helpers shared by the handlers --------------------------------------
    // Writes a real into a box as its 15-digit number text.
    static void WriteNumber(QLineEdit* edit, double value);
    // The views as the fields hold them; new views start from these, not
    // from the boxes' texts.
    PlaneView CurrentPlaneView() const;   // XFrom..YTo
    NewtonView CurrentNewtonView() const; // CentreX, CentreY, SizeConstant
    // The plane view into XFrom..YTo, then Edit1..Edit4.
    void SetPlaneView(const PlaneView& view);
    // The Newton view into CentreX, CentreY, SizeConstant, then Edit7..Edit9.
    void SetNewtonView(const NewtonView& view);
    // The set whose radio button is selected; none while none is.
    std::optional<SetKind> ChosenSet() const;
    // Puts a text into a box, its beginning in view.
    static void SetBoxText(QLineEdit* edit, const QString& text);
    // Reads a box's number text; throws core::ConvertError for a bad text.
    static double ReadNumber(const QLineEdit* edit);
    // The status line's one text.
    void SetStatus(const QString& text);
    // The view as Save writes it into a parameter file.
    FractalParams ViewParams() const;
    // The exact view when the plane view is deep and drawn by the deep
    // engine: the exact view while it holds, else the fields' view when it
    // is below the take-over width; none otherwise (the fields decide).
    std::optional<deep::DeepView> DeepViewToDraw();
    // Moves the exact view when it is the one shown and writes the fields
    // rounded from it; false (nothing done) while the fields decide.
    bool MoveDeepView(const std::function<deep::DeepView(const deep::DeepView&)>& move);
    // The exact view made the shown one, its rounded fields in the boxes; in
    // charge of the Julia constant too when `julia`.
    void ShowExactView(const deep::DeepView& view, bool julia);
    // A Julia constant box's text as a deep view keeps it; a text only the
    // run-time reads gives the field's value exactly.
    static std::string DeepBoxNumber(const QLineEdit* edit, double value, const char* field);
    // The exact view while it is the one shown; none while the fields decide.
    std::optional<deep::DeepView> ShownDeepView() const;
    // The export's render of a deep view: vortexa-render's job for it.
    std::function<void(const BatchOptions&, const std::function<void(int)>&)>
    DeepExport(const deep::DeepView& view) const;
    // Offers the deep view type (and, opening, PNG pictures with a view) in
    // the parameter file dialogs; a deep view saves as one by default.
    void OfferDeepTypes();
    // Saves the view as a deep view file when CurrentFileName names one.
    bool SaveDeepViewFile();
    // The limit a deep view is drawn with.
    std::uint32_t DeepLimitFor(const deep::DeepView& view) const;
    // Cancels a running export and waits for its thread (the window closes).
    void StopExport();
    // Selects or clears a set's radio button as a parameter file or a
    // recorded view says (turning one on runs its click handler); clearing
    // the selected one leaves no set chosen, which the exclusive group would
    // otherwise refuse.
    static void SetSetSelected(QRadioButton* button, bool on);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A file dropped on the window opens as Open opens it (Unit1Recent.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    ui::DropWatch Drops; // the drag over the window, for its drop
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls by the groups above: CreateControls makes the client
    // area and runs the others in order.
    void CreateControls();
    void CreateToolBar();
    void CreateImage();
    void CreateParameterBoxes(); // with the credit link under them
    void CreateStatusLine();
    void CreateMessageLabels();
    void CreateFileDialogs();
    void CreateMenus();
    void BindHandlers();
    void SetDefaults();

    void RenderMandelbrot();
    void RenderJulia();
    void RenderNewton();
    void RenderDeep(const deep::DeepView& view);
    void ShowDeepProgress(int percent);
    void ShowCoarseDeepPicture(const core::Bitmap& small);
    void FinishDeepRender(const core::Bitmap& picture, const std::vector<std::uint32_t>& counts);
    // The note on the original colours for a picture drawn with `limit`,
    // given once ("  " and the text), else empty.
    QString FlatColoursNote(std::uint32_t limit);
    void CreateDeep();
    void CreateMinibrot();
    // The view the picture shows, exactly, with the limit its deep picture has.
    deep::DeepView PictureDeepView();
    void ShowMinibrot(const deep::Minibrot& found);
    void ShowProgress(int percent);
    // The picture into Image1, under the frame being dragged.
    void ShowPicture(const core::Bitmap& picture);
    void FinishRender();

    void DrawSelectionFrame(QPoint First, QPoint Second, bool Inverting);

    // Back, Forward, the wheel and the export: made after the designed menus
    // and bound.
    void CreateHistory();
    void CreateWheel();
    // The Colours submenu, checked as the user's settings say.
    void CreatePalettes();
    void CheckPalette();
    // The settings changed by the Colours submenu kept, and the picture
    // drawn again at once with Compute.
    void ColoursChosen();
    void CreateExport();
    // Copy picture, Print... and Open recent, with drops on the window.
    void CreateDesktop();
    void FillRecentMenu();
    void ShowExportBar(bool shown);
    // The view the Compute command has just drawn goes into the history,
    // unless the history itself is redrawing one of its views.
    void RecordView();
    void ShowView(const ViewRecord& view);
    void EnableHistoryItems();
    // The wheel notches gathered since the last render, applied at once.
    void ApplyWheelZoom();
    bool RestoringView = false;
    QTimer* WheelTimer = nullptr;

    // Keeps the tool bar, gauge and status line at their places for the
    // current client size.
    void AlignBars();
    // Decides after a size change whether the window springs back to its
    // design size or is laid out anew.
    void SettleSize();
    void RestoreDesignSize();
    // Runs Edit5Exit or Edit6Exit when the focus leaves that box.
    void FollowFocus(QWidget* old, QWidget* now);

    // The control that had the focus when the menu bar took it for keyboard
    // work; the focus counts as still being there.
    QWidget* FocusBeforeMenu = nullptr;
    QTimer* SpringBackTimer = nullptr;
    QSize LaidOutSize;
    int SpringBackTries = 0;
    bool ShownOnce = false;
};

} // namespace vortexa
