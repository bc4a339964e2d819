// Undo and redo through the editor: every step is compared by the project
// text a save would write, coefficients included.
#include "Editor.h"

#include "Drawing.h"
#include "History.h"
#include "ProjectFile.h"

#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using linoria::Editor;
using linoria::MouseButton;
using linoria::Style;
using linoria::Tool;

namespace {

constexpr int Width = 372;
constexpr int Height = 300;

struct Point {
    int x, y;
};

// An editor on its own canvas, driven as the window drives it.
struct Rig {
    core::Bitmap bitmap{Width, Height};
    core::Canvas canvas{bitmap};
    Editor editor{canvas};
    Tool tool = Tool::Line;
    Style style = Style::Drag;

    void Choose(Tool t, Style s = Style::Drag) {
        tool = t;
        style = s;
        editor.ToolChosen(t);
        if (s != Style::Drag)
            editor.StyleChosen(t, s);
    }
    void Press(Point p) { editor.MouseDown(MouseButton::Left, p.x, p.y, tool, style); }
    void Move(Point p) { editor.MouseMove(p.x, p.y, tool, style); }
    void Release(Point p, MouseButton button = MouseButton::Left) {
        editor.MouseUp(button, p.x, p.y, tool, style);
    }
    void Drag(Point from, std::initializer_list<Point> moves, Point to) {
        Press(from);
        for (Point p : moves)
            Move(p);
        Release(to);
    }
    void Click(Point p) {
        Press(p);
        Release(p);
    }
    std::string Text() const { return linoria::writeProject(editor.Doc); }
    // What a full redraw of the current document shows.
    core::Bitmap Redrawn() const {
        core::Bitmap b(Width, Height, core::clBlack);
        core::Canvas c(b);
        linoria::RedrawAll(c, editor.Doc, Width, Height);
        return b;
    }
};

// A drawing made by every gesture, with the gestures that change nothing
// mixed in. Returns the project text after each kept step, the empty
// drawing first.
std::vector<std::string> DrawEverything(Rig& r) {
    std::vector<std::string> texts{r.Text()};
    auto step = [&](const std::function<void()>& gesture, bool changes) {
        gesture();
        if (changes)
            texts.push_back(r.Text());
        EXPECT_EQ(r.editor.History.UndoSteps(), texts.size() - 1) << "after step " << texts.size();
    };
    // Line (10,20)-(60,20), ellipse (100,50)-(40,90), circle (200,100)-(210,110).
    step([&] { r.Drag({10, 20}, {{40, 30}}, {60, 20}); }, true);
    step([&] { r.Drag({80, 80}, {{90, 90}}, {80, 80}); }, false); // zero length
    r.Choose(Tool::Ellipse);
    step([&] { r.Drag({100, 50}, {{70, 70}}, {40, 90}); }, true);
    step([&] { r.Drag({100, 50}, {{70, 70}}, {100, 90}); }, false); // no width
    r.Choose(Tool::Circle);
    step([&] { r.Drag({200, 100}, {{230, 110}}, {230, 110}); }, true);
    // The perpendicular (30,20)-(30,60) on the first line.
    r.Choose(Tool::Perpendicular);
    step([&] { r.Drag({30, 21}, {{30, 60}}, {30, 60}); }, true);
    step([&] { r.Drag({30, 200}, {{30, 250}}, {30, 250}); }, false); // no line there
    r.Choose(Tool::Line, Style::TwoPoints);
    step([&] { r.Click({150, 150}); }, false);
    step([&] { r.Click({250, 200}); }, true);
    r.Choose(Tool::Circle, Style::TwoPoints);
    step([&] { r.Click({300, 250}); }, false);
    step([&] { r.Click({303, 254}); }, true);
    // One click joins the perpendicular's midpoint and the first circle's
    // centre: two lines in one step.
    r.Choose(Tool::Line, Style::PointCentre);
    step([&] { r.Click({60, 250}); }, false);
    step([&] { r.Click({30, 280}); }, true);
    EXPECT_EQ(r.editor.Doc.LineCount, 5);
    r.Choose(Tool::Perpendicular, Style::TwoPoints);
    step([&] { r.Click({150, 30}); }, false);
    step([&] { r.Click({200, 175}); }, true);
    // The second circle and the first line moved.
    r.Choose(Tool::Move);
    step([&] { r.Drag({300, 245}, {{290, 240}, {280, 235}}, {280, 235}); }, true);
    step([&] { r.Drag({40, 20}, {{45, 30}}, {45, 30}); }, true);
    step([&] { r.Drag({5, 5}, {{50, 50}}, {50, 50}); }, false); // nothing grabbed
    // Grabbed and put back where it was.
    step([&] { r.Drag({45, 30}, {{90, 90}, {45, 30}}, {45, 30}); }, false);
    r.Choose(Tool::Delete);
    step([&] { r.Click({30, 280}); }, true); // the perpendicular and the first circle
    step([&] { r.Click({5, 5}); }, false);
    return texts;
}

TEST(Undo, EveryStepGoesBackAndForthToTheSameProjectText) {
    Rig r;
    std::vector<std::string> texts = DrawEverything(r);
    Editor& e = r.editor;
    const int last = int(texts.size()) - 1;
    ASSERT_EQ(last, 11);
    const int message = e.CurrentMessage;

    // Back to the empty drawing and forward again, one step at a time; each
    // step redraws and keeps the status message.
    for (int i = last; i > 0; --i) {
        ASSERT_TRUE(e.Undo());
        ASSERT_EQ(r.Text(), texts[std::size_t(i) - 1]) << "undo to step " << i - 1;
        EXPECT_EQ(r.bitmap, r.Redrawn());
    }
    EXPECT_FALSE(e.Undo());
    for (int i = 1; i <= last; ++i) {
        ASSERT_TRUE(e.Redo());
        ASSERT_EQ(r.Text(), texts[std::size_t(i)]) << "redo to step " << i;
        EXPECT_EQ(r.bitmap, r.Redrawn());
    }
    EXPECT_FALSE(e.Redo());
    EXPECT_EQ(e.CurrentMessage, message);

    // From every step: back k steps and forward again, for every k.
    for (int from = last; from > 0; --from) {
        for (int k = 1; k <= from; ++k) {
            for (int i = 0; i < k; ++i)
                ASSERT_TRUE(e.Undo());
            ASSERT_EQ(r.Text(), texts[std::size_t(from - k)]) << from << " back " << k;
            for (int i = 0; i < k; ++i)
                ASSERT_TRUE(e.Redo());
            ASSERT_EQ(r.Text(), texts[std::size_t(from)]) << from << " forward " << k;
        }
        ASSERT_TRUE(e.Undo());
    }
    EXPECT_EQ(r.Text(), texts[0]);
}

TEST(Undo, ANewChangeDropsTheRedoButAChangeOfNothingKeepsIt) {
    Rig r;
    r.Drag({10, 10}, {}, {60, 10});
    const std::string one = r.Text();
    r.Drag({10, 50}, {}, {60, 50});
    const std::string two = r.Text();
    ASSERT_TRUE(r.editor.Undo());
    // A zero-length line and a delete that hits nothing change nothing.
    r.Drag({100, 100}, {}, {100, 100});
    r.Choose(Tool::Delete);
    r.Click({200, 200});
    ASSERT_EQ(r.editor.History.RedoSteps(), 1u);
    ASSERT_TRUE(r.editor.Redo());
    EXPECT_EQ(r.Text(), two);

    ASSERT_TRUE(r.editor.Undo());
    r.Click({30, 10}); // deletes the first line
    EXPECT_FALSE(r.editor.Redo());
    EXPECT_EQ(r.editor.History.RedoSteps(), 0u);
    ASSERT_TRUE(r.editor.Undo());
    EXPECT_EQ(r.Text(), one);
}

// A project whose coefficients do not follow from its points, as a file may
// hold them: only undo can bring them back after a move recomputed them.
const char* const OddFile = "1\r\n0\r\n0\r\n10\r\n20\r\n1\r\n7\r\n-7\r\n"
                            "1\r\n100\r\n50\r\n40\r\n90\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"
                            "1\r\n60\r\n60\r\n20\r\n20\r\n0.5\r\n9\r\n";

linoria::Document Opened(const std::string& text) {
    core::TextReader reader = core::TextReader::fromBytes(text);
    return linoria::readProject(reader);
}

TEST(Undo, NewAndOpenAreUndoneWithTheFilesCoefficients) {
    Rig r;
    Editor& e = r.editor;
    r.Drag({200, 200}, {}, {250, 220});
    std::vector<std::string> texts{r.Text()};
    e.OpenDocument(Opened(OddFile));
    e.RedrawAll();
    texts.push_back(r.Text());
    r.Choose(Tool::Move);
    r.Drag({101, 50}, {{111, 60}}, {111, 60}); // the ellipse gets its own coefficients
    texts.push_back(r.Text());
    ASSERT_NE(texts[2], texts[1]);
    e.NewDocument();
    texts.push_back(r.Text());
    ASSERT_EQ(e.History.UndoSteps(), 4u);
    e.NewDocument(); // already empty: nothing to keep
    e.OpenDocument(Opened(texts[3]));
    ASSERT_EQ(e.History.UndoSteps(), 4u);

    for (int i = 3; i > 0; --i) {
        ASSERT_TRUE(e.Undo());
        EXPECT_EQ(r.Text(), texts[std::size_t(i) - 1]);
    }
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(e.Redo());
        EXPECT_EQ(r.Text(), texts[std::size_t(i)]);
    }
    // A drawing opened over one that differs in a single entry keeps only
    // that entry.
    ASSERT_TRUE(e.Undo());
    ASSERT_TRUE(e.Undo());
    const linoria::DocumentEdit edit = linoria::Replacement(e.Doc, Opened(texts[2]));
    EXPECT_EQ(edit.Lines.Leaving.size() + edit.Lines.Entering.size(), 0u);
    EXPECT_EQ(edit.Ellipses.Leaving.size(), 1u);
}

