// Zoom movies: the frame views zoom at a steady rate towards the point both
// views hold in place, the first and last frames are the files' own
// pictures, and a frame's bytes never depend on which frames a run renders,
// so that frame ranges spread over processes add up to the whole movie.

#include "CommandLine.h"
#include "Navigation.h"
#include "StartupFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vortexa::NewtonView;
using vortexa::PlaneView;

// What one run of the renderer leaves behind. The two streams are kept apart because the tests
// compare stderr with whole messages and expect stdout to stay empty after a refusal.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs a command line inside this process through runBatchRender. The program's name is put in
// front, so callers list only the options and files. args comes by value and can be extended
// without touching the caller's list.
Outcome render(std::vector<std::string> args) {
    args.insert(args.begin(), "vortexa-render");
    // The pointers are collected only after the insert, which may move the strings. They point
    // into args, so args must stay unchanged until runBatchRender has returned.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = vortexa::runBatchRender(int(argv.size()), argv.data(), {out, err, false});
    return {status, out.str(), err.str()};
}

// Reads in binary, so the bytes come back as they are on disk. A file that cannot be opened reads
// as an empty string, and two missing files would compare equal. Callers therefore check a run's
// status or a folder's listing before they trust a comparison.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Changes = std::vector<std::pair<int, std::string>>;

// Builds the text of a parameter file from a copy of StartupFileLines with some lines replaced.
// Line numbers count from 1 and must exist in the startup file, as nothing checks them here: {7,
// "-0,76"} replaces lines[6]. The changes are applied in order, so the last one for a line wins.
std::string parameterFile(const Changes& changes) {
    std::vector<std::string> lines = StartupFileLines;
    for (const auto& [line, text] : changes)
        lines[line - 1] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// How far `now` has moved from `from` towards `to`.
double weight(double from, double to, double now) {
    // The result is 0 at `from` and 1 at `to`, and the two must differ, since their distance is
    // the divisor. An edge on its way from 0 to 50 that has reached 45.4545 has the weight 0.909.
    return (now - from) / (to - from);
}

// Every screen place moves along a straight line by one weight (the zoom's
// fixed point stays put), and the width shrinks or grows by one factor per
// frame.
TEST(ZoomFrameView, PlaneWidthsAreGeometricAndEveryEdgeMovesByOneWeight) {
    struct Case {
        const char* tag;
        PlaneView start, end;
    };
    // Each edge differs between start and end in every case, the pan included, because weight()
    // divides by that difference.
    const Case cases[] = {
        {"deep zoom in off the centre", {-2.5, -2.4, 2.3, 2.4}, {-0.7436, 0.1318, -0.7435, 0.1319}},
        {"zoom out", {0.25, -0.01, 0.27, 0.01}, {-2, -1.5, 1, 1.5}},
        {"another aspect ratio at the end", {-2, -1, 2, 1}, {-1, -0.1, 0, 0.4}},
        {"a pan at one width", {-2, -1, 0, 1}, {1, 0.5, 3, 2.5}},
    };
    // Nine frames make eight steps, which is why the roots and weights below use Frames - 1.
    constexpr int Frames = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const PlaneView first = vortexa::zoomFrameView(c.start, c.end, 0, Frames);
        const PlaneView last = vortexa::zoomFrameView(c.start, c.end, Frames - 1, Frames);
        // The ends are compared exactly, not within a tolerance: the first and last pictures must
        // match the files' own byte for byte, and a rounding error in the view could change a
        // pixel.
        EXPECT_EQ(first.XFrom, c.start.XFrom);
        EXPECT_EQ(first.YFrom, c.start.YFrom);
        EXPECT_EQ(first.XTo, c.start.XTo);
        EXPECT_EQ(first.YTo, c.start.YTo);
        EXPECT_EQ(last.XFrom, c.end.XFrom);
        EXPECT_EQ(last.YFrom, c.end.YFrom);
        EXPECT_EQ(last.XTo, c.end.XTo);
        EXPECT_EQ(last.YTo, c.end.YTo);
        // The factor per frame is the eighth root of the ratio of the end width to the start
        // width. Zooming out from 0.02 to 3 is a ratio of 150, so each frame is about 1.87 times
        // as wide as the one before. For the pan the ratio is 1 and so is the step.
        const double stepX =
            std::pow((c.end.XTo - c.end.XFrom) / (c.start.XTo - c.start.XFrom), 1.0 / (Frames - 1));
        const double stepY =
            std::pow((c.end.YTo - c.end.YFrom) / (c.start.YTo - c.start.YFrom), 1.0 / (Frames - 1));
        for (int frame = 1; frame < Frames; ++frame) {
            SCOPED_TRACE(frame);
            const PlaneView before = vortexa::zoomFrameView(c.start, c.end, frame - 1, Frames);
            const PlaneView v = vortexa::zoomFrameView(c.start, c.end, frame, Frames);
            EXPECT_NEAR((v.XTo - v.XFrom) / (before.XTo - before.XFrom), stepX, 1e-9);
            EXPECT_NEAR((v.YTo - v.YFrom) / (before.YTo - before.YFrom), stepY, 1e-9);
            // The left edge gives the horizontal weight and the right edge must share it. The
            // vertical edges are compared only with each other, so the two axes are not required
            // here to move by the same weight.
            const double kx = weight(c.start.XFrom, c.end.XFrom, v.XFrom);
            EXPECT_NEAR(weight(c.start.XTo, c.end.XTo, v.XTo), kx, 1e-9);
            EXPECT_NEAR(weight(c.start.YFrom, c.end.YFrom, v.YFrom),
                        weight(c.start.YTo, c.end.YTo, v.YTo), 1e-9);
            // Without a change of width the weight cannot follow from the width, so a pan is
            // expected to move evenly: at frame 4 of 0 to 8 the weight is 0.5 and XFrom has gone
            // from -2 to -0.5.
            if (stepX == 1) {
                EXPECT_NEAR(kx, double(frame) / (Frames - 1), 1e-12);
            }
        }
    }
    // Halfway through a zoom by 100 the width is a tenth.
    const PlaneView half = vortexa::zoomFrameView({0, 0, 100, 100}, {50, 50, 51, 51}, 2, 5);
    // Frame 2 of 5 comes after two of four steps, so the width is 100 * 0.01^(2/4) = 10.
    EXPECT_NEAR(half.XTo - half.XFrom, 10, 1e-9);
    // The fixed point (50.5050...) sits at the same screen fraction throughout.
    const double p = 50 / (1 - 0.01);
    // p is the point with the same screen fraction in both views: p / 100 = (p - 50) / 1 gives p =
    // 50 / 0.99. In the half view XFrom is about 45.4545, and (50.505 - 45.4545) / 10 is again
    // 0.50505.
    EXPECT_NEAR((p - half.XFrom) / (half.XTo - half.XFrom), p / 100, 1e-12);
}

