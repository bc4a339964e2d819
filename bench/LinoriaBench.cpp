// Linoria's costs against the size of the drawing: one pointer movement
// during each tool's rubber-band gesture (the line's also with snapping on,
// away from the objects as the others and among them), indexing the key
// points for snapping, a full redraw, undoing and redoing
// one change, and opening and saving the project file, each with 0, 3,000
// and 29,997 objects in the document (a third of each kind). Each movement
// is timed again with the grid on and the status line's measurement
// written, as the window does at every movement; the last line gives the
// largest ratio of the two.
//
//   linoria_bench [folder]     (the project file is written there; default /tmp)
//
// A movement should cost the same whatever the drawing holds; a redraw, an
// open and a save grow with it. Undo and redo redraw the canvas, so they
// grow like a redraw; "history only" is their bookkeeping without it.

#include "Editor.h"
#include "History.h"
#include "Measurement.h"
#include "ProjectFile.h"
#include "Snapping.h"

#include "Canvas.h"
#include "TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using linoria::Editor;
using linoria::MouseButton;
using linoria::ObjectKind;
using linoria::Style;
using linoria::Tool;

constexpr int Width = 372;
constexpr int Height = 300;

// The best of a few rounds of `repeat` runs, per run, in microseconds.
double microseconds(const std::function<void()>& run, int repeat) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < repeat; ++i)
            run();
        const double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        best = std::min(best, t / repeat);
    }
    return best;
}

// The best of rounds of `repeat` runs of `first` and of `second`, the
// rounds in turns, per run: a load that comes and goes weighs on both.
std::pair<double, double> pairedMicroseconds(const std::function<void()>& first,
                                             const std::function<void()>& second, int repeat) {
    double a = 1e300, b = 1e300;
    for (int round = 0; round < 15; ++round) {
        for (auto [run, best] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
            const auto start = Clock::now();
            for (int i = 0; i < repeat; ++i)
                (*run)();
            const double t =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            *best = std::min(*best, t / repeat);
        }
    }
    return {a, b};
}

// The best times of `first` and of `second` run in turns, each undoing
// what the other did.
std::pair<double, double> alternating(const std::function<void()>& first,
                                      const std::function<void()>& second, int rounds) {
    double a = 1e300, b = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        first();
        const auto t1 = Clock::now();
        second();
        const auto t2 = Clock::now();
        a = std::min(a, std::chrono::duration<double, std::micro>(t1 - t0).count());
        b = std::min(b, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    return {a, b};
}

// A drawing of `objects` objects, a third of each kind, in the right part of
// the canvas, after one base line y = 250 from x = 10 to 100. The gestures
// press at (50, 250): only the base line is within reach there (the random
// objects lie too far for their picking curves), so the moved object and
// the perpendicular's base are the same at every size. The empty drawing
// lends the base line to the gestures that need it.
void fill(Editor& editor, int objects) {
    linoria::Document& doc = editor.Doc;
    doc.Clear();
    if (objects == 0) {
        editor.RedrawAll();
        return;
    }
    auto add = [&doc](ObjectKind kind, int x1, int y1, int x2, int y2) {
        doc.Append(kind);
        const int i = doc.Count(kind);
        auto set = [&](auto& r) {
            r.X1 = x1;
            r.Y1 = y1;
            r.X2 = x2;
            r.Y2 = y2;
        };
        if (kind == ObjectKind::Line) {
            set(doc.Lines[i]);
            doc.FinishLine();
        } else if (kind == ObjectKind::Ellipse) {
            set(doc.Ellipses[i]);
            doc.SetEllipseCoefficients(i);
        } else {
            set(doc.Circles[i]);
            doc.SetCircleCoefficients(i);
        }
    };
    add(ObjectKind::Line, 10, 250, 100, 250);
    std::mt19937 random(7);
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int n = 1; n < objects; ++n) {
        const int x = between(260, 360);
        const int y = between(200, 290);
        switch (n % 3) {
        case 0: { // horizontal, off the rows of the presses (240, 250)
            const int row = n % 2 ? between(200, 225) : between(265, 290);
            add(ObjectKind::Line, x - 10, row, x + 10, row);
            break;
        }
        case 1: { // at least as tall as wide
            const int a = between(1, 8);
            add(ObjectKind::Ellipse, x - a, y - a - between(0, 8), x + a, y + a);
            break;
        }
        default: {
            const int r = between(1, 8);
            add(ObjectKind::Circle, x - r, y - r, x + r, y + r);
            break;
        }
        }
    }
    editor.RedrawAll();
}

