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
    for (int cause = CFileException::none; cause <= CFileException::readOnlyFileSystem; ++cause) {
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

TEST(CliFileErrors, TextsInAllThreeLanguages) {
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
        const char* traditional;
    } cases[] = {
        {&notFound, "/s/save.dat was not found.", "没有找到 /s/save.dat。", "找不到 /s/save.dat。"},
        {&held,
         "/s/save.dat is in use by another program and cannot be accessed. Close the game or "
         "the other program first.",
         "/s/save.dat 正被其他程序使用，无法访问。请先关闭游戏或其他程序。",
         "/s/save.dat 正被其他程式使用，無法存取。請先關閉遊戲或其他程式。"},
        {&backupDiskFull,
         "The backup could not be made; the target save was not changed. The disk was full "
         "while accessing /s/save.dat.",
         "无法创建备份，目标存档未被改动。访问 /s/save.dat 时磁盘已满。",
         "無法建立備份，目標存檔沒有變更。存取 /s/save.dat 時磁碟已滿。"},
        {&tooShort, "/s/save.dat is not a valid save: the file is shorter than 5 bytes.",
         "/s/save.dat 不是有效的存档：文件不足 5 字节。",
         "/s/save.dat 不是有效的存檔：檔案不到 5 個位元組。"},
        {&tooLarge, "/s/save.dat is not a valid save: the file is 4 GiB or larger.",
         "/s/save.dat 不是有效的存档：文件达到或超过 4 GiB。",
         "/s/save.dat 不是有效的存檔：檔案達到或超過 4 GiB。"},
    };
    for (const auto& c : cases) {
        for (const Language language : kLanguages) {
            const PlayerLanguage set(language);
            std::string expected = language == Language::English   ? c.english
                                   : language == Language::Chinese ? c.chinese
                                                                   : c.traditional;
            // On Windows a sharing violation goes on to a sync program.
            if (kOnWindows && c.pError == &held)
                expected += WindowsHintOf(Hint::SyncProgram, language);
            EXPECT_EQ(FileErrorText(*c.pError), expected);
        }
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

constexpr char kUsageEn[] =
    "usage:\n"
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

    // What locate ends with on Windows, where Steam starts the game from the documents folder: the
    // launch option of each edition found, with this program's own path; nothing elsewhere.
    static std::string LaunchOptions(Language language) {
#ifdef _WIN32
        const char* heading =
            language == Language::English
                ? "Launch options that bring the other edition's progress along\n"
                  "(Steam: Properties > General > Launch options of each edition's game):"
            : language == Language::Chinese
                ? "把另一个版本的进度带过来的启动选项（Steam：各版本游戏的 属性 > 通用 > "
                  "启动选项）："
                : "把另一個版本的進度帶過來的啟動選項（Steam：各版本遊戲的 內容 > 一般 > "
                  "啟動選項）：";
        return std::string("\n") + heading + "\n  EN: \"" + Utf8FromWide(OwnProgramPath()) +
               "\" follow en -- %command%\n";
#else
        (void)language;
        return "";
#endif
    }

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
            if (token[0] == '~') {
                // <~A:name>: what <A:name> stands for, quoted for the shell.
                out += ShellQuote(Expand("<" + token.substr(1) + ">", language));
            } else if (token == "L") {
                out += LaunchOptions(language);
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
            } else if (token == "U") {
                out += language == Language::English ? kUsageEn : UsageZh();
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
         "No save was found: no Wine or Proton prefix was found.\n"
         "What to do next:\n"
         "  - start the edition you play once, save in the game, and run locate again;\n"
         "  - or give the saves' paths: tessaly-cli en-to-tc EN_SAVE TC_SAVE;\n"
         "  - or name the prefix the game runs in (or a folder of prefixes):\n"
         "    tessaly-cli locate --prefix DIR, or TESSALY_PREFIXES=DIR for every command.\n",
         "",
         "没有找到存档：没有找到 Wine 或 Proton 前缀。\n"
         "接下来可以：\n"
         "  - 启动你玩的版本，在游戏中存一次档，再运行 locate；\n"
         "  - 或者给出存档的路径：tessaly-cli en-to-tc EN_SAVE TC_SAVE；\n"
         "  - 或者指定游戏所在的前缀（或存放前缀的文件夹）：\n"
         "    tessaly-cli locate --prefix DIR，或用 TESSALY_PREFIXES=DIR 让每个命令都查找它。\n",
         ""},
        {{"locate"},
         true,
         0,
         "Save of the English edition (EN):\n"
         "  <W>\n"
         "  40 bytes, modified <T>\n"
         "  a whole save of this edition\n<L>",
         "",
         "英文版（EN）存档：\n"
         "  <W>\n"
         "  40 字节，修改于 <T>\n"
         "  是这个版本的完整存档\n<L>",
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
        "No save was found: no Wine or Proton prefix was found.\n"
        "What to do next:\n"
        "  - start the edition you play once, save in the game, and run locate again;\n"
        "  - or give the saves' paths: tessaly-cli en-to-tc EN_SAVE TC_SAVE;\n"
        "  - or name the prefix the game runs in (or a folder of prefixes):\n"
        "    tessaly-cli locate --prefix DIR, or TESSALY_PREFIXES=DIR for every command.\n";
    const char* const kNoPrefixZh =
        "没有找到存档：没有找到 Wine 或 Proton 前缀。\n"
        "接下来可以：\n"
        "  - 启动你玩的版本，在游戏中存一次档，再运行 locate；\n"
        "  - 或者给出存档的路径：tessaly-cli en-to-tc EN_SAVE TC_SAVE；\n"
        "  - 或者指定游戏所在的前缀（或存放前缀的文件夹）：\n"
        "    tessaly-cli locate --prefix DIR，或用 TESSALY_PREFIXES=DIR 让每个命令都查找它。\n";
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
         std::string(kCompletionEn) + "The converted save is <P:new.dat>, the first save there: to "
                                      "undo the conversion, delete it.\n",
         "",
         std::string(kCompletionZh) +
             "转换后的存档为 <P:new.dat>，那里原来没有存档：要撤销这次转换，删除它即可。\n",
         ""},
        {{},
         {"tc-to-en", "<P:en.dat>", "<P:new.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:en.dat> is a save of the English edition (EN), not of the Traditional "
         "Chinese edition (TC)\n"
         "Nothing was changed. To convert it from the English edition (EN) into the Traditional "
         "Chinese edition (TC), with the paths as given:\n"
         "  tessaly-cli en-to-tc <Q:en.dat> <Q:new.dat>\n"
         "Only if it really is a save of the Traditional Chinese edition (TC), add --force to the "
         "command you gave.\n",
         "",
         "tessaly-cli: <P:en.dat> 是英文版（EN）的存档，不是繁体中文版（TC）的存档\n"
         "没有做任何改动。要把它从英文版（EN）转换为繁体中文版（TC）（路径保持不变），请运行：\n"
         "  tessaly-cli en-to-tc <Q:en.dat> <Q:new.dat>\n"
         "只有确定它是繁体中文版（TC）的存档时，才在你给出的命令中加上 --force。\n"},
        // The sums of the flipped bit as check --verbose reports them (the save check's model).
        {{},
         {"en-to-tc", "--force", "<P:bad.dat>", "<P:new.dat>"},
         false,
         0,
         std::string(kCompletionEn) + "The converted save is <P:new.dat>, the first save there: to "
                                      "undo the conversion, delete it.\n",
         "tessaly-cli: <P:bad.dat> is not a whole save of the English edition (EN) (checksum does "
         "not match, check byte does not match); converting it all the same (--force).\n",
         std::string(kCompletionZh) +
             "转换后的存档为 <P:new.dat>，那里原来没有存档：要撤销这次转换，删除它即可。\n",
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
         "tessaly-cli: the target's folder <P:none> does not exist. Nothing was changed. Check the "
         "path for a typing mistake and that its drive or card is in; an edition that has never "
         "saved there has no folder yet: save once in it (tessaly-cli locate shows where the "
         "saves are).\n",
         "",
         "tessaly-cli: 目标所在的文件夹 <P:none> 不存在。没有做任何改动。请检查路径是否有输入错误、"
         "所在的硬盘或存储卡是否插好；从未在那里存过档的版本还没有这个文件夹：请先在该版本中存一次"
         "档"
         "（tessaly-cli locate 会列出存档的位置）。\n"},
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
         "Restored <P:r.dat>: it holds again the save from its backup copy beside it (the .bak "
         "file, last written <I:r.dat>).\n"
         "The .bak file now holds the save it replaced.\n"
         "The save it replaced is kept too; to undo this restore:\n"
         "  tessaly-cli restore <Q:r.dat>\n",
         "",
         "已还原 <P:r.dat>：它重新成为旁边备份副本（.bak 文件，最后写入于 <I:r.dat>）中的存档。\n"
         ".bak 文件现在是被它替换的存档。\n"
         "被替换的存档也已保存；要撤销这次还原：\n"
         "  tessaly-cli restore <Q:r.dat>\n",
         ""},
        {{"restore", "<P:r.dat>"},
         {"restore", "<P:r.dat>"},
         false,
         0,
         "Restored <P:r.dat>: it holds again the save that restore replaced on <KT1:r.dat>, "
         "brought back from the copy that the backup history kept of it.\n"
         "The .bak file now holds the save it replaced.\n"
         "The save it replaced is kept too; to undo this restore:\n"
         "  tessaly-cli restore <Q:r.dat>\n",
         "",
         "已还原 <P:r.dat>：它重新成为 <KT1:r.dat> 被 restore 替换掉的存档，"
         "取自备份历史当时保存的副本。\n"
         ".bak 文件现在是被它替换的存档。\n"
         "被替换的存档也已保存；要撤销这次还原：\n"
         "  tessaly-cli restore <Q:r.dat>\n",
         ""},
        {{},
         {"restore", "<P:gone.dat>"},
         false,
         0,
         "Restored <P:gone.dat>: it holds again the save from its backup copy beside it (the .bak "
         "file, last written <I:gone.dat.bak>).\n",
         "",
         "已还原 <P:gone.dat>：它重新成为旁边备份副本（.bak 文件，最后写入于 "
         "<I:gone.dat.bak>）中的存档。\n",
         ""},
        {{},
         {"restore", "<P:en.dat>"},
         false,
         1,
         "",
         "tessaly-cli: there is no other save of <P:en.dat> to restore: the backup history keeps "
         "none that differs from it, and <P:en.dat.bak> does not either. Nothing was changed.\n",
         "",
         "tessaly-cli: 没有可以还原的 <P:en.dat> 的其他存档：备份历史中没有与它不同的存档，"
         "<P:en.dat.bak> 也没有。没有做任何改动。\n"},
        {{},
         {"restore", "<P:folder.dat>"},
         false,
         1,
         "",
         "<P:folder.dat> is not a regular file (a folder, pipe or device) and cannot be read or "
         "written as a save.\n",
         "",
         "<P:folder.dat> 不是普通文件（而是文件夹、管道或设备），无法作为存档读写。\n"},
        {{},
         {"restore", "<P:s.dat>"},
         false,
         1,
         "",
         "tessaly-cli: there is no other save of <P:s.dat> to restore: the backup history keeps "
         "none that differs from it, and <P:s.dat.bak> does not either. Nothing was changed.\n",
         "",
         "tessaly-cli: 没有可以还原的 <P:s.dat> 的其他存档：备份历史中没有与它不同的存档，"
         "<P:s.dat.bak> 也没有。没有做任何改动。\n"},
        {{},
         {"restore", "<P:tc.dat>", "--from", "<P:en.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:en.dat> is a save of the English edition (EN), but <P:tc.dat> holds a "
         "save of the Traditional Chinese edition (TC); it was not restored. --force restores it "
         "all the same. Nothing was changed.\n",
         "",
         "tessaly-cli: <P:en.dat> 是英文版（EN）的存档，但 <P:tc.dat> 存放的是繁体中文版（TC）"
         "的存档；未还原它。加上 --force 仍会还原。没有做任何改动。\n"},
        {{},
         {"restore", "<P:tc.dat>", "--from", "<P:short.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:short.dat> is not a whole save (an empty or damaged file, or no save of "
         "this game); it was not restored. --force restores it all the same. Nothing was "
         "changed.\n",
         "",
         "tessaly-cli: <P:short.dat> 不是完整的存档（空文件、损坏的文件，或者不是这个游戏的存档）；"
         "未还原它。加上 --force 仍会还原。没有做任何改动。\n"},
        {{},
         {"restore", "<P:tc.dat>", "--from", "<P:short.dat>", "--force"},
         false,
         0,
         "Restored: <P:tc.dat> holds the save from <P:short.dat>.\n"
         "The save it replaced is kept too: 'tessaly-cli history' lists it.\n",
         "",
         "已还原：<P:tc.dat> 现在是 <P:short.dat> 中的存档。\n"
         "被它替换的存档也已保存：“tessaly-cli history”会列出它。\n",
         ""},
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
         "tessaly-cli: the target's folder <P:none> does not exist. Nothing was changed. Check the "
         "path for a typing mistake and that its drive or card is in; an edition that has never "
         "saved there has no folder yet: save once in it (tessaly-cli locate shows where the "
         "saves are).\n",
         "",
         "tessaly-cli: 目标所在的文件夹 <P:none> 不存在。没有做任何改动。请检查路径是否有输入错误、"
         "所在的硬盘或存储卡是否插好；从未在那里存过档的版本还没有这个文件夹：请先在该版本中存一次"
         "档"
         "（tessaly-cli locate 会列出存档的位置）。\n"},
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
         "tessaly-cli: restore takes the save to bring back: tessaly-cli restore en or tessaly-cli "
         "restore tc, or the save's path in place of en or tc.\n",
         "",
         "tessaly-cli: restore 需要指明要还原的存档：tessaly-cli restore en 或 tessaly-cli restore "
         "tc，或者用存档的路径代替 en 或 tc。\n"},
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
         "To bring one back, as for the first listed (another: its target and kept file):\n"
         "  tessaly-cli restore <~A:tc.dat> --from <~K:tc.dat>\n",
         "",
         "<KT:tc.dat>  en-to-tc 替换了 <A:tc.dat>\n"
         "    保存为：<K:tc.dat>\n"
         "    繁体中文版（TC）存档，21 字节\n"
         "要取回其中一个，例如列出的第一个（其他的换成它的目标和保存的文件）：\n"
         "  tessaly-cli restore <~A:tc.dat> --from <~K:tc.dat>\n",
         ""},
        {{"restore", "<P:r.dat>", "--from", "<P:en.dat>"},
         {"history", "<P:r.dat>"},
         false,
         0,
         "<KT:r.dat>  restore replaced <A:r.dat>\n"
         "    kept: <K:r.dat>\n"
         "    not a whole save of either edition, 3 bytes\n"
         "To bring one back, as for the first listed (another: its target and kept file):\n"
         "  tessaly-cli restore <~A:r.dat> --from <~K:r.dat>\n",
         "",
         "<KT:r.dat>  restore 替换了 <A:r.dat>\n"
         "    保存为：<K:r.dat>\n"
         "    不是任何一个版本的完整存档，3 字节\n"
         "要取回其中一个，例如列出的第一个（其他的换成它的目标和保存的文件）：\n"
         "  tessaly-cli restore <~A:r.dat> --from <~K:r.dat>\n",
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

// What the commands print to a player in Taiwan (LC_ALL=zh_TW.UTF-8): each case in a folder of
// its own, after the command in before (when there is one) has run.
TEST(CliMessages, CommandsSpeakTraditionalChinese) {
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> args;
        bool bDocuments;  // looks for saves in the folder's documents folder
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{},
         {"check", "<P:en.dat>"},
         false,
         0,
         "這是英文版（EN）的完整存檔。\n"
         "要在繁體中文版（TC）中使用，請用以下指令轉換：\n"
         "  tessaly-cli en-to-tc <Q:en.dat> TC_SAVE\n"
         "其中 TC_SAVE 是要寫入的繁體中文版（TC）存檔（tessaly-cli locate 可以找出它的位置）。\n",
         ""},
        {{},
         {"check", "--verbose", "<P:bad.dat>"},
         false,
         1,
         "這不是任何一個版本的完整存檔：檔案已損毀，或者不是本遊戲的存檔。請不要轉換它。\n"
         "如果它是轉換時寫入的，以下指令可以找回被它取代的存檔：\n"
         "  tessaly-cli restore <Q:bad.dat>\n"
         "技術細節：\n"
         "  長度 21 位元組，金鑰 0xBEEF\n"
         "  EN 外層：檢查碼不符，檢查位元組不符\n"
         "  TC 外層：檢查碼不符，檢查位元組不符\n",
         ""},
        {{}, {"check", "<P:none.dat>"}, false, 1, "", "找不到 <P:none.dat>。\n"},
        {{},
         {"locate"},
         true,
         0,
         "英文版（EN）存檔：\n"
         "  <W>\n"
         "  40 位元組，修改於 <T>\n"
         "  是這個版本的完整存檔\n<L>",
         ""},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:new.dat>"},
         false,
         0,
         "轉換完成！\n請馬上進遊戲讀取存檔，如有問題請立即還原！\n"
         "轉換後的存檔為 <P:new.dat>，那裡原本沒有存檔：要還原這次轉換，刪除它即可。\n",
         ""},
        {{},
         {"tc-to-en", "<P:en.dat>", "<P:new.dat>"},
         false,
         1,
         "",
         "tessaly-cli: <P:en.dat> 是英文版（EN）的存檔，不是繁體中文版（TC）的存檔\n"
         "沒有做任何變更。要把它從英文版（EN）轉換成繁體中文版（TC）（路徑保持不變），請執行：\n"
         "  tessaly-cli en-to-tc <Q:en.dat> <Q:new.dat>\n"
         "只有確定它是繁體中文版（TC）的存檔時，才在你下的指令中加上 --force。\n"},
        {{},
         {"en-to-tc", "<P:en.dat>", "<P:folder.dat>"},
         false,
         1,
         "",
         "無法建立備份，目標存檔沒有變更。<P:folder.dat> 是資料夾，不是檔案。\n"},
        {{},
         {"en-to-tc"},
         true,
         2,
         "",
         "tessaly-cli: <WT> 所在的資料夾不存在：請先在同一個前綴中執行一次該版本的遊戲，"
         "讓它建立資料夾；或者指定 SOURCE 和 TARGET。\n"
         "英文版（EN）存檔：\n"
         "  <W>\n"
         "  40 位元組，修改於 <T>\n"
         "  是這個版本的完整存檔\n"},
        {{},
         {"restore", "<P:r.dat>"},
         false,
         0,
         "已還原 <P:r.dat>：它重新成為旁邊備份副本（.bak 檔案，最後寫入於 <I:r.dat>）裡的存檔。\n"
         ".bak 檔案現在是被它取代的存檔。\n"
         "被取代的存檔也已保留；要復原這次還原：\n"
         "  tessaly-cli restore <Q:r.dat>\n",
         ""},
        {{"en-to-tc", "<P:en.dat>", "<P:tc.dat>"},
         {"history", "<P:tc.dat>"},
         false,
         0,
         "<KT:tc.dat>  en-to-tc 取代了 <A:tc.dat>\n"
         "    保留為：<K:tc.dat>\n"
         "    繁體中文版（TC）存檔，21 位元組\n"
         "要取回其中一個，例如列出的第一個（其他的換成它的目標和保留的檔案）：\n"
         "  tessaly-cli restore <~A:tc.dat> --from <~K:tc.dat>\n",
         ""},
        {{}, {"undo"}, false, 2, "", "tessaly-cli: 不明的指令「undo」\n<U>"},
    };
    const Language language = Language::TraditionalChinese;
    for (const auto& c : cases) {
        const SaveFolder folder;
        auto run = [&](const std::vector<std::string>& words, std::ostream& out,
                       std::ostream& err) {
            std::vector<WString> args;
            for (const std::string& word : words)
                args.push_back(WideFromUtf8(folder.Expand(word, language)));
            return cli::Run(args, out, err, c.bDocuments ? folder.DocumentsRoots() : SearchRoots{});
        };
        SCOPED_TRACE(testing::Message()
                     << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : ""));
        const PlayerLanguage set(language);
        if (!c.before.empty()) {
            std::ostringstream out, err;
            ASSERT_EQ(run(c.before, out, err), 0) << err.str();
        }
        std::ostringstream out, err;
        EXPECT_EQ(run(c.args, out, err), c.code);
        EXPECT_EQ(out.str(), folder.Expand(c.out, language));
        EXPECT_EQ(err.str(), folder.Expand(c.err, language));
    }
}

