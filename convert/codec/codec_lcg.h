// Jump-ahead for the codec's linear congruential generators: n steps of x -> a*x + c (mod 2^32)
// are one step x -> A*x + C, which lets independent lanes run side by side.
#pragma once

#include <cstdint>

namespace tessaly {

// One affine step x -> dwMultiplier * x + dwIncrement (mod 2^32).
struct LcgStep {
    uint32_t dwMultiplier;
    uint32_t dwIncrement;

    constexpr uint32_t Apply(uint32_t x) const { return dwMultiplier * x + dwIncrement; }
};

// The step that does `first`, then `second`.
constexpr LcgStep ThenStep(LcgStep first, LcgStep second) {
    return {second.dwMultiplier * first.dwMultiplier,
            second.dwMultiplier * first.dwIncrement + second.dwIncrement};
}

// The step that does `step` nCount times, by repeated squaring.
constexpr LcgStep JumpStep(LcgStep step, uint64_t nCount) {
    LcgStep result{1, 0};
    while (nCount != 0) {
        if (nCount & 1)
            result = ThenStep(result, step);
        step = ThenStep(step, step);
        nCount >>= 1;
    }
    return result;
}

// The nCount states that follow seed, into pStates: the starting states of nCount lanes.
inline void FirstStates(LcgStep step, uint32_t seed, uint32_t* pStates, uint32_t nCount) {
    for (uint32_t i = 0; i < nCount; ++i)
        pStates[i] = seed = step.Apply(seed);
}

}  // namespace tessaly
