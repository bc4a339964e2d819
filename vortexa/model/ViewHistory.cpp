/*
 * Keeps the drawn views in one list with an index, which record sets to the end and back and
 * forward move by one.
 */
#include "ViewHistory.h"

namespace vortexa {

void ViewHistory::record(const ViewRecord& view) {
    if (!views_.empty()) {
        if (views_[current_] == view)
            return;
        // With A, B, C kept and B current, recording D leaves A, B, D.
        views_.resize(current_ + 1);
    }
    views_.push_back(view);
    current_ = views_.size() - 1;
}

const ViewRecord* ViewHistory::back() {
    if (!canGoBack())
        return nullptr;
    return &views_[--current_];
}

const ViewRecord* ViewHistory::forward() {
    if (!canGoForward())
        return nullptr;
    return &views_[++current_];
}

const ViewRecord* ViewHistory::current() const {
    return views_.empty() ? nullptr : &views_[current_];
}

} // namespace vortexa
