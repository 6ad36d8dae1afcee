// tessaly-cli in the player's language: the language of the system, the message table, file
// errors, and what each command prints in English and in Chinese.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "convert/conversion.h"
#include "convert/save_paths.h"
#include "platform/file_system.h"
#include "tests/codec_vectors.h"
#include "tests/save_fixtures.h"
#include "tools/cli/cli.h"
#include "tools/cli/file_error_text.h"
#include "tools/cli/language.h"
#include "tools/cli/messages.h"
#include "tools/cli/paste_command.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {
namespace {

using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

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
    for (int cause = CFileException::none; cause <= CFileException::outOfMemory; ++cause) {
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
    const struct {
        CFileException::Cause cause;
        CFileException::Operation operation;
        const char* english;
        const char* chinese;
    } cases[] = {
        {CFileException::fileNotFound, CFileException::opOpen, "/s/save.dat was not found.",
         "没有找到 /s/save.dat。"},
        {CFileException::sharingViolation, CFileException::opWrite,
         "/s/save.dat is in use by another program and cannot be accessed. Close the game or "
         "the other program first.",
         "/s/save.dat 正被其他程序使用，无法访问。请先关闭游戏或其他程序。"},
        {CFileException::diskFull, CFileException::opBackup,
         "The backup could not be made; the target save was not changed. The disk was full "
         "while accessing /s/save.dat.",
         "无法创建备份，目标存档未被改动。访问 /s/save.dat 时磁盘已满。"},
        {CFileException::saveTooLarge, CFileException::opLength,
         "/s/save.dat is not a valid save: the file is 4 GiB or larger.",
         "/s/save.dat 不是有效的存档：文件达到或超过 4 GiB。"},
    };
    for (const auto& c : cases) {
        const CFileException e(c.cause, c.operation, u"/s/save.dat");
        {
            const PlayerLanguage english(Language::English);
            EXPECT_EQ(FileErrorText(e), c.english);
        }
        const PlayerLanguage chinese(Language::Chinese);
        EXPECT_EQ(FileErrorText(e), c.chinese);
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
// in its documents folder, <T> that save's local time, <U> the usage in the case's language.
class SaveFolder {
  public:
    SaveFolder() {
        test::WriteFileBytes(m_dir / "en.dat", test::LongestVector().storedEn);
        test::WriteFileBytes(m_dir / "tc.dat", test::LongestVector().storedTc);
        test::Bytes damaged = test::LongestVector().storedTc;
        damaged[7] ^= 0x20;
        test::WriteFileBytes(m_dir / "bad.dat", damaged);
        test::WriteFileBytes(m_dir / "short.dat", {1, 2, 3, 4});
        m_documents = Wide(m_dir / "documents");
        // On POSIX systems the suffix's backslashes are part of one file name: it is found all
        // the same, as the documents folder of Windows is looked in with them.
        test::PutFile(fs::path(m_documents + kSaveSuffixEn), test::MakeSave(EDITION_EN, 40, 1, 1));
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
            const WString save = m_documents + kSaveSuffixEn;
            if (token == "W") {
                out += Utf8FromWide(save);
            } else if (token == "T") {
                int64_t seconds = 0;
                EXPECT_TRUE(QueryFileModifiedTime(save, &seconds));
                out += LocalTime(seconds);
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
