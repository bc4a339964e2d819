// Linoria's project-file reader under arbitrary bytes. A refused file leaves
// the drawing exactly as it was; an accepted one saves to a file that reads
// back to the same bytes.

#include "ProjectEntries.h"
#include "ProjectFile.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// A small drawing that a bad file must leave alone.
linoria::Document& original() {
    static linoria::Document doc = [] {
        linoria::Document d;
        d.Append(linoria::ObjectKind::Line);
        d.Lines[1].X2 = 10;
        d.Lines[1].Y2 = 20;
        d.FinishLine();
        d.Append(linoria::ObjectKind::Circle);
        d.Circles[1].X2 = 8;
        d.Circles[1].Y2 = 8;
        d.SetCircleCoefficients(1);
        return d;
    }();
    return doc;
}

using fuzzing::fileEntries;
using fuzzing::LongestInput;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string originalBytes = linoria::writeProject(original());
    if (size > LongestInput)
        return 0;

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    linoria::Document doc = original();
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    try {
        doc = linoria::readProject(reader);
    } catch (const core::InOutError& error) {
        check(error.code() == core::InOutError::InvalidNumericInput);
        check(linoria::writeProject(doc) == originalBytes);
        return 0;
    } catch (const core::FloatError& error) {
        check(error.kind() == core::FloatError::Overflow);
        check(linoria::writeProject(doc) == originalBytes);
        return 0;
    }

    const int limit = fileEntries(bytes);
    doc.LineCount = std::min(doc.LineCount, limit);
    doc.EllipseCount = std::min(doc.EllipseCount, limit);
    doc.CircleCount = std::min(doc.CircleCount, limit);
    const std::string saved = linoria::writeProject(doc);
    core::TextReader again = core::TextReader::fromBytes(saved);
    check(linoria::writeProject(linoria::readProject(again)) == saved);
    return 0;
}
