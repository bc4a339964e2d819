/*
 * Builds the main window, connects its controls and runs its start-up, status line and hints. The
 * constructor places the controls, applies the built-in texts, and only then connects the handlers
 * and makes the recovery file. FormActivate does the rest once, at the first activation or soon
 * after the first show, whichever comes first. The current message goes from Editor.CurrentMessage
 * through MessageText into StatusText and Panel1; hints replace only what Panel1 shows, so a move
 * over the bare window can bring the message back.
 */
#include "Unit1.h"

#include "Controls.h"
#include "Export.h"
#include "Picking.h"
#include "Pictures.h"
#include "Recovery.h"
#include "Settings.h"

#include "Handler.h"
#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Place.h"
#include "Platform.h"
#include "TextFile.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

namespace linoria {

namespace {

const char* const DesignCaption = "Jednoduché Linoria";

// Control needs a constructor taking the parent, setText and setToolTip. The parent owns the new
// control, so the returned pointer must not be deleted. In a button's caption "&" marks the
// accelerator.
template <class Control>
Control* placeText(QWidget* parent, int left, int top, int width, int height, const char* caption,
                   const char* hint = nullptr) {
    auto* control = ui::place(new Control(parent), left, top, width, height);
    control->setText(QString::fromUtf8(caption));
    if (hint)
        control->setToolTip(QString::fromUtf8(hint));
    return control;
}

QGroupBox* placeGroup(QWidget* parent, int left, int top, int width, int height,
                      const char* caption) {
    auto* box = ui::place(new QGroupBox(parent), left, top, width, height);
    box->setTitle(QString::fromUtf8(caption));
    return box;
}

QLabel* placePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* panel = ui::place(new QLabel(parent), left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    // Message and hint texts come from language files and are shown as written.
    panel->setTextFormat(Qt::PlainText);
    return panel;
}

QFrame* placeBevel(QWidget* parent, int left, int top, int width, int height,
                   QFrame::Shadow shadow) {
    auto* bevel = ui::place(new QFrame(parent), left, top, width, height);
    bevel->setFrameStyle(QFrame::Panel | shadow);
    // A bevel has no mouse-move handler: the pointer over it changes nothing.
    bevel->setAttribute(Qt::WA_NoMousePropagation);
    bevel->setMouseTracking(true);
    return bevel;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // Read at construction, because the current folder may change before FormActivate makes this
    // the StartupDirectory.
    CreationDirectory = ui::currentDirectory();
    // CustomizeWindowHint turns off the default title bar, so only the parts named here are asked
    // for. A maximise button is left out, which suits the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetCaption(QString::fromUtf8(DesignCaption));
    setWindowIcon(programIcon());
    ui::applyDesignFont(this, 9);
    setFixedSize(DesignClientWidth, DesignClientHeight);
    CreateControls();
    CreateSnapping();
    CreateDesktop();
    CreatePrecision();
    // The built-in names of the controls that show no text, until a language
    // file is read.
    ApplyLanguage(LanguageTexts{});
    // Connected only now, so that checking the first radio buttons in CreateControls does not run
    // their click handlers.
    ConnectHandlers();
    ConnectHints();
    CreateEditKeys();
    // The lambda runs at each write, so it gives the drawing and the name as they are then. The
    // name is turned into local path bytes, as RecoveryFile::Snapshot asks.
    Recovery = std::make_unique<RecoveryFile>([this] {
        return std::pair{Editor.CompletedDocument(), QFile::encodeName(DocumentName).toStdString()};
    });
}

// Defined here because deleting the RecoveryFile needs its full type, which Recovery.h gives.
TForm1::~TForm1() = default;

// Only the addresses are kept: the caller still owns both windows and must keep them alive while
// this one uses them.
void TForm1::SetInfoAndHelpWindows(TForm2& info, TForm3& help) {
    InfoWindow = &info;
    HelpWindow = &help;
}

void TForm1::CreateControls() {
    Bevel1 = placeBevel(this, 8, 8, 376, 304, QFrame::Sunken);
    Image3->move(10, 10);
    Image3->setPictureSize(CanvasDesignWidth, CanvasDesignHeight);
    // Bevel1 is made when Image3 already exists, and a newer sibling lies on top. Without the
    // raise the bevel would cover the canvas and take its mouse events.
    Image3->raise();
    // Keeps mouse events that the canvas ignores from going on to the window, where FormMouseMove
    // would clear Panel2.
    Image3->setAttribute(Qt::WA_NoMousePropagation);
    Panel2 = placePanel(this, 8, 317, 83, 22);
    // Panel1 starts at 8 + 83 = 91, where Panel2 ends, and the two together are as wide as Bevel1:
    // 83 + 293 = 376.
    Panel1 = placePanel(this, 91, 317, 293, 22);
    Label1 = placeText<ui::LinkLabel>(this, 415, 328, 138, 13, settings::MakerLinkText,
                                      settings::MakerLinkText);

    // Radio buttons exclude one another within one parent. GroupBox1 and GroupBox4 must therefore
    // stay separate parents, so that one action and one style are selected at the same time.
    GroupBox1 = placeGroup(this, 394, 8, 80, 151, "Akce");
    RadioButton1 = placeText<QRadioButton>(GroupBox1, 10, 15, 65, 17, "Pří&mka", "Kresli přímku");
    RadioButton2 = placeText<QRadioButton>(GroupBox1, 10, 37, 65, 17, "E&lipsa", "Kresli elipsu");
    RadioButton3 =
        placeText<QRadioButton>(GroupBox1, 10, 59, 65, 17, "K&ružnice", "Kresli kružnici");
    RadioButton4 = placeText<QRadioButton>(GroupBox1, 10, 81, 65, 17, "Kolmi&ce", "Kresli kolmici");
    RadioButton5 = placeText<QRadioButton>(GroupBox1, 10, 103, 65, 17, "Pře&sunutí",
                                           "Přesuň přímku, elispu nebo kružnici");
    RadioButton6 = placeText<QRadioButton>(GroupBox1, 10, 125, 65, 17, "M&azání", "Smaž objekt");
    RadioButton1->setChecked(true);

    GroupBox4 = placeGroup(this, 475, 8, 100, 151, "Styl");
    RadioButton7 = placeText<QRadioButton>(GroupBox4, 10, 15, 70, 17, "&Tažením", "Kresli tažením");
    RadioButton8 =
        placeText<QRadioButton>(GroupBox4, 10, 37, 70, 17, "&Dva body", "Kresli dvěma body");
    RadioButton9 = placeText<QRadioButton>(GroupBox4, 10, 59, 85, 17, "&Bod + střed",
                                           "Spoj bod se středem objektu");
    RadioButton7->setChecked(true);
    GroupBox5 = placeGroup(GroupBox4, 10, 106, 59, 36, "odchylka");
    Label2 = placeText<QLabel>(GroupBox5, 23, 16, 12, 13, "02");
    // The spin button is a child of GroupBox4, beside GroupBox5 and not inside it: that box ends
    // at 10 + 59 = 69 and the button starts at 70.
    SpinButton1 = ui::place(new SpinButton(GroupBox4), 70, 114, 20, 25);
    SpinButton1->setAccessibleName(GroupBox5->title());
    SpinButton1->setAttribute(Qt::WA_NoMousePropagation);
    SpinButton1->setMouseTracking(true);

    GroupBox2 = placeGroup(this, 397, 185, 80, 108, "Soubor");
    Button4 = placeText<QPushButton>(GroupBox2, 10, 15, 60, 24, "&Nový", "Nový projekt");
    Button5 = placeText<QPushButton>(GroupBox2, 10, 44, 60, 24, "&Otevřít", "Otevřít projekt");
    Button6 = placeText<QPushButton>(GroupBox2, 10, 73, 60, 24, "&Uložit", "Uložit projekt");

    GroupBox3 = placeGroup(this, 491, 185, 80, 137, "Informace");
    Button2 = placeText<QPushButton>(GroupBox3, 10, 15, 60, 24, "&Konec", "Konec programu");
    Button1 = placeText<QPushButton>(GroupBox3, 10, 44, 60, 24, "&Info",
                                     "Informace o progamu a autorovi");
    Button7 = placeText<QPushButton>(GroupBox3, 10, 73, 60, 24, "Nápo&věda", "Nápověda k programu");
    Bevel2 = placeBevel(GroupBox3, 10, 102, 60, 24, QFrame::Raised);
    // The two flags lie on the same spot; exactly one is visible.
    Image1 = ui::place(new ImageControl(GroupBox3), 25, 104, 30, 20);
    Image1->setPixmap(czechFlag());
    Image1->setToolTip(QString::fromUtf8("Změna jazyka na ČEŠTINU"));
    Image1->setAccessibleName(Image1->toolTip());
    // The visible flag is the language to change to. The design texts are Czech, so the Czech flag
    // starts hidden.
    Image1->hide();
    Image2 = ui::place(new ImageControl(GroupBox3), 25, 104, 30, 20);
    Image2->setPixmap(unitedKingdomFlag());
    Image2->setToolTip(QString::fromUtf8("Changing language to ENGLISH"));
    Image2->setAccessibleName(Image2->toolTip());

    for (ui::FileDialog* dialog : {&OpenDialog1, &SaveDialog1}) {
        dialog->DefaultExt = "lnr";
        dialog->FileName = "*.lnr";
        dialog->FilterName = "*.lnr";
        dialog->FilterPattern = "*.lnr";
    }
    OpenDialog1.MustExist = true;
    SaveDialog1.OverwritePrompt = true;
    // The filter entry set above is type 0 and the export types follow from 1, the numbering that
    // ChosenFormat expects.
    SaveDialog1.MoreTypes = ExportTypes();
}

void TForm1::ConnectHandlers() {
    // A radio button's click handler runs when the button changes from not
    // selected to selected, whether the user or the code selected it.
    const std::pair<QRadioButton*, void (TForm1::*)()> radioClicks[] = {
        {RadioButton1, &TForm1::RadioButton1Click}, {RadioButton2, &TForm1::RadioButton2Click},
        {RadioButton3, &TForm1::RadioButton3Click}, {RadioButton4, &TForm1::RadioButton4Click},
        {RadioButton5, &TForm1::RadioButton5Click}, {RadioButton6, &TForm1::RadioButton6Click},
        {RadioButton7, &TForm1::RadioButton7Click}, {RadioButton8, &TForm1::RadioButton8Click},
        {RadioButton9, &TForm1::RadioButton9Click},
    };
    for (const auto& [button, handler] : radioClicks)
        ui::connectGuarded(button, ui::Selected, this, handler);

    const std::pair<QPushButton*, void (TForm1::*)()> buttonClicks[] = {
        {Button1, &TForm1::Button1Click}, {Button2, &TForm1::Button2Click},
        {Button4, &TForm1::Button4Click}, {Button5, &TForm1::Button5Click},
        {Button6, &TForm1::Button6Click}, {Button7, &TForm1::Button7Click},
    };
    for (const auto& [button, handler] : buttonClicks)
        ui::connectGuarded(button, &QPushButton::clicked, this, handler);

    ui::connectGuarded(Label1, &ui::LinkLabel::clicked, this, &TForm1::Label1Click);
    ui::connectGuarded(Image1, &ImageControl::clicked, this, &TForm1::Image1Click);
    ui::connectGuarded(Image2, &ImageControl::clicked, this, &TForm1::Image2Click);
    ui::connectGuarded(SpinButton1, &SpinButton::upClick, this, &TForm1::SpinButton1UpClick);
    ui::connectGuarded(SpinButton1, &SpinButton::downClick, this, &TForm1::SpinButton1DownClick);

    ui::connectGuarded(Image3, &ui::ImageWidget::mouseDown, this, &TForm1::Image3MouseDown);
    ui::connectGuarded(Image3, &ui::ImageWidget::mouseMove, this, &TForm1::Image3MouseMove);
    ui::connectGuarded(Image3, &ui::ImageWidget::mouseUp, this, &TForm1::Image3MouseUp);
}

void TForm1::ConnectHints() {
    ui::connectGuarded(this, ui::MouseMove, this, &TForm1::FormMouseMove);
    // These controls have no hint of their own here, so a move over them puts back the current
    // message in place of an earlier hint.
    for (QWidget* control : std::initializer_list<QWidget*>{
             GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5, Label2, Panel1, Panel2}) {
        ui::connectGuarded(control, ui::MouseMove, this, [this] {
            ShowCurrentMessage();
            Panel2->clear();
        });
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             Button1, Button2, Button4, Button5, Button6, Button7, Image1, Image2, RadioButton1,
             RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6, RadioButton7,
             RadioButton8}) {
        // The pointer is captured by value; a reference to the loop variable would be dead by the
        // time the mouse moves.
        ui::connectGuarded(control, ui::MouseMove, this, [this, control] {
            ShowOwnHint(control);
            Panel2->clear();
        });
    }
    // The point-and-centre style leaves the pointer position in Panel2.
    ui::connectGuarded(RadioButton9, ui::MouseMove, this, [this] { ShowOwnHint(RadioButton9); });
    ui::connectGuarded(Label1, ui::MouseMove, this, &TForm1::Label1MouseMove);
}

bool TForm1::event(QEvent* event) {
    // The base class goes first, so FormActivate runs after Qt has handled the event. Both an
    // activation and the queued call after the first show may arrive; Initialised lets only the
    // first of them do the work.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        ui::guarded(this, [this] { FormActivate(); });
    } else if (event->type() == QEvent::Show && !Initialised) {
        // A window manager may keep a new window inactive; the program still
        // has to start as if it had been activated once it is on screen.
        QMetaObject::invokeMethod(
            this, [this] { ui::guarded(this, [this] { FormActivate(); }); }, Qt::QueuedConnection);
    }
    return result;
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ui::guarded(this, [this] { FormResize(); });
}

