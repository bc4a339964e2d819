// The language registry read at start-up, the language files and the
// language menu.

#include "Unit1.h"

#include "Desktop.h"
#include "Dialogs.h"
#include "Language.h"
#include "Platform.h"
#include "TextFile.h"
#include "TextTargets.h"
#include "Unit2.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <vector>

namespace vortexa {

namespace {

// The fatal start-up messages are fixed: no language may be loaded yet.
const char* const MissingRegistry =
    "Incializacni soubor \"Vortexa.ini\" neexistuje!!! Program bude ukončen.";
const char* const NoLanguage = "Není definován žádný jazyk!!! Program bude ukončen.";
// Unlike the two messages above, this one can also appear after start-up, when the menu chooses a
// language whose file is gone.
const char* const MissingLanguageFile =
    "Soubor obsahující jazyk neexistuje!!! Program bude ukončen.";

// The position in this array is the slot number less one: slot 1 is items[0]. The registry and the
// menu both rely on that order, so an item moved here would show the caption of one language and
// load another.
std::array<QAction*, LanguageSlotCount> languageItems(const TForm1& f) {
    return {f.Jazyk1, f.Jazyk2, f.Jazyk3, f.Jazyk4, f.Jazyk5,
            f.Jazyk6, f.Jazyk7, f.Jazyk8, f.Jazyk9, f.Jazyk10};
}

// The registry and the language files both get their paths here, so both are looked up from
// StartupDirectory and joined in the same way.
std::string startupPath(const TForm1& f, const QString& name) {
    return core::joinStartupPath(f.StartupDirectory.toStdString(), name.toStdString());
}

// The locale of Qt's own texts (file dialogs, ...), such as "cs_CZ"; came
// after the 0..54 of the original and the history items. A file without it
// leaves Qt's texts in the language they were in.
constexpr int QtLocaleTextId = 70;

using ui::TextPart;
using ui::TextTarget;

// The texts of the items added after the original 0..52. A language file
// written before an item existed does not name it: the item then takes its
// Czech text while the menu that holds it still has its design's Czech
// caption, else its English one.
struct LaterText {
    // Holds the text ID, the control or string it sets, and which part of it. The ID is also what
    // decides whether a language file has supplied the text.
    TextTarget target;
    // The menu whose present title tells which built-in text to use. A message has no menu of its
    // own, so its row borrows one: the export size prompt, ID 56, is judged by Soubor1.
    const QMenu* menu;
    // Must match the design's caption exactly, with the ampersand that marks the shortcut letter,
    // since the test compares whole titles.
    const char* czechMenu;
    ui::BuiltInText text;
};

// Builds the table afresh from the window's pointers, so the controls and texts named here must
// already exist when it is called. It has two users: applyTexts sets the rows a language file
// names, and SetLaterTextDefaults fills in the rest. A new item therefore needs just one row with
// an unused ID to take part in both. The rows are matched by ID alone, so their order and the gaps
// in the numbering do not matter.
std::vector<LaterText> laterTexts(const TForm1& f) {
    // These three are compared with the titles of Pkazy1, Soubor1 and Nastaven1, which language
    // files set through IDs 36, 1 and 3. If the design's caption of one of these menus changes,
    // its string here must change too, or a window still in Czech would get English defaults.
    const char* const commands = "&Příkazy";
    const char* const file = "&Soubor";
    const char* const settings = "Nas&tavení";
    return {
        {{53, f.Zpt1, TextPart::Caption}, f.Pkazy1, commands, {"Zpět", "Back"}},
        {{54, f.Vped1, TextPart::Caption}, f.Pkazy1, commands, {"Vpřed", "Forward"}},
        {{55, f.Exportovatobrzek1, TextPart::Caption},
         f.Soubor1,
         file,
         {"&Exportovat obrázek...", "&Export picture..."}},
        {{56, f.ExportSizeText, TextPart::Message},
         f.Soubor1,
         file,
         {"Velikost obrázku v pixelech:", "Picture size in pixels:"}},
        {{57, f.ExportCancel, TextPart::Caption}, f.Soubor1, file, {"Zrušit", "Cancel"}},
        {{58, f.ExportCancelledText, TextPart::Message},
         f.Soubor1,
         file,
         {"Export zrušen, nic nebylo uloženo.", "Export cancelled; nothing was saved."}},
        {{59, f.ExportFailedText, TextPart::Message},
         f.Soubor1,
         file,
         {"Export se nezdařil, nic nebylo uloženo:", "Export failed; nothing was saved:"}},
        {{60, f.ExportBusyText, TextPart::Message},
         f.Soubor1,
         file,
         {"Export už běží. Počkejte na jeho konec, nebo jej zrušte.",
          "An export is already running. Wait for it to end or cancel it."}},
        {{61, f.Barvy, TextPart::Caption}, f.Nastaven1, settings, {"&Barvy", "C&olours"}},
        {{62, f.Barvy1, TextPart::Caption},
         f.Nastaven1,
         settings,
         {"&Původní barvy", "&Original colours"}},
        {{63, f.Barvy2, TextPart::Caption}, f.Nastaven1, settings, {"&Oheň", "&Fire"}},
        {{64, f.Barvy3, TextPart::Caption}, f.Nastaven1, settings, {"O&ceán", "O&cean"}},
        {{65, f.Barvy4, TextPart::Caption}, f.Nastaven1, settings, {"&Duha", "&Rainbow"}},
        {{71, f.Naposledyoteven1, TextPart::Caption},
         f.Soubor1,
         file,
         {"&Naposledy otevřené", "Open rece&nt"}},
        {{72, f.Vymazatseznam1, TextPart::Caption},
         f.Soubor1,
         file,
         {"&Vymazat seznam", "&Clear list"}},
        {{73, f.RecentGoneText, TextPart::Message},
         f.Soubor1,
         file,
         {"Soubor už neexistuje a byl odebrán ze seznamu:",
          "The file no longer exists and was removed from the list:"}},
        {{74, f.Koprovatobrzek1, TextPart::Caption},
         f.Soubor1,
         file,
         {"Kop&írovat obrázek", "&Copy picture"}},
        {{75, f.Tisk1, TextPart::Caption}, f.Soubor1, file, {"&Tisk...", "&Print..."}},
        {{76, f.DropRefusedText, TextPart::Message},
         f.Soubor1,
         file,
         {"Přetáhněte sem jediný soubor, ne více souborů ani složku.",
          "Drop a single file here, not several files or a folder."}},
        {{77, f.PrintCancelledText, TextPart::Message},
         f.Soubor1,
         file,
         {"Tisk zrušen.", "Printing cancelled."}},
        {{78, f.PrintFailedText, TextPart::Message},
         f.Soubor1,
         file,
         {"Tisk se nezdařil:", "Printing failed:"}},
        {{79, f.Nhledtisku1, TextPart::Caption},
         f.Soubor1,
         file,
         {"N&áhled tisku...", "Print pre&view..."}},
        {{90, f.DeepLimit1, TextPart::Caption},
         f.Nastaven1,
         settings,
         {"&Iterace hlubokých pohledů...", "&Deep view iterations..."}},
        {{91, f.DeepLimitText, TextPart::Message},
         f.Nastaven1,
         settings,
         {"Iterací:", "Iterations:"}},
        {{92, f.DeepAutoText, TextPart::Message},
         f.Nastaven1,
         settings,
         {"(automaticky)", "(automatic)"}},
        {{93, f.DeepLimitPrompt, TextPart::Message},
         f.Nastaven1,
         settings,
         {"Iterace hlubokých pohledů (0 = automaticky podle hloubky):",
          "Iterations of deep views (0 = automatic, by the depth):"}},
        {{94, f.DeepDigitsText, TextPart::Message},
         f.Soubor1,
         file,
         {"Soubor .vtx uchová jen 15 číslic pohledu.",
          "A .vtx file keeps only 15 digits of the view."}},
        {{95, f.DeepFileType, TextPart::Message}, f.Soubor1, file, {"Hluboký pohled", "Deep view"}},
        {{96, f.PictureViewType, TextPart::Message},
         f.Soubor1,
         file,
         {"Obrázek PNG s pohledem", "PNG picture with a view"}},
        {{97, f.ExportSamplesText, TextPart::Message},
         f.Soubor1,
         file,
         {"Vzorků na pixel:", "Samples per pixel:"}},
        {{200, f.FlatColoursText, TextPart::Message},
         f.Nastaven1,
         settings,
         {"Původní barvy nad 255 iterací splývají v jednu; detail ukáže paleta (Nastavení > "
          "Barvy).",
          "The original colours turn flat above 255 iterations; a palette shows the detail "
          "(Settings > Colours)."}},
        {{201, f.Najtminibrot1, TextPart::Caption},
         f.Pkazy1,
         commands,
         {"Najít minibrot", "Find minibrot"}},
        {{202, f.MinibrotFoundText, TextPart::Message},
         f.Pkazy1,
         commands,
         {"Minibrot: perioda %1, velikost %2", "Minibrot: period %1, size %2"}},
        {{203, f.MinibrotSearchText, TextPart::Message},
         f.Pkazy1,
         commands,
         {"Hledám minibrot... (Esc přeruší hledání)",
          "Searching for a minibrot... (Esc stops the search)"}},
        {{204, f.MinibrotSetText, TextPart::Message},
         f.Pkazy1,
         commands,
         {"Minibroty se hledají jen v Mandelbrotově množině.",
          "Minibrots are found in the Mandelbrot set only."}},
        {{205, f.MinibrotNoneText, TextPart::Message},
         f.Pkazy1,
         commands,
         {"V okolí bodu není minibrot, jehož perioda se vejde do počtu iterací.",
          "No minibrot near the point has a period within the iteration limit."}},
        {{206, f.MinibrotNucleusText, TextPart::Message},
         f.Pkazy1,
         commands,
         {"Střed minibrotu se nepodařilo najít: Newtonova metoda nekonvergovala.",
          "The minibrot's nucleus was not found: Newton's method did not settle."}},
        {{207, f.MinibrotDeepText, TextPart::Message},
         f.Pkazy1,
         commands,
         {"Minibrot leží hlouběji, než nejhlubší pohled dovolí.",
          "The minibrot lies deeper than the deepest view allows."}},
        {{208, f.Poetkrok1, TextPart::Caption}, f.Nastaven1, settings, {"Poče&t kroků", "Cou&nt"}},
        {{209, f.Plynul1, TextPart::Caption}, f.Nastaven1, settings, {"P&lynulé", "&Smooth"}},
        {{210, f.Vzdlenost1, TextPart::Caption},
         f.Nastaven1,
         settings,
         {"&Vzdálenost od hranice", "&Distance"}},
        {{211, f.Stnovnrelifu1, TextPart::Caption},
         f.Nastaven1,
         settings,
         {"&Stínování reliéfu", "Relief s&hading"}},
    };
}

// Sets the targets of the texts in file order, so the last text of an ID
// wins; IDs that no target names (35, and every number outside 0 to 65, 90
// to 97 and 200 to 211 but 70) change nothing.
void applyTexts(TForm1& f, const std::vector<LanguageText>& texts) {
    // Text IDs 1..52 but 35 and the part of the control each one sets; the
    // later ones are laterTexts'.
    const TextTarget targets[] = {
        {1, f.Soubor1, TextPart::Caption},
        {2, f.Konec1, TextPart::Caption},
        {3, f.Nastaven1, TextPart::Caption},
        {4, f.Jazyk, TextPart::Caption},
        {5, f.Npovda1, TextPart::Caption},
        {6, f.Oprogramu1, TextPart::Caption},
        {7, f.SpeedButton9, TextPart::HintAndName},
        {8, f.Uloit1, TextPart::Caption},
        {9, f.Uloitjako1, TextPart::Caption},
        {10, f.Otevt1, TextPart::Caption},
        {12, f.SpeedButton1, TextPart::HintAndName},
        {13, f.SpeedButton2, TextPart::HintAndName},
        {14, f.UloitjakoBMP1, TextPart::Caption},
        {15, f.SpeedButton3, TextPart::HintAndName},
        {16, f.GroupBox1, TextPart::Caption},
        {17, f.RadioButton1, TextPart::Caption},
        {18, f.RadioButton2, TextPart::Caption},
        {19, f.GroupBox2, TextPart::Caption},
        {20, f.GroupBox3, TextPart::Caption},
        {21, f.Label1, TextPart::Caption},
        {22, f.Label2, TextPart::Caption},
        {23, f.Label3, TextPart::Caption},
        {24, f.Label4, TextPart::Caption},
        {25, f.SpeedButton4, TextPart::HintAndName},
        {26, f.Label5, TextPart::Message},
        {27, f.GroupBox4, TextPart::Caption},
        {28, f.Pocitat1, TextPart::Caption},
        {29, f.RadioButton3, TextPart::Caption},
        {30, f.Label8, TextPart::Message},
        {31, f.Label9, TextPart::Message},
        {32, f.Label10, TextPart::Message},
        {33, f.Label11, TextPart::Message},
        {34, f.Label13, TextPart::Message},
        {36, f.Pkazy1, TextPart::Caption},
        {37, f.Vpoet1, TextPart::Caption},
        {38, f.Pvodn1, TextPart::Caption},
        {39, f.SpeedButton5, TextPart::HintAndName},
        {40, f.SpeedButton8, TextPart::HintAndName},
        {41, f.Zoom1, TextPart::Caption},
        {41, f.SpeedButton6, TextPart::HintAndName},
        {42, f.Zoom2, TextPart::Caption},
        {42, f.SpeedButton7, TextPart::HintAndName},
        {43, f.Label15, TextPart::Message},
        {44, f.GroupBox5, TextPart::Caption},
        {45, f.GroupBox6, TextPart::Caption},
        {46, f.Label18, TextPart::Message},
        {47, f.Label19, TextPart::Message},
        {48, f.Label20, TextPart::Message},
        {49, f.Label21, TextPart::Message},
        {50, f.Zobrazit1, TextPart::Caption},
        {51, f.Zobrazit2, TextPart::Caption},
        {52, f.Zobrazit, TextPart::Caption},
    };
    // The titles of the file dialogs.
    const std::pair<int, ui::FileDialog*> dialogs[] = {
        {11, &f.SaveDialog1}, {12, &f.OpenDialog1}, {15, &f.SaveDialog2}};

    // Stays unset unless the file holds ID 70, which keeps a file without a locale apart from one
    // that gives an empty text. The locale is applied once, after the loop, so when the ID is
    // repeated only its last value reaches Qt.
    std::optional<QString> qtLocale;
    for (const LanguageText& entry : texts) {
        const QString text = QString::fromStdString(entry.text);
        if (entry.id == QtLocaleTextId)
            qtLocale = text;
        // ID 0 appears in none of the tables: it names the window and the application together, so
        // it is handled by hand.
        if (entry.id == 0) {
            f.setWindowTitle(text);
            ui::setApplicationTitle(text);
        } else if (entry.id == 7) {
            // The About window may not exist yet: it takes the title when it
            // is handed to this window.
            f.AboutCaption = text;
            // The caption is stored in any case, and an About window that already exists is
            // retitled at once, so a change of language reaches it too.
            if (f.AboutWindow)
                f.AboutWindow->setWindowTitle(text);
        }
        // The three searches run for every text, also after the branches above, and do not stop at
        // the first match, because one ID may serve several places. ID 7 titles the About window
        // and also sets the hint of SpeedButton9; ID 41 sets both Zoom1 and SpeedButton6; ID 15
        // sets the hint of SpeedButton3 and the title of SaveDialog2.
        for (const TextTarget& target : targets)
            if (target.id == entry.id)
                ui::setTextPart(target, text);
        // The rows hold pointers to the window's own controls and texts, so setting a target of
        // this temporary table changes the real one.
        for (const LaterText& later : laterTexts(f))
            if (later.target.id == entry.id)
                ui::setTextPart(later.target, text);
        for (const auto& [id, dialog] : dialogs)
            if (id == entry.id)
                dialog->Title = text;
    }
    if (qtLocale)
        ui::setQtTextsLocale(*qtLocale);
}

// Ticks the chosen slot, clears the others and loads the slot's file. Slots count from 1: for slot
// 3 the loop ticks items[2], while LanguageFiles is indexed by the slot itself and gives
// LanguageFiles[3]. The ticks move before the load, so they already show the new choice if loading
// ends with an error.
void chooseLanguage(TForm1& f, int slot) {
    const auto items = languageItems(f);
    for (int i = 0; i < LanguageSlotCount; ++i)
        items[i]->setChecked(i + 1 == slot);
    f.LoadLanguageFile(f.LanguageFiles[slot]);
}

} // namespace

// Fills the language menu and LanguageFiles from the registry, then loads the first usable
// language. It has to run before a language is chosen from the menu, because chooseLanguage takes
// its file names from LanguageFiles. A missing registry or one without a language shows a message,
// clears StartupOk and returns; with that flag cleared, FormResize starts no drawing and
// OpenStartupFile opens nothing.
void TForm1::ReadLanguageRegistry() {
    const std::string path = startupPath(*this, QStringLiteral("\\Vortexa.ini"));
    if (!core::fileExists(path)) {
        ui::showError(this, QString::fromUtf8(MissingRegistry));
        StartupOk = false;
        return;
    }
    core::TextReader reader = core::TextReader::open(path);
    const LanguageRegistry registry = readLanguageRegistry(reader);
    const auto items = languageItems(*this);
    for (int slot = 1; slot <= LanguageSlotCount; ++slot) {
        // Three indexings meet here: the registry's list and the menu items start at 0,
        // LanguageFiles at 1. Slot 10 reads languages[9], writes items[9] and stores its file in
        // LanguageFiles[10].
        const LanguageSlot& entry = registry.languages[slot - 1];
        items[slot - 1]->setText(QString::fromStdString(entry.caption));
        // A slot that is not visible only has its item hidden; its caption and file name are still
        // stored.
        items[slot - 1]->setVisible(entry.visible);
        LanguageFiles[slot] = QString::fromStdString(entry.file);
    }
    // A first slot of 0 means that no language was found. The return is needed before the lines
    // below, which would otherwise use index -1.
    if (registry.firstSlot == 0) {
        ui::showError(this, QString::fromUtf8(NoLanguage));
        StartupOk = false;
        return;
    }
    items[registry.firstSlot - 1]->setChecked(true);
    LoadLanguageFile(LanguageFiles[registry.firstSlot]);
}

// Switches the window to the language of one file, both at start-up and from the menu. The file is
// checked before a single text is touched, so a missing one leaves the captions as they were.
void TForm1::LoadLanguageFile(const QString& FileName) {
    const std::string path = startupPath(*this, FileName);
    if (!core::fileExists(path)) {
        ui::showError(this, QString::fromUtf8(MissingLanguageFile));
        StartupOk = false;
        // During start-up the window is not shown yet: its first activation
        // closes it. From the menu it closes now, without the question.
        if (isVisible())
            close();
        return;
    }
    // A bad line does not throw here: the content carries the texts read so far together with the
    // stored error, which lets the steps below finish before it is raised.
    const LanguageFileContent content = loadLanguageFile(path);
    applyTexts(*this, content.texts);
    // Must follow applyTexts, because the defaults are chosen by the menu titles it has just set.
    // If a file sets ID 1 to "&File" and lacks ID 55, Soubor1 no longer has its Czech title and
    // the export item becomes "&Export picture...". In the reverse order the title of the previous
    // language would decide.
    SetLaterTextDefaults(content.texts);
    // The texts read before a bad line stay; the error ends the handler.
    if (content.error)
        std::rethrow_exception(content.error);
    // Label10 is the target of ID 32, so the message already appears in the new language. After a
    // bad line this is not reached, and the status is left to the error's handler.
    SetStatus(Label10->text());
}

// Gives a built-in text to each later item that the loaded file does not name. Without this,
// switching from a file that names an item to one that does not would leave the item in the
// earlier language.
void TForm1::SetLaterTextDefaults(const std::vector<LanguageText>& texts) {
    for (const LaterText& later : laterTexts(*this)) {
        // Only the ID is looked for, so a text that the file gives as empty counts as present and
        // is not replaced by the default.
        if (std::any_of(texts.begin(), texts.end(),
                        [&](const LanguageText& t) { return t.id == later.target.id; }))
            continue;
        // Each row asks its own menu, so a file that translates Soubor1 but not Nastaven1 yields
        // English defaults under the first and Czech ones under the second. A title that differs
        // from the design's only by a missing ampersand also counts as not Czech.
        const bool czech = later.menu->title() == QString::fromUtf8(later.czechMenu);
        ui::setTextPart(later.target, later.text.in(czech));
    }
}

// The handlers differ only in the slot they pass, which must equal the item's place in
// languageItems, counted from 1; otherwise the tick would land on another item than the one
// clicked.
void TForm1::Jazyk1Click() {
    chooseLanguage(*this, 1);
}
void TForm1::Jazyk2Click() {
    chooseLanguage(*this, 2);
}
void TForm1::Jazyk3Click() {
    chooseLanguage(*this, 3);
}
void TForm1::Jazyk4Click() {
    chooseLanguage(*this, 4);
}
void TForm1::Jazyk5Click() {
    chooseLanguage(*this, 5);
}
void TForm1::Jazyk6Click() {
    chooseLanguage(*this, 6);
}
void TForm1::Jazyk7Click() {
    chooseLanguage(*this, 7);
}
void TForm1::Jazyk8Click() {
    chooseLanguage(*this, 8);
}
void TForm1::Jazyk9Click() {
    chooseLanguage(*this, 9);
}
// This is the highest slot passed on. chooseLanguage uses the number directly as an index into
// LanguageFiles, so a further handler would need LanguageSlotCount, languageItems and
// LanguageFiles to grow with it.
void TForm1::Jazyk10Click() {
    chooseLanguage(*this, 10);
}

} // namespace vortexa
