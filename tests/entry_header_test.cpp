// The entry header's compressed form: each operation, the 4095/4096 stop, malformed operations,
// and the tool's compressor against the decoder.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "package/entry_header.h"
#include "tools/pkg/header_encoder.h"

namespace tessaly {
namespace {

using Bytes = std::vector<unsigned char>;

// Checks the entry header decoder against hand-written operation streams, then checks the
// compressor by feeding its output back through the same decoder. Decode runs one stream and
// returns the bytes consumed, the bytes produced and the whole output buffer, which the tests
// compare. The hand-written cases pin down the operation forms, the stop near the end of the
// header and the refusals. The round trips expect the compressed bytes to be used up and the
// header to come back unchanged.
struct Decoded {
    // 0 marks a refused stream; a valid one takes at least 1, since even the shortest is a lone
    // end byte.
    uint32_t consumed;
    uint32_t produced;
    Bytes header;
};

// Decodes from a buffer of exactly the bytes given, so that reading past them is caught.
Decoded Decode(const Bytes& compressed) {
    // The 0xCD fill exposes bytes that the decoder leaves untouched, because the tests expect
    // zeros there.
    Decoded d{0, 0, Bytes(kEntryHeaderSize, 0xCD)};
    std::unique_ptr<unsigned char[]> exact(new unsigned char[compressed.size() + 1]);
    std::copy(compressed.begin(), compressed.end(), exact.get());
    d.consumed = DecodeEntryHeader(exact.get(), static_cast<uint32_t>(compressed.size()),
                                   d.header.data(), &d.produced);
    return d;
}

Bytes Repeat(unsigned char c, size_t n) {
    // Parentheses select count and value; braces would list the two as elements.
    return Bytes(n, c);
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DecodeEntryHeader, EachOperationInItsShortestAndWiderForms) {
    struct Case {
        const char* what;
        Bytes compressed;
        uint32_t consumed;
        Bytes expected;  // the bytes produced
    };
    // A run's count is its low six bits and the next byte, plus 4: 0x41 0x02 gives 258 + 4 = 262.
    // A back-reference keeps its length minus 3 in bits 3 to 6, and its distance minus 1 in the
    // low three bits and the next byte: 0x98 0x01 is length 6 at distance 2. A length greater than
    // the distance goes on to copy bytes it has just written.
    const Case cases[] = {
        {"end only", {0x00}, 1, {}},
        {"1-byte literal", {0x01, 0xAB, 0x00}, 3, {0xAB}},
        {"3-byte literal", {0x03, 1, 2, 3, 0x00}, 5, {1, 2, 3}},
        {"run of 4", {0x40, 0x00, 0x7F, 0x00}, 4, Repeat(0x7F, 4)},
        {"run with high count bits", {0x41, 0x02, 0x55, 0x00}, 4, Repeat(0x55, 262)},
        {"back-reference of 3 at distance 1", {0x01, 'a', 0x80, 0x00, 0x00}, 5, Repeat('a', 4)},
        {"distance 1 length 18", {0x01, 'a', 0xF8, 0x00, 0x00}, 5, Repeat('a', 19)},
        {"distance 2 length 6",
         {0x02, 'a', 'b', 0x98, 0x01, 0x00},
         6,
         Bytes{'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}},
        {"distance 257 from the high bits",
         {0x01, 'x', 0x40, 0xFC, 'y', 0x81, 0x00, 0x00},
         8,
         Cat({{'x'}, Repeat('y', 256), {'x', 'y', 'y'}})},
        {"distance 2048", Cat({{0x01, 'q', 0x47, 0xFB, 0x00, 0x87, 0xFF, 0x00}}), 8,
         Cat({{'q'}, Repeat(0, 2047), {'q', 0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = Decode(c.compressed);
        EXPECT_EQ(d.consumed, c.consumed);
        ASSERT_EQ(d.produced, c.expected.size());
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), d.header.begin()));
        // What the operations do not produce reads as zero.
        EXPECT_TRUE(std::all_of(d.header.begin() + c.expected.size(), d.header.end(),
                                [](unsigned char b) { return b == 0; }));
    }
}

TEST(DecodeEntryHeader, StopsWithoutEndByteAt4095And4096) {
    // A run of 4096 (count bits 0x0F, 0xFC) and one of 4095; the byte after is never read.
    Decoded d = Decode({0x4F, 0xFC, 0x11, 0xEE});
    EXPECT_EQ(d.consumed, 3u);
    EXPECT_EQ(d.produced, 4096u);
    EXPECT_EQ(d.header[4095], 0x11);

    d = Decode({0x4F, 0xFB, 0x11, 0xEE});
    EXPECT_EQ(d.consumed, 3u);
    EXPECT_EQ(d.produced, 4095u);
    EXPECT_EQ(d.header[4094], 0x11);
    EXPECT_EQ(d.header[4095], 0x00);

    // At 4094 the decoder still reads: an end byte, or one more operation.
    d = Decode({0x4F, 0xFA, 0x11, 0x00, 0xEE});
    // 0x0FFA + 4 = 4094, so the end byte is still needed and counts: 3 + 1.
    EXPECT_EQ(d.consumed, 4u);
    EXPECT_EQ(d.produced, 4094u);
    d = Decode({0x4F, 0xFA, 0x11, 0x02, 0x21, 0x22, 0xEE});
    EXPECT_EQ(d.consumed, 6u);
    EXPECT_EQ(d.produced, 4096u);
    EXPECT_EQ(d.header[4095], 0x22);
}

TEST(DecodeEntryHeader, RefusesMalformedOperations) {
    // The last three overshoot by one byte: 0x0FFD + 4 and 4094 + 3 both make 4097. The reference
    // before the start asks for distance 2 when one byte exists.
    const std::pair<const char*, Bytes> cases[] = {
        {"nothing to read", {}},
        {"literal without its bytes", {0x03, 1, 2}},
        {"run without its fill byte", {0x40, 0x00}},
        {"back-reference without its distance", {0x01, 'a', 0x80}},
        {"no end byte before the bytes run out", {0x01, 'a'}},
        {"back-reference at the start", {0x80, 0x00, 0x00}},
        {"back-reference before the start", {0x01, 'a', 0x80, 0x01, 0x00}},
        {"run past 4096", {0x4F, 0xFD, 0x00}},
        {"literal past 4096", {0x4F, 0xFA, 0x00, 0x03, 1, 2, 3}},
        {"back-reference past 4096", {0x4F, 0xFA, 0x00, 0x80, 0x00}},
    };
    for (const auto& [what, compressed] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Decode(compressed).consumed, 0u);
    }
}

// A header as the packer makes it: eight words, a name at 1024, the rest zero.
Bytes TypicalHeader() {
    Bytes h(kEntryHeaderSize, 0);
    const unsigned char words[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0,    0,    0,
                                   0,    0,    0,    0,    0,    0x2C, 0x03, 0,    0,    0x7E, 0x06,
                                   0,    0,    1,    0,    0,    0,    0xA1, 0xB2, 0xC3, 0xD4};
    std::copy(std::begin(words), std::end(words), h.begin());
    const char name[] = "dlluse.txt";
    // Each character takes two bytes; the high one stays zero from the fill.
    for (size_t i = 0; name[i]; ++i)
        h[1024 + 2 * i] = static_cast<unsigned char>(name[i]);
    return h;
}

TEST(EncodeEntryHeader, TypicalHeaderTakesFewBytesAndExpandsWhole) {
    const Bytes header = TypicalHeader();
    const Bytes compressed = pkg::EncodeEntryHeader(header.data());
    // The 992 zeros between the words and the name fit one three-byte run.
    EXPECT_LT(compressed.size(), 100u);
    const Decoded d = Decode(compressed);
    EXPECT_EQ(d.consumed, compressed.size());
    // Leaving the zero tail to the decoder's fill would restore the header but fail this count.
    EXPECT_EQ(d.produced, 4096u);
    EXPECT_EQ(d.header, header);
}

TEST(EncodeEntryHeader, ArbitraryHeadersRoundTrip) {
    std::mt19937 random(20261215);
    std::vector<Bytes> headers;
    // Density is the percentage of bytes drawn; at 10 the values are only 0 to 2, so short repeats
    // are likely.
    for (int density : {0, 1, 10, 50, 100}) {
        Bytes h(kEntryHeaderSize, 0);
        for (auto& b : h)
            if (static_cast<int>(random() % 100) < density)
                b = static_cast<unsigned char>(random() % (density == 10 ? 3 : 256));
        headers.push_back(h);
    }
    // Tails that meet the decoder's stop at 4095: a nonzero last byte after various runs.
    for (size_t zeros : {0u, 1u, 2u, 3u, 4u, 5u, 17u, 18u, 19u, 62u, 63u, 64u}) {
        Bytes h = TypicalHeader();
        std::fill(h.end() - 1 - static_cast<long>(zeros) - 70,
                  h.end() - 1 - static_cast<long>(zeros), 0x5A);
        h[4095] = 0x01;
        headers.push_back(h);
        Bytes literalTail(kEntryHeaderSize, 0);
        // These bytes are all distinct, so the tail itself offers no run or repeat. With zeros = 1
        // it is 64 long: a literal of 63 first would reach 4095 and the decoder would stop, losing
        // the last byte.
        for (size_t i = 4096 - 63 - zeros; i < 4096; ++i)
            literalTail[i] = static_cast<unsigned char>(i * 7 + 1);
        headers.push_back(literalTail);
    }
    // Operations that reach 4095 before a zero last byte: nothing may follow them.
    Bytes run4095(kEntryHeaderSize, 0x11);
    run4095[4095] = 0;
    headers.push_back(run4095);
    // Index 4 is the density 100 header, so this relies on the order of the pushes above.
    Bytes literal4095 = headers[4];
    literal4095[4095] = 0;
    headers.push_back(literal4095);
    for (size_t i = 0; i < headers.size(); ++i) {
        SCOPED_TRACE(i);
        const Bytes compressed = pkg::EncodeEntryHeader(headers[i].data());
        const Decoded d = Decode(compressed);
        EXPECT_EQ(d.consumed, compressed.size());
        // For run4095 a single run of 4095 would restore the header yet report 4095; a run of 4094
        // and a two-byte literal reaches 4096.
        EXPECT_EQ(d.produced, 4096u);
        EXPECT_EQ(d.header, headers[i]);
    }
}

}  // namespace
}  // namespace tessaly