// Use this only after FormActivate has set StartupDirectory. The result then does not depend on
// later changes of the current folder.
std::string TForm1::StartupPath(const char* name) const {
    return core::joinStartupPath(StartupDirectory.toStdString(), name);
}

void TForm1::FormActivate() {
    if (Initialised)
        return;
    // Set before the work below, so that an activation arriving meanwhile, for example when a
    // message box closes, does not start it a second time.
    Initialised = true;
    // Asked once the window is set up, whatever the language file did.
    QMetaObject::invokeMethod(
        this, [this] { ui::guarded(this, [this] { OfferRecovery(); }); }, Qt::QueuedConnection);
    StartupDirectory = CreationDirectory;
    Editor.Doc.Clear();
    // A fresh state also resets the tolerance, so Label2 is written again from it, in place of the
    // design text.
    Editor.State = EditorState{};
    Label2->setText(QString::fromStdString(ToleranceText(Editor.State.Tolerance)));
    Language = 2;
    Editor.CurrentMessage = 1;
    LoadLanguageFile();
    // Comes after the language file has been read, so that message 1 is shown in its language.
    ShowCurrentMessage();
    core::Canvas& canvas = Image3->canvas();
    canvas.penColour = core::clWhite;
    canvas.brushColour = core::clWhite;
}

