// The package reader on hand-made packages: the scan, finding names, unpacking by method, and the
// malformed packages it must refuse without reading or writing outside its buffers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <system_error>

#include "package/package_reader.h"
#include "tests/test_support.h"
#include "tools/pkg/fault_words.h"

namespace tessaly {

// Failures name the fault rather than its number; found by argument-dependent lookup.
void PrintTo(PackageFault fault, std::ostream* pOut) {
    *pOut << pkg::PackageFaultText(fault);
}

namespace {

using test::Bytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

// One entry as a test lays it out: header words, texts, stored data.
struct RawEntry {
    // The field order matters, because the tests fill this struct by position: name, folder, data,
    // method, size, packed size, mask, tag 1.
    WString strName;
    WString strFolder;
    Bytes data;
    uint32_t dwMethod = METHOD_STORED;
    // UINT32_MAX in either size field stands for "take data.size()", so a test cannot put that
    // very value into a header; the largest size it can declare is UINT32_MAX - 1.
    uint32_t dwSize = UINT32_MAX;        // default: data.size()
    uint32_t dwPackedSize = UINT32_MAX;  // default: data.size()
    uint32_t dwMask = 0;
    uint32_t dwTag1 = 0x11111111;
};

// Stores v with the low byte first, so 0xA1B2C3D4 becomes D4 C3 B2 A1. The buffer is not grown: b
// must already hold at least at + 4 bytes.
void PutWord(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// Low byte first again, so u'É' (U+00C9) becomes C9 00. Here too b must already reach at + 2.
void PutUnit(Bytes& b, size_t at, char16_t u) {
    b[at] = static_cast<unsigned char>(u & 0xFF);
    b[at + 1] = static_cast<unsigned char>(u >> 8);
}

// Lays out the 4096-byte header as it stands before compression: eight words from 0, the name from
// 1024, the folder from 1536. The zero fill supplies the terminators of both texts. Lengths are
// not checked, so a name of 256 units or more would run into the folder field.
Bytes ExpandedHeader(const RawEntry& e) {
    Bytes h(4096, 0);
    const uint32_t size = static_cast<uint32_t>(e.data.size());
    // The order is the file's: tag 1, tag 2, two reserved words, packed size, size, method, mask.
    // The three fixed words differ from one another so that swapped fields show up in
    // ReadsEveryFieldAndOffset.
    const uint32_t words[] = {e.dwTag1,
                              0x22222222,
                              0x33333333,
                              0x44444444,
                              e.dwPackedSize == UINT32_MAX ? size : e.dwPackedSize,
                              e.dwSize == UINT32_MAX ? size : e.dwSize,
                              e.dwMethod,
                              e.dwMask};
    for (size_t i = 0; i < 8; ++i)
        PutWord(h, 4 * i, words[i]);
    for (size_t i = 0; i < e.strName.size(); ++i)
        PutUnit(h, 1024 + 2 * i, e.strName[i]);
    for (size_t i = 0; i < e.strFolder.size(); ++i)
        PutUnit(h, 1536 + 2 * i, e.strFolder[i]);
    return h;
}

// The simplest compressed form: literals up to the last nonzero byte, then the end byte.
Bytes LiteralHeader(const Bytes& h) {
    // Trailing zeros are dropped because the reader is expected to take whatever the stream leaves
    // unset as zero. For the name "a" with no folder the last nonzero byte is at 1024, so n is
    // 1025.
    size_t n = h.size();
    while (n > 0 && h[n - 1] == 0)
        --n;
    Bytes out;
    for (size_t at = 0; at < n; at += 63) {
        // A run holds 1 to 63 bytes after its control byte. It is never empty, since at < n, so a
        // control byte cannot be mistaken for the end byte 0x00. With n = 1025 there are 16 runs
        // of 63 and one of 17, which makes 16 * 64 + 18 + 1 = 1043 bytes with the end byte.
        const size_t k = std::min<size_t>(63, n - at);
        out.push_back(static_cast<unsigned char>(k));
        out.insert(out.end(), h.begin() + static_cast<long>(at),
                   h.begin() + static_cast<long>(at + k));
    }
    out.push_back(0x00);
    return out;
}

// Entries follow each other with no index and no padding, so a reader finds the next header only
// by adding the packed size to the data offset. The data are written in full whatever packed size
// the header declares, which lets a test make the two disagree.
Bytes Package(const std::vector<RawEntry>& entries) {
    Bytes out;
    for (const RawEntry& e : entries) {
        const Bytes header = LiteralHeader(ExpandedHeader(e));
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

// The terminating NUL is left out, so Text("hello") is 5 bytes.
Bytes Text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

// A masked zlib stream of the content, made with zlib directly.
Bytes MaskedStream(const Bytes& content, uint32_t mask) {
    // n goes into compress() as the room available and comes back as the length used; the resize
    // below cuts the buffer to that length.
    uLongf n = compressBound(static_cast<uLong>(content.size()));
    Bytes out(n);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_EQ(compress(out.data(), &n, content.data(), static_cast<uLong>(content.size())), Z_OK);
    out.resize(n);
    // The mask covers just the first four bytes of the stream, low byte of the mask first. A mask
    // of 0 leaves the stream as zlib made it.
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] ^= static_cast<unsigned char>(mask >> (8 * i));
    return out;
}

// Each test gets its own folder and its own reader. Write returns the path in the form Open takes;
// tests that call it again with the default name count on the new bytes replacing the old.
class PackageReaderTest : public ::testing::Test {
  protected:
    WString Write(const Bytes& bytes, const char* name = "p.pkg") {
        WriteFileBytes(m_dir / name, bytes);
        return Wide(m_dir / name);
    }

    // Declared before the reader, so it is destroyed after it.
    TempDir m_dir;
    CPackageReader m_reader;
};

// The second entry has a method the reader does not know and a size that differs from its data,
// yet it is listed without a fault: the scan needs only the packed size to go on, and the rest is
// judged when an entry is unpacked.
TEST_F(PackageReaderTest, ReadsEveryFieldAndOffset) {
    const std::vector<RawEntry> entries = {
        {u"dlluse.txt", u"", Text("hello"), METHOD_STORED, UINT32_MAX, UINT32_MAX, 0xA1B2C3D4},
        {u"b.jpg", u"pics\\", Text("xyz"), 7, 9, UINT32_MAX, 0, 0x99},
    };
    const Bytes package = Package(entries);
    ASSERT_EQ(m_reader.Open(Write(package), 0), 1);
    ASSERT_EQ(m_reader.m_nCount, 2u);
    ASSERT_EQ(m_reader.m_entries.size(), 2u);
    // Measured with the same helpers that built the package. The headers come to 1061 and 1571
    // bytes, so the second entry starts at 1061 + 5 = 1066, its data at 2637, and the file ends at
    // 2640.
    const size_t header1 = LiteralHeader(ExpandedHeader(entries[0])).size();
    const size_t header2 = LiteralHeader(ExpandedHeader(entries[1])).size();

    const PackageEntry& a = m_reader.m_entries[0];
    EXPECT_EQ(a.dwTag1, 0x11111111u);
    EXPECT_EQ(a.dwTag2, 0x22222222u);
    EXPECT_EQ(a.dwReserved1, 0x33333333u);
    EXPECT_EQ(a.dwReserved2, 0x44444444u);
    EXPECT_EQ(a.dwPackedSize, 5u);
    EXPECT_EQ(a.dwSize, 5u);
    EXPECT_EQ(a.dwMethod, 0u);
    EXPECT_EQ(a.dwMask, 0xA1B2C3D4u);
    EXPECT_EQ(a.strName, u"dlluse.txt");
    EXPECT_EQ(a.strFolder, u"");
    EXPECT_EQ(a.dwHeaderOffset, 0u);
    EXPECT_EQ(a.dwDataOffset, header1);  // the end byte belongs to the header
    EXPECT_EQ(a.dwSpan, header1 + 5);

    const PackageEntry& b = m_reader.m_entries[1];
    EXPECT_EQ(b.strName, u"b.jpg");
    EXPECT_EQ(b.strFolder, u"pics\\");
    EXPECT_EQ(b.dwMethod, 7u);
    EXPECT_EQ(b.dwSize, 9u);
    EXPECT_EQ(b.dwHeaderOffset, header1 + 5);
    EXPECT_EQ(b.dwDataOffset, header1 + 5 + header2);
    EXPECT_EQ(b.dwSpan, header2 + 3);
    EXPECT_EQ(b.dwDataOffset + b.dwPackedSize, package.size());
    EXPECT_EQ(m_reader.m_scanFault, PackageFault::Ok);
}

// Having nothing to list is not a failure: Open returns 1 with an empty table for an empty file
// and for a start at or past the end. It returns 0 when the file is missing, and even then keeps
// the path it was given.
TEST_F(PackageReaderTest, EmptyFileStartOffsetsAndMissingFile) {
    ASSERT_EQ(m_reader.Open(Write({}, "empty.pkg"), 0), 1);
    EXPECT_EQ(m_reader.m_nCount, 0u);
    EXPECT_EQ(m_reader.FindEntry(u"dlluse.txt"), -1);

    // The same package behind 7 bytes of something else, opened at 7, at its end and beyond.
    Bytes prefixed = Text("garbage");
    const Bytes package = Package({{u"a", u"", Text("1")}});
    prefixed.insert(prefixed.end(), package.begin(), package.end());
    const WString path = Write(prefixed);
    ASSERT_EQ(m_reader.Open(path, 7), 1);
    ASSERT_EQ(m_reader.m_nCount, 1u);
    // Offsets count from the start of the file, not from the offset passed to Open.
    EXPECT_EQ(m_reader.m_entries[0].dwHeaderOffset, 7u);
    for (uint32_t offset : {static_cast<uint32_t>(prefixed.size()), uint32_t{100000}, UINT32_MAX}) {
        ASSERT_EQ(m_reader.Open(path, offset), 1);
        EXPECT_EQ(m_reader.m_nCount, 0u);
        EXPECT_TRUE(m_reader.m_entries.empty());
        EXPECT_EQ(m_reader.FindEntry(u"a"), -1);
    }

    const WString missing = Wide(m_dir / "none.pkg");
    EXPECT_EQ(m_reader.Open(missing, 0), 0);
    EXPECT_EQ(m_reader.m_strPath, missing);
    EXPECT_EQ(m_reader.m_nCount, 0u);
    EXPECT_TRUE(m_reader.m_entries.empty());  // a second Open empties the table first
}

// The name looked up is folder and name joined, and the folder brings its own backslash, so
// "data.bin" alone and "sub/data.bin" find nothing. Entries 0 and 2 are equal apart from case, and
// the first one wins.
TEST_F(PackageReaderTest, FindsFolderAndNameIgnoringOnlyAsciiCase) {
    ASSERT_EQ(m_reader.Open(Write(Package({{u"dlluse.txt", u"", Text("a")},
                                           {u"Data.BIN", u"sub\\", Text("b")},
                                           {u"DLLUSE.txt", u"", Text("c")},
                                           {u"Émile", u"", Text("d")}})),
                            0),
              1);
    // Two cases catch shortcuts in the comparison. The full-width d is U+FF44, whose low byte is
    // 'D', so comparing low bytes alone would match it. É and é are 0x20 apart just like ASCII
    // letters, so folding by that bit alone would join them.
    const std::pair<WString, int> cases[] = {
        {u"dlluse.txt", 0},
        {u"DLLUSE.TXT", 0},
        {u"DllUse.Txt", 0},
        {u"sub\\data.bin", 1},
        {u"SUB\\DATA.BIN", 1},
        {u"data.bin", -1},
        {u"sub/data.bin", -1},
        {u"dlluse.tx", -1},
        {u"dlluse.txt ", -1},
        {u"ｄlluse.txt", -1},
        {u"émile", -1},
        {u"Émile", 3},
        {u"", -1},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(m_reader.FindEntry(name), index) << Utf8FromWide(name);
}

TEST_F(PackageReaderTest, ExtractsStoredAndMaskedZlibEntries) {
    Bytes big(20000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>((i * i) >> 3);
    const uint32_t mask = 0x5EEDF00D;
    // The header claims more room than the content needs; dwSize then becomes the length made.
    ASSERT_EQ(m_reader.Open(Write(Package({{u"s", u"", Text("stored bytes")},
                                           {u"z", u"", MaskedStream(big, mask), METHOD_MASKED_ZLIB,
                                            25000, UINT32_MAX, mask}})),
                            0),
              1);
    // The 0xCC fill makes stray writes visible: after 12 bytes of content the last 4 must still
    // hold it.
    Bytes out(16, 0xCC);
    ASSERT_EQ(m_reader.ExtractEntry(0, out.data()), 1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), Text("stored bytes"));
    EXPECT_EQ(Bytes(out.begin() + 12, out.end()), Bytes(4, 0xCC));
    EXPECT_EQ(m_reader.m_entries[0].dwSize, 12u);

    // The buffer is sized from the declared 25000, not from the 20000 bytes that come out, because
    // the declared size is what a caller knows before unpacking.
    Bytes inflated(25000 + 4096, 0xCC);
    ASSERT_EQ(m_reader.ExtractEntry(1, inflated.data()), 1);
    EXPECT_EQ(m_reader.m_entries[1].dwSize, 20000u);
    EXPECT_EQ(Bytes(inflated.begin(), inflated.begin() + 20000), big);
}

// Open lists all five entries, since their packed sizes are right; each is refused only when it is
// unpacked, and with its own fault.
TEST_F(PackageReaderTest, RefusesEntriesItCannotUnpackAndWritesNothing) {
    const uint32_t mask = 0x01020304;
    // The declared size of 23 is exactly the length of this text, so the checksum is the one thing
    // that can stop the unpacking.
    Bytes corrupt = MaskedStream(Text("some text that deflates"), mask);
    corrupt[corrupt.size() - 1] ^= 0xFF;  // breaks the Adler-32 check
    ASSERT_EQ(m_reader.Open(
                  Write(Package({
                      {u"method 7", u"", Text("abcd"), 7},
                      {u"stored sizes differ", u"", Text("abcd"), METHOD_STORED, 8},
                      {u"3-byte stream", u"", Text("abc"), METHOD_MASKED_ZLIB, 3},
                      {u"corrupt stream", u"", corrupt, METHOD_MASKED_ZLIB, 23, UINT32_MAX, mask},
                      {u"too small", u"", MaskedStream(Text("0123456789"), mask),
                       METHOD_MASKED_ZLIB, 9, UINT32_MAX, mask},
                  })),
                  0),
              1);
    ASSERT_EQ(m_reader.m_nCount, 5u);
    struct Case {
        int index;
        PackageFault fault;
        uint32_t dwSizeAfter;  // a failed unpack leaves the size as stored
    };
    const Case cases[] = {
        {0, PackageFault::UnknownMethod, 4}, {1, PackageFault::SizeMismatch, 8},
        {2, PackageFault::ShortStream, 3},   {3, PackageFault::InflateFailed, 23},
        {4, PackageFault::InflateFailed, 9}, {-1, PackageFault::NoSuchEntry, 0},
        {5, PackageFault::NoSuchEntry, 0},   {INT32_MIN, PackageFault::NoSuchEntry, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Bytes out(64, 0xCC);
        EXPECT_EQ(m_reader.ExtractEntry(c.index, out.data()), 0);
        EXPECT_EQ(m_reader.m_extractFault, c.fault);
        // An inflate that fails may already have put bytes into the buffer; the other faults are
        // found before anything is written.
        if (c.fault != PackageFault::InflateFailed) {
            EXPECT_EQ(out, Bytes(64, 0xCC));
        }
        // Whatever an unpack that fails has written, nothing lies past the entry's size.
        const uint32_t size = c.index >= 0 && c.index < 5 ? c.dwSizeAfter : 0;
        EXPECT_EQ(Bytes(out.begin() + size, out.end()), Bytes(64 - size, 0xCC));
        // For NoSuchEntry the index lies outside m_entries and must not be used to read it.
        if (c.fault != PackageFault::NoSuchEntry) {
            EXPECT_EQ(m_reader.m_entries[static_cast<size_t>(c.index)].dwSize, c.dwSizeAfter);
        }
    }
}

// A packed size that reaches past the file leaves no next header to find, so the scan stops there
// but keeps the entry in the table with its fault.
TEST_F(PackageReaderTest, ScanEndsAtTheEndOfTheFileOrPastIt) {
    // Data that end exactly at the end of the file: listed, no fault.
    const Bytes exact = Package({{u"a", u"", Text("12345")}});
    ASSERT_EQ(m_reader.Open(Write(exact), 0), 1);
    EXPECT_EQ(m_reader.m_nCount, 1u);
    EXPECT_EQ(m_reader.m_scanFault, PackageFault::Ok);

    // A packed size beyond the file, and one that would wrap the next offset around 32 bits:
    // the entry is listed, the scan ends, and it cannot be extracted.
    for (uint32_t packed : {6u, 0xFFFFFFF0u, UINT32_MAX - 1}) {
        // In this package the second entry's data start at 2095 and the file is 2100 bytes long.
        // Adding 0xFFFFFFF0 in 32 bits gives 2079, which looks as if it lay inside the file, so
        // the sum has to be compared without wrapping. The list ends at UINT32_MAX - 1 because
        // RawEntry reads UINT32_MAX as "default".
        SCOPED_TRACE(packed);
        Bytes package = Package({{u"first", u"", Text("x")},
                                 {u"a", u"", Text("12345"), METHOD_STORED, packed, packed}});
        ASSERT_EQ(m_reader.Open(Write(package), 0), 1);
        ASSERT_EQ(m_reader.m_nCount, 2u);
        EXPECT_EQ(m_reader.m_scanFault, PackageFault::DataPastEnd);
        EXPECT_EQ(m_reader.m_dwScanFaultOffset, m_reader.m_entries[1].dwHeaderOffset);
        Bytes out(16, 0xCC);
        EXPECT_EQ(m_reader.ExtractEntry(1, out.data()), 0);
        EXPECT_EQ(m_reader.m_extractFault, PackageFault::DataPastEnd);
        EXPECT_EQ(out, Bytes(16, 0xCC));
        // The fault belongs to one entry; those before it can still be unpacked.
        EXPECT_EQ(m_reader.ExtractEntry(0, out.data()), 1);
        EXPECT_EQ(out[0], 'x');
    }
}

// Unlike data past the end, a header that cannot be read gives no entry at all: the count stays at
// 1 and the fault offset is where the bad header begins.
TEST_F(PackageReaderTest, MalformedHeadersEndTheScanBeforeTheirEntry) {
    const Bytes good = Package({{u"good", u"", Text("data")}});
    Bytes unterminatedName = ExpandedHeader({u"n", u"", {}});
    // Fills the whole name field, 256 units of 0x4141, so no zero unit is left in it. The folder
    // field behind it starts with zeros, so a search that ran on past 1536 would find a terminator
    // and miss the fault.
    std::fill(unterminatedName.begin() + 1024, unterminatedName.begin() + 1536, 'A');
    Bytes unterminatedFolder = ExpandedHeader({u"n", u"", {}});
    // The same for the folder: 512 units from 1536 up to 2560, with zeros after them.
    std::fill(unterminatedFolder.begin() + 1536, unterminatedFolder.begin() + 2560, 'B');
    const std::pair<Bytes, PackageFault> cases[] = {
        {{0x80, 0x00}, PackageFault::BadHeader},        // refers before the start
        {{0x4F, 0xFD, 0x00}, PackageFault::BadHeader},  // runs past 4096
        {{0x3F, 1, 2, 3}, PackageFault::BadHeader},     // literal cut by the end of the file
        {{0x01, 0x41}, PackageFault::BadHeader},        // no end byte before the file ends
        {LiteralHeader(unterminatedName), PackageFault::NameUnterminated},
        {LiteralHeader(unterminatedFolder), PackageFault::FolderUnterminated},
    };
    for (const auto& [bad, fault] : cases) {
        SCOPED_TRACE(pkg::PackageFaultText(fault));
        // The bad header goes last, because the cut-off cases depend on the file ending right
        // after their bytes: 0x3F announces 63 literals and 3 follow.
        Bytes package = good;
        package.insert(package.end(), bad.begin(), bad.end());
        ASSERT_EQ(m_reader.Open(Write(package), 0), 1);
        EXPECT_EQ(m_reader.m_nCount, 1u);
        EXPECT_EQ(m_reader.m_scanFault, fault);
        EXPECT_EQ(m_reader.m_dwScanFaultOffset, good.size());
        EXPECT_EQ(m_reader.FindEntry(u"good"), 0);
    }
}

// Nothing of the first table may stay behind, neither in the count nor in name lookups.
TEST_F(PackageReaderTest, SecondOpenReplacesTheTable) {
    ASSERT_EQ(
        m_reader.Open(Write(Package({{u"a", u"", Text("1")}, {u"b", u"", Text("2")}}), "1"), 0), 1);
    ASSERT_EQ(m_reader.Open(Write(Package({{u"c", u"", Text("3")}}), "2"), 0), 1);
    EXPECT_EQ(m_reader.m_nCount, 1u);
    ASSERT_EQ(m_reader.m_entries.size(), 1u);
    EXPECT_EQ(m_reader.FindEntry(u"a"), -1);
    EXPECT_EQ(m_reader.FindEntry(u"c"), 0);
    // Index 1 was valid in the first table. The null buffer is harmless as long as the index is
    // refused before anything is written.
    EXPECT_EQ(m_reader.ExtractEntry(1, nullptr), 0);
}

// Both methods must hand on the same bytes through the callback, and the declared size of the
// compressed entry (400000) must not show up in dwProduced.
TEST_F(PackageReaderTest, StreamsContentLargerThanABlockInOrder) {
    Bytes content(300000);
    // Takes bits 13 to 20 of an odd multiple of i, a pattern with a period of 2^21, longer than
    // the content. Blocks that were swapped, repeated or dropped therefore change the joined
    // result.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    const uint32_t mask = 0x0BADCAFE;
    ASSERT_EQ(m_reader.Open(Write(Package({{u"s", u"", content},
                                           {u"z", u"", MaskedStream(content, mask),
                                            METHOD_MASKED_ZLIB, 400000, UINT32_MAX, mask}})),
                            0),
              1);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        Bytes joined;
        size_t blocks = 0;
        const UnpackResult result =
            m_reader.StreamEntry(index, [&](const unsigned char* p, uint32_t n) {
                joined.insert(joined.end(), p, p + n);
                ++blocks;
            });
        ASSERT_EQ(result.fault, PackageFault::Ok);
        EXPECT_EQ(result.dwProduced, content.size());
        EXPECT_EQ(joined, content);
        EXPECT_GT(blocks, 1u);  // handed on in pieces, not held whole
        // Streaming leaves the declared size alone; ExtractEntry sets it to the length made.
        EXPECT_EQ(m_reader.m_entries[static_cast<size_t>(index)].dwSize,
                  index == 0 ? 300000u : 400000u);
    }
}

// CheckEntry needs no file, so the limits are tested on a bare entry first and on a real stream at
// the end.
TEST_F(PackageReaderTest, CompressedSizeIsBoundedByZlibsLargestRatio) {
    // 4 stored bytes can inflate to at most 4 * 1032 = 4128 bytes.
    PackageEntry entry{};
    entry.dwMethod = METHOD_MASKED_ZLIB;
    entry.dwPackedSize = 4;
    const std::pair<uint32_t, PackageFault> cases[] = {
        {0, PackageFault::Ok},
        {4128, PackageFault::Ok},
        {4129, PackageFault::SizeImplausible},
        {UINT32_MAX, PackageFault::SizeImplausible},
    };
    for (const auto& [size, fault] : cases) {
        entry.dwSize = size;
        EXPECT_EQ(CheckEntry(entry), fault) << size;
    }
    // 4161790 * 1032 = 4294967280 lies just below 2^32 - 1; one stored byte more and every
    // 32-bit size is within reach.
    entry.dwSize = UINT32_MAX;
    entry.dwPackedSize = 4161790;
    EXPECT_EQ(CheckEntry(entry), PackageFault::SizeImplausible);
    // 4161791 * 1032 is 4294968312, which in 32 bits would wrap to 1016. The bound must be worked
    // out in a wider type, or this entry would be refused.
    entry.dwPackedSize = 4161791;
    EXPECT_EQ(CheckEntry(entry), PackageFault::Ok);

    // The densest stream zlib makes, 4 MiB of zeros at level 9, is let through and unpacked.
    const Bytes zeros(4 << 20, 0);
    // 4194304 zeros pass the check only if the stream has at least 4065 bytes, as 4064 * 1032 is
    // 4194048. The entry's mask stays 0, so the stream is stored as zlib made it.
    uLongf n = compressBound(static_cast<uLong>(zeros.size()));
    Bytes stream(n);
    ASSERT_EQ(compress2(stream.data(), &n, zeros.data(), static_cast<uLong>(zeros.size()), 9),
              Z_OK);
    stream.resize(n);
    ASSERT_EQ(m_reader.Open(Write(Package({{u"z", u"", stream, METHOD_MASKED_ZLIB,
                                            static_cast<uint32_t>(zeros.size())}})),
                            0),
              1);
    // Filled with 0xCC so that the zeros compared below must have been written by the reader.
    Bytes out(zeros.size(), 0xCC);
    ASSERT_EQ(m_reader.ExtractEntry(0, out.data()), 1)
        << pkg::PackageFaultText(m_reader.m_extractFault);
    EXPECT_EQ(out, zeros);
}

// Guards against a small file that makes a huge table: one byte of file can cost a whole
// PackageEntry in memory, so the reader has to stop at some number of entries.
TEST_F(PackageReaderTest, TableOfTinyEntriesStaysWithinASmallMultipleOfTheFile) {
    // The end byte alone is a whole entry header: empty name, no data.
    const WString few = Write(Bytes(1000, 0x00), "few.pkg");
    ASSERT_EQ(m_reader.Open(few, 0), 1);
    EXPECT_EQ(m_reader.m_nCount, 1000u);
    EXPECT_EQ(m_reader.m_scanFault, PackageFault::Ok);
    EXPECT_EQ(m_reader.m_entries[999].dwHeaderOffset, 999u);

    const size_t length = 3000000;
    ASSERT_EQ(m_reader.Open(Write(Bytes(length, 0x00), "many.pkg"), 0), 1);
    EXPECT_EQ(m_reader.m_scanFault, PackageFault::TooManyEntries);
    // Entry i starts at offset i here, so the first entry not taken lies at an offset equal to the
    // count.
    EXPECT_EQ(m_reader.m_dwScanFaultOffset, m_reader.m_nCount);  // one byte per entry
    ASSERT_GT(m_reader.m_nCount, 1000u);
    EXPECT_LT(m_reader.m_nCount, length);
    // Capacity rather than size, because a growing vector may hold more room than it uses. Text
    // kept inside the string object is counted twice, which can only make the sum larger and the
    // check stricter.
    uint64_t memory = m_reader.m_entries.capacity() * sizeof(PackageEntry);
    for (const PackageEntry& e : m_reader.m_entries)
        memory += (e.strName.capacity() + e.strFolder.capacity()) * sizeof(char16_t);
    // For 3000000 bytes of file the limit is 48000000 + 2097152 = 50097152 bytes.
    EXPECT_LE(memory, 16 * length + (2 << 20));
}

// Open returns 0 here, as for a missing file, and m_openKind tells what stood in the way.
TEST_F(PackageReaderTest, RefusesWhatIsNoRegularFileWithoutReadingIt) {
#ifdef _WIN32
    const WString device = u"NUL";
#else
    const WString device = u"/dev/null";
#endif
    const std::pair<WString, SpecialFile> cases[] = {
        {Wide(m_dir.path()), SpecialFile::folder},
        {device, SpecialFile::device},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(Utf8FromWide(path));
        EXPECT_EQ(m_reader.Open(path, 0), 0);
        EXPECT_EQ(m_reader.m_openKind, kind);
        EXPECT_EQ(m_reader.m_nCount, 0u);
    }
    // A package replaced by a folder between Open and ExtractEntry.
    const WString path = Write(Package({{u"a", u"", Text("1")}}));
    ASSERT_EQ(m_reader.Open(path, 0), 1);
    fs::remove(m_dir / "p.pkg");
    fs::create_directory(m_dir / "p.pkg");
    Bytes out(4, 0xCC);
    EXPECT_EQ(m_reader.ExtractEntry(0, out.data()), 0);
    EXPECT_EQ(m_reader.m_extractFault, PackageFault::NotAFile);
    EXPECT_EQ(m_reader.m_openKind, SpecialFile::folder);
    EXPECT_EQ(out, Bytes(4, 0xCC));
}

// Such a file opens, with an empty table and the fault TooLarge, because offsets in the table are
// 32 bits wide.
TEST_F(PackageReaderTest, FileOfFourGibibytesOrMoreIsNoPackage) {
    // A package that fits in the low 32 bits of the length, behind 4 GiB of zeros.
    const WString path = Write(Package({{u"a", u"", Text("1")}}));
    std::error_code ec;
    // The new length is 4294967396; cut to 32 bits it would be 100 and pass for an ordinary small
    // file.
    fs::resize_file(m_dir / "p.pkg", (uint64_t{1} << 32) + 100, ec);  // sparse: no space taken
    // Not every file system can hold a file this long, so failing to make one skips the test
    // instead of failing it.
    if (ec)
        GTEST_SKIP() << "cannot make a sparse file of 4 GiB: " << ec.message();
    ASSERT_EQ(m_reader.Open(path, 0), 1);
    EXPECT_EQ(m_reader.m_nCount, 0u);
    EXPECT_EQ(m_reader.m_scanFault, PackageFault::TooLarge);
}

}  // namespace
}  // namespace tessaly
