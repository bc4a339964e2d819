#pragma once
// The inputs every reader refuses before it reads a byte, whatever its
// format: a FIFO (which would block an open or a read forever), a device
// that never ends (/dev/zero) and a regular file one byte over the reader's
// limit (sparse, so it costs no disk). A reader's test runs each row:
//
//   for (const RefusedInputRow& row : RefusedInputs) {
//       SCOPED_TRACE(row.tag);
//       const std::string path = makeRefusedInput(row.input, folder, limit);
//       ... read path: the error is refusedText(row.input, limit) ...
//   }

#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

enum class RefusedInput { Fifo, EndlessDevice, Oversized };

struct RefusedInputRow {
    const char* tag;
    RefusedInput input;
};

inline const RefusedInputRow RefusedInputs[] = {
    {"a FIFO without a writer", RefusedInput::Fifo},
    {"an endless device", RefusedInput::EndlessDevice},
    {"a file one byte over the limit", RefusedInput::Oversized},
};

// Makes the input in `folder` (the device is /dev/zero itself) and returns
// its path.
inline std::string makeRefusedInput(RefusedInput input, const std::string& folder,
                                    std::size_t limit) {
    switch (input) {
    case RefusedInput::Fifo: {
        const std::string path = folder + "/fifo";
        ::unlink(path.c_str());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    case RefusedInput::EndlessDevice:
        return "/dev/zero";
    case RefusedInput::Oversized:
        break;
    }
    const std::string path = folder + "/oversized";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, off_t(limit) + 1), 0);
    ::close(fd);
    return path;
}

// The one-line error a reader gives for the input.
inline std::string refusedText(RefusedInput input, std::size_t limit) {
    return input == RefusedInput::Oversized ? core::InputRefused::tooLarge(limit).what()
                                            : core::InputRefused::notRegular().what();
}
