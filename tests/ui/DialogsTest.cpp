/*
 * Checks the dialog layer from two sides. The ScriptedDialogs tests replace the backend, so they
 * see the requests that boxes, guarded handlers, links and FileDialog make, and how scripted
 * answers become results. The DefaultDialogs tests build the real Qt boxes and file dialogs and
 * inspect their widgets, or show a window modally and close it from a timer. The two sides meet at
 * BoxRequest and FileRequest: the first checks what goes into them, the second what Qt widgets are
 * made from them.
 */
#include "Dialogs.h"
#include "Handler.h"
#include "Platform.h"
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST_F(ScriptedDialogs, BoxesHaveTheirTitlesAndOnlyYesConfirms) {
    struct Row {
        const char* tag;
        bool isConfirm;
        bool userSaysYes;
        bool expectedResult;
        ui::BoxKind kind;
        const char* title;
    };
    const Row rows[] = {
        {"error box", false, true, false, ui::BoxKind::Error, "Error"},
        {"confirm answered yes", true, true, true, ui::BoxKind::Confirm, "Confirm"},
        {"confirm answered no", true, false, false, ui::BoxKind::Confirm, "Confirm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // boxes gathers over the whole test, so it is emptied to make boxes[0] the box of this
        // row.
        boxes.clear();
        answerYes = row.userSaysYes;
        // An error box has no answer to give, so in that row result keeps this false although the
        // script says yes.
        bool result = false;
        if (row.isConfirm)
            result = ui::askYesNo(nullptr, QStringLiteral("Ukončit?"));
        else
            ui::showError(nullptr, QStringLiteral("Ukončit?"));
        EXPECT_EQ(result, row.expectedResult);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, row.kind);
        EXPECT_EQ(boxes[0].title, QString::fromLatin1(row.title));
        EXPECT_EQ(boxes[0].text, QStringLiteral("Ukončit?"));
    }
}

TEST_F(ScriptedDialogs, GuardedShowsAnEscapedErrorUnderTheApplicationTitle) {
    ui::setApplicationTitle(QStringLiteral("Vortexa"));
    int changedBeforeError = 0;
    ui::guarded(nullptr, [&] {
        changedBeforeError = 7;
        // The exception's text has no final full stop; guarded adds one, so the box text expected
        // below ends in it.
        throw std::runtime_error("'1,5x' is not a valid floating point value");
    });
    // What the handler did before the throw stays done: guarded stops the exception but rolls
    // nothing back.
    EXPECT_EQ(changedBeforeError, 7);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Vortexa"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("'1,5x' is not a valid floating point value."));

    ui::guarded(nullptr, [] {});
    EXPECT_EQ(boxes.size(), 1u) << "a handler that ends normally shows nothing";
}

TEST_F(ScriptedDialogs, ConnectedHandlerErrorEndsOnlyThatHandler) {
    struct Window : QWidget {
        int clicks = 0;
        // A button that is not checkable sends clicked with false, so starting from true shows
        // whether the argument arrived.
        bool lastChecked = true;
        void Button1Click() {
            ++clicks;
            throw std::runtime_error("File not found");
        }
        void Button2Click(bool checked) { lastChecked = checked; }
    } window;
    // Declared after window, the buttons are destroyed first and leave its child list; the other
    // way round, window would delete objects that live on the stack.
    QPushButton button1(&window), button2(&window);
    ui::connectGuarded(&button1, &QPushButton::clicked, &window, &Window::Button1Click);
    ui::connectGuarded(&button2, &QPushButton::clicked, &window, &Window::Button2Click);

    button1.click();
    // The second click shows that the connection survives the first exception: two clicks, two
    // boxes.
    button1.click();
    EXPECT_EQ(window.clicks, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("File not found."));

    button2.click();
    EXPECT_FALSE(window.lastChecked) << "the signal's argument reaches the handler";
}

