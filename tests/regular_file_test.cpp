// Opening only regular files: what stands at a path instead is named, and a path that cannot be
// opened keeps its own cause.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "platform/regular_file.h"
#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::TempDir;
using test::Wide;

TEST(OpenRegularFile, OpensRegularFilesAndNamesEverythingElse) {
    TempDir dir;
    test::WriteFileBytes(dir / "file.bin", {1, 2, 3});
#ifdef _WIN32
    const WString device = u"NUL";
#else
    const WString device = u"/dev/null";
#endif
    struct Case {
        WString strPath;
        bool bOpens;
        SpecialFile kind;
        CFileException::Cause cause;  // for a path that cannot be opened
    };
    const Case cases[] = {
        {Wide(dir / "file.bin"), true, SpecialFile::none, CFileException::none},
        {Wide(dir.path()), false, SpecialFile::folder, CFileException::none},
        {device, false, SpecialFile::device, CFileException::none},
        {Wide(dir / "missing.bin"), false, SpecialFile::none, CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.strPath));
        CFile file;
        SpecialFile kind = SpecialFile::other;
        CFileException error(CFileException::none, CFileException::opOpen, u"");
        EXPECT_EQ(OpenRegularFile(file, c.strPath, &kind, &error), c.bOpens);
        EXPECT_EQ(kind, c.kind);
        if (c.bOpens) {
            Bytes bytes(8);
            EXPECT_EQ(file.Read(bytes.data(), 8), 3u);
            EXPECT_EQ(bytes[2], 3);
        } else if (c.kind == SpecialFile::none) {
            EXPECT_EQ(error.m_cause, c.cause);
            EXPECT_EQ(error.m_strFileName, c.strPath);
        }
    }
}

#ifdef _WIN32
// A named pipe whose server never writes: a reader that took it for a file would wait forever.
TEST(OpenRegularFile, NamedPipeIsRefused) {
    const wchar_t* name = L"\\\\.\\pipe\\tessaly-regular-file-test";
    const HANDLE server =
        ::CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 512, 512, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
    CFile file;
    SpecialFile kind = SpecialFile::none;
    EXPECT_FALSE(OpenRegularFile(file, reinterpret_cast<const char16_t*>(name), &kind));
    EXPECT_EQ(kind, SpecialFile::fifo);
    ::CloseHandle(server);
}
#endif

}  // namespace
}  // namespace tessaly
