// The explorer's shell in a real main window: language registry and files,
// parameter files, bitmap export, the About window, links and bar toggles.
// Every window starts in a temporary folder holding the shipped data files;
// every dialog and box is scripted.

#include "Bmp.h"
#include "Dialogs.h"
#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Platform.h"
#include "StartupFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using vortexa::TForm1;
using vortexa::TForm2;

const char* const ShippedFiles[] = {"Vortexa.ini", "cestina.lng", "english.lng", "About.txt"};

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : ShippedFiles)
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORTEXA_DATA_DIR "/") + name, path(name)));
        previous_ = ui::setDialogBackend(
            ui::DialogBackend{[this](QWidget*, const ui::BoxRequest& r) {
                                  boxes.push_back(r);
                                  return false;
                              },
                              [this](QWidget*, const ui::FileRequest& r) -> std::optional<QString> {
                                  fileRequests.push_back(r);
                                  if (fileAnswers.empty()) {
                                      ADD_FAILURE() << "unexpected file dialog";
                                      return std::nullopt;
                                  }
                                  const std::optional<QString> answer = fileAnswers.front();
                                  fileAnswers.pop_front();
                                  return answer;
                              },
                              [this](const QString& target) { links.push_back(target); }});
        // Windows closed by the tests must not end the test program.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void TearDown() override {
        stop();
        QApplication::setQuitOnLastWindowClosed(true);
        ui::setDialogBackend(previous_);
        ui::setApplicationTitle(QStringLiteral("Vortexa"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const std::string& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    }

    // Creates both windows as the program does, in the temporary folder.
    void start() {
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        form = std::make_unique<TForm1>();
        about = std::make_unique<TForm2>(form.get());
        form->SetAboutWindow(about.get());
        QDir::setCurrent(cwd);
    }

    void stop() {
        about.reset();
        form.reset();
    }

    // Shows the main window so that it gets its design client size and its
    // first picture.
    void startShown() {
        start();
        form->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(form->Client->size(), QSize(540, 452));
    }

    std::vector<QString> boxTexts() const {
        std::vector<QString> out;
        for (const auto& b : boxes)
            out.push_back(b.text);
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> about;
    std::vector<ui::BoxRequest> boxes;
    std::deque<std::optional<QString>> fileAnswers;
    std::vector<ui::FileRequest> fileRequests;
    std::vector<QString> links;

private:
    ui::DialogBackend previous_;
};

std::vector<QAction*> languageItems(const TForm1& f) {
    return {f.Jazyk1, f.Jazyk2, f.Jazyk3, f.Jazyk4, f.Jazyk5,
            f.Jazyk6, f.Jazyk7, f.Jazyk8, f.Jazyk9, f.Jazyk10};
}

// '1' for each visible (or checked) language item.
std::string itemFlags(const TForm1& f, bool checked) {
    std::string out;
    for (const QAction* a : languageItems(f))
        out += (checked ? a->isChecked() : a->isVisible()) ? '1' : '0';
    return out;
}

// ---- Language registry and files --------------------------------------------

TEST_F(Shell, StartsInCzechWithTwoLanguages) {
    start();
    EXPECT_TRUE(form->StartupOk);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(itemFlags(*form, false), "1100000000");
    EXPECT_EQ(itemFlags(*form, true), "1000000000");
    EXPECT_EQ(form->Jazyk1->text(), QStringLiteral("&Čeština"));
    EXPECT_EQ(form->Jazyk2->text(), QStringLiteral("&English"));
    EXPECT_EQ(form->LanguageFiles[2], QStringLiteral("\\english.lng"));
    EXPECT_EQ(form->StatusBar1->text(), form->Label10->text());
    EXPECT_FALSE(form->Label10->text().isEmpty());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("O programu"));
}

