/*
 * Keeps a copy of the drawing on disk for a start after a crash. A change arms a timer; when it
 * fires, the snapshot is taken on the window's thread and handed to a worker thread, which encodes
 * and saves it. The constructor locks a file beside the copy and holds the lock to the end, which
 * is how orphans tells copies in use from those left behind. The mutex guards the worker's queue
 * and flags; the timer and lastWrite_ belong to the window's thread.
 */
#include "Recovery.h"

#include "RecoveryFile.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

namespace linoria {

namespace {

constexpr auto WriteInterval = std::chrono::milliseconds(1000);
const char* const RecoverySuffix = ".recovery";
const char* const LockSuffix = ".lock";
const char* const UnreadableSuffix = ".unreadable";

// The path must end in ".recovery", as its last 9 characters are cut off unseen: "7-1-0.recovery"
// gives "7-1-0.lock".
QString withSuffix(const QString& recoveryPath, const char* suffix) {
    return recoveryPath.left(recoveryPath.size() - int(qstrlen(RecoverySuffix))) +
           QString::fromLatin1(suffix);
}

QString lockOf(const QString& recoveryPath) {
    return withSuffix(recoveryPath, LockSuffix);
}

// True when the process that the id "<pid>-<time>-<serial>" names has
// ended. A lock file is created before it is locked: the process, not the
// lock alone, tells a lock being made from one left behind.
bool processGone(const QString& lockName) {
    bool ok = false;
    const qint64 pid = lockName.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
    // Signal 0 sends nothing and only tests for the process. ESRCH means there is none; EPERM
    // would mean that it exists under another user. A name without a leading number never counts
    // as gone.
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// True when another open lock file holds the lock: a running Linoria.
bool held(const QString& lockPath) {
    // Without waiting: whatever sits under the name, a FIFO included.
    const int fd =
        ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing lock file counts as not held, so a recovery file without one is still found by
    // orphans.
    if (fd < 0)
        return false;
    // An flock belongs to the open file, not the process, so a lock held by this same process also
    // shows as busy. A lock gained here ends with the close.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

} // namespace

QString RecoveryFile::folder() {
    // A relative XDG path is to be ignored.
    QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/linoria");
}

RecoveryFile::RecoveryFile(Snapshot snapshot) : snapshot_(std::move(snapshot)) {
    // The serial tells apart two objects made by one process in the same millisecond. The pid must
    // stay first, where processGone reads it.
    static std::atomic<int> serial{0};
    const QString id = QStringLiteral("%1-%2-%3")
                           .arg(::getpid())
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .arg(serial++);
    const QString dir = folder();
    path_ = dir + QLatin1Char('/') + id + QString::fromLatin1(RecoverySuffix);
    lockPath_ = lockOf(path_);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { writeNow(); });
    // Without a lock, recovery still works for this run; only another start
    // could not tell the file is in use.
    if (QDir().mkpath(dir)) {
        // Drawings are the user's own.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would
        // hold the lock after this process has ended.
        lockFd_ =
            ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd_ >= 0) {
            ::flock(lockFd_, LOCK_EX | LOCK_NB);
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(lockFd_, 0) != 0 || ::write(lockFd_, pid.data(), pid.size()) < 0) {
                // The pid is for people; the lock is what counts.
            }
        }
    }
}

RecoveryFile::~RecoveryFile() {
    // The order matters: with the timer stopped and the worker idle, no write can bring the file
    // back after its removal. The lock goes last, so no other start takes the file for an orphan
    // meanwhile.
    timer_.stop();
    writer_.waitForDone();
    QFile::remove(path_);
    if (lockFd_ >= 0) {
        QFile::remove(lockPath_);
        ::close(lockFd_);
    }
}

