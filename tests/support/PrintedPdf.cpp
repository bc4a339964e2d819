/*
 * Finds the page and image objects of a PDF by matching patterns on its raw bytes, and returns
 * their sizes in file order without parsing its structure.
 */
#include "PrintedPdf.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

PrintedPdf readPrintedPdf(const QString& path) {
    QFile file(path);
    PrintedPdf pdf;
    // A file that cannot be opened gives empty lists, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return pdf;
    // Latin-1 turns each byte into one character, so binary streams cannot upset the decoding.
    const QString text = QString::fromLatin1(file.readAll());
    // A page object names its type and its media box.
    static const QRegularExpression page(QStringLiteral(
        R"(/Type\s*/Page\b[^s][^>]*?/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
    for (auto m = page.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        // Right minus left and top minus bottom: [0 0 595 842] gives 595 by 842.
        pdf.pages.push_back(
            {int(std::lround(match.captured(3).toDouble() - match.captured(1).toDouble())),
             int(std::lround(match.captured(4).toDouble() - match.captured(2).toDouble()))});
    }
    static const QRegularExpression image(
        QStringLiteral(R"(/Subtype\s*/Image[^>]*?/Width\s+(\d+)[^>]*?/Height\s+(\d+))"));
    for (auto m = image.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        pdf.pictures.push_back({match.captured(1).toInt(), match.captured(2).toInt()});
    }
    return pdf;
}
