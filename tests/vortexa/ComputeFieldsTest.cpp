// The Compute command's reading of the number boxes: in its order, each field
// set as soon as its text is read, a bad text stopping the reading there.

#include "ComputeFields.h"

#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The fields in reading order; the last is the 6-byte size constant.
struct Fields {
    std::array<double, 8> doubles{};
    core::Real48 size;
    vortexa::ComputeFields refs() {
        auto& d = doubles;
        return {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], size};
    }
};

vortexa::ComputeTexts textsOf(const std::array<std::string, 9>& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
}

TEST(ComputeFields, ReadsEveryBoxInOrder) {
    Fields f;
    // The tests read with a decimal comma.
    vortexa::readComputeFields(textsOf({"1", "2", "3", "4", "5", "6", "7", "8", "0,365"}),
                               f.refs());
    EXPECT_EQ(f.doubles, (std::array<double, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(f.size.value(), core::storeReal48(0.365)) << "stored in the 6-byte form";
    EXPECT_NE(f.size.value(), 0.365);
}

TEST(ComputeFields, ABadTextStopsWhereItIsRead) {
    for (int bad = 0; bad < 9; ++bad) {
        std::array<std::string, 9> texts;
        for (int i = 0; i < 9; ++i)
            texts[i] = std::to_string(i + 1);
        texts[bad] = "x";
        Fields f;
        f.doubles.fill(-1);
        f.size = -1;
        EXPECT_THROW(vortexa::readComputeFields(textsOf(texts), f.refs()), core::ConvertError)
            << "box " << bad;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(f.doubles[i], i < bad ? i + 1 : -1) << "box " << bad << ", field " << i;
        EXPECT_EQ(f.size.value(), -1) << "box " << bad;
    }
}

TEST(ComputeFields, ASizeConstantBeyondTheSixByteRangeOverflowsLast) {
    Fields f;
    try {
        vortexa::readComputeFields(textsOf({"1", "2", "3", "4", "5", "6", "7", "8", "1E39"}),
                                   f.refs());
        ADD_FAILURE() << "no error";
    } catch (const core::FloatError& e) {
        EXPECT_EQ(e.kind(), core::FloatError::Overflow);
    }
    EXPECT_EQ(f.doubles[7], 8) << "read before the size constant";
    EXPECT_EQ(f.size.value(), 0);
}

} // namespace
