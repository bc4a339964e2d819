#pragma once
// The ways a save can fail, shared by the save tests of every writer (both
// programs' windows, vortexa-render, the exports). A writer's test runs its
// save once per row:
//
//   for (const SaveFaultRow& row : SaveFaults) {
//       SCOPED_TRACE(row.tag);
//       SaveFaultSetup setup(row.fault, folder, "png", oldBytes);
//       if (setup.skipped())
//           continue;               // said why on stderr
//       const auto before = snapshot(folder);
//       {
//           const ArmedSaveFault armed(setup);
//           ... save to setup.name() ...
//       }
//       ... expect row.message, snapshot(folder) == before, a good save ...
//   }

#include "TempFolder.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

enum class SaveFault { FileSizeLimit, DiskFull, ReadOnlyFolder, MissingFolder, FolderInTheWay };

struct SaveFaultRow {
    const char* tag;
    SaveFault fault;
    const char* message; // the error box's text; a command line drops the '.'
};

inline const SaveFaultRow SaveFaults[] = {
    {"a file-size limit stops the write", SaveFault::FileSizeLimit, "Disk write error."},
    {"the file system fills up while writing", SaveFault::DiskFull, "Disk write error."},
    {"the folder is read-only, even to root", SaveFault::ReadOnlyFolder, "File access denied."},
    {"the folder does not exist", SaveFault::MissingFolder, "File not found."},
    {"a folder has the file's name", SaveFault::FolderInTheWay, "File access denied."},
};

// How many bytes of a save get written before a file-size limit or a full
// file system stops it: the header, not the whole file.
constexpr std::size_t SaveFaultBytesThatFit = 16;

// Lays out `folder` for a fault: an old file "old.EXT" holding `oldBytes`
// (to be overwritten, where the fault lets the name be a file), a name in a
// folder that is not there, or a name that a folder holds.
//
// A read-only folder is the immutable attribute (chattr +i), which stops
// root too, where the file system and the capabilities allow it; without
// them, an ordinary user gets a folder without write permission, and root
// skips the row (chmod does not stop root).
class SaveFaultSetup {
public:
    SaveFaultSetup(SaveFault fault, const QString& folder, const QString& extension,
                   const std::string& oldBytes);
    ~SaveFaultSetup();
    SaveFaultSetup(const SaveFaultSetup&) = delete;
    SaveFaultSetup& operator=(const SaveFaultSetup&) = delete;

    QString name() const { return name_; }
    bool skipped() const { return skipped_; }

private:
    friend class ArmedSaveFault;
    void makeReadOnly(bool on);

    SaveFault fault_;
    QString folder_, name_;
    bool skipped_ = false;
    bool immutable_ = false; // chattr rather than chmod
};

// The fault in force while it lives: a file-size limit (SIGXFSZ ignored, so
// the write fails with EFBIG), a file system that fills up (ENOSPC, through
// core::replaceWriteCall), or the read-only folder.
class ArmedSaveFault {
public:
    explicit ArmedSaveFault(SaveFaultSetup& setup);
    ~ArmedSaveFault();
    ArmedSaveFault(const ArmedSaveFault&) = delete;
    ArmedSaveFault& operator=(const ArmedSaveFault&) = delete;

private:
    SaveFaultSetup& setup_;
    std::optional<FileSizeLimit> limit_;
};