TEST_F(Shell, FatalStartupConditions) {
    const QString missingRegistry =
        QStringLiteral("Incializacni soubor \"Vortexa.ini\" neexistuje!!! Program bude ukončen.");
    const QString noLanguage =
        QStringLiteral("Není definován žádný jazyk!!! Program bude ukončen.");
    const QString missingFile =
        QStringLiteral("Soubor obsahující jazyk neexistuje!!! Program bude ukončen.");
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
        QFile::remove(path("Vortexa.ini"));
        if (c.registry)
            write("Vortexa.ini", *c.registry);
        boxes.clear();
        start();
        EXPECT_FALSE(form->StartupOk);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Error);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes[0].text, c.message);
        // The defaults are set on the way out as well.
        EXPECT_EQ(form->Edit9->text(), QStringLiteral("140,159999999916"));
        // A doomed window closes without the question.
        bool canClose = false;
        form->FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(boxes.size(), 1u);
        stop();
    }
}

TEST_F(Shell, ChoosingAnUnnamedSlotEndsTheProgram) {
    write("Vortexa.ini",
          crlf({"[BeginLanguages]", "&Čeština", "\\cestina.lng", "&English", "\\english.lng"}));
    startShown();
    EXPECT_EQ(itemFlags(*form, false), "1111111111");
    EXPECT_TRUE(form->Jazyk3->text().isEmpty());
    form->Jazyk3->trigger();
    EXPECT_FALSE(form->StartupOk);
    EXPECT_EQ(boxTexts(), std::vector<QString>{QStringLiteral(
                              "Soubor obsahující jazyk neexistuje!!! Program bude ukončen.")});
    EXPECT_FALSE(form->isVisible()) << "closed at once, without the question";
}

