#pragma once
// Recovery files: the drawing a running Linoria keeps on disk so that a
// crash or a killed session does not lose it. Lines end in CR LF:
//   "Linoria recovery 1";
//   the name of the project file the drawing came from or was last saved
//   to, its bytes with '%', control characters and bytes above 126 written
//   as "%XX" (empty: none);
//   then the drawing as a project file (ProjectFile.h).

#include "Document.h"

#include <string>

namespace core {
class TextReader;
}

namespace linoria {

struct Recovered {
    std::string FileName; // local 8-bit path bytes
    Document Doc;
};

std::string writeRecovery(const Document& doc, const std::string& fileName);

// Reads a whole recovery file. All or nothing, like readProject, whose
// errors it passes on; a first line that is not the header or a name with a
// broken "%XX" throws InOutError(InvalidNumericInput).
Recovered readRecovery(core::TextReader& reader);

} // namespace linoria
