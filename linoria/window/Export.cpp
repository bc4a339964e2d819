/*
 * Encodes the drawing as PNG, SVG or PDF and returns the bytes; nothing here writes to disk.
 * ExportBytes chooses the way: PNG takes the pixels of the canvas bitmap, with the grid laid in by
 * WithGrid, while SVG and PDF paint the document anew through PaintDrawing and take only the size
 * from the bitmap. Canvas coordinates name whole pixels, so the painting code shifts them by half
 * a unit to the pixel's centre. A failure to encode is thrown as a RuntimeError.
 */
#include "Export.h"

#include "Drawing.h"

#include "RuntimeError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace linoria {

namespace {

// The marker's arms end at the outer edge of its last pixel.
constexpr double CrossHalf = MarkerReach + 0.5;
// Figures within this distance of the canvas can still reach into it.
constexpr double Margin = CrossHalf + 1;

// A canvas colour: 0x00BBGGRR.
QColor inkOf(core::Colour colour) {
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

// Pixel 3 covers 3 to 4, so a pen one unit wide through 3.5 covers exactly that pixel.
QPointF centreOf(std::int32_t x, std::int32_t y) {
    return QPointF(x + 0.5, y + 0.5);
}

// The part of a segment inside the rectangle (Liang-Barsky), none when it
// misses it.
std::optional<QLineF> cut(const QLineF& line, const QRectF& area) {
    double t0 = 0, t1 = 1;
    const double dx = line.dx(), dy = line.dy();
    const std::array<std::pair<double, double>, 4> edges = {{
        {-dx, line.x1() - area.left()},
        {dx, area.right() - line.x1()},
        {-dy, line.y1() - area.top()},
        {dy, area.bottom() - line.y1()},
    }};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // The line would enter after it has left: it passes a corner without touching the rectangle.
    if (t0 > t1)
        return std::nullopt;
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

void paintCross(QPainter& painter, const QRectF& area, std::int32_t x, std::int32_t y) {
    const QPointF c = centreOf(x, y);
    // Margin is one unit more than an arm, so a cross left out here could not have reached the
    // canvas.
    if (!area.contains(c))
        return;
    painter.drawLine(QLineF(c.x() - CrossHalf, c.y(), c.x() + CrossHalf, c.y()));
    painter.drawLine(QLineF(c.x(), c.y() - CrossHalf, c.x(), c.y() + CrossHalf));
}

// The canvas's ellipse lies inside the rectangle of its corners, the right
// and bottom edges excluded; a flat one still covers one pixel across. The
// pen's centre runs half a pixel inside.
void paintEllipse(QPainter& painter, const QRectF& area, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2) {
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    // 64 bits hold the distance of far corners: -2000000000 and 2000000000 lie 4000000000 apart.
    // The least size of 1 also matters to intersects, which finds nothing in an empty rectangle.
    const double w = std::max(std::llabs((long long)x2 - x1), 1LL);
    const double h = std::max(std::llabs((long long)y2 - y1), 1LL);
    if (!area.intersects(QRectF(left, top, w, h)))
        return;
    // For corners 10 and 20 the pen's centre runs from 10.5 to 19.5, and its ink covers pixels 10
    // to 19.
    painter.drawEllipse(QRectF(left + 0.5, top + 0.5, w - 1, h - 1));
}

// Flat ends stop a line exactly at its end points; square or round ones would add half a unit.
QPen solidPen(const QColor& colour) {
    QPen pen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// The file was never written: saying "Disk write error" would send the user
// looking at the disk.
core::RuntimeError encodingFailed(const char* format, const QString& reason) {
    std::string message = std::string("The drawing could not be encoded as ") + format;
    if (!reason.isEmpty())
        message += " (" + reason.toStdString() + ")";
    return core::RuntimeError(message);
}

std::string bytesOf(const QByteArray& bytes) {
    // The size is passed along because encoded data can hold zero bytes, which would end a C
    // string early.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string pngBytes(const core::Bitmap& picture) {
    // 0x00BBGGRR words lie in memory as R, G, B, 0.
    const QImage image(reinterpret_cast<const uchar*>(picture.data()), picture.width(),
                       picture.height(), picture.width() * int(sizeof(core::Colour)),
                       QImage::Format_RGBX8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The image borrows the bitmap's memory; the conversion makes a copy of three bytes a pixel,
    // without the unused fourth.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        throw encodingFailed("PNG", writer.errorString());
    return bytesOf(bytes);
}

std::string svgBytes(const Document& doc, int width, int height, int gridSpacing) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setTitle(QStringLiteral("Linoria"));
    QPainter painter;
    if (!painter.begin(&svg))
        throw encodingFailed("SVG", QString());
    PaintDrawing(painter, doc, width, height, gridSpacing);
    // The generator writes its output when painting ends, so the bytes are complete only after
    // this call.
    painter.end();
    return bytesOf(bytes);
}

std::string pdfBytes(const Document& doc, int width, int height, int gridSpacing) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("Linoria"));
    pdf.setCreator(QStringLiteral("Linoria"));
    // One painter unit is one point; the page is the canvas, without margins.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw encodingFailed("PDF", QString());
    PaintDrawing(painter, doc, width, height, gridSpacing);
    // The closing part of the PDF is written here, so the bytes must not be read earlier.
    painter.end();
    return bytesOf(bytes);
}

} // namespace

std::vector<ui::FileType> ExportTypes() {
    // ChosenFormat lists the same three in this order after the project type; both have to change
    // together.
    return {
        {QStringLiteral("PNG"), QStringLiteral("*.png"), QStringLiteral("png")},
        {QStringLiteral("SVG"), QStringLiteral("*.svg"), QStringLiteral("svg")},
        {QStringLiteral("PDF"), QStringLiteral("*.pdf"), QStringLiteral("pdf")},
    };
}

// A known ending of the name wins over the chosen type: plan.PDF with type 1 gives Pdf. For plan
// or plan.txt the type decides, 2 giving Svg, and an index outside 0 to 3 gives Project.
SaveFormat ChosenFormat(const QString& path, int typeIndex) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::pair<const char*, SaveFormat> bySuffix[] = {
        {"lnr", SaveFormat::Project},
        {"png", SaveFormat::Png},
        {"svg", SaveFormat::Svg},
        {"pdf", SaveFormat::Pdf},
    };
    for (const auto& [name, format] : bySuffix)
        if (suffix == QLatin1String(name))
            return format;
    const SaveFormat byType[] = {SaveFormat::Project, SaveFormat::Png, SaveFormat::Svg,
                                 SaveFormat::Pdf};
    return typeIndex >= 0 && typeIndex < int(std::size(byType)) ? byType[typeIndex]
                                                                : SaveFormat::Project;
}

