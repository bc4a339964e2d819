/*
 * Reads files through a checked descriptor, splits text into lines and tokens, and replaces files
 * through a temporary. TextReader holds the bytes and moves one position forward through them.
 * AtomicFile creates the temporary beside the target, takes writes and seeks, and puts it in place
 * on commit; destroyed before that, it removes the temporary and leaves the target alone. Open
 * temporaries are listed under a mutex, so that exitRemovingTemporaries can delete them when no
 * destructors will run.
 */
#include "TextFile.h"

#include "AbruptExit.h"

#include "RuntimeError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
constexpr char kCtrlZ = '\x1A';

bool isSeparator(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // separators.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

long systemWrite(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

// Background saves (an export, a recovery file) write while a test may put
// in another call.
std::atomic<WriteCall> writeCall{systemWrite};

int systemMode(int fd, unsigned mode) {
    return ::fchmod(fd, mode_t(mode));
}

std::atomic<ModeCall> modeCall{systemMode};

// The file a save replaces: a symbolic link is followed, link by link, to the
// file it names, so that the link stays and its target gets the bytes.
std::string saveTarget(const std::string& path) {
    std::string target = path;
    bool linked = false;
    // The bound ends a cycle of links, which is then reported as ELOOP.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (linked && errno == ENOENT)
                throw DanglingLink(target);
            return target; // a new file, or the open reports the fault
        }
        if (!S_ISLNK(st.st_mode))
            return target;
        // Some file systems give a link's size as 0; PATH_MAX stands in then.
        std::string link(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            throw InOutError::fromErrno(errno, true);
        link.resize(std::size_t(n));
        // A relative link counts from the folder that holds the link, not from the current one.
        target = link.starts_with('/') ? link : directoryOf(target) + "/" + link;
        linked = true;
    }
    throw InOutError::fromErrno(ELOOP, true);
}

void writeAll(int fd, const char* p, std::size_t size) {
    while (size > 0) {
        const long n = writeCall.load()(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno(errno, true);
        }
        // A call may write less than asked; the loop goes on with the rest.
        p += n;
        size -= std::size_t(n);
    }
}

// The temporaries of the AtomicFiles open now, for exitRemovingTemporaries.
std::mutex temporariesMutex;
// Callers hold temporariesMutex, since the set itself has no lock.
std::set<std::string>& openTemporaries() {
    static std::set<std::string> paths;
    return paths;
}

void noteTemporary(const std::string& path, bool open) {
    const std::lock_guard lock(temporariesMutex);
    if (open)
        openTemporaries().insert(path);
    else
        openTemporaries().erase(path);
}

// A temporary beside `path` under a fresh name, created with 0666 so that
// the kernel applies the process's umask (and a folder's default ACL) as it
// does for any new file. Reading the umask would mean setting it: for that
// instant every file another thread creates would be world-writable.
int createTemporaryBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> serial{0};
    const std::string folder = directoryOf(path);
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned long long tag = (static_cast<unsigned long long>(entropy()) << 16) ^
                                       serial.fetch_add(1) ^
                                       static_cast<unsigned long long>(::getpid());
        char name[32];
        std::snprintf(name, sizeof name, "/.~save-%012llx", tag & 0xFFFFFFFFFFFFull);
        tempPath = folder + name;
        // O_EXCL makes an existing name fail with EEXIST instead of opening that file; the loop
        // then tries another. A different error ends the search, with errno left for the caller.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

InputFile::InputFile(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; the type is checked
    // afterwards on the descriptor, so it is that of the file actually read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throw InOutError::fromErrno(errno, false);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        throw InOutError::fromErrno(err, false);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        // A folder fails as the run-time's open of one does.
        if (S_ISDIR(st.st_mode))
            throw InOutError(InOutError::AccessDenied);
        throw InputRefused::notRegular();
    }
    size_ = std::uint64_t(st.st_size);
}

InputFile::~InputFile() {
    ::close(fd_);
}

std::string InputFile::readAll(std::size_t limit) {
    if (size_ > limit)
        throw InputRefused::tooLarge(limit);
    // One byte past the limit is asked for, so that a file that has grown since size_ was taken is
    // noticed.
    std::string data = readAt(0, limit + 1);
    if (data.size() > limit)
        throw InputRefused::tooLarge(limit);
    return data;
}

