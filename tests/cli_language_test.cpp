// tessaly-cli in the player's language: the language of the system, the message table, file
// errors, and what each command prints in English and in Chinese.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "convert/backup_history.h"
#include "convert/conversion.h"
#include "convert/save_length_exception.h"
#include "platform/file_system.h"
#include "tests/codec_vectors.h"
#include "tests/save_fixtures.h"
#include "tools/cli/cli.h"
#include "tools/cli/file_error_text.h"
#include "tools/cli/language.h"
#include "tools/cli/messages.h"
#include "tools/cli/paste_command.h"
#include "tools/cli/refusal_text.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {
namespace {

using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

// Where each edition's save lies below the documents folder, as the player's game keeps it.
constexpr char16_t kSaveBelowDocumentsEn[] = u"\\Morkessa\\Skyreach\\Savedata\\save.dat";
constexpr char16_t kSaveBelowDocumentsTc[] = u"\\Morkessa\\Vantarra TC\\Savedata\\save.dat";

// The player's language for the scope, picked as the program picks it at start: on POSIX
// systems through LC_ALL, the locale variable that wins; English again afterwards.
class PlayerLanguage {
  public:
    explicit PlayerLanguage(Language language)
#ifndef _WIN32
        : m_lcAll("LC_ALL", language == Language::Chinese ? "zh_CN.UTF-8" : "en_US.UTF-8") {
        SetLanguage(DetectLanguage());
#else
    {
        SetLanguage(language);
#endif
        EXPECT_EQ(CurrentLanguage(), language);
    }
    ~PlayerLanguage() {
        SetLanguage(Language::English);
    }

  private:
#ifndef _WIN32
    test::ScopedEnv m_lcAll;
#endif
};

// Microsoft's language identifiers: primary language in the low 10 bits, LANG_CHINESE = 0x04.
TEST(CliLanguage, ChineseForEveryChineseUiLanguage) {
    const struct {
        uint16_t langId;
        Language expected;
    } cases[] = {
        {0x0804, Language::Chinese},  // zh-CN
        {0x0404, Language::Chinese},  // zh-TW
        {0x0C04, Language::Chinese},  // zh-HK
        {0x1004, Language::Chinese},  // zh-SG
        {0x1404, Language::Chinese},  // zh-MO
        {0x7C04, Language::Chinese},  // zh-Hant
        {0x0004, Language::Chinese},  // zh-Hans
        {0x0409, Language::English},  // en-US
        {0x0411, Language::English},  // ja-JP
        {0x0412, Language::English},  // ko-KR
        {0x0407, Language::English},  // de-DE
        {0x0000, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromUiLanguage(c.langId), c.expected) << std::hex << c.langId;
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty wins; on POSIX systems
// the language of the program is the one of its environment.
TEST(CliLanguage, LocaleVariablesInPosixOrder) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {"", "", "", Language::English},
        {"zh_CN.UTF-8", nullptr, nullptr, Language::Chinese},
        {nullptr, "zh_TW.Big5", "en_US.UTF-8", Language::Chinese},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
        {"", "", "zh", Language::Chinese},
        {"POSIX", nullptr, "zh_CN", Language::English},
        {nullptr, nullptr, "fr_FR", Language::English},
        {"zh_SG", "", "en_US.UTF-8", Language::Chinese},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-")
                     << " " << (c.lang ? c.lang : "-"));
        EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
#ifndef _WIN32
        const test::ScopedEnv lcAll("LC_ALL", c.lcAll), lcMessages("LC_MESSAGES", c.lcMessages),
            lang("LANG", c.lang);
        EXPECT_EQ(DetectLanguage(), c.expected);
#endif
    }
}

// The %N placeholders of a text.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(text.substr(i, 2));
    }
    return found;
}

bool HasChinese(const std::string& utf8) {
    // Lead bytes of U+3000 to U+9FFF, where the CJK characters and punctuation are.
    for (unsigned char c : utf8) {
        if (c >= 0xE3 && c <= 0xE9)
            return true;
    }
    return false;
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// Part of a word or a name: a command such as tessaly-cli is not an English word.
bool IsWordChar(char c) {
    return IsLower(c) || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '/';
}

// Four lowercase English words in a row: a sentence that was left untranslated.
bool HasEnglishSentence(const std::string& text) {
    int words = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && IsLower(text[i]))
            ++i;
        const bool word = i > start && (start == 0 || !IsWordChar(text[start - 1])) &&
                          (i == text.size() || !IsWordChar(text[i]));
        words = word ? words + 1 : 0;
        if (words == 4)
            return true;
        if (!word || i == text.size() || text[i] != ' ')
            words = 0;
        i = i > start ? i + (i < text.size() && text[i] == ' ' ? 1 : 0) : i + 1;
    }
    return false;
}

