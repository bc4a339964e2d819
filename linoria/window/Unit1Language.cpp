#include "Unit1.h"

#include "Controls.h"

#include "Desktop.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <array>
#include <optional>

namespace linoria {

namespace {

// Added to the text of ID 1 to form the window's caption.
const char* const CaptionSuffix = " [...Ortelo...]";

enum class Part {
    Caption,
    Hint,
    Name, // what a screen reader calls a control that shows no text
};

// The texts of IDs 39 to 43 for a language file written before them, in the
// language of the flag chosen.
struct DefaultName {
    int id;
    const char* czech;
    const char* english;
};
const DefaultName DefaultNames[] = {
    {CanvasNameId, "Kreslicí plocha", "Drawing area"},
    {ToleranceUpNameId, "Zvětšit odchylku", "Increase the tolerance"},
    {ToleranceDownNameId, "Zmenšit odchylku", "Decrease the tolerance"},
    {SnapToPointsId, "Přichytávat k bodům", "Snap to points"},
    {RestoreQuestionId, "Linoria minule nebyla řádně ukončena. Obnovit neuloženou kresbu?",
     "Linoria was not closed properly last time. Restore the unsaved drawing?"},
};

void setCaption(QWidget* control, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
}

} // namespace

void TForm1::ApplyLanguage(const LanguageTexts& texts) {
    QWidget* const toleranceUp = SpinButton1->upButton();
    QWidget* const toleranceDown = SpinButton1->downButton();
    // Text IDs 2..41 and the part of the control each one sets.
    const struct {
        int id;
        QWidget* control;
        Part part;
    } targets[] = {
        {2, Image1, Part::Hint},           {2, Image1, Part::Name},
        {2, Image2, Part::Hint},           {2, Image2, Part::Name},
        {3, Button1, Part::Caption},       {4, Button1, Part::Hint},
        {5, Button2, Part::Caption},       {6, Button2, Part::Hint},
        {7, GroupBox1, Part::Caption},     {8, GroupBox4, Part::Caption},
        {9, Button4, Part::Caption},       {10, Button4, Part::Hint},
        {11, Button5, Part::Caption},      {12, Button5, Part::Hint},
        {13, Button6, Part::Caption},      {14, Button6, Part::Hint},
        {15, RadioButton1, Part::Caption}, {16, RadioButton1, Part::Hint},
        {17, RadioButton2, Part::Caption}, {18, RadioButton2, Part::Hint},
        {19, RadioButton3, Part::Caption}, {20, RadioButton3, Part::Hint},
        {21, RadioButton4, Part::Caption}, {22, RadioButton4, Part::Hint},
        {23, Button7, Part::Caption},      {24, Button7, Part::Hint},
        {25, RadioButton5, Part::Caption}, {26, RadioButton5, Part::Hint},
        {27, RadioButton6, Part::Caption}, {28, RadioButton6, Part::Hint},
        {29, RadioButton7, Part::Caption}, {30, RadioButton7, Part::Hint},
        {31, RadioButton8, Part::Caption}, {32, RadioButton8, Part::Hint},
        {33, RadioButton9, Part::Caption}, {34, RadioButton9, Part::Hint},
        {35, GroupBox2, Part::Caption},    {36, GroupBox3, Part::Caption},
        {37, GroupBox5, Part::Caption},    {37, SpinButton1, Part::Name},
        {39, Image3, Part::Name},          {40, toleranceUp, Part::Name},
        {41, toleranceDown, Part::Name},
    };
    std::array<std::optional<QString>, LastTextId + 1> text;
    for (int id = 1; id <= LastTextId; ++id)
        if (texts.texts[id])
            text[id] = QString::fromStdString(*texts.texts[id]);
    for (const DefaultName& name : DefaultNames)
        if (!text[name.id])
            text[name.id] = QString::fromUtf8(Language == 1 ? name.english : name.czech);

    if (text[1])
        setWindowTitle(*text[1] + QString::fromUtf8(CaptionSuffix));
    for (const auto& target : targets) {
        if (!text[target.id])
            continue;
        switch (target.part) {
        case Part::Caption:
            setCaption(target.control, *text[target.id]);
            break;
        case Part::Hint:
            target.control->setToolTip(*text[target.id]);
            break;
        case Part::Name:
            target.control->setAccessibleName(*text[target.id]);
            break;
        }
    }
    if (text[SnapToPointsId]) {
        SnapText = *text[SnapToPointsId];
        SnapToPoints->setText(SnapText);
        SetSnapping(Editor.Snapping);
    }
    if (text[RestoreQuestionId])
        RestoreQuestion = *text[RestoreQuestionId];
    // A file without the locale leaves Qt's texts in the language they were in.
    if (text[QtLocaleId])
        ui::setQtTextsLocale(*text[QtLocaleId]);
    // Messages beyond those of this file keep the texts they had.
    for (std::size_t i = 0; i < texts.messages.size(); ++i)
        Messages[i + 1] = QString::fromStdString(texts.messages[i]);
}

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

void TForm1::Image2Click() {
    Language = 1;
    LoadLanguageFile();
    Image2->hide();
    Image1->show();
}

void TForm1::Image1Click() {
    Language = 2;
    LoadLanguageFile();
    Image1->hide();
    Image2->show();
}

} // namespace linoria
