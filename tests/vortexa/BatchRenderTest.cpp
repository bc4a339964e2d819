// vortexa-render: the picture of a parameter file equals the explorer's
// export of the same view, whatever the separator, the band size or the
// format; bad files, sizes and outputs fail with a message and leave no file
// behind.

#include "ExplorerWindow.h"
#include "RenderCommand.h"
#include "StartupFile.h"
#include "TestFiles.h"

#include "BatchRender.h"
#include "PngWriter.h"

#include "Bmp.h"
#include "NumberText.h"
#include "Real48.h"
#include "Render.h"
#include "RuntimeError.h"
#include "Unit1.h"

#include <QAction>
#include <QImage>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using vortexa::TForm1;

// The exit status and every message of one run.
struct Command {
    int status;
    std::string messages;
};

// Joins both streams, output first, so a test can search for a message without knowing which
// stream carried it.
Command batch(const std::vector<std::string>& args) {
    const Outcome run = render(args);
    return {run.status, run.out + run.err};
}

// A PNG file as Qt's reader decodes it, in 0x00BBGGRR colours.
core::Bitmap loadPng(const std::string& path) {
    QImage image;
    // The format is named, so the decoder does not depend on how the file name is spelt. On
    // failure the test is marked failed and goes on with an empty bitmap.
    if (!image.load(QString::fromStdString(path), "PNG")) {
        ADD_FAILURE() << "no PNG picture in " << path;
        return {};
    }
    core::Bitmap b(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Red goes to the low byte and alpha is dropped: red 0x33, green 0x66, blue 0x99
            // become 0x996633.
            b.setPixel(x, y, core::Colour(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16));
        }
    return b;
}

// A keyword the file does not have gives an empty string, which the tests use to check that a text
// is absent.
std::string pngText(const std::string& path, const char* keyword) {
    return QImage(QString::fromStdString(path), "PNG").text(keyword).toLatin1().toStdString();
}

// The explorer beside the batch renderer; neither may show a box.
class BatchRender : public ExplorerWindow {
protected:
    void TearDown() override { EXPECT_EQ(boxTexts(), std::vector<QString>{}); }

    std::string file(const char* name) const { return startup.file(name); }

    void saveParameters(const std::string& name) {
        // The name goes in first, because trigger() runs the connected handler before it returns.
        chosen.push_back(QString::fromStdString(name));
        form->Uloitjako1->trigger();
    }

    void exportPicture(const std::string& name) {
        chosen.push_back(QString::fromStdString(name));
        form->UloitjakoBMP1Click();
    }
};

