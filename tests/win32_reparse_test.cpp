// Reparse points as Windows means them: which tags make a link, and where a symbolic link or a
// junction leads, read from reparse data laid out as the file system returns it.
#include "platform/win32/reparse_points_win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly {
namespace {

using win32::KindOfAttributes;
using win32::LinkTargetFromReparseData;

TEST(Win32ReparsePoints, OnlyNameSurrogatesAreLinks) {
    constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
    const struct {
        const char* name;
        DWORD attributes;
        DWORD tag;
        PathKind kind;
    } cases[] = {
        {"symbolic link", kReparse, 0xA000000C, PathKind::Link},
        {"junction or mount point", kReparse | FILE_ATTRIBUTE_DIRECTORY, 0xA0000003,
         PathKind::Link},
        {"a name surrogate not known today", kReparse, 0x20000077, PathKind::Link},
        {"OneDrive placeholder", kReparse | FILE_ATTRIBUTE_ARCHIVE, 0x9000301A, PathKind::File},
        {"cloud placeholder of another client", kReparse, 0x9000001A, PathKind::File},
        {"cloud folder placeholder", kReparse | FILE_ATTRIBUTE_DIRECTORY, 0x9000F01A,
         PathKind::Folder},
        {"deduplicated file", kReparse, 0x80000013, PathKind::File},
        {"WOF-compressed file", kReparse, 0x80000017, PathKind::File},
        {"a tag not known today", kReparse, 0x00000123, PathKind::File},
        {"a link's tag without the attribute", FILE_ATTRIBUTE_NORMAL, 0xA000000C, PathKind::File},
        {"plain folder", FILE_ATTRIBUTE_DIRECTORY, 0, PathKind::Folder},
        {"device", FILE_ATTRIBUTE_DEVICE, 0, PathKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindOfAttributes(c.attributes, c.tag), c.kind) << c.name;
}

void PutU16(std::vector<unsigned char>& out, size_t at, unsigned value) {
    out[at] = static_cast<unsigned char>(value & 0xFF);
    out[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void PutU32(std::vector<unsigned char>& out, size_t at, unsigned long value) {
    PutU16(out, at, static_cast<unsigned>(value & 0xFFFF));
    PutU16(out, at + 2, static_cast<unsigned>(value >> 16));
}

// Reparse data as FSCTL_GET_REPARSE_POINT gives it: tag, data length, reserved; the substitute
// and print names' offsets and lengths in bytes; for a symbolic link its flags; then the names.
std::vector<unsigned char> ReparseData(unsigned long tag, const std::u16string& substitute,
                                       const std::u16string& print, unsigned long flags = 0) {
    const bool symlink = tag == 0xA000000C;
    const size_t header = 8 + 8 + (symlink ? 4 : 0);
    const size_t names = 2 * (substitute.size() + print.size());
    std::vector<unsigned char> out(header + names);
    PutU32(out, 0, tag);
    PutU16(out, 4, static_cast<unsigned>(out.size() - 8));
    PutU16(out, 8, static_cast<unsigned>(2 * print.size()));  // the print name comes first
    PutU16(out, 10, static_cast<unsigned>(2 * substitute.size()));
    PutU16(out, 12, 0);
    PutU16(out, 14, static_cast<unsigned>(2 * print.size()));
    if (symlink)
        PutU32(out, 16, flags);
    const std::u16string both = print + substitute;
    for (size_t i = 0; i < both.size(); ++i)
        PutU16(out, header + 2 * i, both[i]);
    return out;
}

TEST(Win32ReparsePoints, LinkTargetsReadFromReparseData) {
    const struct {
        const char* name;
        std::vector<unsigned char> data;
        std::optional<WString> target;
    } cases[] = {
        {"absolute symbolic link",
         ReparseData(0xA000000C, u"\\??\\D:\\Saves\\save.dat", u"D:\\Saves\\save.dat"),
         WString(u"D:\\Saves\\save.dat")},
        {"relative symbolic link", ReparseData(0xA000000C, u"..\\real\\save.dat", u"", 1),
         WString(u"..\\real\\save.dat")},
        {"symbolic link to a share",
         ReparseData(0xA000000C, u"\\??\\UNC\\nas\\games\\save.dat", u""),
         WString(u"\\\\nas\\games\\save.dat")},
        {"junction", ReparseData(0xA0000003, u"\\??\\E:\\Documents", u"E:\\Documents"),
         WString(u"E:\\Documents")},
        {"cloud placeholder", ReparseData(0x9000301A, u"whatever", u""), std::nullopt},
        {"empty target", ReparseData(0xA000000C, u"", u"x"), std::nullopt},
        {"too short for its header", std::vector<unsigned char>(12), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkTargetFromReparseData(c.data.data(), c.data.size()), c.target);
    }
    // Names that reach past the data: nothing is read beyond it.
    std::vector<unsigned char> cut = ReparseData(0xA000000C, u"\\??\\D:\\save.dat", u"");
    cut.resize(cut.size() - 4);
    EXPECT_EQ(LinkTargetFromReparseData(cut.data(), cut.size()), std::nullopt);
}

}  // namespace
}  // namespace tessaly
