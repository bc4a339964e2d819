#pragma once
// The run-time's errors. A handler that does not catch them stops where they
// were raised; the platform layer shows their text in the box for unhandled
// errors (with a full stop added, see displayText). Everything the handler
// changed before the error stays.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace core {

class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input/output errors of text and binary files, with the run-time's texts.
class InOutError : public RuntimeError {
public:
    enum Code {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        ReadBeyondEnd = 38,
        DiskReadError = 100,
        DiskWriteError = 101,
        InvalidNumericInput = 106,
    };
    explicit InOutError(int code);
    int code() const { return code_; }
    // Maps an errno value of a failed open/read/write to the run-time's code.
    static InOutError fromErrno(int err, bool writing);

private:
    int code_;
};

// A file a reader will not take in, found before anything is read: a FIFO
// or a device such as /dev/zero ("Not a regular file"), or a file
// larger than the reader's limit ("File too large (over N kB)").
class InputRefused : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
    static InputRefused notRegular();
    static InputRefused tooLarge(std::size_t limit);
};

// "'%s' is not a valid floating point value"
class ConvertError : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
    static ConvertError invalidFloat(const std::string& text);
};

// "Floating point overflow", "Floating point division by zero",
// "Invalid floating point operation".
class FloatError : public RuntimeError {
public:
    enum Kind { Overflow, ZeroDivide, Invalid };
    explicit FloatError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The message as the box for unhandled errors shows it: a full stop is added
// when the text ends in a character that sorts after '.'.
std::string displayText(const std::string& message);

} // namespace core
