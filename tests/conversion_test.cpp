// The file steps and the whole conversion on real files: results, backups, temporary files and
// what stays on disk when a step fails.
#include <gtest/gtest.h>

#include "convert/codec/codec_reference.h"
#include "convert/conversion.h"
#include "convert/save_length_exception.h"
#include "platform/file_exception.h"
#include "platform/file_system.h"
#include "tests/codec_vectors.h"
#include "tests/conversion_error.h"
#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::ConversionError;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

TEST(Conversion, CreatesMissingTargetWithoutBackupOrTemporaryFile) {
    TempDir dir;
    for (const auto& v : test::kVectors) {
        WriteFileBytes(dir / "en.dat", v.storedEn);
        fs::remove(dir / "tc.dat");
        EXPECT_TRUE(test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"),
                                    ConversionDirection::EnToTc));
        EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), v.storedTc) << "length " << v.middle.size();
        EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
        EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata"));
    }
}

TEST(Conversion, ReplacesEarlierBackupAndTemporaryFile) {
    TempDir dir;
    WriteFileBytes(dir / "tc.dat", test::LongestVector().storedTc);
    WriteFileBytes(dir / "en.dat", {1, 2, 3, 4, 5, 6, 7});
    WriteFileBytes(dir / "en.dat.bak", {9, 9});
    WriteFileBytes(dir / "en.dat.qordata", Bytes(100, 7));
    test::Converted(Wide(dir / "tc.dat"), Wide(dir / "en.dat"), ConversionDirection::TcToEn);
    EXPECT_EQ(ReadFileBytes(dir / "en.dat"), test::LongestVector().storedEn);
    EXPECT_EQ(ReadFileBytes(dir / "en.dat.bak"), (Bytes{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(fs::exists(dir / "en.dat.qordata"));
}

TEST(Conversion, ThereAndBackRestoresTheSaveAndKeepsItsBackup) {
    TempDir dir;
    const fs::path en = dir / "英文版 存档" / "save.dat";
    const fs::path tc = dir / "Vantarra TC" / "繁中 save.dat";
    fs::create_directories(en.parent_path());
    fs::create_directories(tc.parent_path());
    WriteFileBytes(en, test::LongestVector().storedEn);
    test::Converted(Wide(en), Wide(tc), ConversionDirection::EnToTc);
    EXPECT_EQ(ReadFileBytes(tc), test::LongestVector().storedTc);
    test::Converted(Wide(tc), Wide(en), ConversionDirection::TcToEn);
    EXPECT_EQ(ReadFileBytes(en), test::LongestVector().storedEn);
    EXPECT_EQ(ReadFileBytes(fs::path(en) += ".bak"), test::LongestVector().storedEn);
}

TEST(Conversion, SamePathForBothSavesConvertsInPlaceAfterBackup) {
    TempDir dir;
    WriteFileBytes(dir / "save.dat", test::LongestVector().storedEn);
    test::Converted(Wide(dir / "save.dat"), Wide(dir / "save.dat"), ConversionDirection::EnToTc);
    EXPECT_EQ(ReadFileBytes(dir / "save.dat"), test::LongestVector().storedTc);
    EXPECT_EQ(ReadFileBytes(dir / "save.dat.bak"), test::LongestVector().storedEn);
    EXPECT_FALSE(fs::exists(dir / "save.dat.qordata"));
}

// A save long enough to be read by two threads and swept in many blocks, of an odd length, against
// the reference passes one after another on a copy.
TEST(Conversion, LargeSaveConvertsByteForByte) {
    TempDir dir;
    const uint32_t length = (9u << 20) + 3;
    Bytes source(length);
    uint32_t x = 2024;
    for (auto& b : source)
        b = static_cast<unsigned char>((x = x * 1664525u + 1013904223u) >> 24);
    Bytes expected = source;
    reference::OuterPass(expected.data(), length, FactsOf(EDITION_EN).outer);
    reference::InnerPass(expected.data(), length);
    const Bytes plain = expected;
    reference::InnerPass(expected.data(), length);
    const uint16_t checksum = reference::Checksum(expected.data(), length);
    expected[0] = static_cast<unsigned char>(checksum);
    expected[1] = static_cast<unsigned char>(checksum >> 8);
    reference::OuterPass(expected.data(), length, FactsOf(EDITION_TC).outer);
    ASSERT_NE(plain, source);

    WriteFileBytes(dir / "en.dat", source);
    WriteFileBytes(dir / "tc.dat", plain);  // any content: it goes to the backup
    EXPECT_TRUE(
        test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc));
    EXPECT_TRUE(ReadFileBytes(dir / "tc.dat") == expected);
    EXPECT_TRUE(ReadFileBytes(dir / "tc.dat.bak") == plain);
    EXPECT_EQ(CheckSaveFile(Wide(dir / "tc.dat")).edition, CheckedEdition::Tc);
}

// What each failure leaves on disk: the source is never changed, and the target is either
// unchanged or its former content is in the backup.
TEST(ConversionFailure, MissingSourceNamesSourceAndChangesNothing) {
    TempDir dir;
    const Bytes target{5, 4, 3, 2, 1, 0};
    WriteFileBytes(dir / "tc.dat", target);
    const CFileException e =
        ConversionError(dir / "missing.dat", dir / "tc.dat", ConversionDirection::EnToTc);
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, Wide(dir / "missing.dat"));
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), target);
    EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
    EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata"));
}

