// The language registry read at start-up, the language files and the
// language menu.

#include "Unit1.h"

#include "Dialogs.h"
#include "Language.h"
#include "Platform.h"
#include "TextFile.h"
#include "Unit2.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace vortexa {

namespace {

// The fatal start-up messages are fixed: no language may be loaded yet.
const char* const MissingRegistry =
    "Incializacni soubor \"Vortexa.ini\" neexistuje!!! Program bude ukončen.";
const char* const NoLanguage = "Není definován žádný jazyk!!! Program bude ukončen.";
const char* const MissingLanguageFile =
    "Soubor obsahující jazyk neexistuje!!! Program bude ukončen.";

std::array<QAction*, LanguageSlotCount> languageItems(const TForm1& f) {
    return {f.Jazyk1, f.Jazyk2, f.Jazyk3, f.Jazyk4, f.Jazyk5,
            f.Jazyk6, f.Jazyk7, f.Jazyk8, f.Jazyk9, f.Jazyk10};
}

std::string startupPath(const TForm1& f, const QString& name) {
    return core::joinStartupPath(f.StartupDirectory.toStdString(), name.toStdString());
}

void setLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// Sets the targets of one text ID; IDs outside the table change nothing.
void applyText(TForm1& f, int id, const QString& t) {
    switch (id) {
    case 0:
        f.setWindowTitle(t);
        ui::setApplicationTitle(t);
        break;
    case 1:
        f.Soubor1->setTitle(t);
        break;
    case 2:
        f.Konec1->setText(t);
        break;
    case 3:
        f.Nastaven1->setTitle(t);
        break;
    case 4:
        f.Jazyk->setTitle(t);
        break;
    case 5:
        f.Npovda1->setTitle(t);
        break;
    case 6:
        f.Oprogramu1->setText(t);
        break;
    case 7:
        f.AboutCaption = t;
        if (f.AboutWindow)
            f.AboutWindow->setWindowTitle(t);
        f.SpeedButton9->setToolTip(t);
        break;
    case 8:
        f.Uloit1->setText(t);
        break;
    case 9:
        f.Uloitjako1->setText(t);
        break;
    case 10:
        f.Otevt1->setText(t);
        break;
    case 11:
        f.SaveDialog1.Title = t;
        break;
    case 12:
        f.SpeedButton1->setToolTip(t);
        f.OpenDialog1.Title = t;
        break;
    case 13:
        f.SpeedButton2->setToolTip(t);
        break;
    case 14:
        f.UloitjakoBMP1->setText(t);
        break;
    case 15:
        f.SpeedButton3->setToolTip(t);
        f.SaveDialog2.Title = t;
        break;
    case 16:
        f.GroupBox1->setTitle(t);
        break;
    case 17:
        f.RadioButton1->setText(t);
        break;
    case 18:
        f.RadioButton2->setText(t);
        break;
    case 19:
        f.GroupBox2->setTitle(t);
        break;
    case 20:
        f.GroupBox3->setTitle(t);
        break;
    case 21:
        setLabel(f.Label1, t);
        break;
    case 22:
        setLabel(f.Label2, t);
        break;
    case 23:
        setLabel(f.Label3, t);
        break;
    case 24:
        setLabel(f.Label4, t);
        break;
    case 25:
        f.SpeedButton4->setToolTip(t);
        break;
    case 26:
        f.Label5->setText(t);
        break;
    case 27:
        f.GroupBox4->setTitle(t);
        break;
    case 28:
        f.Pocitat1->setText(t);
        break;
    case 29:
        f.RadioButton3->setText(t);
        break;
    case 30:
        f.Label8->setText(t);
        break;
    case 31:
        f.Label9->setText(t);
        break;
    case 32:
        f.Label10->setText(t);
        break;
    case 33:
        f.Label11->setText(t);
        break;
    case 34:
        f.Label13->setText(t);
        break;
    case 36:
        f.Pkazy1->setTitle(t);
        break;
    case 37:
        f.Vpoet1->setText(t);
        break;
    case 38:
        f.Pvodn1->setText(t);
        break;
    case 39:
        f.SpeedButton5->setToolTip(t);
        break;
    case 40:
        f.SpeedButton8->setToolTip(t);
        break;
    case 41:
        f.Zoom1->setText(t);
        f.SpeedButton6->setToolTip(t);
        break;
    case 42:
        f.Zoom2->setText(t);
        f.SpeedButton7->setToolTip(t);
        break;
    case 43:
        f.Label15->setText(t);
        break;
    case 44:
        f.GroupBox5->setTitle(t);
        break;
    case 45:
        f.GroupBox6->setTitle(t);
        break;
    case 46:
        f.Label18->setText(t);
        break;
    case 47:
        f.Label19->setText(t);
        break;
    case 48:
        f.Label20->setText(t);
        break;
    case 49:
        f.Label21->setText(t);
        break;
    case 50:
        f.Zobrazit1->setText(t);
        break;
    case 51:
        f.Zobrazit2->setText(t);
        break;
    case 52:
        f.Zobrazit->setTitle(t);
        break;
    default:
        break;
    }
}

void chooseLanguage(TForm1& f, int slot) {
    const auto items = languageItems(f);
    for (int i = 0; i < LanguageSlotCount; ++i)
        items[i]->setChecked(i + 1 == slot);
    f.LoadLanguageFile(f.LanguageFiles[slot]);
}

} // namespace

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
        const LanguageSlot& entry = registry.languages[slot - 1];
        items[slot - 1]->setText(QString::fromStdString(entry.caption));
        items[slot - 1]->setVisible(entry.visible);
        LanguageFiles[slot] = QString::fromStdString(entry.file);
    }
    if (registry.firstSlot == 0) {
        ui::showError(this, QString::fromUtf8(NoLanguage));
        StartupOk = false;
        return;
    }
    items[registry.firstSlot - 1]->setChecked(true);
    LoadLanguageFile(LanguageFiles[registry.firstSlot]);
}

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
    const LanguageFileContent content = loadLanguageFile(path);
    for (const LanguageText& text : content.texts)
        applyText(*this, text.id, QString::fromStdString(text.text));
    // The texts read before a bad line stay; the error ends the handler.
    if (content.error)
        std::rethrow_exception(content.error);
    SetStatus(Label10->text());
}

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
void TForm1::Jazyk10Click() {
    chooseLanguage(*this, 10);
}

} // namespace vortexa