// Menu items, radio buttons and mouse movements reach their handlers through
// the same guarded binding as signals do.
TEST_F(ScriptedDialogs, EventsWithoutAPlainSignalRunTheirHandlersGuarded) {
    struct Window : QWidget {
        // Members are destroyed before the QWidget base, so these children leave their parent
        // before it would delete them.
        QAction item{this};
        QRadioButton first{this};
        QRadioButton second{this};
        QLabel label{this};
        std::vector<QString> calls;
        void ItemClick() {
            calls.push_back(item.isChecked() ? "item checked" : "item unchecked");
            throw std::runtime_error("Disk write error");
        }
        void SecondClick() { calls.push_back("second selected"); }
        void LabelMouseMove(int x, int y) { calls.push_back(QString("moved %1,%2").arg(x).arg(y)); }
    } window;
    window.item.setCheckable(true);
    window.first.setChecked(true);
    ui::connectGuarded(&window.item, ui::MenuChosen, &window, &Window::ItemClick);
    ui::connectGuarded(&window.second, ui::Selected, &window, &Window::SecondClick);
    ui::connectGuarded(&window.label, ui::MouseMove, &window, &Window::LabelMouseMove);
    // The window listens for mouse moves as well, so a move over the label that also reached its
    // parent's handler would show up as an extra "form" entry.
    ui::connectGuarded(&window, ui::MouseMove, &window, [&] { window.calls.push_back("form"); });

    // Qt ticks a checkable action before it emits triggered, yet the handler must find the old
    // state: calls gets "item unchecked", and the mark is still off afterwards.
    window.item.trigger();
    EXPECT_FALSE(window.item.isChecked()) << "the handler decides about the check mark";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Disk write error."));

    window.second.click();
    window.second.click(); // already selected: nothing
    // Selecting first unselects second and records nothing, since only second is bound. Selecting
    // second from code then counts like a click, which makes two "second selected" entries in all.
    window.first.setChecked(true);
    window.second.setChecked(true); // selected by the program

    // The first position is local to the label, so the handler must get 3 and 4 as x and y; no
    // button is held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), window.label.mapToGlobal(QPointF(3, 4)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window.label, &move);
    EXPECT_EQ(window.calls, (std::vector<QString>{"item unchecked", "second selected",
                                                  "second selected", "moved 3,4"}));
    QMouseEvent overForm(QEvent::MouseMove, QPointF(90, 90), window.mapToGlobal(QPointF(90, 90)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &overForm);
    EXPECT_EQ(window.calls.back(), "form");
}

TEST_F(ScriptedDialogs, OpenLinkGoesThroughTheBackend) {
    // The scripted backend only records the target, so no mail program starts.
    ui::OpenLink(QStringLiteral("mailto:someone@example.org"));
    EXPECT_EQ(links, std::vector<QString>{QStringLiteral("mailto:someone@example.org")});
}

TEST_F(ScriptedDialogs, FileDialogOffersTheLastChosenNameInItsFolder) {
    ui::FileDialog dialog(true);
    dialog.Title = QStringLiteral("Uložit");
    dialog.DefaultExt = QStringLiteral("lnr");
    dialog.FileName = QStringLiteral("*.lnr");
    dialog.FilterName = QStringLiteral("*.lnr");
    dialog.FilterPattern = QStringLiteral("*.lnr");
    dialog.OverwritePrompt = true;

    // A bare name, a cancel and a full name: each Execute takes one answer from the front.
    chosen = {QStringLiteral("/tmp/drawings/house"), std::nullopt,
              QStringLiteral("/var/tmp/other.lnr")};

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/drawings/house.lnr"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].save);
    EXPECT_TRUE(files[0].overwritePrompt);
    EXPECT_FALSE(files[0].mustExist);
    EXPECT_EQ(files[0].title, QStringLiteral("Uložit"));
    EXPECT_EQ(files[0].directory, QDir::homePath()) << "home until the user chose a file";
    // The offered name may be a pattern; it goes into the request as it is, with no extension
    // added.
    EXPECT_EQ(files[0].fileName, QStringLiteral("*.lnr"));
    EXPECT_EQ(files[0].filterPattern, QStringLiteral("*.lnr"));
    EXPECT_EQ(files[0].defaultExtension, QStringLiteral("lnr"));

    EXPECT_FALSE(dialog.Execute(nullptr)) << "cancelled";
    // A cancelled dialog must leave FileName at the last accepted choice.
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/drawings/house.lnr"));
    ASSERT_EQ(files.size(), 2u);
    // The full name /tmp/drawings/house.lnr is offered in two parts, its folder here and house.lnr
    // as the file name.
    EXPECT_EQ(files[1].directory, QStringLiteral("/tmp/drawings"));
    EXPECT_EQ(files[1].fileName, QStringLiteral("house.lnr"));

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/var/tmp/other.lnr"));
    EXPECT_EQ(files[2].directory, QStringLiteral("/tmp/drawings"))
        << "a cancel does not move the folder";
}

TEST_F(ScriptedDialogs, FileDialogAddsTheDefaultExtensionOnlyToABareName) {
    struct Row {
        const char* tag;
        const char* chosen;
        const char* expected;
    };
    // Only the part after the last slash is searched for a dot, so v1.2 does not count. A dot at
    // the very end does count, and "picture." gets no bmp.
    const Row rows[] = {
        {"bare name", "/tmp/picture", "/tmp/picture.bmp"},
        {"own extension kept", "/tmp/picture.png", "/tmp/picture.png"},
        {"dot in a folder name only", "/tmp/v1.2/picture", "/tmp/v1.2/picture.bmp"},
        {"name ending in a dot", "/tmp/picture.", "/tmp/picture."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        ui::FileDialog dialog(true);
        dialog.DefaultExt = QStringLiteral("bmp");
        chosen = {QString::fromLatin1(row.chosen)};
        ASSERT_TRUE(dialog.Execute(nullptr));
        EXPECT_EQ(dialog.FileName, QString::fromLatin1(row.expected));
    }
}

TEST_F(ScriptedDialogs, FileDialogAddsTheSelectedTypesExtension) {
    ui::FileDialog dialog(true);
    dialog.DefaultExt = QStringLiteral("lnr");
    dialog.FilterName = dialog.FilterPattern = QStringLiteral("*.lnr");
    // Type 0 is the dialog's own filter and MoreTypes follow from 1, so index 2 means SVG.
    dialog.MoreTypes = {{QStringLiteral("PNG"), QStringLiteral("*.png"), QStringLiteral("png")},
                        {QStringLiteral("SVG"), QStringLiteral("*.svg"), QStringLiteral("svg")}};
    // A bare name takes the extension of the selected type: index 2 gives house.svg and index 0
    // gives house.lnr. house.pdf keeps its own although index 1 selects PNG.
    chosen = {ui::FileChoice(QStringLiteral("/tmp/house"), 2),
              ui::FileChoice(QStringLiteral("/tmp/house.pdf"), 1),
              ui::FileChoice(QStringLiteral("/tmp/house"), 0)};

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/house.svg"));
    EXPECT_EQ(dialog.TypeIndex, 2);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].moreTypes.size(), 2u);
    EXPECT_EQ(files[0].moreTypes[1].pattern, QStringLiteral("*.svg"));

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/house.pdf")) << "a typed extension stays";
    // The selected type is reported even where the typed extension differs from it.
    EXPECT_EQ(dialog.TypeIndex, 1);

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/house.lnr"));
    EXPECT_EQ(dialog.TypeIndex, 0);
}

