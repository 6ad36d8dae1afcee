// The check of a save fed in pieces and the conversion in one sweep, with every built-in
// implementation of the passes, against the same check and conversion done the straightforward
// way: the reference passes over whole copies, the sums worked byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "convert/codec/codec_dispatch.h"
#include "convert/codec/codec_reference.h"
#include "convert/codec/conversion_sweep.h"
#include "convert/editions.h"
#include "convert/save_check.h"
#include "tests/codec_implementations.h"
#include "tests/codec_vectors.h"

namespace tessaly {
namespace {

using Bytes = std::vector<unsigned char>;

// The check of a whole copy: each edition's layer removed by the reference pass, then the fields
// compared with what the middle form's bytes give.
SaveCheck WholeCopyCheck(const Bytes& save) {
    const auto length = static_cast<uint32_t>(save.size());
    SaveCheck check;
    check.dwLength = length;
    check.wKey = static_cast<uint16_t>(save[2] | (save[3] << 8));
    for (const Edition edition : {EDITION_EN, EDITION_TC}) {
        Bytes middle = save;
        reference::OuterPass(middle.data(), length, FactsOf(edition).outer);
        uint8_t sum = 0;
        for (uint32_t i = 4; i + 1 < length; ++i)
            sum = static_cast<uint8_t>(sum + middle[i]);
        OuterLayerFit& fit = check.fits[edition];
        fit.wChecksum = reference::Checksum(middle.data(), length);
        fit.byPayloadSum = sum;
        fit.byCheckByte = middle[length - 1];
        fit.bChecksum = (save[0] | (save[1] << 8)) == fit.wChecksum;
        fit.bCheckByte = fit.byCheckByte == static_cast<uint8_t>(~sum);
    }
    const OuterLayerFit& en = check.fits[EDITION_EN];
    const OuterLayerFit& tc = check.fits[EDITION_TC];
    if (en.Whole() != tc.Whole())
        check.edition = en.Whole() ? CheckedEdition::En : CheckedEdition::Tc;
    return check;
}

// Every field of a check, in one value that prints them all when two differ.
auto Fields(const SaveCheck& c) {
    const auto fit = [](const OuterLayerFit& f) {
        return std::make_tuple(f.bChecksum, f.bCheckByte, f.wChecksum, f.byPayloadSum,
                               f.byCheckByte);
    };
    return std::make_tuple(c.dwLength, c.wKey, fit(c.Fit(EDITION_EN)), fit(c.Fit(EDITION_TC)),
                           c.edition);
}

void ExpectSameCheck(const SaveCheck& actual, const SaveCheck& expected) {
    EXPECT_EQ(Fields(actual), Fields(expected));
}

// The steps one after another, by the reference passes: the plain form, then the target.
void ConvertStepByStep(Bytes* pSave, Bytes* pPlain, Edition from, Edition to) {
    const auto length = static_cast<uint32_t>(pSave->size());
    reference::OuterPass(pSave->data(), length, FactsOf(from).outer);
    reference::InnerPass(pSave->data(), length);
    *pPlain = *pSave;
    reference::InnerPass(pSave->data(), length);
    const uint16_t checksum = reference::Checksum(pSave->data(), length);
    (*pSave)[0] = static_cast<unsigned char>(checksum);
    (*pSave)[1] = static_cast<unsigned char>(checksum >> 8);
    reference::OuterPass(pSave->data(), length, FactsOf(to).outer);
}

// Lengths around every boundary that the pieces meet: each up to 700, then around the check's
// blocks (4 + 16 KiB), the sweep's blocks (64 KiB) and a few large ones.
std::vector<uint32_t> Lengths() {
    std::vector<uint32_t> lengths;
    for (uint32_t n = kMinSaveLength; n <= 700; ++n)
        lengths.push_back(n);
    for (const uint32_t around : {4u + (16u << 10), 4u + (32u << 10), 64u << 10, 128u << 10})
        for (uint32_t d = 0; d < 9; ++d)
            lengths.push_back(around - 4 + d);
    lengths.insert(lengths.end(), {(1u << 20) + 5, (1u << 20) + 6, (3u << 20) + 1003});
    return lengths;
}

class CodecStreamTest : public test::SupportedCodecTest {
  protected:
    // Random bytes; a whole save of each edition (a random middle form with its fields, encoded
    // by the reference passes); and the EN one with a payload byte flipped.
    std::vector<Bytes> Saves(uint32_t length) {
        Bytes random(length);
        for (auto& b : random)
            b = static_cast<unsigned char>(m_rng());
        std::vector<Bytes> saves{random};
        for (const Edition edition : {EDITION_EN, EDITION_TC}) {
            Bytes save = random;
            uint8_t sum = 0;
            for (uint32_t i = 4; i + 1 < length; ++i)
                sum = static_cast<uint8_t>(sum + save[i]);
            save[length - 1] = static_cast<unsigned char>(~sum);
            const uint16_t checksum = reference::Checksum(save.data(), length);
            save[0] = static_cast<unsigned char>(checksum);
            save[1] = static_cast<unsigned char>(checksum >> 8);
            reference::OuterPass(save.data(), length, FactsOf(edition).outer);
            saves.push_back(save);
        }
        Bytes damaged = saves[1];
        damaged[4 + m_rng() % (length - 4)] ^= 0x10;
        saves.push_back(damaged);
        return saves;
    }

