// The Win32 support layer: FILETIME against the known epochs, the owners of handles (released
// once, handed over on a move, given up on Release), the module's own path, and folder listings
// through an owned find handle.
#include "platform/win32/windows_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/file_system.h"
#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::TempDir;
using test::Wide;
using win32::AsWide;

// 1970-01-01 00:00 UTC as Windows writes it: 116444736000000000 ticks of 100 ns since 1601.
constexpr uint64_t kEpochTicks = 116444736000000000u;

FILETIME FileTimeOf(uint64_t nTicks) {
    return FILETIME{static_cast<DWORD>(nTicks & 0xFFFFFFFFu), static_cast<DWORD>(nTicks >> 32)};
}

uint64_t TicksOf(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

TEST(Win32Support, FileTimesConvertBothWaysAtKnownMoments) {
    // 2000-01-01 00:00 UTC is 946684800 s after 1970; 1601-01-01 is the first FILETIME.
    const struct {
        int64_t nSeconds;
        uint64_t nTicks;
    } cases[] = {
        {0, kEpochTicks},
        {946684800, kEpochTicks + 946684800ull * 10000000u},
        {-11644473600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSeconds);
        EXPECT_EQ(win32::UnixSecondsFromFileTime(FileTimeOf(c.nTicks)), c.nSeconds);
        const std::optional<FILETIME> ft = win32::FileTimeFromUnixSeconds(c.nSeconds);
        ASSERT_TRUE(ft.has_value());
        EXPECT_EQ(TicksOf(*ft), c.nTicks);
    }
    // Parts of a second are cut off, not rounded.
    EXPECT_EQ(win32::UnixSecondsFromFileTime(FileTimeOf(kEpochTicks + 9999999u)), 0);
    // The system agrees on the epoch.
    const FILETIME epoch = *win32::FileTimeFromUnixSeconds(0);
    SYSTEMTIME st{};
    ASSERT_TRUE(::FileTimeToSystemTime(&epoch, &st));
    EXPECT_EQ(st.wYear, 1970);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    // Before 1601 and beyond 64 bits of ticks there is no FILETIME.
    EXPECT_FALSE(win32::FileTimeFromUnixSeconds(-11644473601).has_value());
    EXPECT_FALSE(win32::FileTimeFromUnixSeconds(INT64_MAX / 10000000).has_value());
}

// Whether the file can be opened with no sharing, that is whether no handle to it is open.
bool NobodyHolds(const WString& strPath) {
    const win32::CHandle probe(::CreateFileW(AsWide(strPath), GENERIC_READ, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return probe.IsValid();
}

win32::CHandle OpenShared(const WString& strPath) {
    return win32::CHandle(::CreateFileW(AsWide(strPath), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(Win32Support, AHandleIsClosedOnceByWhoeverOwnsItLast) {
    TempDir dir;
    const WString strPath = Wide(dir / "held.bin");
    test::WriteFileBytes(dir / "held.bin", {1, 2, 3});
    {
        const win32::CHandle h = OpenShared(strPath);
        ASSERT_TRUE(h.IsValid());
        EXPECT_FALSE(NobodyHolds(strPath));
    }
    EXPECT_TRUE(NobodyHolds(strPath));

    win32::CHandle moved;
    {
        win32::CHandle first = OpenShared(strPath);
        moved = std::move(first);
        EXPECT_FALSE(first.IsValid());
    }
    EXPECT_FALSE(NobodyHolds(strPath));  // the move carried the handle out of the scope
    moved.Reset();
    EXPECT_TRUE(NobodyHolds(strPath));

    HANDLE hGivenUp = nullptr;
    {
        win32::CHandle h = OpenShared(strPath);
        hGivenUp = h.Release();
    }
    EXPECT_FALSE(NobodyHolds(strPath));
    ::CloseHandle(hGivenUp);
    EXPECT_TRUE(NobodyHolds(strPath));

    // A failed open holds nothing and releases nothing.
    const win32::CHandle missing = OpenShared(Wide(dir / "missing.bin"));
    EXPECT_FALSE(missing.IsValid());
}

TEST(Win32Support, ModuleFileNameIsTheProgramsOwnPath) {
    const WString strPath = win32::ModuleFileName();
    ASSERT_GT(strPath.size(), 4u);
    EXPECT_EQ(strPath.substr(strPath.size() - 4), u".exe");
    EXPECT_EQ(::GetFileAttributesW(AsWide(strPath)) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(::GetFileAttributesW(AsWide(strPath)), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Support, ListDirectoryGivesEveryNameButTheDots) {
    TempDir dir;
    test::WriteFileBytes(dir / "a.dat", {1});
    test::WriteFileBytes(dir / "存档.dat", {2});
    std::filesystem::create_directory(dir / "sub");
    std::optional<std::vector<WString>> names = ListDirectory(Wide(dir.path()));
    ASSERT_TRUE(names.has_value());
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<WString>{u"a.dat", u"sub", u"存档.dat"}));

    names = ListDirectory(Wide(dir / "sub"));
    ASSERT_TRUE(names.has_value());
    EXPECT_TRUE(names->empty());
    EXPECT_FALSE(ListDirectory(Wide(dir / "missing")).has_value());
}

}  // namespace
}  // namespace tessaly
