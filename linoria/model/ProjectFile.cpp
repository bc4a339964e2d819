/*
 * Writes a document as one value per line and reads it back through the same sequence: lines,
 * ellipses, circles, each table led by its count. ProjectWriter and ProjectReader handle single
 * values, while writeProject and readInto fix the order, so a field added or moved in one has to
 * change in the other. Errors thrown while reading pass through readProject, whose half-filled
 * local document is then dropped.
 */
#include "ProjectFile.h"

#include "NumberText.h"
#include "RuntimeError.h"
#include "TextFile.h"

namespace linoria {

namespace {

class ProjectWriter {
public:
    void integer(std::int32_t value) { out_.writeLine(core::formatInteger(value)); }
    void real(const core::Real48& value) {
        // The buffer is kept between calls and appendEForm adds to its end, so without the clear
        // each line would repeat the previous reals.
        line_.clear();
        core::appendEForm(line_, value.value());
        out_.writeLine(line_);
    }
    std::string bytes() const { return out_.bytes(); }

private:
    core::TextWriter out_;
    std::string line_;
};

// Holds only a reference to the TextReader, which has to outlive it; the reading position lives
// there.
class ProjectReader {
public:
    explicit ProjectReader(core::TextReader& in) : in_(in) {}

    std::int32_t integer() { return in_.readIntegerLine(); }
    bool atEnd() const { return in_.eof(); }

    core::Real48 real() {
        const std::string_view token = in_.readTokenLine();
        // An empty token has to be caught before parsing, or a file that ends early would be
        // refused as a bad number instead of reading as 0.
        if (token.empty()) // end of the file
            return core::Real48();
        long double value = 0;
        if (!core::parseDecimalExtended(token, value))
            throw core::InOutError(core::InOutError::InvalidNumericInput);
        return core::Real48(value);
    }

    // A count must fit its table; a negative one must not become a count.
    int count() {
        const std::int32_t value = integer();
        // Checked before the value reaches a loop, where it would serve as the upper index into
        // the table.
        if (value < 0 || value > TableCapacity)
            throw core::InOutError(core::InOutError::InvalidNumericInput);
        return value;
    }

private:
    core::TextReader& in_;
};

// Past the end of the file every value reads as 0, which is what a fresh
// entry already holds: a few bytes that claim thousands of entries cost
// nothing to read.
void readInto(ProjectReader& in, Document& doc) {
    doc.LineCount = in.count();
    // The count stays as read even when the file ends early: with a count of 12 and a file ending
    // after entry 3, LineCount is 12 and entries 4 to 12 keep their fresh values.
    for (int i = 1; i <= doc.LineCount && !in.atEnd(); ++i) {
        LineRecord& r = doc.Lines[i];
        r.X1 = in.integer();
        r.Y1 = in.integer();
        r.X2 = in.integer();
        r.Y2 = in.integer();
        r.Orientation = in.integer();
        r.Slope = in.real();
        r.NormalSlope = in.real();
    }
    doc.EllipseCount = in.count();
    for (int i = 1; i <= doc.EllipseCount && !in.atEnd(); ++i) {
        EllipseRecord& r = doc.Ellipses[i];
        r.X1 = in.integer();
        r.Y1 = in.integer();
        r.X2 = in.integer();
        r.Y2 = in.integer();
        r.HalfWidth = in.real();
        r.HalfHeight = in.real();
        r.HalfWidthSquared = in.real();
        r.HalfHeightSquared = in.real();
        r.ArcFactor = in.real();
    }
    doc.CircleCount = in.count();
    for (int i = 1; i <= doc.CircleCount && !in.atEnd(); ++i) {
        CircleRecord& r = doc.Circles[i];
        r.X1 = in.integer();
        r.Y1 = in.integer();
        r.X2 = in.integer();
        r.Y2 = in.integer();
        r.Radius = in.real();
        r.RadiusSquared = in.real();
    }
}

} // namespace

std::string writeProject(const Document& doc) {
    ProjectWriter out;
    out.integer(doc.LineCount);
    for (int i = 1; i <= doc.LineCount; ++i) {
        const LineRecord& r = doc.Lines[i];
        for (std::int32_t v : {r.X1, r.Y1, r.X2, r.Y2, r.Orientation})
            out.integer(v);
        out.real(r.Slope);
        out.real(r.NormalSlope);
    }
    out.integer(doc.EllipseCount);
    for (int i = 1; i <= doc.EllipseCount; ++i) {
        const EllipseRecord& r = doc.Ellipses[i];
        for (std::int32_t v : {r.X1, r.Y1, r.X2, r.Y2})
            out.integer(v);
        // Pointers are listed because an initializer list of values would copy each real.
        for (const core::Real48* v :
             {&r.HalfWidth, &r.HalfHeight, &r.HalfWidthSquared, &r.HalfHeightSquared, &r.ArcFactor})
            out.real(*v);
    }
    out.integer(doc.CircleCount);
    for (int i = 1; i <= doc.CircleCount; ++i) {
        const CircleRecord& r = doc.Circles[i];
        for (std::int32_t v : {r.X1, r.Y1, r.X2, r.Y2})
            out.integer(v);
        out.real(r.Radius);
        out.real(r.RadiusSquared);
    }
    return out.bytes();
}

Document readProject(core::TextReader& reader) {
    ProjectReader in(reader);
    Document doc; // fresh entries: readInto relies on them
    readInto(in, doc);
    return doc;
}

} // namespace linoria
