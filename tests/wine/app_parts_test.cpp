// What the main window's commands work out on Win32: the path a field's text names, the field a
// drop lands in, and the kept saves the restore dialog lists.
#include <windows.h>
// After windows.h, whose types they use.
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/file_drop.h"
#include "app/kept_saves.h"
#include "app/path_text.h"
#include "convert/conversion.h"
#include "platform/file_system.h"
#include "tests/conversion_error.h"
#include "tests/save_fixtures.h"

namespace {

using tessaly::WString;
using tessaly::test::Bytes;
using tessaly::test::MakeSave;
using tessaly::test::PutFile;
using tessaly::test::ReadFileBytes;
using tessaly::test::TempDir;
using tessaly::test::Wide;
namespace fs = std::filesystem;

TEST(CleanPathText, TakesOffTheQuotesAndSpacesAroundAPathOnly) {
    const struct {
        const char16_t* text;
        const char16_t* path;
    } cases[] = {
        {u"\"C:\\Users\\u\\save.dat\"", u"C:\\Users\\u\\save.dat"},  // Explorer's "Copy as path"
        {u"  \"C:\\a b\\save.dat\" ", u"C:\\a b\\save.dat"},
        {u"\tC:\\a\\save.dat  ", u"C:\\a\\save.dat"},
        {u"\"C:\\a\\save.dat", u"C:\\a\\save.dat"},  // one quote, as when the end was not copied
        {u"C:\\a b\\Vantarra TC\\save.dat", u"C:\\a b\\Vantarra TC\\save.dat"},  // inner spaces
        {u"C:\\a\\save.dat", u"C:\\a\\save.dat"},
        {u" \" \" ", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanPathText(c.text), WString(c.path)) << tessaly::Utf8FromWide(c.text);
}

TEST(FieldAtOrNearest, TakesTheFieldUnderThePointOrElseTheNearest) {
    // The two path fields as the main window lays them out, in pixels.
    const std::vector<DropField> fields = {{1005, {49, 100, 659, 128}},
                                           {1007, {51, 186, 661, 214}}};
    const struct {
        POINT pt;
        int nId;
    } cases[] = {
        {{300, 110}, 1005},  // on the EN field
        {{300, 200}, 1007},  // on the TC field
        {{49, 100}, 1005},   // its top left pixel
        {{658, 213}, 1007},  // its bottom right pixel
        {{300, 20}, 1005},   // the warning above both
        {{300, 150}, 1005},  // between them, nearer the EN field
        {{300, 170}, 1007},  // between them, nearer the TC field
        {{700, 400}, 1007},  // the info text below and right
        {{10, 120}, 1005},   // left of the EN field
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldAtOrNearest(c.pt, fields), c.nId) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(FieldAtOrNearest({0, 0}, {}), 0);
}

// A drop as the shell hands it to a window: DROPFILES, then the paths, each ending in a zero,
// and one more zero.
HDROP MakeDrop(POINT pt, BOOL bNonClient, const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths)
        list += path + L'\0';
    list += L'\0';
    const size_t nBytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes);
    auto* pDrop = static_cast<DROPFILES*>(::GlobalLock(hGlobal));
    pDrop->pFiles = sizeof(DROPFILES);
    pDrop->pt = pt;
    pDrop->fNC = bNonClient;
    pDrop->fWide = TRUE;
    std::memcpy(pDrop + 1, list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(hGlobal);
    return static_cast<HDROP>(hGlobal);
}

TEST(TakeDroppedFile, GivesTheFirstFileAndThePointInClientCoordinates) {
    const std::wstring first = L"C:\\存档 e2e\\en\\save.dat";
    const DroppedFile dropped =
        TakeDroppedFile(nullptr, MakeDrop({120, 45}, FALSE, {first, L"C:\\other.dat"}));
    EXPECT_EQ(dropped.strPath, WString(first.begin(), first.end()));
    EXPECT_EQ(dropped.pt.x, 120);
    EXPECT_EQ(dropped.pt.y, 45);

    EXPECT_TRUE(TakeDroppedFile(nullptr, MakeDrop({1, 1}, FALSE, {})).strPath.empty());
}

// A folder with an EN and a TC save, the history of the test in a folder of its own.
struct Saves {
    TempDir dir;
    fs::path en = dir / "en.dat";
    fs::path tc = dir / "tc.dat";
    WString strHistory = Wide(dir / "history");
    Bytes enSave = MakeSave(tessaly::EDITION_EN, 300, 0x1234, 1);
    Bytes tcSave = MakeSave(tessaly::EDITION_TC, 280, 0x4321, 2);