// The origin's pixel follows so that the plane's points on the screen's edge
// and in its middle move by one weight, as the size constant grows by one
// factor per frame.
TEST(ZoomFrameView, NewtonSizeIsGeometricAndTheOriginFollows) {
    // The size constant grows by 1000 over six steps, so each frame multiplies it by the sixth
    // root of 1000, about 3.162.
    const NewtonView start{192, 192, 140.16}, end{-52000, 31000, 140160};
    constexpr int Frames = 7;
    const NewtonView first = vortexa::zoomFrameView(start, end, 0, Frames);
    const NewtonView last = vortexa::zoomFrameView(start, end, Frames - 1, Frames);
    EXPECT_EQ(first.CentreX, start.CentreX);
    EXPECT_EQ(first.SizeConstant, start.SizeConstant);
    EXPECT_EQ(last.CentreX, end.CentreX);
    EXPECT_EQ(last.CentreY, end.CentreY);
    EXPECT_EQ(last.SizeConstant, end.SizeConstant);
    // Turns a pixel column into a plane coordinate by its distance from the origin's pixel,
    // measured in size constants. In the start view column 384 gives (384 - 192) / 140.16, about
    // 1.37.
    const auto planeX = [](const NewtonView& v, double pixel) {
        return (pixel - v.CentreX) / v.SizeConstant;
    };
    // The difference is the other way round than in planeX, because pixel rows count downwards
    // while the plane's y grows upwards.
    const auto planeY = [](const NewtonView& v, double pixel) {
        return (v.CentreY - pixel) / v.SizeConstant;
    };
    // Only the frames between the ends are walked: frame 0 has none before it, and the last one is
    // already pinned exactly above.
    for (int frame = 1; frame < Frames - 1; ++frame) {
        SCOPED_TRACE(frame);
        const NewtonView before = vortexa::zoomFrameView(start, end, frame - 1, Frames);
        const NewtonView v = vortexa::zoomFrameView(start, end, frame, Frames);
        EXPECT_NEAR(v.SizeConstant / before.SizeConstant, std::pow(1000, 1.0 / (Frames - 1)), 1e-9);
        // The weight of the left edge is the measure for the other places. Unlike the plane views,
        // both axes must share it here, as one size constant scales them both.
        const double k = weight(planeX(start, 0), planeX(end, 0), planeX(v, 0));
        // Two places on an axis are enough: the plane coordinate is linear in the pixel, so if two
        // places move by one weight, the places between and beyond them do too.
        EXPECT_NEAR(weight(planeX(start, 384), planeX(end, 384), planeX(v, 384)), k, 1e-9);
        EXPECT_NEAR(weight(planeY(start, 0), planeY(end, 0), planeY(v, 0)), k, 1e-9);
        EXPECT_NEAR(weight(planeY(start, 200), planeY(end, 200), planeY(v, 200)), k, 1e-9);
    }
}