TEST(ConversionFailure, SourceTooShortStopsBeforeTheTargetIsTouched) {
    TempDir dir;
    for (const Bytes& source : {Bytes{}, Bytes{1}, Bytes{1, 2, 3, 4}}) {
        WriteFileBytes(dir / "en.dat", source);
        WriteFileBytes(dir / "tc.dat", test::LongestVector().storedTc);
        try {
            test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"),
                            ConversionDirection::EnToTc);
            ADD_FAILURE() << source.size() << " bytes were converted";
        } catch (const CSaveLengthException& e) {
            EXPECT_EQ(e.m_fault, CSaveLengthException::Fault::tooShort);
            EXPECT_EQ(e.m_strFileName, Wide(dir / "en.dat"));
        }
        EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), test::LongestVector().storedTc);
        EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
        EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata"));
    }
}

TEST(ConversionFailure, FailedBackupStopsBeforeTheTargetIsTouched) {
    TempDir dir;
    WriteFileBytes(dir / "en.dat", test::LongestVector().storedEn);
    WriteFileBytes(dir / "tc.dat", {1, 2, 3, 4, 5, 6});
    fs::create_directory(dir / "tc.dat.bak");  // a folder where the backup must go
    const CFileException e =
        ConversionError(dir / "en.dat", dir / "tc.dat", ConversionDirection::EnToTc);
    EXPECT_EQ(e.m_operation, CFileException::opBackup);
    EXPECT_EQ(e.m_strFileName, Wide(dir / "tc.dat.bak"));
    EXPECT_EQ(e.m_cause, CFileException::isFolder);
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata"));
}

TEST(ConversionFailure, TargetThatIsAFolderIsRefusedAtTheBackup) {
    TempDir dir;
    WriteFileBytes(dir / "en.dat", test::LongestVector().storedEn);
    fs::create_directory(dir / "tc.dat");
    const CFileException e =
        ConversionError(dir / "en.dat", dir / "tc.dat", ConversionDirection::EnToTc);
    EXPECT_EQ(e.m_operation, CFileException::opBackup);
    EXPECT_EQ(e.m_strFileName, Wide(dir / "tc.dat"));
    EXPECT_TRUE(fs::is_directory(dir / "tc.dat"));
    EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata"));
    EXPECT_EQ(ReadFileBytes(dir / "en.dat"), test::LongestVector().storedEn);
}

TEST(ConversionFailure, FolderInPlaceOfTheTemporaryFileIsRefusedBeforeAnyChange) {
    TempDir dir;
    WriteFileBytes(dir / "en.dat", test::LongestVector().storedEn);
    WriteFileBytes(dir / "tc.dat", {1, 2, 3, 4, 5, 6});
    fs::create_directory(dir / "tc.dat.qordata");
    const CFileException e =
        ConversionError(dir / "en.dat", dir / "tc.dat", ConversionDirection::EnToTc);
    EXPECT_EQ(e.m_operation, CFileException::opOpen);
    EXPECT_EQ(e.m_strFileName, Wide(dir / "tc.dat.qordata"));
    EXPECT_EQ(e.m_cause, CFileException::isFolder);
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
}

// The words a user reads are each program's own (the window's string table, the command line's
// messages); the error itself gives a technical line for logs.
TEST(FileError, TechnicalLineNamesOperationFileCauseAndSystemCode) {
    const struct {
        CFileException::Cause cause;
        CFileException::Operation operation;
        int32_t lOsError;
        const char* expected;
    } cases[] = {
        {CFileException::diskFull, CFileException::opWrite, 28,
         "write C:\\存档\\save.dat: diskFull (system error 28)"},
        {CFileException::fileNotFound, CFileException::opLength, 0,
         "length C:\\存档\\save.dat: fileNotFound"},
        {CFileException::sharingViolation, CFileException::opBackup, 32,
         "backup C:\\存档\\save.dat: sharingViolation (system error 32)"},
        {CFileException::fileExists, CFileException::opRename, 0,
         "rename C:\\存档\\save.dat: fileExists"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CFileException(c.cause, c.operation, u"C:\\存档\\save.dat", c.lOsError).what(),
                     c.expected);
}

// A rename whose file went (another program removed it) names that file, not the name it was to
// take, which is there and fine.
TEST(FileError, RenameOfAFileThatWentNamesItNotItsDestination) {
    TempDir dir;
    WriteFileBytes(dir / "save.dat", {1, 2, 3});
    try {
        ReplaceFileWith(Wide(dir / "save.dat.~0a1b2c"), Wide(dir / "save.dat"));
        ADD_FAILURE() << "the rename of a missing file went through";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, Wide(dir / "save.dat.~0a1b2c"));
    }
    EXPECT_EQ(ReadFileBytes(dir / "save.dat"), (Bytes{1, 2, 3}));
}

TEST(FileError, SaveLengthFaultsAreFileErrorsNamingTheFile) {
    const struct {
        uint64_t nLength;
        bool bRefused;
        CSaveLengthException::Fault fault;
    } cases[] = {
        {0, true, CSaveLengthException::Fault::tooShort},
        {4, true, CSaveLengthException::Fault::tooShort},
        {5, false, {}},
        {UINT32_MAX, false, {}},
        {uint64_t{UINT32_MAX} + 1, true, CSaveLengthException::Fault::tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nLength);
        try {
            CheckSaveLength(u"/s/save.dat", c.nLength);
            EXPECT_FALSE(c.bRefused);
        } catch (const CFileException& e) {
            ASSERT_TRUE(c.bRefused);
            const auto* pLength = dynamic_cast<const CSaveLengthException*>(&e);
            ASSERT_NE(pLength, nullptr);
            EXPECT_EQ(pLength->m_fault, c.fault);
            EXPECT_EQ(e.m_strFileName, u"/s/save.dat");
            EXPECT_EQ(e.m_operation, CFileException::opLength);
        }
    }
}

}  // namespace
}  // namespace tessaly
