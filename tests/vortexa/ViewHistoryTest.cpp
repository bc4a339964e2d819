#include "ViewHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vortexa::ViewHistory;
using vortexa::ViewRecord;

// A Mandelbrot view told apart by the text of its first box.
ViewRecord view(const std::string& xFrom) {
    ViewRecord v;
    v.set = vortexa::SetKind::Mandelbrot;
    v.iterations = 30;
    v.boxes = {xFrom, "2,3", "-2,4", "2,4", "0", "-0,76", "192", "192", "140,159999999916"};
    v.referenceWidth = v.referenceHeight = 384;
    return v;
}

// The first box of the current view and where the history can go:
// "<" back, ">" forward.
std::string where(const ViewHistory& h) {
    std::string out = h.current() ? h.current()->boxes[0] : "-";
    if (h.canGoBack())
        out = "<" + out;
    if (h.canGoForward())
        out += ">";
    return out;
}

TEST(ViewHistory, EmptyGoesNowhere) {
    ViewHistory h;
    EXPECT_EQ(where(h), "-");
    EXPECT_EQ(h.back(), nullptr);
    EXPECT_EQ(h.forward(), nullptr);
    h.record(view("a"));
    EXPECT_EQ(where(h), "a") << "one view: nowhere to go";
}

TEST(ViewHistory, StepsBackAndForward) {
    ViewHistory h;
    for (const char* x : {"a", "b", "c"})
        h.record(view(x));
    EXPECT_EQ(where(h), "<c");
    ASSERT_NE(h.back(), nullptr);
    EXPECT_EQ(where(h), "<b>");
    EXPECT_EQ(h.back()->boxes[0], "a");
    EXPECT_EQ(where(h), "a>");
    EXPECT_EQ(h.back(), nullptr) << "no step before the first view";
    EXPECT_EQ(where(h), "a>");
    EXPECT_EQ(h.forward()->boxes[0], "b");
    EXPECT_EQ(h.forward()->boxes[0], "c");
    EXPECT_EQ(h.forward(), nullptr);
    EXPECT_EQ(where(h), "<c");
    EXPECT_EQ(h.size(), 3u) << "stepping records nothing";
}

TEST(ViewHistory, ANewViewAfterGoingBackDropsTheViewsAhead) {
    ViewHistory h;
    for (const char* x : {"a", "b", "c"})
        h.record(view(x));
    h.back();
    h.back();
    h.record(view("d"));
    EXPECT_EQ(where(h), "<d");
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.back()->boxes[0], "a");
}

TEST(ViewHistory, TheSameViewTwiceInARowIsOneEntry) {
    ViewHistory h;
    h.record(view("a"));
    h.record(view("a"));
    EXPECT_EQ(h.size(), 1u);
    h.record(view("b"));
    h.back();
    h.record(view("a")); // drawn again where the history stands
    EXPECT_EQ(where(h), "a>") << "the views ahead stay";
    h.record(view("b"));
    h.record(view("a")); // not in a row: a new entry
    EXPECT_EQ(where(h), "<a");
    EXPECT_EQ(h.size(), 3u);
}

TEST(ViewHistory, EveryPartOfARecordMakesItAnotherView) {
    const struct {
        const char* tag;
        void (*change)(ViewRecord&);
    } rows[] = {
        {"set", [](ViewRecord& v) { v.set = vortexa::SetKind::Julia; }},
        {"iteration limit", [](ViewRecord& v) { v.iterations = 31; }},
        {"Julia constant box", [](ViewRecord& v) { v.boxes[5] = "0,3"; }},
        {"size constant box", [](ViewRecord& v) { v.boxes[8] = "280,319999999832"; }},
        {"reference width", [](ViewRecord& v) { v.referenceWidth = 383; }},
        {"reference height", [](ViewRecord& v) { v.referenceHeight = 403; }},
    };
    for (const auto& r : rows) {
        ViewHistory h;
        h.record(view("a"));
        ViewRecord other = view("a");
        r.change(other);
        h.record(other);
        EXPECT_EQ(h.size(), 2u) << r.tag;
    }
}

} // namespace
