// The codec's passes written once, over the vector type V of one instruction set: independent
// jump-ahead states side by side in the vector's 32-bit lanes (n steps of the generator are one
// step x -> A*x + C). Each instance is one source file that names its instruction set and then
// includes this header:
//
//   #define TESSALY_KERNEL_TARGET "avx2"
//   #include "convert/codec/codec_kernel.h"
//
// The kernel's functions then carry that target, and only they: what the header includes comes
// before the target region, so that no inline function shared with other source files is ever
// compiled for an instruction set that the CPU may lack. The members of the kernel's helpers are
// inlined into the passes like the vector's own operations. Without TESSALY_KERNEL_TARGET the
// kernel is built for the base instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "convert/codec/codec_constants.h"
#include "convert/codec/codec_dispatch.h"
#include "convert/codec/codec_lcg.h"
#include "convert/codec/codec_scalar.h"

#define TESSALY_KERNEL_PRAGMA_TEXT(text) _Pragma(#text)
#define TESSALY_KERNEL_PRAGMA(text) TESSALY_KERNEL_PRAGMA_TEXT(text)

#if defined(TESSALY_KERNEL_TARGET) && defined(__clang__)
TESSALY_KERNEL_PRAGMA(clang attribute push(__attribute__((target(TESSALY_KERNEL_TARGET))),
                                           apply_to = function))
#elif defined(TESSALY_KERNEL_TARGET)
#pragma GCC push_options
TESSALY_KERNEL_PRAGMA(GCC target(TESSALY_KERNEL_TARGET))
#endif

#include "convert/codec/codec_vector.h"

namespace tessaly::kernel {

// Independent vectors of outer states, to hide the multiply's latency.
constexpr uint32_t kOuterChains = 8;
// Sums kept apart by the checksum, for the same reason.
constexpr uint32_t kChecksumSums = 4;
// Groups of four inner state vectors, each group one vector of keystream bytes.
constexpr uint32_t kInnerGroups = 2;

// One step of every lane's generator, x -> A*x + C. A and C are read back at run time: a
// multiplier known when compiling is turned into shifts and adds where the instruction set has no
// 32-bit multiply, which costs more than emulating it, and a WebAssembly engine was seen to
// recompute a jump that is plain arithmetic inside the loop that uses it.
template <class V>
class VectorStep {
  public:
    explicit TESSALY_VECTOR_OP VectorStep(LcgStep step) {
        volatile uint32_t multiplier = step.dwMultiplier;
        volatile uint32_t increment = step.dwIncrement;
        m_mul = V::Splat32(multiplier);
        m_inc = V::Splat32(increment);
    }

    TESSALY_VECTOR_OP V Apply(V x) const { return x.MulLow32(m_mul).Add32(m_inc); }

  private:
    V m_mul;
    V m_inc;
};

// A vector whose lane e is lane 0 moved on nStride * e steps: from x in every lane, the lanes'
// jumps. Each lane's jump is the one before it followed by the stride, so that setting up a
// keystream costs a few steps, not one step for every lane of every vector.
template <class V>
class LaneJumps {
  public:
    TESSALY_VECTOR_OP LaneJumps(LcgStep step, uint32_t nStride) {
        const LcgStep stride = JumpStep(step, nStride);
        LcgStep lane{1, 0};
        uint32_t multipliers[V::kWords], increments[V::kWords];
        for (uint32_t e = 0; e < V::kWords; ++e) {
            multipliers[e] = lane.dwMultiplier;
            increments[e] = lane.dwIncrement;
            lane = ThenStep(lane, stride);
        }
        m_mul = V::FromWords(multipliers);
        m_inc = V::FromWords(increments);
    }

    TESSALY_VECTOR_OP V From(uint32_t x) const {
        return V::Splat32(x).MulLow32(m_mul).Add32(m_inc);
    }

  private:
    V m_mul;
    V m_inc;
};

// The outer keystream, kChains vectors a round: vector c holds the states of the round's words
// V::kWords * c onwards.
template <class V, uint32_t kChains = kOuterChains>
class OuterKeystream {
  public:
    static constexpr uint32_t kWords = V::kWords * kChains;  // words per round

    // The first round's, after dwState.
    TESSALY_VECTOR_OP OuterKeystream(uint32_t dwState, LcgStep step)
        : m_jump(JumpStep(step, kWords)) {
        // Each vector from its first lane's state. (Moving vector c - 1 on by a vector step instead
        // was seen to come out wrong in Debian's emscripten at -O2.)
        const LaneJumps<V> lanes(step, 1);
        const LcgStep chain = JumpStep(step, V::kWords);
        uint32_t first = step.Apply(dwState);
#pragma GCC unroll 16
        for (uint32_t c = 0; c < kChains; ++c, first = chain.Apply(first))
            m_state[c] = lanes.From(first);
    }

    TESSALY_VECTOR_OP V operator[](uint32_t c) const {
        return m_state[c];
    }

    TESSALY_VECTOR_OP void NextRound() {
#pragma GCC unroll 16
        for (uint32_t c = 0; c < kChains; ++c)
            m_state[c] = m_jump.Apply(m_state[c]);
    }