TEST(CliMessages, EveryMessageInBothLanguagesWithTheSamePlaceholders) {
    for (size_t i = 0; i < static_cast<size_t>(MessageId::Count); ++i) {
        const Message& m = kMessages[i];
        SCOPED_TRACE(testing::Message() << "message " << i << ": " << m.szEnglish);
        EXPECT_EQ(static_cast<size_t>(m.id), i);
        ASSERT_NE(m.szEnglish, nullptr);
        ASSERT_NE(m.szChinese, nullptr);
        EXPECT_FALSE(HasChinese(m.szEnglish));
        EXPECT_TRUE(HasChinese(m.szChinese));
        EXPECT_FALSE(HasEnglishSentence(m.szChinese));
        // A translation may use a placeholder more or fewer times, but not drop or add one.
        const std::multiset<std::string> english = Placeholders(m.szEnglish);
        const std::multiset<std::string> chinese = Placeholders(m.szChinese);
        EXPECT_EQ(std::set<std::string>(english.begin(), english.end()),
                  std::set<std::string>(chinese.begin(), chinese.end()));
    }
}

TEST(CliMessages, CompletionIsTheWindowsTextInChinese) {
    const PlayerLanguage chinese(Language::Chinese);
    EXPECT_EQ(Msg(MessageId::ConversionComplete), ConsoleText(kCompletionMessage));
}

TEST(CliMessages, PlaceholdersAreFilledInOnePass) {
    // A path may itself hold "%2" or "%1": it is not filled in again.
    EXPECT_EQ(FillPlaceholders("%2 then %1", {"/a/%2", "/b/%1"}), "/b/%1 then /a/%2");
    EXPECT_EQ(FillPlaceholders("100% of %1, %3 left", {"x"}), "100% of x, %3 left");
    EXPECT_EQ(FillPlaceholders("%1%1", {"ab"}), "abab");
    EXPECT_EQ(FillPlaceholders("ends with %", {"x"}), "ends with %");
}

TEST(CliFileErrors, EachCauseNamesTheFileOnceInBothLanguages) {
    const std::string path = "/games/save %2 %1.dat";
    for (int cause = CFileException::none; cause <= CFileException::readOnlyFileSystem; ++cause) {
        const CFileException e(static_cast<CFileException::Cause>(cause), CFileException::opRead,
                               WideFromUtf8(path));
        SCOPED_TRACE(cause);
        for (const Language language : {Language::English, Language::Chinese}) {
            const PlayerLanguage set(language);
            const std::string text = FileErrorText(e);
            const size_t at = text.find(path);
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_EQ(text.find(path, at + 1), std::string::npos) << text;
            EXPECT_EQ(HasChinese(text), language == Language::Chinese) << text;
        }
    }
}

TEST(CliFileErrors, TextsInBothLanguages) {
    const CFileException notFound(CFileException::fileNotFound, CFileException::opOpen,
                                  u"/s/save.dat");
    const CFileException held(CFileException::sharingViolation, CFileException::opWrite,
                              u"/s/save.dat");
    const CFileException backupDiskFull(CFileException::diskFull, CFileException::opBackup,
                                        u"/s/save.dat");
    const CSaveLengthException tooShort(CSaveLengthException::Fault::tooShort, u"/s/save.dat");
    const CSaveLengthException tooLarge(CSaveLengthException::Fault::tooLarge, u"/s/save.dat");
    const struct {
        const CFileException* pError;
        const char* english;
        const char* chinese;
    } cases[] = {
        {&notFound, "/s/save.dat was not found.", "没有找到 /s/save.dat。"},
        {&held,
         "/s/save.dat is in use by another program and cannot be accessed. Close the game or "
         "the other program first.",
         "/s/save.dat 正被其他程序使用，无法访问。请先关闭游戏或其他程序。"},
        {&backupDiskFull,
         "The backup could not be made; the target save was not changed. The disk was full "
         "while accessing /s/save.dat.",
         "无法创建备份，目标存档未被改动。访问 /s/save.dat 时磁盘已满。"},
        {&tooShort, "/s/save.dat is not a valid save: the file is shorter than 5 bytes.",
         "/s/save.dat 不是有效的存档：文件不足 5 字节。"},
        {&tooLarge, "/s/save.dat is not a valid save: the file is 4 GiB or larger.",
         "/s/save.dat 不是有效的存档：文件达到或超过 4 GiB。"},
    };
    for (const auto& c : cases) {
        {
            const PlayerLanguage english(Language::English);
            EXPECT_EQ(FileErrorText(*c.pError), c.english);
        }
        const PlayerLanguage chinese(Language::Chinese);
        EXPECT_EQ(FileErrorText(*c.pError), c.chinese);
    }
}

constexpr char kUsageEn[] =
    "usage:\n"
    "  tessaly-cli en-to-tc [--force] [SOURCE TARGET]\n"
    "  tessaly-cli tc-to-en [--force] [SOURCE TARGET]\n"
    "  tessaly-cli check [--verbose] [--json] SAVE\n"
    "  tessaly-cli locate [--json]\n"
    "  tessaly-cli restore TARGET|en|tc [--from KEPT]\n"
    "  tessaly-cli history [TARGET|en|tc] [--json]\n"
    "  tessaly-cli COMMAND --help\n"
    "  tessaly-cli --help | --version\n";

// The same lines under the Chinese heading.
std::string UsageZh() {
    return "用法：" + std::string(kUsageEn).substr(6);
}

