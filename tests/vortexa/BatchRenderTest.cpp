// vortexa-render: the picture of a parameter file equals the explorer's
// export of the same view, whatever the separator or the band size; bad
// files, sizes and outputs fail with a message and leave no file behind.

#include "ExplorerWindow.h"
#include "RenderCommand.h"
#include "StartupFile.h"
#include "TestFiles.h"

#include "BatchRender.h"

#include "Bmp.h"
#include "Unit1.h"

#include <QAction>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vortexa::TForm1;

// The exit status and every message of one run.
struct Command {
    int status;
    std::string messages;
};

Command batch(const std::vector<std::string>& args) {
    const Outcome run = render(args);
    return {run.status, run.out + run.err};
}

// The explorer beside the batch renderer; neither may show a box.
class BatchRender : public ExplorerWindow {
protected:
    void TearDown() override { EXPECT_EQ(boxTexts(), std::vector<QString>{}); }

    std::string file(const char* name) const { return startup.file(name); }

    void saveParameters(const std::string& name) {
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
        startShown();
        c.choose(*form);
        saveParameters(file("view.vtx"));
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
        // bands of a few rows on one thread.
        std::string text = readFile(file("view.vtx"));
        std::replace(text.begin(), text.end(), ',', '.');
        writeFile(file("points.vtx"), text);
        vortexa::BatchOptions o;
        o.input = file("points.vtx");
        o.output = file("bands.bmp");
        if (!c.options.empty()) {
            o.width = 384;
            o.height = 403;
        }
        o.threads = 1;
        o.bandRows = 7;
        std::vector<int> progress;
        vortexa::renderParameterFile(o, [&](int p) { progress.push_back(p); });
        EXPECT_TRUE(core::loadBmp(file("bands.bmp")) == expected);
        EXPECT_EQ(progress.size(), std::size_t((expected.height() + 6) / 7));
        EXPECT_EQ(progress.back(), 100);
    }
}

TEST_F(BatchRender, FailuresExplainThemselvesAndKeepTheOldOutput) {
    auto with = [](std::vector<std::pair<int, std::string>> changes) {
        return crlf(startupFileWith(changes));
    };
    struct Case {
        const char* tag;
        std::string input; // written to in.vtx unless empty
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string in = file("in.vtx"), out = file("out.bmp");
    const Case cases[] = {
        {"missing input", "", {file("none.vtx"), out}, 1, file("none.vtx") + ": File not found"},
        {"a number text that is none",
         with({{9, "-2,4x"}}),
         {in, out},
         1,
         in + ": '-2,4x' is not a valid floating point value"},
        {"a Newton text spoils a Mandelbrot file too, as in the window",
         with({{13, ""}}),
         {in, out},
         1,
         in + ": '' is not a valid floating point value"},
        {"a reference size of 0", with({{14, "0"}}), {in, out}, 1, in + ": Invalid numeric input"},
        {"a short file", with({}).substr(0, 40), {in, out}, 1, in + ": Read beyond end of file"},
        {"no set chosen",
         with({{4, "FALSE"}}),
         {in, out},
         1,
         in + ": the file chooses no set to draw"},
        {"output folder missing",
         with({}),
         {in, file("no/such/dir.bmp")},
         1,
         file("no/such/dir.bmp") + ": "},
        {"a Julia constant whose orbits overflow",
         with({{3, "1E300"}, {4, "FALSE"}, {5, "TRUE"}}),
         {in, out},
         1,
         "vortexa-render: Floating point overflow"},
        {"a size too large for the format: wrong use, found before the file is read",
         with({}),
         {"--size", "65536x2", in, out},
         2,
         "too large for a BMP file"},
        {"a bad size", with({}), {"--size", "0x10", in, out}, 2, "bad size '0x10'"},
        {"an unknown option", with({}), {"--fast", in, out}, 2, "unknown option --fast"},
        {"one file only", with({}), {in}, 2, "expected an input and an output file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        writeFile(out, "old picture");
        if (!c.input.empty())
            writeFile(in, c.input);
        const QStringList before = startup.names();
        const Command run = batch(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        EXPECT_EQ(readFile(out), "old picture");
        EXPECT_EQ(startup.names(), before) << "no temporary file left";
    }
}

} // namespace