TEST(DefaultDialogs, FileDialogSuffixFollowsTheSelectedType) {
    ui::FileRequest request;
    request.save = true;
    request.filterName = request.filterPattern = QStringLiteral("*.lnr");
    request.defaultExtension = QStringLiteral("lnr");
    request.moreTypes = {{QStringLiteral("PNG"), QStringLiteral("*.png"), QStringLiteral("png")}};
    auto dialog = ui::createFileDialog(nullptr, request);
    // Each filter reads "name (pattern)", with the request's own filter first and moreTypes after
    // it.
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{QStringLiteral("*.lnr (*.lnr)"), QStringLiteral("PNG (*.png)")}));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("lnr"));
    // As the user picks a type in the dialog's type list.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(1);
    // setCurrentIndex does not emit textActivated, which Qt sends only for a user's choice, so the
    // test emits it by hand.
    emit types->textActivated(types->itemText(1));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("png"));
    types->setCurrentIndex(0);
    // Going back to the first type must restore the request's defaultExtension, not keep png.
    emit types->textActivated(types->itemText(0));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("lnr"));
}

TEST(DefaultDialogs, ModalShowingLastsUntilTheWindowCloses) {
    QDialog window;
    bool shownModal = false;
    // showModal blocks, so the check and the close are queued first; the zero timer fires once
    // showModal runs the event loop. Without the close the test would hang.
    QTimer::singleShot(0, &window, [&] {
        shownModal = window.isVisible() && window.isModal();
        window.close();
    });
    ui::showModal(window);
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(window.isVisible());
}