    Saves() {
        PutFile(en, enSave);
        PutFile(tc, tcSave);
    }
    void Keep(const fs::path& target, const Bytes& bytes, const char16_t* command) const {
        tessaly::CBackupHistory history(strHistory);
        tessaly::test::KeepBytes(history, Wide(target), bytes, command);
    }
    std::vector<KeptSaveRow> List() const { return ListKeptSaves(Wide(en), Wide(tc), strHistory); }
    tessaly::ConversionResult ConvertEnToTc() const {
        return tessaly::ConvertSave(Wide(en), Wide(tc), tessaly::ConversionDirection::EnToTc,
                                    tessaly::test::AnswerYes(),
                                    tessaly::ConversionSettings{strHistory});
    }
};

TEST(ListKeptSaves, ListsBothFieldsHistoriesAndBackupsNewestFirst) {
    Saves s;
    const Bytes olderTc = MakeSave(tessaly::EDITION_TC, 200, 0x1111, 3);
    const Bytes strayBackup = MakeSave(tessaly::EDITION_EN, 150, 0x2222, 4);
    s.Keep(s.tc, olderTc, u"en-to-tc");
    ::Sleep(1100);  // the history records whole seconds
    s.Keep(s.en, s.enSave, u"tc-to-en");
    PutFile(s.dir / "en.dat.bak", strayBackup);
    fs::last_write_time(s.dir / "en.dat.bak",
                        fs::last_write_time(s.dir / "en.dat.bak") + std::chrono::minutes(1));

    const std::vector<KeptSaveRow> rows = s.List();
    ASSERT_EQ(rows.size(), 3u);
    // The backup file is the newest, then the EN save kept, then the TC save.
    EXPECT_EQ(rows[0].origin, KeptOrigin::BackupFile);
    EXPECT_EQ(rows[0].field, tessaly::EDITION_EN);
    EXPECT_EQ(rows[0].kept.strPath, Wide(s.dir / "en.dat.bak"));
    EXPECT_EQ(rows[0].kept.nSize, strayBackup.size());
    EXPECT_EQ(rows[0].kept.edition, tessaly::CheckedEdition::En);
    EXPECT_EQ(rows[1].origin, KeptOrigin::History);
    EXPECT_EQ(rows[1].field, tessaly::EDITION_EN);
    EXPECT_EQ(rows[1].strSave, Wide(s.en));
    EXPECT_EQ(rows[1].kept.strCommand, u"tc-to-en");
    EXPECT_EQ(ReadFileBytes(rows[1].kept.strPath), s.enSave);
    EXPECT_EQ(rows[2].field, tessaly::EDITION_TC);
    EXPECT_EQ(rows[2].strSave, Wide(s.tc));
    EXPECT_EQ(rows[2].kept.edition, tessaly::CheckedEdition::Tc);
    EXPECT_EQ(ReadFileBytes(rows[2].kept.strPath), olderTc);
    EXPECT_GT(rows[0].kept.nTime, rows[1].kept.nTime);
    EXPECT_GT(rows[1].kept.nTime, rows[2].kept.nTime);
}

TEST(ListKeptSaves, ABackupWhoseContentTheHistoryListsIsOneSave) {
    Saves s;
    const Bytes earlierBackup = MakeSave(tessaly::EDITION_TC, 260, 0x5555, 3);
    PutFile(s.dir / "tc.dat.bak", earlierBackup);
    // What a conversion keeps: the target, and the earlier backup that it replaces.
    ASSERT_EQ(s.ConvertEnToTc(), tessaly::ConversionResult::Converted);
    const std::vector<KeptSaveRow> rows = s.List();
    ASSERT_EQ(rows.size(), 2u);
    std::vector<Bytes> contents;
    for (const KeptSaveRow& row : rows) {
        EXPECT_EQ(row.field, tessaly::EDITION_TC);
        EXPECT_EQ(row.strSave, Wide(s.tc));
        contents.push_back(ReadFileBytes(row.kept.strPath));
    }
    // tc.dat.bak now holds the TC save, which the history lists already.
    EXPECT_EQ(ReadFileBytes(s.dir / "tc.dat.bak"), s.tcSave);
    EXPECT_NE(std::find(contents.begin(), contents.end(), s.tcSave), contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), earlierBackup), contents.end());
    for (const KeptSaveRow& row : rows)
        EXPECT_EQ(row.origin, ReadFileBytes(row.kept.strPath) == earlierBackup
                                  ? KeptOrigin::HistoryOfBackup
                                  : KeptOrigin::History);
}

TEST(ListKeptSaves, SavesKeptInOneSecondKeepTheHistorysOrderAcrossBothFields) {
    Saves s;
    const Bytes second = MakeSave(tessaly::EDITION_TC, 120, 0x3333, 5);
    s.Keep(s.en, s.enSave, u"tc-to-en");
    s.Keep(s.tc, s.tcSave, u"en-to-tc");
    s.Keep(s.en, second, u"restore");
    const std::vector<KeptSaveRow> rows = s.List();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(ReadFileBytes(rows[0].kept.strPath), second);
    EXPECT_EQ(ReadFileBytes(rows[1].kept.strPath), s.tcSave);
    EXPECT_EQ(rows[1].field, tessaly::EDITION_TC);
    EXPECT_EQ(ReadFileBytes(rows[2].kept.strPath), s.enSave);
}

