// The editor on a desktop: the flags choose the language of Qt's own texts,
// a file named on the command line opens as "&Otevřít" opens it, and a
// screen reader finds a name on the controls that show no text.

#include "DrawingWindow.h"
#include "TestFiles.h"

#include "Controls.h"
#include "Document.h"
#include "ProjectFile.h"
#include "Unit1.h"

#include "Desktop.h"
#include "ImageWidget.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using linoria::TForm1;

namespace {

const QString CzechLookIn = QString::fromUtf8("Hledat v:");
const QString EnglishLookIn = QStringLiteral("Look in:");

// A text of Qt's own file dialog, in the language Qt's translator gives.
QString lookIn() {
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

class Desktop : public DrawingWindow {
protected:
    // The shipped language file as it was before IDs 38 to 41.
    void writeOlderFile(const char* name) {
        const std::string bytes = startup.read(name);
        const std::size_t added = bytes.find("\r\n38\r\n");
        ASSERT_NE(added, std::string::npos);
        startup.write(name, bytes.substr(0, added + 2));
    }
};

TEST_F(Desktop, FlagsChooseTheLanguageOfQtsOwnTexts) {
    TForm1& f = start();
    EXPECT_EQ(ui::qtTextsLocale(), QStringLiteral("cs_CZ"));
    EXPECT_EQ(lookIn(), CzechLookIn);
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    EXPECT_EQ(lookIn(), EnglishLookIn);
    QTest::mouseClick(f.Image1, Qt::LeftButton);
    EXPECT_EQ(lookIn(), CzechLookIn);

    // A file written before the locale leaves Qt's texts as they were.
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    writeOlderFile("cz.lng");
    QTest::mouseClick(f.Image1, Qt::LeftButton);
    EXPECT_EQ(f.Language, 2);
    EXPECT_EQ(f.RadioButton1->text(), QString::fromUtf8("Pří&mka"));
    EXPECT_EQ(lookIn(), EnglishLookIn);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Desktop, ControlsWithoutTextAreNamedInTheCurrentLanguage) {
    const struct {
        const char* tag;
        QWidget* (*control)(const TForm1&);
        const char* czech;
        const char* english;
    } rows[] = {
        {"canvas", [](const TForm1& f) -> QWidget* { return f.Image3; }, "Kreslicí plocha",
         "Drawing area"},
        {"up arrow", [](const TForm1& f) -> QWidget* { return f.SpinButton1->upButton(); },
         "Zvětšit odchylku", "Increase the tolerance"},
        {"down arrow", [](const TForm1& f) -> QWidget* { return f.SpinButton1->downButton(); },
         "Zmenšit odchylku", "Decrease the tolerance"},
        {"the arrows' tab stop", [](const TForm1& f) -> QWidget* { return f.SpinButton1; },
         "odchylka", "tolerance"},
        // The flag shown is the other language's; both carry its hint.
        {"Czech flag", [](const TForm1& f) -> QWidget* { return f.Image1; },
         "Changing language to ENGLISH", "Změna jazyka na ČEŠTINU"},
        {"English flag", [](const TForm1& f) -> QWidget* { return f.Image2; },
         "Changing language to ENGLISH", "Změna jazyka na ČEŠTINU"},
    };
    auto expectNames = [&](const TForm1& f, bool english) {
        for (const auto& row : rows)
            EXPECT_EQ(accessibleName(row.control(f)),
                      QString::fromUtf8(english ? row.english : row.czech))
                << row.tag << (english ? " in English" : " in Czech");
    };
    // The shipped files, then files written before IDs 39 to 41: the same
    // names, from the built-in texts.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older files" : "shipped files");
        if (older) {
            writeOlderFile("cz.lng");
            writeOlderFile("uk.lng");
        }
        TForm1& f = start();
        expectNames(f, false);
        QTest::mouseClick(f.Image2, Qt::LeftButton);
        expectNames(f, true);
        QTest::mouseClick(f.Image1, Qt::LeftButton);
        expectNames(f, false);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Desktop, ControlsWithoutTextAreNamedBeforeAnyLanguageFile) {
    TForm1& f = create();
    EXPECT_EQ(accessibleName(f.Image3), QString::fromUtf8("Kreslicí plocha"));
    EXPECT_EQ(accessibleName(f.SpinButton1->upButton()), QString::fromUtf8("Zvětšit odchylku"));
    EXPECT_EQ(accessibleName(f.SpinButton1->downButton()), QString::fromUtf8("Zmenšit odchylku"));
    EXPECT_EQ(accessibleName(f.SpinButton1), QStringLiteral("odchylka"));
    EXPECT_EQ(accessibleName(f.Image1), QString::fromUtf8("Změna jazyka na ČEŠTINU"));
    EXPECT_EQ(accessibleName(f.Image2), QStringLiteral("Changing language to ENGLISH"));
}

// What an open leaves behind: the drawing, the canvas, the boxes and the
// file the next Open offers.
struct Opened {
    std::string drawing;
    bool canvasBlank = false;
    std::vector<QString> boxes;
    QString offered;

    bool operator==(const Opened&) const = default;
};

void PrintTo(const Opened& o, std::ostream* out) {
    *out << o.drawing.size() << " bytes, " << o.boxes.size() << " boxes, offers "
         << o.offered.toStdString();
}

class CommandLineFile : public DrawingWindow {
protected:
    Opened open(const QString& file, bool fromCommandLine) {
        TForm1& f = start();
        if (fromCommandLine) {
            f.OpenStartupFile(file);
        } else {
            chosen = {file};
            f.Button5->click();
        }
        Opened o;
        o.drawing = linoria::writeProject(f.Editor.Doc);
        o.canvasBlank = f.Image3->picture() == blank();
        o.boxes = boxTexts();
        chosen = {std::nullopt};
        f.Button5->click();
        o.offered = files.back().directory + "/" + files.back().fileName;
        files.clear();
        boxes.clear();
        window.reset();
        return o;
    }

    static core::Bitmap blank() {
        return core::Bitmap(TForm1::CanvasDesignWidth, TForm1::CanvasDesignHeight);
    }
};

// One line across the canvas.
std::string lineProject() {
    linoria::Document doc;
    doc.LineCount = 1;
    doc.Lines[1] = {10, 20, 200, 120, 1, (long double)100 / 190, -(long double)100 / 190};
    return linoria::writeProject(doc);
}

TEST_F(CommandLineFile, OpensAsTheOpenButton) {
    startup.write("line.lnr", lineProject());
    startup.write("bad.lnr", "1\r\nnot a number\r\n");
    const struct {
        const char* tag;
        QString file;
        bool opens;
    } rows[] = {
        {"a good file", startup.path("line.lnr"), true},
        {"a file that does not read", startup.path("bad.lnr"), false},
        {"a missing file", startup.path("missing.lnr"), false},
    };
    const std::string empty = linoria::writeProject(linoria::Document{});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const Opened fromCommandLine = open(row.file, true);
        EXPECT_EQ(fromCommandLine, open(row.file, false));
        EXPECT_EQ(fromCommandLine.drawing, row.opens ? lineProject() : empty);
        EXPECT_EQ(fromCommandLine.canvasBlank, !row.opens);
        EXPECT_EQ(fromCommandLine.boxes.empty(), row.opens);
        EXPECT_EQ(fromCommandLine.offered, row.file);
    }
}

TEST_F(CommandLineFile, ComesAfterTheStartOfTheWindow) {
    startup.write("line.lnr", lineProject());
    TForm1& f = create();
    // Opened before the window was ever activated: the activation that
    // follows must not empty the drawing.
    f.OpenStartupFile(startup.path("line.lnr"));
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QCoreApplication::processEvents();
    EXPECT_EQ(linoria::writeProject(f.Editor.Doc), lineProject());
    EXPECT_EQ(f.Language, 2);
    EXPECT_EQ(f.Panel1->text(), f.MessageText(1));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
