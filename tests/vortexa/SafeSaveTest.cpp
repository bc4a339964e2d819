// Saves that fail half-way, in the real window: a parameter file saved and a
// bitmap exported into a disk that fills up, a folder that does not exist, or
// a name taken by a folder. The old file stays byte for byte, nothing is
// left behind, the error box names the failure, and the next save works.

#include "Bmp.h"
#include "Dialogs.h"
#include "ImageWidget.h"
#include "ParamFile.h"
#include "TextFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using vortexa::TForm1;
using vortexa::TForm2;

enum class Fault { DiskFull, MissingFolder, FolderInTheWay };

struct FaultRow {
    const char* tag;
    Fault fault;
    const char* message;
};

const FaultRow kFaults[] = {
    {"the disk fills up while writing", Fault::DiskFull, "Disk write error."},
    {"the folder does not exist", Fault::MissingFolder, "File not found."},
    {"a folder has the file's name", Fault::FolderInTheWay, "File access denied."},
};

// A file size limit makes every write beyond it fail, for any user.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Every entry under a folder, hidden ones included, with the bytes of files.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        entries[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir()
                ? QByteArray("<folder>")
                : (file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return entries;
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"Vortexa.ini", "cestina.lng", "english.lng", "About.txt"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(VORTEXA_DATA_DIR "/") + name, dir.filePath(name)));
        ASSERT_TRUE(QDir(dir.path()).mkdir("files"));
        previous_ = ui::setDialogBackend(ui::DialogBackend{
            [this](QWidget*, const ui::BoxRequest& r) {
                boxes.push_back(r);
                return false;
            },
            [this](QWidget*, const ui::FileRequest&) -> std::optional<QString> { return answer; },
            [](const QString&) {}});
        QApplication::setQuitOnLastWindowClosed(false);

        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        form = std::make_unique<TForm1>();
        about = std::make_unique<TForm2>(form.get());
        form->SetAboutWindow(about.get());
        QDir::setCurrent(cwd);
        form->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        about.reset();
        form.reset();
        QApplication::setQuitOnLastWindowClosed(true);
        ui::setDialogBackend(previous_);
    }

    QString files() const { return dir.filePath("files"); }

    // Lays out the folder for a fault and returns the name to save under.
    QString prepare(Fault fault, const QString& extension) {
        const QString name = files() + "/old." + extension;
        switch (fault) {
        case Fault::DiskFull: {
            QFile old(name);
            EXPECT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4096, 'o'));
            return name;
        }
        case Fault::MissingFolder:
            return files() + "/missing/new." + extension;
        case Fault::FolderInTheWay:
            EXPECT_TRUE(QDir(files()).mkpath("old." + extension + "/inside"));
            return name;
        }
        return name;
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> about;
    std::optional<QString> answer;
    std::vector<ui::BoxRequest> boxes;

private:
    ui::DialogBackend previous_;
};

TEST_F(SafeSave, AFailedSaveKeepsTheOldFileAndTheNextSaveWorks) {
    struct Command {
        const char* tag;
        QAction* action;
        QString extension;
    };
    const Command commands[] = {
        {"parameter file", form->Uloitjako1, "vtx"},
        {"bitmap export", form->UloitjakoBMP1, "bmp"},
    };
    for (const Command& command : commands) {
        for (const FaultRow& row : kFaults) {
            SCOPED_TRACE(std::string(command.tag) + ": " + row.tag);
            QDir(files()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(files()));
            answer = prepare(row.fault, command.extension);
            const auto before = snapshot(files());
            const QString status = form->StatusBar1->text();
            boxes.clear();
            {
                std::optional<FileSizeLimit> limit;
                if (row.fault == Fault::DiskFull)
                    limit.emplace(20);
                command.action->trigger();
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
            EXPECT_EQ(boxes[0].text, row.message);
            EXPECT_EQ(snapshot(files()), before) << "the folder is left as it was";
            EXPECT_EQ(form->StatusBar1->text(), status);

            // The window goes on: the same command saves where it can.
            boxes.clear();
            answer = files() + "/good." + command.extension;
            command.action->trigger();
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(form->StatusBar1->text().contains(*answer));
            if (command.extension == "bmp") {
                EXPECT_TRUE(core::loadBmp(answer->toStdString()) == form->Image1->picture());
            } else {
                core::TextReader reader = core::TextReader::open(answer->toStdString());
                EXPECT_EQ(vortexa::readParamFile(reader).xFrom, form->Edit1->text().toStdString());
            }
        }
    }
}

} // namespace
