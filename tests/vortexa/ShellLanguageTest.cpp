// The explorer's languages in a real main window: the registry of languages,
// the language files and every text they reach. Every window starts in a
// temporary folder holding the shipped data files; every box is scripted.

#include "ExplorerWindow.h"
#include "TestFiles.h"

#include "LinkLabel.h"
#include "Platform.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vortexa::TForm1;
using Shell = ExplorerWindow;

// Slot order matters here: the position in this list is the position in an itemFlags string, so
// the first character stands for Jazyk1 and the tenth for Jazyk10.
std::vector<QAction*> languageItems(const TForm1& f) {
    return {f.Jazyk1, f.Jazyk2, f.Jazyk3, f.Jazyk4, f.Jazyk5,
            f.Jazyk6, f.Jazyk7, f.Jazyk8, f.Jazyk9, f.Jazyk10};
}

// '1' for each visible (or checked) language item.
std::string itemFlags(const TForm1& f, bool checked) {
    // The same walk serves both states, so a visibility string and a check string can be compared
    // slot by slot: "0100000000" with checked set means that Jazyk2 alone carries the mark.
    std::string out;
    for (const QAction* a : languageItems(f))
        out += (checked ? a->isChecked() : a->isVisible()) ? '1' : '0';
    return out;
}

// Checks the result of an undisturbed start: two slots offered, the first one in use, and no box
// shown.
TEST_F(Shell, StartsInCzechWithTwoLanguages) {
    start();
    EXPECT_TRUE(form->StartupOk);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(itemFlags(*form, false), "1100000000");
    EXPECT_EQ(itemFlags(*form, true), "1000000000");
    EXPECT_EQ(form->Jazyk1->text(), QStringLiteral("&Čeština"));
    EXPECT_EQ(form->Jazyk2->text(), QStringLiteral("&English"));
    // LanguageFiles is indexed by the number in the item's name, so index 2 belongs to Jazyk2. The
    // name keeps the leading backslash it has in the registry.
    EXPECT_EQ(form->LanguageFiles[2], QStringLiteral("\\english.lng"));
    EXPECT_EQ(form->StatusBar1->text(), form->Label10->text());
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(form->Label10->text().isEmpty());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("O programu"));
}

