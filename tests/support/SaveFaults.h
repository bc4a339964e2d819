#pragma once
// The ways a save can fail half-way, shared by both programs' save tests.

#include "TempFolder.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <string>

enum class SaveFault { DiskFull, MissingFolder, FolderInTheWay };

struct SaveFaultRow {
    const char* tag;
    SaveFault fault;
    const char* message;
};

inline const SaveFaultRow SaveFaults[] = {
    {"the disk fills up while writing", SaveFault::DiskFull, "Disk write error."},
    {"the folder does not exist", SaveFault::MissingFolder, "File not found."},
    {"a folder has the file's name", SaveFault::FolderInTheWay, "File access denied."},
};

// Lays out `folder` for a fault and returns the name to save under: an old
// file holding `oldBytes` (to be overwritten on a full disk), a name in a
// folder that is not there, or a name that a folder holds.
inline QString prepareSaveFault(SaveFault fault, const QString& folder, const QString& extension,
                                const std::string& oldBytes) {
    const QString name = folder + "/old." + extension;
    switch (fault) {
    case SaveFault::DiskFull:
        writeFile(name, oldBytes);
        return name;
    case SaveFault::MissingFolder:
        return folder + "/missing/new." + extension;
    case SaveFault::FolderInTheWay:
        EXPECT_TRUE(QDir(folder).mkpath("old." + extension + "/inside"));
        return name;
    }
    return name;
}
