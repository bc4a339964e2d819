/*
 * Builds the text of a recovery file and reads it back. writeRecovery puts the header and the
 * escaped name as two lines ahead of what writeProject returns; readRecovery takes those two lines
 * off the reader and leaves the rest to readProject, so the reader must stand at the start of the
 * file.
 */
#include "RecoveryFile.h"

#include "ProjectFile.h"

#include "TextFile.h"

namespace linoria {

namespace {

const char* const Header = "Linoria recovery 1";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case letters are rejected: writeRecovery writes capitals.
    return -1;
}

} // namespace

std::string writeRecovery(const Document& doc, const std::string& fileName) {
    std::string name;
    for (const char c : fileName) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E || c == '%') {
            const char* digits = "0123456789ABCDEF";
            name += '%';
            name += digits[b >> 4];
            name += digits[b & 15];
        } else {
            name += c;
        }
    }
    core::TextWriter head;
    head.writeLine(Header);
    head.writeLine(name);
    return head.bytes() + writeProject(doc);
}

Recovered readRecovery(core::TextReader& reader) {
    const auto invalid = [] { return core::InOutError(core::InOutError::InvalidNumericInput); };
    if (reader.readLine() != Header)
        throw invalid();
    const std::string name = reader.readLine();
    Recovered result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            result.FileName += name[i];
            continue;
        }
        // Both digits must lie within the name: in "%41" i + 2 is 2, below the size of 3, while
        // "%4" fails here and is rejected.
        const int high = i + 2 < name.size() ? HexDigit(name[i + 1]) : -1;
        const int low = i + 2 < name.size() ? HexDigit(name[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw invalid();
        result.FileName += char(high * 16 + low);
        i += 2;
    }
    result.Doc = readProject(reader);
    return result;
}

} // namespace linoria
