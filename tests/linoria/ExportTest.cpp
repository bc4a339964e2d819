// Exports from the "&Uložit" dialog through the real window: the type list,
// the format a name gets, PNG as the canvas shows it, SVG and PDF as
// vectors. Failed exports are tried with the failed saves (SafeSaveTest.cpp).

#include "DrawingWindow.h"
#include "ErrorCode.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "Drawing.h"
#include "Export.h"
#include "ProjectFile.h"
#include "Unit1.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using linoria::SaveFormat;
using linoria::TForm1;

namespace {

QImage imageOf(const std::string& bytes) {
    return QImage::fromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

QRgb rgbOf(core::Colour c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// What a saved file holds, told by its first bytes.
std::string kindOf(const std::string& bytes) {
    if (bytes.starts_with("\x89PNG"))
        return "png";
    if (bytes.starts_with("%PDF-"))
        return "pdf";
    if (bytes.starts_with("<?xml") && bytes.find("<svg") != std::string::npos)
        return "svg";
    return "other";
}

// One drawn element of an SVG file: its name, its stroke colour and its
// coordinates ("points" of a polyline; cx, cy, rx, ry of an ellipse; cx, cy,
// r of a circle).
struct SvgShape {
    QString name;
    QString stroke;
    QString geometry;
    bool operator==(const SvgShape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SvgShape& s) {
    return out << s.name.toStdString() << " " << s.stroke.toStdString() << " "
               << s.geometry.toStdString();
}

struct SvgContent {
    QString viewBox;
    std::vector<SvgShape> shapes;
};

SvgContent readSvg(const std::string& bytes) {
    SvgContent content;
    QXmlStreamReader xml(QByteArray(bytes.data(), qsizetype(bytes.size())));
    std::vector<QString> strokes{"none"};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g"))
            strokes.pop_back();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg"))
            content.viewBox = a.value("viewBox").toString();
        else if (xml.name() == QLatin1String("g"))
            strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString()
                                                       : strokes.back());
        else if (xml.name() == QLatin1String("polyline"))
            content.shapes.push_back(
                {"polyline", strokes.back(), a.value("points").toString().trimmed()});
        else if (xml.name() == QLatin1String("circle"))
            content.shapes.push_back({"circle", strokes.back(),
                                      QStringList{a.value("cx").toString(),
                                                  a.value("cy").toString(), a.value("r").toString()}
                                          .join(' ')});
        else if (xml.name() == QLatin1String("ellipse"))
            content.shapes.push_back(
                {"ellipse", strokes.back(),
                 QStringList{a.value("cx").toString(), a.value("cy").toString(),
                             a.value("rx").toString(), a.value("ry").toString()}
                     .join(' ')});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return content;
}

// The window holding two lines, an ellipse and a circle.
class Export : public DrawingWindow {
protected:
    void SetUp() override {
        linoria::Document& doc = form.Editor.Doc;
        doc.LineCount = 2;
        doc.Lines[1] = {40, 150, 320, 150, 1, 0, 0};
        doc.Lines[2] = {200, 20, 200, 120, 2, 0, 0};
        doc.EllipseCount = 1;
        doc.Ellipses[1] = {100, 50, 40, 90, -30, 20, 900, 400, -(400.0L / 900.0L)};
        doc.CircleCount = 1;
        doc.Circles[1] = {260, 160, 300, 200, 20, 400};
        form.RedrawAll();
    }

    // Saves through "&Uložit", the name typed and the type selected.
    std::string save(const QString& name, int type) {
        chosen = {ui::FileChoice(folder.path(name), type)};
        form.Button6->click();
        return folder.read(name);
    }

    TempFolder folder;
    TForm1& form = create();
};

TEST_F(Export, TheSaveDialogOffersProjectsThenPngSvgAndPdf) {
    form.Button6->click();
    form.Button5->click();
    ASSERT_EQ(files.size(), 2u);
    const auto dialog = ui::createFileDialog(nullptr, files[0]);
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({"*.lnr (*.lnr)", "PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)"}));
    EXPECT_TRUE(files[1].moreTypes.empty()) << "Open reads project files only";
}

// The typed extension wins over the selected type when it is one of the
// four; any other name takes the selected type's format, and a bare name its
// extension.
TEST_F(Export, TheFormatFollowsTheTypedExtensionElseTheSelectedType) {
    struct Row {
        const char* tag;
        const char* typed;
        int type;
        const char* written;
        const char* kind;
    };
    const Row rows[] = {
        {"svg typed, project selected", "kresba.svg", 0, "kresba.svg", "svg"},
        {"upper-case PNG typed, pdf selected", "KRESBA.PNG", 3, "KRESBA.PNG", "png"},
        {"pdf typed, svg selected", "kresba.pdf", 2, "kresba.pdf", "pdf"},
        {"lnr typed, png selected", "kresba.lnr", 1, "kresba.lnr", "project"},
        {"bare name, svg selected", "obraz", 2, "obraz.svg", "svg"},
        {"other extension, pdf selected", "kresba.out", 3, "kresba.out", "pdf"},
        {"other extension, project selected", "kresba.txt", 0, "kresba.txt", "project"},
    };
    const std::string project = linoria::writeProject(form.Editor.Doc);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        boxes.clear();
        chosen = {ui::FileChoice(folder.path(row.typed), row.type)};
        form.Button6->click();
        EXPECT_TRUE(boxes.empty());
        const std::string bytes = folder.read(row.written);
        EXPECT_EQ(bytes == project ? "project" : kindOf(bytes), std::string(row.kind));
    }
}

// A gesture's rubber line is on the canvas, not in the document.
TEST_F(Export, PngHoldsTheCanvasPixelForPixel) {
    core::Canvas& canvas = form.Image3->canvas();
    canvas.penMode = core::PenMode::Copy;
    canvas.penColour = core::clBlack;
    canvas.moveTo(10, 290);
    canvas.lineTo(360, 290);
    const core::Bitmap& picture = form.Image3->picture();
    const QImage png = imageOf(save("kresba.png", 1));
    ASSERT_EQ(png.size(), QSize(372, 300));
    int differing = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            differing += (png.pixel(x, y) & 0xFFFFFF) != (rgbOf(picture.pixel(x, y)) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(rgbOf(picture.pixel(100, 290)) & 0xFFFFFF, 0u) << "the rubber line is shown";
}

// The canvas points are pixel centres: a line from (40, 150) runs at
// y = 150.5 and its marker covers the pixels 38..42.
TEST_F(Export, SvgHoldsTheDrawingAsVectorsInCanvasCoordinates) {
    form.Editor.Doc.LineCount = 3;
    form.Editor.Doc.Lines[3] = {-2000000000, -5, 2000000000, 300, 1, 0, 0};
    const SvgContent svg = readSvg(save("kresba.svg", 0));
    EXPECT_EQ(svg.viewBox, "0 0 372 300");
    const std::vector<SvgShape> expected = {
        {"polyline", "#ff0000", "38,150.5 43,150.5"},
        {"polyline", "#ff0000", "40.5,148 40.5,153"},
        {"polyline", "#ff0000", "318,150.5 323,150.5"},
        {"polyline", "#ff0000", "320.5,148 320.5,153"},
        {"polyline", "#ff0000", "198,20.5 203,20.5"},
        {"polyline", "#ff0000", "200.5,18 200.5,23"},
        {"polyline", "#ff0000", "198,120.5 203,120.5"},
        {"polyline", "#ff0000", "200.5,118 200.5,123"},
        {"ellipse", "#000000", "70 70 29.5 19.5"},
        {"circle", "#000000", "280 180 19.5"},
        {"polyline", "#000000", "40.5,150.5 320.5,150.5"},
        {"polyline", "#000000", "200.5,20.5 200.5,120.5"},
        // Far-off ends: the line is cut near the canvas, the markers left out.
        {"polyline", "#000000", "-3.5,148 375.5,148"},
    };
    EXPECT_EQ(svg.shapes, expected);
}

// Rendered, the SVG shows what the canvas shows, up to the smoothing of its edges: every inked
// canvas pixel has ink of its colour next to it in the rendering, and every strongly inked rendered
// pixel has canvas ink next to it.
TEST_F(Export, SvgRendersAsTheCanvasShowsTheDrawing) {
    const core::Bitmap& picture = form.Image3->picture();
    const std::string bytes = save("kresba.svg", 2);
    QSvgRenderer renderer(QByteArray(bytes.data(), qsizetype(bytes.size())));
    ASSERT_TRUE(renderer.isValid());
    QImage image(372, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    auto near = [](int x, int y, const auto& test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < 372 && y + dy < 300 &&
                    test(x + dx, y + dy))
                    return true;
        return false;
    };
    auto dark = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qMax(qMax(qRed(p), qGreen(p)), qBlue(p)) <= 0x90;
    };
    auto red = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) >= 0xC0 && qGreen(p) <= 0x90 && qBlue(p) <= 0x90;
    };
    auto inked = [&](int x, int y) { return picture.pixel(x, y) != core::clWhite; };
    int missing = 0, extra = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 372; ++x) {
            const core::Colour c = picture.pixel(x, y);
            if (c == core::clBlack && !near(x, y, dark))
                ++missing;
            if (c == core::clRed && !near(x, y, red))
                ++missing;
            const QRgb p = image.pixel(x, y);
            if (qMin(qMin(qRed(p), qGreen(p)), qBlue(p)) < 0x40 && !near(x, y, inked))
                ++extra;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extra, 0);
}

