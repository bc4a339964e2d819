// vortexa-render's command line: every use gets its exit status and its exact
// messages, wrong use is refused before any file is touched, and no failure
// leaves a file behind.

#include "RenderCommand.h"
#include "SaveFaults.h"
#include "StartupFile.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "Bmp.h"
#include "Render.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Second line of a wrong-use message, after the line naming the problem. The status 1 messages in
// these tests go without it, so a test that compares the whole error text also tells wrong use
// from a failed run.
const std::string Try = "Try 'vortexa-render --help' for more information.\n";

// GoogleTest builds a new fixture object for each test, so one test's pictures do not reach the
// next. After SetUp the folder holds just folder.bmp; the test that stops a render before its
// first band relies on that when it expects the listing to be exactly that one name.
class CommandLine : public ::testing::Test {
protected:
    // Named as a picture: a folder given as the output passes the name check.
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp")); }

    std::string path(const char* name) const { return dir.file(name); }
    // Every name in the folder, hidden ones (temporary files) too.
    QStringList listing() const { return dir.names(); }

    TempFolder dir;
};

TEST_F(CommandLine, EveryUseGetsItsStatusAndMessages) {
    const std::string in = path("in.vtx"), bad = path("bad.vtx"), out = path("out.bmp");
    const std::string folder = path("folder.bmp"), none = path("none.vtx");
    // One use of the command: the arguments without the program's name, then the exact status and
    // both output texts. The strings are compared whole, so a changed word or a missing newline in
    // a message fails its row.
    struct Case {
        const char* tag;
        std::vector<std::string> args;
        int status;
        std::string out, err;
        // {0, 0} means that no picture is expected. A row that leaves the pair out therefore also
        // claims that out.bmp still holds its old text.
        std::pair<int, int> written{0, 0}; // the picture out.bmp then holds
    };
    // Builds the full two-line error text from the problem alone: "unknown option --fast" becomes
    // "vortexa-render: unknown option --fast", a newline, and the hint in Try.
    const auto wrongUse = [](const std::string& problem) {
        return "vortexa-render: " + problem + "\n" + Try;
    };
    // Shared by the rows where one side alone is too long for a BMP. The PNG row spells its own
    // text out, as that message does not mention a BMP file. The 65535x65535 row differs too: both
    // sides are within the limit, but 65535 * 65535 = 4294836225 pixels is just 131071 short of
    // 2^32, so more than one byte per pixel already passes 4 GiB.
    const std::string sizeLimit = ": too large for a BMP file (each side at most 65535 pixels)";
    // The rows run from successes (status 0, plus one input not found) through wrong use (status
    // 2) to files that cannot be used (status 1). Some near neighbours must stay apart: "0x5" is a
    // width of 0 and not a hexadecimal number, "5x-5" is a side below 1 while "+5x5" is bad
    // notation, and 99999999999999999999, which does not fit in 64 bits, is still reported as too
    // large and not as unreadable.
    const Case cases[] = {
        {"version", {"--version"}, 0, "vortexa-render " VORTEXA_VERSION "\n", ""},
        {"render at the reference size", {in, out}, 0, "", "", {384, 384}},
        {"options after the files, values apart",
         {in, out, "--size", "16x12", "--threads", "1"},
         0,
         "",
         "",
         {16, 12}},
        {"values after '='", {"--size=16x12", "--threads=2", in, out}, 0, "", "", {16, 12}},
        {"an iteration limit beyond the window's",
         {"--iterations", "10000000", "--size=9x7", in, out},
         0,
         "",
         "",
         {9, 7}},
        {"the least iteration limit", {"--iterations=1", "--size=3x2", in, out}, 0, "", "", {3, 2}},
        {"quiet success", {"--quiet", "--size=5x3", in, out}, 0, "", "", {5, 3}},
        {"'--' ends the options", {"--size=4x4", "--", in, out}, 0, "", "", {4, 4}},
        {"after '--' an option's name is a file",
         {"--", "--quiet", out},
         1,
         "",
         "vortexa-render: --quiet: File not found\n"},

        {"unknown option", {"--fast", in, out}, 2, "", wrongUse("unknown option --fast")},
        {"unknown short option", {in, "-q", out}, 2, "", wrongUse("unknown option -q")},
        {"unknown option with a value",
         {"--fast=1", in, out},
         2,
         "",
         wrongUse("unknown option --fast")},
        {"a flag given a value",
         {"--quiet=yes", in, out},
         2,
         "",
         wrongUse("option --quiet takes no value")},
        {"a value missing",
         {in, out, "--threads"},
         2,
         "",
         wrongUse("option --threads needs a value")},
        {"no files",
         {},
         2,
         "",
         wrongUse("missing file operands: expected an input and an output file")},
        {"no output file",
         {in},
         2,
         "",
         wrongUse("missing output file operand after '" + in +
                  "': expected an input and an output file")},
        {"a third file",
         {in, out, "more.bmp"},
         2,
         "",
         wrongUse("extra operand 'more.bmp': expected an input and an output file")},
        {"an empty file name", {in, ""}, 2, "", wrongUse("empty file name")},

        {"a size without x",
         {"--size", "1920", in, out},
         2,
         "",
         wrongUse("bad size '1920' (expected WIDTHxHEIGHT, e.g. 1920x1080)")},
        {"a size without height",
         {"--size=12x", in, out},
         2,
         "",
         wrongUse("bad size '12x' (expected WIDTHxHEIGHT, e.g. 1920x1080)")},
        {"a size in another notation",
         {"--size=1e3x5", in, out},
         2,
         "",
         wrongUse("bad size '1e3x5' (expected WIDTHxHEIGHT, e.g. 1920x1080)")},
        {"a size with a sign",
         {"--size=+5x5", in, out},
         2,
         "",
         wrongUse("bad size '+5x5' (expected WIDTHxHEIGHT, e.g. 1920x1080)")},
        {"an empty size",
         {"--size=", in, out},
         2,
         "",
         wrongUse("bad size '' (expected WIDTHxHEIGHT, e.g. 1920x1080)")},
        {"a side of 0",
         {"--size", "0x5", in, out},
         2,
         "",
         wrongUse("bad size '0x5': each side must be at least 1 pixel")},
        {"a negative side",
         {"--size", "5x-5", in, out},
         2,
         "",
         wrongUse("bad size '5x-5': each side must be at least 1 pixel")},
        {"a side past the limit",
         {"--size", "65536x2", in, out},
         2,
         "",
         wrongUse("bad size '65536x2'" + sizeLimit)},
        {"a million square",
         {"--size", "1000000x1000000", in, out},
         2,
         "",
         wrongUse("bad size '1000000x1000000'" + sizeLimit)},
        {"a side past 64 bits",
         {"--size", "2x99999999999999999999", in, out},
         2,
         "",
         wrongUse("bad size '2x99999999999999999999'" + sizeLimit)},
        {"sides that fit, a file that does not",
         {"--size", "65535x65535", in, out},
         2,
         "",
         wrongUse("bad size '65535x65535': too large for a BMP file (the file would pass 4 GiB)")},
        {"no threads",
         {"--threads", "0", in, out},
         2,
         "",
         wrongUse("bad thread count '0' (expected 1 to 1024)")},
        {"too many threads",
         {"--threads", "100000", in, out},
         2,
         "",
         wrongUse("bad thread count '100000' (expected 1 to 1024)")},
        {"a negative thread count",
         {"--threads=-1", in, out},
         2,
         "",
         wrongUse("bad thread count '-1' (expected 1 to 1024)")},
        {"no iterations",
         {"--iterations", "0", in, out},
         2,
         "",
         wrongUse("bad iteration count '0' (expected 1 to 10000000)")},
        {"an iteration limit past the largest",
         {"--iterations=10000001", in, out},
         2,
         "",
         wrongUse("bad iteration count '10000001' (expected 1 to 10000000)")},
        {"an iteration limit that is none",
         {"--iterations=abc", in, out},
         2,
         "",
         wrongUse("bad iteration count 'abc' (expected 1 to 10000000)")},
        {"an iteration limit with a fraction",
         {"--iterations=1.5", in, out},
         2,
         "",
         wrongUse("bad iteration count '1.5' (expected 1 to 10000000)")},
        {"an iteration limit missing",
         {in, out, "--iterations"},
         2,
         "",
         wrongUse("option --iterations needs a value")},

        {"an output of another format",
         {in, path("out.jpg")},
         2,
         "",
         wrongUse("unknown picture format of '" + path("out.jpg") +
                  "': the name must end in .bmp or .png")},
        {"an output with no extension",
         {in, path("out")},
         2,
         "",
         wrongUse("unknown picture format of '" + path("out") +
                  "': the name must end in .bmp or .png")},
        {"a PNG side past the limit",
         {"--size", "65536x2", in, path("out.png")},
         2,
         "",
         wrongUse("bad size '65536x2': too large (each side at most 65535 pixels)")},
        {"a thread count that is none",
         {"--threads=two", in, out},
         2,
         "",
         wrongUse("bad thread count 'two' (expected 1 to 1024)")},

        {"a missing parameter file",
         {none, out},
         1,
         "",
         "vortexa-render: " + none + ": File not found\n"},
        {"a parameter file folder",
         {folder, out},
         1,
         "",
         "vortexa-render: " + folder + ": File access denied\n"},
        {"an invalid parameter file",
         {bad, out},
         1,
         "",
         "vortexa-render: " + bad + ": '-2,4x' is not a valid floating point value\n"},
        {"an output folder that is missing",
         {in, path("no/such.bmp")},
         1,
         "",
         "vortexa-render: " + path("no/such.bmp") + ": File not found\n"},
        {"a folder as output",
         {in, folder},
         1,
         "",
         "vortexa-render: " + folder + ": is a directory\n"},
    };
    // The three files are written anew for each row, because a successful row replaces out.bmp and
    // the next row must again start from the old text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        writeFile(in, parameterFile());
        // Gives entry 9 a text that starts like a number with a decimal comma but ends in a stray
        // letter. The error message of the invalid file row quotes this text, so the two must
        // change together.
        writeFile(bad, parameterFile({{9, "-2,4x"}}));
        // Plain text and not a BMP, so a row that expects a picture cannot pass on a file the
        // command left alone.
        writeFile(out, "old picture");
        // Taken after the writes, with out.bmp already present. Replacing that file adds no name,
        // so the same comparison holds for rows that succeed and rows that fail.
        const QStringList before = listing();
        const Outcome run = render(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(listing(), before) << "no file added, no temporary file left";
        // A width above 0 marks a row that writes a picture. Its sides are read back from the file
        // itself, so the check covers the size used for the render and not just the exit status.
        if (c.written.first > 0) {
            const core::Bitmap picture = core::loadBmp(out);
            EXPECT_EQ(picture.width(), c.written.first);
            EXPECT_EQ(picture.height(), c.written.second);
        } else {
            EXPECT_EQ(readFile(out), "old picture");
        }
    }
}

