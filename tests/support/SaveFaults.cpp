/*
 * Makes a save fail in a chosen way and puts the surroundings back afterwards. SaveFaultSetup
 * prepares the files while the folder can still be written; ArmedSaveFault then switches the fault
 * on for its own lifetime. It keeps a reference to the setup, so the setup must outlive it. The
 * full disk is played by a replaced write call that counts down spaceLeft, which is shared by the
 * whole process, so only one such fault can be armed at a time.
 */
#include "SaveFaults.h"

#include "TextFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or clears the immutable attribute of a folder; false when the file
// system or the process's capabilities do not allow it.
bool setImmutable(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags were read first so that only the immutable bit changes and the folder's other
        // attributes survive.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

std::size_t spaceLeft = 0;

// A file system with SaveFaultBytesThatFit bytes free: writes take what
// fits, then fail as a full disk does.
long fillingWrite(int fd, const void* data, std::size_t size) {
    if (spaceLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    // A request larger than the space left is written short: with 10 bytes left, a write of 30
    // returns at most 10, and once nothing is left the next call fails with ENOSPC.
    const long n = ::write(fd, data, std::min(size, spaceLeft));
    if (n > 0)
        spaceLeft -= std::size_t(n);
    return n;
}

} // namespace

SaveFaultSetup::SaveFaultSetup(SaveFault fault, const QString& folder, const QString& extension,
                               const std::string& oldBytes)
    : fault_(fault), folder_(folder), name_(folder + "/old." + extension) {
    switch (fault) {
    case SaveFault::FileSizeLimit:
    case SaveFault::DiskFull:
        writeFile(name_, oldBytes);
        break;
    case SaveFault::ReadOnlyFolder:
        writeFile(name_, oldBytes);
        // Set and cleared at once: this only learns whether the attribute can be used, and the
        // folder stays writable until the fault is armed.
        immutable_ = setImmutable(folder_, true) && setImmutable(folder_, false);
        if (!immutable_ && ::geteuid() == 0) {
            skipped_ = true;
            std::cerr << "[  SKIPPED ] read-only folder: the file system of "
                      << folder.toStdString()
                      << " has no immutable attribute (or the capability to set it is missing),"
                         " and a folder without write permission does not stop root\n";
        }
        break;
    case SaveFault::MissingFolder:
        // The folder "missing" is never created, so the file has no place to go.
        name_ = folder + "/missing/new." + extension;
        break;
    case SaveFault::FolderInTheWay:
        // A folder with something in it takes the very name the save wants.
        EXPECT_TRUE(QDir(folder).mkpath("old." + extension + "/inside"));
        break;
    }
}

SaveFaultSetup::~SaveFaultSetup() {
    if (fault_ == SaveFault::ReadOnlyFolder && !skipped_)
        makeReadOnly(false); // the temporary folder must go
}

// Uses the means the constructor found to work, so switching on and off act on the same thing;
// chmod serves where the attribute is not available.
void SaveFaultSetup::makeReadOnly(bool on) {
    if (immutable_)
        EXPECT_TRUE(setImmutable(folder_, on));
    else
        EXPECT_EQ(::chmod(QFile::encodeName(folder_).constData(), on ? 0555 : 0755), 0);
}

ArmedSaveFault::ArmedSaveFault(SaveFaultSetup& setup) : setup_(setup) {
    switch (setup.fault_) {
    case SaveFault::FileSizeLimit:
        limit_.emplace(SaveFaultBytesThatFit);
        break;
    case SaveFault::DiskFull:
        // Filled before the call is replaced, since an earlier fault may have left the counter at
        // zero.
        spaceLeft = SaveFaultBytesThatFit;
        core::replaceWriteCall(fillingWrite);
        break;
    case SaveFault::ReadOnlyFolder:
        setup.makeReadOnly(true);
        break;
    case SaveFault::MissingFolder:
    case SaveFault::FolderInTheWay:
        break;
    }
}

ArmedSaveFault::~ArmedSaveFault() {
    if (setup_.fault_ == SaveFault::DiskFull)
        core::replaceWriteCall(nullptr);
    else if (setup_.fault_ == SaveFault::ReadOnlyFolder)
        setup_.makeReadOnly(false);
}
