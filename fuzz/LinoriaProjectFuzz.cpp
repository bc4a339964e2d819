// Linoria's project-file reader under arbitrary bytes. A refused file leaves
// the drawing exactly as it was; an accepted one saves to a file that reads
// back to the same bytes.

#include "ProjectFile.h"

#include "RuntimeError.h"
#include "TextFile.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string originalBytes = linoria::writeProject(original());

    // Kept between runs: a megabyte-sized drawing is costly to allocate.
    static linoria::Document doc;
    static linoria::Document reread;
    doc = original();
    core::TextReader reader =
        core::TextReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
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

    const std::string saved = linoria::writeProject(doc);
    core::TextReader again = core::TextReader::fromBytes(saved);
    reread = linoria::readProject(again);
    check(linoria::writeProject(reread) == saved);
    return 0;
}