std::string InputFile::readAt(std::uint64_t offset, std::size_t size) {
    // Grown as bytes come, so a large `size` costs nothing for a small file.
    std::string data;
    char buf[65536];
    while (data.size() < size) {
        const std::size_t want = std::min(sizeof buf, size - data.size());
        // pread takes its own offset and leaves the descriptor's position alone; data.size() moves
        // the offset on after short reads.
        const ssize_t n = ::pread(fd_, buf, want, off_t(offset + data.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno(errno, false);
        }
        if (n == 0)
            break;
        data.append(buf, std::size_t(n));
    }
    return data;
}

TextReader::TextReader(std::string bytes) : data_(std::move(bytes)) {
    const auto z = data_.find(kCtrlZ);
    end_ = z == std::string::npos ? data_.size() : z;
}

std::string readFileBytes(const std::string& path, std::size_t limit) {
    return InputFile(path).readAll(limit);
}

TextReader TextReader::open(const std::string& path, std::size_t limit) {
    return TextReader(readFileBytes(path, limit));
}

TextReader TextReader::fromBytes(std::string bytes) {
    return TextReader(std::move(bytes));
}

bool TextReader::eof() const {
    return pos_ >= end_;
}

std::string TextReader::readLine() {
    std::size_t i = pos_;
    while (i < end_ && data_[i] != '\r' && data_[i] != '\n')
        ++i;
    std::string line = data_.substr(pos_, i - pos_);
    pos_ = i;
    skipRestOfLine();
    return line;
}

void TextReader::skipRestOfLine() {
    while (pos_ < end_ && data_[pos_] != '\r' && data_[pos_] != '\n')
        ++pos_;
    if (pos_ < end_ && data_[pos_] == '\r') {
        ++pos_;
        if (pos_ < end_ && data_[pos_] == '\n')
            ++pos_;
    } else if (pos_ < end_ && data_[pos_] == '\n') {
        ++pos_;
    }
}

std::string_view TextReader::readTokenLine() {
    // Line ends are separators too, so blank lines before the token are skipped.
    while (pos_ < end_ && isSeparator(data_[pos_]))
        ++pos_;
    const std::size_t start = pos_;
    while (pos_ < end_ && !isSeparator(data_[pos_]))
        ++pos_;
    // The view points into data_ and lasts only as long as the reader's bytes stay put.
    const std::string_view token = std::string_view(data_).substr(start, pos_ - start);
    skipRestOfLine();
    return token;
}

std::int32_t TextReader::readIntegerLine() {
    const std::string_view token = readTokenLine();
    if (token.empty())
        return 0;
    std::int32_t v = 0;
    if (!parseInteger32(token, v))
        throw InOutError(InOutError::InvalidNumericInput);
    return v;
}

bool parseInteger32(std::string_view token, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size())
        return false;
    long long v = 0;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Checked at each digit, so v cannot overflow. INT_MAX + 1 passes for now because
        // -2147483648 is valid; without the minus sign the test below refuses it.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

void TextWriter::writeLine(std::string_view line) {
    data_.append(line);
    data_.append("\r\n");
}

AtomicFile::AtomicFile(const std::string& path) : path_(saveTarget(path)) {
    std::string tempPath;
    const int fd = createTemporaryBeside(path_, tempPath);
    if (fd < 0)
        throw InOutError::fromErrno(errno, true);
    // A file being replaced keeps its permissions.
    struct stat st {};
    // When no file exists yet, stat fails and the mode given by the umask stays. An error here
    // must clean up by hand, since the destructor does not run for a constructor that throws.
    if (::stat(path_.c_str(), &st) == 0 && modeCall.load()(fd, st.st_mode & 07777) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        throw InOutError::fromErrno(err, true);
    }
    fd_ = fd;
    tempPath_ = tempPath;
    noteTemporary(tempPath_, true);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0)
        ::close(fd_);
    // commit empties tempPath_, so this removes only the temporary of a save that was not
    // finished.
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        noteTemporary(tempPath_, false);
    }
}

void AtomicFile::write(const void* data, std::size_t size) {
    writeAll(fd_, static_cast<const char*>(data), size);
}

void AtomicFile::seek(std::uint64_t offset) {
    if (::lseek(fd_, off_t(offset), SEEK_SET) < 0)
        throw InOutError::fromErrno(errno, true);
}

void AtomicFile::commit() {
    // The bytes must reach the disk before the rename, or a crash could leave the new name with
    // incomplete contents. EINVAL comes from files that do not support syncing.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        throw InOutError::fromErrno(errno, true);
    const int fd = fd_;
    // Given up before the close, so that the destructor does not close the same number again when
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0)
        throw InOutError::fromErrno(errno, true);
    // rename swaps the name in one step: other processes see the old file or the new one. It needs
    // both on one file system, hence the temporary beside the target.
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0)
        throw InOutError::fromErrno(errno, true);
    noteTemporary(tempPath_, false);
    tempPath_.clear();
}

void exitRemovingTemporaries(int status) {
    // Held to the end: no new temporary can appear after the removal.
    temporariesMutex.lock();
    for (const std::string& path : openTemporaries())
        ::unlink(path.c_str());
    ::_exit(status);
}

void saveFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

WriteCall replaceWriteCall(WriteCall call) {
    // A null call puts the system's own back; the result is the one replaced.
    return writeCall.exchange(call ? call : systemWrite);
}

ModeCall replaceModeCall(ModeCall call) {
    return modeCall.exchange(call ? call : systemMode);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to nothing does not count; devices and FIFOs do.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string joinStartupPath(const std::string& directory, std::string_view name) {
    // No '/' is added between the two, so one of them has to bring it.
    std::string out = directory;
    for (char c : name)
        out.push_back(c == '\\' ? '/' : c);
    return out;
}

} // namespace core
