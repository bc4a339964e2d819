#pragma once
// Parameter files (*.vtx): fifteen CR LF lines holding the window's edit
// texts as shown, the iteration limit, the chosen set and the image size the
// Newton view refers to. Texts are UTF-8 here and Windows-1250 in the file.

#include "Render.h"
#include "SetKind.h"
#include "TextFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vortexa {

inline constexpr int ParamFileLineCount = 15;

struct FractalParams {
    std::int32_t iterations = 1;
    std::string juliaRe, juliaIm; // Edit5, Edit6
    // The three set lines as the file holds them; any number may be TRUE.
    bool mandelbrot = false, julia = false, newton = false;
    std::string xFrom, xTo, yFrom, yTo;         // Edit1..Edit4
    std::string centreX, centreY, sizeConstant; // Edit7..Edit9
    std::int32_t referenceWidth = 0, referenceHeight = 0;

    // The set the lines choose: applied in order, a chosen set turns the
    // others off, so the last TRUE line wins; none when all are FALSE.
    std::optional<SetKind> chosenSet() const;
    // The lines that choose `set` alone (none: all FALSE).
    void chooseSet(std::optional<SetKind> set);
};

// The file's bytes: one line per field in file order, "TRUE"/"FALSE" for the
// sets, each line ended by CR LF.
std::string writeParamFile(const FractalParams& params);

// A larger file is refused before it is read: fifteen lines of edit texts
// fill a few hundred bytes.
inline constexpr std::size_t MaxParamFileBytes = std::size_t(1) << 20;

// Reads and checks the whole file before anything is applied. Throws
// core::InOutError: InvalidNumericInput for a whole-number line that does not
// hold a number or a reference size that is not positive (the resize
// rescaling divides by it), ReadBeyondEnd when the file ends before its
// fifteenth line. The iteration limit comes back within 1..500; a set line
// counts only when it is exactly "TRUE". Lines after the fifteenth are
// ignored.
FractalParams readParamFile(core::TextReader& reader);

} // namespace vortexa