// A folder of saves for the commands, and the expected texts with its paths filled in:
// <P:name> the path of a file in it, <Q:name> that path quoted for the shell, <W> the EN save
// in its documents folder, <WT> the TC save's place there, <T> the EN save's local time, <U> the
// usage in the case's language, <H> the backup history's folder, <A:name> the absolute path that
// the history records for a file in the folder, <K:name> the newest save kept from that file in
// the history and <KT:name> its local time.
class SaveFolder {
  public:
    SaveFolder() {
        test::WriteFileBytes(m_dir / "en.dat", test::LongestVector().storedEn);
        test::WriteFileBytes(m_dir / "tc.dat", test::LongestVector().storedTc);
        test::Bytes damaged = test::LongestVector().storedTc;
        damaged[7] ^= 0x20;
        test::WriteFileBytes(m_dir / "bad.dat", damaged);
        test::WriteFileBytes(m_dir / "short.dat", {1, 2, 3, 4});
        // For restore: a converted save and its backup; a backup alone; a folder in a save's
        // place; a save whose swap name is taken.
        test::WriteFileBytes(m_dir / "r.dat", {'n', 'e', 'w'});
        test::WriteFileBytes(m_dir / "r.dat.bak", {'o', 'l', 'd'});
        test::WriteFileBytes(m_dir / "gone.dat.bak", {'o', 'l', 'd'});
        fs::create_directory(m_dir / "folder.dat");
        test::WriteFileBytes(m_dir / "folder.dat.bak", {'o', 'l', 'd'});
        for (const char* name : {"s.dat", "s.dat.bak", "s.dat.swap"})
            test::WriteFileBytes(m_dir / name, {'s'});
        // A whole EN save under the names of a target's backup and temporary file.
        test::WriteFileBytes(m_dir / "t.dat.bak", test::LongestVector().storedEn);
        test::WriteFileBytes(m_dir / "t.dat.qordata", test::LongestVector().storedEn);
        m_documents = Wide(m_dir / "documents");
        // On POSIX systems the suffix's backslashes are part of one file name: it is found all
        // the same, as the documents folder of Windows is looked in with them.
        test::PutFile(fs::path(m_documents + kSaveBelowDocumentsEn),
                      test::MakeSave(EDITION_EN, 40, 1, 1));
    }

    SearchRoots DocumentsRoots() const { return {m_documents, u"", u""}; }

    std::string Expand(const std::string& text, Language language) const {
        std::string out;
        size_t i = 0;
        while (i < text.size()) {
            const size_t open = text.find('<', i);
            const size_t close = text.find('>', open);
            if (open == std::string::npos || close == std::string::npos) {
                out += text.substr(i);
                break;
            }
            out += text.substr(i, open - i);
            const std::string token = text.substr(open + 1, close - open - 1);
            i = close + 1;
            const WString save = m_documents + kSaveBelowDocumentsEn;
            if (token == "W") {
                out += Utf8FromWide(save);
            } else if (token == "WT") {
                out += Utf8FromWide(m_documents + kSaveBelowDocumentsTc);
            } else if (token == "H") {
                out += Utf8FromWide(CBackupHistory().Folder());
            } else if (token.rfind("A:", 0) == 0) {
                out += Utf8FromWide(AbsoluteSavePath(Wide(m_dir / token.substr(2))));
            } else if (token.rfind("K:", 0) == 0 || token.rfind("KT:", 0) == 0) {
                const size_t colon = token.find(':');
                const std::vector<KeptSave> kept =
                    CBackupHistory().List(Wide(m_dir / token.substr(colon + 1)));
                EXPECT_FALSE(kept.empty()) << token;
                if (!kept.empty())
                    out += colon == 1 ? Utf8FromWide(kept[0].strPath) : Iso8601Local(kept[0].nTime);
            } else if (token == "T") {
                const std::optional<int64_t> seconds = QueryFileModifiedTime(save);
                EXPECT_TRUE(seconds.has_value());
                out += LocalTime(seconds.value_or(0));
            } else if (token == "U") {
                out += language == Language::Chinese ? UsageZh() : kUsageEn;
            } else if (token.rfind("P:", 0) == 0 || token.rfind("Q:", 0) == 0) {
                const std::string path = (m_dir / token.substr(2)).u8string();
                out += token[0] == 'Q' ? ShellQuote(path) : path;
            } else {
                out += "<" + token + ">";
            }
        }
        return out;
    }

  private:
    TempDir m_dir;
    WString m_documents;
};

