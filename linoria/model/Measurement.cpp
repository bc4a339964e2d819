#include "Measurement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace linoria {

namespace {

// A value of a template and the decimals it is shown with.
struct Shown {
    double value;
    int decimals;
};

// Rounded to `decimals` places, trailing zeros and a bare separator
// dropped; + 0.0 turns a negative zero into 0.
void AppendNumber(std::string& out, Shown shown, char separator) {
    const double scale = shown.decimals == 1 ? 10 : 100;
    const double rounded = std::round(shown.value * scale) / scale + 0.0;
    // Enough for the fixed form of any double.
    char text[400];
    char* end =
        std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, shown.decimals)
            .ptr;
    char* point = std::find(text, end, '.');
    if (point != end) {
        while (end[-1] == '0')
            --end;
        if (end - 1 == point)
            --end;
        else
            *point = separator;
    }
    out.append(text, end);
}

// The template with %1.. replaced; a % not followed by the number of a
// value stays as it is.
template <std::size_t N>
std::string Fill(const std::string& text, const Shown (&values)[N], char separator) {
    std::string out;
    out.reserve(text.size() + 8 * N);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && std::size_t(next - '1') < N) {
            AppendNumber(out, values[std::size_t(next - '1')], separator);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string MeasurementText(const Measurement& m, const MeasureTemplates& templates,
                            char separator) {
    // Canvas coordinates are exact in doubles.
    const double x1 = double(m.X1), y1 = double(m.Y1), x2 = double(m.X2), y2 = double(m.Y2);
    const double dx = x2 - x1, dy = y2 - y1;
    const std::string& text = templates[std::size_t(m.Kind)];
    switch (m.Kind) {
    case MeasureKind::Pointer:
        return Fill(text, {{x1, 2}, {y1, 2}}, separator);
    case MeasureKind::Line: {
        // The canvas's y axis points down: a line drawn up and to the right
        // rises at a positive angle.
        double angle = std::atan2(-dy, dx) * 180 / std::numbers::pi;
        if (angle < 0)
            angle += 360;
        // 359.96 shows as 360 at one decimal: the same direction as 0.
        if (std::round(angle * 10) >= 3600)
            angle = 0;
        return Fill(text, {{std::hypot(dx, dy), 2}, {angle, 1}}, separator);
    }
    case MeasureKind::Circle:
    case MeasureKind::Ellipse:
        return Fill(text,
                    {{(x1 + x2) / 2, 2},
                     {(y1 + y2) / 2, 2},
                     {std::fabs(dx) / 2, 2},
                     {std::fabs(dy) / 2, 2}},
                    separator);
    case MeasureKind::Perpendicular:
        return Fill(text, {{x1, 2}, {y1, 2}, {std::hypot(dx, dy), 2}}, separator);
    }
    return text;
}

} // namespace linoria