const std::vector<std::pair<int, std::string>> Julia{{4, "FALSE"}, {5, "TRUE"}};
const std::vector<std::pair<int, std::string>> Newton{{4, "FALSE"}, {6, "TRUE"}};

// The additions go behind the base, so where both name a line, parameterFile ends up with the text
// of `more`. base is a copy, which leaves the shared Julia and Newton constants as they are.
Changes with(Changes base, const Changes& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Gives each test a temporary folder of its own, which is removed together with the fixture, so no
// test sees the files of another.
class ZoomMovie : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so no test works without a valid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The name must be relative and may lead into a subfolder. A frame pattern such as
    // "whole/f%02d.png" passes through with its '%' untouched.
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Overwrites a file of the same name, which lets a loop reuse "in.vtx" for each case. Binary
    // mode keeps the CR LF line ends, and the stream closes at the end of the statement, so the
    // file is complete before the next render reads it.
    void write(const std::string& name, const Changes& changes) const {
        std::ofstream(path(name), std::ios::binary) << parameterFile(changes);
    }
    // Hidden entries count too, so a leftover temporary file would show up. The names come sorted,
    // which lets two listings be compared directly.
    QStringList listing(const std::string& folder = ".") const {
        return QDir(QString::fromStdString(path(folder)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(ZoomMovie, FirstAndLastFramesAreTheFilesOwnPictures) {
    struct Case {
        const char* tag;
        Changes start, end;
        std::vector<std::string> options; // of the movie and of both single renders
        const char* pattern;
        std::vector<std::string> endOptions; // of the end file's single render besides
    };
    const Changes zoomedIn{{7, "-0,76"}, {8, "-0,74"}, {9, "0,09"}, {10, "0,11"}};
    // In the last case the input's limit of 20 holds for the whole movie although the end file
    // says 70, so the end file rendered alone matches the last frame only with --iterations=20.
    const Case cases[] = {
        {"Mandelbrot zooming in, PNG", {}, zoomedIn, {}, "m%d.png", {}},
        {"Julia zooming out at another size, BMP",
         with(Julia, zoomedIn),
         Julia,
         {"--size=30x20"},
         "j%03d.bmp",
         {}},
        {"Newton, the end file at another reference size",
         Newton,
         with(Newton, {{11, "40"}, {12, "90"}, {13, "9000"}, {14, "200"}, {15, "100"}}),
         {"--size=32x24"},
         "n%02d.BMP",
         {}},
        {"Julia lit by the distance and shaded",
         with(Julia, zoomedIn),
         Julia,
         {"--size=30x20", "--palette=ocean", "--colouring=distance", "--shade=45"},
         "d%d.png",
         {}},
        {"the end file's own limit gives way to the input's",
         {{1, "20"}},
         with(zoomedIn, {{1, "70"}}),
         {"--size=24x24"},
         "i%d.png",
         {"--iterations=20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case overwrites the same two parameter files, while the frames of earlier cases
        // stay in the folder. The patterns begin with different letters, so an old frame cannot
        // stand in for one that was not written.
        write("in.vtx", c.start);
        write("end.vtx", c.end);
        std::vector<std::string> movie = c.options;
        movie.insert(movie.end(), {"--zoom-to", path("end.vtx"), "--frames", "4", path("in.vtx"),
                                   path(c.pattern)});
        const Outcome run = render(movie);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Works out a frame's name independently of the renderer: "j%03d.bmp" and 3 give
        // "j003.bmp". Only the bare name goes through snprintf, so the folder's path is never read
        // as a format.
        const auto frame = [&](int n) {
            char name[64];
            std::snprintf(name, sizeof name, c.pattern, n);
            return slurp(path(name));
        };
        // The last four characters, in the pattern's own case, give the single picture the movie's
        // format.
        const std::string ext = std::string(c.pattern).substr(std::string(c.pattern).size() - 4);
        std::vector<std::string> single = c.options;
        single.insert(single.end(), {path("in.vtx"), path("single" + ext)});
        ASSERT_EQ(render(single).status, 0);
        // The start picture must be compared now, because the end file's render below writes to
        // the same name.
        EXPECT_EQ(frame(0), slurp(path("single" + ext)));
        single = c.options;
        single.insert(single.end(), c.endOptions.begin(), c.endOptions.end());
        single.insert(single.end(), {path("end.vtx"), path("single" + ext)});
        ASSERT_EQ(render(single).status, 0);
        // Four frames are numbered 0 to 3, so frame 3 is the end file's view.
        EXPECT_EQ(frame(3), slurp(path("single" + ext)));
        // The frames between move on.
        EXPECT_NE(frame(1), frame(0));
        // The inequalities also show that the frames exist, as two missing files would both read
        // as empty and be equal.
        EXPECT_NE(frame(1), frame(2));
        EXPECT_NE(frame(2), frame(3));
    }
}

// One run on a single thread makes the reference. Three runs with other ranges and thread counts
// then have to produce the same names and bytes.
TEST_F(ZoomMovie, FrameRangesOnAnyThreadsAddUpToTheWholeRun) {
    write("in.vtx", {});
    write("end.vtx", {{7, "-0,2"}, {8, "0"}, {9, "0,9"}, {10, "1,1"}, {1, "60"}});
    // Separate folders let both ways use the same file names, so their listings can be compared as
    // they are.
    ASSERT_TRUE(QDir(dir.path()).mkpath("whole"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("parts"));
    // The shared arguments end with the input file, so each run must append its output pattern
    // last.
    const std::vector<std::string> movie{"--size=40x30", "--zoom-to", path("end.vtx"),
                                         "--frames",     "6",         path("in.vtx")};
    auto whole = movie;
    whole.insert(whole.end(), {"--threads=1", path("whole/f%02d.png")});
    ASSERT_EQ(render(whole).status, 0);
    ASSERT_EQ(listing("whole").size(), 6);
    // Both ends of a range are included: 4:5, 0:0 and 1:3 are 2 + 1 + 3 = 6 frames. They run out
    // of order, so no range can rely on frames that came before it.
    for (const auto& [range, threads] : std::vector<std::pair<std::string, std::string>>{
             {"4:5", "2"}, {"0:0", "3"}, {"1:3", "1"}}) {
        auto part = movie;
        part.insert(part.end(), {"--frame-range", range, "--threads", threads, "--progress",
                                 path("parts/f%02d.png")});
        const Outcome run = render(part);
        ASSERT_EQ(run.status, 0) << run.err;
        // The progress counts the frames of the range.
        EXPECT_NE(run.err.find(": 100% done in "), std::string::npos) << run.err;
        // The range has three frames: one done is 33% and two are 66%, the fraction being cut off.
        // Counted against the movie's six frames, they would be 16% and 33%.
        if (range == "1:3") {
            EXPECT_NE(run.err.find(": 33%, "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(": 66%, "), std::string::npos) << run.err;
        }
    }
    // The names must match before the contents are compared, since a missing file would only read
    // as an empty one.
    ASSERT_EQ(listing("parts"), listing("whole"));
    for (const QString& name : listing("whole"))
        EXPECT_EQ(slurp(path("parts/" + name.toStdString())),
                  slurp(path("whole/" + name.toStdString())))
            << name.toStdString();
}

// Wrong use of the options ends with status 2 and the hint at --help. Files that cannot be read or
// do not belong together end with status 1 and no hint.
TEST_F(ZoomMovie, WrongUseAndDifferentSetsAreRefused) {
    write("in.vtx", {});
    write("julia.vtx", Julia);
    write("julia2.vtx", with(Julia, {{2, "0,1"}}));
    write("newton.vtx", Newton);
    const std::string in = path("in.vtx"), out = path("f%04d.bmp");
    const std::string Try = "Try 'vortexa-render --help' for more information.\n";
    // Builds the whole text expected on stderr, so that any extra output fails the comparison as
    // well.
    const auto wrongUse = [&](const std::string& problem) {
        return "vortexa-render: " + problem + "\n" + Try;
    };
    const std::string pattern = "bad frame name pattern '";
    struct Case {
        const char* tag;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // With three frames the valid numbers are 0 to 2, so the range 1:3 is one too far. Where two
    // sets differ, the message names the end file first and the input second.
    const Case cases[] = {
        {"missing --frames",
         {"--zoom-to", in, in, out},
         2,
         wrongUse("missing --frames N: a zoom movie needs its number of frames")},
        {"one frame",
         {"--zoom-to", in, "--frames=1", in, out},
         2,
         wrongUse("bad frame count '1' (expected 2 to 1000000)")},
        {"frames no number",
         {"--zoom-to", in, "--frames=ten", in, out},
         2,
         wrongUse("bad frame count 'ten' (expected 2 to 1000000)")},
        {"--frames without --zoom-to",
         {"--frames=3", in, out},
         2,
         wrongUse("option --frames needs --zoom-to END.vtx")},
        {"--frame-range without --zoom-to",
         {"--frame-range=0:1", in, out},
         2,
         wrongUse("option --frame-range needs --zoom-to END.vtx")},
        {"no number in the pattern",
         {"--zoom-to", in, "--frames=3", in, path("f.bmp")},
         2,
         wrongUse(pattern + path("f.bmp") + "': expected one %d (or %05d) for the frame number")},
        {"two numbers in the pattern",
         {"--zoom-to", in, "--frames=3", in, path("%d-%d.bmp")},
         2,
         wrongUse(pattern + path("%d-%d.bmp") +
                  "': expected one %d for the frame number, found more")},
        {"another conversion",
         {"--zoom-to", in, "--frames=3", in, path("%s%d.bmp")},
         2,
         wrongUse(pattern + path("%s%d.bmp") + "': '%' may only start %d, %0Wd or %%")},
        {"padding with spaces",
         {"--zoom-to", in, "--frames=3", in, path("%5d.bmp")},
         2,
         wrongUse(pattern + path("%5d.bmp") + "': '%' may only start %d, %0Wd or %%")},
        {"a '%' at the end",
         {"--zoom-to", in, "--frames=3", in, path("%d.bmp%")},
         2,
         wrongUse(pattern + path("%d.bmp%") + "': '%' may only start %d, %0Wd or %%")},
        {"no picture format",
         {"--zoom-to", in, "--frames=3", in, path("f%d.jpg")},
         2,
         wrongUse("unknown picture format of '" + path("f%d.jpg") +
                  "': the name must end in .bmp or .png")},
        {"range past the last frame",
         {"--zoom-to", in, "--frames=3", "--frame-range=1:3", in, out},
         2,
         wrongUse("bad frame range '1:3': the frames are 0 to 2")},
        {"range before the first frame",
         {"--zoom-to", in, "--frames=3", "--frame-range=-1:1", in, out},
         2,
         wrongUse("bad frame range '-1:1': the frames are 0 to 2")},
        {"range backwards",
         {"--zoom-to", in, "--frames=3", "--frame-range=2:1", in, out},
         2,
         wrongUse("bad frame range '2:1': the first frame comes after the last")},
        {"range of one number",
         {"--zoom-to", in, "--frames=3", "--frame-range=1", in, out},
         2,
         wrongUse("bad frame range '1' (expected FIRST:LAST, e.g. 0:99)")},
        {"empty end file name",
         {"--zoom-to=", "--frames=3", in, out},
         2,
         wrongUse("empty file name")},
        {"Mandelbrot to Julia",
         {"--zoom-to", path("julia.vtx"), "--frames=3", in, out},
         1,
         "vortexa-render: " + path("julia.vtx") + ": draws the Julia set, " + in +
             " the Mandelbrot set: a zoom movie stays in one set\n"},
        {"Newton to Mandelbrot",
         {"--zoom-to", in, "--frames=3", path("newton.vtx"), out},
         1,
         "vortexa-render: " + in + ": draws the Mandelbrot set, " + path("newton.vtx") +
             " the Newton set: a zoom movie stays in one set\n"},
        {"Julia sets of two constants",
         {"--zoom-to", path("julia2.vtx"), "--frames=3", path("julia.vtx"), out},
         1,
         "vortexa-render: " + path("julia2.vtx") +
             ": draws the Julia set of another constant than " + path("julia.vtx") +
             ": a zoom movie stays in one set\n"},
        {"a missing end file",
         {"--zoom-to", path("none.vtx"), "--frames=3", in, out},
         1,
         "vortexa-render: " + path("none.vtx") + ": File not found\n"},
    };
    // Taken after the parameter files are written and before the first run. Each refused run must
    // leave exactly this listing, so not even a partly written frame may remain.
    const QStringList before = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const Outcome run = render(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(listing(), before);
    }
}

// Between single quotes the shell takes everything literally, so blanks and '%' need no care. A
// single quote itself closes the text, follows escaped and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The movie spread over processes by GNU parallel, as over machines.
TEST_F(ZoomMovie, GnuParallelOverFrameRangesMatchesASerialRun) {
    // Without the tool the test is skipped, not failed. The output is discarded because only the
    // exit status matters.
    if (std::system("command -v parallel >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU parallel is not installed";
    write("in.vtx", {{1, "40"}});
    write("end.vtx", {{7, "-0,75"}, {8, "-0,73"}, {9, "0,1"}, {10, "0,12"}});
    ASSERT_TRUE(QDir(dir.path()).mkpath("serial"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("spread"));
    // The program runs here in processes of its own, whereas the other tests call runBatchRender
    // inside this one.
    const std::string program = shellQuoted(VORTEXA_RENDER_PROGRAM);
    const std::string movie = " --quiet --size=48x32 --zoom-to " + shellQuoted(path("end.vtx")) +
                              " --frames 7 " + shellQuoted(path("in.vtx")) + " ";
    ASSERT_EQ(std::system((program + movie + shellQuoted(path("serial/z%03d.png"))).c_str()), 0);
    // parallel runs the command once for each range after ":::", with the range in place of {},
    // two jobs at a time. The ranges hold 2 + 3 + 1 + 1 = 7 frames, the whole movie without
    // overlap.
    const std::string spread = "parallel --will-cite -j2 " + program + movie + "--frame-range {} " +
                               shellQuoted(path("spread/z%03d.png")) + " ::: 0:1 2:4 5:5 6:6";
    // parallel reports failed jobs in its exit status, so 0 means that all four ranges were
    // rendered.
    ASSERT_EQ(std::system(spread.c_str()), 0);
    ASSERT_EQ(listing("serial").size(), 7);
    ASSERT_EQ(listing("spread"), listing("serial"));
    for (const QString& name : listing("serial"))
        EXPECT_EQ(slurp(path("spread/" + name.toStdString())),
                  slurp(path("serial/" + name.toStdString())))
            << name.toStdString();
}

} // namespace