// Why a conversion or restore would not start, as the command line says it: the refusals that a
// run of the commands cannot easily bring about are here too.
TEST(CliMessages, RefusalsInAllThreeLanguages) {
    const struct {
        ConversionRefused refusal;
        const char* english;
        const char* chinese;
        const char* traditional;
    } cases[] = {
        {{Refusal::EmptyPath, u"target"},
         "the target path is empty. Nothing was changed.",
         "目标路径为空。没有做任何改动。",
         "目標路徑是空的。沒有做任何變更。"},
        {{Refusal::Busy, u"/s/tc.dat"},
         "another conversion or restore of /s/tc.dat is running; try again when it has ended. "
         "Nothing was changed.",
         "另一个对 /s/tc.dat 的转换或还原正在进行；请等它结束后再试。没有做任何改动。",
         "另一個對 /s/tc.dat 的轉換或還原正在進行；請等它結束後再試。沒有做任何變更。"},
        {{Refusal::HeldOpen, u"/s/tc.dat", {{4242, u"Vantarra.exe"}, {17, u"wineserver"}}},
         "/s/tc.dat is open in Vantarra.exe (pid 4242), wineserver (pid 17). Close the game "
         "first: while it runs it would overwrite the conversion at its next save. To go on all "
         "the same, add --force. Nothing was changed.",
         "/s/tc.dat 正被 Vantarra.exe（进程号 4242）、wineserver（进程号 17） 打开。请先退出游戏："
         "游戏运行时，它下次存档会覆盖转换的结果。如果仍要继续，请加上 --force。没有做任何改动。",
         "/s/tc.dat 正被 Vantarra.exe（處理程序 ID 4242）、wineserver（處理程序 ID 17） "
         "開啟。請先關閉遊戲："
         "遊戲執行時，下次存檔會覆寫轉換的結果。如果仍要繼續，請加上 --force。沒有做任何變更。"},
        {{Refusal::TargetInHistory, u"/h/backups/a.sav"},
         "the target /h/backups/a.sav lies in the backup history's folder, where the saves that "
         "Tessaly replaced are kept; nothing is written there. Give the game's save as the "
         "target. Nothing was changed.",
         "目标 /h/backups/a.sav 位于备份历史的文件夹中，那里保存着 Tessaly "
         "替换掉的存档，不会写入任何东西。请把游戏的存档作为目标。没有做任何改动。",
         "目標 /h/backups/a.sav 位在備份歷史的資料夾裡，那裡保存著 Tessaly "
         "取代掉的存檔，不會寫入任何東西。請把遊戲的存檔當作目標。沒有做任何變更。"},
    };
    for (const auto& c : cases) {
        for (const Language language : kLanguages) {
            const PlayerLanguage set(language);
            EXPECT_EQ(RefusalText(c.refusal), language == Language::English   ? c.english
                                              : language == Language::Chinese ? c.chinese
                                                                              : c.traditional);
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
        const char* traditional;
    } cases[] = {
        {"en-to-tc", "en-to-tc [--force] [SOURCE TARGET]",
         "Converts a save of the English edition (EN)\n"
         "into a save of the Traditional Chinese edition (TC).\n",
         "把英文版（EN）的存档转换为繁体中文版（TC）的存档。\n",
         "把英文版（EN）的存檔轉換成繁體中文版（TC）的存檔。\n"},
        {"tc-to-en", "tc-to-en [--force] [SOURCE TARGET]",
         "Converts a save of the Traditional Chinese edition (TC)\n"
         "into a save of the English edition (EN).\n",
         "把繁体中文版（TC）的存档转换为英文版（EN）的存档。\n",
         "把繁體中文版（TC）的存檔轉換成英文版（EN）的存檔。\n"},
        {"check", "check [--verbose] [--json] SAVE",
         "Tells which edition SAVE belongs to, whether it is whole, and what to do with it.\n",
         "说明 SAVE 属于哪个版本、是否完整，以及该怎么处理。\n",
         "說明 SAVE 屬於哪個版本、是否完整，以及該怎麼處理。\n"},
        {"locate", "locate [--prefix DIR]... [--verbose] [--json]",
         "Finds the saves of both editions", "查找两个版本的存档", "尋找兩個版本的存檔"},
        {"restore", "restore TARGET|en|tc [--from KEPT [--force]]",
         "TARGET may be en or tc: the save of that edition that tessaly-cli locate finds",
         "TARGET 可以写成 en 或 tc：即 tessaly-cli locate 找到的该版本存档",
         "TARGET 可以寫成 en 或 tc：也就是 tessaly-cli locate 找到的該版本存檔"},
        {"history", "history [TARGET|en|tc] [--json]",
         "Lists the saves that conversions and restores replaced, newest first",
         "列出被转换或还原替换掉的存档，最新的在前", "列出被轉換或還原取代的存檔，最新的在前"},
    };
    TempDir dir;
    const WString missing = Wide(dir / "missing.dat");
    for (const auto& c : cases) {
        const WString command = WideFromUtf8(c.command);
        for (const std::vector<WString>& args : {std::vector<WString>{command, u"--help"},
                                                 {command, missing, u"-h"},
                                                 {command, u"--help", missing, missing}}) {
            for (const Language language : kLanguages) {
                const bool zh = language != Language::English;
                SCOPED_TRACE(testing::Message()
                             << c.command << " " << args.size() << " " << LocaleOf(language));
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
                const char* sentence = language == Language::English   ? c.english
                                       : language == Language::Chinese ? c.chinese
                                                                       : c.traditional;
                EXPECT_NE(text.find(sentence), std::string::npos) << text;
                EXPECT_EQ(HasChinese(text), zh) << text;
                EXPECT_EQ(HasEnglishSentence(text), !zh) << text;
                if (zh) {
                    EXPECT_EQ(CharactersOfTheOtherScript(text, language), "") << text;
                }
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir / "missing.dat"));
}

TEST(CliMessages, OverallHelpInAllThreeLanguages) {
    const struct {
        Language language;
        const char* opening;
    } cases[] = {
        {Language::English,
         "Converts a save of the game between its English (EN) and Traditional Chinese (TC)\n"
         "editions."},
        {Language::Chinese, "在游戏的英文版（EN）和繁体中文版（TC）之间转换存档。"},
        {Language::TraditionalChinese, "在遊戲的英文版（EN）與繁體中文版（TC）之間轉換存檔。"},
    };
    for (const auto& c : cases) {
        const bool zh = c.language != Language::English;
        const PlayerLanguage set(c.language);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({u"--help"}, out, err, SearchRoots{}), 0);
        EXPECT_EQ(out.str().rfind(zh ? UsageZh() : kUsageEn, 0), 0u) << out.str();
        EXPECT_NE(out.str().find(c.opening), std::string::npos) << out.str();
        EXPECT_EQ(HasEnglishSentence(out.str()), !zh);
    }
}

}  // namespace
}  // namespace tessaly::cli