// Paints from back to front: white ground, grid, the markers at the lines' ends, then the figures
// in drawing order, so that no marker hides a figure. The clip cuts off what the wider area lets
// through beyond the canvas.
void PaintDrawing(QPainter& painter, const Document& doc, int width, int height, int gridSpacing) {
    const QRectF canvas(0, 0, width, height);
    const QRectF area = canvas.adjusted(-Margin, -Margin, Margin, Margin);
    painter.setClipRect(canvas);
    painter.fillRect(canvas, Qt::white);
    painter.setBrush(Qt::NoBrush);

    if (gridSpacing > 0) {
        painter.setPen(solidPen(inkOf(GridColour)));
        // Each grid line runs from edge to edge: the half-unit steps take the pixel centres 0.5
        // and height - 0.5 out to 0 and height.
        for (int x = 0; x < width; x += gridSpacing)
            painter.drawLine(QLineF(centreOf(x, 0) - QPointF(0, 0.5),
                                    centreOf(x, height - 1) + QPointF(0, 0.5)));
        for (int y = 0; y < height; y += gridSpacing)
            painter.drawLine(
                QLineF(centreOf(0, y) - QPointF(0.5, 0), centreOf(width - 1, y) + QPointF(0.5, 0)));
    }

    // The first pass wants only the lines, so ellipses and circles go to a function that does
    // nothing.
    const auto none = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {};
    painter.setPen(solidPen(inkOf(MarkerColour)));
    ForEachInDrawingOrder(doc, ObjectKind::None, none, [&](const LineRecord& l) {
        paintCross(painter, area, l.X1, l.Y1);
        paintCross(painter, area, l.X2, l.Y2);
    });

    painter.setPen(solidPen(inkOf(FigureColour)));
    ForEachInDrawingOrder(
        doc, ObjectKind::None,
        [&](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
            paintEllipse(painter, area, x1, y1, x2, y2);
        },
        [&](const LineRecord& l) {
            // Cut to the widened area, not to the canvas, so that the cut ends fall outside the
            // clip.
            if (const auto part = cut(QLineF(centreOf(l.X1, l.Y1), centreOf(l.X2, l.Y2)), area))
                painter.drawLine(*part);
        });
}

core::Bitmap WithGrid(const core::Bitmap& picture, int spacing) {
    core::Bitmap shown = picture;
    if (spacing < 1)
        return shown;
    // Only white pixels are recoloured, as GridOverlay does on screen, so the drawing stays on
    // top.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (OnGrid(x, y, spacing) && shown.pixel(x, y) == core::clWhite)
                shown.setPixel(x, y, GridColour);
    return shown;
}

std::string ExportBytes(SaveFormat format, const core::Bitmap& picture, const Document& doc,
                        int gridSpacing) {
    switch (format) {
    case SaveFormat::Png:
        return pngBytes(gridSpacing > 0 ? WithGrid(picture, gridSpacing) : picture);
    case SaveFormat::Svg:
        return svgBytes(doc, picture.width(), picture.height(), gridSpacing);
    case SaveFormat::Pdf:
        return pdfBytes(doc, picture.width(), picture.height(), gridSpacing);
    case SaveFormat::Project:
        break;
    }
    // A project format ends here as a caller's mistake, and so does a value outside the
    // enumeration.
    throw std::logic_error("ExportBytes: a project file is not an export");
}

} // namespace linoria