// Ctrl+Z and Esc during a gesture do what the right button's release does,
// the drag style's gestures included (which keep running).
struct GestureCase {
    const char* tag;
    Tool tool;
    Style style;
    std::vector<Point> start;  // drag: press then movements; else clicks
    std::vector<Point> finish; // drag: movements then the release; else clicks
};

void PrintTo(const GestureCase& c, std::ostream* out) {
    *out << c.tag;
}

class CancelTest : public ::testing::TestWithParam<GestureCase> {};

// A base line y = 100 and an ellipse, drawn as two kept steps.
void DrawBase(Rig& r) {
    r.Choose(Tool::Line);
    r.Drag({20, 100}, {}, {300, 100});
    r.Choose(Tool::Ellipse);
    r.Drag({40, 200}, {}, {100, 260});
}

void Start(Rig& r, const GestureCase& c) {
    r.Choose(c.tool, c.style);
    if (c.style == Style::Drag) {
        r.Press(c.start[0]);
        for (std::size_t i = 1; i < c.start.size(); ++i)
            r.Move(c.start[i]);
    } else {
        for (Point p : c.start)
            r.Click(p);
    }
}

void Finish(Rig& r, const GestureCase& c) {
    if (c.style == Style::Drag) {
        for (Point p : c.finish)
            r.Move(p);
        r.Release(c.finish.back());
    } else {
        for (Point p : c.finish)
            r.Click(p);
    }
}

