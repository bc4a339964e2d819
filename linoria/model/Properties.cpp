/*
 * Translates between stored records and the numbers a user can edit: four corner or end
 * coordinates for lines and ellipses, centre and radius for circles. PropertiesOf reads them out,
 * ReadProperty checks one typed field, and PlaceObject writes a full set back and renews the
 * coefficients. All of them depend on the same field order.
 */
#include "Properties.h"

#include "NumberText.h"
#include "Rounding.h"
#include "RuntimeError.h"

#include <cmath>

namespace linoria {

int PropertyCount(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Line:
    case ObjectKind::Ellipse:
        return 4;
    case ObjectKind::Circle:
        return 3;
    case ObjectKind::None:
        break;
    }
    return 0;
}

std::vector<double> PropertiesOf(const Document& doc, ObjectRef object) {
    switch (object.Kind) {
    case ObjectKind::Line: {
        const LineRecord& l = doc.Lines[object.Index];
        return {double(l.X1), double(l.Y1), double(l.X2), double(l.Y2)};
    }
    case ObjectKind::Ellipse: {
        const EllipseRecord& e = doc.Ellipses[object.Index];
        return {double(e.X1), double(e.Y1), double(e.X2), double(e.Y2)};
    }
    // Corners (8, 3) and (13, 8) give 10.5, 5.5 and 2.5. The absolute value allows for corners
    // stored in either order.
    case ObjectKind::Circle: {
        const CircleRecord& c = doc.Circles[object.Index];
        // Exact in doubles: halves of 32-bit sums.
        return {(double(c.X1) + c.X2) / 2, (double(c.Y1) + c.Y2) / 2,
                std::fabs(double(c.X2) - c.X1) / 2};
    }
    case ObjectKind::None:
        break;
    }
    return {};
}

double PropertyLow(ObjectKind kind, int field) {
    return kind == ObjectKind::Circle && field == 2 ? 0 : -CoordinateLimit;
}

double PropertyHigh(ObjectKind, int) {
    return CoordinateLimit;
}

FieldReading ReadProperty(std::string_view text, char separator, ObjectKind kind, int field,
                          double& value) {
    double read = 0;
    try {
        read = core::parseFloat(text, separator);
    } catch (const core::ConvertError&) {
        return FieldReading::NotANumber;
    }
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(read >= PropertyLow(kind, field) && read <= PropertyHigh(kind, field)))
        return FieldReading::OutOfRange;
    value = read;
    return FieldReading::Valid;
}

bool PlaceObject(Document& doc, ObjectRef object, const std::vector<double>& values) {
    // Guards the indexing below. Kind None with no values passes this test and is refused at the
    // end.
    if (int(values.size()) != PropertyCount(object.Kind))
        return false;
    auto pixel = [](double v) { return core::roundHalfEven(v); };
    switch (object.Kind) {
    case ObjectKind::Line: {
        // Works on a copy, so a line whose ends round to the same pixel is refused with the
        // document unchanged.
        LineRecord placed = doc.Lines[object.Index];
        placed.X1 = pixel(values[0]);
        placed.Y1 = pixel(values[1]);
        placed.X2 = pixel(values[2]);
        placed.Y2 = pixel(values[3]);
        if (placed.X1 == placed.X2 && placed.Y1 == placed.Y2)
            return false;
        doc.Lines[object.Index] = placed;
        // Gets only the index, so the new ends must already be stored.
        doc.SetLineCoefficients(object.Index);
        return true;
    }
    case ObjectKind::Ellipse: {
        EllipseRecord& e = doc.Ellipses[object.Index];
        // Tested before the first write, since e refers to the stored record itself.
        if (pixel(values[0]) == pixel(values[2]))
            return false;
        e.X1 = pixel(values[0]);
        e.Y1 = pixel(values[1]);
        e.X2 = pixel(values[2]);
        e.Y2 = pixel(values[3]);
        doc.SetEllipseCoefficients(object.Index);
        return true;
    }
    case ObjectKind::Circle: {
        CircleRecord& c = doc.Circles[object.Index];
        // The side is rounded once and used for both axes, which keeps the box square. Centre (10,
        // 10.5) with radius 2.5 gives side 5 and corners (8, 8) and (13, 13); rounding each corner
        // separately would give a width of 4 and a height of 5.
        const std::int32_t side = pixel(2 * values[2]);
        c.X1 = pixel(values[0] - values[2]);
        c.Y1 = pixel(values[1] - values[2]);
        c.X2 = c.X1 + side;
        c.Y2 = c.Y1 + side;
        doc.SetCircleCoefficients(object.Index);
        return true;
    }
    case ObjectKind::None:
        break;
    }
    return false;
}

} // namespace linoria