TEST(DefaultDialogs, MessageBoxesHaveThePlatformButtonsAndIcons) {
    struct Row {
        const char* tag;
        ui::BoxKind kind;
        QMessageBox::Icon icon;
        QStringList buttonTexts;
        // The button that Escape stands for: No in a confirmation, so that dismissing the box does
        // not confirm.
        QMessageBox::StandardButton escapeAnswer;
    };
    const Row rows[] = {
        {"error", ui::BoxKind::Error, QMessageBox::Critical, {"OK"}, QMessageBox::Ok},
        {"unhandled", ui::BoxKind::Unhandled, QMessageBox::Critical, {"OK"}, QMessageBox::Ok},
        {"confirm", ui::BoxKind::Confirm, QMessageBox::Question, {"&Yes", "&No"}, QMessageBox::No},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        auto box = ui::createMessageBox(nullptr, {row.kind, "Title", "Text"});
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Title"));
        EXPECT_EQ(box->text(), QStringLiteral("Text"));
        EXPECT_EQ(box->icon(), row.icon);
        QStringList texts;
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        // Sorted on both sides, so the order of the buttons does not matter.
        texts.sort();
        QStringList expected = row.buttonTexts;
        expected.sort();
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(box->escapeButton(), box->button(row.escapeAnswer));
    }
}

TEST(DefaultDialogs, FileDialogShowsTheOfferedNameEvenAPattern) {
    for (const QString& name : {QStringLiteral("*.lnr"), QStringLiteral("kresba.lnr")}) {
        for (const bool save : {false, true}) {
            ui::FileRequest request;
            request.save = save;
            request.fileName = name;
            request.filterName = QStringLiteral("*.lnr");
            request.filterPattern = QStringLiteral("*.lnr");
            request.directory = QDir::tempPath();
            auto dialog = ui::createFileDialog(nullptr, request);
            // fileNameEdit is the object name of the name field in Qt's own dialog; its text is
            // read without showing the dialog.
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            EXPECT_EQ(nameField->text(), name) << (save ? "save" : "open");
        }
    }
}

TEST(DefaultDialogs, FileDialogCarriesTheRequestedOptions) {
    ui::FileRequest open;
    open.filterName = QStringLiteral("*.vtx");
    open.filterPattern = QStringLiteral("*.vtx");
    open.defaultExtension = QStringLiteral("vtx");
    open.directory = QDir::tempPath();
    open.mustExist = true;
    auto openDialog = ui::createFileDialog(nullptr, open);
    EXPECT_EQ(openDialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(openDialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(openDialog->nameFilters(), QStringList{QStringLiteral("*.vtx (*.vtx)")});
    EXPECT_EQ(openDialog->defaultSuffix(), QStringLiteral("vtx"));
    EXPECT_EQ(openDialog->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());

    // Starting from a copy of open keeps its filter, extension and folder, so only the flags and
    // the title are set anew.
    ui::FileRequest save = open;
    save.save = true;
    save.mustExist = false;
    save.overwritePrompt = true;
    save.title = QStringLiteral("Uložit jako BMP");
    auto saveDialog = ui::createFileDialog(nullptr, save);
    EXPECT_EQ(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog->fileMode(), QFileDialog::AnyFile);
    // The Qt option is the negative of the request's flag: overwritePrompt true leaves
    // DontConfirmOverwrite off, and false, tried last, turns it on.
    EXPECT_FALSE(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog->windowTitle(), QStringLiteral("Uložit jako BMP"));

    save.overwritePrompt = false;
    EXPECT_TRUE(ui::createFileDialog(nullptr, save)->testOption(QFileDialog::DontConfirmOverwrite));
}

} // namespace