// The window saves a view and exports its picture (perhaps after its image
// changed size); the batch renderer renders the saved file at that size.
TEST_F(BatchRender, PictureEqualsTheExplorersExport) {
    struct Case {
        const char* tag;
        std::function<void(TForm1&)> choose; // before saving
        std::function<void(TForm1&)> after;  // after saving, before exporting
        // Command-line options that give the batch run the size the window has after the second
        // step.
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"Mandelbrot start view", [](TForm1&) {}, [](TForm1&) {}, {}},
        {"Julia, zoomed in",
         [](TForm1& f) {
             f.RadioButton2->click();
             f.Zoom1Click();
         },
         [](TForm1&) {},
         {}},
        {"Newton, zoomed in",
         [](TForm1& f) {
             f.RadioButton3->click();
             f.Zoom1Click();
         },
         [](TForm1&) {},
         {}},
        {"Newton at another size: rescaled as the window rescales",
         [](TForm1& f) { f.RadioButton3->click(); },
         [](TForm1& f) { f.Zobrazit2Click(); }, // hides the status line: 384 x 403
         {"--size", "384x403"}},
        {"Mandelbrot at another size: the same rectangle",
         [](TForm1&) {},
         [](TForm1& f) { f.Zobrazit2Click(); },
         {"--size", "384x403"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case starts the window afresh, so the set and zoom chosen in one case do not carry
        // over to the next.
        startShown();
        c.choose(*form);
        saveParameters(file("view.vtx"));
        // Must come after the save: the file then holds the view at the old size, and the batch
        // renderer has to arrive at the new size by itself.
        c.after(*form);
        exportPicture(file("window.bmp"));
        const core::Bitmap expected = core::loadBmp(file("window.bmp"));
        stop();

        std::vector<std::string> args = c.options;
        args.insert(args.end(), {file("view.vtx"), file("batch.bmp")});
        const Command run = batch(args);
        ASSERT_EQ(run.status, 0) << run.messages;
        EXPECT_TRUE(core::loadBmp(file("batch.bmp")) == expected);

        // The same file with decimal points instead of commas, painted in
        // bands of a few rows on 1, 2 and 4 threads.
        std::string text = readFile(file("view.vtx"));
        // Changes every comma in the file, so the reader has to accept the other separator for all
        // the numbers at once.
        std::replace(text.begin(), text.end(), ',', '.');
        writeFile(file("points.vtx"), text);
        for (int threads : {1, 2, 4}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            vortexa::BatchOptions o;
            o.input = file("points.vtx");
            o.output = file("bands.bmp");
            // Must agree with the --size text in the options above. Without options the fields
            // keep their defaults, as in the command-line run.
            if (!c.options.empty()) {
                o.width = 384;
                o.height = 403;
            }
            o.threads = threads;
            // Seven does not divide 403, so the last band is a partial one: 57 bands of 7 rows
            // make 399, and 4 rows remain.
            o.bandRows = 7;
            std::vector<int> progress;
            vortexa::renderParameterFile(o, [&](int p) { progress.push_back(p); });
            EXPECT_TRUE(core::loadBmp(file("bands.bmp")) == expected);
            // One report for each band, with the height divided by 7 and rounded up: (403 + 6) / 7
            // = 58.
            EXPECT_EQ(progress.size(), std::size_t((expected.height() + 6) / 7));
            EXPECT_EQ(progress.back(), 100);
        }
    }
}

// The same options give the same pixels in either format, whatever the
// bands, and a PNG file remembers the view it shows.
TEST_F(BatchRender, PngHoldsTheBmpsPixelsAndTheParameterLines) {
    // Each pair gives parameterFile an index and the text to put there. The switches for the three
    // sets are at 4, 5 and 6; turning off 4 alone leaves no set chosen, which is a failure case
    // further down.
    const std::vector<std::pair<int, std::string>> julia{{4, "FALSE"}, {5, "TRUE"}};
    const std::vector<std::pair<int, std::string>> newton{{4, "FALSE"}, {6, "TRUE"}};
    struct Case {
        const char* tag;
        std::vector<std::pair<int, std::string>> changes;
        // These go into the options unchanged, and a 0 leaves the choice to the renderer. The band
        // heights are picked to leave a remainder: 97 rows in bands of 10 end with 7 rows, and 201
        // rows in bands of 7 end with 5.
        int width, height, bandRows, threads, iterations;
        // The spellings differ in case, because the ending selects the format whether it is in
        // capitals or not.
        const char* name;
    };
    const Case cases[] = {
        {"Mandelbrot start view, one band", {}, 0, 0, 0, 0, 0, "view.png"},
        {"Mandelbrot, a width of no multiple of 4, bands of 7 rows on one thread",
         {},
         383,
         201,
         7,
         1,
         0,
         "view.png"},
        {"Julia, a partial last band on three threads", julia, 150, 97, 10, 3, 0, "view.png"},
        {"Newton rescaled, one column, a name in capitals", newton, 1, 50, 3, 0, 0, "VIEW.PNG"},
        {"Newton with a deeper limit", newton, 250, 130, 16, 2, 2000, "view.Png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string lines = parameterFile(c.changes);
        writeFile(file("in.vtx"), lines);
        vortexa::BatchOptions o;
        o.input = file("in.vtx");
        o.width = c.width;
        o.height = c.height;
        o.bandRows = c.bandRows;
        o.threads = c.threads;
        o.iterations = c.iterations;
        o.output = file("view.bmp");
        // The BMP is painted from the same options as the PNG, so the two can differ only through
        // the format. It also runs with an empty progress callback.
        vortexa::renderParameterFile(o, {});
        o.output = file(c.name);
        std::vector<int> progress;
        vortexa::renderParameterFile(o, [&](int p) { progress.push_back(p); });
        const core::Bitmap expected = core::loadBmp(file("view.bmp"));
        EXPECT_TRUE(loadPng(file(c.name)) == expected);
        EXPECT_EQ(progress.back(), 100);
        const std::string bytes = readFile(file(c.name));
        // Guards the fixed offsets below. A PNG file starts with an 8-byte signature and a 4-byte
        // chunk length, so the chunk type is at 12 and its data at 16; width and height take 8
        // bytes, which puts the bit depth at 24 and the colour type at 25.
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(int(bytes[24]), 8) << "8 bits per sample";
        EXPECT_EQ(int(bytes[25]), 2) << "RGB";
        // The whole parameter text must come back unchanged, line ends included, so that the view
        // can be recovered from the picture.
        EXPECT_EQ(pngText(file(c.name), "Vortexa parameters"), lines);
        EXPECT_EQ(pngText(file(c.name), "Software"), "vortexa-render " VORTEXA_VERSION);
        // The text is present only when a limit was given; with 0 the keyword must be missing.
        EXPECT_EQ(pngText(file(c.name), "Vortexa iterations"),
                  c.iterations ? std::to_string(c.iterations) : "");
    }
}

// --iterations goes past the window's 500: the picture is still the one the
// one-pixel-at-a-time renderers paint with that limit.
TEST_F(BatchRender, AnIterationLimitBeyondTheWindowsGivesTheReferencePicture) {
    constexpr int Limit = 1000;
    const int width = 64, height = 48;
    // Reference size = picture size: the views are the file's own.
    const std::vector<std::pair<int, std::string>> size{{14, "64"}, {15, "48"}};
    struct Case {
        const char* tag;
        std::vector<std::pair<int, std::string>> changes;
        std::function<core::Colour(int x, int y)> pixel;
    };
    const vortexa::PlaneView plane{-2.5, -2.4, 2.3, 2.4};
    auto planePixel = [&](bool julia) {
        // Captures by value, because julia is a parameter and is gone once planePixel has
        // returned.
        return [=](int x, int y) {
            // Walks to the pixel by repeated steps, not by x * step. The two round differently,
            // and a difference in the last bit can change an escape count and so a colour.
            double re = plane.XFrom, im = plane.YTo;
            for (int i = 0; i < x; ++i)
                re = re + vortexa::planeStepX(plane, width);
            for (int j = 0; j < y; ++j)
                im = im - vortexa::planeStepY(plane, height);
            // Julia starts the orbit at the pixel and keeps the constant (0, -0.76); Mandelbrot
            // starts at 0 and takes the pixel as the constant.
            const int n = julia ? vortexa::escapeCount(re, im, 0, -0.76, Limit)
                                : vortexa::escapeCount(0, 0, re, im, Limit);
            return vortexa::escapeColour(n, Limit,
                                         julia ? vortexa::JuliaBase : vortexa::MandelbrotBase);
        };
    };
    const double unit = core::Real48(20).value();
    const Case cases[] = {
        {"Mandelbrot", {}, planePixel(false)},
        {"Julia", {{4, "FALSE"}, {5, "TRUE"}}, planePixel(true)},
        {"Newton",
         {{4, "FALSE"}, {6, "TRUE"}, {11, "32"}, {12, "24"}, {13, "20"}},
         [&](int x, int y) {
             // Bitmap rows run downwards and the imaginary axis upwards, hence 24 - y. Pixel (32,
             // 24) is the origin, and with a unit of 20 pixel (52, 4) is the point (1, 1).
             return vortexa::newtonColour((x - 32) / unit, (24 - y) / unit, Limit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<std::pair<int, std::string>> changes = size;
        changes.insert(changes.end(), c.changes.begin(), c.changes.end());
        writeFile(file("in.vtx"), parameterFile(changes));
        // Goes through the command line, so the reading of the --iterations text is tested along
        // with the picture.
        const Command run =
            batch({"--iterations", std::to_string(Limit), file("in.vtx"), file("deep.bmp")});
        ASSERT_EQ(run.status, 0) << run.messages;
        core::Bitmap expected(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                expected.setPixel(x, y, c.pixel(x, y));
        EXPECT_TRUE(core::loadBmp(file("deep.bmp")) == expected);
    }
}

// A disk that fills half-way: the file size limit makes the writes fail.
TEST_F(BatchRender, AWriteThatFailsHalfWayLeavesNothing) {
    writeFile(file("in.vtx"), parameterFile());
    for (const char* name : {"out.png", "out.bmp"}) {
        SCOPED_TRACE(name);
        writeFile(file(name), "old picture");
        // Taken after the old picture is written, so the list already holds that file and any
        // extra name is a leftover.
        const QStringList before = startup.names();
        Command run;
        {
            // The limit must end with this block, since the next round writes its files again. A
            // picture of 300 x 300 pixels does not fit into 1000 bytes in either format.
            const FileSizeLimit limit(1000);
            run = batch({"--size=300x300", "--threads=1", file("in.vtx"), file(name)});
        }
        EXPECT_EQ(run.status, 1);
        // The message has to name the output the user asked for, not a temporary file.
        EXPECT_TRUE(run.messages.starts_with("vortexa-render: " + file(name) + ": "))
            << run.messages;
        EXPECT_EQ(readFile(file(name)), "old picture");
        EXPECT_EQ(startup.names(), before) << "no temporary file left";
    }
}

// A cancel is heard before the first band, between bands and after the
// last one: the old output stays and no temporary is left.
TEST_F(BatchRender, ACancelledRenderLeavesNothing) {
    writeFile(file("in.vtx"), parameterFile());
    for (const char* name : {"out.png", "out.bmp"}) {
        for (int bands : {0, 1, 3, 8}) { // done when the cancel comes; 8 is all of them
            SCOPED_TRACE(std::string(name) + " after " + std::to_string(bands) + " bands");
            writeFile(file(name), "old picture");
            const QStringList before = startup.names();
            // With 0 bands the flag is already set before the call. The callback could not do it,
            // as its count starts at 1.
            std::atomic<bool> cancel{bands == 0};
            vortexa::BatchOptions o;
            o.input = file("in.vtx");
            o.output = file(name);
            // 64 rows in bands of 8 make the 8 bands that the loop counts on; change one and the
            // others must follow.
            o.width = o.height = 64;
            o.bandRows = 8;
            o.cancel = &cancel;
            int done = 0;
            EXPECT_THROW(vortexa::renderParameterFile(o,
                                                      [&](int) {
                                                          // Runs once a band is done, so the flag is raised
                                                          // between two bands. At 8 it is raised by the last
                                                          // report, and the render must still throw instead of
                                                          // putting the new picture in place.
                                                          if (++done == bands)
                                                              cancel = true;
                                                      }),
                         vortexa::RenderCancelled);
            EXPECT_EQ(done, bands) << "no band painted after the cancel";
            EXPECT_EQ(readFile(file(name)), "old picture");
            EXPECT_EQ(startup.names(), before) << "no temporary file left";
        }
    }
}

// The render reads its texts with their own separator on its own thread:
// the window's thread goes on with the process's meanwhile.
TEST_F(BatchRender, TheRenderLeavesOtherThreadsTheirSeparator) {
    std::string text = parameterFile();
    // The file now needs a point while the process is set to a comma, so the render can read it
    // only with a separator of its own.
    std::replace(text.begin(), text.end(), ',', '.');
    writeFile(file("points.vtx"), text);
    vortexa::BatchOptions o;
    o.input = file("points.vtx");
    o.output = file("points.bmp");
    std::vector<char> seen;
    // A new thread asks for the separator while the render is still running. The join comes before
    // the callback returns, so seen is not touched by two threads at once and holds its value when
    // it is checked.
    vortexa::renderParameterFile(
        o, [&](int) { std::thread([&] { seen.push_back(core::decimalSeparator()); }).join(); });
    // Exactly one entry, so the picture must also be finished in a single band here.
    EXPECT_EQ(seen, std::vector<char>{','});
    // The calling thread, which did the reading, must have its comma back as well.
    EXPECT_EQ(core::decimalSeparator(), ',');
}

// The error a sink throws leaves the writer through the call that wrote,
// across libpng.
TEST(PngWriter, ASinkFailureComesOutOfTheWritingCall) {
    const int width = 97, height = 64;
    std::vector<core::Colour> pixels(std::size_t(width) * height);
    core::Colour seed = 12345;
    // The shift drops the low bits, which repeat in short cycles in a generator of this kind and
    // would give the compressor a pattern.
    for (core::Colour& p : pixels)
        p = (seed = seed * 1103515245 + 12345) >> 8 & 0xFFFFFF; // incompressible
    std::size_t written = 0;
    // Makes a sink that fails once more than limit bytes have arrived. The limit is copied, as the
    // parameter ends with the call; written is one counter shared by all sinks, so it must be
    // reset before each run.
    auto failAfter = [&](std::size_t limit) {
        return [&written, limit](const char*, std::size_t size) {
            written += size;
            if (written > limit)
                throw core::InOutError(core::InOutError::DiskWriteError);
        };
    };
    auto writeAll = [&](vortexa::PngWriter::Sink sink) {
        // The writer lives inside the lambda, so a throw from its constructor, from writeRows or
        // from finish is caught alike, and the writer is destroyed while the error is on its way
        // out.
        vortexa::PngWriter png(std::move(sink), width, height, {{"Key", "text"}}, 2);
        for (int y = 0; y < height; y += 16)
            png.writeRows(pixels.data() + std::size_t(y) * width, 16);
        png.finish();
    };
    // The limits fail at different stages: 0 at the first byte, 40 just after the signature and
    // header chunk (8 + 25 = 33 bytes), and 10000 among the pixel data, which is about 97 * 64 * 3
    // = 18624 bytes.
    for (std::size_t limit : {std::size_t(0), std::size_t(40), std::size_t(10000)}) {
        SCOPED_TRACE(limit);
        written = 0;
        EXPECT_THROW(writeAll(failAfter(limit)), core::InOutError);
    }
    written = 0;
    // The same writing with a limit that cannot be passed, which shows that the throws above come
    // from the sink alone.
    EXPECT_NO_THROW(writeAll(failAfter(SIZE_MAX)));
    // Shows that the noise really fills the file; if it were compressed well, the limit of 10000
    // might never be reached.
    EXPECT_GT(written, std::size_t(width) * height * 3) << "no compression of noise";
}

TEST_F(BatchRender, FailuresExplainThemselvesAndKeepTheOldOutput) {
    struct Case {
        const char* tag;
        std::string input; // written to in.vtx unless empty
        std::vector<std::string> args;
        // 1 means the render was tried and failed, 2 that the command line itself was wrong.
        int status;
        // Only a part of the output, so rows can leave out what follows, such as the reason a
        // folder could not be written to.
        std::string message;
    };
    const std::string in = file("in.vtx"), out = file("out.bmp");
    const Case cases[] = {
        {"missing input", "", {file("none.vtx"), out}, 1, file("none.vtx") + ": File not found"},
        {"a number text that is none",
         parameterFile({{9, "-2,4x"}}),
         {in, out},
         1,
         in + ": '-2,4x' is not a valid floating point value"},
        {"a Newton text spoils a Mandelbrot file too, as in the window",
         parameterFile({{13, ""}}),
         {in, out},
         1,
         in + ": '' is not a valid floating point value"},
        {"a reference size of 0",
         parameterFile({{14, "0"}}),
         {in, out},
         1,
         in + ": Invalid numeric input"},
        {"a short file",
         parameterFile({}).substr(0, 40),
         {in, out},
         1,
         in + ": Read beyond end of file"},
        {"no set chosen",
         parameterFile({{4, "FALSE"}}),
         {in, out},
         1,
         in + ": the file chooses no set to draw"},
        {"output folder missing",
         parameterFile({}),
         {in, file("no/such/dir.bmp")},
         1,
         file("no/such/dir.bmp") + ": "},
        {"a Julia constant whose orbits overflow",
         parameterFile({{3, "1E300"}, {4, "FALSE"}, {5, "TRUE"}}),
         {in, out},
         1,
         "vortexa-render: Floating point overflow"},
        {"a size too large for the format: wrong use, found before the file is read",
         parameterFile({}),
         {"--size", "65536x2", in, out},
         2,
         "too large for a BMP file"},
        {"a bad size", parameterFile({}), {"--size", "0x10", in, out}, 2, "bad size '0x10'"},
        {"an unknown option", parameterFile({}), {"--fast", in, out}, 2, "unknown option --fast"},
        {"a PNG output folder missing",
         parameterFile({}),
         {in, file("no/such/dir.png")},
         1,
         file("no/such/dir.png") + ": "},
        {"a picture format of no support",
         parameterFile({}),
         {in, file("out.jpg")},
         2,
         "the name must end in .bmp or .png"},
        {"one file only", parameterFile({}), {in}, 2, "expected an input and an output file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Written anew for each case, so a run that replaced the file cannot affect the next one.
        writeFile(out, "old picture");
        if (!c.input.empty())
            writeFile(in, c.input);
        // Taken once the input is in place, so that only files the run itself leaves behind make a
        // difference.
        const QStringList before = startup.names();
        const Command run = batch(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        // Checked in every row, even where the run was given another output name or none.
        EXPECT_EQ(readFile(out), "old picture");
        EXPECT_EQ(startup.names(), before) << "no temporary file left";
    }
}

} // namespace
