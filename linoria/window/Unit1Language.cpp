/*
 * Gives the window its texts in the chosen language. A click on a flag sets Language and
 * LoadLanguageFile reads the file that goes with it. ApplyLanguage then spreads the numbered texts
 * over the controls, the menu items, the strings kept for later messages and Qt's own locale. A
 * number missing from the file is filled from the built-in table if it stands there, and otherwise
 * leaves the old text in place. The controls and menu items must exist before the texts are
 * applied, since they are reached through their pointers.
 */
#include "Unit1.h"

#include "Controls.h"

#include "Desktop.h"
#include "Settings.h"
#include "TextTargets.h"

#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <array>
#include <optional>

namespace linoria {

namespace {

using ui::TextPart;

// The texts of IDs 39 to 55 and 60 to 82 for a language file written
// before them, in the language of the flag chosen.
const std::pair<int, ui::BuiltInText> DefaultNames[] = {
    {CanvasNameId, {"Kreslicí plocha", "Drawing area"}},
    {ToleranceUpNameId, {"Zvětšit odchylku", "Increase the tolerance"}},
    {ToleranceDownNameId, {"Zmenšit odchylku", "Decrease the tolerance"}},
    {SnapToPointsId, {"Přichytávat k bodům", "Snap to points"}},
    {RestoreQuestionId,
     {"Linoria minule nebyla řádně ukončena. Obnovit neuloženou kresbu?",
      "Linoria was not closed properly last time. Restore the unsaved drawing?"}},
    {44, {"&Vymazat seznam", "&Clear list"}},
    {45,
     {"Soubor už neexistuje a byl odebrán ze seznamu:",
      "The file no longer exists and was removed from the list:"}},
    {46, {"&Kopírovat obrázek", "&Copy picture"}},
    {47, {"&Tisk...", "&Print..."}},
    {48, {"Tisk ve &skutečné velikosti...", "Print at &true size..."}},
    {49, {"&Náhled tisku...", "Print pre&view..."}},
    {50, {"&Exportovat...", "&Export..."}},
    {51,
     {"Přetáhněte sem jediný soubor, ne více souborů ani složku.",
      "Drop a single file here, not several files or a folder."}},
    {52,
     {"Pravé tlačítko nebo klávesa nabídky: naposledy otevřené soubory.",
      "Right button or the menu key: the files opened last."}},
    {53,
     {"Pravé tlačítko nebo klávesa nabídky: export, kopírování (Ctrl+C) a tisk (Ctrl+P).",
      "Right button or the menu key: export, copy (Ctrl+C) and print (Ctrl+P)."}},
    {RestoreTitleId, {"Potvrzení", "Confirm"}},
    {RecoveryKeptId,
     {"Soubor obnovy nelze přečíst, zůstal uložen jako",
      "The recovery file could not be read and was kept as"}},
    {60, {"Bod [%1; %2]", "Point [%1; %2]"}},
    {61, {"Délka %1  úhel %2°", "Length %1  angle %2°"}},
    {62, {"Střed [%1; %2]  poloměr %3", "Centre [%1; %2]  radius %3"}},
    {63, {"Střed [%1; %2]  poloosy %3 × %4", "Centre [%1; %2]  semi-axes %3 × %4"}},
    {64, {"Pata [%1; %2]  délka %3", "Foot [%1; %2]  length %3"}},
    {65, {"Vlastnosti...", "Properties..."}},
    {66, {"Mřížka", "Grid"}},
    {67, {"Rozestup mřížky", "Grid spacing"}},
    {68, {"Začátek x:", "Start x:"}},
    {69, {"Začátek y:", "Start y:"}},
    {70, {"Konec x:", "End x:"}},
    {71, {"Konec y:", "End y:"}},
    {72, {"Roh 1 x:", "Corner 1 x:"}},
    {73, {"Roh 1 y:", "Corner 1 y:"}},
    {74, {"Roh 2 x:", "Corner 2 x:"}},
    {75, {"Roh 2 y:", "Corner 2 y:"}},
    {76, {"Střed x:", "Centre x:"}},
    {77, {"Střed y:", "Centre y:"}},
    {78, {"Poloměr:", "Radius:"}},
    {79, {"Storno", "Cancel"}},
    {80, {"'%1' není mezi %2 a %3", "'%1' is not between %2 and %3"}},
    {81, {"Objekt by neměl žádnou velikost", "The object would have no size"}},
    {82, {"Exportovat s &mřížkou", "Export with the &grid"}},
};

} // namespace

// Works in three steps: the file's texts are gathered by ID, gaps are filled from DefaultNames,
// and only then is anything handed out. Whatever is still missing after the second step is
// skipped, so a short file never blanks a control. Language must already be set, because the
// built-in texts are chosen by it.
void TForm1::ApplyLanguage(const LanguageTexts& texts) {
    QWidget* const toleranceUp = SpinButton1->upButton();
    QWidget* const toleranceDown = SpinButton1->downButton();
    // Text IDs 2..41 and the part of the control each one sets.
    const ui::TextTarget targets[] = {
        {2, Image1, TextPart::Hint},
        {2, Image1, TextPart::Name},
        {2, Image2, TextPart::Hint},
        {2, Image2, TextPart::Name},
        {3, Button1, TextPart::Caption},
        {4, Button1, TextPart::Hint},
        {5, Button2, TextPart::Caption},
        {6, Button2, TextPart::Hint},
        {7, GroupBox1, TextPart::Caption},
        {8, GroupBox4, TextPart::Caption},
        {9, Button4, TextPart::Caption},
        {10, Button4, TextPart::Hint},
        {11, Button5, TextPart::Caption},
        {12, Button5, TextPart::Hint},
        {13, Button6, TextPart::Caption},
        {14, Button6, TextPart::Hint},
        {15, RadioButton1, TextPart::Caption},
        {16, RadioButton1, TextPart::Hint},
        {17, RadioButton2, TextPart::Caption},
        {18, RadioButton2, TextPart::Hint},
        {19, RadioButton3, TextPart::Caption},
        {20, RadioButton3, TextPart::Hint},
        {21, RadioButton4, TextPart::Caption},
        {22, RadioButton4, TextPart::Hint},
        {23, Button7, TextPart::Caption},
        {24, Button7, TextPart::Hint},
        {25, RadioButton5, TextPart::Caption},
        {26, RadioButton5, TextPart::Hint},
        {27, RadioButton6, TextPart::Caption},
        {28, RadioButton6, TextPart::Hint},
        {29, RadioButton7, TextPart::Caption},
        {30, RadioButton7, TextPart::Hint},
        {31, RadioButton8, TextPart::Caption},
        {32, RadioButton8, TextPart::Hint},
        {33, RadioButton9, TextPart::Caption},
        {34, RadioButton9, TextPart::Hint},
        {35, GroupBox2, TextPart::Caption},
        {36, GroupBox3, TextPart::Caption},
        {37, GroupBox5, TextPart::Caption},
        {37, SpinButton1, TextPart::Name},
        {39, Image3, TextPart::Name},
        {40, toleranceUp, TextPart::Name},
        {41, toleranceDown, TextPart::Name},
        {44, ClearRecentItem, TextPart::Caption},
        {45, RecentGoneText, TextPart::Message},
        {46, CopyItem, TextPart::Caption},
        {47, PrintItem, TextPart::Caption},
        {48, PrintTrueSizeItem, TextPart::Caption},
        {49, PreviewItem, TextPart::Caption},
        {50, ExportItem, TextPart::Caption},
        {51, DropRefusedText, TextPart::Message},
        {52, Button5, TextPart::Description},
        {53, Button6, TextPart::Description},
        {PropertiesItemId, PropertiesItem, TextPart::Caption},
        {GridItemId, GridItem, TextPart::Caption},
        {GridSpacingId, GridSpacingMenu, TextPart::Caption},
        {ExportGridId, ExportGridItem, TextPart::Caption},
    };
    // Indexed directly by text ID, hence the extra element; slot 0 stays unused. An empty optional
    // means that neither the file nor the defaults have the text.
    std::array<std::optional<QString>, LastTextId + 1> text;
    for (int id = 1; id <= LastTextId; ++id)
        if (texts.texts[id])
            text[id] = QString::fromStdString(*texts.texts[id]);
    // The file wins: a built-in text is used only where the file gave none. As in
    // LoadLanguageFile, every Language other than 1 is treated alike.
    for (const auto& [id, name] : DefaultNames)
        if (!text[id])
            text[id] = name.in(Language != 1);

    // The title is not in the table of targets because SetCaption adds a suffix to it.
    if (text[1])
        SetCaption(*text[1]);
    // One ID may stand in several rows. Text 2 becomes both hint and name of both flags, and text
    // 37 is the caption of GroupBox5 and the name of SpinButton1.
    for (const auto& target : targets) {
        // Reached for IDs without a built-in text. If the file lacks 5, for example, Button2 keeps
        // the caption it had, even one in the other language.
        if (!text[target.id])
            continue;
        ui::setTextPart(target, *text[target.id]);
    }
    // The snapping state does not change here. SetSnapping is called again because it copies
    // SnapText into the accessible description of GroupBox5, so SnapText has to be assigned first.
    if (text[SnapToPointsId]) {
        SnapText = *text[SnapToPointsId];
        SnapToPoints->setText(SnapText);
        SetSnapping(Editor.Snapping);
    }
    // Consecutive IDs from FirstMeasureId fill the words in order, so the two orders must match.
    // ShowMeasurement uses them from its next call on; a measurement already in Panel3 is not
    // rewritten.
    for (std::size_t i = 0; i < MeasureWords.size(); ++i)
        if (const auto& words = text[FirstMeasureId + int(i)])
            MeasureWords[i] = words->toStdString();
    // Keyed by the text ID itself, not counted from the first field. ShowProperties looks its
    // labels and messages up by the same IDs.
    for (int id = FirstLineFieldId; id <= NoSizeId; ++id)
        if (text[id])
            PropertiesTexts[std::size_t(id)] = *text[id];
    // OfferRecovery reads this string and the next two at the moment it asks or reports, so a
    // language applied after that comes too late for it.
    if (text[RestoreQuestionId])
        RestoreQuestion = *text[RestoreQuestionId];
    if (text[RestoreTitleId])
        RestoreTitle = *text[RestoreTitleId];
    if (text[RecoveryKeptId])
        RecoveryKeptText = *text[RecoveryKeptId];
    // A file without the locale leaves Qt's texts in the language they were in.
    if (text[QtLocaleId])
        ui::setQtTextsLocale(*text[QtLocaleId]);
    // Messages beyond those of this file keep the texts they had.
    for (std::size_t i = 0; i < texts.messages.size(); ++i)
        Messages[i + 1] = QString::fromStdString(texts.messages[i]);
}

// Takes the title without the tag, which is appended here after a space; passing windowTitle()
// back in would double it. The full title also becomes the document name of a print job.
void TForm1::SetCaption(const QString& text) {
    setWindowTitle(text + QLatin1Char(' ') + QString::fromUtf8(settings::MakerTag));
}

// An error in the file arrives inside the result next to the texts read so far, which is why both
// can be dealt with here.
void TForm1::LoadLanguageFile() {
    const LanguageTexts texts =
        loadLanguageFile(StartupPath(Language == 1 ? "\\uk.lng" : "\\cz.lng"));
    // What was read before an error is applied; the error then ends the
    // caller's handler, so the panel is not refreshed and no flag swaps.
    ApplyLanguage(texts);
    if (texts.error)
        std::rethrow_exception(texts.error);
    ShowCurrentMessage();
}

// Language is set first because both the file name and the built-in texts depend on it. The flags
// are swapped only once the load has returned: after an exception Image2 is still there and a
// further click tries again.
void TForm1::Image2Click() {
    Language = 1;
    LoadLanguageFile();
    Image2->hide();
    Image1->show();
}

// The mirror of Image2Click: 2 selects cz.lng, and after a successful load the flag on show is the
// one for switching back.
void TForm1::Image1Click() {
    Language = 2;
    LoadLanguageFile();
    Image1->hide();
    Image2->show();
}

} // namespace linoria