void ExpectSame(const Rig& a, const Rig& b, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(a.bitmap, b.bitmap);
    EXPECT_EQ(a.editor.CurrentMessage, b.editor.CurrentMessage);
    EXPECT_EQ(a.editor.History.UndoSteps(), b.editor.History.UndoSteps());
    const linoria::EditorState& s = a.editor.State;
    const linoria::EditorState& t = b.editor.State;
    EXPECT_EQ(s.AwaitingFirstPoint, t.AwaitingFirstPoint);
    EXPECT_EQ(s.DragActive, t.DragActive);
    EXPECT_EQ(s.MoveActive, t.MoveActive);
    EXPECT_EQ(s.PerpendicularActive, t.PerpendicularActive);
    EXPECT_EQ(s.PickedKind, t.PickedKind);
    EXPECT_EQ(s.PickedIndex, t.PickedIndex);
    EXPECT_EQ(s.AnchorX, t.AnchorX);
    EXPECT_EQ(s.AnchorY, t.AnchorY);
    EXPECT_EQ(s.OffsetX, t.OffsetX);
    EXPECT_EQ(s.OffsetY, t.OffsetY);
}

TEST_P(CancelTest, CtrlZAndEscCancelAsTheRightButton) {
    const GestureCase& c = GetParam();
    Rig right, undo, escape;
    for (Rig* r : {&right, &undo, &escape}) {
        DrawBase(*r);
        Start(*r, c);
        ASSERT_TRUE(r->editor.GestureInProgress());
    }
    const std::string during = undo.Text();
    const int message = undo.editor.CurrentMessage;
    ASSERT_EQ(message % 2, 0);

    right.Release({5, 5}, MouseButton::Right);
    EXPECT_TRUE(undo.editor.Undo());
    EXPECT_TRUE(escape.editor.Escape());
    EXPECT_EQ(undo.editor.CurrentMessage, message - 1);
    EXPECT_EQ(undo.Text(), during); // nothing was taken back
    EXPECT_EQ(undo.editor.History.UndoSteps(), 2u);
    EXPECT_EQ(undo.editor.State.DragActive, c.style == Style::Drag);
    ExpectSame(right, undo, "Ctrl+Z");
    ExpectSame(right, escape, "Esc");

    // The gesture goes on as it does after the right button; Ctrl+Z then
    // cancels again or takes back the newest step.
    for (Rig* r : {&right, &undo, &escape})
        Finish(*r, c);
    ExpectSame(right, undo, "finished after Ctrl+Z");
    ExpectSame(right, escape, "finished after Esc");
    right.editor.Undo();
    undo.editor.Undo();
    ExpectSame(right, undo, "Ctrl+Z after finishing");
}