// Help wins over whatever else the line holds, once no wrong use came first.
TEST_F(CommandLine, HelpNamesEveryOptionAndTwoExamples) {
    // The second line names an input this test does not create and has a size of 0x0 after --help,
    // which would be wrong use on its own; status 0 shows that neither matters once --help is
    // reached. The third has --help win over a later --version.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"a.vtx", "--help", "--size=0x0"}, {"--quiet", "--help", "--version"}}) {
        const Outcome run = render(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with("Usage: vortexa-render [OPTION]... INPUT.vtx OUTPUT.bmp\n"))
            << run.out;
        // Besides the option names, the limits quoted in the help are looked for, such as 65535,
        // 10000000 and 1024. They are the same numbers as in the refusal messages, so a limit that
        // changes has to change in both places.
        for (const char* option :
             {"--size WIDTHxHEIGHT", "--iterations N", "--threads N", "--progress", "--quiet",
              "--help", "--version", "  --   ", "65535", "10000000", "1024", "4 GiB", "OUTPUT.png"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        // An example is a line indented by two spaces that starts with the program's name. The
        // usage line starts with "Usage:" and is not counted. Searching on from at + 1 steps past
        // the match just found; from at itself the loop would find the same one forever.
        std::size_t examples = 0;
        for (std::size_t at = run.out.find("\n  vortexa-render "); at != std::string::npos;
             at = run.out.find("\n  vortexa-render ", at + 1))
            ++examples;
        EXPECT_EQ(examples, 2u);
    }
    // The reverse order: the unknown option is met before --help, so the line is refused with
    // status 2.
    EXPECT_EQ(render({"--fast", "--help"}).status, 2);
}

// --palette colours the picture as the explorer's renderer does in that
// palette; a name it does not know is wrong use, refused before any file is
// touched.
TEST_F(CommandLine, APaletteColoursThePictureOrIsRefused) {
    using vortexa::Palette;
    const std::string in = path("in.vtx"), out = path("out.bmp");
    writeFile(in, parameterFile());
    // The tail of the message for an unknown palette, with the hint already joined on. Palette
    // names are matched with their case, so "Fire" gets this message while "fire" is accepted.
    const std::string names = " (expected classic, fire, ocean, rainbow)\n" + Try;
    struct Case {
        const char* tag;
        std::vector<std::string> options;
        std::optional<Palette> palette; // none: wrong use
        std::string err;
        // Puts the options behind the two file names instead of in front, to show that their place
        // on the line does not matter.
        bool afterFiles = false;
    };
    const Case cases[] = {
        {"none given: the explorer's own colours", {}, Palette::Classic, ""},
        {"classic", {"--palette", "classic"}, Palette::Classic, ""},
        {"fire", {"--palette=fire"}, Palette::Fire, ""},
        {"ocean, after the files", {"--palette", "ocean"}, Palette::Ocean, "", true},
        {"rainbow, the last one given wins",
         {"--palette=fire", "--palette=rainbow"},
         Palette::Rainbow,
         ""},
        {"a name in capitals",
         {"--palette=Fire"},
         {},
         "vortexa-render: unknown palette 'Fire'" + names},
        {"an unknown name",
         {"--palette", "sepia"},
         {},
         "vortexa-render: unknown palette 'sepia'" + names},
        {"an empty name", {"--palette="}, {}, "vortexa-render: unknown palette ''" + names},
    };
    // The expected pictures are rendered directly from this view and the 30 passed to
    // renderMandelbrot, while the command takes its view from parameterFile(). The two must
    // describe the same picture; a change to that file's default contents has to be repeated here.
    const vortexa::PlaneView startView{-2.5, -2.4, 2.3, 2.4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        writeFile(out, "old picture");
        std::vector<std::string> args = {"--size=40x30", in, out};
        // The whole option list goes in at one end, which keeps an option next to its separate
        // value. The ocean row becomes --size=40x30, in, out, --palette, ocean.
        args.insert(c.afterFiles ? args.end() : args.begin(), c.options.begin(), c.options.end());
        const Outcome run = render(args);
        EXPECT_EQ(run.err, c.err);
        // A row without a palette expects a refusal. The continue matters, as out.bmp then still
        // holds plain text that loadBmp could not read as a picture.
        if (!c.palette) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(readFile(out), "old picture");
            continue;
        }
        EXPECT_EQ(run.status, 0);
        // Compares the whole picture with a direct render at the size given by --size=40x30. A
        // bitmap of another size would make the comparison fail whatever the colours.
        core::Bitmap expected(40, 30);
        vortexa::renderMandelbrot(startView, 30, expected, {}, *c.palette);
        EXPECT_TRUE(core::loadBmp(out) == expected);
    }
    // With --palette last on the line there is nothing left to take as its value. The check is on
    // the message, which names the option and not an empty palette.
    EXPECT_EQ(render({in, out, "--palette"}).err,
              "vortexa-render: option --palette needs a value\n" + Try);
    const std::string help = render({"--help"}).out;
    for (const char* text : {"--palette NAME", "classic", "fire", "ocean", "rainbow"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

// --colouring and --shade light the picture as the explorer's renderer does
// with that style; wrong values are wrong use, refused before any file is
// touched. The distance picture is the same on any thread count and in any
// crop.
TEST_F(CommandLine, AColouringLightsThePictureOrIsRefused) {
    using vortexa::ColourStyle;
    using vortexa::EscapeColouring;
    const std::string in = path("in.vtx"), out = path("out.bmp");
    writeFile(in, parameterFile());
    const std::string names = " (expected count, smooth, distance)\n" + Try;
    const std::string degrees = " (expected degrees from -360 to 360)\n" + Try;
    struct Case {
        const char* tag;
        std::vector<std::string> options;
        // A default ColourStyle stands for the count without shading, which is why the rows "none
        // given" and "count" expect the same style. The shade is itself optional: no angle is
        // different from an angle of 0.
        std::optional<ColourStyle> style; // none: wrong use
        std::string err;
    };
    // The angle rows test both ends of the range: -360 and 3.6e2, which is 360, are accepted,
    // while 360.5 is refused. 1e999 is beyond the largest double, about 1.8e308, and nan lies in
    // no range; both get the same message as plain text. A decimal comma and a decimal point are
    // both read.
    const Case cases[] = {
        {"none given: the count", {}, ColourStyle{}, ""},
        {"count", {"--colouring", "count"}, ColourStyle{}, ""},
        {"smooth", {"--colouring=smooth"}, ColourStyle{EscapeColouring::Smooth, std::nullopt}, ""},
        {"distance",
         {"--colouring=distance"},
         ColourStyle{EscapeColouring::Distance, std::nullopt},
         ""},
        {"shaded count", {"--shade", "135"}, ColourStyle{EscapeColouring::Count, 135.0}, ""},
        {"shaded distance, a decimal comma",
         {"--shade=-22,5", "--colouring=distance"},
         ColourStyle{EscapeColouring::Distance, -22.5},
         ""},
        {"the least angle", {"--shade=-360"}, ColourStyle{EscapeColouring::Count, -360.0}, ""},
        {"an exponent", {"--shade=3.6e2"}, ColourStyle{EscapeColouring::Count, 360.0}, ""},
        {"a name in capitals",
         {"--colouring=Distance"},
         {},
         "vortexa-render: unknown colouring 'Distance'" + names},
        {"an unknown name",
         {"--colouring", "slope"},
         {},
         "vortexa-render: unknown colouring 'slope'" + names},
        {"an empty name", {"--colouring="}, {}, "vortexa-render: unknown colouring ''" + names},
        {"an angle too large",
         {"--shade=360.5"},
         {},
         "vortexa-render: bad shade angle '360.5'" + degrees},
        {"not a number",
         {"--shade", "left"},
         {},
         "vortexa-render: bad shade angle 'left'" + degrees},
        {"past the doubles",
         {"--shade=1e999"},
         {},
         "vortexa-render: bad shade angle '1e999'" + degrees},
        {"not finite", {"--shade=nan"}, {}, "vortexa-render: bad shade angle 'nan'" + degrees},
        {"an empty angle", {"--shade="}, {}, "vortexa-render: bad shade angle ''" + degrees},
    };
    const vortexa::PlaneView startView{-2.5, -2.4, 2.3, 2.4};
    // The picture with no style given, kept as the reference that tells whether a style changes
    // anything at all.
    core::Bitmap counted(40, 30);
    vortexa::renderMandelbrot(startView, 30, counted, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        writeFile(out, "old picture");
        std::vector<std::string> args = {"--size=40x30", in, out};
        args.insert(args.begin(), c.options.begin(), c.options.end());
        const Outcome run = render(args);
        EXPECT_EQ(run.err, c.err);
        if (!c.style) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(readFile(out), "old picture");
            continue;
        }
        EXPECT_EQ(run.status, 0);
        // The direct render is compared twice: with the command's file, and with the counted
        // picture. Without the second check a renderer that ignored the style would still pass,
        // since both sides would be wrong alike. Equality is expected for count and smooth without
        // shading, and a difference for distance or for any given angle.
        core::Bitmap expected(40, 30);
        vortexa::renderMandelbrot(startView, 30, expected, {}, vortexa::Palette::Classic, *c.style);
        EXPECT_TRUE(core::loadBmp(out) == expected);
        // The double renderer's smooth colouring is its count's picture.
        EXPECT_EQ(expected == counted,
                  !c.style->shade && c.style->colouring != EscapeColouring::Distance);
    }
    EXPECT_EQ(render({in, out, "--shade"}).err,
              "vortexa-render: option --shade needs a value\n" + Try);

    // One picture whatever the threads, and a crop is its window.
    const std::string one = path("one.bmp"), three = path("three.bmp"), crop = path("crop.bmp");
    // The input file is already in this list but the output is not, so the list is not a complete
    // command until with() adds one.
    const std::vector<std::string> distance = {"--colouring=distance", "--shade=135",
                                               "--palette=ocean", "--size=97x61", in};
    // Works on a copy of the shared arguments, so one call's extras do not leak into the next. The
    // order becomes shared options, input, extras, output; the extras stand between the two files,
    // which the command allows.
    auto with = [&](std::vector<std::string> more, const std::string& output) {
        std::vector<std::string> args = distance;
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(output);
        return render(args).status;
    };
    // These are ASSERTs because the code below loads the three files; going on after a failed
    // render would only add misleading errors.
    ASSERT_EQ(with({"--threads=1"}, one), 0);
    ASSERT_EQ(with({"--threads=3"}, three), 0);
    // The crop is 50 by 40 pixels with its corner at (13, 7). Its last pixel is (62, 46), inside
    // the 97x61 picture, so every pixel of the window has a counterpart in the whole. It also runs
    // on 2 threads, a count neither full picture uses.
    ASSERT_EQ(with({"--threads=2", "--crop=13,7,50,40"}, crop), 0);
    const core::Bitmap whole = core::loadBmp(one);
    EXPECT_TRUE(core::loadBmp(three) == whole);
    const core::Bitmap window = core::loadBmp(crop);
    // Gathers 50 * 40 = 2000 comparisons in one flag, so a mismatch gives one failure and not
    // thousands. Pixel (0, 0) of the crop is held against (13, 7) of the whole.
    bool same = true;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            same = same && window.pixel(x, y) == whole.pixel(13 + x, 7 + y);
    EXPECT_TRUE(same);

    const std::string help = render({"--help"}).out;
    for (const char* text : {"--colouring NAME", "--shade ANGLE", "count", "smooth", "distance"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

// The user sees the progress on a terminal unless asked not to, and a log
// file gets it only on demand; the line is redrawn in place and ended once.
TEST_F(CommandLine, ProgressOnATerminalOrOnDemand) {
    // The rows follow one rule: the line is shown when --quiet is absent and either the output is
    // a terminal or --progress is given. The terminal field is handed to render() and stands in
    // for a real one.
    struct Case {
        const char* tag;
        std::vector<std::string> options;
        bool terminal;
        bool shown;
    };
    const Case cases[] = {
        {"a pipe", {}, false, false},
        {"a terminal", {}, true, true},
        {"a pipe, forced", {"--progress"}, false, true},
        {"a terminal, quiet", {"--quiet"}, true, false},
        {"quiet beats forced", {"--quiet", "--progress"}, false, false},
        {"whatever the order", {"--progress", "--quiet"}, true, false},
    };
    writeFile(path("in.vtx"), parameterFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--size=8x8", path("in.vtx"), path("out.bmp")});
        const Outcome run = render(args, c.terminal);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
        // The error text has to begin with the finished line, so the 8x8 render must not draw a
        // lower percentage first. Ending in a newline and holding exactly one means that the line
        // is closed once, at its end.
        if (c.shown) {
            EXPECT_TRUE(run.err.starts_with("\rvortexa-render: 100% done in ")) << run.err;
            EXPECT_TRUE(run.err.ends_with("\n"));
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

// An output that cannot be written, in either format: the old picture stays
// byte for byte, no temporary file is left, the message names the failure,
// and the next render writes where it can.
TEST_F(CommandLine, AFailedWriteKeepsTheOldPictureAndTheNextRenderWorks) {
    const std::string in = path("in.vtx");
    writeFile(in, parameterFile());
    // The output gets a folder of its own, apart from in.vtx, so clearing it and comparing its
    // contents do not touch the input.
    const QString files = dir.path("files");
    for (const char* extension : {"bmp", "png"}) {
        for (const SaveFaultRow& row : SaveFaults) {
            SCOPED_TRACE(std::string(extension) + ": " + row.tag);
            // Starts each combination of format and fault from an empty folder, so that nothing
            // from the row before, such as its good picture, shows up in the snapshots.
            QDir(files).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(files));
            SaveFaultSetup setup(row.fault, files, extension, "old picture");
            if (setup.skipped())
                continue;
            // The expected text comes from the table of faults, less a final full stop, which the
            // command's message does not carry. A folder in the way is the exception, with the
            // command's own wording.
            const std::string name = setup.name().toStdString();
            // The folder in the way is found before the render starts.
            std::string error =
                row.fault == SaveFault::FolderInTheWay ? "is a directory" : row.message;
            if (error.back() == '.')
                error.pop_back();
            // Taken after the fault's files are set up and before the render, so they count as
            // part of the state that must be kept.
            const auto before = snapshot(files);
            // Declared outside the block so that the result outlives the armed fault. The block
            // ends the fault's lifetime before the folder is compared and the next render runs.
            Outcome run;
            {
                const ArmedSaveFault armed(setup);
                run = render({"--size=40x30", in, name});
            }
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "vortexa-render: " + name + ": " + error + "\n");
            EXPECT_EQ(snapshot(files), before) << "the folder is left as it was";

            // Same folder and same format as the failed write, under another name: it shows that
            // the failure does not stand in the way of a later save. "<missing>" is the text to
            // expect from readFile when there is no such file.
            const std::string good = (files + "/good." + extension).toStdString();
            EXPECT_EQ(render({"--size=40x30", in, good}).status, 0);
            EXPECT_NE(readFile(good), "<missing>");
        }
    }
}

// A render stopped by Ctrl-C takes the failure path: nothing is left behind.
TEST_F(CommandLine, AnInterruptedRenderLeavesNothingBehind) {
    writeFile(path("in.vtx"), parameterFile());
    writeFile(path("out.bmp"), "old picture");
    const QStringList before = listing();
    // Has to come before the raise: under the default action SIGINT would end the test program
    // itself.
    vortexa::stopRendersOnSignals();
    std::raise(SIGINT); // noted; the render stops where it first looks
    const Outcome run = render({"--size=8x8", path("in.vtx"), path("out.bmp")});
    // Puts the default action back for the two signals this test did not raise, so that they end
    // the test program as usual again.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    // The shell's convention for a run ended by a signal, 128 plus its number: SIGINT is 2, so the
    // status is 130.
    EXPECT_EQ(run.status, 128 + SIGINT);
    EXPECT_EQ(run.err, "vortexa-render: stopped; " + path("out.bmp") + " left as it was\n");
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(readFile(path("out.bmp")), "old picture");
    // Noted once: the next render runs.
    EXPECT_EQ(render({"--size=8x8", path("in.vtx"), path("out.bmp")}).status, 0);
}

// A signal is heard at every stage, not only between bands: here during a
// deep view's reference orbit, which would take a billion steps.
TEST_F(CommandLine, ASignalStopsARenderBeforeItsFirstBand) {
    vortexa::stopRendersOnSignals();
    std::raise(SIGTERM);
    // The view comes from the options here, so the single file name is the output and no input is
    // read. The limit of a billion is above the 10000000 allowed with a parameter file; if it were
    // refused, the status would be 2 and not the signal's.
    const Outcome run = render({"--re", "-1.75", "--im", "0", "--width", "1e-40", "--iterations",
                                "1000000000", "--size", "8x8", path("deep.png")});
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    // SIGTERM is 15, which makes 143. The status names the signal that came, not merely that the
    // render was stopped.
    EXPECT_EQ(run.status, 128 + SIGTERM);
    EXPECT_EQ(run.err, "vortexa-render: stopped; " + path("deep.png") + " left as it was\n");
    EXPECT_EQ(listing(), QStringList{"folder.bmp"}) << "nothing written, no temporary";
}

// The time left is elapsed * (100 - percent) / percent. After 10 s at 25% that is 10 * 75 / 25 =
// 30 s, shown as 0:30. At 0% there is no pace to go by and the division would be by zero, so the
// text gives no estimate; at 100% it gives the time taken instead.
TEST(ProgressText, PercentAndTimeLeftAtThePaceSoFar) {
    struct Case {
        int percent;
        double elapsed;
        const char* text;
    };
    // The uneven times fix the rounding to the nearest second: 99.4 s at 1% leaves 9840.6 s, shown
    // as 9841 s or 2:44:01, while 75.4 s becomes 1:15. Hours appear once they are needed, with the
    // minutes then padded to two digits.
    const Case cases[] = {
        {0, 5, "vortexa-render: 0%"},
        {25, 10, "vortexa-render: 25%, about 0:30 left"},
        {1, 99.4, "vortexa-render: 1%, about 2:44:01 left"},
        {50, 3600, "vortexa-render: 50%, about 1:00:00 left"},
        {99, 9900, "vortexa-render: 99%, about 1:40 left"},
        {100, 75.4, "vortexa-render: 100% done in 1:15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vortexa::progressText(c.percent, c.elapsed), c.text)
            << c.percent << "% after " << c.elapsed << " s";
}

// Help that cannot be written is a failure, not a silent success.
TEST(CommandLineOutput, AWriteErrorOnStdoutFails) {
    std::ostringstream out, err;
    // With badbit set, whatever is inserted into the stream fails, as on a full disk or a closed
    // pipe. The error stream stays usable, so the message can still be checked.
    out.setstate(std::ios::badbit);
    const char* argv[] = {"vortexa-render", "--version"};
    // Calls the command directly, since the test needs to pass in a stream that has already
    // failed. The arguments are correct, so this is status 1 and the message comes without the
    // hint in Try.
    EXPECT_EQ(vortexa::runBatchRender(2, argv, {out, err, false}), 1);
    EXPECT_EQ(err.str(), "vortexa-render: write error\n");
}

} // namespace
