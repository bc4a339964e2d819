// vortexa-render: the picture of a parameter file equals the explorer's
// export of the same view, whatever the separator or the band size; bad
// files, sizes and outputs fail with a message and leave no file behind.

#include "BatchRender.h"
#include "CommandLine.h"
#include "StartupFile.h"

#include "Bmp.h"
#include "Dialogs.h"
#include "ImageWidget.h"
#include "TextFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vortexa::TForm1;
using vortexa::TForm2;

struct Command {
    int status;
    std::string messages;
};

Command batch(std::vector<std::string> args) {
    args.insert(args.begin(), "vortexa-render");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = vortexa::runBatchRender(int(argv.size()), argv.data(), {out, err, false});
    return {status, out.str() + err.str()};
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class BatchRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"Vortexa.ini", "cestina.lng", "english.lng", "About.txt"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(VORTEXA_DATA_DIR "/") + name, dir.filePath(name)));
        previous = ui::setDialogBackend(
            ui::DialogBackend{[](QWidget*, const ui::BoxRequest& r) {
                                  ADD_FAILURE() << "box: " << r.text.toStdString();
                                  return false;
                              },
                              [this](QWidget*, const ui::FileRequest&) -> std::optional<QString> {
                                  const QString answer = answers.front();
                                  answers.pop_front();
                                  return answer;
                              },
                              [](const QString&) {}});
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void TearDown() override {
        stopWindow();
        QApplication::setQuitOnLastWindowClosed(true);
        ui::setDialogBackend(previous);
    }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    // The explorer started in the temporary folder, shown with its first
    // picture.
    void startWindow() {
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        form = std::make_unique<TForm1>();
        about = std::make_unique<TForm2>(form.get());
        form->SetAboutWindow(about.get());
        QDir::setCurrent(cwd);
        form->show();
        QCoreApplication::processEvents();
    }

    void stopWindow() {
        about.reset(); // a child of the main window: first
        form.reset();
    }

    void saveParameters(const std::string& file) {
        answers.push_back(QString::fromStdString(file));
        form->Uloitjako1->trigger();
    }

    void exportPicture(const std::string& file) {
        answers.push_back(QString::fromStdString(file));
        form->UloitjakoBMP1Click();
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> about;
    std::deque<QString> answers;
    ui::DialogBackend previous;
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
        startWindow();
        c.choose(*form);
        saveParameters(path("view.vtx"));
        c.after(*form);
        exportPicture(path("window.bmp"));
        const core::Bitmap expected = core::loadBmp(path("window.bmp"));
        stopWindow();

        std::vector<std::string> args = c.options;
        args.insert(args.end(), {path("view.vtx"), path("batch.bmp")});
        const Command run = batch(args);
        ASSERT_EQ(run.status, 0) << run.messages;
        EXPECT_TRUE(core::loadBmp(path("batch.bmp")) == expected);

        // The same file with decimal points instead of commas, painted in
        // bands of a few rows on 1, 2 and 4 threads.
        std::string text = slurp(path("view.vtx"));
        std::replace(text.begin(), text.end(), ',', '.');
        spit(path("points.vtx"), text);
        for (int threads : {1, 2, 4}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            vortexa::BatchOptions o;
            o.input = path("points.vtx");
            o.output = path("bands.bmp");
            if (!c.options.empty()) {
                o.width = 384;
                o.height = 403;
            }
            o.threads = threads;
            o.bandRows = 7;
            std::vector<int> progress;
            vortexa::renderParameterFile(o, [&](int p) { progress.push_back(p); });
            EXPECT_TRUE(core::loadBmp(path("bands.bmp")) == expected);
            EXPECT_EQ(progress.size(), std::size_t((expected.height() + 6) / 7));
            EXPECT_EQ(progress.back(), 100);
        }
    }
}

TEST_F(BatchRender, FailuresExplainThemselvesAndKeepTheOldOutput) {
    auto file = [&](std::vector<std::pair<int, std::string>> changes) {
        std::vector<std::string> lines = StartupFileLines;
        for (const auto& [line, text] : changes)
            lines[line - 1] = text;
        std::string out;
        for (const std::string& l : lines)
            out += l + "\r\n";
        return out;
    };
    struct Case {
        const char* tag;
        std::string input; // written to in.vtx unless empty
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string in = path("in.vtx"), out = path("out.bmp");
    const Case cases[] = {
        {"missing input", "", {path("none.vtx"), out}, 1, path("none.vtx") + ": File not found"},
        {"a number text that is none",
         file({{9, "-2,4x"}}),
         {in, out},
         1,
         in + ": '-2,4x' is not a valid floating point value"},
        {"a Newton text spoils a Mandelbrot file too, as in the window",
         file({{13, ""}}),
         {in, out},
         1,
         in + ": '' is not a valid floating point value"},
        {"a reference size of 0", file({{14, "0"}}), {in, out}, 1, in + ": Invalid numeric input"},
        {"a short file", file({}).substr(0, 40), {in, out}, 1, in + ": Read beyond end of file"},
        {"no set chosen",
         file({{4, "FALSE"}}),
         {in, out},
         1,
         in + ": the file chooses no set to draw"},
        {"output folder missing",
         file({}),
         {in, path("no/such/dir.bmp")},
         1,
         path("no/such/dir.bmp") + ": "},
        {"a Julia constant whose orbits overflow",
         file({{3, "1E300"}, {4, "FALSE"}, {5, "TRUE"}}),
         {in, out},
         1,
         "vortexa-render: Floating point overflow"},
        {"a size too large for the format: wrong use, found before the file is read",
         file({}),
         {"--size", "65536x2", in, out},
         2,
         "too large for a BMP file"},
        {"a bad size", file({}), {"--size", "0x10", in, out}, 2, "bad size '0x10'"},
        {"an unknown option", file({}), {"--fast", in, out}, 2, "unknown option --fast"},
        {"one file only", file({}), {in}, 2, "expected an input and an output file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        spit(out, "old picture");
        if (!c.input.empty())
            spit(in, c.input);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        const Command run = batch(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        EXPECT_EQ(slurp(out), "old picture");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before)
            << "no temporary file left";
    }
}

} // namespace
