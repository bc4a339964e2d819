#pragma once
// A temporary folder, removed with all it holds when the test ends, and the
// file helpers of the window tests that name files by QString.

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>

class TempFolder {
public:
    TempFolder();

    QString path() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The same path for the readers and writers that take a std::string.
    std::string file(const QString& name) const { return path(name).toStdString(); }

    void write(const QString& name, const std::string& bytes) const;
    std::string read(const QString& name) const { return readFile(file(name)); }
    // Copies the files of `source` with these names into the folder.
    void copyFrom(const QString& source, const QStringList& names) const;
    // The names in the folder, hidden ones (temporary files) too.
    QStringList names() const;

private:
    QTemporaryDir dir_;
};

std::string readFile(const QString& path);
void writeFile(const QString& path, const std::string& bytes);

// Every entry below a folder, hidden ones included, with the bytes of files:
// what a failed save must leave as it found it.
std::map<QString, QByteArray> snapshot(const QString& folder);
