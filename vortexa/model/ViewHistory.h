#pragma once
// The views the explorer has drawn, for stepping back and forward through
// them as in a web browser. No window, no Qt.

#include "SetKind.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vortexa {

// Everything the window needs to draw a view again: the edit boxes are the
// authoritative copy of the view, so their texts are kept, not the values.
struct ViewRecord {
    std::optional<SetKind> set; // none chosen: none
    int iterations = 0;
    std::array<std::string, 9> boxes; // the texts of Edit1..Edit9
    int referenceWidth = 0, referenceHeight = 0;
    // A view drawn by the deep engine: its exact form as a deep view file's
    // text (the boxes hold it rounded); empty otherwise.
    std::string deepView;
    bool operator==(const ViewRecord&) const = default;
};

class ViewHistory {
public:
    // Makes the view the current one. The views ahead of the old current one
    // are dropped; a view equal to the current one changes nothing (the
    // views ahead stay).
    void record(const ViewRecord& view);

    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < views_.size(); }

    // Steps to the view before or after the current one and returns it;
    // nullptr, without a step, when there is none.
    const ViewRecord* back();
    const ViewRecord* forward();

    // The current view; nullptr while nothing has been recorded.
    const ViewRecord* current() const;
    std::size_t size() const { return views_.size(); }

private:
    std::vector<ViewRecord> views_;
    std::size_t current_ = 0; // meaningful only when views_ is not empty
};

} // namespace vortexa
