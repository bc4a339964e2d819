#include "Measurement.h"

#include "NumberText.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace linoria {

namespace {

// Rounded to `decimals` places; + 0.0 turns a negative zero into 0.
std::string Number(long double value, int decimals, char separator) {
    const long double scale = decimals == 1 ? 10.0L : 100.0L;
    const double rounded = double(std::round(value * scale) / scale) + 0.0;
    return core::formatGeneral(rounded, separator);
}

// The template with %1.. replaced; a % not followed by the number of a
// value stays as it is.
std::string Fill(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && std::size_t(next - '1') < values.size()) {
            out += values[std::size_t(next - '1')];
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
    auto length = [separator](long double v) { return Number(v, 2, separator); };
    const long double dx = m.X2 - m.X1, dy = m.Y2 - m.Y1;
    const std::string& text = templates[std::size_t(m.Kind)];
    switch (m.Kind) {
    case MeasureKind::Pointer:
        return Fill(text, {length(m.X1), length(m.Y1)});
    case MeasureKind::Line: {
        // The canvas's y axis points down: a line drawn up and to the right
        // rises at a positive angle.
        long double angle = std::atan2(-dy, dx) * 180 / std::numbers::pi_v<long double>;
        if (angle < 0)
            angle += 360;
        // 359.96 shows as 360 at one decimal: the same direction as 0.
        if (std::round(angle * 10) >= 3600)
            angle = 0;
        return Fill(text, {length(std::hypot(dx, dy)), Number(angle, 1, separator)});
    }
    case MeasureKind::Circle:
    case MeasureKind::Ellipse:
        return Fill(text, {length((m.X1 + m.X2) / 2), length((m.Y1 + m.Y2) / 2),
                           length(std::fabs(dx) / 2), length(std::fabs(dy) / 2)});
    case MeasureKind::Perpendicular:
        return Fill(text, {length(m.X1), length(m.Y1), length(std::hypot(dx, dy))});
    }
    return text;
}

} // namespace linoria
