/*
 * Fills and lists a temporary folder for a test and reads a whole folder tree into a map, so that
 * two snapshots can be compared with ==. The QString overloads only convert the path for the
 * std::string versions.
 */
#include "TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

TempFolder::TempFolder() {
    EXPECT_TRUE(dir_.isValid());
}

void TempFolder::write(const QString& name, const std::string& bytes) const {
    writeFile(file(name), bytes);
}

void TempFolder::copyFrom(const QString& source, const QStringList& names) const {
    // QFile::copy does not overwrite, so a name already in the folder fails the test.
    for (const QString& name : names)
        EXPECT_TRUE(QFile::copy(source + "/" + name, path(name))) << name.toStdString();
}

QStringList TempFolder::names() const {
    return QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::string readFile(const QString& path) {
    return readFile(path.toStdString());
}

void writeFile(const QString& path, const std::string& bytes) {
    writeFile(path.toStdString(), bytes);
}

std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A marker stands for a folder or an unreadable file, so either still has an entry to
        // compare.
        entries[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir()
                ? QByteArray("<folder>")
                : (file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return entries;
}