// What each command prints, in English and in Chinese.
TEST(CliMessages, CommandsSpeakThePlayersLanguage) {
    const struct {
        std::vector<std::string> args;
        bool bDocuments;  // looks for saves in the folder's documents folder
        int code;
        const char* outEn;
        const char* errEn;
        const char* outZh;
        const char* errZh;
    } cases[] = {
        {{"check", "<P:en.dat>"},
         false,
         0,
         "This is a whole save of the English edition (EN).\n"
         "To play it in the Traditional Chinese edition (TC), convert it with:\n"
         "  tessaly-cli en-to-tc <Q:en.dat> TC_SAVE\n"
         "where TC_SAVE is the save of the Traditional Chinese edition (TC) to write "
         "(tessaly-cli locate shows where it is).\n",
         "",
         "这是英文版（EN）的完整存档。\n"
         "要在繁体中文版（TC）中使用，请用以下命令转换：\n"
         "  tessaly-cli en-to-tc <Q:en.dat> TC_SAVE\n"
         "其中 TC_SAVE 是要写入的繁体中文版（TC）存档（tessaly-cli locate 可以找出它的位置）。\n",
         ""},
        {{"check", "<P:tc.dat>", "--verbose"},
         false,
         0,
         "This is a whole save of the Traditional Chinese edition (TC).\n"
         "To play it in the English edition (EN), convert it with:\n"
         "  tessaly-cli tc-to-en <Q:tc.dat> EN_SAVE\n"
         "where EN_SAVE is the save of the English edition (EN) to write (tessaly-cli locate "
         "shows where it is).\n"
         "Details:\n"
         "  length 21 bytes, key 0xBEEF\n"
         "  EN layer: checksum does not match, check byte matches\n"
         "  TC layer: checksum matches, check byte matches\n",
         "",
         "这是繁体中文版（TC）的完整存档。\n"
         "要在英文版（EN）中使用，请用以下命令转换：\n"
         "  tessaly-cli tc-to-en <Q:tc.dat> EN_SAVE\n"
         "其中 EN_SAVE 是要写入的英文版（EN）存档（tessaly-cli locate 可以找出它的位置）。\n"
         "技术细节：\n"
         "  长度 21 字节，密钥 0xBEEF\n"
         "  EN 外层：校验和不符，校验字节相符\n"
         "  TC 外层：校验和相符，校验字节相符\n",
         ""},
        // A flipped payload bit: the sums no longer fit (the save check's Python model).
        {{"check", "--verbose", "<P:bad.dat>"},
         false,
         1,
         "This is not a whole save of either edition: it is damaged, or not a save of this "
         "game.\n"
         "Do not convert it.\n"
         "If a conversion wrote it, this brings back the save it replaced:\n"
         "  tessaly-cli restore <Q:bad.dat>\n"
         "Details:\n"
         "  length 21 bytes, key 0xBEEF\n"
         "  EN layer: checksum does not match, check byte does not match\n"
         "  TC layer: checksum does not match, check byte does not match\n",
         "",
         "这不是任何一个版本的完整存档：文件已损坏，或者不是本游戏的存档。请不要转换它。\n"
         "如果它是转换时写入的，以下命令可以找回被它替换的存档：\n"
         "  tessaly-cli restore <Q:bad.dat>\n"
         "技术细节：\n"
         "  长度 21 字节，密钥 0xBEEF\n"
         "  EN 外层：校验和不符，校验字节不符\n"
         "  TC 外层：校验和不符，校验字节不符\n",
         ""},
        {{"check", "<P:short.dat>"},
         false,
         1,
         "",
         "<P:short.dat> is not a valid save: the file is shorter than 5 bytes.\n",
         "",
         "<P:short.dat> 不是有效的存档：文件不足 5 字节。\n"},
        {{"check", "<P:none.dat>"},
         false,
         1,
         "",
         "<P:none.dat> was not found.\n",
         "",
         "没有找到 <P:none.dat>。\n"},
        {{"check"},
         false,
         2,
         "",
         "tessaly-cli: check takes one SAVE\n<U>",
         "",
         "tessaly-cli: check 需要一个 SAVE\n<U>"},
        {{"check", "<P:en.dat>", "--force"},
         false,
         2,
         "",
         "tessaly-cli: check does not take --force\n<U>",
         "",
         "tessaly-cli: check 不接受 --force\n<U>"},
        {{"locate", "<P:en.dat>"},
         false,
         2,
         "",
         "tessaly-cli: locate takes no paths\n<U>",
         "",
         "tessaly-cli: locate 不接受路径\n<U>"},
        {{"locate"},
         false,
         1,
         "No save was found: there is no documents folder to look in (no Wine or Proton prefix "
         "was found).\n",
         "",
         "没有找到存档：没有可以查找的“文档”文件夹（没有找到 Wine 或 Proton 前缀）。\n",
         ""},
        {{"locate"},
         true,
         0,
         "Save of the English edition (EN):\n"
         "  <W>\n"
         "  40 bytes, modified <T>\n"
         "  a whole save of this edition\n",
         "",
         "英文版（EN）存档：\n"
         "  <W>\n"
         "  40 字节，修改于 <T>\n"
         "  是这个版本的完整存档\n",
         ""},
        {{"undo"},
         false,
         2,
         "",
         "tessaly-cli: unknown command 'undo'\n<U>",
         "",
         "tessaly-cli: 未知命令“undo”\n<U>"},
        {{},
         false,
         2,
         "",
         "tessaly-cli: no command given\n<U>",
         "",
         "tessaly-cli: 没有给出命令\n<U>"},
    };
    const SaveFolder folder;
    for (const auto& c : cases) {
        for (const Language language : {Language::English, Language::Chinese}) {
            const bool zh = language == Language::Chinese;
            std::vector<WString> args;
            for (const std::string& arg : c.args)
                args.push_back(WideFromUtf8(folder.Expand(arg, language)));
            SCOPED_TRACE(testing::Message()
                         << (zh ? "Chinese: " : "English: ") << (c.args.empty() ? "" : c.args[0])
                         << " " << (c.args.size() > 1 ? c.args[1] : ""));
            const PlayerLanguage set(language);
            std::ostringstream out, err;
            const int code =
                cli::Run(args, out, err, c.bDocuments ? folder.DocumentsRoots() : SearchRoots{});
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(out.str(), folder.Expand(zh ? c.outZh : c.outEn, language));
            EXPECT_EQ(err.str(), folder.Expand(zh ? c.errZh : c.errEn, language));
        }
    }
}