QStringList RecoveryFile::orphans() {
    QDir dir(folder());
    for (const QFileInfo& lock :
         dir.entryInfoList({QStringLiteral("*") + QString::fromLatin1(LockSuffix)}, QDir::Files)) {
        const QString recovery = lock.path() + QLatin1Char('/') + lock.completeBaseName() +
                                 QString::fromLatin1(RecoverySuffix);
        // A lock whose recovery file still exists stays; remove and keepAside take that one away.
        if (!QFile::exists(recovery) && processGone(lock.fileName()) && !held(lock.filePath()))
            QFile::remove(lock.filePath());
    }
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*") + QString::fromLatin1(RecoverySuffix)}, QDir::Files, QDir::Time);
    QStringList found;
    for (const QFileInfo& file : files)
        if (!held(lockOf(file.filePath())))
            found << file.filePath();
    return found;
}

void RecoveryFile::remove(const QString& recoveryPath) {
    QFile::remove(recoveryPath);
    QFile::remove(lockOf(recoveryPath));
}

QString RecoveryFile::keepAside(const QString& recoveryPath) {
    const QString aside = withSuffix(recoveryPath, UnreadableSuffix);
    // QFile::rename does not overwrite, so an existing file of the new name makes it fail and
    // leaves everything in place.
    if (!QFile::rename(recoveryPath, aside))
        return recoveryPath;
    QFile::remove(lockOf(recoveryPath));
    return aside;
}

void RecoveryFile::changed() {
    // The snapshot is taken when the timer fires, so the due write holds this change too.
    // Restarting the timer would let steady drawing put the write off without end.
    if (timer_.isActive())
        return;
    const auto since = std::chrono::steady_clock::now() - lastWrite_;
    // The first write is due at once. Later, 300 ms after a write the wait is 700 ms; after 1500
    // ms it would be -500 and is raised to 0.
    const auto wait = written_ ? std::max<std::chrono::steady_clock::duration>(
                                     WriteInterval - since, std::chrono::milliseconds(0))
                               : std::chrono::steady_clock::duration(0);
    timer_.start(std::chrono::duration_cast<std::chrono::milliseconds>(wait));
}

void RecoveryFile::discard() {
    timer_.stop();
    const std::string path = QFile::encodeName(path_).toStdString();
    // Queued, not done here, so that it follows a write already begun. Not being marked as a
    // write, it is not replaced by a later one.
    writer_.start([path] { ::unlink(path.c_str()); });
}

void RecoveryFile::flush() {
    if (timer_.isActive()) {
        timer_.stop();
        writeNow();
    }
    writer_.waitForDone();
}

void RecoveryFile::writeNow() {
    lastWrite_ = std::chrono::steady_clock::now();
    written_ = true;
    // The copy is taken here; the bytes are made and written on the thread.
    auto [doc, name] = snapshot_();
    // An empty drawing (everything undone) has nothing to restore.
    if (doc.LineCount == 0 && doc.EllipseCount == 0 && doc.CircleCount == 0) {
        discard();
        return;
    }
    writer_.start(
        [this, doc = std::move(doc), name = std::move(name),
         path = QFile::encodeName(path_).toStdString()] {
            // An exception leaving the thread would end the program, so a failure is only counted.
            try {
                core::saveFileAtomically(path, writeRecovery(doc, name));
            } catch (...) {
                ++failures_;
            }
        },
        true);
}

// Jobs still queued are run first, since run returns only on an empty queue.
RecoveryFile::Worker::~Worker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void RecoveryFile::Worker::start(std::function<void()> work, bool write) {
    {
        const std::lock_guard lock(mutex_);
        // Only the last entry may be replaced, and only if it is a write: a removal between two
        // writes keeps its place.
        if (write && !queue_.empty() && queue_.back().write)
            queue_.back().work = std::move(work);
        else
            queue_.push_back({std::move(work), write});
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void RecoveryFile::Worker::waitForDone() {
    std::unique_lock lock(mutex_);
    // The queue is already empty while the last job runs, so busy_ is needed too.
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void RecoveryFile::Worker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, with nothing left to do
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // The job runs without the mutex, so start need not wait for a slow save.
        lock.unlock();
        job.work();
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            done_.notify_all();
    }
}

} // namespace linoria
