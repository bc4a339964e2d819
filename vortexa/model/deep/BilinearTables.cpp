#include "BilinearTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace vortexa::deep {

namespace {

// The dropped dz^2 of a table step stays below this share of its linear term.
// 2^-24, common in the field, moves about one count in ten on a chaotic crop
// of the seahorse valley at 3000 iterations; 2^-32 keeps the tests' crop
// table exact.
constexpr double BlaEpsilon = 0x1p-32;
// A table step starting at a |Z| above this is never taken: with |dz| below
// 2^-32 |Z| every skipped z stays inside |z| < 2.
constexpr double EscapeGuard = 2 - 0x1p-30;
struct Step {
    WideComplex a, b;
    Wide r;
};

Step singleStep(const DeepOrbit& orbit, std::uint32_t m) {
    const WideComplex z = orbit.at(m);
    Step s{wideComplex(2 * z.re, 2 * z.im, z.e), wideComplex(1, 0, 0), Wide{}};
    const bool tiny = std::binary_search(orbit.tinyAt.begin(), orbit.tinyAt.end(), m);
    const Wide size = magnitude(z);
    if (!tiny && !less(wide(EscapeGuard, 0), size))
        s.r = mul(size, wide(BlaEpsilon, 0));
    return s;
}

// x first, then y.
Step merge(const Step& x, const Step& y, const Wide& dcMax) {
    Step s{mul(y.a, x.a), add(mul(y.a, x.b), y.b), x.r};
    const Wide ax = magnitude(x.a);
    if (ax.m != 0) {
        const Wide ry = div(subClamped(y.r, mul(magnitude(x.b), dcMax)), ax);
        if (less(ry, s.r))
            s.r = ry;
    }
    return s;
}

DeepOrbit::Entry entryOf(const Step& s) {
    DeepOrbit::Entry e{s.a.re, s.a.im, s.b.re, s.b.im, std::int32_t(s.a.e), std::int32_t(s.b.e),
                       INT_MIN};
    if (s.r.m != 0)
        e.radiusLog = std::int32_t(std::ilogb(s.r.m * s.r.m) + 2 * s.r.e);
    return e;
}

Step stepOf(const DeepOrbit::Entry& e) {
    Step s{{e.ar, e.ai, e.ea}, {e.br, e.bi, e.eb}, Wide{}};
    if (e.radiusLog != INT_MIN) {
        // The stored power of two, as a radius (rounded down).
        const long half = e.radiusLog >= 0 ? e.radiusLog / 2 : -((1 - long(e.radiusLog)) / 2);
        s.r = wide(1, half);
    }
    return s;
}

} // namespace

void buildTables(DeepOrbit& orbit, const Wide& dcMax) {
    orbit.dcMax = dcMax;
    const std::uint32_t span = 1u << MinLevel;
    std::vector<DeepOrbit::Entry> first;
    for (std::uint32_t m = 1; m + span <= orbit.last; m += span) {
        Step s = singleStep(orbit, m);
        for (std::uint32_t i = 1; i < span; ++i)
            s = merge(s, singleStep(orbit, m + i), dcMax);
        first.push_back(entryOf(s));
    }
    orbit.levels.clear();
    orbit.radii.clear();
    orbit.firstRadius.assign((orbit.last >> MinLevel) + 1, INT_MIN);
    for (std::size_t j = 0; j < first.size(); ++j)
        orbit.firstRadius[j] = first[j].radiusLog;
    if (first.empty())
        return;
    orbit.levels.push_back(std::move(first));
    while (orbit.levels.back().size() >= 2) {
        const auto& below = orbit.levels.back();
        std::vector<DeepOrbit::Entry> next;
        next.reserve(below.size() / 2);
        for (std::size_t j = 0; j + 1 < below.size(); j += 2) {
            Step s = merge(stepOf(below[j]), stepOf(below[j + 1]), dcMax);
            next.push_back(entryOf(s));
        }
        orbit.levels.push_back(std::move(next));
    }
    const std::size_t starts = orbit.levels.front().size();
    orbit.radii.assign(orbit.radiiAt(starts), INT_MIN);
    for (std::size_t j = 0; j < starts; ++j) {
        const std::size_t count = orbit.levelsFrom(j);
        for (std::size_t i = 0; i < count && (j >> i) < orbit.levels[i].size(); ++i)
            orbit.radii[orbit.radiiAt(j) + i] = orbit.levels[i][j >> i].radiusLog;
    }
}

} // namespace vortexa::deep
