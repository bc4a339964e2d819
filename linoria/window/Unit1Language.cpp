#include "Unit1.h"

#include "Controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace linoria {

namespace {

// Added to the text of ID 1 to form the window's caption.
const char* const CaptionSuffix = " [...Ortelo...]";

enum class Part { Caption, Hint };

void setCaption(QWidget* control, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
}

} // namespace

void TForm1::ApplyLanguage(const LanguageTexts& texts) {
    // Text IDs 3..37 and the part of the control each one sets.
    const struct {
        int id;
        QWidget* control;
        Part part;
    } targets[] = {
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
        {37, GroupBox5, Part::Caption},
    };
    auto text = [&texts](int id) { return QString::fromStdString(*texts.texts[id]); };

    if (texts.texts[1])
        setWindowTitle(text(1) + QString::fromUtf8(CaptionSuffix));
    if (texts.texts[2]) {
        Image1->setToolTip(text(2));
        Image2->setToolTip(text(2));
    }
    for (const auto& target : targets) {
        if (!texts.texts[target.id])
            continue;
        if (target.part == Part::Hint)
            target.control->setToolTip(text(target.id));
        else
            setCaption(target.control, text(target.id));
    }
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
