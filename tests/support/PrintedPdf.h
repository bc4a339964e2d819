#pragma once
// What a PDF file written by QPrinter holds: its pages' sizes in points and
// the sizes of the pictures drawn on them, read from the file's objects.

#include <QString>

#include <vector>

struct PdfSize {
    int width = 0;
    int height = 0;
    bool operator==(const PdfSize&) const = default;
};

struct PrintedPdf {
    std::vector<PdfSize> pages;    // each page's media box
    std::vector<PdfSize> pictures; // each image's pixels
};

PrintedPdf readPrintedPdf(const QString& path);
