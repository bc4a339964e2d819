#pragma once
// The parameter file the explorer saves right after start-up (384 x 384
// image, decimal comma): the base that file tests vary.

#include "TestFiles.h"

#include <string>
#include <utility>
#include <vector>

inline const std::vector<std::string> StartupFileLines = {"30",
                                                          "0",
                                                          "-0,76",
                                                          "TRUE",
                                                          "FALSE",
                                                          "FALSE",
                                                          "-2,5",
                                                          "2,3",
                                                          "-2,4",
                                                          "2,4",
                                                          "192",
                                                          "192",
                                                          "140,159999999916",
                                                          "384",
                                                          "384"};

// The same lines with some of them (numbered from 1) replaced.
inline std::vector<std::string>
startupFileWith(const std::vector<std::pair<int, std::string>>& changes) {
    std::vector<std::string> lines = StartupFileLines;
    for (const auto& [number, text] : changes)
        lines[number - 1] = text;
    return lines;
}

// The file's bytes, as the explorer writes it.
inline std::string parameterFile(const std::vector<std::pair<int, std::string>>& changes = {}) {
    return crlf(startupFileWith(changes));
}
