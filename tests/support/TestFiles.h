#pragma once
// Files written for a test and read back byte for byte, and the full disk
// that makes a program's write fail half-way.

#include <sys/resource.h>

#include <string>
#include <vector>

// The lines, each ended by `end`.
std::string joinLines(const std::vector<std::string>& lines, const std::string& end);
// The lines as both programs write them: each ended by CR LF.
std::string crlf(const std::vector<std::string>& lines);
std::string repeat(const std::string& piece, int times);

// A file's bytes, or "<missing>" when it cannot be read, so that no expected
// text matches a file that is not there.
std::string readFile(const std::string& path);
// Creates or replaces a file with the bytes; a failure fails the test.
void writeFile(const std::string& path, const std::string& bytes);

// While it lives, every write beyond `bytes` into a file fails, for any user,
// as on a disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
