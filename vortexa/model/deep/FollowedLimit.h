#pragma once
// The automatic deep limit that follows the picture: the limit for a view,
// judged from the escape counts of the picture just drawn with `limit`.
//   - Raised (doubled) while a visible share of the pixels is still black
//     (RaiseBlackShare) next to pixels that escape near the limit (in its
//     top quarter, NearLimitShare of the picture): the detail goes on deeper.
//   - Raised fourfold while the picture is all black: a view whose detail
//     lies deeper, or one inside a minibrot, shows nothing either way.
//   - Never raised beyond FollowReach times `depthLimit` (automaticLimit's
//     rule): counts grow without end towards the set's edge, and the
//     inside of a minibrot never escapes; the reach bounds what they cost.
//   - Lowered to twice the highest escape count when the counts end far
//     below the limit (under a quarter of it), never below depthLimit's
//     start (1000).
//   - Otherwise kept.
// At most MaxDeepIterations.

#include <cstdint>
#include <span>

namespace vortexa::deep {

inline constexpr double RaiseBlackShare = 0.005;
inline constexpr double NearLimitShare = 0.0005;
inline constexpr std::uint32_t FollowReach = 64;
inline constexpr std::uint32_t LowestFollowedLimit = 1000;

std::uint32_t followedLimit(std::span<const std::uint32_t> counts, std::uint32_t limit,
                            std::uint32_t depthLimit);

} // namespace vortexa::deep
