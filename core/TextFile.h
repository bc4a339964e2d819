#pragma once
// Text files with the run-time's rules. The whole file is read into memory
// when it is opened (the programs' files are small; a reader never blocks
// half-way), after InputFile's checks: only a regular file within the
// reader's limit is read. Lines end at CR LF, a lone CR or (native files) a lone LF;
// Ctrl-Z (0x1A) ends the file. Lines are raw 8-bit bytes: decode them with
// CodePage.h when they are shown.

#include "RuntimeError.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace core {

// The limit of a reader that names none: above the largest file either
// program writes (a full Linoria project is about 6 MB).
inline constexpr std::size_t MaxTextFileBytes = std::size_t(16) << 20;

// A file a reader may take in, checked before a byte is read: opened without
// waiting (a FIFO with no writer never blocks) and refused unless it is a
// regular file, so that a FIFO or a device such as /dev/zero is never read. Every reader of the
// programs' files goes through here.
class InputFile {
public:
    // Throws InOutError when the file cannot be opened (FileNotFound, ...;
    // AccessDenied for a folder) and InputRefused::notRegular for anything
    // else that is not a regular file.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::uint64_t size() const { return size_; }
    // The whole file, refused (InputRefused::tooLarge) when it holds more
    // than `limit` bytes; at most limit + 1 bytes are read, so a file that
    // grows while it is read is refused too.
    std::string readAll(std::size_t limit);
    // Up to `size` bytes from `offset`; fewer at the end of the file.
    std::string readAt(std::uint64_t offset, std::size_t size);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

class TextReader {
public:
    // Opens and reads the whole file. Throws InOutError (FileNotFound,
    // AccessDenied, ...) when it cannot be read, InputRefused for a file
    // that is not regular or holds more than `limit` bytes.
    static TextReader open(const std::string& path, std::size_t limit = MaxTextFileBytes);
    // A reader over bytes already in memory (tests, fuzzers).
    static TextReader fromBytes(std::string bytes);

    // True at the end of the data or at a Ctrl-Z.
    bool eof() const;

    // Reads up to the next line end and consumes it; "" at the end.
    std::string readLine();

    // Readln of a whole number: skips blanks, tabs and line ends, reads up to
    // the next blank or control character, then consumes the rest of the
    // line. Returns 0 at the end of the file. A token that is not a decimal
    // 32-bit signed whole number (optional sign) throws
    // InOutError(InvalidNumericInput).
    std::int32_t readIntegerLine();

    // The token a Readln of a number would see (skipping blanks, tabs and
    // line ends, ending at a blank or control character); consumes the rest
    // of the line. "" at the end of the file. The view lives as long as the
    // reader.
    std::string_view readTokenLine();

    // Byte offset of the next read (for tests).
    std::size_t position() const { return pos_; }

private:
    explicit TextReader(std::string bytes);
    std::size_t end() const { return end_; }
    void skipRestOfLine();

    std::string data_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0; // first Ctrl-Z or size
};

// The whole file's bytes, as they are (no Ctrl-Z rule). Throws as
// TextReader::open does.
std::string readFileBytes(const std::string& path, std::size_t limit = MaxTextFileBytes);

// Parses a whole-number token as the run-time does; false when invalid.
bool parseInteger32(std::string_view token, std::int32_t& out);

// Collects lines ended by CR LF; save() writes them safely.
class TextWriter {
public:
    void writeLine(std::string_view line);
    const std::string& bytes() const { return data_; }

private:
    std::string data_;
};

// Writes bytes to a temporary file beside `path` and renames it over `path`,
// so a failed save leaves an existing file intact. A `path` that is a
// symbolic link keeps it: the link is followed and its target is written
// the same way (the temporary beside the target). Throws InOutError
// (AccessDenied, DiskWriteError, ...) and removes the temporary on failure;
// a link whose target does not exist throws DanglingLink.
void saveFileAtomically(const std::string& path, std::string_view bytes);

// The call through which every file above is written (::write). Tests put
// in a file system that fills up, which no user can make on demand; returns
// the call it replaces.
using WriteCall = long (*)(int fd, const void* data, std::size_t size);
WriteCall replaceWriteCall(WriteCall call);
// The same for the call that gives a temporary the permissions of the file
// it replaces (::fchmod), which some file systems refuse.
using ModeCall = int (*)(int fd, unsigned mode);
ModeCall replaceModeCall(ModeCall call);

// A save whose path is a symbolic link to nothing: creating the target
// through the link would put a file where the user may not expect one.
class DanglingLink : public RuntimeError {
public:
    explicit DanglingLink(const std::string& target)
        : RuntimeError("The link's target \"" + target + "\" does not exist") {}
};

// For writers that produce their output piece by piece (large bitmaps): the
// temporary is created at construction and renamed by commit(); destruction
// without commit removes it.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    void write(const void* data, std::size_t size);
    // The next write goes to `offset` bytes from the start, for a file
    // filled out of order.
    void seek(std::uint64_t offset);
    void commit();

private:
    std::string path_; // the file replaced: a link's target
    std::string tempPath_;
    int fd_ = -1;
};

// True when a regular file (or anything openable) exists at path.
bool fileExists(const std::string& path);

// Joins the start-up directory and a fixed name that begins with a
// backslash; every backslash of the name becomes the native separator.
std::string joinStartupPath(const std::string& directory, std::string_view name);

// Opens path and reads it with read(reader), for a Result that reports the
// run-time error it met in its `error` (a std::exception_ptr) beside what
// was read before it. An error opening the file comes back the same way, so
// both programs' language files report every failure alike.
template <class Result, class Read>
Result readReportingErrors(const std::string& path, Read read,
                           std::size_t limit = MaxTextFileBytes) {
    try {
        TextReader reader = TextReader::open(path, limit);
        return read(reader);
    } catch (const RuntimeError&) {
        Result result;
        result.error = std::current_exception();
        return result;
    }
}

} // namespace core
