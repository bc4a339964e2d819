/*
 * Swaps the dialog backend for one whose callbacks record what is asked in the fixture's members
 * and take their answers from others, so a test sets the answers first and reads the records
 * afterwards.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    // The callbacks capture this, so they must not outlive the fixture; the destructor puts the
    // returned backend back.
    previous_ = ui::setDialogBackend(ui::DialogBackend{
        [this](QWidget*, const ui::BoxRequest& r) {
            boxes.push_back(r);
            return answerYes;
        },
        [this](QWidget*, const ui::FileRequest& r) -> std::optional<ui::FileChoice> {
            files.push_back(r);
            if (chosen.empty()) {
                ++unscriptedFileDialogs;
                return std::nullopt;
            }
            const std::optional<ui::FileChoice> answer = chosen.front();
            chosen.pop_front();
            return answer;
        },
        [this](const QString& target) { links.push_back(target); },
        [this](QDialog& window) {
            if (modal)
                modal(window);
        },
        [this](QWidget*, QPrinter& p) {
            ++printDialogs;
            return printer && printer(p);
        },
        [this](QWidget*, QPrinter& p, const std::function<void(QPrinter&)>& paint) {
            ++previews;
            // An unset printer or a false answer leaves paint uncalled, though the preview is
            // already counted.
            if (printer && printer(p))
                paint(p);
        }});
}

ScriptedDialogs::~ScriptedDialogs() {
    ui::setDialogBackend(previous_);
}

std::vector<QString> ScriptedDialogs::boxTexts() const {
    std::vector<QString> texts;
    for (const ui::BoxRequest& box : boxes)
        texts.push_back(box.text);
    return texts;
}
