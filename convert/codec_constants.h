// The keystream constants of the two editions' outer layer and of the inner layer.
#pragma once

#include <cstdint>

namespace tessaly {

struct OuterConstants {
    uint32_t dwMultiplier;  // word step; its low byte is the byte step's multiplier
    uint32_t dwIncrement;   // word step; its low byte is the byte step's increment
};

constexpr OuterConstants kOuterEn{685802481u, 1218781706u};  // 0x28E083F1, 0x48A5220A
constexpr OuterConstants kOuterTc{1056967073u, 249734396u};  // 0x3F0009A1, 0x0EE2A4FC

constexpr uint32_t kInnerSeed = 0x7E55A1Bu;
constexpr uint32_t kInnerMultiplier = 1103515245u;
constexpr uint32_t kInnerIncrement = 12345u;

}  // namespace tessaly
