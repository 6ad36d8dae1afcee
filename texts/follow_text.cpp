#include "texts/follow_text.h"

#include "texts/language.h"
#include "texts/messages.h"
#include "texts/text_format.h"

namespace tessaly::cli {

namespace {

struct Words {
    FollowText id;
    const char* szEnglish;
    const char* szChinese;
    const char* szTraditional;
};

constexpr Words kWords[static_cast<size_t>(FollowText::Count)] = {
    {FollowText::UnreadWord, "%1 is not one of follow's words", "%1 不是 follow 的参数",
     "%1 不是 follow 的參數"},
    {FollowText::UnreadCommandWord, "%1 is not a command of tessaly-cli (follow?)",
     "%1 不是 tessaly-cli 的命令（是 follow 吗？）",
     "%1 不是 tessaly-cli 的指令（是 follow 嗎？）"},
    {FollowText::UnreadStarting,
     "the launch options could not be read (%1): nothing converted; the command after -- is "
     "started as the game's",
     "无法读取启动选项（%1）：没有转换；-- 之后的命令作为游戏启动",
     "無法讀取啟動選項（%1）：沒有轉換；-- 後面的指令當成遊戲啟動"},
    {FollowText::HelpStarting,
     "help asked for in the launch options: nothing converted; the command after -- is started "
     "as the game's. %1",
     "启动选项中要求显示说明：没有转换；-- 之后的命令作为游戏启动。%1",
     "啟動選項中要求顯示說明：沒有轉換；-- 後面的指令當成遊戲啟動。%1"},
    {FollowText::VersionStarting,
     "%1 (its version asked for in the launch options): nothing converted; the command after -- "
     "is started as the game's",
     "%1（启动选项中要求显示版本）：没有转换；-- 之后的命令作为游戏启动",
     "%1（啟動選項中要求顯示版本）：沒有轉換；-- 後面的指令當成遊戲啟動"},
    {FollowText::TitleUnread, "Launch options not read: game started as it is",
     "启动选项无法读取：游戏照常启动", "啟動選項無法讀取：遊戲照常啟動"},
    {FollowText::TextUnread,
     "%1. Nothing was converted. To fix the launch options, %2 prints the ones to paste.",
     "%1。没有转换任何存档。要修正启动选项，%2 会列出可以粘贴的选项。",
     "%1。沒有轉換任何存檔。要修正啟動選項，%2 會列出可以貼上的選項。"},
    {FollowText::TitleHelp, "Tessaly follow: help", "Tessaly follow：说明", "Tessaly follow：說明"},
    {FollowText::TextHelp,
     "%1\nNothing was converted; the game starts. %2 prints the launch options to paste.",
     "%1\n没有转换；游戏照常启动。%2 会列出可以粘贴的启动选项。",
     "%1\n沒有轉換；遊戲照常啟動。%2 會列出可以貼上的啟動選項。"},
    {FollowText::TitleVersion, "Tessaly follow: version", "Tessaly follow：版本",
     "Tessaly follow：版本"},
    {FollowText::TextVersion,
     "%1. Nothing was converted; the game starts. Remove --version from the launch options.",
     "%1。没有转换；游戏照常启动。请从启动选项中删除 --version。",
     "%1。沒有轉換；遊戲照常啟動。請從啟動選項中刪除 --version。"},
    {FollowText::TitleConverted, "%1 progress brought into %2", "%1进度已带入%2", "%1進度已帶入%2"},
    {FollowText::TextConverted,
     "The %2 save now holds the %1 progress saved at %3; the %2 save it replaced is kept. To "
     "undo: %4",
     "%2存档现在是 %3 保存的%1进度；被替换的%2存档已保存。要撤销：%4",
     "%2存檔現在是 %3 儲存的%1進度；被取代的%2存檔已保留。要還原：%4"},
    {FollowText::TextConvertedUndoInLog,
     "The %2 save now holds the %1 progress saved at %3; the %2 save it replaced is kept. The "
     "command that undoes it is in the log: %4",
     "%2存档现在是 %3 保存的%1进度；被替换的%2存档已保存。撤销的命令在日志中：%4",
     "%2存檔現在是 %3 儲存的%1進度；被取代的%2存檔已保留。還原的指令在記錄檔中：%4"},
    {FollowText::TextConvertedNew,
     "The first %2 save here holds the %1 progress saved at %3. There was none to keep: to undo, "
     "delete it (%4 shows where it is).",
     "这里的第一个%2存档是 %3 保存的%1进度。之前没有存档可保存：要撤销，删除它即可（%4 会显示"
     "它的位置）。",
     "這裡的第一個%2存檔是 %3 儲存的%1進度。之前沒有存檔可保留：要還原，刪除它即可（%4 會顯示"
     "它的位置）。"},
    {FollowText::TitleConflict, "Not converted: both saves changed", "没有转换：两个存档都有改动",
     "沒有轉換：兩個存檔都有變動"},
    {FollowText::TextConflict,
     "%2 (saved %3) and %1 (saved %4) were both played since they last held the same progress; "
     "both are kept. To keep the %2 progress in both: %5 ; the %1 progress: %6",
     "%2（%3 保存）和%1（%4 保存）在上次进度相同之后都玩过；两个都保留。要两边都用%2进度：%5 "
     "；用%1进度：%6",
     "%2（%3 儲存）和%1（%4 儲存）在上次進度相同之後都玩過；兩個都保留。要兩邊都用%2進度：%5 "
     "；用%1進度：%6"},
    {FollowText::TextConflictSameTime,
     "%2 and %1 were both played since they last held the same progress, and saved at the same "
     "time (%3); both are kept. To keep the %2 progress in both: %5 ; the %1 progress: %6",
     "%2和%1在上次进度相同之后都玩过，而且在同一时间（%3）保存；两个都保留。要两边都用%2进度："
     "%5 ；用%1进度：%6",
     "%2和%1在上次進度相同之後都玩過，而且在同一時間（%3）儲存；兩個都保留。要兩邊都用%2進度："
     "%5 ；用%1進度：%6"},
    {FollowText::TitleFutureTime, "Not converted: a save dated in the future",
     "没有转换：存档的时间在未来", "沒有轉換：存檔的時間在未來"},
    {FollowText::TextFutureTime,
     "The %3 save is dated %4, later than this computer's clock. Set the clock right, or "
     "convert by hand. To keep the %2 progress in both: %5 ; the %1 progress: %6",
     "%3存档的时间是 %4，比这台电脑的时钟还晚。请校正时钟，或手动转换。要两边都用%2进度：%5 "
     "；用%1进度：%6",
     "%3存檔的時間是 %4，比這台電腦的時鐘還晚。請校正時鐘，或手動轉換。要兩邊都用%2進度：%5 "
     "；用%1進度：%6"},
    {FollowText::TitleNewGame, "Not converted: a new game?", "没有转换：是新游戏吗？",
     "沒有轉換：是新遊戲嗎？"},
    {FollowText::TextNewGame,
     "The %3 save is new since the last start, so it was not put over the %4 progress. To put it "
     "there all the same: %5",
     "%3存档是上次启动之后才出现的，所以没有覆盖%4的进度。如果仍要覆盖：%5",
     "%3存檔是上次啟動之後才出現的，所以沒有覆蓋%4的進度。如果仍要覆蓋：%5"},
    {FollowText::TitleNotSetUp, "Nothing converted this time", "这次没有转换", "這次沒有轉換"},
    {FollowText::TextNotSetUp,
     "The %2 game makes its folders at this first start; the %1 progress comes along from the "
     "next start.",
     "%2游戏在这次第一次启动时建立它的文件夹；从下次启动起会带来%1的进度。",
     "%2遊戲在這次第一次啟動時建立它的資料夾；從下次啟動起會帶來%1的進度。"},
    {FollowText::TitleSeveralSaves, "Not converted: more than one %3 save",
     "没有转换：有不止一个%3存档", "沒有轉換：有不只一個%3存檔"},
    {FollowText::TextSeveralSaves,
     "To be safe nothing was converted. %4 lists them; --save and --other in the launch options "
     "name the two to use.",
     "为了安全，没有转换。%4 会列出它们；在启动选项中用 --save 和 --other 指定要用的两个。",
     "為了安全起見，沒有轉換。%4 會列出它們；在啟動選項中用 --save 和 --other 指定要用的兩個。"},
    {FollowText::TitleNoPlace, "Not converted: no %2 save folder", "没有转换：没有%2存档文件夹",
     "沒有轉換：沒有%2存檔資料夾"},
    {FollowText::TextNoPlace,
     "No %2 save folder was found, or more than one. Save once in %2, then convert by hand: %3 "
     "prints the command.",
     "没有找到%2存档文件夹，或者找到了不止一个。请先在%2中存一次档，再手动转换：%3 会列出命令。",
     "找不到%2存檔資料夾，或找到不只一個。請先在%2存一次檔，再手動轉換：%3 會列出指令。"},
    {FollowText::TitleNotWhole, "Not converted: the %1 save is not whole", "没有转换：%1存档不完整",
     "沒有轉換：%1存檔不完整"},
    {FollowText::TextNotWhole, "The %2 save was left as it was. %3 tells more.",
     "%2存档保持原样。%3 会说明详情。", "%2存檔保持原樣。%3 會說明詳情。"},
    {FollowText::TitleHeldOpen, "Not converted: a save is in use", "没有转换：存档正在使用中",
     "沒有轉換：存檔正在使用中"},
    {FollowText::TextHeldOpen,
     "%3 has the save open. Once it has ended, the next start brings the progress along.",
     "%3 正打开着存档。等它结束后，下次启动时会把进度带过来。",
     "%3 正開著存檔。等它結束後，下次啟動時會把進度帶過來。"},
    {FollowText::TitleFailed, "Not converted: an error", "没有转换：发生错误",
     "沒有轉換：發生錯誤"},
    {FollowText::TextFailed, "The saves were left as they were. The log tells why: %3",
     "存档都保持原样。日志中有原因：%3", "存檔都保持原樣。記錄檔中有原因：%3"},
    {FollowText::NoNoticeShown, "(no notice could be shown: %1)", "（无法显示通知：%1）",
     "（無法顯示通知：%1）"},
    {FollowText::SearchSummary,
     "No save was in the %1 folders read (%2...); %3 launchers' files were read, naming %5 "
     "places that are not there now. %4 lists them all.",
     "读取的 %1 个文件夹（%2……）中都没有存档；读取了 %3 个启动器文件，其中提到的 %5 "
     "个位置现在不存在。"
     "%4 会全部列出。",
     "讀取的 %1 個資料夾（%2……）裡都沒有存檔；讀取了 %3 個啟動器檔案，其中提到的 %5 "
     "個位置現在不存在。"
     "%4 會全部列出。"},
    {FollowText::InStepByContent,
     "%1 and %2 hold the same progress (converted elsewhere, or put back): nothing to bring "
     "along.",
     "%1 和 %2 的进度相同（在别处转换过，或已放回）：没有要带过来的进度。",
     "%1 和 %2 的進度相同（在別處轉換過，或已放回）：沒有要帶過來的進度。"},
};

// Each row in the place of its id, so that a text is never shown for another.
constexpr bool RowsInPlace() {
    for (size_t i = 0; i < static_cast<size_t>(FollowText::Count); ++i) {
        if (kWords[i].id != static_cast<FollowText>(i))
            return false;
    }
    return true;
}
static_assert(RowsInPlace(), "kWords: a row out of its place");

}  // namespace

std::string FollowWords(FollowText id, std::initializer_list<std::string> args) {
    const Words& words = kWords[static_cast<size_t>(id)];
    return FillPlaceholders(
        InCurrentLanguage(words.szEnglish, words.szChinese, words.szTraditional), args);
}

std::string NoticeEditionName(Edition edition) {
    const bool bEn = edition == EDITION_EN;
    return InCurrentLanguage(bEn ? "EN" : "TC", bEn ? "英文版" : "繁中版",
                             bEn ? "英文版" : "繁中版");
}

std::string NoticeTime(int64_t seconds, int64_t nNow) {
    // "YYYY-MM-DDThh:mm:ss+hh:mm": the date, and the time to the minute.
    const std::string when = Iso8601Local(seconds), today = Iso8601Local(nNow);
    const std::string date = when.substr(0, 10), clock = when.substr(11, 5);
    return date == today.substr(0, 10) ? clock : date + " " + clock;
}

}  // namespace tessaly::cli
