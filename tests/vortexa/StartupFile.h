#pragma once
// The parameter file the explorer saves right after start-up (384 x 384
// image, decimal comma): the base that file tests vary.

#include <string>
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