  private:
    VectorStep<V> m_jump;
    V m_state[kChains];
};

template <class V>
void OuterWords(unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                OuterConstants constants) {
    using Keystream = OuterKeystream<V>;
    const LcgStep step = scalar::WordStep(constants);
    uint32_t done = 0;
    if (nWords >= Keystream::kWords) {
        Keystream key(dwState, step);
        for (; nWords - done >= Keystream::kWords;
             done += Keystream::kWords, pWords += 4 * Keystream::kWords) {
#pragma GCC unroll 16
            for (uint32_t c = 0; c < kOuterChains; ++c)
                (V::Load(pWords + V::kBytes * c) ^ key[c]).Store(pWords + V::kBytes * c);
            key.NextRound();
        }
    }
    scalar::OuterWords(pWords, nWords - done, JumpStep(step, done).Apply(dwState), step);
}

template <class V>
MiddleSums OuterSums(const unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                     OuterConstants constants) {
    using Keystream = OuterKeystream<V>;
    const LcgStep step = scalar::WordStep(constants);
    uint32_t done = 0;
    // The 16-bit and 8-bit lanes wrap, as the sums they make are wanted modulo 2^16 and 2^8.
    V words = V::Splat32(0);
    V bytes = V::Splat32(0);
    if (nWords >= Keystream::kWords) {
        Keystream key(dwState, step);
        for (; nWords - done >= Keystream::kWords;
             done += Keystream::kWords, pWords += 4 * Keystream::kWords) {
#pragma GCC unroll 16
            for (uint32_t c = 0; c < kOuterChains; ++c) {
                const V middle = V::Load(pWords + V::kBytes * c) ^ key[c];
                words = words.Add16(middle);
                bytes = bytes.Add8(middle);
            }
            key.NextRound();
        }
    }
    const MiddleSums rest =
        scalar::OuterWordSums(pWords, nWords - done, JumpStep(step, done).Apply(dwState), step);
    return {static_cast<uint16_t>(words.SumOfLanes16() + rest.wWords),
            static_cast<uint8_t>(bytes.SumOfBytes() + rest.byBytes)};
}

template <class V>
void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants) {
    OuterWords<V>(pBuffer + 4, (dwLength - 4) / 4, scalar::LoadKey(pBuffer), constants);
    scalar::OuterTail(pBuffer, dwLength, constants);
}

template <class V>
uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength) {
    constexpr uint32_t kBlock = V::kBytes / 2 * kChecksumSums;  // 16-bit words per round
    const uint32_t words = (dwLength - 4) / 2;
    const unsigned char* p = pBuffer + 4;
    V sums[kChecksumSums];
#pragma GCC unroll 8
    for (uint32_t c = 0; c < kChecksumSums; ++c)
        sums[c] = V::Splat32(0);
    uint32_t done = 0;
    for (; words - done >= kBlock; done += kBlock, p += 2 * kBlock) {
#pragma GCC unroll 8
        for (uint32_t c = 0; c < kChecksumSums; ++c)
            sums[c] = sums[c].Add16(V::Load(p + V::kBytes * c));
    }
    const V total = sums[0].Add16(sums[1]).Add16(sums[2].Add16(sums[3]));
    return static_cast<uint16_t>(total.SumOfLanes16() + scalar::SumWords16(p, words - done));
}

// The inner keystream, kInnerGroups vectors of bytes a round. Each group of four state vectors
// gives one vector of keystream bytes: lane e of vector r holds the state of byte
// 4e + kBytePosition[r], so that two blends, which work lane by lane, put the bytes in order.
template <class V>
class InnerKeystream {
  public:
    static constexpr uint32_t kBytes = V::kBytes * kInnerGroups;  // bytes per round

    // The first round's, after dwState.
    explicit TESSALY_VECTOR_OP InnerKeystream(uint32_t dwState)
        : m_jump(JumpStep(kStep, kBytes)), m_lowBytes(V::Splat32(0x00FF00FFu)) {
        const LaneJumps<V> lanes(kStep, 4);
        const LcgStep group = JumpStep(kStep, V::kBytes);
        constexpr uint32_t kBytePosition[4] = {0, 2, 1, 3};
        uint32_t before = dwState;  // the state before the group's first byte
        for (uint32_t g = 0; g < kInnerGroups; ++g, before = group.Apply(before)) {
            uint32_t first[4];
            FirstStates(kStep, before, first, 4);
            for (uint32_t r = 0; r < 4; ++r)
                m_state[g][r] = lanes.From(first[kBytePosition[r]]);
        }
    }

    // Group g's keystream bytes.
    TESSALY_VECTOR_OP V operator[](uint32_t g) const {
        // 16-bit lanes 2e, 2e + 1: bits 16-31 of lane e of vectors 0, 1 (2, 3).
        const V k01 = V::BlendOdd16(m_state[g][0].ShiftRight32(16), m_state[g][1]);
        const V k23 = V::BlendOdd16(m_state[g][2].ShiftRight32(16), m_state[g][3]);
        // The low byte of every 16-bit lane, interleaved.
        return (k01 & m_lowBytes) | k23.ShiftLeft16(8);
    }

