// The vector that the codec's kernel works on: kSize bytes seen as lanes of 32, 16 or 8 bits.
// Written once over the compiler's vector extension; the compiler lowers every operation to the
// instructions of the instruction set that the including source file targets (SSE4.1, AVX2,
// AVX-512, WebAssembly SIMD128, or the base one). Isa, a tag, makes each instance a type of its
// own, so that no two instruction sets ever share a compiled function.
//
// Included by convert/codec/codec_kernel.h only, inside its instruction set's target region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// Every operation inlined into the pass that uses it, even unoptimised, so that it always runs
// with that pass's instruction set.
#define TESSALY_VECTOR_OP inline __attribute__((always_inline))

namespace tessaly::kernel {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the lanes are read in the host's byte order, which must be the save's");

// How an instruction set blends 16-bit lanes: by a shuffle, which vector instruction sets do in
// one instruction, or by masks, where the base instruction set has no blend.
enum class Blend16 { kShuffle, kMasks };

template <unsigned kSize, class Isa, Blend16 kBlend = Blend16::kShuffle>
class SimdVector {
  public:
    static constexpr uint32_t kBytes = kSize;
    static constexpr uint32_t kWords = kSize / 4;  // 32-bit lanes

    SimdVector() = default;

    // Bytes at p, in the save's (little-endian) order, which is the host's.
    static TESSALY_VECTOR_OP SimdVector Load(const unsigned char* p) {
        SimdVector v;
        std::memcpy(&v.m_lanes, p, kSize);
        return v;
    }
    TESSALY_VECTOR_OP void Store(unsigned char* p) const { std::memcpy(p, &m_lanes, kSize); }

    // Lane i holds pWords[i].
    static TESSALY_VECTOR_OP SimdVector FromWords(const uint32_t* pWords) {
        return Load(reinterpret_cast<const unsigned char*>(pWords));
    }
    static TESSALY_VECTOR_OP SimdVector Splat32(uint32_t x) { return SimdVector(Lanes32{} + x); }

    // Bitwise, then lane by lane with wrap-around: the generator's and the sums' arithmetic.
    TESSALY_VECTOR_OP SimdVector operator^(SimdVector b) const {
        return SimdVector(m_lanes ^ b.m_lanes);
    }
    TESSALY_VECTOR_OP SimdVector operator&(SimdVector b) const {
        return SimdVector(m_lanes & b.m_lanes);
    }
    TESSALY_VECTOR_OP SimdVector operator|(SimdVector b) const {
        return SimdVector(m_lanes | b.m_lanes);
    }

    TESSALY_VECTOR_OP SimdVector Add32(SimdVector b) const {
        return SimdVector(m_lanes + b.m_lanes);
    }
    // The low 32 bits of each lane's product.
    TESSALY_VECTOR_OP SimdVector MulLow32(SimdVector b) const {
        return SimdVector(m_lanes * b.m_lanes);
    }
    TESSALY_VECTOR_OP SimdVector Add16(SimdVector b) const {
        return SimdVector(reinterpret_cast<Lanes32>(As16() + b.As16()));
    }
    TESSALY_VECTOR_OP SimdVector Add8(SimdVector b) const {
        return SimdVector(reinterpret_cast<Lanes32>(As8() + b.As8()));
    }
    TESSALY_VECTOR_OP SimdVector ShiftRight32(int nBits) const {
        return SimdVector(m_lanes >> nBits);
    }
    TESSALY_VECTOR_OP SimdVector ShiftLeft16(int nBits) const {
        return SimdVector(reinterpret_cast<Lanes32>(As16() << nBits));
    }

    // The even 16-bit lanes of a, the odd ones of b.
    static TESSALY_VECTOR_OP SimdVector BlendOdd16(SimdVector a, SimdVector b) {
        if constexpr (kBlend == Blend16::kMasks)
            return SimdVector((a.m_lanes & 0xFFFFu) | (b.m_lanes & 0xFFFF0000u));
        else
            return SimdVector(reinterpret_cast<Lanes32>(
                Interleave(a.As16(), b.As16(), std::make_index_sequence<kSize / 2>())));
    }

    // Sum of the 16-bit lanes, modulo 2^32.
    TESSALY_VECTOR_OP uint32_t SumOfLanes16() const {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < kSize / 2; ++i)
            sum += As16()[i];
        return sum;
    }
    // Sum of the bytes, modulo 2^32.
    TESSALY_VECTOR_OP uint32_t SumOfBytes() const {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < kSize; ++i)
            sum += As8()[i];
        return sum;
    }

  private:
    typedef uint32_t Lanes32 __attribute__((vector_size(kSize)));
    typedef uint16_t Lanes16 __attribute__((vector_size(kSize)));
    typedef uint8_t Lanes8 __attribute__((vector_size(kSize)));

    explicit TESSALY_VECTOR_OP SimdVector(Lanes32 lanes) : m_lanes(lanes) {}

    TESSALY_VECTOR_OP Lanes16 As16() const { return reinterpret_cast<Lanes16>(m_lanes); }
    TESSALY_VECTOR_OP Lanes8 As8() const { return reinterpret_cast<Lanes8>(m_lanes); }

    template <size_t... kLane>
    static TESSALY_VECTOR_OP Lanes16 Interleave(Lanes16 a, Lanes16 b,
                                                std::index_sequence<kLane...>) {
        // Index i picks lane i of a, index n + i lane i of b.
        return __builtin_shufflevector(a, b, (kLane % 2 ? kSize / 2 + kLane : kLane)...);
    }

    Lanes32 m_lanes;
};

}  // namespace tessaly::kernel
