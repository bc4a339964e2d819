/*
 * Builds the errors' message texts and the objects that carry them. InOutError keeps a numeric
 * code beside the text looked up from it, and fromErrno picks that code from a system error. The
 * InputRefused and ConvertError factories put the limit or the offending text into the message.
 * displayText works on a finished message and returns a new string.
 */
#include "RuntimeError.h"

#include <cerrno>

namespace core {

namespace {
std::string inOutText(int code) {
    switch (code) {
    case InOutError::FileNotFound:
        return "File not found";
    case InOutError::InvalidFilename:
        return "Invalid filename";
    case InOutError::TooManyOpenFiles:
        return "Too many open files";
    case InOutError::AccessDenied:
        return "File access denied";
    case InOutError::ReadBeyondEnd:
        return "Read beyond end of file";
    case InOutError::DiskReadError:
        return "Disk read error";
    case InOutError::DiskWriteError:
        return "Disk write error";
    case InOutError::InvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

std::string floatText(FloatError::Kind kind) {
    switch (kind) {
    case FloatError::Overflow:
        return "Floating point overflow";
    case FloatError::ZeroDivide:
        return "Floating point division by zero";
    case FloatError::Invalid:
        break;
    }
    return "Invalid floating point operation";
}
} // namespace

InOutError::InOutError(int code) : RuntimeError(inOutText(code)), code_(code) {}

InOutError InOutError::fromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return InOutError(FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
        return InOutError(AccessDenied);
    case ENAMETOOLONG:
    case EINVAL:
        return InOutError(InvalidFilename);
    case EMFILE:
    case ENFILE:
        return InOutError(TooManyOpenFiles);
    // Unlisted errors count as a disk fault, so the caller's direction decides the code: EIO gives
    // 101 when writing and 100 when reading.
    default:
        return InOutError(writing ? DiskWriteError : DiskReadError);
    }
}

InputRefused InputRefused::notRegular() {
    return InputRefused("Not a regular file");
}

InputRefused InputRefused::tooLarge(std::size_t limit) {
    const bool megabytes = limit % (1024 * 1024) == 0;
    // A whole number of megabytes is shown as such, other limits in kB rounded up: 1500 bytes
    // becomes 2 kB.
    const std::size_t amount = megabytes ? limit / (1024 * 1024) : (limit + 1023) / 1024;
    return InputRefused("File too large (over " + std::to_string(amount) +
                        (megabytes ? " MB)" : " kB)"));
}

ConvertError ConvertError::invalidFloat(const std::string& text) {
    return ConvertError("'" + text + "' is not a valid floating point value");
}

FloatError::FloatError(Kind kind) : RuntimeError(floatText(kind)), kind_(kind) {}

std::string displayText(const std::string& message) {
    // The cast keeps bytes from 0x80 up above '.', so a text ending in a non-ASCII letter gets its
    // stop. A closing ')' sorts below and gets none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace core
