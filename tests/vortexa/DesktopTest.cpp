// The explorer on a desktop: Qt's own texts follow the language file's
// locale, a file named on the command line opens as File > Open opens it,
// and a screen reader finds a name on every picture button.

#include "ExplorerWindow.h"
#include "StartupFile.h"
#include "TestFiles.h"

#include "Desktop.h"
#include "ImageWidget.h"
#include "Unit1.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vortexa::TForm1;
using Shell = ExplorerWindow;

const QString CzechLookIn = QString::fromUtf8("Hledat v:");
const QString EnglishLookIn = QStringLiteral("Look in:");

// A text of Qt's own file dialog, in the language Qt's translator gives.
QString lookIn() {
    // The context and text must match Qt's own exactly for a translation to be found. With none
    // found, translate returns the source text, which is the English one.
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

TEST_F(Shell, LanguageFilesChooseTheLanguageOfQtsOwnTexts) {
    // Lines come in pairs, an ID and its text. ID 70 names the locale, and this file has none, so
    // Qt's texts must stay as they were.
    const std::string noLocale = crlf({"0", "Old file"});
    const struct {
        const char* tag;
        int from; // the slot loaded before: 1 Czech, 2 English
        QString file;
        std::optional<std::string> bytes; // nullopt: a shipped file
        QString expected;
    } rows[] = {
        {"Czech to English", 1, "\\english.lng", std::nullopt, EnglishLookIn},
        {"English to Czech", 2, "\\cestina.lng", std::nullopt, CzechLookIn},
        {"a file without the ID leaves Czech", 1, "\\row.lng", noLocale, CzechLookIn},
        {"a file without the ID leaves English", 2, "\\row.lng", noLocale, EnglishLookIn},
        {"the last ID wins", 2, "\\row.lng", crlf({"70", "en_GB", "70", "cs"}), CzechLookIn},
        {"a locale Qt has no texts for", 1, "\\row.lng", crlf({"70", "xx_YY"}), EnglishLookIn},
        {"the ID before a bad line counts", 2, "\\row.lng", crlf({"70", "cs", "x", "y"}),
         CzechLookIn},
    };
    start();
    EXPECT_EQ(ui::qtTextsLocale(), QStringLiteral("cs_CZ")) << "the Czech file starts";
    EXPECT_EQ(lookIn(), CzechLookIn);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        if (row.bytes)
            write("row.lng", *row.bytes);
        (row.from == 1 ? form->Jazyk1 : form->Jazyk2)->trigger();
        // Slot 3 is pointed at the row's file and then chosen from the menu. Loading slot 1 or 2
        // first gives each row a known language, so no row depends on the one before.
        form->LanguageFiles[3] = row.file;
        form->Jazyk3->trigger();
        EXPECT_EQ(lookIn(), row.expected);
    }
    // The explorer's own boxes keep their fixed texts under any language.
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Invalid numeric input."});
    EXPECT_EQ(boxes.front().title, QStringLiteral("Vortexa"));
}

// What an open leaves behind: the boxes, the status line, the picture and
// the file the next Open offers.
struct Opened {
    // Edit1 to Edit9 in order, then SpinEdit1, then the radio choice, so front() is the text of
    // Edit1.
    std::vector<QString> controls;
    QString status;
    core::Colour topLeft;
    std::vector<QString> boxes;
    QString offered;

