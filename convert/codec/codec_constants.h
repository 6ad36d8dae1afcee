// The form of an edition's outer-layer constants (each edition's are in kEditions) and the inner
// layer's constants.
#pragma once

#include <cstdint>

namespace tessaly {

struct OuterConstants {
    uint32_t dwMultiplier;  // word step; its low byte is the byte step's multiplier
    uint32_t dwIncrement;   // word step; its low byte is the byte step's increment
};

constexpr uint32_t kInnerSeed = 0x7E55A1Bu;
constexpr uint32_t kInnerMultiplier = 1103515245u;
constexpr uint32_t kInnerIncrement = 12345u;

}  // namespace tessaly
