// Project saves and exports that fail half-way, in the real window, against
// every fault of SaveFaults.h. The old file stays byte for byte, nothing is
// left behind, the error box names the failure, the drawing is kept and the
// next save works.

#include "DrawingWindow.h"
#include "SaveFaults.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "ProjectFile.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

using linoria::TForm1;

namespace {

// The window holding a small drawing; files are saved to a folder of their
// own.
class SafeSave : public DrawingWindow {
protected:
    void SetUp() override {
        form.Editor.Doc.LineCount = 1;
        form.Editor.Doc.Lines[1] = {0, 0, 10, 20, 1, 2, -2};
        form.Editor.Doc.CircleCount = 1;
        form.Editor.Doc.Circles[1] = {60, 60, 20, 20, -20, 400};
        form.RedrawAll();
    }

    TempFolder folder;
    TForm1& form = create();
};

TEST_F(SafeSave, AFailedSaveKeepsTheOldFileAndTheNextSaveWorks) {
    const std::string drawing = linoria::writeProject(form.Editor.Doc);
    // The project, then each export format, by its typed extension.
    for (const char* extension : {"lnr", "png", "svg", "pdf"}) {
        for (const SaveFaultRow& row : SaveFaults) {
            SCOPED_TRACE(std::string(extension) + ": " + row.tag);
            QDir(folder.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder.path()));
            SaveFaultSetup setup(row.fault, folder.path(), extension, "0\r\n0\r\n0\r\n");
            if (setup.skipped())
                continue;
            chosen = {setup.name()};
            const auto before = snapshot(folder.path());
            boxes.clear();
            {
                const ArmedSaveFault armed(setup);
                form.Button6->click();
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
            EXPECT_EQ(boxes[0].text, row.message);
            EXPECT_EQ(snapshot(folder.path()), before) << "the folder is left as it was";
            EXPECT_EQ(linoria::writeProject(form.Editor.Doc), drawing);

            boxes.clear();
            const QString good = QStringLiteral("good.") + extension;
            chosen = {folder.path(good)};
            form.Button6->click();
            EXPECT_TRUE(boxes.empty());
            if (extension == std::string("lnr"))
                EXPECT_EQ(folder.read(good), drawing);
            else
                EXPECT_FALSE(folder.read(good).empty());
        }
    }
}

// A save over a symbolic link writes the file it names and keeps the link;
// a link to nothing is refused with its target named.
TEST_F(SafeSave, ASaveOverALinkKeepsTheLink) {
    const std::string drawing = linoria::writeProject(form.Editor.Doc);
    ASSERT_TRUE(QDir(folder.path()).mkdir("real"));
    for (const char* extension : {"lnr", "png", "svg", "pdf"}) {
        SCOPED_TRACE(extension);
        const QString target = folder.path(QStringLiteral("real/plan.") + extension);
        const QString link = folder.path(QStringLiteral("plan.") + extension);
        writeFile(target, "old");
        ASSERT_TRUE(QFile::link(QStringLiteral("real/plan.") + extension, link));
        chosen = {link};
        boxes.clear();
        form.Button6->click();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        const std::string saved = readFile(target);
        if (extension == std::string("lnr"))
            EXPECT_EQ(saved, drawing);
        else
            EXPECT_NE(saved, "old");
    }
    EXPECT_EQ(QDir(folder.path("real")).entryList(QDir::Files | QDir::Hidden).size(), 4)
        << "no temporary left beside the targets";

    const QString dangling = folder.path("gone.lnr");
    ASSERT_TRUE(QFile::link("missing/gone.lnr", dangling));
    chosen = {dangling};
    boxes.clear();
    form.Button6->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The link's target \"" + folder.path("missing/gone.lnr") + "\" does not exist.");
}

} // namespace