void TForm1::FormResize() {
    // The window keeps its designed size: a dragged border springs back.
    if (size() != QSize(DesignClientWidth, DesignClientHeight))
        resize(DesignClientWidth, DesignClientHeight);
    // The resize above can bring a nested call of this method, which finds the designed size and
    // does not resize again. The editor's canvas size is taken from the widget before RedrawAll,
    // so that the drawing uses the current one.
    Editor.CanvasHeight = Image3->height();
    Editor.CanvasWidth = Image3->width();
    RedrawAll();
}

void TForm1::FormMouseMove() {
    // StatusText still holds the message while a hint stands in Panel1, so the hint ends here
    // without a new lookup. Label1MouseMove turns the link red; leaving it for the bare window
    // takes the red off.
    Panel1->setText(StatusText);
    Panel2->clear();
    Label1->setRed(false);
}

void TForm1::ShowOwnHint(QWidget* control) {
    Panel1->setText(control->toolTip());
}

void TForm1::Label1MouseMove() {
    Panel1->setText(Label1->toolTip());
    Panel2->setText(QString::fromUtf8(settings::CreditLine));
    Label1->setRed(true);
}

void TForm1::Button2Click() {
    // close sends a close event, as the title bar's button does, so both ways out run the same
    // handling.
    close();
}

void TForm1::Label1Click() {
    ui::OpenLink(QString::fromUtf8(settings::MakerWebTarget));
    Label1->setRed(false);
}

QString TForm1::MessageText(int number) const {
    // Messages counts from 1 and its last index is MessageCapacity itself. Any other number, 0
    // included, gives an empty text and is never used as an index.
    return number >= 1 && number <= MessageCapacity ? Messages[number] : QString();
}

void TForm1::ShowCurrentMessage() {
    // Stored as well as shown, because FormMouseMove restores Panel1 from StatusText. After a
    // change of Editor.CurrentMessage the panel keeps the old text until this is called.
    StatusText = MessageText(Editor.CurrentMessage);
    Panel1->setText(StatusText);
}

} // namespace linoria
