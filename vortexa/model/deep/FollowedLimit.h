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
//   - Lowered to four times the highest escape count when the counts end
//     far below the limit (under an eighth of it), never below 1000: the
//     margin keeps the next picture from asking for a raise at once.
//   - Otherwise kept.
// At most MaxDeepIterations.

#include <cstdint>
#include <span>

namespace vortexa::deep {

inline constexpr double RaiseBlackShare = 0.01;
inline constexpr double NearLimitShare = 0.02;
inline constexpr std::uint32_t FollowReach = 32;
inline constexpr std::uint32_t LowestFollowedLimit = 1000;

std::uint32_t followedLimit(std::span<const std::uint32_t> counts, std::uint32_t limit,
                            std::uint32_t depthLimit);

} // namespace vortexa::deep
