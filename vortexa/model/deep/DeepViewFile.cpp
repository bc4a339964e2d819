#include "DeepViewFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vortexa::deep {

namespace {

constexpr std::array<std::string_view, 7> Keys = {"set",   "re",       "im",      "width",
                                                  "limit", "julia-re", "julia-im"};

std::string fileSetName(SetKind set) {
    return set == SetKind::Julia ? "julia" : "mandelbrot";
}

[[noreturn]] void failAt(std::size_t line, const std::string& reason) {
    throw DeepViewError("line " + std::to_string(line) + ": " + reason);
}

std::uint32_t parseLimit(std::string_view text, std::size_t line) {
    if (text.empty() || text.size() > 10)
        failAt(line, "limit: must be a whole number 1..1000000000");
    std::uint64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            failAt(line, "limit: must be a whole number 1..1000000000");
        v = v * 10 + std::uint64_t(ch - '0');
    }
    if (v < 1 || v > MaxDeepIterations)
        failAt(line, "limit: must be a whole number 1..1000000000");
    return std::uint32_t(v);
}

} // namespace

std::string writeDeepViewFile(const DeepView& view) {
    checkDeepView(view);
    const std::array<std::string, 7> values = {fileSetName(view.set),
                                               normalizedNumber(view.re, "re"),
                                               normalizedNumber(view.im, "im"),
                                               normalizedNumber(view.width, "width"),
                                               std::to_string(view.limit),
                                               normalizedNumber(view.juliaRe, "julia-re"),
                                               normalizedNumber(view.juliaIm, "julia-im")};
    std::string out(DeepViewMagic);
    out += "\r\n";
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        out += Keys[i];
        out += '=';
        out += values[i];
        out += "\r\n";
    }
    return out;
}

DeepView readDeepViewFile(std::string_view bytes) {
    if (bytes.size() > MaxDeepViewFileBytes)
        throw DeepViewError("the file is larger than " +
                            std::to_string(MaxDeepViewFileBytes / 1024) + " kB");
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos)
            failAt(lines.size() + 1, "the line has no line end");
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(end + 1);
    }
    if (lines.empty() || lines[0] != DeepViewMagic)
        failAt(1, "not a deep view file (the first line must be \"" + std::string(DeepViewMagic) +
                      "\")");
    if (lines.size() < 1 + Keys.size())
        failAt(lines.size() + 1, "missing \"" + std::string(Keys[lines.size() - 1]) + "=\"");
    if (lines.size() > 1 + Keys.size())
        failAt(Keys.size() + 2, "unexpected line after \"julia-im=\"");
    DeepView view;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const std::size_t lineNo = i + 2;
        const std::string_view line = lines[i + 1];
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || line.substr(0, eq) != Keys[i])
            failAt(lineNo, "expected \"" + std::string(Keys[i]) + "=\"");
        const std::string_view value = line.substr(eq + 1);
        try {
            switch (i) {
            case 0:
                if (value == "mandelbrot")
                    view.set = SetKind::Mandelbrot;
                else if (value == "julia")
                    view.set = SetKind::Julia;
                else
                    failAt(lineNo, "set: must be mandelbrot or julia");
                break;
            case 1:
                view.re = normalizedNumber(value, "re");
                break;
            case 2:
                view.im = normalizedNumber(value, "im");
                break;
            case 3:
                view.width = normalizedNumber(value, "width");
                break;
            case 4:
                view.limit = parseLimit(value, lineNo);
                break;
            case 5:
                view.juliaRe = normalizedNumber(value, "julia-re");
                break;
            default:
                view.juliaIm = normalizedNumber(value, "julia-im");
                break;
            }
        } catch (const DeepViewError& e) {
            const std::string what = e.what();
            if (what.rfind("line ", 0) == 0)
                throw;
            failAt(lineNo, what);
        }
    }
    try {
        checkDeepView(view);
    } catch (const DeepViewError& e) {
        // Name the line of the field that failed.
        const std::string what = e.what();
        const std::string field = what.substr(0, what.find(':'));
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] == field)
                failAt(i + 2, what);
        throw;
    }
    return view;
}

std::optional<DeepView> readPngDeepView(std::istream& png) {
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8];
    if (!png.read(reinterpret_cast<char*>(head), 8) || !std::equal(head, head + 8, Signature))
        throw DeepViewError("not a PNG picture");
    const std::string key = std::string(DeepViewTextKey) + '\0';
    for (;;) {
        if (!png.read(reinterpret_cast<char*>(head), 8)) {
            if (png.gcount() == 0)
                return std::nullopt;
            throw DeepViewError("the PNG picture ends inside a chunk");
        }
        const std::uint32_t length = std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 |
                                     std::uint32_t(head[2]) << 8 | head[3];
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        if (type == "IEND")
            return std::nullopt;
        if (type == "tEXt" && length >= key.size() && length <= MaxDeepViewFileBytes + key.size()) {
            std::string data(length, '\0');
            if (!png.read(data.data(), length))
                throw DeepViewError("the PNG picture ends inside a chunk");
            if (data.compare(0, key.size(), key) == 0)
                return readDeepViewFile(std::string_view(data).substr(key.size()));
            png.seekg(4, std::ios::cur); // its CRC
        } else {
            png.seekg(std::streamoff(length) + 4, std::ios::cur);
        }
        if (!png)
            throw DeepViewError("the PNG picture ends inside a chunk");
    }
}

} // namespace vortexa::deep
