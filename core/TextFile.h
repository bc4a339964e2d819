#pragma once
// Text files with the run-time's rules. The whole file is read into memory
// when it is opened (the programs' files are small; a reader never blocks
// half-way). Lines end at CR LF, a lone CR or (native files) a lone LF;
// Ctrl-Z (0x1A) ends the file. Lines are raw 8-bit bytes: decode them with
// CodePage.h when they are shown.

#include "RuntimeError.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace core {

class TextReader {
public:
    // Opens and reads the whole file. Throws InOutError (FileNotFound,
    // AccessDenied, ...) when it cannot be read.
    static TextReader open(const std::string& path);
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

// The whole file's bytes, as they are (no Ctrl-Z rule). Throws InOutError
// as TextReader::open does.
std::string readFileBytes(const std::string& path);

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
// so a failed save leaves an existing file intact. Throws InOutError
// (AccessDenied, DiskWriteError, ...) and removes the temporary on failure.
void saveFileAtomically(const std::string& path, std::string_view bytes);

// The call through which every file above is written (::write). Tests put
// in a file system that fills up, which no user can make on demand; returns
// the call it replaces.
using WriteCall = long (*)(int fd, const void* data, std::size_t size);
WriteCall replaceWriteCall(WriteCall call);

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
    std::string path_;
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
template <class Result, class Read> Result readReportingErrors(const std::string& path, Read read) {
    try {
        TextReader reader = TextReader::open(path);
        return read(reader);
    } catch (const RuntimeError&) {
        Result result;
        result.error = std::current_exception();
        return result;
    }
}

} // namespace core
