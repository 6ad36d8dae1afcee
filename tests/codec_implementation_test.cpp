// Every built-in implementation of the codec's passes against the reference passes, on every
// length up to 10,000 and a few large ones; implementations this CPU cannot run are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert/codec_constants.h"
#include "convert/codec_dispatch.h"
#include "convert/codec_reference.h"
#include "convert/save_codec.h"

namespace tessaly {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kLongestOfEveryLength = 10000;
// Large lengths with every tail length, across several rounds of every vector width.
constexpr uint32_t kLargeLengths[] = {(1u << 20) + 4, (1u << 20) + 5, (1u << 20) + 6,
                                      (1u << 20) + 7, (3u << 20) + 1001};

}  // namespace

// Names the implementation in messages instead of dumping its bytes.
void PrintTo(const CodecImplementation& implementation, std::ostream* pStream) {
    *pStream << implementation.pszName;
}

namespace {

std::vector<CodecImplementation> Implementations() {
    const CodecImplementationList list = AllCodecImplementations();
    return {list.begin(), list.end()};
}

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

class CodecImplementationTest : public testing::TestWithParam<CodecImplementation> {
  protected:
    void SetUp() override {
        if (!GetParam().pfnSupported())
            GTEST_SKIP() << "this CPU lacks " << GetParam().pszName;
    }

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
    for (const OuterConstants constants : {kOuterEn, kOuterTc}) {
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
        codec.pfnOuterPass(after.data(), length, kOuterEn);
        codec.pfnOuterPass(after.data(), length, kOuterTc);
        codec.pfnInnerPass(after.data(), length);
        ASSERT_TRUE(std::equal(after.begin() + length, after.end(), before.begin() + length))
            << "length " << length;
    }
}

std::string ImplementationName(const testing::TestParamInfo<CodecImplementation>& info) {
    std::string name = info.param.pszName;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllBuiltIn, CodecImplementationTest, testing::ValuesIn(Implementations()),
                         ImplementationName);

}  // namespace
}  // namespace tessaly
