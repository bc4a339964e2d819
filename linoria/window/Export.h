#pragma once
// The "Uložit" dialog writes project files and exports: the canvas picture
// as PNG, the drawing as vectors in SVG and PDF. An export is never a
// project: the document, its history and the name offered for the next save
// stay as they were.
//
// Vectors use canvas coordinates: the canvas pixel (x, y) is the unit square
// from (x, y) to (x + 1, y + 1), and the SVG viewBox and the PDF page are the
// canvas, one pixel one point. A document point lies at the centre of its
// pixel, so a line of the canvas and its vector cover the same pixels.

#include "Canvas.h"
#include "Document.h"

#include "Dialogs.h"

#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace linoria {

// The save dialog's types: project files (its filter entry) then ExportTypes.
enum class SaveFormat { Project, Png, Svg, Pdf };

// "PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)", in SaveFormat order after
// Project. The names are format names, the same in every language.
std::vector<ui::FileType> ExportTypes();

// A confirmed name ending in ".lnr", ".png", ".svg" or ".pdf" (any case)
// gets that format whatever type was selected; any other name gets the
// selected type's (typeIndex 0 project files, 1.. ExportTypes).
SaveFormat ChosenFormat(const QString& path, int typeIndex);

// Paints the drawing as shown on a width x height canvas: white, the red
// markers of the line ends, then the figures in black over them in the
// canvas's drawing order (Drawing.h), 1 unit wide and solid, figures unfilled; nothing outside the
// canvas. The canvas mixes its figures in mask mode, where black wins over
// red; painting every marker first gives the same colours with opaque ink.
// Lines are cut to the canvas first: a vector file keeps about six digits,
// too few for a line between far-off points.
// With a grid spacing above 0, the grid's lines are painted first, under
// everything else, as the window shows them.
void PaintDrawing(QPainter& painter, const Document& doc, int width, int height,
                  int gridSpacing = 0);

// The grid as the window shows it and an export that asks for it holds it:
// the canvas pixels whose x or y is a multiple of the spacing, where the
// drawing leaves them white, in GridColour.
inline constexpr core::Colour GridColour = 0xE8DCD0; // 0x00BBGGRR
constexpr bool OnGrid(int x, int y, int spacing) {
    return x % spacing == 0 || y % spacing == 0;
}
// The picture with the grid of `spacing` pixels on its white pixels.
core::Bitmap WithGrid(const core::Bitmap& picture, int spacing);

// The bytes of an export file (not Project): PNG holds the picture's pixels;
// SVG and PDF hold PaintDrawing at the picture's size. Throws
// core::RuntimeError naming the format when it cannot be encoded, and
// std::logic_error for SaveFormat::Project, which is no export.
// With a grid spacing above 0 the export holds the grid (WithGrid, PaintDrawing).
std::string ExportBytes(SaveFormat format, const core::Bitmap& picture, const Document& doc,
                        int gridSpacing = 0);

} // namespace linoria
