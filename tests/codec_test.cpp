// The save ciphers against bytes from an independent model (tests/vectors/make_codec_vectors.py)
// and against the layout's own rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "convert/codec/save_codec.h"
#include "tests/codec_vectors.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::kVectors;

using Pass = void (*)(unsigned char*, uint32_t);

Bytes Applied(Pass pass, Bytes bytes) {
    pass(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

Bytes RandomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<unsigned char>(rng());
    return b;
}

// A stored save of the edition, consistent in checksum and check byte.
Bytes ConsistentStored(std::mt19937& rng, size_t n, Pass encode) {
    Bytes b = RandomBytes(rng, n);
    unsigned sum = 0;
    for (size_t i = 4; i + 1 < n; ++i)
        sum += b[i];
    b[n - 1] = static_cast<unsigned char>(~sum);
    return Applied(encode, b);
}

TEST(SaveCodec, MatchesIndependentModelForEveryTailLength) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.middle.size());
        EXPECT_EQ(Applied(EncodeSaveEn, v.middle), v.storedEn);
        EXPECT_EQ(Applied(EncodeSaveTc, v.middle), v.storedTc);
        EXPECT_EQ(Applied(DecodeSaveEn, v.storedEn), v.middle);
        EXPECT_EQ(Applied(DecodeSaveTc, v.storedTc), v.middle);
        EXPECT_EQ(Applied(ApplyInnerLayer, v.middle), v.plain);
        EXPECT_EQ(Applied(ApplyInnerLayer, v.plain), v.middle);
    }
}

TEST(SaveCodec, NeverTouchesBytesAtOrBeyondLength) {
    const Pass passes[] = {DecodeSaveEn, EncodeSaveEn, DecodeSaveTc, EncodeSaveTc, ApplyInnerLayer};
    std::mt19937 rng(7);
    for (uint32_t length = 5; length < 80; ++length) {
        for (Pass pass : passes) {
            Bytes buffer = RandomBytes(rng, length + 64);
            const Bytes before = buffer;
            pass(buffer.data(), length);
            EXPECT_TRUE(std::equal(buffer.begin() + length, buffer.end(), before.begin() + length))
                << "length " << length;
        }
    }
}

TEST(SaveCodec, DecodeKeepsHeaderAndEncodeKeepsKey) {
    std::mt19937 rng(11);
    for (uint32_t length : {5u, 6u, 9u, 64u, 1001u}) {
        const Bytes save = RandomBytes(rng, length);
        for (Pass pass : {DecodeSaveEn, DecodeSaveTc}) {
            const Bytes out = Applied(pass, save);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + 4, save.begin()));
        }
        for (Pass pass : {EncodeSaveEn, EncodeSaveTc}) {
            const Bytes out = Applied(pass, save);
            EXPECT_EQ(out[2], save[2]);
            EXPECT_EQ(out[3], save[3]);
        }
    }
}

TEST(SaveCodec, DecodeThenEncodeOnlyRecomputesTheChecksum) {
    std::mt19937 rng(13);
    for (uint32_t length = 5; length < 200; ++length) {
        Bytes save = RandomBytes(rng, length);
        const Bytes middle = Applied(DecodeSaveEn, save);
        // The checksum of the middle form, summed here straight from the layout's rule.
        uint16_t sum = 0;
        for (uint32_t i = 4; i + 1 < length; i += 2)
            sum = static_cast<uint16_t>(sum + (middle[i] | (middle[i + 1] << 8)));
        const Bytes again = Applied(EncodeSaveEn, middle);
        EXPECT_EQ(again[0] | (again[1] << 8), sum);
        EXPECT_TRUE(std::equal(again.begin() + 2, again.end(), save.begin() + 2));
    }
}

TEST(SaveCodec, ChecksumCoversCheckByteOnlyForEvenLengths) {
    std::mt19937 rng(17);
    for (uint32_t length : {5u, 6u, 7u, 8u, 13u, 14u}) {
        Bytes middle = RandomBytes(rng, length);
        const int oldCheck = middle[length - 1];
        const Bytes a = Applied(EncodeSaveTc, middle);
        middle[length - 1] ^= 0x5A;
        const int newCheck = middle[length - 1];
        const Bytes b = Applied(EncodeSaveTc, middle);
        const int change = ((b[0] | (b[1] << 8)) - (a[0] | (a[1] << 8)) + 0x10000) % 0x10000;
        // For even lengths the check byte is the high byte of the last word summed.
        const int expected = length % 2 ? 0 : ((newCheck - oldCheck) * 256 + 0x10000) % 0x10000;
        EXPECT_EQ(change, expected) << "length " << length;
    }
}

TEST(SaveCodec, InnerLayerTwiceRestoresPayloadAndSetsCheckByte) {
    std::mt19937 rng(19);
    for (uint32_t length : {5u, 6u, 100u, 4099u}) {
        const Bytes save = RandomBytes(rng, length);
        const Bytes twice = Applied(ApplyInnerLayer, Applied(ApplyInnerLayer, save));
        EXPECT_TRUE(std::equal(save.begin(), save.end() - 1, twice.begin()));
        unsigned sum = 0;
        for (uint32_t i = 4; i + 1 < length; ++i)
            sum += save[i];
        EXPECT_EQ(twice[length - 1], static_cast<unsigned char>(~sum));
    }
}

TEST(SaveCodec, FullChainCorrectsWrongChecksumAndCheckByte) {
    for (const auto& v : kVectors) {
        const struct {
            const Bytes& stored;
            Pass decode;
            Pass encode;
        } editions[] = {{v.storedEn, DecodeSaveEn, EncodeSaveEn},
                        {v.storedTc, DecodeSaveTc, EncodeSaveTc}};
        for (const auto& [stored, decode, encode] : editions) {
            Bytes damaged = stored;
            damaged[0] ^= 0x01;
            damaged[1] ^= 0x80;
            damaged.back() ^= 0x33;
            Bytes b = Applied(decode, damaged);
            b = Applied(ApplyInnerLayer, b);
            b = Applied(ApplyInnerLayer, b);
            EXPECT_EQ(Applied(encode, b), stored) << "length " << stored.size();
        }
    }
}

TEST(SaveCodec, ConversionThereAndBackIsIdentical) {
    std::mt19937 rng(23);
    for (uint32_t length = 5; length < 300; ++length) {
        const Bytes en = ConsistentStored(rng, length, EncodeSaveEn);
        Bytes b = Applied(DecodeSaveEn, en);
        b = Applied(ApplyInnerLayer, Applied(ApplyInnerLayer, b));
        const Bytes tc = Applied(EncodeSaveTc, b);
        // Only the outer keystream differs: key, checksum and middle form are shared.
        EXPECT_EQ(Applied(DecodeSaveTc, tc), Applied(DecodeSaveEn, en));
        b = Applied(DecodeSaveTc, tc);
        b = Applied(ApplyInnerLayer, Applied(ApplyInnerLayer, b));
        EXPECT_EQ(Applied(EncodeSaveEn, b), en) << "length " << length;
    }
}

}  // namespace
}  // namespace tessaly
