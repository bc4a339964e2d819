/*
 * Builds test texts, moves whole files in binary mode so that CR LF survives, and lowers the
 * process's file-size limit for a scope.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

std::string joinLines(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

std::string crlf(const std::vector<std::string>& lines) {
    return joinLines(lines, "\r\n");
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffer, so a write that fails only then is still seen by good().
    out.close();
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    // SIGXFSZ ends the process by default; ignored, the oversized write returns an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved_;
    // Only the soft limit drops; the hard limit stays, so the destructor can raise it again
    // without privileges.
    tiny.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
}
