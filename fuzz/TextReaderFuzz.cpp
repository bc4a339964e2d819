// The core text reader and number texts under arbitrary bytes. The first
// bytes choose the sequence of reads; the rest is the file.
//
// Checked beyond "no crash": every read before the end moves forward, a
// line never holds a line end or Ctrl-Z, decoded text is valid UTF-8, a
// number that parses formats into fifteen digits that read back to the
// same text, and a 6-byte real survives its project-file form.

#include "CodePage.h"
#include "NumberText.h"
#include "Real48.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkNumberText(std::string_view token) {
    std::int32_t whole = 0;
    if (core::parseInteger32(token, whole)) {
        std::int32_t again = 0;
        check(core::parseInteger32(core::formatInteger(whole), again) && again == whole);
    }

    for (const char separator : {'.', ','}) {
        core::setThreadDecimalSeparator(separator);
        double value = 0;
        if (core::tryParseFloat(token, value)) {
            check(std::isfinite(value));
            // Fifteen digits survive a double (the largest values, rounded
            // up, overflow instead).
            const std::string text = core::formatGeneral(value);
            double again = 0;
            if (core::tryParseFloat(text, again))
                check(core::formatGeneral(again) == text);
            check(core::formatEForm(value).size() == 23);
        }
    }
    core::setThreadDecimalSeparator(0);

    long double extended = 0;
    if (!core::parseDecimalExtended(token, extended))
        return;
    try {
        const core::Real48 stored(extended);
        long double back = 0;
        check(core::parseDecimalExtended(core::formatEForm(stored.value()), back));
        check(core::Real48(back).value() == stored.value());
    } catch (const core::FloatError&) {
    }
}

// Every number text is checked many ways, so the cost of an input grows with
// its length; past a kilobyte an input only brings more of the same tokens.
constexpr std::size_t LongestInput = 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > LongestInput)
        return 0;
    const std::size_t scriptSize = size < 8 ? size : 8;
    const std::uint8_t* script = data;
    core::TextReader reader = core::TextReader::fromBytes(
        std::string(reinterpret_cast<const char*>(data + scriptSize), size - scriptSize));

    std::size_t step = 0;
    while (!reader.eof()) {
        const std::size_t before = reader.position();
        const int op = scriptSize == 0 ? 0 : script[step % scriptSize] % 3;
        ++step;
        if (op == 0) {
            const std::string line = reader.readLine();
            check(line.find_first_of("\r\n\x1A") == std::string::npos);
            check(core::isValidUtf8(core::decodeAnsi(line)));
        } else if (op == 1) {
            const std::string_view token = reader.readTokenLine();
            for (const char c : token)
                check(static_cast<unsigned char>(c) > ' ');
            checkNumberText(token);
        } else {
            // A bad number ends a read in every program.
            try {
                reader.readIntegerLine();
            } catch (const core::InOutError& error) {
                check(error.code() == core::InOutError::InvalidNumericInput);
                return 0;
            }
        }
        check(reader.position() > before);
    }
    return 0;
}
