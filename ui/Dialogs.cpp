/*
 * Shows message boxes, file dialogs, modal windows and printing through one replaceable set of
 * functions. The public calls pack their input into a request and hand it to the current
 * DialogBackend, which by default opens real Qt dialogs; setDialogBackend puts another set in
 * place for the whole process. FileDialog::Execute sends its fields along the same path and writes
 * the answer back into them. A backend may leave out print and preview, but its other functions
 * are called without a check.
 */
#include "Dialogs.h"

#include "Platform.h"
#include "RuntimeError.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

#include <algorithm>

namespace ui {

namespace {

bool showBox(QWidget* parent, const BoxRequest& request) {
    auto box = createMessageBox(parent, request);
    // Only Yes counts as agreement, so a box with just an Ok button returns false.
    return box->exec() == QMessageBox::Yes;
}

std::optional<FileChoice> showFileDialog(QWidget* parent, const FileRequest& request) {
    auto dialog = createFileDialog(parent, request);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // The index is 0 for the main filter and 1 onwards for moreTypes. indexOf gives -1 for a
    // filter that is not in the list, which is then taken as the main one.
    const int type = std::max(0, int(dialog->nameFilters().indexOf(dialog->selectedNameFilter())));
    return FileChoice(QFileInfo(files.first()).absoluteFilePath(), type);
}

// Gives the form Qt expects, such as "Pictures (*.png)": the part in parentheses does the
// filtering.
QString filterEntry(const QString& name, const QString& pattern) {
    return name + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

void openWithDesktop(const QString& target) {
    QDesktopServices::openUrl(QUrl(target));
}

void runModal(QDialog& window) {
    window.exec();
}

bool runPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The lambda may hold paint by reference, because exec returns only when the preview has closed.
// The dialog can ask for the pages more than once, so paint must be repeatable.
void runPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* pages) { paint(*pages); });
    dialog.exec();
}

DialogBackend& backend() {
    static DialogBackend current{showBox,  showFileDialog, openWithDesktop,
                                 runModal, runPrintDialog, runPreview};
    return current;
}

bool isPattern(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

// Hands back the former set, so that the caller can put it in place again later.
DialogBackend setDialogBackend(DialogBackend replacement) {
    DialogBackend previous = std::move(backend());
    backend() = std::move(replacement);
    return previous;
}

const DialogBackend& dialogBackend() {
    return backend();
}

std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const BoxRequest& request) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.title);
    box->setText(request.text);
    // Without this Qt guesses the format, and a message containing markup could be shown as rich
    // text.
    box->setTextFormat(Qt::PlainText);
    if (request.kind == BoxKind::Confirm) {
        box->setIcon(QMessageBox::Question);
        // Qt's texts of its standard buttons, which follow setQtTextsLocale.
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
        // Escape and the close box answer No.
        box->setEscapeButton(QMessageBox::No);
    } else {
        // Every kind other than Confirm gets this form, with Ok as the only answer.
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
    }
    return box;
}

std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const FileRequest& request) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    // The same widget-based dialog on every desktop, so its options hold
    // everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that is there, while AnyFile also allows a new name.
    dialog->setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.title.isEmpty())
        dialog->setWindowTitle(request.title);
    // Qt's option turns the question off, hence the negation.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // The two lists run in parallel: the suffix at an index belongs to the filter at the same
    // index, with the main type at 0. Each must grow with the other.
    QStringList filters{filterEntry(request.filterName, request.filterPattern)};
    QStringList suffixes{request.defaultExtension};
    for (const FileType& type : request.moreTypes) {
        filters << filterEntry(type.name, type.pattern);
        suffixes << type.extension;
    }
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(request.defaultExtension);
    // The dialog adds the suffix itself, so it must follow the type.
    QFileDialog* raw = dialog.get();
    // The lists are captured by copy, since the locals are gone when the signal fires. The dialog
    // is its own context object, so the connection ends with it and raw cannot dangle.
    QObject::connect(raw, &QFileDialog::filterSelected, raw,
                     [raw, filters, suffixes](const QString& filter) {
                         // A filter that is not in the list gives -1 and leaves the suffix as it
                         // was.
                         const qsizetype at = filters.indexOf(filter);
                         if (at >= 0)
                             raw->setDefaultSuffix(suffixes[at]);
                     });
    if (!request.directory.isEmpty())
        dialog->setDirectory(request.directory);
    // A pattern such as "*.lnr" stands in the name field like any name;
    // confirmed as it is, the dialog takes it as a filter.
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