struct Row {
    const char* what;
    std::vector<double> times; // per size
};

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string path = folder + "/linoria_bench.lnr";
    // 30,000 is as near as the tables allow while each keeps the one free
    // entry that a new object of the timed gestures needs.
    const int sizes[] = {0, 3000, 3 * (linoria::TableCapacity - 1)};

    struct Gesture {
        const char* what;
        Tool tool;
    };
    const Gesture gestures[] = {
        {"movement: line", Tool::Line},       {"movement: perpendicular", Tool::Perpendicular},
        {"movement: ellipse", Tool::Ellipse}, {"movement: circle", Tool::Circle},
        {"movement: move", Tool::Move},
    };
    std::vector<Row> rows;
    for (const Gesture& g : gestures) {
        rows.push_back({g.what, {}});
        rows.push_back({"  grid, measured", {}});
    }
    // English words, as the window would have them.
    const linoria::MeasureTemplates words = {
        "Point [%1; %2]", "Length %1  angle %2°", "Centre [%1; %2]  radius %3",
        "Centre [%1; %2]  semi-axes %3 × %4", "Foot [%1; %2]  length %3"};
    double worstRatio = 0;
    for (const char* what :
         {"movement: line, snapping", "  among the objects", "snapping: index the drawing"})
        rows.push_back({what, {}});
    for (const char* what : {"full redraw", "undo one new line", "redo it",
                             "history only: undo+redo", "undo one move", "open file", "save file"})
        rows.push_back({what, {}});

    for (int size : sizes) {
        core::Bitmap bitmap(Width, Height);
        core::Canvas canvas(bitmap);
        Editor editor(canvas);
        fill(editor, size);
        std::size_t row = 0;

        // A movement alternates between two pointer positions, each drawing
        // the erase and the new figure as the window's event would.
        for (const Gesture& g : gestures) {
            // The empty drawing gets the base line for the gestures that
            // need an object to start.
            const bool lent = size == 0 && (g.tool == Tool::Move || g.tool == Tool::Perpendicular);
            if (lent)
                fill(editor, 1);
            editor.ToolChosen(g.tool);
            editor.MouseDown(MouseButton::Left, 50, 250, g.tool, Style::Drag);
            if (!editor.State.DragActive || (g.tool == Tool::Move && editor.State.PickedIndex != 1))
                std::fprintf(stderr, "%s: the gesture did not start as planned\n", g.what);
            // Alone, and at positions one pixel off the same crossings of a
            // grid of 10 pixels (tolerance 2) with the grid on and the
            // measurement written as the window shows it.
            int flip = 0;
            std::size_t shown = 0;
            const auto [plain, measured] = pairedMicroseconds(
                [&] {
                    flip ^= 1;
                    editor.MouseMove(flip ? 120 : 110, flip ? 180 : 170, g.tool, Style::Drag);
                    canvas.takeChanged();
                },
                [&] {
                    flip ^= 1;
                    const int x = flip ? 121 : 111, y = flip ? 181 : 171;
                    editor.Grid = true;
                    editor.MouseMove(x, y, g.tool, Style::Drag);
                    canvas.takeChanged();
                    shown += linoria::MeasurementText(editor.Measure(x, y, g.tool, Style::Drag),
                                                      words, ',')
                                 .size();
                    editor.Grid = false;
                },
                300);
            rows[row++].times.push_back(plain);
            if (shown == 0)
                std::fprintf(stderr, "%s: nothing was measured\n", g.what);
            rows[row++].times.push_back(measured);
            worstRatio = std::max(worstRatio, measured / plain);
            editor.AbandonGesture();
            if (lent)
                fill(editor, 0);
        }
        // The line again with snapping on: the key points are indexed at the
        // first movement after a change, so the best round leaves that out
        // (its own row below); among the objects every movement finds some.
        editor.Snapping = true;
        editor.ToolChosen(Tool::Line);
        for (const auto& [x, y] : {std::pair{110, 170}, std::pair{300, 240}}) {
            editor.MouseDown(MouseButton::Left, 50, 250, Tool::Line, Style::Drag);
            int flip = 0;
            rows[row++].times.push_back(microseconds(
                [&] {
                    flip ^= 1;
                    editor.MouseMove(x + 10 * flip, y + 10 * flip, Tool::Line, Style::Drag);
                    canvas.takeChanged();
                },
                2000));
            editor.AbandonGesture();
        }
        editor.Snapping = false;
        linoria::KeyPointIndex index;
        rows[row++].times.push_back(
            microseconds([&] { index.Build(editor.Doc, Width, Height); }, 5));

        rows[row++].times.push_back(microseconds([&] { editor.RedrawAll(); }, 20));

        // One new line on top of the drawing, taken back and made again.
        editor.ToolChosen(Tool::Line);
        editor.MouseDown(MouseButton::Left, 20, 240, Tool::Line, Style::Drag);
        editor.MouseUp(MouseButton::Left, 80, 240, Tool::Line, Style::Drag);
        const auto [undo, redo] = alternating([&] { editor.Undo(); }, [&] { editor.Redo(); }, 20);
        rows[row++].times.push_back(undo);
        rows[row++].times.push_back(redo);
        rows[row++].times.push_back(microseconds(
            [&] {
                editor.History.Undo(editor.Doc);
                editor.History.Redo(editor.Doc);
            },
            20000));
        // The new line moved: the only object within reach of (50, 240).
        editor.ToolChosen(Tool::Move);
        editor.MouseDown(MouseButton::Left, 50, 240, Tool::Move, Style::Drag);
        editor.MouseMove(60, 230, Tool::Move, Style::Drag);
        editor.MouseUp(MouseButton::Left, 60, 230, Tool::Move, Style::Drag);
        if (editor.History.UndoSteps() != 2)
            std::fprintf(stderr, "the move did not happen as planned\n");
        rows[row++].times.push_back(
            alternating([&] { editor.Undo(); }, [&] { editor.Redo(); }, 20).first);

        core::saveFileAtomically(path, linoria::writeProject(editor.Doc));
        rows[row++].times.push_back(microseconds(
            [&] {
                core::TextReader reader = core::TextReader::open(path);
                editor.OpenDocument(linoria::readProject(reader));
                editor.RedrawAll();
            },
            5));
        rows[row++].times.push_back(microseconds(
            [&] { core::saveFileAtomically(path, linoria::writeProject(editor.Doc)); }, 5));
    }

    std::printf("%-26s %12d %12d %12d %10s %10s\n", "microseconds, objects:", sizes[0], sizes[1],
                sizes[2], "30k/0", "30k/3k");
    for (const Row& r : rows) {
        std::printf("%-26s %12.2f %12.2f %12.2f %10.2f %10.2f\n", r.what, r.times[0], r.times[1],
                    r.times[2], r.times[2] / r.times[0], r.times[2] / r.times[1]);
    }
    std::printf("largest ratio of a movement with the grid and measurements to one without: "
                "%.2f\n",
                worstRatio);
    std::remove(path.c_str());
    return 0;
}