// What a conversion, a restore and the history print, refusals and file errors included, in
// English and in Chinese; each case in a folder of its own, after the command in before (when
// there is one) has run.
TEST(CliMessages, ConversionRestoreAndHistorySpeakThePlayersLanguage) {
    const char* const kCompletionEn =
        "Conversion complete!\n"
        "Load the save in the game right away, and if anything is wrong, restore it at once!\n";
    const char* const kCompletionZh = "转换完成！\n请立即进游戏尝试读取，如有问题请立即还原！\n";
    const char* const kNoPrefixEn =
        "No save was found: there is no documents folder to look in (no Wine or Proton prefix "
        "was found).\n";
    const char* const kNoPrefixZh =
        "没有找到存档：没有可以查找的“文档”文件夹（没有找到 Wine 或 Proton 前缀）。\n";
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> args;
        bool bDocuments;  // looks for saves in the folder's documents folder
        int code;
        std::string outEn, errEn, outZh, errZh;
    } cases[] = {
        // Conversions
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:new.dat>"},
         false,
         0,
         kCompletionEn,
         "",
         kCompletionZh,
         ""},
        {{},
         {"tc-to-en", "<P:en.dat>", "<P:new.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:en.dat> is a save of the English edition (EN), not of the Traditional "
         "Chinese edition (TC): are SOURCE and TARGET swapped?\n"
         "Nothing was changed. To convert it all the same, add --force.\n",
         "",
         "tessaly-cli: <P:en.dat> 是英文版（EN）的存档，不是繁体中文版（TC）的存档：SOURCE 和 "
         "TARGET 是否写反了？\n"
         "没有做任何改动。如果仍要转换，请加上 --force。\n"},
        // The sums of the flipped bit as check --verbose reports them (the save check's model).
        {{},
         {"en-to-tc", "--force", "<P:bad.dat>", "<P:new.dat>"},
         false,
         0,
         kCompletionEn,
         "tessaly-cli: <P:bad.dat> is not a whole save of the English edition (EN) (checksum does "
         "not match, check byte does not match); converting it all the same (--force).\n",
         kCompletionZh,
         "tessaly-cli: <P:bad.dat> 不是英文版（EN）的完整存档（校验和不符，校验字节不符）；"
         "仍然照样转换（--force）。\n"},
        {{},
         {"tc-to-en", "<P:none.dat>", "<P:new.dat>"},
         false,
         1,
         "",
         "<P:none.dat> was not found.\n",
         "",
         "没有找到 <P:none.dat>。\n"},
        {{},
         {"en-to-tc", "<P:short.dat>", "<P:new.dat>"},
         false,
         1,
         "",
         "<P:short.dat> is not a valid save: the file is shorter than 5 bytes.\n",
         "",
         "<P:short.dat> 不是有效的存档：文件不足 5 字节。\n"},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:folder.dat>"},
         false,
         1,
         "",
         "The backup could not be made; the target save was not changed. <P:folder.dat> is a "
         "folder, not a file.\n",
         "",
         "无法创建备份，目标存档未被改动。<P:folder.dat> 是文件夹，不是文件。\n"},
        {{},
         {"en-to-tc", "<P:t.dat.bak>", "<P:t.dat>"},
         false,
         1,
         "",
         "tessaly-cli: the source is the target's backup <P:t.dat.bak>, which the conversion "
         "replaces. To bring it back, use 'tessaly-cli restore TARGET'; to convert it, copy it "
         "elsewhere first. Nothing was changed.\n",
         "",
         "tessaly-cli: 源存档是目标的备份 <P:t.dat.bak>，转换会替换它。要还原它，请用"
         "“tessaly-cli restore TARGET”；要转换它，请先把它复制到别处。没有做任何改动。\n"},
        {{},
         {"en-to-tc", "<P:t.dat.qordata>", "<P:t.dat>"},
         false,
         1,
         "",
         "tessaly-cli: the source is the target's temporary file <P:t.dat.qordata>, which the "
         "conversion replaces and deletes; copy it elsewhere first. Nothing was changed.\n",
         "",
         "tessaly-cli: 源存档是目标的临时文件 <P:t.dat.qordata>，转换会替换并删除它；"
         "请先把它复制到别处。没有做任何改动。\n"},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:none/new.dat>"},
         false,
         1,
         "",
         "tessaly-cli: the target's folder <P:none> does not exist. Nothing was changed.\n",
         "",
         "tessaly-cli: 目标所在的文件夹 <P:none> 不存在。没有做任何改动。\n"},
        {{},
         {"en-to-tc", "", "<P:new.dat>"},
         false,
         1,
         "",
         "tessaly-cli: the source path is empty. Nothing was changed.\n",
         "",
         "tessaly-cli: 源路径为空。没有做任何改动。\n"},
        {{},
         {"en-to-tc", "<P:en.dat>"},
         false,
         2,
         "",
         "tessaly-cli: en-to-tc takes SOURCE and TARGET, or no paths\n<U>",
         "",
         "tessaly-cli: en-to-tc 需要 SOURCE 和 TARGET 两个路径，或者不给路径\n<U>"},
        {{},
         {"tc-to-en", "--json", "<P:tc.dat>", "<P:new.dat>"},
         false,
         2,
         "",
         "tessaly-cli: tc-to-en does not take --json\n<U>",
         "",
         "tessaly-cli: tc-to-en 不接受 --json\n<U>"},
        {{},
         {"en-to-tc"},
         false,
         2,
         "",
         std::string("tessaly-cli: no save of the source edition was found; give SOURCE and "
                     "TARGET.\n") +
             kNoPrefixEn,
         "",
         std::string("tessaly-cli: 没有找到源版本的存档；请给出 SOURCE 和 TARGET。\n") +
             kNoPrefixZh},
        {{},
         {"en-to-tc"},
         true,
         2,
         "",
         "tessaly-cli: there is no folder for <WT>: start that edition once in the same prefix so "
         "that it makes its folder, or give SOURCE and TARGET.\n"
         "Save of the English edition (EN):\n"
         "  <W>\n"
         "  40 bytes, modified <T>\n"
         "  a whole save of this edition\n",
         "",
         "tessaly-cli: <WT> 所在的文件夹不存在：请先在同一个前缀中运行一次该版本的游戏，"
         "让它建立文件夹；或者给出 SOURCE 和 TARGET。\n"
         "英文版（EN）存档：\n"
         "  <W>\n"
         "  40 字节，修改于 <T>\n"
         "  是这个版本的完整存档\n"},
        // Restores
        {{},
         {"restore", "<P:r.dat>"},
         false,
         0,
         "Restored: <P:r.dat> holds the save from <P:r.dat.bak>, and <P:r.dat.bak> the save it "
         "replaced (also kept in 'tessaly-cli history').\n"
         "Run restore again to go back.\n",
         "",
         "已还原：<P:r.dat> 现在是原来 <P:r.dat.bak> 中的存档，<P:r.dat.bak> 是被它替换的存档"
         "（它也保存在“tessaly-cli history”中）。\n"
         "再运行一次 restore 即可换回。\n",
         ""},
        {{},
         {"restore", "<P:gone.dat>"},
         false,
         0,
         "Restored: there was no <P:gone.dat>; <P:gone.dat.bak> was renamed to it.\n"
         "There is no backup now.\n",
         "",
         "已还原：原来没有 <P:gone.dat>；已把 <P:gone.dat.bak> 改名为它。\n现在没有备份了。\n",
         ""},
        {{},
         {"restore", "<P:en.dat>"},
         false,
         1,
         "",
         "tessaly-cli: there is no backup <P:en.dat.bak> to restore. Nothing was changed.\n",
         "",
         "tessaly-cli: 没有可以还原的备份 <P:en.dat.bak>。没有做任何改动。\n"},
        {{},
         {"restore", "<P:folder.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:folder.dat> is not a file (a folder?). Nothing was changed.\n",
         "",
         "tessaly-cli: <P:folder.dat> 不是文件（是文件夹吗？）。没有做任何改动。\n"},
        {{},
         {"restore", "<P:s.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:s.dat.swap> already exists: it may be left from a restore that was cut "
         "short and hold a save. Look at it, move it away, then run restore again. Nothing was "
         "changed.\n",
         "",
         "tessaly-cli: <P:s.dat.swap> 已经存在：它可能是一次中断的还原留下的，其中可能有存档。"
         "请查看它并把它移走，然后再运行 restore。没有做任何改动。\n"},
        {{},
         {"restore", "<P:r.dat>", "--from", "<P:en.dat>"},
         false,
         0,
         "Restored: <P:r.dat> holds the save from <P:en.dat>.\n"
         "The save it replaced is kept too: 'tessaly-cli history' lists it.\n",
         "",
         "已还原：<P:r.dat> 现在是 <P:en.dat> 中的存档。\n"
         "被它替换的存档也已保存：“tessaly-cli history”会列出它。\n",
         ""},
        {{},
         {"restore", "--from", "<P:none.dat>", "<P:r.dat>"},
         false,
         1,
         "",
         "<P:none.dat> was not found.\n",
         "",
         "没有找到 <P:none.dat>。\n"},
        {{},
         {"restore", "<P:none/r.dat>", "--from", "<P:en.dat>"},
         false,
         1,
         "",
         "tessaly-cli: the target's folder <P:none> does not exist. Nothing was changed.\n",
         "",
         "tessaly-cli: 目标所在的文件夹 <P:none> 不存在。没有做任何改动。\n"},
        {{},
         {"restore", "<P:r.dat>", "--from"},
         false,
         2,
         "",
         "tessaly-cli: --from takes one KEPT save\n<U>",
         "",
         "tessaly-cli: --from 需要一个 KEPT 存档\n<U>"},
        {{},
         {"restore", "<P:r.dat>", "<P:s.dat>"},
         false,
         2,
         "",
         "tessaly-cli: restore takes one TARGET\n<U>",
         "",
         "tessaly-cli: restore 需要一个 TARGET\n<U>"},
        {{},
         {"restore", "--force", "<P:r.dat>"},
         false,
         2,
         "",
         "tessaly-cli: restore does not take --force\n<U>",
         "",
         "tessaly-cli: restore 不接受 --force\n<U>"},
        {{},
         {"restore", "tc"},
         false,
         2,
         "",
         std::string("tessaly-cli: no save of the Traditional Chinese edition (TC) was found; give "
                     "the save's path in place of tc.\n") +
             kNoPrefixEn,
         "",
         std::string("tessaly-cli: 没有找到繁体中文版（TC）的存档；请给出存档的路径来代替 tc。\n") +
             kNoPrefixZh},
        // The history
        {{"en-to-tc", "<P:en.dat>", "<P:tc.dat>"},
         {"history", "<P:tc.dat>"},
         false,
         0,
         "<KT:tc.dat>  en-to-tc replaced <A:tc.dat>\n"
         "    kept: <K:tc.dat>\n"
         "    a save of the Traditional Chinese edition (TC), 21 bytes\n"
         "To bring one back: tessaly-cli restore TARGET --from KEPT\n",
         "",
         "<KT:tc.dat>  en-to-tc 替换了 <A:tc.dat>\n"
         "    保存为：<K:tc.dat>\n"
         "    繁体中文版（TC）存档，21 字节\n"
         "要取回其中一个：tessaly-cli restore TARGET --from KEPT\n",
         ""},
        {{"restore", "<P:r.dat>", "--from", "<P:en.dat>"},
         {"history", "<P:r.dat>"},
         false,
         0,
         "<KT:r.dat>  restore replaced <A:r.dat>\n"
         "    kept: <K:r.dat>\n"
         "    not a whole save of either edition, 3 bytes\n"
         "To bring one back: tessaly-cli restore TARGET --from KEPT\n",
         "",
         "<KT:r.dat>  restore 替换了 <A:r.dat>\n"
         "    保存为：<K:r.dat>\n"
         "    不是任何一个版本的完整存档，3 字节\n"
         "要取回其中一个：tessaly-cli restore TARGET --from KEPT\n",
         ""},
        {{},
         {"history", "<P:en.dat>"},
         false,
         0,
         "No save replaced at <P:en.dat> is kept in <H>.\n",
         "",
         "<H> 中没有在 <P:en.dat> 被替换的存档。\n",
         ""},
        {{},
         {"history", "<P:en.dat>", "<P:tc.dat>"},
         false,
         2,
         "",
         "tessaly-cli: history takes at most one TARGET\n<U>",
         "",
         "tessaly-cli: history 最多接受一个 TARGET\n<U>"},
        {{},
         {"history", "--force"},
         false,
         2,
         "",
         "tessaly-cli: history does not take --force\n<U>",
         "",
         "tessaly-cli: history 不接受 --force\n<U>"},
        {{},
         {"history", "EN", "--json"},
         false,
         2,
         "",
         std::string("tessaly-cli: no save of the English edition (EN) was found; give the save's "
                     "path in place of EN.\n") +
             kNoPrefixEn,
         "",
         std::string("tessaly-cli: 没有找到英文版（EN）的存档；请给出存档的路径来代替 EN。\n") +
             kNoPrefixZh},
    };
    for (const auto& c : cases) {
        for (const Language language : {Language::English, Language::Chinese}) {
            const bool zh = language == Language::Chinese;
            const SaveFolder folder;
            auto run = [&](const std::vector<std::string>& words, std::ostream& out,
                           std::ostream& err) {
                std::vector<WString> args;
                for (const std::string& word : words)
                    args.push_back(WideFromUtf8(folder.Expand(word, language)));
                return cli::Run(args, out, err,
                                c.bDocuments ? folder.DocumentsRoots() : SearchRoots{});
            };
            SCOPED_TRACE(testing::Message() << (zh ? "Chinese: " : "English: ") << c.args[0] << " "
                                            << (c.args.size() > 1 ? c.args[1] : ""));
            const PlayerLanguage set(language);
            if (!c.before.empty()) {
                std::ostringstream out, err;
                ASSERT_EQ(run(c.before, out, err), 0) << err.str();
            }
            std::ostringstream out, err;
            EXPECT_EQ(run(c.args, out, err), c.code);
            EXPECT_EQ(out.str(), folder.Expand(zh ? c.outZh : c.outEn, language));
            EXPECT_EQ(err.str(), folder.Expand(zh ? c.errZh : c.errEn, language));
        }
    }
}