// Runs the start once for each broken registry and expects exactly one error box, a cleared
// StartupOk and a window that closes without asking.
TEST_F(Shell, FatalStartupConditions) {
    const QString missingRegistry =
        QStringLiteral("Incializacni soubor \"Vortexa.ini\" neexistuje!!! Program bude ukončen.");
    const QString noLanguage =
        QStringLiteral("Není definován žádný jazyk!!! Program bude ukončen.");
    const QString missingFile =
        QStringLiteral("Soubor obsahující jazyk neexistuje!!! Program bude ukončen.");
    // A registry is a section line followed by pairs of lines, caption then file. Pairs outside
    // the section do not count, and "#NoLanguage" slots do not count as languages even when a
    // second section repeats them. The last row has a usable English pair in second place, yet the
    // start still fails, because it depends on the first slot's file and does not move on to the
    // next one.
    const struct {
        const char* tag;
        std::optional<std::string> registry; // nullopt: no "Vortexa.ini"
        QString message;
    } cases[] = {
        {"no registry", std::nullopt, missingRegistry},
        {"no section", crlf({"&English", "\\english.lng"}), noLanguage},
        {"every slot unused",
         crlf({"[BeginLanguages]", "#NoLanguage", "#NoFile", "[EndLanguages]"}) +
             crlf({"[BeginLanguages]", "#NoLanguage", "#NoFile"}),
         noLanguage},
        {"first language file missing", crlf({"[BeginLanguages]", "&X", "\\missing.lng"}),
         missingFile},
        {"first slot hidden by its file marker",
         crlf({"[BeginLanguages]", "&X", "#NoFile", "&English", "\\english.lng"}), missingFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The folder holds a registry before each case, either the shipped one or that of the case
        // before. It has to go first, or the nullopt case would find a file.
        QFile::remove(path("Vortexa.ini"));
        if (c.registry)
            write("Vortexa.ini", *c.registry);
        // The list gathers boxes across windows, so it is emptied to make the count below belong
        // to this start alone.
        boxes.clear();
        start();
        EXPECT_FALSE(form->StartupOk);
        // This has to stop the test on failure, since the next lines read boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Error);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes[0].text, c.message);
        // The defaults are set on the way out as well.
        EXPECT_EQ(form->Edit9->text(), QStringLiteral("140,159999999916"));
        // A doomed window closes without the question.
        bool canClose = false;
        // The flag starts as false, so the handler itself must set it to true to pass. The box
        // count after it, still 1, shows that no question was asked.
        form->FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(boxes.size(), 1u);
        // The window is ended here so that the next case can start another one in the same test.
        stop();
    }
}

// The registry names two languages and then simply ends, with no "#NoLanguage" markers and no
// closing section line. The other eight slots then stay visible with empty captions, and choosing
// one of them is a fatal error.
TEST_F(Shell, ChoosingAnUnnamedSlotEndsTheProgram) {
    write("Vortexa.ini",
          crlf({"[BeginLanguages]", "&Čeština", "\\cestina.lng", "&English", "\\english.lng"}));
    // The window must really be on screen, or the check that it is no longer visible at the end
    // would prove nothing.
    startShown();
    EXPECT_EQ(itemFlags(*form, false), "1111111111");
    EXPECT_TRUE(form->Jazyk3->text().isEmpty());
    form->Jazyk3->trigger();
    EXPECT_FALSE(form->StartupOk);
    // The whole list is compared, so a closing question after the error would show up as a second
    // entry and fail.
    EXPECT_EQ(boxTexts(), std::vector<QString>{QStringLiteral(
                              "Soubor obsahující jazyk neexistuje!!! Program bude ukončen.")});
    EXPECT_FALSE(form->isVisible()) << "closed at once, without the question";
}

// Goes from Czech to English, loads English a second time and returns to Czech, checking the marks
// and texts after each step.
TEST_F(Shell, SwitchingLanguageChangesTexts) {
    start();
    // Kept from before the first switch: it must differ from the English status and match again
    // once Czech is back.
    const QString czechStatus = form->StatusBar1->text();
    form->Jazyk2->trigger();
    EXPECT_EQ(itemFlags(*form, true), "0100000000");
    // The array is filled after the trigger, so the left-hand values are already the switched
    // ones. The last pair compares two live texts instead of a literal, which is why the status is
    // also compared with the Czech one below.
    const std::pair<QString, QString> texts[] = {
        {form->windowTitle(), "Vortexa"},
        {ui::applicationTitle(), "Vortexa"},
        {form->Soubor1->title(), "&File"},
        {form->Otevt1->text(), "&Open..."},
        {form->SpeedButton1->toolTip(), "Open"},
        {form->OpenDialog1.Title, "Open"},
        {form->SaveDialog1.Title, "Save parameters"},
        {form->SaveDialog2.Title, "Save as BMP"},
        {form->GroupBox1->title(), "Set"},
        {form->RadioButton3->text(), "Newton"},
        {form->Label1->text(), "X from"},
        {form->Label5->text(), "Computing:"},
        {form->Label20->text(), "Do you really want to quit Vortexa?"},
        {form->Zobrazit->title(), "&View"},
        {about->windowTitle(), "About"},
        {form->StatusBar1->text(), form->Label10->text()},
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_EQ(actual, expected);
    EXPECT_NE(form->StatusBar1->text(), czechStatus);

    // The language in use is read again.
    form->SetStatus(QString());
    // The status line was just blanked, so it can match Label10 again only if choosing the
    // language already in use does the full load and not an early return.
    form->Jazyk2->trigger();
    EXPECT_EQ(itemFlags(*form, true), "0100000000");
    EXPECT_EQ(form->StatusBar1->text(), form->Label10->text());

    form->Jazyk1->trigger();
    EXPECT_EQ(itemFlags(*form, true), "1000000000");
    EXPECT_EQ(form->Soubor1->title(), QStringLiteral("&Soubor"));
    EXPECT_EQ(form->StatusBar1->text(), czechStatus);
    EXPECT_TRUE(boxes.empty());
}

// Every target of the text table, by ID.
std::vector<std::pair<int, std::function<QString(const TForm1&)>>> textTargets() {
    using F = const TForm1&;
    // An ID appears twice where one text feeds two places: 0, 7, 12, 15, 41 and 42. ID 35 has no
    // entry because no target uses it. The entries are functions so that each text is read at the
    // time of the check, after a load, and one table can serve several loads.
    return {
        {0, [](F f) { return f.windowTitle(); }},
        {0, [](F) { return ui::applicationTitle(); }},
        {1, [](F f) { return f.Soubor1->title(); }},
        {2, [](F f) { return f.Konec1->text(); }},
        {3, [](F f) { return f.Nastaven1->title(); }},
        {4, [](F f) { return f.Jazyk->title(); }},
        {5, [](F f) { return f.Npovda1->title(); }},
        {6, [](F f) { return f.Oprogramu1->text(); }},
        {7, [](F f) { return f.AboutWindow->windowTitle(); }},
        {7, [](F f) { return f.SpeedButton9->toolTip(); }},
        {8, [](F f) { return f.Uloit1->text(); }},
        {9, [](F f) { return f.Uloitjako1->text(); }},
        {10, [](F f) { return f.Otevt1->text(); }},
        {11, [](F f) { return f.SaveDialog1.Title; }},
        {12, [](F f) { return f.SpeedButton1->toolTip(); }},
        {12, [](F f) { return f.OpenDialog1.Title; }},
        {13, [](F f) { return f.SpeedButton2->toolTip(); }},
        {14, [](F f) { return f.UloitjakoBMP1->text(); }},
        {15, [](F f) { return f.SpeedButton3->toolTip(); }},
        {15, [](F f) { return f.SaveDialog2.Title; }},
        {16, [](F f) { return f.GroupBox1->title(); }},
        {17, [](F f) { return f.RadioButton1->text(); }},
        {18, [](F f) { return f.RadioButton2->text(); }},
        {19, [](F f) { return f.GroupBox2->title(); }},
        {20, [](F f) { return f.GroupBox3->title(); }},
        {21, [](F f) { return f.Label1->text(); }},
        {22, [](F f) { return f.Label2->text(); }},
        {23, [](F f) { return f.Label3->text(); }},
        {24, [](F f) { return f.Label4->text(); }},
        {25, [](F f) { return f.SpeedButton4->toolTip(); }},
        {26, [](F f) { return f.Label5->text(); }},
        {27, [](F f) { return f.GroupBox4->title(); }},
        {28, [](F f) { return f.Pocitat1->text(); }},
        {29, [](F f) { return f.RadioButton3->text(); }},
        {30, [](F f) { return f.Label8->text(); }},
        {31, [](F f) { return f.Label9->text(); }},
        {32, [](F f) { return f.Label10->text(); }},
        {33, [](F f) { return f.Label11->text(); }},
        {34, [](F f) { return f.Label13->text(); }},
        {36, [](F f) { return f.Pkazy1->title(); }},
        {37, [](F f) { return f.Vpoet1->text(); }},
        {38, [](F f) { return f.Pvodn1->text(); }},
        {39, [](F f) { return f.SpeedButton5->toolTip(); }},
        {40, [](F f) { return f.SpeedButton8->toolTip(); }},
        {41, [](F f) { return f.Zoom1->text(); }},
        {41, [](F f) { return f.SpeedButton6->toolTip(); }},
        {42, [](F f) { return f.Zoom2->text(); }},
        {42, [](F f) { return f.SpeedButton7->toolTip(); }},
        {43, [](F f) { return f.Label15->text(); }},
        {44, [](F f) { return f.GroupBox5->title(); }},
        {45, [](F f) { return f.GroupBox6->title(); }},
        {46, [](F f) { return f.Label18->text(); }},
        {47, [](F f) { return f.Label19->text(); }},
        {48, [](F f) { return f.Label20->text(); }},
        {49, [](F f) { return f.Label21->text(); }},
        {50, [](F f) { return f.Zobrazit1->text(); }},
        {51, [](F f) { return f.Zobrazit2->text(); }},
        {52, [](F f) { return f.Zobrazit->title(); }},
    };
}

// Loads a file that gives each ID a text of its own, so a target wired to the wrong ID is caught
// by name. ID 12 carries "T12", which must arrive both in the tool tip of SpeedButton1 and in the
// title of OpenDialog1.
TEST_F(Shell, EveryTextIdReachesItsTargets) {
    std::vector<std::string> lines;
    // The file holds two lines for each ID, the number and then its text. ID 35 is written as
    // well, although nothing shows it.
    for (int id = 0; id <= 52; ++id) {
        lines.push_back(std::to_string(id));
        lines.push_back("T" + std::to_string(id));
    }
    write("all.lng", crlf(lines));
    start();
    // The slot is pointed at the file only after the start, because the start fills LanguageFiles
    // from the registry.
    form->LanguageFiles[3] = QStringLiteral("\\all.lng");
    form->Jazyk3Click();
    for (const auto& [id, target] : textTargets())
        EXPECT_EQ(target(*form).toStdString(), "T" + std::to_string(id)) << "ID " << id;

    // Numbers outside the table, and 35, change nothing.
    write("none.lng", crlf({"35", "x", "99", "y", "-1", "z", "1000", "w"}));
    // Here "x", "y", "z" and "w" are texts and not IDs: the ID lines are all valid numbers, so the
    // load is expected to finish without a box.
    form->LanguageFiles[4] = QStringLiteral("\\none.lng");
    form->Jazyk4Click();
    // The targets must still hold the texts of the previous file, which shows that a load leaves
    // alone whatever it does not name.
    for (const auto& [id, target] : textTargets())
        EXPECT_EQ(target(*form).toStdString(), "T" + std::to_string(id)) << "ID " << id;
    EXPECT_TRUE(boxes.empty());
}

// Loads short or malformed files over the Czech texts of a fresh window. Anything a file does not
// mention keeps its Czech value, such as "Soubor" in Label8, the target of ID 30. A file that ends
// after an ID line gives that ID an empty text.
TEST_F(Shell, LanguageFileEdgeCases) {
    const struct {
        const char* tag;
        std::string bytes;
        QString caption;
        QString file; // Label8
        // Taken from Label10 once a load is complete. In the row with the bad ID line the load
        // breaks off at "x", so the status stays blank and the "30", "z" pair is not applied,
        // while the caption "Half" read before it remains.
        QString status;
        // An empty string means that no box is expected.
        QString box;
    } cases[] = {
        {"only ID 0: the status keeps the Label10 text loaded before", crlf({"0", "Vortexa EN"}),
         "Vortexa EN", "Soubor", "Nastavena čeština.", ""},
        {"an ID twice: the later pair wins", crlf({"30", "First", "30", "Second"}), "Vortexa",
         "Second", "Nastavena čeština.", ""},
        {"ends right after an ID line", crlf({"0", "New"}) + "30", "New", "", "Nastavena čeština.",
         ""},
        {"ends right after ID 0: caption and application title empty", "0", "", "Soubor",
         "Nastavena čeština.", ""},
        {"empty file", "", "Vortexa", "Soubor", "Nastavena čeština.", ""},
        {"a bad ID line keeps the texts read before it", crlf({"0", "Half", "x", "y", "30", "z"}),
         "Half", "Soubor", "", "Invalid numeric input."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        write("edge.lng", c.bytes);
        // A new window for each case brings back the Czech texts, so no case sees what the one
        // before it loaded.
        start();
        form->LanguageFiles[5] = QStringLiteral("\\edge.lng");
        // Blanking the status shows whether the load wrote it: "Nastavena čeština." can only come
        // back through the load.
        form->SetStatus(QString());
        boxes.clear();
        form->Jazyk5->trigger();
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(ui::applicationTitle(), c.caption);
        EXPECT_EQ(form->Label8->text(), c.file);
        EXPECT_EQ(form->StatusBar1->text(), c.status);
        EXPECT_EQ(boxTexts(), c.box.isEmpty() ? std::vector<QString>{} : std::vector{c.box});
        stop();
    }
}

} // namespace
