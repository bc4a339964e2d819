// Project saves that fail half-way, in the real window: a disk that fills up,
// a folder that does not exist, a name taken by a folder. The old file stays
// byte for byte, nothing is left behind, the error box names the failure,
// the drawing is kept and the next save works.

#include "ProjectFile.h"
#include "Unit1.h"

#include "Dialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <optional>
#include <vector>

using linoria::TForm1;

namespace {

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

std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous_ = ui::setDialogBackend(ui::DialogBackend{
            [this](QWidget*, const ui::BoxRequest& r) {
                boxes.push_back(r);
                return false;
            },
            [this](QWidget*, const ui::FileRequest&) -> std::optional<QString> { return answer; },
            [](const QString&) {}});
        form.Editor.Doc.LineCount = 1;
        form.Editor.Doc.Lines[1] = {0, 0, 10, 20, 1, 2, -2};
        form.Editor.Doc.CircleCount = 1;
        form.Editor.Doc.Circles[1] = {60, 60, 20, 20, -20, 400};
        form.RedrawAll();
    }
    void TearDown() override { ui::setDialogBackend(previous_); }

    // Lays out the folder for a fault and returns the name to save under.
    QString prepare(Fault fault) {
        const QString name = folder.filePath("old.lnr");
        switch (fault) {
        case Fault::DiskFull: {
            QFile old(name);
            EXPECT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("0\r\n0\r\n0\r\n");
            return name;
        }
        case Fault::MissingFolder:
            return folder.filePath("missing/new.lnr");
        case Fault::FolderInTheWay:
            EXPECT_TRUE(QDir(folder.path()).mkpath("old.lnr/inside"));
            return name;
        }
        return name;
    }

    QTemporaryDir folder;
    TForm1 form;
    std::optional<QString> answer;
    std::vector<ui::BoxRequest> boxes;

private:
    ui::DialogBackend previous_;
};

TEST_F(SafeSave, AFailedSaveKeepsTheOldFileAndTheNextSaveWorks) {
    const std::string drawing = linoria::writeProject(form.Editor.Doc);
    for (const FaultRow& row : kFaults) {
        SCOPED_TRACE(row.tag);
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        answer = prepare(row.fault);
        const auto before = snapshot(folder.path());
        boxes.clear();
        {
            std::optional<FileSizeLimit> limit;
            if (row.fault == Fault::DiskFull)
                limit.emplace(5);
            form.Button6->click();
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
        EXPECT_EQ(boxes[0].text, row.message);
        EXPECT_EQ(snapshot(folder.path()), before) << "the folder is left as it was";
        EXPECT_EQ(linoria::writeProject(form.Editor.Doc), drawing);

        boxes.clear();
        answer = folder.filePath("good.lnr");
        form.Button6->click();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(fileBytes(*answer), drawing);
    }
}

} // namespace
