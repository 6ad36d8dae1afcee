// Every built-in implementation of the codec's passes against the reference passes, on every
// length up to 10,000 and a few large ones, and their pieces on stretches that begin anywhere;
// implementations this CPU cannot run are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert/codec/codec_dispatch.h"
#include "convert/codec/codec_reference.h"
#include "convert/editions.h"
#include "convert/codec/save_codec.h"
#include "tests/codec_implementations.h"

namespace tessaly {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kLongestOfEveryLength = 10000;
// Large lengths with every tail length, across several rounds of every vector width.
constexpr uint32_t kLargeLengths[] = {(1u << 20) + 4, (1u << 20) + 5, (1u << 20) + 6,
                                      (1u << 20) + 7, (3u << 20) + 1001};

Bytes RandomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<unsigned char>(rng());
    return b;
}

#if defined(__SANITIZE_ADDRESS__)
// The unoptimised, checked build is many times slower; there every length up to four times the
// widest round (512 bytes) is still tested, and beyond that every seventh, which still meets
// every remainder.
constexpr uint32_t kStrideFrom = 2100;
constexpr uint32_t kStride = 7;
#else
constexpr uint32_t kStrideFrom = kLongestOfEveryLength;
constexpr uint32_t kStride = 1;
#endif

std::vector<uint32_t> TestedLengths() {
    std::vector<uint32_t> lengths;
    for (uint32_t n = kMinSaveLength; n <= kLongestOfEveryLength;
         n += n < kStrideFrom ? 1 : kStride)
        lengths.push_back(n);
    lengths.insert(lengths.end(), std::begin(kLargeLengths), std::end(kLargeLengths));
    return lengths;
}

class CodecImplementationTest : public test::SupportedCodecTest {
  protected:
    // A buffer of exactly n bytes (so that the sanitizer sees any access beyond it) taken from
    // one random source, with a random key.
    Bytes Save(uint32_t n) {
        if (m_source.size() < n)
            m_source = RandomBytes(
                m_rng, *std::max_element(std::begin(kLargeLengths), std::end(kLargeLengths)));
        Bytes b(m_source.begin(), m_source.begin() + n);
        b[2] = static_cast<unsigned char>(m_rng());
        b[3] = static_cast<unsigned char>(m_rng());
        return b;
    }

    std::mt19937 m_rng{12345};
    Bytes m_source;
};

TEST_P(CodecImplementationTest, OuterPassMatchesReferenceForBothEditions) {
    for (const OuterConstants constants : {FactsOf(EDITION_EN).outer, FactsOf(EDITION_TC).outer}) {
        for (uint32_t length : TestedLengths()) {
            Bytes expected = Save(length);
            Bytes actual = expected;
            reference::OuterPass(expected.data(), length, constants);
            GetParam().pfnOuterPass(actual.data(), length, constants);
            ASSERT_EQ(actual, expected) << "length " << length;
        }
    }
}

TEST_P(CodecImplementationTest, ChecksumMatchesReference) {
    for (uint32_t length : TestedLengths()) {
        const Bytes save = Save(length);
        ASSERT_EQ(GetParam().pfnChecksum(save.data(), length),
                  reference::Checksum(save.data(), length))
            << "length " << length;
    }
}

TEST_P(CodecImplementationTest, InnerPassMatchesReference) {
    for (uint32_t length : TestedLengths()) {
        Bytes expected = Save(length);
        Bytes actual = expected;
        reference::InnerPass(expected.data(), length);
        GetParam().pfnInnerPass(actual.data(), length);
        ASSERT_EQ(actual, expected) << "length " << length;
    }
}

TEST_P(CodecImplementationTest, LeavesEveryByteAtOrBeyondLengthAlone) {
    constexpr uint32_t kGuard = 1024;
    std::vector<uint32_t> lengths;
    for (uint32_t n = kMinSaveLength; n < 1100; ++n)
        lengths.push_back(n);
    lengths.push_back((1u << 16) + 3);
    const CodecImplementation& codec = GetParam();
    for (uint32_t length : lengths) {
        const Bytes before = RandomBytes(m_rng, length + kGuard);
        Bytes after = before;
        codec.pfnOuterPass(after.data(), length, FactsOf(EDITION_EN).outer);
        codec.pfnOuterPass(after.data(), length, FactsOf(EDITION_TC).outer);
        codec.pfnInnerPass(after.data(), length);
        ASSERT_TRUE(std::equal(after.begin() + length, after.end(), before.begin() + length))
            << "length " << length;
    }
}

// A stretch of a save's units (whole words, or payload bytes): nFirst units in, nCount long.
struct Stretch {
    uint32_t nFirst;
    uint32_t nCount;
};

// The whole, empty stretches at either end and random ones, whose ends meet every remainder of
// the vector rounds over the lengths tested.
std::vector<Stretch> Stretches(std::mt19937& rng, uint32_t nUnits) {
    std::vector<Stretch> stretches{{0, nUnits}, {0, 0}, {nUnits, 0}};
    for (int i = 0; i < 3; ++i) {
        const uint32_t first = std::uniform_int_distribution<uint32_t>(0, nUnits)(rng);
        stretches.push_back(
            {first, std::uniform_int_distribution<uint32_t>(0, nUnits - first)(rng)});
    }
    return stretches;
}

std::vector<uint32_t> StretchLengths() {
    std::vector<uint32_t> lengths;
    for (uint32_t n = kMinSaveLength; n <= 1300; n += n < 700 ? 1 : 3)
        lengths.push_back(n);
    lengths.insert(lengths.end(), {(1u << 20) + 5, (1u << 20) + 4103});
    return lengths;
}

