// Linoria's recovery-file reader under arbitrary bytes: it refuses a file
// with the project reader's errors only, and an accepted one writes back to
// a file that reads to the same bytes, its project's name included.

#include "ProjectEntries.h"
#include "ProjectFile.h"
#include "RecoveryFile.h"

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

using fuzzing::fileEntries;
using fuzzing::LongestInput;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > LongestInput)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    linoria::Recovered recovered;
    try {
        recovered = linoria::readRecovery(reader);
    } catch (const core::InOutError& error) {
        check(error.code() == core::InOutError::InvalidNumericInput);
        return 0;
    } catch (const core::FloatError& error) {
        check(error.kind() == core::FloatError::Overflow);
        return 0;
    }
    linoria::Document& doc = recovered.Doc;
    const int limit = fileEntries(bytes);
    doc.LineCount = std::min(doc.LineCount, limit);
    doc.EllipseCount = std::min(doc.EllipseCount, limit);
    doc.CircleCount = std::min(doc.CircleCount, limit);
    const std::string saved = linoria::writeRecovery(doc, recovered.FileName);
    core::TextReader again = core::TextReader::fromBytes(saved);
    const linoria::Recovered back = linoria::readRecovery(again);
    check(back.FileName == recovered.FileName);
    check(linoria::writeRecovery(back.Doc, back.FileName) == saved);
    return 0;
}