// Why a conversion or restore would not start, as the command line says it: the refusals that a
// run of the commands cannot easily bring about are here too.
TEST(CliMessages, RefusalsInBothLanguages) {
    const struct {
        ConversionRefused refusal;
        const char* english;
        const char* chinese;
    } cases[] = {
        {{Refusal::EmptyPath, u"target"},
         "the target path is empty. Nothing was changed.",
         "目标路径为空。没有做任何改动。"},
        {{Refusal::Busy, u"/s/tc.dat"},
         "another conversion or restore of /s/tc.dat is running; try again when it has ended. "
         "Nothing was changed.",
         "另一个对 /s/tc.dat 的转换或还原正在进行；请等它结束后再试。没有做任何改动。"},
        {{Refusal::HeldOpen, u"/s/tc.dat", {{4242, u"Vantarra.exe"}, {17, u"wineserver"}}},
         "/s/tc.dat is open in Vantarra.exe (pid 4242), wineserver (pid 17). Close the game "
         "first: while it runs it would overwrite the conversion at its next save. To go on all "
         "the same, add --force. Nothing was changed.",
         "/s/tc.dat 正被 Vantarra.exe（进程号 4242）、wineserver（进程号 17） 打开。请先退出游戏："
         "游戏运行时，它下次存档会覆盖转换的结果。如果仍要继续，请加上 --force。没有做任何改动。"},
    };
    for (const auto& c : cases) {
        for (const Language language : {Language::English, Language::Chinese}) {
            const PlayerLanguage set(language);
            EXPECT_EQ(RefusalText(c.refusal),
                      language == Language::Chinese ? c.chinese : c.english);
        }
    }
}

