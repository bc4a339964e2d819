/*
 * Gives each test a new editor drawing on an in-memory bitmap, so that mouse gestures can be
 * played and then judged by the stored records, the editor's state and single pixels. The gesture
 * helpers pass tool and style with each mouse event, while Choose tells the editor of the
 * selection beforehand. Document and state are reached by reference, so tests can add objects
 * directly and let a gesture work on them.
 */
#pragma once
// The editor on a canvas of the window's size, with the gestures a test
// drives it through.

#include "Drawing.h"
#include "Editor.h"
#include "Objects.h"

#include <gtest/gtest.h>

#include <initializer_list>

constexpr int Width = 372;
constexpr int Height = 300;

struct Point {
    int x, y;
};

template <class Record> linoria::Corners CornersOf(const Record& r) {
    return {r.X1, r.Y1, r.X2, r.Y2};
}

class EditorTest : public ::testing::Test {
protected:
    // Declaration order matters: the canvas is built on the bitmap, the editor on the canvas, and
    // the two references bind into the editor.
    core::Bitmap bitmap{Width, Height};
    core::Canvas canvas{bitmap};
    linoria::Editor editor{canvas};
    linoria::Document& doc = editor.Doc;
    linoria::EditorState& state = editor.State;

    void Choose(linoria::Tool tool, linoria::Style style = linoria::Style::Drag) {
        editor.ToolChosen(tool);
        if (style != linoria::Style::Drag)
            editor.StyleChosen(tool, style);
    }

    // Press, pointer movements, release, all with the left button.
    void Drag(linoria::Tool tool, Point press, std::initializer_list<Point> moves, Point release,
              linoria::Style style = linoria::Style::Drag) {
        editor.MouseDown(linoria::MouseButton::Left, press.x, press.y, tool, style);
        for (Point p : moves)
            editor.MouseMove(p.x, p.y, tool, style);
        editor.MouseUp(linoria::MouseButton::Left, release.x, release.y, tool, style);
    }

    void Click(linoria::Tool tool, linoria::Style style, Point p,
               linoria::MouseButton button = linoria::MouseButton::Left) {
        editor.MouseDown(button, p.x, p.y, tool, style);
        editor.MouseUp(button, p.x, p.y, tool, style);
    }

    void AddLine(linoria::Corners c) { linoria::AddObject(doc, linoria::ObjectKind::Line, c); }
    void AddEllipse(linoria::Corners c) {
        linoria::AddObject(doc, linoria::ObjectKind::Ellipse, c);
    }
    void AddCircle(linoria::Corners c) { linoria::AddObject(doc, linoria::ObjectKind::Circle, c); }

    // What a full redraw of the current document shows.
    core::Bitmap Redrawn() const {
        // Starts black, so that an area the redraw leaves unpainted shows up as a difference from
        // the editor's bitmap.
        core::Bitmap b(Width, Height, core::clBlack);
        core::Canvas c(b);
        linoria::RedrawAll(c, doc, Width, Height);
        return b;
    }

    void ExpectNoGesture() const {
        EXPECT_FALSE(state.DragActive);
        EXPECT_FALSE(state.MoveActive);
        EXPECT_FALSE(state.PerpendicularActive);
    }
};
