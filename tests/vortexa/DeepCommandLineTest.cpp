// vortexa-render's views by centre and width: the view options and deep view
// files, the engine chosen by the width, crops and escape counts.

#include "RenderCommand.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "Bmp.h"
#include "DeepBatch.h"
#include "DeepViewFile.h"
#include "NumberText.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The tail of each wrong-use message, which comes with exit status 2. Failures with status 1, such
// as a search that finds nothing, are checked without it.
const std::string Try = "Try 'vortexa-render --help' for more information.\n";

// A spot on the boundary of the set that still has detail at 1e-30.
const std::string SpotRe = "-1.7598171308048478136108250105617982382439999999";
// Both coordinates stay text all the way to the command line. A double keeps about 17 significant
// digits, too few to place a centre in a view 1e-25 wide.
const std::string SpotIm = "-0.0125933107997498653837466318432648584503400000";

// GoogleTest builds a new fixture object for each test, so each test has its own folder. Tests can
// therefore reuse names such as out.bmp, and can take an empty folder as proof that nothing was
// written.
class DeepCommandLine : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.file(name); }
    // Gives the view alone. Callers append the size, the other options and the output path.
    std::vector<std::string> spot(const std::string& width, const std::string& limit) const {
        return {"--re", SpotRe, "--im", SpotIm, "--width", width, "--iterations", limit};
    }
    TempFolder dir;
};

// Takes the left side by value, so a shared list such as a size or a movie's options is extended
// in a copy and can serve several runs. A bare brace list cannot stand to the right of +, which is
// why callers spell out the vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(DeepCommandLine, HostileViewsAreWrongUseBeforeAnyFileIsTouched) {
    const std::string out = path("out.bmp");
    // The tag only names the case in a failure. The problem is the message without the program's
    // prefix and the closing hint, which the loop adds.
    struct Case {
        const char* tag;
        std::vector<std::string> args;
        std::string problem;
    };
    // Rows about an option pair it with a usable view, so that only the option named can be at
    // fault. The numbers sit close to the limits: 9e-10001 is 0.9 of the smallest width 1e-10000,
    // and 1000000001 is one past the highest count. In the overflowing crop, 2 +
    // 9223372036854775807 exceeds a signed 64-bit integer, so a bounds check that simply added the
    // two could wrap and let it through.
    const Case cases[] = {
        {"a width of 0", {"--width", "0", out}, "bad view: width: must be greater than 0"},
        {"a negative width", {"--width=-1e-30", out}, "bad view: width: must be greater than 0"},
        {"a width that is no number",
         {"--width", "abc", out},
         "bad view: width: 'abc' is not a decimal number"},
        {"a width below the deepest",
         {"--width", "9e-10001", out},
         "bad view: width: must be at least 1e-10000"},
        {"more digits than the precision holds",
         {"--re", "0." + std::string(10200, '1'), out},
         "bad view: re: more than 10100 significant digits"},
        {"a limit of 0",
         {"--width", "1e-20", "--iterations", "0", out},
         "bad iteration count '0' (expected 1 to 1000000000)"},
        {"a limit past the deepest",
         {"--width", "1e-20", "--iterations", "1000000001", out},
         "bad iteration count '1000000001' (expected 1 to 1000000000)"},
        {"a set of no centre and width",
         {"--set", "newton", out},
         "unknown set 'newton' (expected mandelbrot or julia)"},
        {"a crop of three numbers",
         {"--width", "1e-20", "--crop", "1,2,3", out},
         "bad crop '1,2,3' (expected X,Y,WIDTH,HEIGHT, e.g. 0,0,512,512)"},
        {"an empty crop",
         {"--width", "1e-20", "--crop", "0,0,0,5", out},
         "bad crop '0,0,0,5': the window must lie in a picture of at most 65535 pixels a side"},
        {"a crop whose sum overflows",
         {"--width", "1e-20", "--crop", "2,2,2,9223372036854775807", out},
         "bad crop '2,2,2,9223372036854775807': the window must lie in a picture of at most "
         "65535 pixels a side"},
        {"nine samples a side",
         {"--width", "1e-20", "--supersample", "9", out},
         "bad supersampling '9' (expected 1 to 8 samples a side)"},
        {"counts of a supersampled picture",
         {"--width", "1e-20", "--supersample", "2", "--counts", path("c"), out},
         "option --counts writes one count per pixel, not per sample: it does not go with "
         "--supersample"},
        {"a colour cycle of no steps",
         {"--width", "1e-20", "--cycle", "0", out},
         "bad colour cycle '0' (expected 1 to 1000000000 steps)"},
        {"a found minibrot as a picture",
         {"--find-minibrot", "--width", "0.1", path("m.png")},
         "the view of --find-minibrot goes to a deep view file: '" + path("m.png") +
             "' must end in .vtxd"},
        {"a found minibrot as a movie",
         {"--find-minibrot", "--width", "0.1", "--zoom-to", path("end.vtxd"), "--frames", "3",
          path("m.vtxd")},
         "option --find-minibrot writes a view, not a zoom movie"},
        {"counts of a movie",
         {"--width", "1e-20", "--counts", path("c"), "--zoom-to", path("end.vtxd"), "--frames", "3",
          path("f%d.png")},
         "option --counts writes one picture's counts, not a zoom movie's"},
        {"an exponential map of one picture",
         {"--width", "1e-20", "--expmap", out},
         "option --expmap makes a zoom movie: give --zoom-to END and --frames N"},
        {"an exponential map of a parameter file's movie",
         {"--expmap", "--zoom-to", path("end.vtx"), "--frames", "3", path("in.vtx"),
          path("f%d.png")},
         "option --expmap makes deep zoom movies: give the start as a deep view file (.vtxd) "
         "or by --re, --im and --width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const Outcome run = render(c.args);
        EXPECT_EQ(run.status, 2);
        // The whole error text is compared, so a second message or a changed word fails the case.
        EXPECT_EQ(run.err, "vortexa-render: " + c.problem + "\n" + Try);
        // Counts files are aimed at this folder too, so the check covers them as well as pictures.
        // The cases share the folder: a file left by one case makes the later ones fail too.
        EXPECT_TRUE(dir.names().isEmpty());
    }
}