    TESSALY_VECTOR_OP void NextRound() {
#pragma GCC unroll 16
        for (uint32_t g = 0; g < kInnerGroups; ++g) {
#pragma GCC unroll 4
            for (uint32_t r = 0; r < 4; ++r)
                m_state[g][r] = m_jump.Apply(m_state[g][r]);
        }
    }

  private:
    static constexpr LcgStep kStep{kInnerMultiplier, kInnerIncrement};

    VectorStep<V> m_jump;
    V m_lowBytes;
    V m_state[kInnerGroups][4];
};

template <class V>
uint8_t InnerBytes(unsigned char* pBytes, uint32_t nBytes, uint32_t nFirst) {
    using Keystream = InnerKeystream<V>;
    uint32_t done = 0;
    uint32_t sum = 0;
    if (nBytes >= Keystream::kBytes) {
        Keystream key(scalar::InnerState(nFirst));
        // The bytes' sum is wanted modulo 256 only, so byte lanes that wrap keep it.
        V sums = V::Splat32(0);
        for (; nBytes - done >= Keystream::kBytes;
             done += Keystream::kBytes, pBytes += Keystream::kBytes) {
#pragma GCC unroll 16
            for (uint32_t g = 0; g < kInnerGroups; ++g) {
                const V out = V::Load(pBytes + V::kBytes * g) ^ key[g];
                out.Store(pBytes + V::kBytes * g);
                sums = sums.Add8(out);
            }
            key.NextRound();
        }
        sum = sums.SumOfBytes();
    }
    sum += scalar::InnerBytes(pBytes, nBytes - done, scalar::InnerState(nFirst + done));
    return static_cast<uint8_t>(sum);
}

template <class V>
void InnerPass(unsigned char* pBuffer, uint32_t dwLength) {
    pBuffer[dwLength - 1] =
        static_cast<unsigned char>(~InnerBytes<V>(pBuffer + 4, dwLength - 5, 0));
}

template <class V>
uint8_t ConvertWords(unsigned char* pWords, unsigned char* pPlain, uint32_t nWords,
                     uint32_t nFirstWord, uint32_t dwKey, OuterConstants from, OuterConstants to) {
    // As many outer states a round as the inner keystream has vectors, so that one round of each
    // covers the same bytes.
    using FromKeystream = OuterKeystream<V, kInnerGroups>;
    using ToKeystream = OuterKeystream<V, kInnerGroups>;
    static_assert(4 * FromKeystream::kWords == InnerKeystream<V>::kBytes, "rounds of one length");
    const LcgStep fromStep = scalar::WordStep(from), toStep = scalar::WordStep(to);
    uint32_t done = 0;
    uint32_t sum = 0;
    if (nWords >= FromKeystream::kWords) {
        FromKeystream fromKey(JumpStep(fromStep, nFirstWord).Apply(dwKey), fromStep);
        ToKeystream toKey(JumpStep(toStep, nFirstWord).Apply(dwKey), toStep);
        InnerKeystream<V> innerKey(scalar::InnerState(4 * nFirstWord));
        V sums = V::Splat32(0);
        for (; nWords - done >= FromKeystream::kWords; done += FromKeystream::kWords,
                                                       pWords += 4 * FromKeystream::kWords,
                                                       pPlain += 4 * FromKeystream::kWords) {
#pragma GCC unroll 16
            for (uint32_t g = 0; g < kInnerGroups; ++g) {
                const V middle = V::Load(pWords + V::kBytes * g) ^ fromKey[g];
                const V plain = middle ^ innerKey[g];
                plain.Store(pPlain + V::kBytes * g);
                (middle ^ toKey[g]).Store(pWords + V::kBytes * g);
                sums = sums.Add8(plain);
            }
            fromKey.NextRound();
            toKey.NextRound();
            innerKey.NextRound();
        }
        sum = sums.SumOfBytes();
    }
    // The words left, one state at a time, by the same three steps.
    const uint32_t rest = nWords - done, first = nFirstWord + done;
    scalar::OuterWords(pWords, rest, JumpStep(fromStep, first).Apply(dwKey), fromStep);
    std::memcpy(pPlain, pWords, 4 * rest);
    sum += scalar::InnerBytes(pPlain, 4 * rest, scalar::InnerState(4 * first));
    scalar::OuterWords(pWords, rest, JumpStep(toStep, first).Apply(dwKey), toStep);
    return static_cast<uint8_t>(sum);
}

}  // namespace tessaly::kernel

#if defined(TESSALY_KERNEL_TARGET) && defined(__clang__)
#pragma clang attribute pop
#elif defined(TESSALY_KERNEL_TARGET)
#pragma GCC pop_options
#endif

namespace tessaly::kernel {

// The instance's passes; outside the target region, since the table of implementations is built
// on every CPU.
template <class V>
CodecPasses Passes() {
    return {OuterPass<V>, Checksum<V>,   InnerPass<V>,   OuterWords<V>,
            OuterSums<V>, InnerBytes<V>, ConvertWords<V>};
}

}  // namespace tessaly::kernel