// COMMAND --help (or -h), wherever it stands among the command's words: that command's usage
// and what it does, in the player's language, and nothing is run.
TEST(CliMessages, HelpForEveryCommand) {
    const struct {
        const char* command;
        const char* usage;
        const char* english;  // a sentence of its explanation
        const char* chinese;
    } cases[] = {
        {"en-to-tc", "en-to-tc [--force] [SOURCE TARGET]",
         "Converts a save of the English edition (EN)\n"
         "into a save of the Traditional Chinese edition (TC).\n",
         "把英文版（EN）的存档转换为繁体中文版（TC）的存档。\n"},
        {"tc-to-en", "tc-to-en [--force] [SOURCE TARGET]",
         "Converts a save of the Traditional Chinese edition (TC)\n"
         "into a save of the English edition (EN).\n",
         "把繁体中文版（TC）的存档转换为英文版（EN）的存档。\n"},
        {"check", "check [--verbose] [--json] SAVE",
         "Tells which edition SAVE belongs to, whether it is whole, and what to do with it.\n",
         "说明 SAVE 属于哪个版本、是否完整，以及该怎么处理。\n"},
        {"locate", "locate [--json]", "Finds the saves of both editions", "查找两个版本的存档"},
        {"restore", "restore TARGET|en|tc [--from KEPT]",
         "TARGET may be en or tc: the save of that edition that tessaly-cli locate finds",
         "TARGET 可以写成 en 或 tc：即 tessaly-cli locate 找到的该版本存档"},
        {"history", "history [TARGET|en|tc] [--json]",
         "Lists the saves that conversions and restores replaced, newest first",
         "列出被转换或还原替换掉的存档，最新的在前"},
    };
    TempDir dir;
    const WString missing = Wide(dir / "missing.dat");
    for (const auto& c : cases) {
        const WString command = WideFromUtf8(c.command);
        for (const std::vector<WString>& args : {std::vector<WString>{command, u"--help"},
                                                 {command, missing, u"-h"},
                                                 {command, u"--help", missing, missing}}) {
            for (const Language language : {Language::English, Language::Chinese}) {
                const bool zh = language == Language::Chinese;
                SCOPED_TRACE(testing::Message() << c.command << " " << args.size() << " " << zh);
                const PlayerLanguage set(language);
                std::ostringstream out, err;
                EXPECT_EQ(cli::Run(args, out, err, SearchRoots{}), 0);
                EXPECT_EQ(err.str(), "");
                const std::string text = out.str();
                EXPECT_EQ(text.rfind(std::string(zh ? "用法：" : "usage:") + "\n  tessaly-cli " +
                                         c.usage + "\n\n",
                                     0),
                          0u)
                    << text;
                EXPECT_NE(text.find(zh ? c.chinese : c.english), std::string::npos) << text;
                EXPECT_EQ(HasChinese(text), zh) << text;
                EXPECT_EQ(HasEnglishSentence(text), !zh) << text;
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir / "missing.dat"));
}

TEST(CliMessages, OverallHelpInBothLanguages) {
    for (const Language language : {Language::English, Language::Chinese}) {
        const bool zh = language == Language::Chinese;
        const PlayerLanguage set(language);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({u"--help"}, out, err, SearchRoots{}), 0);
        EXPECT_EQ(out.str().rfind(zh ? UsageZh() : kUsageEn, 0), 0u) << out.str();
        EXPECT_NE(out.str().find(zh ? "在游戏的英文版（EN）和繁体中文版（TC）之间转换存档。"
                                    : "Converts a save of the game between its English (EN) "
                                      "and Traditional Chinese (TC)\neditions."),
                  std::string::npos);
        EXPECT_EQ(HasEnglishSentence(out.str()), !zh);
    }
}

}  // namespace
}  // namespace tessaly::cli
