/*
 * Switches the translation of Qt's own texts and sorts out the command line. The translator and
 * the locale live in function statics, so each switch can take out what the last one installed.
 * For the command line, commandArguments gathers the raw words, readCommandLine classifies them,
 * and printUsage turns the result into output and an exit status.
 */
#include "Desktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstdio>

namespace ui {

namespace {

// Owned by the application object, so it never outlives it.
QPointer<QTranslator>& installedTranslator() {
    // The pointer becomes null when the application deletes the translator, so a later switch does
    // not touch a dead object.
    static QPointer<QTranslator> translator;
    return translator;
}

QString& currentLocale() {
    static QString locale;
    return locale;
}

} // namespace

bool setQtTextsLocale(const QString& locale) {
    // Stored before anything is loaded, so qtTextsLocale reports the request even when no
    // translation is found.
    currentLocale() = locale;
    QPointer<QTranslator>& installed = installedTranslator();
    if (installed) {
        // The old translator goes first, so a failed load leaves the English texts and not the
        // previous language.
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (locale.isEmpty())
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Tries "cs_CZ", then "cs", as the locale's languages allow.
    if (!translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

QString qtTextsLocale() {
    return currentLocale();
}

CommandLine readCommandLine(const QStringList& arguments) {
    QString file;
    // Only noted, not returned at once, so that a later request for help still wins: "a b --help"
    // gives Help.
    bool wrong = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))
            return {CommandLine::Use::Help, {}};
        // An option we do not know, or a second file.
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')) || !file.isEmpty())
            wrong = true;
        else
            file = QFileInfo(argument).absoluteFilePath();
    }
    if (wrong)
        return {CommandLine::Use::Wrong, {}};
    return {CommandLine::Use::Start, file};
}

QStringList commandArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int printUsage(const CommandLine& commandLine, const char* program, const char* extension) {
    if (commandLine.use == CommandLine::Use::Start)
        return 0;
    const bool help = commandLine.use == CommandLine::Use::Help;
    std::fprintf(help ? stdout : stderr, "Usage: %s [FILE.%s]\n", program, extension);
    return help ? 0 : 2;
}

} // namespace ui
