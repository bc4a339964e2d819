// Recovery after a crash: the file's format, and the window writing it,
// removing it when the drawing is safe, and offering what a crash left.
#include "DrawingWindow.h"

#include "Drawing.h"
#include "Objects.h"

#include "ProjectFile.h"
#include "Recovery.h"
#include "RecoveryFile.h"
#include "SaveFaults.h"
#include "Unit1.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <unistd.h>

namespace {

using linoria::ObjectKind;

linoria::Document Sample() {
    linoria::Document doc;
    linoria::AddObject(doc, ObjectKind::Line, {10, 20, 110, 70});
    linoria::AddObject(doc, ObjectKind::Ellipse, {150, 40, 210, 90});
    linoria::AddObject(doc, ObjectKind::Circle, {60, 150, 100, 190});
    return doc;
}

linoria::Recovered Read(const std::string& bytes) {
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    return linoria::readRecovery(reader);
}

TEST(RecoveryFileFormat, KeepsTheDrawingAndAnyNameExactly) {
    const linoria::Document doc = Sample();
    for (const std::string& name : {std::string(), std::string("/home/u/plán 1.lnr"),
                                    std::string("/tmp/50%\r\nx\x01\xff.lnr")}) {
        const linoria::Recovered back = Read(linoria::writeRecovery(doc, name));
        EXPECT_EQ(back.FileName, name);
        EXPECT_EQ(linoria::writeProject(back.Doc), linoria::writeProject(doc));
    }
}

TEST(RecoveryFileFormat, RefusesWhatItDidNotWrite) {
    const std::string good = linoria::writeRecovery(Sample(), "a.lnr");
    const std::string bad[] = {
        linoria::writeProject(Sample()),                    // a project, no header
        "Linoria recovery 2\r\n\r\n0\r\n0\r\n0\r\n",        // a later format
        "Linoria recovery 1\r\n%4\r\n0\r\n0\r\n0\r\n",      // half an escape
        "Linoria recovery 1\r\n%zz.lnr\r\n0\r\n0\r\n0\r\n", // not hexadecimal
        good.substr(0, good.size() - 40) + "x\r\n",         // a broken value
    };
    for (const std::string& bytes : bad)
        EXPECT_THROW(Read(bytes), core::InOutError) << bytes;
}

class Recovery : public DrawingWindow {
protected:
    Recovery() { QDir(linoria::RecoveryFile::folder()).removeRecursively(); }
    ~Recovery() override {
        window.reset();
        QDir(linoria::RecoveryFile::folder()).removeRecursively();
    }

