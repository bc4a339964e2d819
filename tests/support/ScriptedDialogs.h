#pragma once
// A test fixture that answers every box and file dialog from a script and
// records what was shown and which links were opened. The dialogs in place
// before come back when the test ends.

#include "Dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

class QPrinter;
#include <vector>

class ScriptedDialogs : public ::testing::Test {
protected:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The texts of the boxes shown, in order.
    std::vector<QString> boxTexts() const;

    // The answer to every confirmation box.
    bool answerYes = false;
    // The answers to the next file dialogs, in order (a path, or a path and
    // the type selected); nullopt cancels. A dialog that finds none left is
    // cancelled and counted.
    std::deque<std::optional<ui::FileChoice>> chosen;
    int unscriptedFileDialogs = 0;

    // Runs instead of every modal showing of a window (About, Info, Help);
    // unset, the window is shown and closed at once.
    std::function<void(QDialog& window)> modal;

    // Answers every print dialog and preview (it may set the printer, such
    // as a PDF file to write); unset, they are cancelled. A preview answered
    // true paints its pages on the printer.
    std::function<bool(QPrinter& printer)> printer;
    int printDialogs = 0;
    int previews = 0;

    std::vector<ui::BoxRequest> boxes;
    std::vector<ui::FileRequest> files;
    std::vector<QString> links;

private:
    ui::DialogBackend previous_;
};