TEST_F(Shell, SwitchingLanguageChangesTexts) {
    start();
    const QString czechStatus = form->StatusBar1->text();
    form->Jazyk2->trigger();
    EXPECT_EQ(itemFlags(*form, true), "0100000000");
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

TEST_F(Shell, EveryTextIdReachesItsTargets) {
    std::vector<std::string> lines;
    for (int id = 0; id <= 52; ++id) {
        lines.push_back(std::to_string(id));
        lines.push_back("T" + std::to_string(id));
    }
    write("all.lng", crlf(lines));
    start();
    form->LanguageFiles[3] = QStringLiteral("\\all.lng");
    form->Jazyk3Click();
    for (const auto& [id, target] : textTargets())
        EXPECT_EQ(target(*form).toStdString(), "T" + std::to_string(id)) << "ID " << id;

    // Numbers outside the table, and 35, change nothing.
    write("none.lng", crlf({"35", "x", "55", "y", "-1", "z", "1000", "w"}));
    form->LanguageFiles[4] = QStringLiteral("\\none.lng");
    form->Jazyk4Click();
    for (const auto& [id, target] : textTargets())
        EXPECT_EQ(target(*form).toStdString(), "T" + std::to_string(id)) << "ID " << id;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, LanguageFileEdgeCases) {
    const struct {
        const char* tag;
        std::string bytes;
        QString caption;
        QString file; // Label8
        QString status;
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
        start();
        form->LanguageFiles[5] = QStringLiteral("\\edge.lng");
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

// ---- Parameter files ----------------------------------------------------------

// The texts of every control a parameter file fills.
std::vector<QString> fileControls(const TForm1& f) {
    std::vector<QString> out = {QString::number(f.SpinEdit1->value())};
    for (const QLineEdit* e :
         {f.Edit5, f.Edit6, f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit7, f.Edit8, f.Edit9})
        out.push_back(e->text());
    for (const QRadioButton* r : {f.RadioButton1, f.RadioButton2, f.RadioButton3})
        out.push_back(r->isChecked() ? "on" : "off");
    out.push_back(QString::number(f.ReferenceWidth) + "x" + QString::number(f.ReferenceHeight));
    return out;
}

TEST_F(Shell, SaveAfterStartupWritesTheDefaultView) {
    startShown();
    fileAnswers = {std::nullopt};
    form->Uloit1->trigger();
    EXPECT_TRUE(form->CurrentFileName.isEmpty()) << "a cancelled save changes nothing";

    fileAnswers = {path("view")};
    form->SpeedButton2->click();
    ASSERT_EQ(fileRequests.size(), 2u);
    const ui::FileRequest& r = fileRequests.back();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("Uložit parametry"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("vtx"));
    EXPECT_EQ(r.filterPattern, QStringLiteral("*.vtx"));
    EXPECT_TRUE(r.overwritePrompt);
    const QString file = path("view.vtx");
    EXPECT_EQ(form->CurrentFileName, file);
    EXPECT_EQ(readAll(file).toStdString(), crlf(StartupFileLines));
    EXPECT_EQ(form->StatusBar1->text(), "Soubor \"" + file + "\" byl uložen.");

    // Save writes to the same file without asking again.
    form->SpinEdit1->setValue(77);
    form->Uloit1Click();
    EXPECT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(readAll(file).left(4), QByteArray("77\r\n"));
    EXPECT_TRUE(boxes.empty());
}

// The spin edit takes any typed text; Compute and Save take the limit it
// stands for, and Compute shows the limit it used.
TEST_F(Shell, TypedIterationLimitIsTakenAsItStands) {
    const struct {
        const char* tag;
        QString typed;
        int limit;
    } rows[] = {
        {"above the range", "600", 500}, {"zero", "0", 1},
        {"negative", "-5", 1},           {"not a number", "abc", 1},
        {"in the range", "250", 250},    {"empty", "", 1},
        {"the largest", "500", 500},     {"beyond 32 bits", "99999999999", 1},
    };
    startShown();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        form->SpinEdit1->selectAll();
        QTest::keyClick(form->SpinEdit1, Qt::Key_Backspace);
        QTest::keyClicks(form->SpinEdit1, row.typed);
        EXPECT_EQ(form->SpinEdit1->text(), row.typed) << "every keystroke is kept";

        fileAnswers = {path("limit.vtx")};
        form->Uloitjako1->trigger();
        EXPECT_EQ(readAll(path("limit.vtx")).split('\r').front(), QByteArray::number(row.limit));
        EXPECT_EQ(form->SpinEdit1->text(), row.typed) << "a save leaves the text";

        form->SpeedButton4->click();
        EXPECT_EQ(form->MaxIterations, row.limit);
        EXPECT_EQ(form->SpinEdit1->text(), QString::number(row.limit));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, SpinEditArrowsStepWithinTheRange) {
    const struct {
        const char* tag;
        int start;
        Qt::Key key;
        QString shown;
    } rows[] = {
        {"up", 30, Qt::Key_Up, "31"},
        {"down", 30, Qt::Key_Down, "29"},
        {"up at the top", 500, Qt::Key_Up, "500"},
        {"down at the bottom", 1, Qt::Key_Down, "1"},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        form->SpinEdit1->setValue(row.start);
        QTest::keyClick(form->SpinEdit1, row.key);
        EXPECT_EQ(form->SpinEdit1->text(), row.shown);
    }
    form->SpinEdit1->selectAll();
    QTest::keyClicks(form->SpinEdit1, QStringLiteral("600"));
    QTest::keyClick(form->SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("500"))
        << "a typed text steps from its limit";
}

TEST_F(Shell, SavedViewComesBackWhenOpened) {
    startShown();
    form->RadioButton2->click();
    form->Zoom1Click();
    const std::vector<QString> saved = fileControls(*form);
    const core::Bitmap picture = form->Image1->picture();
    fileAnswers = {path("julia.vtx")};
    form->Uloitjako1->trigger();

    form->Zoom1Click();
    form->RadioButton3->click();
    ASSERT_NE(fileControls(*form), saved);

    fileAnswers = {path("julia.vtx")};
    form->SpeedButton1->click();
    EXPECT_EQ(fileControls(*form), saved);
    EXPECT_TRUE(form->Image1->picture() == picture);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, OpenFillsTheControlsAndRenders) {
    struct Case {
        const char* tag;
        std::vector<std::string> lines;
        std::vector<QString> controls;
        bool juliaBoxShown;
    };
    auto with = [](std::vector<std::pair<int, std::string>> changes) {
        std::vector<std::string> lines = StartupFileLines;
        for (const auto& [line, text] : changes)
            lines[line - 1] = text;
        return lines;
    };
    const std::vector<QString> defaults = {"30",   "0",   "-0,76", "-2,5",   "2,3",
                                           "-2,4", "2,4", "192",   "192",    "140,159999999916",
                                           "on",   "off", "off",   "384x384"};
    auto expect = [&](std::vector<std::pair<int, QString>> changes) {
        std::vector<QString> v = defaults;
        for (const auto& [index, text] : changes)
            v[index] = text;
        return v;
    };
    const Case cases[] = {
        {"iteration limit above the range", with({{1, "9999"}}), expect({{0, "500"}}), false},
        {"iteration limit zero", with({{1, "0"}}), expect({{0, "1"}}), false},
        {"lower-case true is false", with({{4, "FALSE"}, {5, "true"}, {6, "TRUE"}}),
         expect({{10, "off"}, {12, "on"}}), false},
        {"Julia set with its constant and view",
         with({{2, "0,285"}, {3, "0,01"}, {4, "FALSE"}, {5, "TRUE"}, {7, "-1,5"}, {8, "1,5"}}),
         expect({{1, "0,285"}, {2, "0,01"}, {3, "-1,5"}, {4, "1,5"}, {10, "off"}, {11, "on"}}),
         true},
        {"several TRUE lines: the last wins", with({{5, "TRUE"}, {6, "TRUE"}}),
         expect({{10, "off"}, {12, "on"}}), false},
        {"no set chosen", with({{4, "FALSE"}}), expect({{10, "off"}}), false},
        {"Newton view for another image size",
         with({{11, "100"}, {12, "50,5"}, {13, "70"}, {14, "200"}, {15, "100"}}),
         expect({{7, "100"}, {8, "50,5"}, {9, "70"}, {13, "200x100"}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        startShown();
        write("open.vtx", crlf(c.lines));
        fileAnswers = {path("open.vtx")};
        boxes.clear();
        form->Otevt1->trigger();
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
        EXPECT_EQ(fileControls(*form), c.controls);
        EXPECT_EQ(form->GroupBox4->isVisible(), c.juliaBoxShown);
        EXPECT_FALSE(form->LoadingFile);
        EXPECT_TRUE(form->CurrentFileName.isEmpty());
        // The open view was computed: the status shows the end of a render.
        if (form->RadioButton1->isChecked() || form->RadioButton2->isChecked()) {
            EXPECT_EQ(form->StatusBar1->text(), QStringLiteral("Počítám: 100%"));
        }
        stop();
    }
    const ui::FileRequest& r = fileRequests.back();
    EXPECT_FALSE(r.save);
    EXPECT_TRUE(r.mustExist);
    EXPECT_EQ(r.title, QStringLiteral("Otevřít"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("vtx"));
    EXPECT_EQ(r.filterPattern, QStringLiteral("*.vtx"));
}

TEST_F(Shell, OpenWithoutComputeOnlyFillsTheControls) {
    startShown();
    form->Pocitat1->trigger();
    ASSERT_FALSE(form->Pocitat1->isChecked());
    const core::Bitmap before = form->Image1->picture();
    std::vector<std::string> lines = StartupFileLines;
    lines[3] = "FALSE";
    lines[4] = "TRUE";
    lines[6] = "-1";
    write("julia.vtx", crlf(lines));
    fileAnswers = {path("julia.vtx")};
    form->Otevt1Click();
    EXPECT_EQ(form->StatusBar1->text(), "Soubor \"" + path("julia.vtx") + "\" byl otevřen.");
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_TRUE(form->GroupBox4->isVisible());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-1"));
    EXPECT_TRUE(form->Image1->picture() == before);
}

TEST_F(Shell, BoxesShowTheBeginningOfTheirTexts) {
    startShown();
    std::vector<std::string> lines = StartupFileLines;
    for (int line : {2, 3, 7, 8, 9, 10, 11, 12, 13})
        lines[line - 1] = "-0,123456789012345";
    write("long.vtx", crlf(lines));
    const struct {
        const char* tag;
        std::function<void()> fill;
    } rows[] = {
        {"written by a zoom", [&] { form->Zoom2Click(); }},
        {"put there by an open",
         [&] {
             fileAnswers = {path("long.vtx")};
             form->Otevt1Click();
         }},
    };
    for (const auto& r : rows) {
        r.fill();
        for (const QLineEdit* e : {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5,
                                   form->Edit6, form->Edit7, form->Edit8, form->Edit9})
            EXPECT_EQ(e->cursorPosition(), 0) << r.tag << ": " << e->text().toStdString();
    }
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-0,123456789012345"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, BadFileChangesNothing) {
    const struct {
        const char* tag;
        std::string bytes;
        QString message;
    } cases[] = {
        {"truncated", crlf({"30", "0", "-0,76", "FALSE", "TRUE"}), "Read beyond end of file."},
        {"iteration limit not a number",
         crlf({"many", "1", "1", "FALSE", "TRUE", "FALSE", "1", "1", "1", "1", "1", "1", "1", "9",
               "9"}),
         "Invalid numeric input."},
        {"reference size zero",
         crlf({"5", "1", "1", "FALSE", "TRUE", "FALSE", "1", "1", "1", "1", "1", "1", "1", "0",
               "9"}),
         "Invalid numeric input."},
    };
    startShown();
    const std::vector<QString> before = fileControls(*form);
    const QString status = form->StatusBar1->text();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        write("bad.vtx", c.bytes);
        fileAnswers = {path("bad.vtx")};
        boxes.clear();
        form->Otevt1->trigger();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(fileControls(*form), before);
        EXPECT_FALSE(form->GroupBox4->isVisible());
        EXPECT_EQ(form->StatusBar1->text(), status);
        EXPECT_FALSE(form->LoadingFile);
    }
}

TEST_F(Shell, FailedSaveKeepsTheOldFile) {
    startShown();
    const std::string old(4096, 'x');
    write("keep.vtx", old);
    form->CurrentFileName = path("keep.vtx");
    form->SetStatus(QString());
    // A file size limit makes the write fail half-way, for any user.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 20;
    setrlimit(RLIMIT_FSIZE, &tiny);
    form->Uloit1->trigger();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
    EXPECT_EQ(readAll(path("keep.vtx")).toStdString(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
              qsizetype(std::size(ShippedFiles) + 1))
        << "no temporary file left behind";
    EXPECT_TRUE(form->StatusBar1->text().isEmpty());
}

TEST_F(Shell, ExportWritesThePictureShown) {
    startShown();
    form->Zoom1Click(); // a picture that is not the start-up one
    fileAnswers = {path("picture")};
    form->SpeedButton3->click();
    const ui::FileRequest& r = fileRequests.back();
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.title, QStringLiteral("Uložit jako BMP"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(r.filterPattern, QStringLiteral("*.bmp"));
    const QString file = path("picture.bmp");
    const core::Bitmap written = core::loadBmp(file.toStdString());
    EXPECT_EQ(written.width(), 384);
    EXPECT_EQ(written.height(), 384);
    EXPECT_TRUE(written == form->Image1->picture());
    EXPECT_EQ(form->StatusBar1->text(), "Soubor \"" + file + "\" byl uložen.");
    EXPECT_TRUE(form->CurrentFileName.isEmpty());
}

// ---- About window, links, bar toggles ------------------------------------------

TEST_F(Shell, AboutShowsTheFileReadAtEveryShowing) {
    start();
    std::vector<QStringList> shown;
    ui::DialogBackend scripted = ui::dialogBackend();
    scripted.modal = [&](QDialog& window) {
        ASSERT_EQ(&window, about.get());
        window.open(); // shown as a modal showing would, without waiting for a user
        QStringList items;
        for (int i = 0; i < about->ListBox1->count(); ++i)
            items << about->ListBox1->item(i)->text();
        shown.push_back(items);
        EXPECT_TRUE(about->isVisible());
        about->Button1->click();
    };
    ui::setDialogBackend(scripted);
    auto showAbout = [&] { form->SpeedButton9->click(); };
    write("About.txt", "Vortexa\r\n\r\n  keys: Ins, Del\rlast");
    showAbout();
    write("About.txt", "");
    showAbout();
    write("About.txt", "\xC8\x65sky\r\n");
    showAbout();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], QStringList({"Vortexa", "", "  keys: Ins, Del", "last"}));
    EXPECT_EQ(shown[1], QStringList());
    EXPECT_EQ(shown[2], QStringList({"Česky"}));
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(form->StartupOk);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, MissingAboutFileEndsTheProgram) {
    startShown();
    QFile::remove(path("About.txt"));
    form->Oprogramu1->trigger();
    EXPECT_EQ(boxTexts(), std::vector<QString>{form->Label15->text()});
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Error);
    EXPECT_FALSE(form->StartupOk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(about->isVisible());
}

TEST_F(Shell, LinkLabelsTurnRedUnderTheMouseAndOpenTheirTargets) {
    start();
    // Hover sequence over the About window: which of Label3, Label4, Label5
    // is red afterwards.
    const std::pair<void (TForm2::*)(), const char*> hovers[] = {
        {&TForm2::Label3MouseMove, "100"}, {&TForm2::Label4MouseMove, "010"},
        {&TForm2::FormMouseMove, "000"},   {&TForm2::Label5MouseMove, "001"},
        {&TForm2::Label5Click, "000"},
    };
    for (const auto& [handler, red] : hovers) {
        (about.get()->*handler)();
        const std::string actual = {char('0' + about->Label3->isRed()),
                                    char('0' + about->Label4->isRed()),
                                    char('0' + about->Label5->isRed())};
        EXPECT_EQ(actual, red);
    }
    about->Label4MouseMove();
    about->Label4Click();
    EXPECT_FALSE(about->Label4->isRed());
    about->Label3Click();

    form->Label12MouseMove();
    EXPECT_TRUE(form->Label12->isRed());
    form->FormMouseMove();
    EXPECT_FALSE(form->Label12->isRed());
    form->Label12MouseMove();
    form->Label12Click();
    EXPECT_FALSE(form->Label12->isRed());
    EXPECT_EQ(form->Label12->toolTip(), form->Label12->text());
    EXPECT_EQ(form->Label12->text(), about->Label5->text());

    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0], links[3]) << "Label5 and Label12 share their target";
    EXPECT_TRUE(links[1].startsWith("mailto:"));
    EXPECT_TRUE(links[1].endsWith(about->Label4->text()));
    EXPECT_NE(links[2], links[0]);
}

TEST_F(Shell, BarTogglesResizeTheImage) {
    startShown();
    const struct {
        const char* tag;
        void (TForm1::*toggle)();
        QSize image;
        int imageTop;
        int labelTop;
    } steps[] = {
        {"tool bar hidden", &TForm1::Zobrazit1Click, {384, 417}, 9, 415},
        {"status line hidden too", &TForm1::Zobrazit2Click, {384, 436}, 9, 434},
        {"tool bar shown again", &TForm1::Zobrazit1Click, {384, 403}, 42, 434},
        {"both shown again", &TForm1::Zobrazit2Click, {384, 384}, 42, 415},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tag);
        (form.get()->*s.toggle)();
        EXPECT_EQ(form->Image1->size(), s.image);
        EXPECT_EQ(form->Image1->y(), s.imageTop);
        EXPECT_EQ(form->Label12->y(), s.labelTop);
        EXPECT_EQ(QSize(form->ImageWidth, form->ImageHeight), s.image);
        EXPECT_EQ(QSize(form->RenderBitmap.width(), form->RenderBitmap.height()), s.image);
        EXPECT_EQ(form->Image1->picture().height(), s.image.height());
        EXPECT_EQ(form->StatusBar1->text(), QStringLiteral("Počítám: 100%")) << "rendered";
    }
    EXPECT_TRUE(form->Zobrazit1->isChecked());
    EXPECT_TRUE(form->Zobrazit2->isChecked());
    EXPECT_FALSE(form->ToolBar1->isHidden());
    EXPECT_FALSE(form->StatusBar1->isHidden());
    EXPECT_EQ(form->GroupBox1->y(), 40);
}

TEST_F(Shell, HidingTheStatusLineAloneMovesTheLinkDown) {
    startShown();
    form->Zobrazit2->trigger();
    EXPECT_FALSE(form->Zobrazit2->isChecked());
    EXPECT_TRUE(form->StatusBar1->isHidden());
    EXPECT_EQ(form->Image1->size(), QSize(384, 403));
    EXPECT_EQ(form->Label12->y() + form->Label12->height(), 452 - 5);
    EXPECT_EQ(form->Edit8->text(), QStringLiteral("201,499999999884"));
}

} // namespace