    // Cuts of a save into pieces: whole; byte by byte (short saves); random sizes; file blocks.
    std::vector<std::vector<uint32_t>> Cuts(uint32_t length) {
        std::vector<std::vector<uint32_t>> cuts{{length}};
        if (length <= 64)
            cuts.push_back(std::vector<uint32_t>(length, 1));
        std::vector<uint32_t> random;
        for (uint32_t left = length; left > 0;) {
            const uint32_t n =
                std::min(left, std::uniform_int_distribution<uint32_t>(1, 40000)(m_rng) %
                                       (m_rng() % 2 ? 9 : 40000) +
                                   1);
            random.push_back(n);
            left -= n;
        }
        cuts.push_back(random);
        std::vector<uint32_t> blocks;
        for (uint32_t left = length; left > 0; left -= std::min(left, 4096u))
            blocks.push_back(std::min(left, 4096u));
        cuts.push_back(blocks);
        return cuts;
    }

    std::mt19937 m_rng{2024};
};

TEST_P(CodecStreamTest, CheckInPiecesMatchesTheCheckOfAWholeCopy) {
    for (const uint32_t length : Lengths()) {
        for (const Bytes& save : Saves(length)) {
            const SaveCheck expected = WholeCopyCheck(save);
            for (const auto& cut : Cuts(length)) {
                SCOPED_TRACE(testing::Message() << "length " << length << ", " << cut.size()
                                                << " pieces, key " << expected.wKey);
                CSaveCheckStream stream(length, GetParam());
                uint32_t at = 0;
                for (const uint32_t n : cut) {
                    stream.Take(save.data() + at, n);
                    at += n;
                }
                ExpectSameCheck(stream.Result(), expected);
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST_P(CodecStreamTest, CheckOfEveryVectorMatchesItsEdition) {
    for (const auto& v : test::kVectors) {
        for (const Bytes* save : {&v.storedEn, &v.storedTc, &v.middle}) {
            CSaveCheckStream stream(static_cast<uint32_t>(save->size()), GetParam());
            stream.Take(save->data(), static_cast<uint32_t>(save->size()));
            ExpectSameCheck(stream.Result(), WholeCopyCheck(*save));
        }
    }
}

// Copies each stretch the sweep hands on as it stands at that moment, and checks that the
// stretches follow one another from the start of the save.
StoredFormOut HandedStretches(const unsigned char* pSave, Bytes* pHanded) {
    return StoredFormOut{[pSave, pHanded](const unsigned char* p, uint32_t n) {
        ASSERT_EQ(p, pSave + pHanded->size());
        pHanded->insert(pHanded->end(), p, p + n);
    }};
}

PlainFormOut Gathered(Bytes* pPlain) {
    return PlainFormOut{
        [pPlain](const unsigned char* p, uint32_t n) { pPlain->insert(pPlain->end(), p, p + n); }};
}

// The sweep's two outputs are of two types: handing one in the other's place does not compile.
static_assert(!std::is_convertible_v<PlainFormOut, StoredFormOut> &&
              !std::is_convertible_v<StoredFormOut, PlainFormOut>);

TEST_P(CodecStreamTest, OneSweepGivesTheStepsBytesAndPlainForm) {
    for (const uint32_t length : Lengths()) {
        for (const Bytes& save : Saves(length)) {
            for (const Edition from : {EDITION_EN, EDITION_TC}) {
                const Edition to = from == EDITION_EN ? EDITION_TC : EDITION_EN;
                SCOPED_TRACE(testing::Message() << "length " << length << ", from " << from);
                Bytes expected = save, expectedPlain;
                ConvertStepByStep(&expected, &expectedPlain, from, to);

                CSaveCheckStream stream(length, GetParam());
                stream.Take(save.data(), length);
                Bytes actual = save, plain, handed;
                ConvertInOneSweep(actual.data(), length, from, to, stream.Result().Fit(from),
                                  Gathered(&plain), HandedStretches(actual.data(), &handed),
                                  GetParam());
                ASSERT_EQ(plain, expectedPlain);
                ASSERT_EQ(actual, expected);
                // What was handed on was final then: a writer may write it while the sweep goes on.
                ASSERT_EQ(handed, expected);
            }
        }
    }
}

TEST_P(CodecStreamTest, OneSweepConvertsEveryVectorToTheOtherEdition) {
    for (const auto& v : test::kVectors) {
        SCOPED_TRACE(v.middle.size());
        const auto length = static_cast<uint32_t>(v.storedEn.size());
        Bytes save = v.storedEn, plain, handed;
        ConvertInOneSweep(save.data(), length, EDITION_EN, EDITION_TC,
                          CheckSave(save.data(), length).Fit(EDITION_EN), Gathered(&plain),
                          HandedStretches(save.data(), &handed), GetParam());
        EXPECT_EQ(save, v.storedTc);
        EXPECT_EQ(plain, v.plain);
        EXPECT_EQ(handed, v.storedTc);
    }
}

INSTANTIATE_TEST_SUITE_P(AllBuiltIn, CodecStreamTest, testing::ValuesIn(test::BuiltInCodecs()),
                         test::CodecTestName);

}  // namespace
}  // namespace tessaly
