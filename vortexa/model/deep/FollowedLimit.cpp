#include "FollowedLimit.h"

#include "DeepRender.h"

#include <algorithm>

namespace vortexa::deep {

std::uint32_t followedLimit(std::span<const std::uint32_t> counts, std::uint32_t limit,
                            std::uint32_t depthLimit) {
    if (counts.empty())
        return limit;
    std::size_t black = 0, near = 0;
    std::uint32_t highest = 0;
    const std::uint32_t nearFrom = limit - limit / 4;
    for (std::uint32_t c : counts) {
        if (c == DeepBlack) {
            ++black;
            continue;
        }
        highest = std::max(highest, c);
        near += c >= nearFrom;
    }
    const double n = double(counts.size());
    const std::uint64_t reach =
        std::min<std::uint64_t>(std::uint64_t(depthLimit) * FollowReach, MaxDeepIterations);
    auto raised = [&](std::uint64_t factor) {
        return std::uint32_t(std::max<std::uint64_t>(
            limit, std::min<std::uint64_t>(std::uint64_t(limit) * factor, reach)));
    };
    if (black == counts.size())
        return raised(4);
    if (double(black) >= RaiseBlackShare * n && double(near) >= NearLimitShare * n)
        return raised(2);
    if (highest < limit / 8)
        return std::min(limit, std::max(LowestFollowedLimit, 4 * highest));
    return limit;
}

} // namespace vortexa::deep