INSTANTIATE_TEST_SUITE_P(
    Undo, CancelTest,
    ::testing::Values(
        GestureCase{"lineDrag", Tool::Line, Style::Drag, {{50, 50}, {80, 70}}, {{90, 80}}},
        GestureCase{
            "ellipseDrag", Tool::Ellipse, Style::Drag, {{200, 150}, {240, 200}}, {{250, 210}}},
        GestureCase{
            "circleDrag", Tool::Circle, Style::Drag, {{200, 150}, {230, 170}}, {{240, 190}}},
        GestureCase{"perpendicularDrag",
                    Tool::Perpendicular,
                    Style::Drag,
                    {{150, 101}, {150, 140}},
                    {{150, 160}}},
        GestureCase{"moveDrag", Tool::Move, Style::Drag, {{150, 101}, {160, 120}}, {{170, 130}}},
        GestureCase{"lineTwoPoints", Tool::Line, Style::TwoPoints, {{50, 50}}, {{120, 80}}},
        GestureCase{
            "linePointCentre", Tool::Line, Style::PointCentre, {{50, 50}}, {{60, 40}, {150, 101}}},
        GestureCase{"circleTwoPoints", Tool::Circle, Style::TwoPoints, {{200, 200}}, {{210, 205}}},
        GestureCase{"perpendicularTwoPoints",
                    Tool::Perpendicular,
                    Style::TwoPoints,
                    {{150, 30}},
                    {{150, 30}, {200, 101}}}),
    [](const auto& info) { return std::string(info.param.tag); });

// Any entries removed and any inserted, anywhere in a table: making the
// step gives the table a list edit gives, taking it back the table before.
TEST(Undo, AStepRemovingAndInsertingAnywhereGoesBothWays) {
    std::mt19937 random(5);
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto lineText = [](const linoria::Document& doc) {
        std::string text;
        for (int i = 1; i <= doc.LineCount; ++i)
            text += std::to_string(doc.Lines[i].X1) + " ";
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        linoria::Document doc;
        std::vector<int> list; // X1 of each line, the rest of the record alike
        const int count = below(12);
        for (int i = 1; i <= count; ++i) {
            doc.Append(linoria::ObjectKind::Line);
            doc.Lines[i].X1 = 100 + i;
            list.push_back(100 + i);
        }
        const std::string before = lineText(doc);
        linoria::DocumentEdit edit;
        for (int i = count; i >= 1; --i)
            if (below(3) == 0)
                list.erase(list.begin() + (i - 1));
        for (int i = 1; i <= count; ++i)
            if (std::find(list.begin(), list.end(), 100 + i) == list.end())
                edit.AddLeaving(doc, linoria::ObjectKind::Line, i);
        const int inserts = below(4);
        for (int n = 0; n < inserts; ++n)
            list.insert(list.begin() + below(int(list.size()) + 1), 500 + n);
        linoria::Document after;
        for (std::size_t i = 0; i < list.size(); ++i) {
            after.Append(linoria::ObjectKind::Line);
            after.Lines[int(i) + 1].X1 = list[i];
            if (list[i] >= 500)
                edit.AddEntering(after, linoria::ObjectKind::Line, int(i) + 1);
        }
        linoria::MakeEdit(doc, edit);
        ASSERT_EQ(lineText(doc), lineText(after)) << "from " << before;
        linoria::TakeBackEdit(doc, edit);
        ASSERT_EQ(lineText(doc), before);
    }
}

TEST(Undo, EscWithoutAGestureDoesNothing) {
    Rig r;
    r.Drag({10, 10}, {}, {60, 10});
    r.bitmap.setPixel(200, 200, core::clRed); // a redraw would wipe it
    EXPECT_FALSE(r.editor.Escape());
    EXPECT_EQ(r.bitmap.pixel(200, 200), core::clRed);
    EXPECT_EQ(r.editor.Doc.LineCount, 1);
}

} // namespace