TEST_F(Export, PdfIsOnePageTheSizeOfTheCanvasInPoints) {
    const std::string pdf = save("kresba.pdf", 3);
    EXPECT_EQ(kindOf(pdf), "pdf");
    EXPECT_NE(pdf.find("/MediaBox [0 0 372.000000 300.000000]"), std::string::npos);
}

// An export is not a project save: the drawing, its undo steps and the name
// the next save offers stay as they were.
TEST_F(Export, AnExportKeepsTheProjectNameAndTheDocument) {
    form.Editor.History.Record(linoria::AppendedSince(form.Editor.Doc, {1, 0, 0}));
    const std::string drawing = linoria::writeProject(form.Editor.Doc);
    const QString here = QDir(folder.path()).absolutePath();
    struct Row {
        const char* tag;
        std::optional<ui::FileChoice> chosen;
        QString offered;
        QString folder;
    };
    const Row rows[] = {
        {"an export before any project save", ui::FileChoice(folder.path("a.png"), 1), "*.lnr",
         QDir::homePath()},
        {"the next dialog, cancelled", std::nullopt, "*.lnr", here},
        {"a project save", ui::FileChoice(folder.path("projekt"), 0), "*.lnr", here},
        {"an export", ui::FileChoice(folder.path("b.svg"), 0), "projekt.lnr", here},
        {"a failing export", ui::FileChoice(folder.path("missing/c.pdf"), 3), "projekt.lnr", here},
        {"the next save", std::nullopt, "projekt.lnr", here},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        files.clear();
        chosen = {row.chosen};
        form.Button6->click();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].fileName, row.offered);
        EXPECT_EQ(files[0].directory, row.folder);
    }
    EXPECT_EQ(linoria::writeProject(form.Editor.Doc), drawing);
    EXPECT_EQ(form.Editor.History.UndoSteps(), 1u);
    EXPECT_EQ(form.Editor.History.RedoSteps(), 0u);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"File not found."});
}

// A format that cannot be encoded says so, not "Disk write error": nothing
// was written yet.
TEST(ExportBytes, AnEncodingFailureNamesTheFormat) {
    const linoria::Document doc;
    EXPECT_EQ(errorText([&] { linoria::ExportBytes(SaveFormat::Png, core::Bitmap(), doc); }),
              "The drawing could not be encoded as PNG (Image is empty)");
    EXPECT_THROW(linoria::ExportBytes(SaveFormat::Project, core::Bitmap(4, 4), doc),
                 std::logic_error);
}

} // namespace