// The pieces of the passes that start anywhere in a save, against the whole reference passes:
// each stretch must come out as the whole pass leaves it, and nothing else may change. The
// reference's own pieces are tested the same way.
class CodecPieceTest : public CodecImplementationTest {};

TEST_P(CodecPieceTest, OuterWordsAndTheirSumsMatchTheWholePassOnEveryStretch) {
    const CodecImplementation& codec = GetParam();
    for (const OuterConstants constants : {FactsOf(EDITION_EN).outer, FactsOf(EDITION_TC).outer}) {
        for (uint32_t length : StretchLengths()) {
            const Bytes save = Save(length);
            Bytes whole = save;
            reference::OuterPass(whole.data(), length, constants);
            for (const Stretch s : Stretches(m_rng, (length - 4) / 4)) {
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", words " << s.nFirst << " + " << s.nCount);
                // The state before word nFirst, one step at a time from the key.
                uint32_t state = save[2] | (save[3] << 8);
                for (uint32_t i = 0; i < s.nFirst; ++i)
                    state = state * constants.dwMultiplier + constants.dwIncrement;
                const size_t begin = 4 + 4 * size_t{s.nFirst}, end = begin + 4 * size_t{s.nCount};
                Bytes expected = save;
                std::copy(whole.begin() + begin, whole.begin() + end, expected.begin() + begin);
                uint32_t words = 0, bytes = 0;
                for (size_t i = begin; i < end; i += 2) {
                    words += whole[i] | (whole[i + 1] << 8);
                    bytes += whole[i] + whole[i + 1];
                }

                Bytes actual = save;
                codec.pfnOuterWords(actual.data() + begin, s.nCount, state, constants);
                ASSERT_EQ(actual, expected);
                const MiddleSums sums =
                    codec.pfnOuterSums(save.data() + begin, s.nCount, state, constants);
                ASSERT_EQ(sums.wWords, static_cast<uint16_t>(words));
                ASSERT_EQ(sums.byBytes, static_cast<uint8_t>(bytes));
            }
        }
    }
}

TEST_P(CodecPieceTest, InnerBytesMatchTheWholePassOnEveryStretch) {
    const CodecImplementation& codec = GetParam();
    for (uint32_t length : StretchLengths()) {
        const Bytes save = Save(length);
        Bytes whole = save;
        reference::InnerPass(whole.data(), length);
        for (const Stretch s : Stretches(m_rng, length - 5)) {
            SCOPED_TRACE(testing::Message()
                         << "length " << length << ", bytes " << s.nFirst << " + " << s.nCount);
            const size_t begin = 4 + size_t{s.nFirst}, end = begin + s.nCount;
            Bytes expected = save;
            std::copy(whole.begin() + begin, whole.begin() + end, expected.begin() + begin);
            uint32_t sum = 0;
            for (size_t i = begin; i < end; ++i)
                sum += whole[i];

            Bytes actual = save;
            ASSERT_EQ(codec.pfnInnerBytes(actual.data() + begin, s.nCount, s.nFirst),
                      static_cast<uint8_t>(sum));
            ASSERT_EQ(actual, expected);
        }
    }
}

TEST_P(CodecPieceTest, ConvertWordsMatchTheWholePassesOnEveryStretch) {
    const CodecImplementation& codec = GetParam();
    for (const bool enToTc : {true, false}) {
        const OuterConstants from = enToTc ? FactsOf(EDITION_EN).outer : FactsOf(EDITION_TC).outer,
                             to = enToTc ? FactsOf(EDITION_TC).outer : FactsOf(EDITION_EN).outer;
        for (uint32_t length : StretchLengths()) {
            const Bytes save = Save(length);
            Bytes plainWhole = save;
            reference::OuterPass(plainWhole.data(), length, from);
            Bytes targetWhole = plainWhole;
            reference::InnerPass(plainWhole.data(), length);
            reference::OuterPass(targetWhole.data(), length, to);
            const uint32_t key = save[2] | (save[3] << 8);
            // Whole words before the check byte.
            for (const Stretch s : Stretches(m_rng, (length - 5) / 4)) {
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", words " << s.nFirst << " + " << s.nCount);
                const size_t begin = 4 + 4 * size_t{s.nFirst}, end = begin + 4 * size_t{s.nCount};
                Bytes expected = save;
                std::copy(targetWhole.begin() + begin, targetWhole.begin() + end,
                          expected.begin() + begin);
                const Bytes expectedPlain(plainWhole.begin() + begin, plainWhole.begin() + end);
                uint32_t sum = 0;
                for (const unsigned char b : expectedPlain)
                    sum += b;

                Bytes actual = save;
                Bytes plain(expectedPlain.size() + 1, 0xA5);
                ASSERT_EQ(codec.pfnConvertWords(actual.data() + begin, plain.data(), s.nCount,
                                                s.nFirst, key, from, to),
                          static_cast<uint8_t>(sum));
                ASSERT_EQ(actual, expected);
                ASSERT_EQ(plain.back(), 0xA5);  // nothing beyond the stretch
                plain.pop_back();
                ASSERT_EQ(plain, expectedPlain);
            }
        }
    }
}

std::vector<CodecImplementation> ImplementationsAndReference() {
    std::vector<CodecImplementation> list = test::BuiltInCodecs();
    list.push_back({reference::Passes(), "reference", [] { return true; }});
    return list;
}

INSTANTIATE_TEST_SUITE_P(AllBuiltIn, CodecImplementationTest,
                         testing::ValuesIn(test::BuiltInCodecs()), test::CodecTestName);
INSTANTIATE_TEST_SUITE_P(AllBuiltInAndReference, CodecPieceTest,
                         testing::ValuesIn(ImplementationsAndReference()), test::CodecTestName);

}  // namespace
}  // namespace tessaly