    static QString folder() { return linoria::RecoveryFile::folder(); }
    // The files in the state folder, temporaries too.
    static QStringList files() {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QStringList recoveryFiles() {
        return QDir(folder()).entryList({"*.recovery"}, QDir::Files, QDir::Name);
    }

    static void drag(linoria::TForm1& f, QPoint from, QPoint to) {
        f.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
        f.Image3MouseMove(Qt::NoModifier, to.x(), to.y());
        f.Image3MouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    }

    // What the window's recovery file holds once its writes are done.
    static linoria::Recovered written(linoria::TForm1& f) {
        f.Recovery->flush();
        core::TextReader reader =
            core::TextReader::open(QFile::encodeName(f.Recovery->path()).toStdString());
        return linoria::readRecovery(reader);
    }

    // A recovery file as a Linoria killed with this drawing leaves it.
    static QString leaveOrphan(const linoria::Document& doc, const std::string& name) {
        QDir().mkpath(folder());
        const QString path = folder() + "/4242-1-0.recovery";
        writeFile(path, linoria::writeRecovery(doc, name));
        writeFile(folder() + "/4242-1-0.lock", "4242\n");
        return path;
    }
};

TEST_F(Recovery, EveryChangeIsWrittenAndASafeDrawingLeavesNoFile) {
    linoria::TForm1& f = start();
    const QString path = f.Recovery->path();
    EXPECT_FALSE(QFile::exists(path));
    drag(f, {20, 30}, {120, 80});
    EXPECT_EQ(linoria::writeProject(written(f).Doc), linoria::writeProject(f.Editor.Doc));

    // Saved as a project: gone, and the project's name is kept for later.
    const QString project = startup.path("plan.lnr");
    chosen.push_back(ui::FileChoice(project));
    f.Button6Click();
    f.Recovery->flush();
    EXPECT_FALSE(QFile::exists(path));
    drag(f, {20, 130}, {120, 180});
    EXPECT_EQ(written(f).FileName, QFile::encodeName(project).toStdString());
    f.EditUndo();
    EXPECT_EQ(linoria::writeProject(written(f).Doc), startup.read("plan.lnr"));
    // Undone down to nothing: nothing to keep.
    f.EditUndo();
    f.Recovery->flush();
    EXPECT_FALSE(QFile::exists(path));
    f.EditRedo();

    // "Nový" empties the drawing: nothing to keep.
    f.Button4Click();
    f.Recovery->flush();
    EXPECT_FALSE(QFile::exists(path));

    // A clean exit takes the file and the lock.
    drag(f, {20, 30}, {120, 80});
    f.Recovery->flush();
    EXPECT_TRUE(QFile::exists(path));
    window.reset();
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Recovery, WritesComeAtMostOnceASecond) {
    linoria::TForm1& f = start();
    EXPECT_EQ(f.Recovery->nextWriteIn(), -1);
    drag(f, {20, 30}, {120, 80});
    EXPECT_EQ(f.Recovery->nextWriteIn(), 0); // the first change goes at once
    f.Recovery->flush();
    drag(f, {20, 130}, {120, 180});
    // A second later than the last write, less the little time since.
    EXPECT_GT(f.Recovery->nextWriteIn(), 500);
    drag(f, {20, 230}, {120, 280});
    EXPECT_GT(f.Recovery->nextWriteIn(), 500);
    EXPECT_EQ(linoria::writeProject(written(f).Doc), linoria::writeProject(f.Editor.Doc));
}

TEST_F(Recovery, LockFileHoldsTheProcessId) {
    linoria::TForm1& f = start();
    QString lock = f.Recovery->path();
    lock.replace(".recovery", ".lock");
    EXPECT_EQ(readFile(lock), std::to_string(::getpid()) + "\n");
}

TEST_F(Recovery, YesRestoresTheDrawingUnsavedWithItsName) {
    const linoria::Document doc = Sample();
    const QString orphan = leaveOrphan(doc, "/home/u/plans/house.lnr");
    answerYes = true;
    linoria::TForm1& f = start();
    QTest::qWait(0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxTexts()[0].startsWith(
        QString::fromUtf8("Linoria minule nebyla řádně ukončena. Obnovit neuloženou kresbu?\n")));
    EXPECT_TRUE(boxTexts()[0].endsWith("/home/u/plans/house.lnr"));
    EXPECT_EQ(boxes[0].title, QString::fromUtf8("Potvrzení")) << "the language's title";
    EXPECT_EQ(linoria::writeProject(f.Editor.Doc), linoria::writeProject(doc));
    EXPECT_EQ(f.SaveDialog1.FileName, QStringLiteral("/home/u/plans/house.lnr"));
    EXPECT_FALSE(QFile::exists(orphan));
    // One step that Undo takes back, and kept in this window's own file.
    EXPECT_EQ(f.Editor.History.UndoSteps(), 1u);
    EXPECT_EQ(linoria::writeProject(written(f).Doc), linoria::writeProject(doc));
    EXPECT_TRUE(f.Image3->picture() == [&] {
        core::Bitmap b(linoria::TForm1::CanvasDesignWidth, linoria::TForm1::CanvasDesignHeight);
        core::Canvas c(b);
        linoria::RedrawAll(c, doc, b.width(), b.height());
        return b;
    }());
}

// The question's title follows the language as its text does.
TEST_F(Recovery, TheQuestionIsAskedInTheLanguageChosen) {
    linoria::TForm1& f = start();
    QTest::qWait(0);
    f.Image2Click(); // English
    leaveOrphan(Sample(), "");
    answerYes = false;
    f.OfferRecovery();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Confirm"));
    EXPECT_TRUE(boxes[0].text.startsWith("Linoria was not closed properly last time."));
}

// A file that cannot be read (a later format, a passing fault) may still
// hold a drawing: it is kept under another name, never offered again.
TEST_F(Recovery, AnUnreadableFileIsKeptAsideWithAWord) {
    const std::string later = "Linoria recovery 2\r\nnew things\r\n";
    const QString orphan = leaveOrphan(Sample(), "");
    writeFile(orphan, later);
    linoria::TForm1& f = start();
    QTest::qWait(0);
    EXPECT_TRUE(boxes.empty());
    const QString aside = folder() + "/4242-1-0.unreadable";
    EXPECT_EQ(readFile(aside), later);
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_FALSE(QFile::exists(folder() + "/4242-1-0.lock"));
    EXPECT_EQ(f.StatusText,
              QString::fromUtf8("Soubor obnovy nelze přečíst, zůstal uložen jako \"") + aside +
                  "\"");
    window.reset();
    start();
    QTest::qWait(0);
    EXPECT_TRUE(boxes.empty()) << "not offered again";
    EXPECT_EQ(readFile(aside), later);
}

// Locks of Linorias that were killed go at the next start; a lock whose
// process still runs, or that is held, stays.
TEST_F(Recovery, LocksOfEndedProcessesGoAtTheNextStart) {
    QDir().mkpath(folder());
    const QString gone = folder() + "/2147483646-1-0.lock"; // above any process id
    const QString living = folder() + QStringLiteral("/%1-1-0.lock").arg(::getpid());
    writeFile(gone, "2147483646\n");
    writeFile(living, std::to_string(::getpid()) + "\n");
    linoria::TForm1& f = start();
    QTest::qWait(0);
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_TRUE(QFile::exists(living));
    QString own = f.Recovery->path();
    own.replace(".recovery", ".lock");
    EXPECT_TRUE(QFile::exists(own));
    // And a clean exit takes its own lock.
    window.reset();
    EXPECT_FALSE(QFile::exists(own));
}

namespace {
// A write that waits until the test lets it go, as a slow fsync does.
struct HeldWrite {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, released = false, timedOut = false;
};
HeldWrite* held = nullptr;

long heldWrite(int fd, const void* data, std::size_t size) {
    {
        std::unique_lock lock(held->mutex);
        held->entered = true;
        held->changed.notify_all();
        // Only a safety net: the test releases it long before.
        if (!held->changed.wait_for(lock, std::chrono::seconds(10), [] { return held->released; }))
            held->timedOut = true;
    }
    return ::write(fd, data, size);
}
} // namespace

TEST_F(Recovery, TheWindowNeverWaitsForAWriteUnderWay) {
    HeldWrite write;
    held = &write;
    linoria::RecoveryFile file([] { return std::pair{Sample(), std::string("a.lnr")}; });
    core::replaceWriteCall(heldWrite);
    file.changed();
    {
        std::unique_lock lock(write.mutex);
        while (!write.entered) {
            lock.unlock();
            QCoreApplication::processEvents(); // the timer's write starts
            lock.lock();
            write.changed.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
    // Handed over while the write still waits: neither may block.
    file.changed();
    file.discard();
    {
        const std::lock_guard lock(write.mutex);
        write.released = true;
    }
    write.changed.notify_all();
    file.flush();
    core::replaceWriteCall(nullptr);
    held = nullptr;
    EXPECT_FALSE(write.timedOut) << "the window's thread waited for the write";
    EXPECT_FALSE(QFile::exists(file.path())) << "the discard came after the write";
    EXPECT_EQ(file.failures(), 0);
}

TEST_F(Recovery, NoDiscardsIt) {
    leaveOrphan(Sample(), "");
    answerYes = false;
    linoria::TForm1& f = start();
    QTest::qWait(0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(f.Editor.Doc.LineCount, 0);
    EXPECT_TRUE(recoveryFiles().isEmpty());
    EXPECT_TRUE(f.SaveDialog1.FileName == QStringLiteral("*.lnr"));
}

TEST_F(Recovery, TwoRunningWindowsKeepTheirOwnFilesAndAskNothing) {
    linoria::TForm1& first = start();
    drag(first, {20, 30}, {120, 80});
    first.Recovery->flush();
    auto second = std::move(window);
    linoria::TForm1& other = start();
    QTest::qWait(0);
    EXPECT_TRUE(boxes.empty());
    drag(other, {40, 200}, {300, 210});
    EXPECT_NE(first.Recovery->path(), other.Recovery->path());
    EXPECT_EQ(linoria::writeProject(written(first).Doc), linoria::writeProject(first.Editor.Doc));
    EXPECT_EQ(linoria::writeProject(written(other).Doc), linoria::writeProject(other.Editor.Doc));
    EXPECT_EQ(recoveryFiles().size(), 2);
    EXPECT_TRUE(linoria::RecoveryFile::orphans().isEmpty());
}

TEST_F(Recovery, FailedWriteNeverDisturbsTheDrawing) {
    linoria::TForm1& f = start();
    TempFolder elsewhere;
    SaveFaultSetup setup(SaveFault::DiskFull, elsewhere.path(), "lnr", "old");
    std::string drawn;
    core::Bitmap shown;
    {
        const ArmedSaveFault full(setup);
        drag(f, {20, 30}, {120, 80});
        drawn = linoria::writeProject(f.Editor.Doc);
        shown = f.Image3->picture();
        f.Recovery->flush();
    }
    EXPECT_EQ(f.Recovery->failures(), 1);
    EXPECT_EQ(linoria::writeProject(f.Editor.Doc), drawn);
    EXPECT_TRUE(f.Image3->picture() == shown);
    EXPECT_TRUE(boxes.empty());
    // Only the lock: no recovery file, no temporary left half-written.
    EXPECT_EQ(files().size(), 1) << files().join(' ').toStdString();
    // The next change is written again.
    drag(f, {20, 130}, {120, 180});
    EXPECT_EQ(linoria::writeProject(written(f).Doc), linoria::writeProject(f.Editor.Doc));
}

} // namespace