    // Compares member by member, so one EXPECT_EQ covers everything an open leaves behind.
    bool operator==(const Opened&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it for failure messages. The
// controls and the colour are compared but not printed.
void PrintTo(const Opened& o, std::ostream* out) {
    *out << o.status.toStdString() << " / " << o.offered.toStdString() << " / boxes "
         << o.boxes.size();
}

class CommandLineFile : public ExplorerWindow {
protected:
    // One window, shown, opens the file one way.
    Opened open(const QString& file, bool fromCommandLine) {
        // Each call has its own window, so nothing carries over from the call before. Boxes raised
        // while starting are cleared, leaving only those of the open.
        startShown();
        boxes.clear();
        if (fromCommandLine) {
            form->OpenStartupFile(file);
        } else {
            // The scripted dialog answers with this file when the Open button asks.
            chosen = {file};
            form->SpeedButton1->click();
        }
        Opened o;
        for (const QLineEdit* e : {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5,
                                   form->Edit6, form->Edit7, form->Edit8, form->Edit9})
            o.controls.push_back(e->text());
        o.controls.push_back(QString::number(form->SpinEdit1->value()));
        o.controls.push_back(form->RadioButton2->isChecked() ? "Julia" : "other");
        o.status = status();
        o.topLeft = topLeft();
        o.boxes = boxTexts();
        // A second Open, cancelled at once, serves only to record which folder and name the dialog
        // offers. It comes after the status, picture and boxes are stored, so it cannot alter
        // them.
        chosen = {std::nullopt};
        form->Otevt1Click();
        o.offered = files.back().directory + "/" + files.back().fileName;
        files.clear();
        stop();
        return o;
    }
};

TEST_F(CommandLineFile, OpensAsTheOpenCommand) {
    write("julia.vtx", parameterFile({{1, "40"}, {4, "FALSE"}, {5, "TRUE"}, {7, "-1,5"}}));
    write("bad.vtx", parameterFile({{1, "many"}}));
    const struct {
        const char* tag;
        QString file;
        bool opens;
    } rows[] = {
        {"a good file", path("julia.vtx"), true},
        {"a file that does not read", path("bad.vtx"), false},
        {"a missing file", path("missing.vtx"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        // Each file is opened twice, in two windows, and both ways must leave the same state,
        // failures included.
        const Opened fromCommandLine = open(row.file, true);
        EXPECT_EQ(fromCommandLine, open(row.file, false));
        // A file that opens raises no box; the unreadable and the missing one each raise at least
        // one.
        EXPECT_EQ(fromCommandLine.boxes.empty(), row.opens);
        EXPECT_EQ(fromCommandLine.controls.front() == "-1,5", row.opens) << "X from";
        // Holds for failures too: a file that did not open is still the one offered next.
        EXPECT_EQ(fromCommandLine.offered, row.file);
    }
}

TEST_F(CommandLineFile, OpensNothingIntoAWindowThatFailedToStart) {
    write("view.vtx", parameterFile());
    // Without its Czech language file the window fails to start, though the object exists and can
    // still be called.
    QFile::remove(path("cestina.lng"));
    start();
    // Drops the boxes of the failed start, so a box found below could come only from
    // OpenStartupFile.
    boxes.clear();
    form->OpenStartupFile(path("view.vtx"));
    EXPECT_TRUE(boxes.empty());
    // The dialog's name stays empty as well, so the call has not even noted the file.
    EXPECT_TRUE(form->OpenDialog1.FileName.isEmpty());
}

QString accessibleName(QWidget* widget) {
    // Qt owns the interface, so it is not deleted here. A null one becomes a marker text that
    // matches no name, and the test fails on a comparison instead of crashing.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

TEST_F(Shell, PictureButtonsAreNamedInTheCurrentLanguage) {
    // Pointers to members rather than to buttons: the window is destroyed and created again below,
    // and the same rows must serve both.
    const struct {
        QToolButton* TForm1::*button;
        const char* czech;
        const char* english;
    } rows[] = {
        {&TForm1::SpeedButton1, "Otevřít", "Open"},
        {&TForm1::SpeedButton2, "Uložit", "Save"},
        {&TForm1::SpeedButton3, "Uložit jako BMP", "Save as BMP"},
        {&TForm1::SpeedButton4, "Výpočet", "Compute"},
        {&TForm1::SpeedButton5, "Původní hodnoty", "Default values"},
        {&TForm1::SpeedButton6, "Zvětšit", "Zoom in"},
        {&TForm1::SpeedButton7, "Zmenšit", "Zoom out"},
        {&TForm1::SpeedButton9, "O programu", "About"},
        {&TForm1::SpeedButton8, "Konec", "Exit"},
    };
    startShown();
    for (const auto& row : rows)
        EXPECT_EQ(accessibleName(form.get()->*row.button), QString::fromUtf8(row.czech));
    form->Jazyk2->trigger();
    for (const auto& row : rows)
        EXPECT_EQ(accessibleName(form.get()->*row.button), QString::fromUtf8(row.english));
    // Before any language file: the design's hints.
    stop();
    // Without the settings file no language file is loaded at the start, so the names must come
    // from the form itself.
    QFile::remove(path("Vortexa.ini"));
    start();
    for (const auto& row : rows)
        EXPECT_EQ(accessibleName(form.get()->*row.button), QString::fromUtf8(row.czech));
}

} // namespace
