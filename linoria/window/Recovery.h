#pragma once
// The recovery file of one running window: after every change the drawing
// is written, at most once a second and on a thread of its own, through the
// same atomic save as projects, to "<id>.recovery" in the user's state
// folder ($XDG_STATE_HOME/linoria, else ~/.local/state/linoria). A lock file
// "<id>.lock" holding the process id is locked (flock) as long as the
// window lives, so a recovery file whose lock nobody holds was left by a
// Linoria that ended without cleaning up. The lock file goes with the
// window, and one a killed Linoria left goes at a later start. A failed
// write is dropped without a word: the drawing on screen is what the user
// works with, and the next change tries again.

#include "Document.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace linoria {

class RecoveryFile {
public:
    // What is written when the time comes: the drawing and the name of the
    // project file it belongs to (local path bytes, empty for none).
    using Snapshot = std::function<std::pair<Document, std::string>()>;

    explicit RecoveryFile(Snapshot snapshot);
    // A clean exit: waits for the writes and removes both files.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    static QString folder();
    // Recovery files whose lock no running Linoria holds, newest first. Lock
    // files left without a recovery file by a Linoria that has ended (its
    // process is gone) are removed on the way.
    static QStringList orphans();
    // Removes a recovery file and its lock.
    static void remove(const QString& recoveryPath);
    // A recovery file that cannot be read is never deleted (a newer format,
    // a passing read error): it is renamed to "<id>.unreadable", which is
    // never offered, and its lock removed. Returns the new name, or the old
    // one when the rename failed.
    static QString keepAside(const QString& recoveryPath);

    // The drawing changed: a write is due within a second of the last (an
    // empty drawing removes the file instead).
    void changed();
    // The drawing is safe elsewhere (saved, or emptied by New): the file
    // goes, after any write already under way.
    void discard();
    // Writes a due change now and waits for every write (tests, the
    // end-to-end helper).
    void flush();

    QString path() const { return path_; }
    // Milliseconds until the due write, -1 when none is due.
    int nextWriteIn() const { return timer_.isActive() ? timer_.remainingTime() : -1; }
    // Writes that failed, since the start.
    int failures() const { return failures_; }

private:
    void writeNow();

    Snapshot snapshot_;
    QString path_, lockPath_;
    int lockFd_ = -1;
    // Writes and removals run one at a time, in order, on a thread of their
    // own; handing one over never waits, so a slow fsync never stalls the
    // window. A write still waiting when a newer one comes is dropped for
    // it (each holds the whole drawing), so the queue stays short. Standard
    // threads rather than Qt's pool: ThreadSanitizer sees their hand-over,
    // which Qt's uninstrumented pool hides from it.
    class Worker {
    public:
        Worker() = default;
        ~Worker();
        Worker(const Worker&) = delete;
        Worker& operator=(const Worker&) = delete;
        // `write`: a whole snapshot, which supersedes a write not yet begun.
        void start(std::function<void()> work, bool write = false);
        void waitForDone();

    private:
        void run();

        struct Job {
            std::function<void()> work;
            bool write = false;
        };
        std::mutex mutex_;
        std::condition_variable wake_, done_;
        std::deque<Job> queue_;
        bool busy_ = false, stopping_ = false;
        std::thread thread_; // started by the first job
    };
    Worker writer_;
    QTimer timer_;
    std::chrono::steady_clock::time_point lastWrite_{};
    bool written_ = false; // lastWrite_ holds a write
    std::atomic<int> failures_{0};
};

} // namespace linoria
