// Qt's own texts in a chosen language, and the file a program's command line
// names.

#include "Desktop.h"
#include "Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A text of Qt's own file dialog, as Qt's translator gives it now.
QString lookIn() {
    // Context and source text must match Qt's catalogue exactly; without a translation, translate
    // returns the source text, which is why some rows expect "Look in:".
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

class QtTexts : public ::testing::Test {
protected:
    // The locale outlives a test, so it is reset here, where it also happens when an ASSERT leaves
    // the body early.
    ~QtTexts() override { ui::setQtTextsLocale({}); }
};

TEST_F(QtTexts, FollowTheLocaleQtShipsTranslationsFor) {
    const QString czech = QString::fromUtf8("Hledat v:");
    const struct {
        const char* locale;
        bool installed;
        QString text;
    } rows[] = {
        {"cs_CZ", true, czech},       {"cs", true, czech},     {"en_GB", true, "Look in:"},
        {"xx_YY", false, "Look in:"}, {"", false, "Look in:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        // Each row replaces a Czech translation: none stays behind.
        ASSERT_TRUE(ui::setQtTextsLocale("cs"));
        // The empty and the unknown locale return false, yet they still drop the Czech text, and
        // qtTextsLocale reports the name asked for, not what was installed.
        EXPECT_EQ(ui::setQtTextsLocale(row.locale), row.installed);
        EXPECT_EQ(lookIn(), row.text);
        EXPECT_EQ(ui::qtTextsLocale(), QString::fromUtf8(row.locale));
    }
}

TEST_F(QtTexts, ReachQtsOwnFileDialog) {
    ui::setQtTextsLocale("cs_CZ");
    const auto dialog = ui::createFileDialog(nullptr, ui::FileRequest{});
    // lookInLabel is an object name inside Qt's own dialog, so the lookup depends on Qt and is
    // asserted before use.
    const auto* label = dialog->findChild<QLabel*>("lookInLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("Hledat v:"));
}

TEST(CommandLine, NamesAtMostOneFile) {
    // Relative names are resolved against the current directory, so the expected path is built
    // from wherever the test runs.
    const QString here = QDir::currentPath();
    using Use = ui::CommandLine::Use;
    const struct {
        const char* tag;
        QStringList arguments; // after the program's name
        Use use;
        QString file;
    } rows[] = {
        {"nothing", {}, Use::Start, {}},
        {"a relative file", {"views/a.vtx"}, Use::Start, here + "/views/a.vtx"},
        {"an absolute file", {"/tmp/b c.lnr"}, Use::Start, "/tmp/b c.lnr"},
        {"short help", {"-h"}, Use::Help, {}},
        {"long help after a file", {"a.vtx", "--help"}, Use::Help, {}},
        {"two files", {"a.vtx", "b.vtx"}, Use::Wrong, {}},
        {"an unknown option", {"--open", "a.vtx"}, Use::Wrong, {}},
        {"a lone dash", {"-"}, Use::Wrong, {}},
        {"an empty argument", {""}, Use::Wrong, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const ui::CommandLine line = ui::readCommandLine(QStringList{"program"} + row.arguments);
        EXPECT_EQ(line.use, row.use);
        // A Help or Wrong result carries no file, even where one was named before --help.
        EXPECT_EQ(line.file, row.file);
    }
}

} // namespace
