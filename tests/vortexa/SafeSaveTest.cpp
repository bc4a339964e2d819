// Saves that fail half-way, in the real window: a parameter file saved (with
// or without the dialog) and a bitmap exported, against every fault of
// SaveFaults.h. The old file stays byte for byte, nothing is left behind, the
// error box names the failure, and the next save works.

#include "ExplorerWindow.h"
#include "SaveFaults.h"
#include "TestFiles.h"

#include "Bmp.h"
#include "ImageWidget.h"
#include "ParamFile.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

class SafeSave : public ExplorerWindow {
protected:
    void SetUp() override { startShown(); }

    QString files() const { return startup.path("files"); }
};

TEST_F(SafeSave, AFailedSaveKeepsTheOldFileAndTheNextSaveWorks) {
    struct Command {
        const char* tag;
        QAction* action;
        QString extension;
        bool toCurrentFile; // Save: no dialog, the file saved or opened before
    };
    const Command commands[] = {
        {"parameter file", form->Uloitjako1, "vtx", false},
        {"bitmap export", form->UloitjakoBMP1, "bmp", false},
        {"save to the current file", form->Uloit1, "vtx", true},
    };
    // Names the file the command saves to.
    const auto aim = [&](const Command& command, const QString& name) {
        if (command.toCurrentFile)
            form->CurrentFileName = name;
        else
            chosen = {name};
    };
    for (const Command& command : commands) {
        for (const SaveFaultRow& row : SaveFaults) {
            SCOPED_TRACE(std::string(command.tag) + ": " + row.tag);
            QDir(files()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(files()));
            SaveFaultSetup setup(row.fault, files(), command.extension, std::string(4096, 'o'));
            if (setup.skipped())
                continue;
            aim(command, setup.name());
            const auto before = snapshot(files());
            const QString status = form->StatusBar1->text();
            boxes.clear();
            {
                const ArmedSaveFault armed(setup);
                command.action->trigger();
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
            EXPECT_EQ(boxes[0].text, row.message);
            EXPECT_EQ(snapshot(files()), before) << "the folder is left as it was";
            EXPECT_EQ(form->StatusBar1->text(), status);

            // The window goes on: the same command saves where it can.
            boxes.clear();
            const QString good = files() + "/good." + command.extension;
            aim(command, good);
            command.action->trigger();
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(form->StatusBar1->text().contains(good));
            if (command.extension == "bmp") {
                EXPECT_TRUE(core::loadBmp(good.toStdString()) == form->Image1->picture());
            } else {
                core::TextReader reader = core::TextReader::open(good.toStdString());
                EXPECT_EQ(vortexa::readParamFile(reader).xFrom, form->Edit1->text().toStdString());
            }
        }
    }
}

} // namespace
