// The window's texts for file errors, from the string table that Tessaly.exe carries (compiled
// into this test too): the sentence for each cause and for a file that cannot be a save, naming
// the file, with the note when the backup failed.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "app/file_error_texts.h"
#include "convert/save_length_exception.h"
#include "winui/file_error_message.h"

namespace {

using tessaly::CFileException;
using tessaly::CSaveLengthException;
using tessaly::WString;

// What the window's message box says for the error.
WString WindowText(const CFileException& e) {
    return winui::FileErrorMessage(e, WindowFileErrorTextId(e));
}

TEST(WindowFileErrors, SentencesOfTheWindow) {
    const WString path = u"C:\\存档\\save.dat";
    const CFileException diskFull(CFileException::diskFull, CFileException::opWrite, path);
    const CFileException notFound(CFileException::fileNotFound, CFileException::opLength, path);
    const CFileException held(CFileException::sharingViolation, CFileException::opWrite, path);
    const CFileException backupDenied(CFileException::accessDenied, CFileException::opBackup, path);
    const CSaveLengthException tooShort(CSaveLengthException::Fault::tooShort, path);
    const CSaveLengthException tooLarge(CSaveLengthException::Fault::tooLarge, path);
    const struct {
        const CFileException* pError;
        const char16_t* expected;
    } cases[] = {
        {&diskFull, u"访问 C:\\存档\\save.dat 时磁盘已满。"},
        {&notFound, u"没有找到 C:\\存档\\save.dat。"},
        {&held, u"C:\\存档\\save.dat 正被其他程序使用，无法访问。请先关闭游戏或其他程序。"},
        {&backupDenied, u"无法创建备份，目标存档未被改动。拒绝访问 C:\\存档\\save.dat。"},
        {&tooShort, u"C:\\存档\\save.dat 不是有效的存档：文件不足 5 字节。"},
        {&tooLarge, u"C:\\存档\\save.dat 不是有效的存档：文件达到或超过 4 GiB。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowText(*c.pError), c.expected) << tessaly::Utf8FromWide(c.expected);
}

TEST(WindowFileErrors, EachCauseHasItsOwnSentenceNamingTheFileOnce) {
    // A path that holds a placeholder of its own: it is not filled in again.
    const WString path = u"C:\\100%1\\save.dat";
    std::set<WString> sentences;
    for (int cause = CFileException::none; cause <= CFileException::newFilesTaken; ++cause) {
        SCOPED_TRACE(cause);
        const WString text = WindowText(CFileException(static_cast<CFileException::Cause>(cause),
                                                       CFileException::opRead, path));
        const size_t at = text.find(path);
        ASSERT_NE(at, WString::npos) << tessaly::Utf8FromWide(text);
        EXPECT_EQ(text.find(path, at + 1), WString::npos);
        EXPECT_GT(text.size(), path.size());
        EXPECT_TRUE(sentences.insert(text).second) << tessaly::Utf8FromWide(text);
    }
}

}  // namespace
