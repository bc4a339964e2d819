#pragma once
// Objects put into a drawing as the gestures leave them, for the tests of the
// document, the drawing, picking and the editor.

#include "Document.h"

#include <gtest/gtest.h>

#include <array>

namespace linoria {

using Corners = std::array<int, 4>;

// Appends an object of `kind` with the points (X1, Y1) and (X2, Y2) and
// completes it: a line through FinishLine (which must keep it), an ellipse or
// a circle with its coefficients. Returns its index.
inline int AddObject(Document& doc, ObjectKind kind, Corners c) {
    EXPECT_TRUE(doc.Append(kind));
    auto set = [&c](auto& r) {
        r.X1 = c[0];
        r.Y1 = c[1];
        r.X2 = c[2];
        r.Y2 = c[3];
    };
    const int index = doc.Count(kind);
    switch (kind) {
    case ObjectKind::Line:
        set(doc.Lines[index]);
        EXPECT_FALSE(doc.FinishLine());
        break;
    case ObjectKind::Ellipse:
        set(doc.Ellipses[index]);
        doc.SetEllipseCoefficients(index);
        break;
    case ObjectKind::Circle:
        set(doc.Circles[index]);
        doc.SetCircleCoefficients(index);
        break;
    case ObjectKind::None:
        break;
    }
    return index;
}

} // namespace linoria
