/*
 * Chooses which instruction set's kernels run and hands them pixel blocks. Each paint call asks
 * for the active set, either the forced one or the best supported one, and calls through that
 * set's table. The forced set, the cycle switch and the stack shift are process-wide atomics, so a
 * change from one thread reaches blocks painted later by the others, while a block already started
 * keeps what it was given.
 */
#include "RenderKernels.h"

#include "RenderConstants.h"
#include "RenderKernelsTable.h"

#include <algorithm>
#include <alloca.h>
#include <atomic>
#include <cmath>

namespace vortexa {

namespace {

bool supported(InstructionSet set) {
    switch (set) {
    case InstructionSet::Sse2:
        return true;
    case InstructionSet::Avx2:
        return __builtin_cpu_supports("avx2");
    case InstructionSet::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
}

InstructionSet bestSupported() {
    // Worked out once, at the first call. The list is built in ascending order and Sse2 is always
    // in it, so back() exists and is the best set.
    static const InstructionSet best = supportedInstructionSets().back();
    return best;
}

// -1 when nothing is forced.
std::atomic<int> forced{-1};
std::atomic<bool> cycles{true};
constexpr int MaxStackShift = 1 << 16;
std::atomic<int> stackShift{0};

const kernels::Table& table() {
    switch (activeInstructionSet()) {
    case InstructionSet::Avx512:
        return kernels::avx512Table;
    case InstructionSet::Avx2:
        return kernels::avx2Table;
    case InstructionSet::Sse2:
        break;
    }
    return kernels::sse2Table;
}

// The least d with sqrt(d) >= 1e-10. Rounded square roots never decrease
// as d grows, so below it every root is less than 1e-10 and from it on none.
double rootThreshold() {
    // The rounded product may land on either side of the threshold. The first loop climbs until
    // the root test passes, the second steps down while the next lower double still passes, so the
    // result is exact whatever the rounding.
    double d = RootTolerance * RootTolerance;
    while (std::sqrt(d) < RootTolerance)
        d = std::nextafter(d, 1.0);
    while (std::sqrt(std::nextafter(d, 0.0)) >= RootTolerance)
        d = std::nextafter(d, 0.0);
    return d;
}

} // namespace

const char* instructionSetName(InstructionSet set) {
    switch (set) {
    case InstructionSet::Sse2:
        return "SSE2";
    case InstructionSet::Avx2:
        return "AVX2";
    case InstructionSet::Avx512:
        return "AVX-512";
    }
    return "?";
}

std::vector<InstructionSet> supportedInstructionSets() {
    std::vector<InstructionSet> sets;
    for (InstructionSet set :
         {InstructionSet::Sse2, InstructionSet::Avx2, InstructionSet::Avx512}) {
        if (supported(set))
            sets.push_back(set);
    }
    return sets;
}

InstructionSet activeInstructionSet() {
    const int f = forced.load(std::memory_order_relaxed);
    return f < 0 ? bestSupported() : InstructionSet(f);
}

void forceInstructionSet(std::optional<InstructionSet> set) {
    if (set && !supported(*set))
        return;
    forced.store(set ? int(*set) : -1, std::memory_order_relaxed);
}

double newtonRootDistanceSquared() {
    static const double threshold = rootThreshold();
    return threshold;
}

bool setCycleDetection(bool on) {
    return cycles.exchange(on, std::memory_order_relaxed);
}

bool cycleDetection() {
    return cycles.load(std::memory_order_relaxed);
}

int setKernelStackShift(int bytes) {
    return stackShift.exchange(std::clamp(bytes, 0, MaxStackShift), std::memory_order_relaxed);
}

void paintPlaneBlock(const PlaneBlock& block, bool exact) {
    if (const int shift = stackShift.load(std::memory_order_relaxed); shift > 0) {
        // The kernel is called through a pointer, so its frame lies below the gap.
        volatile char* gap = static_cast<char*>(alloca(std::size_t(shift)));
        // The volatile write keeps the otherwise unused gap from being optimised away; it lasts
        // until this function returns, after the kernel call.
        gap[0] = 0;
    }
    table().plane(block, exact, cycleDetection());
}

void paintNewtonBlock(const NewtonBlock& block) {
    static const kernels::NewtonConstants constants{NewtonRootIm, newtonRootDistanceSquared()};
    table().newton(block, constants);
}

} // namespace vortexa
