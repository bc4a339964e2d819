// The automatic deep limit that follows the picture, judged from its counts.

#include "FollowedLimit.h"
#include "DeepRender.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace deep = vortexa::deep;

// A picture of 10,000 pixels: `black` of them black, `near` escaping at
// `nearCount`, the rest at `rest`.
std::vector<std::uint32_t> picture(int black, int near, std::uint32_t nearCount,
                                   std::uint32_t rest) {
    std::vector<std::uint32_t> counts(10000, rest);
    for (int i = 0; i < black; ++i)
        counts[std::size_t(i)] = deep::DeepBlack;
    for (int i = 0; i < near; ++i)
        counts[std::size_t(black + i)] = nearCount;
    return counts;
}

TEST(FollowedLimit, FollowsWhatThePictureNeeded) {
    struct Row {
        const char* tag;
        std::vector<std::uint32_t> counts;
        std::uint32_t limit, depthLimit, expected;
    };
    const Row rows[] = {
        {"all black: four times", picture(10000, 0, 0, 0), 11000, 11000, 44000},
        {"all black, at the reach: kept", picture(10000, 0, 0, 0), 352000, 11000, 352000},
        {"all black, near the reach: up to it", picture(10000, 0, 0, 0), 200000, 11000, 352000},
        {"black beside counts near the limit: doubled", picture(300, 250, 9500, 2000), 10000, 11000,
         20000},
        {"black, but too few counts near the limit: kept", picture(300, 150, 9500, 2000), 10000,
         11000, 10000},
        {"too few black beside counts near the limit: kept", picture(50, 250, 9500, 2000), 10000,
         11000, 10000},
        {"counts end far below: four times the highest", picture(300, 0, 0, 1500), 20000, 11000,
         6000},
        {"never below 1000", picture(0, 0, 0, 100), 20000, 11000, 1000},
        {"counts up to a third of the limit: kept", picture(300, 1, 3400, 1500), 10000, 11000,
         10000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(deep::followedLimit(r.counts, r.limit, r.depthLimit), r.expected) << r.tag;
}

} // namespace
