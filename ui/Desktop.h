#pragma once
// What a desktop user expects of both programs beyond their windows: Qt's own
// texts (file dialogs, the buttons of Qt's boxes) in the language the user
// chose, and a file to open named on the command line.

#include <QString>
#include <QStringList>

namespace ui {

// Replaces the translation of Qt's own texts by Qt's shipped one
// ("qtbase_*.qm" in Qt's translations folder) for a locale such as "cs_CZ",
// "cs" or "en_GB". A locale Qt ships no translation for, or an empty one,
// leaves Qt's built-in English texts. The buttons of the programs' boxes are
// Qt's standard buttons and follow it ("&Ano" / "&Ne" in Czech); the boxes'
// titles and messages are the programs' own. True when a translation was
// installed.
bool setQtTextsLocale(const QString& locale);
// The locale last given to setQtTextsLocale; empty until then.
QString qtTextsLocale();

// What "program [FILE]" asks for, from the arguments Qt left (the program's
// name first).
struct CommandLine {
    enum class Use {
        Start, // start, with the file when one is named
        Help,  // -h or --help: the usage on stdout, exit status 0
        Wrong, // another option or a second file: the usage on stderr, status 2
    };
    Use use = Use::Start;
    // The file named, absolute against the current directory; empty: none.
    QString file;
};
CommandLine readCommandLine(const QStringList& arguments);
// The arguments as the command gave them, Qt's own options among them: enough
// for readCommandLine to see a request for help before Qt opens a display,
// so that "--help" works where there is none.
QStringList commandArguments(int argc, char* argv[]);
// Prints "Usage: PROGRAM [FILE.EXTENSION]" where the use asks for it and
// returns the exit status for Help and Wrong.
int printUsage(const CommandLine& commandLine, const char* program, const char* extension);

} // namespace ui
