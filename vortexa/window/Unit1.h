#pragma once
// The main window of Vortexa: every control, menu item and piece of state of
// the explorer lives here. The window's fields and the texts of its edit boxes
// are the document; the edit boxes are the authoritative copy of the view, and
// the Compute command reads them back before every render.
//
// The class is split over several sources by concern:
//   Unit1.cpp            construction of the controls, start-up, closing
//   Unit1Render.cpp      the Compute command and the three renderers
//   Unit1Selection.cpp   set choice, Julia constant checks, reset
//   Unit1Layout.cpp      resize layout and the fixed window size
//   Unit1Navigation.cpp  zoom and rubber-band selection
//   Unit1Language.cpp    language registry and language files
//   Unit1Files.cpp       parameter files and bitmap export
//   Unit1View.cpp        About, link label, bar toggles

#include "Canvas.h"
#include "Dialogs.h"
#include "IterationEdit.h"
#include "Real48.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>

namespace vortexa {
struct PlaneView;
struct NewtonView;
} // namespace vortexa

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QRadioButton;
class QTimer;
class QToolButton;
class QWidget;

namespace ui {
class ImageWidget;
class LinkLabel;
} // namespace ui

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window as designed and runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The client area below the menu bar, as designed.
    static constexpr int DesignClientWidth = 540;
    static constexpr int DesignClientHeight = 452;

    // ---- Controls (design names) ----------------------------------------
    QWidget* Client;   // the client area below the menu bar
    QWidget* ToolBar1; // children placed left to right as on a tool bar
    QFrame* ToolButton1;
    QToolButton* SpeedButton1;
    QFrame* ToolButton2;
    QToolButton* SpeedButton2;
    QFrame* ToolButton3;
    QToolButton* SpeedButton3;
    QFrame* ToolButton4;
    QToolButton* SpeedButton4;
    QFrame* ToolButton5;
    QToolButton* SpeedButton5;
    QFrame* ToolButton7;
    QToolButton* SpeedButton6;
    QFrame* ToolButton6;
    QToolButton* SpeedButton7;
    QFrame* ToolButton8;
    QToolButton* SpeedButton9;
    QFrame* ToolButton9;
    QToolButton* SpeedButton8;
    QFrame* ToolButton10; // spacer that pushes Gauge1 to the right end
    QProgressBar* Gauge1;
    QFrame* Bevel1;
    QFrame* Bevel2;
    ui::ImageWidget* Image1;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QGroupBox* GroupBox2;
    vortexa::IterationEdit* SpinEdit1;
    QGroupBox* GroupBox3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label4;
    QLineEdit* Edit4;
    QGroupBox* GroupBox4;
    QLineEdit* Edit5;
    QLabel* Label6;
    QLineEdit* Edit6;
    QLabel* Label7;
    QGroupBox* GroupBox5;
    QLineEdit* Edit7;
    QLabel* Label16;
    QLineEdit* Edit8;
    QLabel* Label17;
    QGroupBox* GroupBox6;
    QLineEdit* Edit9;
    ui::LinkLabel* Label12;
    QLabel* StatusBar1; // the status line: one text across its width
    // Hidden message labels; their texts are read when a message is shown.
    QLabel* Label5;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label13;
    QLabel* Label15;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;

    QMenuBar* MainMenu1;
    QMenu* Soubor1;
    QAction* Otevt1;
    QAction* Uloit1;
    QAction* Uloitjako1;
    QAction* UloitjakoBMP1;
    QAction* N1;
    QAction* Konec1;
    QMenu* Nastaven1;
    QAction* Pocitat1;
    QAction* N2;
    QMenu* Jazyk;
    QAction* Jazyk1;
    QAction* Jazyk2;
    QAction* Jazyk3;
    QAction* Jazyk4;
    QAction* Jazyk5;
    QAction* Jazyk6;
    QAction* Jazyk7;
    QAction* Jazyk8;
    QAction* Jazyk9;
    QAction* Jazyk10;
    QMenu* Zobrazit;
    QAction* Zobrazit1;
    QAction* Zobrazit2;
    QMenu* Pkazy1;
    QAction* Vpoet1;
    QAction* Pvodn1;
    QAction* N3;
    QAction* Zoom1;
    QAction* Zoom2;
    QMenu* Npovda1;
    QAction* Oprogramu1;

    // File dialogs (never shown in the window).
    ui::FileDialog SaveDialog1{true};
    ui::FileDialog OpenDialog1{false};
    ui::FileDialog SaveDialog2{true};

    // ---- State ------------------------------------------------------------
    bool LoadingFile = false;
    bool StartupOk = false;
    std::array<QString, 11> LanguageFiles; // slots 1..10; [0] unused
    core::Real48 AspectRatio;
    double CentreX = 0, CentreY = 0;
    double XFrom = 0, YFrom = 0, XTo = 0, YTo = 0;
    // Work fields of a plane render; nothing carries over between renders.
    double PointRe = 0, PointIm = 0;
    double NextRe = 0, NextIm = 0;
    double TempRe = 0, TempIm = 0;
    double ZRe = 0, ZIm = 0;
    double StepX = 0, StepY = 0;
    double JuliaRe = 0, JuliaIm = 0;
    int ImageWidth = 0, ImageHeight = 0;
    int MaxIterations = 0;
    core::Bitmap RenderBitmap; // off-screen picture; always ImageWidth x ImageHeight
    core::Real48 SizeConstant;
    QString CurrentFileName;
    // Rubber-band selection.
    bool Selecting = false;
    QPoint SelectionStart;
    QPoint SelectionEnd;
    int ReferenceWidth = 0, ReferenceHeight = 0;
    // The hidden directory list box of the design: the process's current
    // directory when the window was created; data files are looked up here.
    QString StartupDirectory;
    // Title of the About window as the loaded language names it; kept here
    // because the first language is loaded before that window exists.
    QString AboutCaption = QStringLiteral("O programu");

    // ---- Handlers ---------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& CanClose);
    void FormResize();
    void FormMouseMove();
    void Konec1Click();

    // Compute command (SpeedButton4, menu Vpoet1).
    void SpeedButton4Click();
    void Vpoet1Click();

    // Set choice, Julia constant, reset.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Pocitat1Click();
    void Edit5Exit();
    void Edit6Exit();
    void Pvodn1Click();
    void SpeedButton5Click();

    // Navigation.
    void Zoom1Click();
    void Zoom2Click();
    void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // Languages.
    void ReadLanguageRegistry(); // the registry step of FormCreate
    void LoadLanguageFile(const QString& FileName);
    void Jazyk1Click();
    void Jazyk2Click();
    void Jazyk3Click();
    void Jazyk4Click();
    void Jazyk5Click();
    void Jazyk6Click();
    void Jazyk7Click();
    void Jazyk8Click();
    void Jazyk9Click();
    void Jazyk10Click();

    // Parameter files and bitmap export.
    void Otevt1Click();
    void Uloit1Click();
    void Uloitjako1Click();
    void UloitjakoBMP1Click();

    // About, link label, bar toggles.
    void Oprogramu1Click();
    void Label12Click();
    void Label12MouseMove();
    void Zobrazit1Click();
    void Zobrazit2Click();

    // ---- Helpers shared by the handlers --------------------------------------
    // Writes a real into a box as its 15-digit number text.
    static void WriteNumber(QLineEdit* edit, double value);
    // The plane view into XFrom..YTo, then Edit1..Edit4.
    void SetPlaneView(const vortexa::PlaneView& view);
    // The Newton view into CentreX, CentreY, SizeConstant, then Edit7..Edit9.
    void SetNewtonView(const vortexa::NewtonView& view);
    // Puts a text into a box, its beginning in view.
    static void SetBoxText(QLineEdit* edit, const QString& text);
    // Reads a box's number text; throws core::ConvertError for a bad text.
    static double ReadNumber(const QLineEdit* edit);
    // The status line's one text.
    void SetStatus(const QString& text);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void BindHandlers();
    void SetDefaults();

    void RenderMandelbrot();
    void RenderJulia();
    void RenderNewton();
    void ShowProgress(int percent);
    void FinishRender();

    void DrawSelectionFrame(QPoint First, QPoint Second, bool Inverting);

    // Keeps the tool bar, gauge and status line at their places for the
    // current client size.
    void AlignBars();
    // Decides after a size change whether the window springs back to its
    // design size or is laid out anew.
    void SettleSize();
    void SpringBack();
    void OnFocusChanged(QWidget* old, QWidget* now);

    // The control that had the focus when the menu bar took it for keyboard
    // work; the focus counts as still being there.
    QWidget* FocusBeforeMenu = nullptr;
    QTimer* SpringBackTimer = nullptr;
    QSize LaidOutSize;
    int SpringBackTries = 0;
    bool ShownOnce = false;
};

extern TForm1* Form1;
