// tessaly-cli in the player's language: the language of the system, the message table, file
// errors, and what each command prints in English, in Simplified and in Traditional Chinese.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <sstream>

#include "convert/conversion.h"
#include "convert/history/backup_history.h"
#include "convert/save_length_exception.h"
#include "platform/file_system.h"
#include "platform/program_start.h"
#include "platform/user_folders.h"
#include "tests/codec_vectors.h"
#include "tests/save_fixtures.h"
#include "texts/file_error_text.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/refusal_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"

namespace tessaly::cli {
namespace {

using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

// Where each edition's save lies below the documents folder, as the player's game keeps it.
constexpr char16_t kSaveBelowDocumentsEn[] = u"\\Morkessa\\Skyreach\\Savedata\\save.dat";
constexpr char16_t kSaveBelowDocumentsTc[] = u"\\Morkessa\\Vantarra TC\\Savedata\\save.dat";

constexpr Language kLanguages[] = {Language::English, Language::Chinese,
                                   Language::TraditionalChinese};

// A locale of each language, as players in the US, in China and in Taiwan set it.
const char* LocaleOf(Language language) {
    switch (language) {
        case Language::English:
            return "en_US.UTF-8";
        case Language::Chinese:
            return "zh_CN.UTF-8";
        case Language::TraditionalChinese:
            return "zh_TW.UTF-8";
    }
    return "C";
}

// The player's language for the scope, picked as the program picks it at start: on POSIX
// systems through LC_ALL, the locale variable that wins; English again afterwards.
class PlayerLanguage {
  public:
    explicit PlayerLanguage(Language language)
#ifndef _WIN32
        : m_lcAll("LC_ALL", LocaleOf(language)) {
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

// Microsoft's language identifiers (primary language in the low 10 bits, LANG_CHINESE = 0x04):
// Taiwan, Hong Kong, Macau and zh-Hant read Traditional characters, China and Singapore
// Simplified ones.
TEST(CliLanguage, ChineseScriptOfEveryChineseUiLanguage) {
    const struct {
        uint16_t langId;
        Language expected;
    } cases[] = {
        {0x0804, Language::Chinese},             // zh-CN
        {0x0404, Language::TraditionalChinese},  // zh-TW
        {0x0C04, Language::TraditionalChinese},  // zh-HK
        {0x1004, Language::Chinese},             // zh-SG
        {0x1404, Language::TraditionalChinese},  // zh-MO
        {0x7C04, Language::TraditionalChinese},  // zh-Hant
        {0x0004, Language::Chinese},             // zh-Hans
        {0x0409, Language::English},             // en-US
        {0x0C09, Language::English},             // en-AU: zh-HK's sublanguage, not Chinese
        {0x1409, Language::English},             // en-NZ: zh-MO's sublanguage, not Chinese
        {0x0411, Language::English},             // ja-JP
        {0x0412, Language::English},             // ko-KR
        {0x0407, Language::English},             // de-DE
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
        {nullptr, "zh_TW.Big5", "en_US.UTF-8", Language::TraditionalChinese},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
        {"", "", "zh", Language::Chinese},
        {"POSIX", nullptr, "zh_CN", Language::English},
        {nullptr, nullptr, "fr_FR", Language::English},
        {"zh_SG", "", "en_US.UTF-8", Language::Chinese},
        // Traditional characters: a territory that writes them, or the Hant script
        {nullptr, nullptr, "zh_TW.UTF-8", Language::TraditionalChinese},
        {"zh_HK.UTF-8", "zh_CN.UTF-8", nullptr, Language::TraditionalChinese},
        {"", "zh_MO", "", Language::TraditionalChinese},
        {nullptr, nullptr, "zh_Hant", Language::TraditionalChinese},
        {nullptr, nullptr, "zh-Hant-TW", Language::TraditionalChinese},
        {nullptr, nullptr, "zh_Hant_HK.UTF-8", Language::TraditionalChinese},
        {nullptr, nullptr, "zh-hant", Language::TraditionalChinese},
        {nullptr, nullptr, "zh_TW@euro", Language::TraditionalChinese},
        // Simplified: another territory, no territory, or the Hans script wherever it is
        {"zh_CN.UTF-8", nullptr, "zh_TW.UTF-8", Language::Chinese},
        {nullptr, nullptr, "zh_Hans", Language::Chinese},
        {nullptr, nullptr, "zh-Hans-TW", Language::Chinese},
        {nullptr, nullptr, "zh_CN.GB18030", Language::Chinese},
        {nullptr, nullptr, "zh.UTF-8", Language::Chinese},
        // Not Chinese, though Taiwan or a Chinese-looking name is in it
        {nullptr, nullptr, "en_TW.UTF-8", Language::English},
        {nullptr, nullptr, "zha_CN", Language::English},
        {nullptr, nullptr, "TW", Language::English},
        {"C.UTF-8", nullptr, "zh_TW.UTF-8", Language::English},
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

// Characters that only one of the two scripts writes, each Simplified one before its
// Traditional form: a Traditional text holding the first of a pair was left in Simplified (or
// converted by half), a Simplified one holding the second mixes the scripts.
constexpr const char* kScriptPairs[][2] = {
    {"这", "這"}, {"档", "檔"}, {"转", "轉"}, {"换", "換"}, {"没", "沒"}, {"为", "為"},
    {"个", "個"}, {"时", "時"}, {"设", "設"}, {"录", "錄"}, {"让", "讓"}, {"请", "請"},
    {"说", "說"}, {"进", "進"}, {"还", "還"}, {"写", "寫"}, {"从", "從"}, {"们", "們"},
    {"样", "樣"}, {"对", "對"}, {"该", "該"}, {"会", "會"}, {"无", "無"}, {"发", "發"},
    {"现", "現"}, {"选", "選"}, {"数", "數"}, {"节", "節"}, {"库", "庫"}, {"备", "備"},
    {"历", "歷"}, {"过", "過"}, {"给", "給"}, {"读", "讀"}, {"经", "經"}, {"处", "處"},
    {"开", "開"}, {"关", "關"}, {"闭", "閉"}, {"动", "動"}, {"与", "與"}, {"错", "錯"},
    {"误", "誤"}, {"码", "碼"}, {"钥", "鑰"}, {"验", "驗"}, {"长", "長"}, {"单", "單"},
    {"间", "間"}, {"问", "問"}, {"题", "題"}, {"体", "體"}, {"网", "網"}, {"载", "載"},
    {"传", "傳"}, {"显", "顯"}, {"径", "徑"}, {"夹", "夾"}, {"览", "覽"}, {"简", "簡"},
    {"复", "複"}, {"删", "刪"}, {"启", "啟"}, {"冲", "衝"}, {"戏", "戲"}, {"损", "損"},
    {"坏", "壞"}, {"败", "敗"}, {"终", "終"}, {"结", "結"}, {"认", "認"}, {"页", "頁"},
    {"标", "標"}, {"链", "鏈"}, {"连", "連"}, {"执", "執"}, {"确", "確"}, {"实", "實"},
    {"应", "應"}, {"级", "級"}, {"据", "據"}, {"属", "屬"}, {"较", "較"}, {"层", "層"},
    {"机", "機"}, {"输", "輸"}, {"键", "鍵"}, {"释", "釋"}, {"创", "創"}, {"访", "訪"},
    {"盘", "盤"}, {"满", "滿"}, {"达", "達"}, {"锁", "鎖"}, {"遗", "遺"}, {"丢", "丟"},
    {"维", "維"}, {"并", "並"}, {"将", "將"}, {"条", "條"}, {"储", "儲"},
};

// The characters of the other script in a Chinese text, empty when there are none.
std::string CharactersOfTheOtherScript(const std::string& text, Language language) {
    std::string found;
    for (const auto& pair : kScriptPairs) {
        const char* other = pair[language == Language::TraditionalChinese ? 0 : 1];
        if (text.find(other) != std::string::npos)
            found += other;
    }
    return found;
}

// Every row has all three texts, the Chinese ones in their own script, each with the English
// text's placeholders.
TEST(CliMessages, EveryMessageInAllThreeLanguagesWithTheSamePlaceholders) {
    for (size_t i = 0; i < static_cast<size_t>(MessageId::Count); ++i) {
        const Message& m = kMessages[i];
        SCOPED_TRACE(testing::Message() << "message " << i << ": " << m.szEnglish);
        EXPECT_EQ(static_cast<size_t>(m.id), i);
        ASSERT_NE(m.szEnglish, nullptr);
        ASSERT_NE(m.szChinese, nullptr);
        ASSERT_NE(m.szTraditional, nullptr);
        EXPECT_FALSE(HasChinese(m.szEnglish));
        // A translation may use a placeholder more or fewer times, but not drop or add one.
        const std::multiset<std::string> english = Placeholders(m.szEnglish);
        for (const auto& [language, text] :
             {std::pair{Language::Chinese, m.szChinese},
              std::pair{Language::TraditionalChinese, m.szTraditional}}) {
            SCOPED_TRACE(text);
            EXPECT_TRUE(HasChinese(text));
            EXPECT_FALSE(HasEnglishSentence(text));
            EXPECT_EQ(CharactersOfTheOtherScript(text, language), "");
            const std::multiset<std::string> chinese = Placeholders(text);
            EXPECT_EQ(std::set<std::string>(english.begin(), english.end()),
                      std::set<std::string>(chinese.begin(), chinese.end()));
        }
    }
}

// The Traditional texts are written as a reader in Taiwan reads them, not the Simplified ones
// in other characters: the words that differ between the two.
TEST(CliMessages, TraditionalTextsUseTaiwansWords) {
    const struct {
        MessageId id;
        const char* simplified;   // a word of the Simplified text
        const char* traditional;  // the word that stands for it in Taiwan
    } cases[] = {
        {MessageId::KindFolder, "文件夹", "資料夾"},
        {MessageId::RestoreNotWholeSave, "文件", "檔案"},
        {MessageId::CheckLengthAndKey, "字节", "位元組"},
        {MessageId::CheckLengthAndKey, "密钥", "金鑰"},
        {MessageId::ConvertOutOfMemory, "内存", "記憶體"},
        {MessageId::RefusalOther, "命令", "指令"},
        {MessageId::ConvertNothingChanged, "改动", "變更"},
        {MessageId::ConversionComplete, "游戏", "遊戲"},
        {MessageId::LocateNoneFound, "“文档”", "「文件」"},
        {MessageId::HelpOverview, "退出码", "結束代碼"},
        {MessageId::HelpOverview, "消息", "訊息"},
        {MessageId::HelpLocate, "粘贴", "貼上"},
        {MessageId::HistoryReplaced, "替换", "取代"},
    };
    for (const auto& c : cases) {
        const Message& m = kMessages[static_cast<size_t>(c.id)];
        SCOPED_TRACE(m.szEnglish);
        EXPECT_NE(std::string(m.szChinese).find(c.simplified), std::string::npos);
        EXPECT_NE(std::string(m.szTraditional).find(c.traditional), std::string::npos)
            << m.szTraditional;
    }
}

TEST(CliMessages, CompletionIsTheWindowsTextInChinese) {
    const PlayerLanguage chinese(Language::Chinese);
    EXPECT_EQ(Msg(MessageId::ConversionComplete),
              ConsoleText(u"转换完成！\r\n请立即进游戏尝试读取，如有问题请立即还原！"));
}

TEST(CliMessages, PlaceholdersAreFilledInOnePass) {
    // A path may itself hold "%2" or "%1": it is not filled in again.
    EXPECT_EQ(FillPlaceholders("%2 then %1", {"/a/%2", "/b/%1"}), "/b/%1 then /a/%2");
    EXPECT_EQ(FillPlaceholders("100% of %1, %3 left", {"x"}), "100% of x, %3 left");
    EXPECT_EQ(FillPlaceholders("%1%1", {"ab"}), "abab");
    EXPECT_EQ(FillPlaceholders("ends with %", {"x"}), "ends with %");
}

// Every cause, and both faults of a save's length, in each language: the file named once, the
// Chinese texts in their own script (a cause without its Traditional text would show the
// Simplified one).
#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

enum class Hint { None, ControlledFolderAccess, SyncProgram };

// The hint that follows a file error's sentence on Windows, in each language.
std::string WindowsHintOf(Hint hint, Language language) {
    const char* const texts[][3] = {
        {"", "", ""},
        {" On Windows this is often Controlled folder access (ransomware protection), which keeps "
         "programs it does not know from writing in the Documents folder. Allow them in Windows "
         "Security → Virus & threat protection → Ransomware protection → Manage ransomware "
         "protection → Allow an app through Controlled folder access: add tessaly-cli.exe and "
         "Tessaly.exe, then try again.",
         "在 Windows 上，这通常是“受控制文件夹的访问”（勒索软件防护）不让它不认识的程序写入"
         "“文档”文件夹。请在 Windows 安全中心 → 病毒和威胁防护 → 勒索软件防护 → "
         "管理勒索软件防护 → 允许应用通过受控制文件夹访问 中添加 tessaly-cli.exe 和 "
         "Tessaly.exe，然后再试一次。",
         "在 Windows 上，這通常是「受控資料夾存取權」（勒索軟體防護）不讓它不認識的程式寫入"
         "「文件」資料夾。請在 Windows 安全性 → 病毒與威脅防護 → 勒索軟體防護 → "
         "管理勒索軟體防護 → 允許應用程式通過受控資料夾存取權 中加入 tessaly-cli.exe 和 "
         "Tessaly.exe，然後再試一次。"},
        {" A sync program such as OneDrive may also hold it for a moment after the game saves: "
         "let it finish syncing, then try again.",
         "OneDrive 等同步程序也可能在游戏存档后短暂占用它：请等同步完成后再试一次。",
         "OneDrive 等同步程式也可能在遊戲存檔後短暫佔用它：請等同步完成後再試一次。"},
    };
    const size_t column = language == Language::English ? 0 : language == Language::Chinese ? 1 : 2;
    return texts[static_cast<size_t>(hint)][column];
}

TEST(CliFileErrors, EachCauseNamesTheFileOnceInAllThreeLanguages) {
    const std::string path = "/games/save %2 %1.dat";
    std::vector<std::unique_ptr<CFileException>> errors;
    for (int cause = CFileException::none; cause <= CFileException::newFilesTaken; ++cause) {
        errors.push_back(std::make_unique<CFileException>(
            static_cast<CFileException::Cause>(cause), CFileException::opRead, WideFromUtf8(path)));
    }
    for (const auto fault :
         {CSaveLengthException::Fault::tooShort, CSaveLengthException::Fault::tooLarge})
        errors.push_back(std::make_unique<CSaveLengthException>(fault, WideFromUtf8(path)));
    errors.push_back(std::make_unique<CFileException>(
        CFileException::diskFull, CFileException::opBackup, WideFromUtf8(path)));
    for (const auto& e : errors) {
        SCOPED_TRACE(e->what());
        for (const Language language : kLanguages) {
            const PlayerLanguage set(language);
            const std::string text = FileErrorText(*e);
            const size_t at = text.find(path);
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_EQ(text.find(path, at + 1), std::string::npos) << text;
            EXPECT_EQ(HasChinese(text), language != Language::English) << text;
            if (language != Language::English) {
                EXPECT_EQ(CharactersOfTheOtherScript(text, language), "") << text;
            }
        }
    }
}

// A file error met while making the backup says first that the target was left alone, then the
// cause's sentence as any other step tells it; on Windows a file held open goes on to a sync
// program.
TEST(CliFileErrors, ABackupErrorSaysFirstThatTheTargetWasLeftAlone) {
    const WString path = u"/s/save.dat";
    for (const Language language : kLanguages) {
        SCOPED_TRACE(LocaleOf(language));
        const PlayerLanguage set(language);
        for (const CFileException::Cause cause :
             {CFileException::diskFull, CFileException::accessDenied, CFileException::isFolder}) {
            const std::string sentence =
                FileErrorText(CFileException(cause, CFileException::opWrite, path));
            const std::string backup =
                FileErrorText(CFileException(cause, CFileException::opBackup, path));
            ASSERT_GT(backup.size(), sentence.size()) << backup;
            EXPECT_EQ(backup.substr(backup.size() - sentence.size()), sentence) << backup;
            const std::string note = backup.substr(0, backup.size() - sentence.size());
            EXPECT_EQ(HasChinese(note), language != Language::English) << note;
            EXPECT_EQ(note.find("/s/save.dat"), std::string::npos) << note;
        }
        const std::string held = FileErrorText(
            CFileException(CFileException::sharingViolation, CFileException::opWrite, path));
        const std::string hint = WindowsHintOf(Hint::SyncProgram, language);
        EXPECT_EQ(held.size() > hint.size() &&
                      held.compare(held.size() - hint.size(), hint.size(), hint) == 0,
                  kOnWindows)
            << held;
    }
}

// Where the cause and the place point to a feature of Windows, the hint that follows the error's
// sentence: Controlled folder access for access denied inside the documents folder (however the
// path spells it), a sync program for a sharing violation anywhere; nothing for any other cause,
// for a place outside the documents folder or beside it, or where there is no documents folder.
TEST(CliFileErrors, WindowsHintForTheRightCauseAndPlace) {
    const WString documents = u"C:\\Users\\Mei\\Documents";
    const WString inDocuments = documents + kSaveBelowDocumentsTc;
    const struct {
        const char* name;
        CFileException::Cause cause;
        WString path;
        WString documents;
        Hint hint;
    } cases[] = {
        {"denied in the documents folder", CFileException::accessDenied, inDocuments, documents,
         Hint::ControlledFolderAccess},
        {"denied, another case and slashes", CFileException::accessDenied,
         u"c:/users/MEI/documents/Morkessa/save.dat", documents, Hint::ControlledFolderAccess},
        {"denied, the folder given with its separator", CFileException::accessDenied, inDocuments,
         documents + u"\\", Hint::ControlledFolderAccess},
        {"denied outside the documents folder", CFileException::accessDenied,
         u"D:\\Games\\save.dat", documents, Hint::None},
        {"denied in a folder beside it of a longer name", CFileException::accessDenied,
         u"C:\\Users\\Mei\\Documents2\\save.dat", documents, Hint::None},
        {"denied to the documents folder itself", CFileException::accessDenied, documents,
         documents, Hint::None},
        {"denied with no documents folder", CFileException::accessDenied, inDocuments, u"",
         Hint::None},
        {"held in the documents folder", CFileException::sharingViolation, inDocuments, documents,
         Hint::SyncProgram},
        {"held elsewhere", CFileException::sharingViolation, u"D:\\Games\\save.dat", documents,
         Hint::SyncProgram},
        {"not found in the documents folder", CFileException::fileNotFound, inDocuments, documents,
         Hint::None},
        {"read-only disk in the documents folder", CFileException::readOnlyFileSystem, inDocuments,
         documents, Hint::None},
        {"a lock conflict in the documents folder", CFileException::lockViolation, inDocuments,
         documents, Hint::None},
        // Named for what they are, with no guess about Controlled folder access.
        {"a read-only save in the documents folder", CFileException::readOnlyFile, inDocuments,
         documents, Hint::None},
        {"a device's name in the documents folder", CFileException::isDevice, documents + u"\\NUL",
         documents, Hint::None},
        {"a save only in the cloud", CFileException::cloudOnly, inDocuments, documents, Hint::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Language language : kLanguages) {
            const PlayerLanguage set(language);
            const std::string hint = WindowsFileErrorHint(c.cause, c.path, c.documents);
            EXPECT_EQ(hint, WindowsHintOf(c.hint, language));
            if (language != Language::English) {
                EXPECT_EQ(CharactersOfTheOtherScript(hint, language), "") << hint;
            }
        }
    }
}

// The hints name features of Windows: tessaly-cli.exe gives them, the Linux tessaly-cli never.
TEST(CliFileErrors, WindowsHintOnlyOnWindows) {
    const WString inDocuments = DocumentsFolder() + kSaveBelowDocumentsEn;
    const CFileException denied(CFileException::accessDenied, CFileException::opOpen, inDocuments);
    const std::string path = Utf8FromWide(inDocuments);
    for (const Language language : kLanguages) {
        const PlayerLanguage set(language);
        const std::string text = FileErrorText(denied);
        const std::string hint = WindowsHintOf(Hint::ControlledFolderAccess, language);
        const size_t at = text.find(hint);
        if (kOnWindows) {
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_EQ(at + hint.size(), text.size()) << text;
            EXPECT_NE(text.substr(0, at).find(path), std::string::npos) << text;
        } else {
            EXPECT_EQ(at, std::string::npos) << text;
        }
    }
}

// The usage's lines after its heading: the commands' words, which no language changes.
constexpr char kUsageLines[] =
    "  tessaly-cli en-to-tc [--force] [SOURCE TARGET]\n"
    "  tessaly-cli tc-to-en [--force] [SOURCE TARGET]\n"
    "  tessaly-cli check [--verbose] [--json] SAVE\n"
    "  tessaly-cli locate [--prefix DIR]... [--verbose] [--json]\n"
    "  tessaly-cli restore TARGET|en|tc [--from KEPT [--force]]\n"
    "  tessaly-cli history [TARGET|en|tc] [--json]\n"
    "  tessaly-cli follow en|tc [--save PATH] [--other PATH] [--quiet] [--verbose] -- COMMAND "
    "[ARG...]\n"
    "  tessaly-cli COMMAND --help\n"
    "  tessaly-cli --help | --version\n";

// A folder of saves for the commands, and the parts that fill in what they say:
// <P:name> the path of a file in it, <Q:name> that path quoted for the shell, <W> the EN save
// in its documents folder, <WT> the TC save's place there, <T> the EN save's local time, <H> the
// backup history's folder, <A:name> the absolute path that the history records for a file in the
// folder, <K:name> the newest save kept from that file in the history and <KT:name> its local
// time, <I:name> a file's time as restore tells it; <~X:name> what <X:name> stands for, quoted
// for the shell; <EN> and <TC> an edition's name, <YES> and <NO> whether a sum matches, in the
// player's language.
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
        // place; a save whose backup is the same.
        test::WriteFileBytes(m_dir / "r.dat", {'n', 'e', 'w'});
        test::WriteFileBytes(m_dir / "r.dat.bak", {'o', 'l', 'd'});
        // Written an hour ago, so that a restore which does not keep the backup's time shows.
        fs::last_write_time(m_dir / "r.dat.bak",
                            fs::last_write_time(m_dir / "r.dat") - std::chrono::hours(1));
        test::WriteFileBytes(m_dir / "gone.dat.bak", {'o', 'l', 'd'});
        fs::create_directory(m_dir / "folder.dat");
        test::WriteFileBytes(m_dir / "folder.dat.bak", {'o', 'l', 'd'});
        for (const char* name : {"s.dat", "s.dat.bak"})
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

    std::string Expand(const std::string& text) const {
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
            if (token[0] == '~') {
                out += ShellQuote(Expand("<" + token.substr(1) + ">"));
            } else if (token == "EN" || token == "TC") {
                out += Msg(token == "EN" ? MessageId::EditionEn : MessageId::EditionTc);
            } else if (token == "YES" || token == "NO") {
                out += Msg(token == "YES" ? MessageId::Matches : MessageId::DoesNotMatch);
            } else if (token == "W") {
                out += Utf8FromWide(save);
            } else if (token == "WT") {
                out += Utf8FromWide(m_documents + kSaveBelowDocumentsTc);
            } else if (token == "H") {
                out += Utf8FromWide(CBackupHistory().Folder());
            } else if (token.rfind("A:", 0) == 0) {
                out += Utf8FromWide(AbsoluteSavePath(Wide(m_dir / token.substr(2))));
            } else if (token[0] == 'K' && token.find(':') != std::string::npos) {
                // K: the newest kept save's file, KT: its time; K1: and KT1: the one before it.
                const size_t colon = token.find(':');
                const bool bTime = token[1] == 'T';
                const size_t nth = token[colon - 1] == '1' ? 1 : 0;
                const std::vector<KeptSave> kept =
                    CBackupHistory().List(Wide(m_dir / token.substr(colon + 1)));
                EXPECT_GT(kept.size(), nth) << token;
                if (kept.size() > nth)
                    out += bTime ? Iso8601Local(kept[nth].nTime) : Utf8FromWide(kept[nth].strPath);
            } else if (token.rfind("I:", 0) == 0) {
                const std::optional<int64_t> seconds =
                    QueryFileModifiedTime(Wide(m_dir / token.substr(2)));
                EXPECT_TRUE(seconds.has_value()) << token;
                out += Iso8601Local(seconds.value_or(0));
            } else if (token == "T") {
                const std::optional<int64_t> seconds = QueryFileModifiedTime(save);
                EXPECT_TRUE(seconds.has_value());
                out += LocalTime(seconds.value_or(0));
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

// A file error a command reports, by the kind of file it meets.
enum class FileFault { None, NotFound, TooShort, FolderAsTarget, NotAFile };

// One thing a command says: a message of the table with the parts that fill it in (SaveFolder's
// tokens), the messages that fill its first placeholders coming first; or a file error naming
// its one part; or, with neither, its one part as it stands (a command to paste, a path).
struct Says {
    Says(MessageId id, std::vector<std::string> parts = {}, std::vector<Says> inner = {},
         FileFault fault = FileFault::None)
        : id(id), parts(std::move(parts)), inner(std::move(inner)), fault(fault) {}

    MessageId id;
    std::vector<std::string> parts;
    std::vector<Says> inner;
    FileFault fault;
};

Says Text(const std::string& literal) {
    return {MessageId::Count, {literal}};
}

Says FileError(FileFault fault, const std::string& path) {
    return {MessageId::Count, {path}, {}, fault};
}

// The usage after a usage error: its heading in the player's language, then its lines.
std::vector<Says> Usage() {
    return {{MessageId::UsageHeading}, Text(kUsageLines)};
}

// What locate ends with on Windows, where Steam starts the game from the documents folder: the
// launch option of the edition found, with this program's own path; nothing elsewhere.
std::vector<Says> LaunchOptionsOfTheEnSave() {
    if (!kOnWindows)
        return {};
    return {{MessageId::LaunchOptionsHeading},
            Text("EN: \"" + Utf8FromWide(OwnProgramPath()) + "\" follow en -- %command%")};
}

std::vector<Says> operator+(std::vector<Says> first, const std::vector<Says>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// What a thing said reads in the player's language, its parts filled in.
std::string Expected(const Says& says, const SaveFolder& folder) {
    std::vector<std::string> args;
    for (const Says& inner : says.inner)
        args.push_back(Expected(inner, folder));
    for (const std::string& part : says.parts)
        args.push_back(folder.Expand(part));
    if (says.fault != FileFault::None) {
        const WString path = WideFromUtf8(args.at(0));
        switch (says.fault) {
            case FileFault::NotFound:
                return FileErrorText(
                    CFileException(CFileException::fileNotFound, CFileException::opOpen, path));
            case FileFault::TooShort:
                return FileErrorText(
                    CSaveLengthException(CSaveLengthException::Fault::tooShort, path));
            case FileFault::FolderAsTarget:
                return FileErrorText(
                    CFileException(CFileException::isFolder, CFileException::opBackup, path));
            case FileFault::NotAFile:
                return FileErrorText(
                    CFileException(CFileException::notAFile, CFileException::opOpen, path));
            case FileFault::None:
                break;
        }
    }
    if (says.id == MessageId::Count)
        return args.at(0);
    const std::string text = Msg(says.id);
    const std::vector<std::string>& a = args;
    switch (a.size()) {
        case 0:
            return text;
        case 1:
            return FillPlaceholders(text, {a[0]});
        case 2:
            return FillPlaceholders(text, {a[0], a[1]});
        case 3:
            return FillPlaceholders(text, {a[0], a[1], a[2]});
        default:
            EXPECT_EQ(a.size(), 4u) << text;
            return FillPlaceholders(text, {a[0], a[1], a[2], a[3]});
    }
}

// Expects the stream to say each thing, in order, with nothing between them but line breaks,
// indents and the program's name before an error; and to be in the player's language.
void ExpectSays(const std::string& stream, const std::vector<Says>& said, const SaveFolder& folder,
                Language language) {
    size_t at = 0;
    std::string between;
    for (const Says& says : said) {
        const std::string expected = Expected(says, folder);
        const size_t found = stream.find(expected, at);
        if (found == std::string::npos) {
            ADD_FAILURE() << "not said after position " << at << ": " << expected << "\nin:\n"
                          << stream;
            return;
        }
        between += stream.substr(at, found - at);
        at = found + expected.size();
    }
    between += stream.substr(at);
    // What is left is layout only.
    std::string rest;
    for (size_t i = 0; i < between.size(); ++i) {
        if (between.compare(i, 13, "tessaly-cli: ") == 0)
            i += 12;
        else if (between[i] != '\n' && between[i] != ' ')
            rest += between[i];
    }
    EXPECT_EQ(rest, "") << stream;
    if (stream.empty())
        return;
    if (language == Language::English) {
        EXPECT_FALSE(HasChinese(stream)) << stream;
    } else {
        EXPECT_TRUE(HasChinese(stream)) << stream;
        EXPECT_FALSE(HasEnglishSentence(stream)) << stream;
        EXPECT_EQ(CharactersOfTheOtherScript(stream, language), "") << stream;
    }
}

// What each command says to a player whose environment asks for each language: the message that
// fits, its paths, commands and figures filled in, on the stream where it belongs, with the exit
// code; each case in a folder of its own, after the command in before (when there is one) ran.
TEST(CliMessages, CommandsSpeakThePlayersLanguage) {
    const std::vector<Says> noSaveFound = {{MessageId::LocateNoPrefix},
                                           {MessageId::LocateWhatNext}};
    const std::vector<Says> theEnSave = {{MessageId::LocateSaveIn, {"<EN>"}},
                                         Text("<W>"),
                                         {MessageId::LocateSizeAndTime, {"40", "<T>"}},
                                         {MessageId::LocateHoldsWhole}};
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> args;
        bool bDocuments;  // looks for saves in the folder's documents folder
        int code;
        std::vector<Says> out;
        std::vector<Says> err;
    } cases[] = {
        // check
        {{},
         {"check", "<P:en.dat>"},
         false,
         0,
         {{MessageId::CheckWhole, {"<EN>"}},
          {MessageId::CheckConvertWith, {"<TC>"}},
          Text("tessaly-cli en-to-tc <Q:en.dat> TC_SAVE"),
          {MessageId::CheckTargetPlaceholder, {"TC_SAVE", "<TC>"}}},
         {}},
        // The sums of the stored save and of a flipped payload bit, as the save check's Python
        // model gives them.
        {{},
         {"check", "<P:tc.dat>", "--verbose"},
         false,
         0,
         {{MessageId::CheckWhole, {"<TC>"}},
          {MessageId::CheckConvertWith, {"<EN>"}},
          Text("tessaly-cli tc-to-en <Q:tc.dat> EN_SAVE"),
          {MessageId::CheckTargetPlaceholder, {"EN_SAVE", "<EN>"}},
          {MessageId::CheckDetails},
          {MessageId::CheckLengthAndKey, {"21", "0xBEEF"}},
          {MessageId::CheckLayer, {"EN", "<NO>", "<YES>"}},
          {MessageId::CheckLayer, {"TC", "<YES>", "<YES>"}}},
         {}},
        {{},
         {"check", "--verbose", "<P:bad.dat>"},
         false,
         1,
         {{MessageId::CheckNeither},
          {MessageId::CheckRestoreHint},
          Text("tessaly-cli restore <Q:bad.dat>"),
          {MessageId::CheckDetails},
          {MessageId::CheckLengthAndKey, {"21", "0xBEEF"}},
          {MessageId::CheckLayer, {"EN", "<NO>", "<NO>"}},
          {MessageId::CheckLayer, {"TC", "<NO>", "<NO>"}}},
         {}},
        {{},
         {"check", "<P:short.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::TooShort, "<P:short.dat>")}},
        {{},
         {"check", "<P:none.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::NotFound, "<P:none.dat>")}},
        {{}, {"check"}, false, 2, {}, std::vector<Says>{{MessageId::CheckTakesOneSave}} + Usage()},
        {{},
         {"check", "<P:en.dat>", "--force"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::OptionNotTaken, {"check", "--force"}}} + Usage()},
        // locate
        {{},
         {"locate", "<P:en.dat>"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::LocateTakesNoPaths}} + Usage()},
        {{}, {"locate"}, false, 1, noSaveFound, {}},
        {{}, {"locate"}, true, 0, theEnSave + LaunchOptionsOfTheEnSave(), {}},
        {{},
         {"undo"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::UnknownCommand, {"undo"}}} + Usage()},
        {{}, {}, false, 2, {}, std::vector<Says>{{MessageId::NoCommand}} + Usage()},
        // Conversions
        // The save written, and how to undo it: delete it where it was the first save there,
        // else restore the one it replaced.
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:new.dat>"},
         false,
         0,
         {{MessageId::ConversionComplete}, {MessageId::ConversionWroteNew, {"<P:new.dat>"}}},
         {}},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:tc.dat>"},
         false,
         0,
         {{MessageId::ConversionComplete},
          {MessageId::ConversionWrote, {"<P:tc.dat>", "tessaly-cli restore <Q:tc.dat>"}}},
         {}},
        // Swapped paths: the other direction's command, with the paths as given.
        {{},
         {"tc-to-en", "<P:en.dat>", "<P:new.dat>"},
         false,
         1,
         {},
         {{MessageId::ConvertSwapped, {"<P:en.dat>", "<EN>", "<TC>"}},
          {MessageId::ConvertOtherDirection,
           {"<EN>", "<TC>", "tessaly-cli en-to-tc <Q:en.dat> <Q:new.dat>", "<TC>"}}}},
        {{},
         {"en-to-tc", "--force", "<P:bad.dat>", "<P:new.dat>"},
         false,
         0,
         {{MessageId::ConversionComplete}, {MessageId::ConversionWroteNew, {"<P:new.dat>"}}},
         {{MessageId::ConvertForced,
           {},
           {{MessageId::ConvertNotWhole, {"<P:bad.dat>", "<EN>", "<NO>", "<NO>"}}}}}},
        {{},
         {"tc-to-en", "<P:none.dat>", "<P:new.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::NotFound, "<P:none.dat>")}},
        {{},
         {"en-to-tc", "<P:short.dat>", "<P:new.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::TooShort, "<P:short.dat>")}},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:folder.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::FolderAsTarget, "<P:folder.dat>")}},
        {{},
         {"en-to-tc", "<P:t.dat.bak>", "<P:t.dat>"},
         false,
         1,
         {},
         {{MessageId::RefusalSourceIsBackup, {"<P:t.dat.bak>"}}}},
        {{},
         {"en-to-tc", "<P:t.dat.qordata>", "<P:t.dat>"},
         false,
         1,
         {},
         {{MessageId::RefusalSourceIsTemporary, {"<P:t.dat.qordata>"}}}},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:none/new.dat>"},
         false,
         1,
         {},
         {{MessageId::RefusalNoTargetFolder, {"<P:none>"}}}},
        {{}, {"en-to-tc", "", "<P:new.dat>"}, false, 1, {}, {{MessageId::RefusalEmptySource}}},
        {{},
         {"en-to-tc", "<P:en.dat>"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::ConvertTakesTwoPaths, {"en-to-tc"}}} + Usage()},
        {{},
         {"tc-to-en", "--json", "<P:tc.dat>", "<P:new.dat>"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::OptionNotTaken, {"tc-to-en", "--json"}}} + Usage()},
        {{},
         {"en-to-tc"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::ConvertNoSource}} + noSaveFound},
        {{},
         {"en-to-tc"},
         true,
         2,
         {},
         std::vector<Says>{{MessageId::ConvertNoTargetFolder, {"<WT>"}}} + theEnSave},
        // Restores
        {{},
         {"restore", "<P:r.dat>"},
         false,
         0,
         {{MessageId::RestoredFromBackup, {"<P:r.dat>", "<I:r.dat>"}},
          {MessageId::RestoreBackupHoldsNow},
          {MessageId::RestoreUndoAgain, {"tessaly-cli restore <Q:r.dat>"}}},
         {}},
        {{"restore", "<P:r.dat>"},
         {"restore", "<P:r.dat>"},
         false,
         0,
         {{MessageId::RestoredFromHistory, {"<P:r.dat>", "<KT1:r.dat>", "restore"}},
          {MessageId::RestoreBackupHoldsNow},
          {MessageId::RestoreUndoAgain, {"tessaly-cli restore <Q:r.dat>"}}},
         {}},
        {{},
         {"restore", "<P:gone.dat>"},
         false,
         0,
         {{MessageId::RestoredFromBackup, {"<P:gone.dat>", "<I:gone.dat.bak>"}}},
         {}},
        {{},
         {"restore", "<P:en.dat>"},
         false,
         1,
         {},
         {{MessageId::RestoreNothingToUndo, {"<P:en.dat>", "<P:en.dat.bak>"}}}},
        {{},
         {"restore", "<P:folder.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::NotAFile, "<P:folder.dat>")}},
        {{},
         {"restore", "<P:s.dat>"},
         false,
         1,
         {},
         {{MessageId::RestoreNothingToUndo, {"<P:s.dat>", "<P:s.dat.bak>"}}}},
        {{},
         {"restore", "<P:tc.dat>", "--from", "<P:en.dat>"},
         false,
         1,
         {},
         {{MessageId::RestoreOtherEdition, {"<P:en.dat>", "<EN>", "<P:tc.dat>", "<TC>"}}}},
        {{},
         {"restore", "<P:tc.dat>", "--from", "<P:short.dat>"},
         false,
         1,
         {},
         {{MessageId::RestoreNotWholeSave, {"<P:short.dat>"}}}},
        {{},
         {"restore", "<P:tc.dat>", "--from", "<P:short.dat>", "--force"},
         false,
         0,
         {{MessageId::RestoreFromKept, {"<P:tc.dat>", "<P:short.dat>"}}},
         {}},
        {{},
         {"restore", "<P:r.dat>", "--from", "<P:en.dat>"},
         false,
         0,
         {{MessageId::RestoreFromKept, {"<P:r.dat>", "<P:en.dat>"}}},
         {}},
        {{},
         {"restore", "--from", "<P:none.dat>", "<P:r.dat>"},
         false,
         1,
         {},
         {FileError(FileFault::NotFound, "<P:none.dat>")}},
        {{},
         {"restore", "<P:none/r.dat>", "--from", "<P:en.dat>"},
         false,
         1,
         {},
         {{MessageId::RefusalNoTargetFolder, {"<P:none>"}}}},
        {{},
         {"restore", "<P:r.dat>", "--from"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::FromTakesOneKept}} + Usage()},
        // Which save to bring back is all that is missing: the two names, not the whole usage.
        {{},
         {"restore", "<P:r.dat>", "<P:s.dat>"},
         false,
         2,
         {},
         {{MessageId::RestoreTakesOneTarget,
           {"tessaly-cli restore en", "tessaly-cli restore tc"}}}},
        {{},
         {"restore"},
         false,
         2,
         {},
         {{MessageId::RestoreTakesOneTarget,
           {"tessaly-cli restore en", "tessaly-cli restore tc"}}}},
        {{},
         {"restore", "--force", "<P:r.dat>"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::OptionNotTaken, {"restore", "--force"}}} + Usage()},
        {{},
         {"restore", "tc"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::EditionNoSave, {"<TC>", "tc"}}} + noSaveFound},
        // The history
        {{"en-to-tc", "<P:en.dat>", "<P:tc.dat>"},
         {"history", "<P:tc.dat>"},
         false,
         0,
         {{MessageId::HistoryReplaced, {"<KT:tc.dat>", "en-to-tc", "<A:tc.dat>"}},
          {MessageId::HistoryKeptAs, {"<K:tc.dat>"}},
          {MessageId::HistoryEditionAndSize, {"<TC>", "21"}},
          {MessageId::HistoryBringBackFirst,
           {"tessaly-cli restore <~A:tc.dat> --from <~K:tc.dat>"}}},
         {}},
        {{"restore", "<P:r.dat>", "--from", "<P:en.dat>"},
         {"history", "<P:r.dat>"},
         false,
         0,
         {{MessageId::HistoryReplaced, {"<KT:r.dat>", "restore", "<A:r.dat>"}},
          {MessageId::HistoryKeptAs, {"<K:r.dat>"}},
          {MessageId::HistoryNeitherAndSize, {"3"}},
          {MessageId::HistoryBringBackFirst, {"tessaly-cli restore <~A:r.dat> --from <~K:r.dat>"}}},
         {}},
        {{},
         {"history", "<P:en.dat>"},
         false,
         0,
         {{MessageId::HistoryNoneKeptFor, {"<P:en.dat>", "<H>"}}},
         {}},
        {{},
         {"history", "<P:en.dat>", "<P:tc.dat>"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::HistoryTakesOneTarget}} + Usage()},
        {{},
         {"history", "--force"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::OptionNotTaken, {"history", "--force"}}} + Usage()},
        {{},
         {"history", "EN", "--json"},
         false,
         2,
         {},
         std::vector<Says>{{MessageId::EditionNoSave, {"<EN>", "EN"}}} + noSaveFound},
    };
    for (const auto& c : cases) {
        for (const Language language : kLanguages) {
            const SaveFolder folder;
            auto run = [&](const std::vector<std::string>& words, std::ostream& out,
                           std::ostream& err) {
                std::vector<WString> args;
                for (const std::string& word : words)
                    args.push_back(WideFromUtf8(folder.Expand(word)));
                return cli::Run(args, out, err,
                                c.bDocuments ? folder.DocumentsRoots() : SearchRoots{});
            };
            SCOPED_TRACE(testing::Message()
                         << LocaleOf(language) << ": " << (c.args.empty() ? "" : c.args[0]) << " "
                         << (c.args.size() > 1 ? c.args[1] : ""));
            const PlayerLanguage set(language);
            if (!c.before.empty()) {
                std::ostringstream out, err;
                ASSERT_EQ(run(c.before, out, err), 0) << err.str();
            }
            std::ostringstream out, err;
            EXPECT_EQ(run(c.args, out, err), c.code);
            EXPECT_EQ(out.str().empty(), c.out.empty()) << out.str();
            EXPECT_EQ(err.str().empty(), c.err.empty()) << err.str();
            ExpectSays(out.str(), c.out, folder, language);
            ExpectSays(err.str(), c.err, folder, language);
        }
    }
}

// Why a conversion or restore would not start, as the command line says it: the refusals that a
// run of the commands cannot easily bring about, each with the path and the programs that hold
// it filled in.
TEST(CliMessages, RefusalsInAllThreeLanguages) {
    const struct {
        SaveRefused refusal;
        MessageId id;
        std::vector<std::string> parts;
    } cases[] = {
        {{Refusal::EmptyPath, u"target"}, MessageId::RefusalEmptyTarget, {}},
        {{Refusal::Busy, u"/s/tc.dat"}, MessageId::RefusalBusy, {"/s/tc.dat"}},
        {{Refusal::TargetInHistory, u"/h/backups/a.sav"},
         MessageId::RefusalTargetInHistory,
         {"/h/backups/a.sav"}},
    };
    for (const auto& c : cases) {
        for (const Language language : kLanguages) {
            SCOPED_TRACE(LocaleOf(language));
            const PlayerLanguage set(language);
            const SaveFolder folder;
            ExpectSays(RefusalText(c.refusal), {{c.id, c.parts}}, folder, language);
        }
    }
    // The programs that hold the save, each by its name and process id, in the order given.
    const SaveRefused held{
        Refusal::HeldOpen, u"/s/tc.dat", {{4242, u"Vantarra.exe"}, {17, u"wineserver"}}};
    for (const Language language : kLanguages) {
        SCOPED_TRACE(LocaleOf(language));
        const PlayerLanguage set(language);
        const std::string text = RefusalText(held);
        const std::string holders = Msg(MessageId::HolderProcess, {"Vantarra.exe", "4242"}) +
                                    Msg(MessageId::ListSeparator) +
                                    Msg(MessageId::HolderProcess, {"wineserver", "17"});
        EXPECT_EQ(text, Msg(MessageId::RefusalHeldOpen, {"/s/tc.dat", holders}));
        EXPECT_EQ(HasChinese(text), language != Language::English) << text;
    }
}

// COMMAND --help (or -h), wherever it stands among the command's words: that command's usage
// and what it does, in the player's language, and nothing is run.
TEST(CliMessages, HelpForEveryCommand) {
    const struct {
        const char* command;
        const char* usage;
        MessageId help;
        std::vector<std::string> parts;
    } cases[] = {
        {"en-to-tc",
         "en-to-tc [--force] [SOURCE TARGET]",
         MessageId::HelpConvert,
         {"<EN>", "<TC>"}},
        {"tc-to-en",
         "tc-to-en [--force] [SOURCE TARGET]",
         MessageId::HelpConvert,
         {"<TC>", "<EN>"}},
        {"check", "check [--verbose] [--json] SAVE", MessageId::HelpCheck, {}},
        {"locate", "locate [--prefix DIR]... [--verbose] [--json]", MessageId::HelpLocate, {}},
        {"restore", "restore TARGET|en|tc [--from KEPT [--force]]", MessageId::HelpRestore, {}},
        {"history", "history [TARGET|en|tc] [--json]", MessageId::HelpHistory, {}},
    };
    TempDir dir;
    const WString missing = Wide(dir / "missing.dat");
    for (const auto& c : cases) {
        const WString command = WideFromUtf8(c.command);
        for (const std::vector<WString>& args : {std::vector<WString>{command, u"--help"},
                                                 {command, missing, u"-h"},
                                                 {command, u"--help", missing, missing}}) {
            for (const Language language : kLanguages) {
                SCOPED_TRACE(testing::Message()
                             << c.command << " " << args.size() << " " << LocaleOf(language));
                const PlayerLanguage set(language);
                const SaveFolder folder;
                std::ostringstream out, err;
                EXPECT_EQ(cli::Run(args, out, err, SearchRoots{}), 0);
                EXPECT_EQ(err.str(), "");
                ExpectSays(out.str(),
                           {{MessageId::UsageHeading},
                            Text(std::string("tessaly-cli ") + c.usage + "\n"),
                            {c.help, c.parts}},
                           folder, language);
                EXPECT_EQ(HasEnglishSentence(out.str()), language == Language::English);
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir / "missing.dat"));
}

TEST(CliMessages, OverallHelpInAllThreeLanguages) {
    for (const Language language : kLanguages) {
        SCOPED_TRACE(LocaleOf(language));
        const PlayerLanguage set(language);
        const SaveFolder folder;
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({u"--help"}, out, err, SearchRoots{}), 0);
        EXPECT_EQ(err.str(), "");
        ExpectSays(out.str(), Usage() + std::vector<Says>{{MessageId::HelpOverview}}, folder,
                   language);
        EXPECT_EQ(HasEnglishSentence(out.str()), language == Language::English);
    }
}

}  // namespace
}  // namespace tessaly::cli
