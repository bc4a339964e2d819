#pragma once
// What the project file targets (project and recovery files) share.

#include "Document.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace fuzzing {

// Past the end of the file the reader fills fresh entries, so a few bytes
// may claim ten thousand of them. Every value of the file lies in the first
// (values / 6) entries; the round trip keeps one fresh entry after those,
// which checks all that the ten thousandth would, at a hundredth of the cost
// (a full table's round trip is a unit test).
inline int fileEntries(const std::string& bytes) {
    const auto values = std::count(bytes.begin(), bytes.end(), '\r') +
                        std::count(bytes.begin(), bytes.end(), '\n') + 1;
    return int(std::min<std::ptrdiff_t>(values / 6 + 2, linoria::TableCapacity));
}

// Past a kilobyte an input only repeats entries of the kinds it already has,
// at a cost that grows with its length.
inline constexpr std::size_t LongestInput = 1024;

} // namespace fuzzing