TEST(ListKeptSaves, OneSaveInBothFieldsAndEmptyFieldsAreListedOnce) {
    Saves s;
    s.Keep(s.en, s.tcSave, u"tc-to-en");
    EXPECT_EQ(ListKeptSaves(Wide(s.en), Wide(s.en), s.strHistory).size(), 1u);
    EXPECT_EQ(ListKeptSaves(Wide(s.en), u"", s.strHistory).size(), 1u);
    EXPECT_EQ(ListKeptSaves(u"", Wide(s.en), s.strHistory).at(0).field, tessaly::EDITION_TC);
    EXPECT_TRUE(ListKeptSaves(u"", u"", s.strHistory).empty());
}

// Files of the history that no record names (the index lost a line, or another version wrote
// it): each still listed, by its own time, under the field of its edition, or both fields when
// it is neither's.
TEST(ListKeptSaves, KeptFilesThatNoRecordNamesAreListedByTheirOwnTime) {
    Saves s;
    s.Keep(s.tc, s.tcSave, u"en-to-tc");
    const Bytes lostEn = MakeSave(tessaly::EDITION_EN, 210, 0x6666, 6);
    const Bytes notASave = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    const fs::path history = fs::path(s.strHistory.begin(), s.strHistory.end());
    const fs::path lostEnFile = history / tessaly::test::KeptFileName(lostEn);
    const fs::path notASaveFile = history / tessaly::test::KeptFileName(notASave);
    PutFile(lostEnFile, lostEn);
    PutFile(notASaveFile, notASave);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(lostEnFile, now + std::chrono::hours(1));
    fs::last_write_time(notASaveFile, now - std::chrono::hours(1));

    const std::vector<KeptSaveRow> rows = s.List();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].origin, KeptOrigin::UnknownOrigin);
    EXPECT_EQ(rows[0].field, tessaly::EDITION_EN);
    EXPECT_EQ(rows[0].strSave, Wide(s.en));
    EXPECT_EQ(rows[0].kept.strPath, Wide(lostEnFile));
    EXPECT_EQ(rows[0].kept.edition, tessaly::CheckedEdition::En);
    EXPECT_EQ(rows[0].kept.nSize, lostEn.size());
    EXPECT_EQ(rows[0].kept.nTime, tessaly::QueryFileModifiedTime(Wide(lostEnFile)).value_or(0));
    EXPECT_EQ(rows[1].origin, KeptOrigin::History);
    EXPECT_EQ(rows[1].field, tessaly::EDITION_TC);
    for (size_t i : {2, 3}) {
        EXPECT_EQ(rows[i].origin, KeptOrigin::UnknownOrigin);
        EXPECT_EQ(rows[i].kept.strPath, Wide(notASaveFile));
        EXPECT_EQ(rows[i].kept.edition, tessaly::CheckedEdition::Unknown);
        EXPECT_EQ(rows[i].kept.nSize, notASave.size());
    }
    EXPECT_NE(rows[2].field, rows[3].field);
}

// After a conversion over a save whose backup held another save, the first row is the save that
// the conversion replaced, so that Enter undoes it; the backup's comes after it. Each row tells
// when its save was last written.
TEST(ListKeptSaves, FirstRowIsTheSaveTheLastConversionReplaced) {
    Saves s;
    PutFile(s.dir / "tc.dat.bak", MakeSave(tessaly::EDITION_TC, 260, 0x5555, 3));
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(30);
    fs::last_write_time(s.tc, written);
    const std::optional<int64_t> nWritten = tessaly::QueryFileModifiedTime(Wide(s.tc));
    ASSERT_EQ(s.ConvertEnToTc(), tessaly::ConversionResult::Converted);
    const std::vector<KeptSaveRow> rows = s.List();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].origin, KeptOrigin::History);
    EXPECT_EQ(ReadFileBytes(rows[0].kept.strPath), s.tcSave);
    EXPECT_EQ(rows[0].kept.nFileTime, nWritten.value_or(-1));
    EXPECT_LT(rows[0].kept.nFileTime, rows[0].kept.nTime - 29 * 3600);
    EXPECT_EQ(rows[1].origin, KeptOrigin::HistoryOfBackup);
}

// Rows that hold one content are numbered alike; a content of one row alone is not numbered.
TEST(ListKeptSaves, RowsOfTheSameContentAreMarked) {
    Saves s;
    const Bytes other = MakeSave(tessaly::EDITION_TC, 120, 0x3333, 5);
    s.Keep(s.tc, s.tcSave, u"en-to-tc");
    s.Keep(s.tc, other, u"restore");
    s.Keep(s.tc, s.tcSave, u"restore");
    s.Keep(s.en, s.enSave, u"tc-to-en");
    s.Keep(s.en, s.enSave, u"restore");
    const std::vector<KeptSaveRow> rows = s.List();
    ASSERT_EQ(rows.size(), 5u);
    std::vector<size_t> numbers;
    for (const KeptSaveRow& row : rows)
        numbers.push_back(ReadFileBytes(row.kept.strPath) == other ? 0 : row.nSameContent);
    // Newest first: the EN save twice (one content), then the TC saves (another).
    EXPECT_EQ(numbers, (std::vector<size_t>{1, 1, 2, 0, 2}));
    for (const KeptSaveRow& row : rows) {
        if (ReadFileBytes(row.kept.strPath) == other) {
            EXPECT_EQ(row.nSameContent, 0u);
        }
    }
}

}  // namespace
