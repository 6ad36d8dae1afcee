// Writing the package's bytes to a hidden file: whole, replacing an older file, failures reported.
#include <gtest/gtest.h>

#include "package/resource_writer.h"
#include "tests/test_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessaly {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

TEST(WriteBytesToHiddenFile, WritesEveryByteAndReplacesAnOlderFile) {
    TempDir dir;
    const Bytes bytes = {'P', 'K', 0, 1, 2, 0xFF};
    ASSERT_TRUE(WriteBytesToHiddenFile(Wide(dir / "qor1B.sogp"), bytes.data(), 6));
    EXPECT_EQ(ReadFileBytes(dir / "qor1B.sogp"), bytes);
#ifdef _WIN32
    const DWORD attributes =
        ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(Wide(dir / "qor1B.sogp").c_str()));
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
#endif

    WriteFileBytes(dir / "qor1A.sogp", Bytes(10000, 'x'));
    ASSERT_TRUE(WriteBytesToHiddenFile(Wide(dir / "qor1A.sogp"), bytes.data(), 6));
    EXPECT_EQ(ReadFileBytes(dir / "qor1A.sogp"), bytes);
}

TEST(WriteBytesToHiddenFile, ReportsAFileItCannotWrite) {
    TempDir dir;
    const Bytes bytes = {1, 2, 3};
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(WriteBytesToHiddenFile(Wide(dir / "missing" / "p.sogp"), bytes.data(), 3));
    EXPECT_FALSE(WriteBytesToHiddenFile(Wide(dir / "folder"), bytes.data(), 3));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

#ifdef _WIN32
TEST(WriteResourceToFile, WithoutTheResourceCreatesNoFile) {
    // The test program carries no resource "DATA" 131.
    TempDir dir;
    EXPECT_EQ(WriteResourceToFile(Wide(dir / "p.sogp")), 0);
    EXPECT_FALSE(fs::exists(dir / "p.sogp"));
}
#endif

}  // namespace
}  // namespace tessaly
