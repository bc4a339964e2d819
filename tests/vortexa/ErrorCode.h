#pragma once
// The code of the input/output error a reader handed back as a value.

#include "RuntimeError.h"

#include <exception>

// 0 for no error, -1 for an error that is not an input/output error.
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