// A centre or constant below double's range is 0 or subnormal to the
// shallow painter: the picture of 0 there, not an error.
TEST_F(DeepCommandLine, NumbersBelowDoublesRangeRender) {
    struct Case {
        const char* tag;
        std::vector<std::string> tiny, zero;
    };
    // The Julia view common to both runs; each adds its own constant.
    const std::vector<std::string> julia{"--set", "julia", "--re",    "0",
                                         "--im",  "0",     "--width", "3"};
    // 1e-400 is below the smallest subnormal double, about 4.9e-324, and so becomes 0. -2.5e-320
    // is still representable as a subnormal, and it stands in both Julia runs, so the two differ
    // only in the real part.
    const Case cases[] = {
        {"a centre",
         {"--re", "1e-400", "--im", "0", "--width", "1"},
         {"--re", "0", "--im", "0", "--width", "1"}},
        {"a Julia constant",
         julia + std::vector<std::string>{"--julia-re", "1e-400", "--julia-im", "-2.5e-320"},
         julia + std::vector<std::string>{"--julia-re", "0", "--julia-im", "-2.5e-320"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::vector<std::string> size{"--quiet", "--size", "16x16"};
        const Outcome tiny = render(size + c.tiny + std::vector<std::string>{path("tiny.bmp")});
        ASSERT_EQ(tiny.status, 0) << tiny.err;
        ASSERT_EQ(render(size + c.zero + std::vector<std::string>{path("zero.bmp")}).status, 0);
        // Files are compared byte for byte, so the tiny number may not change anything that is
        // written, pixels or otherwise.
        EXPECT_EQ(readFile(path("tiny.bmp")), readFile(path("zero.bmp")));
    }
}

// Options that the picture's size rules out are found after the arguments
// are read, and are wrong use all the same; no file is left.
TEST_F(DeepCommandLine, OptionsThatMissThePictureAreWrongUse) {
    struct Case {
        const char* tag;
        std::vector<std::string> args;
        std::string problem;
    };
    // Each crop here is well formed and would fit a larger picture. The first fails on rows, 7 +
    // 11 = 18 of 16, though its columns fit; the second fails by one column, 500 + 13 = 513 of
    // 512. The last picture would need 40000 x 2 = 80000 samples across.
    const Case cases[] = {
        {"a crop outside the picture",
         {"--size", "512x16", "--width", "1e-20", "--crop", "5,7,13,11"},
         "the crop 5,7,13,11 does not lie inside the 512 x 16 picture"},
        {"a shallow view's crop outside the picture",
         {"--size", "512x16", "--width", "3", "--crop", "500,0,13,11"},
         "the crop 500,0,13,11 does not lie inside the 512 x 16 picture"},
        {"a deep picture too large at its sampling",
         {"--size", "40000x10", "--width", "1e-20", "--supersample", "2"},
         "the picture 40000 x 10 at 2 x 2 samples a pixel is too large for a deep view: at most "
         "32768 pixels a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const Outcome run = render(c.args + std::vector<std::string>{path("out.png")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vortexa-render: " + c.problem + "\n" + Try);
        EXPECT_TRUE(dir.names().isEmpty());
    }
}

// Above the take-over width the shallow renderer draws the view, its
// rectangle the centre plus and minus half the width and height.
TEST_F(DeepCommandLine, AWideViewIsTheShallowRenderersPicture) {
    const std::string out = path("wide.bmp");
    ASSERT_EQ(render({"--re", "-0.5", "--im", "0.25", "--width", "3", "--iterations", "60",
                      "--size", "40x30", out})
                  .status,
              0);
    core::Bitmap expected(40, 30);
    // The width 3 gives -0.5 - 1.5 = -2 to -0.5 + 1.5 = 1. The height follows from the picture's
    // shape, 3 x 30 / 40 = 2.25, hence 1.125 to each side of 0.25.
    vortexa::renderMandelbrot({-2.0, 0.25 - 1.125, 1.0, 0.25 + 1.125}, 60, expected, {});
    const core::Bitmap got = core::loadBmp(out);
    ASSERT_EQ(got.width(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(got.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

// A crop's pixels, picture and counts, are the whole picture's; the counts
// give the classic colours pixel by pixel.
TEST_F(DeepCommandLine, CropsAndCountsAreTheWholePicturesPixels) {
    // The limit 600 must match the one given to escapeColour below, or the colours worked out from
    // the counts would not be the picture's.
    const auto args = spot("4e-14", "600") + std::vector<std::string>{"--size", "48x36"};
    ASSERT_EQ(
        render(args + std::vector<std::string>{"--counts", path("whole.counts"), path("whole.bmp")})
            .status,
        0);
    // The window starts at column 13, row 5 and is 21 wide and 17 high; the last loop relies on
    // the same four numbers.
    ASSERT_EQ(render(args + std::vector<std::string>{"--crop", "13,5,21,17", "--counts",
                                                     path("crop.counts"), path("crop.bmp")})
                  .status,
              0);
    const core::Bitmap whole = core::loadBmp(path("whole.bmp"));
    const core::Bitmap crop = core::loadBmp(path("crop.bmp"));
    const std::string wholeCounts = readFile(path("whole.counts"));
    const std::string cropCounts = readFile(path("crop.counts"));
    // A counts file is four bytes a pixel and nothing else, with no header. The sizes are asserted
    // first because countAt indexes the bytes unchecked.
    ASSERT_EQ(wholeCounts.size(), 48u * 36u * 4u);
    ASSERT_EQ(cropCounts.size(), 21u * 17u * 4u);
    // Reads the count of pixel i, lowest byte first: the bytes 58 02 00 00 in hex give 0x258 =
    // 600. The cast to an unsigned byte matters, since a negative char would be sign-extended and
    // spoil the higher bytes.
    auto countAt = [](const std::string& bytes, std::size_t i) {
        std::uint32_t n = 0;
        for (int b = 3; b >= 0; --b)
            n = n << 8 | std::uint8_t(bytes[i * 4 + std::size_t(b)]);
        return n;
    };
    int black = 0, escaped = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x) {
            const std::uint32_t n = countAt(wholeCounts, std::size_t(y) * 48 + std::size_t(x));
            // The conditional yields one of the two counters itself, and that one is incremented.
            // 0xFFFFFFFF marks a pixel painted black, and has to be turned into EscapeBlack before
            // the colour is looked up.
            ++(n == 0xFFFFFFFF ? black : escaped);
            ASSERT_EQ(whole.pixel(x, y),
                      vortexa::escapeColour(n == 0xFFFFFFFF ? vortexa::EscapeBlack : int(n), 600,
                                            vortexa::MandelbrotBase));
        }
    // The view must hold both kinds of pixel, or one branch of the mapping above would pass
    // untested.
    EXPECT_GT(black, 0);
    EXPECT_GT(escaped, 0);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 21; ++x) {
            ASSERT_EQ(crop.pixel(x, y), whole.pixel(13 + x, 5 + y)) << x << "," << y;
            // Each index uses its own picture's row length. The crop's first pixel, index 0, is
            // the whole picture's 5 x 48 + 13 = 253.
            ASSERT_EQ(countAt(cropCounts, std::size_t(y) * 21 + std::size_t(x)),
                      countAt(wholeCounts, std::size_t(5 + y) * 48 + std::size_t(13 + x)));
        }
}

// The PNG file keeps the view as a deep view file, which renders the same
// picture again; the options override a file's fields.
TEST_F(DeepCommandLine, ADeepViewFileAndItsOptionsGiveOnePicture) {
    const auto size = std::vector<std::string>{"--size", "24x16", "--palette", "fire"};
    ASSERT_EQ(render(spot("1e-25", "2000") + size + std::vector<std::string>{path("a.png")}).status,
              0);
    vortexa::deep::DeepView view;
    view.re = SpotRe;
    // Deliberately not the spot's value: the second run matches the first only if --im replaces
    // this field.
    view.im = "0.5";
    view.width = "1e-25";
    view.limit = 2000;
    writeFile(path("v.vtxd"), vortexa::deep::writeDeepViewFile(view));
    ASSERT_EQ(render(size + std::vector<std::string>{"--im", SpotIm, path("v.vtxd"), path("b.png")})
                  .status,
              0);
    const std::string a = readFile(path("a.png")), b = readFile(path("b.png"));
    // Equal bytes cover the embedded view as well as the pixels, so the PNG made from the file
    // must carry the overridden centre, not the 0.5 it read.
    EXPECT_EQ(a, b);
    view.im = SpotIm;
    // A PNG text chunk holds a keyword, a zero byte and the text. The zero is added as a char
    // because a string literal passed to std::string would end at it.
    const std::string chunk =
        std::string("Vortexa deep view") + '\0' + vortexa::deep::writeDeepViewFile(view);
    EXPECT_NE(a.find(chunk), std::string::npos);
}

// The view a script aims a zoom movie at: the period-3 minibrot, searched
// from a Czech-written view, framed in a deep view file that renders.
TEST_F(DeepCommandLine, FindMinibrotPrintsItAndWritesTheViewThatFramesIt) {
    const Outcome found = render({"--find-minibrot", "--re", "-1,75", "--im", "0", "--width", "0,1",
                                  "--size", "64x64", path("m.vtxd")});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.err, "");
    const vortexa::deep::DeepView framed =
        vortexa::deep::readDeepViewFile(readFile(path("m.vtxd")));
    // The printed centre is compared with the one in the file, so the two outputs cannot drift
    // apart. The imaginary part must come out as exactly 0.
    EXPECT_EQ(found.out, "period 3\nre " + framed.re + "\nim 0\nsize 1.90355e-2\nview " +
                             path("m.vtxd") + "\n");
    // Compares the sign, the leading 1, the point and 18 decimals; later digits are left open.
    EXPECT_EQ(framed.re.substr(0, 21), "-1.754877666246692760");
    // The frame is three times the minibrot's size: 3 x 1.90355e-2 = 5.71065e-2.
    EXPECT_EQ(framed.width, "5.71065e-2");
    EXPECT_EQ(render({"--size", "16x16", path("m.vtxd"), path("m.png")}).status, 0);

    // The point lies about 2.12 from 0, outside the circle of radius 2 that contains the whole
    // set, so a view 0.01 wide around it has nothing to find. That is a failed search, not wrong
    // use: status 1 and no hint about --help.
    const Outcome none = render(
        {"--find-minibrot", "--re", "1.5", "--im", "1.5", "--width", "0.01", path("n.vtxd")});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "vortexa-render: no minibrot near the point within 1000 iterations: "
                        "raise the limit or search elsewhere\n");
    // The folder already holds the first search's files, so the name is looked for instead of an
    // empty folder.
    EXPECT_FALSE(dir.names().contains("n.vtxd"));
}

// A movie's width changes by one factor a frame, and the point both views
// show at one screen place stays there.
TEST(DeepMovie, FramesZoomGeometricallyAboutTheCommonPoint) {
    vortexa::deep::DeepView start, end;
    start.re = "1";
    start.im = "-2";
    start.width = "1e-10";
    end.re = "1.000000000025";
    end.im = "-1.99999999999";
    end.width = "1e-12";
    // The first and last frames must give back the ends' own digits, not values recomputed through
    // the zoom factor.
    EXPECT_EQ(vortexa::deep::deepFrameView(start, end, 0, 3).re, "1");
    EXPECT_EQ(vortexa::deep::deepFrameView(start, end, 2, 3).width, "1e-12");
    const vortexa::deep::DeepView middle = vortexa::deep::deepFrameView(start, end, 1, 3);
    // The middle of three frames has the geometric mean of the end widths, the root of 1e-10 x
    // 1e-12, which is 1e-11; an even step would give about 5e-11.
    EXPECT_NEAR(core::parseFloat(middle.width, '.'), 1e-11, 1e-24);
    // The common point p: (p - c0) / w0 = (p - c1) / w1.
    const long double p = (1.000000000025L * 1e-10L - 1.0L * 1e-12L) / (1e-10L - 1e-12L);
    // Extended precision is needed here. Doubles just above 1 are 2.2e-16 apart, about 2e-5 of the
    // middle width, which is coarser than the 1e-6 allowed below.
    long double re = 0, width = 0;
    ASSERT_TRUE(core::parseDecimalExtended(middle.re, re));
    ASSERT_TRUE(core::parseDecimalExtended(middle.width, width));
    const long double atMiddle = (p - re) / width;
    const long double atStart = (p - 1.0L) / 1e-10L;
    // Both sides are the point's offset from the centre in widths. Here p is about 1 + 2.525e-11,
    // so the offset at the start is about 0.2525, and the middle frame must keep it.
    EXPECT_NEAR(double(atMiddle), double(atStart), 1e-6);
}

// Frame ranges of a movie into the deep give the frames of the whole run,
// rendered or resampled from an exponential map.
TEST_F(DeepCommandLine, DeepMovieFrameRangesAddUpToTheWholeRun) {
    vortexa::deep::DeepView start;
    start.re = SpotRe;
    start.im = SpotIm;
    start.width = "4e-12";
    start.limit = 600;
    vortexa::deep::DeepView end = start;
    end.width = "4e-14";
    writeFile(path("start.vtxd"), vortexa::deep::writeDeepViewFile(start));
    writeFile(path("end.vtxd"), vortexa::deep::writeDeepViewFile(end));
    // --quiet fills the option's place for the plain run, so both methods use the same argument
    // list. The second pass writes to the same names, and each pass compares only its own files.
    for (const char* method : {"--quiet", "--expmap"}) {
        SCOPED_TRACE(method);
        const std::vector<std::string> movie = {method,      "--size",          "24x16",
                                                "--zoom-to", path("end.vtxd"),  "--frames",
                                                "4",         path("start.vtxd")};
        ASSERT_EQ(render(movie + std::vector<std::string>{path("f%d.bmp")}).status, 0);
        // Frames count from 0 and the range includes both ends. The files keep the numbers of the
        // whole run, so 2:3 writes g2 and g3, not g0 and g1.
        ASSERT_EQ(render(movie + std::vector<std::string>{"--frame-range", "2:3", path("g%d.bmp")})
                      .status,
                  0);
        EXPECT_EQ(readFile(path("f2.bmp")), readFile(path("g2.bmp")));
        EXPECT_EQ(readFile(path("f3.bmp")), readFile(path("g3.bmp")));
        // Guards against a movie that does not move, whose equal frames would pass the two checks
        // above.
        EXPECT_NE(readFile(path("f0.bmp")), readFile(path("f3.bmp")));
    }
    // Frames wide enough for the double renderer are rendered, not resampled.
    start.width = "1e-6";
    writeFile(path("wide.vtxd"), vortexa::deep::writeDeepViewFile(start));
    // The third character tells the methods apart, 'e' in --expmap and 'q' in --quiet, so each
    // writes its own x or w files.
    for (const char* method : {"--quiet", "--expmap"})
        ASSERT_EQ(render({method, "--size", "24x16", "--zoom-to", path("end.vtxd"), "--frames", "3",
                          path("wide.vtxd"), path(method[2] == 'e' ? "x%d.bmp" : "w%d.bmp")})
                      .status,
                  0);
    // Frame 0 is the wide one, and it must be the same file with or without the exponential map.
    EXPECT_EQ(readFile(path("x0.bmp")), readFile(path("w0.bmp")));
    EXPECT_NE(readFile(path("x2.bmp")), readFile(path("x0.bmp")));
}

TEST_F(DeepCommandLine, CountsExistOnlyForEscapeTimeSets) {
    const std::string in = path("n.vtx");
    // A parameter file with decimal commas, whose third flag selects a set other than Mandelbrot
    // and Julia.
    writeFile(in, crlf({"20", "-0,7", "0,2", "FALSE", "FALSE", "TRUE", "-2", "1", "-1", "1", "100",
                        "100", "200", "40", "30"}));
    const Outcome run = render({"--counts", path("n.counts"), in, path("n.bmp")});
    // The arguments are well formed and the set is known only from the file's contents, so this
    // ends with status 1 and without the hint about --help.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vortexa-render: " + path("n.counts") +
                           ": escape counts exist only for the Mandelbrot and Julia sets\n");
}

} // namespace