void showError(QWidget* parent, const QString& text) {
    backend().box(parent, BoxRequest{BoxKind::Error, QStringLiteral("Error"), text});
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title) {
    return backend().box(
        parent,
        BoxRequest{BoxKind::Confirm, title.isEmpty() ? QStringLiteral("Confirm") : title, text});
}

void showUnhandled(QWidget* parent, const std::exception& error) {
    const QString text = QString::fromStdString(core::displayText(error.what()));
    backend().box(parent, BoxRequest{BoxKind::Unhandled, applicationTitle(), text});
}

void OpenLink(const QString& target) {
    backend().openLink(target);
}

void showModal(QDialog& window) {
    backend().modal(window);
}

// With no print function set, the answer is false, the same as when the user cancels.
bool askPrint(QWidget* parent, QPrinter& printer) {
    return backend().print && backend().print(parent, printer);
}

void showPrintPreview(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) {
    if (backend().preview)
        backend().preview(parent, printer, paint);
}

// Copies the fields into the request on each call, so changes between two calls take effect. After
// a cancel it returns false and leaves FileName, TypeIndex and the remembered folder as they were.
bool FileDialog::Execute(QWidget* parent) {
    request_.title = Title;
    request_.filterName = FilterName;
    request_.filterPattern = FilterPattern;
    request_.defaultExtension = DefaultExt;
    request_.overwritePrompt = OverwritePrompt;
    request_.mustExist = MustExist;
    request_.moreTypes = MoreTypes;

    // The dialog starts in the folder of FileName if that is an absolute path without wildcards,
    // else in the folder of the last accepted file, else in the home folder. A bare "*.lnr" has no
    // folder of its own and so takes one of the last two.
    const QFileInfo offered(FileName);
    if (!FileName.isEmpty() && offered.isAbsolute() && !isPattern(offered.path()))
        request_.directory = offered.path();
    else if (!directory_.isEmpty())
        request_.directory = directory_;
    else
        request_.directory = QDir::homePath();
    request_.fileName = offered.fileName();

    const std::optional<FileChoice> chosen = backend().file(parent, request_);
    if (!chosen || chosen->path.isEmpty())
        return false;

    // A type outside the list falls back to 0, whichever backend gave it. With two entries in
    // MoreTypes, 0 to 2 are valid.
    TypeIndex = chosen->type >= 0 && chosen->type <= int(MoreTypes.size()) ? chosen->type : 0;
    // The main type takes index 0, so type 2 is found at MoreTypes[1].
    const QString extension = TypeIndex == 0 ? DefaultExt : MoreTypes[TypeIndex - 1].extension;
    QString path = QFileInfo(chosen->path).absoluteFilePath();
    const QString name = QFileInfo(path).fileName();
    // The extension is added only to a name without any dot: "snow" becomes "snow.lnr", while
    // "snow.v2" stays. Only the file name is looked at, so a dot in a folder's name does not
    // count.
    if (!extension.isEmpty() && !name.contains(QLatin1Char('.')))
        path += QLatin1Char('.') + extension;
    FileName = path;
    // Remembered for the next call, where it serves if FileName offers no usable folder.
    directory_ = QFileInfo(path).path();
    return true;
}

// Runs a handler and shows a std::exception in a box instead of passing it on, as Qt does not
// support exceptions thrown through its event loop. What the handler did before the throw is not
// undone, and exceptions of other types pass through.
void guarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showUnhandled(parent, error);
    }
}

} // namespace ui
