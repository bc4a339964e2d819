#pragma once
// The error a reader handed back as a value, or a call raised, in a form a
// test compares.

#include "RuntimeError.h"

#include <exception>
#include <string>

// The code of an input/output error: 0 for no error, -1 for an error that is
// not an input/output error.
inline int errorCode(const std::exception_ptr& error) {
    if (!error)
        return 0;
    try {
        std::rethrow_exception(error);
    } catch (const core::InOutError& e) {
        return e.code();
    } catch (...) {
        return -1;
    }
}

// The message of the run-time error the call raises, or "(no error)".
std::string errorText(auto call) {
    try {
        call();
    } catch (const core::RuntimeError& e) {
        return e.what();
    }
    return "(no error)";
}
