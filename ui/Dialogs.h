#pragma once
// Every message box, file dialog, modal window and link of both programs
// goes through this one replaceable set of functions, so tests script the answers and record
// what was shown, and nothing ever blocks on a modal box in a test.

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QFileDialog;
class QMessageBox;
class QPrinter;
class QWidget;

namespace ui {

enum class BoxKind { Error, Confirm, Unhandled };

struct BoxRequest {
    BoxKind kind;
    QString title;
    QString text;
};

// One entry of a file dialog's type list after the first.
struct FileType {
    QString name;      // shown name
    QString pattern;   // e.g. "*.svg"
    QString extension; // added to a name without one while this type is selected
};

struct FileRequest {
    bool save = false;        // save dialog (else open)
    QString title;            // empty: the platform's default title
    QString directory;        // folder to open in
    QString fileName;         // name offered (may be a pattern like "*.lnr")
    QString filterName;       // shown name of the one filter entry
    QString filterPattern;    // its pattern, e.g. "*.vtx"
    QString defaultExtension; // added when the chosen name has none
    bool overwritePrompt = false;
    bool mustExist = false;
    std::vector<FileType> moreTypes; // offered after the filter entry above
};

// A file dialog's answer: the path and the type selected when it was
// confirmed (0 the filter entry, 1.. the request's moreTypes).
struct FileChoice {
    FileChoice(QString chosenPath, int chosenType = 0)
        : path(std::move(chosenPath)), type(chosenType) {}
    QString path;
    int type = 0;
};

// The functions behind the seam. The default set shows real Qt dialogs.
struct DialogBackend {
    // Error: icon, one OK. Confirm: question, Yes/No, returns true for Yes.
    // Unhandled: the box for run-time errors.
    std::function<bool(QWidget* parent, const BoxRequest&)> box;
    // Returns the chosen absolute path, or nullopt when cancelled.
    std::function<std::optional<FileChoice>(QWidget* parent, const FileRequest&)> file;
    std::function<void(const QString& target)> openLink;
    // Shows a window of the program modally and returns when it is closed.
    std::function<void(QDialog& window)> modal = {};
    // Qt's print dialog for a printer; true when confirmed, the printer then
    // holds the user's choices (its output file among them).
    std::function<bool(QWidget* parent, QPrinter& printer)> print = {};
    // Qt's print preview: paint draws every page on the printer it is given;
    // the preview's own button prints them.
    std::function<void(QWidget* parent, QPrinter& printer,
                       const std::function<void(QPrinter&)>& paint)>
        preview = {};
};

// Installs a backend (tests); returns the previous one.
DialogBackend setDialogBackend(DialogBackend backend);
const DialogBackend& dialogBackend();

// The default backend's dialogs, built but not shown, so that their titles,
// buttons and options can be checked without a modal loop.
std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const BoxRequest& request);
std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const FileRequest& request);

// The platform's error box: title "Error", error icon, "OK".
void showError(QWidget* parent, const QString& text);
// The platform's confirmation box: title "Confirm" (or a program's own, in
// its language), question icon, Yes and No in the language of Qt's own
// texts (setQtTextsLocale: "&Ano" and "&Ne" in Czech, "&Yes" and "&No"
// untranslated). True only for Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& title = QString());
// The box for unhandled errors: the application title as title, error icon,
// "OK", the message with a full stop added (core::displayText).
void showUnhandled(QWidget* parent, const std::exception& error);
// Asks the desktop to open a web or mailto: target; the result is ignored.
// Never goes through a shell.
void OpenLink(const QString& target);
// Shows one of the programs' own windows modally (the default: exec()); the
// caller has placed it and given it its focus.
void showModal(QDialog& window);
// The print dialog; true when the user confirmed it.
bool askPrint(QWidget* parent, QPrinter& printer);
// The print preview of what paint draws.
void showPrintPreview(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint);

// An open or save dialog component that remembers the name last chosen and
// offers it next time, adds the default extension (a name whose last part
// has no dot gets ".DefaultExt"), and opens in the user's home folder until
// the user has chosen a file, then in that file's folder.
class FileDialog {
public:
    explicit FileDialog(bool save) { request_.save = save; }
    QString Title;
    QString DefaultExt;
    QString FileName;
    QString FilterName;
    QString FilterPattern;
    bool OverwritePrompt = false;
    bool MustExist = false;
    // Types offered after the filter entry; a name without an extension gets
    // the selected type's (DefaultExt for the filter entry).
    std::vector<FileType> MoreTypes;
    // Shows the dialog; on confirmation FileName holds the full path and
    // TypeIndex the type selected (0 the filter entry, 1.. MoreTypes).
    bool Execute(QWidget* parent);
    int TypeIndex = 0;

private:
    FileRequest request_;
    QString directory_;
};

// Runs a handler; a run-time error (any std::exception) that escapes it is
// shown in the box for unhandled errors. What the handler changed before the
// error stays.
void guarded(QWidget* parent, const std::function<void()>& handler);

} // namespace ui
