#include "tools/cli/messages.h"

#include <vector>

namespace tessaly::cli {

const Message kMessages[static_cast<size_t>(MessageId::Count)] = {
    // The command line
    {MessageId::UsageHeading, "usage:", "用法："},
    {MessageId::HelpOverview,
     "Converts a save of the game between its English (EN) and Traditional Chinese (TC)\n"
     "editions.\n"
     "\n"
     "  en-to-tc   EN save -> TC save (SOURCE the EN save, TARGET the TC save to write)\n"
     "  tc-to-en   TC save -> EN save (SOURCE the TC save, TARGET the EN save to write)\n"
     "  check      which edition a save belongs to, whether it is whole, what to do with it\n"
     "  locate     where the saves are, and which edition each one holds\n"
     "  restore    undoes the last conversion into TARGET\n"
     "\n"
     "tessaly-cli COMMAND --help explains a command. The messages are in Chinese when the\n"
     "language is Chinese (LC_ALL, LC_MESSAGES or LANG beginning with \"zh\"; on Windows, the\n"
     "display language), in English otherwise.\n"
     "Exit status: 0 done, 1 not done (the message says why), 2 a usage error or saves that\n"
     "cannot be picked without asking.\n",
     "在游戏的英文版（EN）和繁体中文版（TC）之间转换存档。\n"
     "\n"
     "  en-to-tc   英文版存档 -> 繁体中文版存档（SOURCE 为英文版存档，TARGET 为要写入的\n"
     "             繁体中文版存档）\n"
     "  tc-to-en   繁体中文版存档 -> 英文版存档（SOURCE 为繁体中文版存档，TARGET 为要写入的\n"
     "             英文版存档）\n"
     "  check      存档属于哪个版本、是否完整、该怎么处理\n"
     "  locate     存档在哪里，各是哪个版本的存档\n"
     "  restore    撤销最近一次写入 TARGET 的转换\n"
     "\n"
     "tessaly-cli COMMAND --help 说明各个命令。语言为中文时（LC_ALL、LC_MESSAGES 或 LANG\n"
     "以“zh”开头；Windows 上看显示语言）消息为中文，否则为英文。\n"
     "退出码：0 完成；1 未完成（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n"},
    {MessageId::HelpConvert,
     "Converts a save of %1\n"
     "into a save of %2.\n"
     "SOURCE is the save of %1,\n"
     "TARGET the save of %2 that is written.\n"
     "Close the game first.\n"
     "\n"
     "SOURCE is checked before anything is written: when it is not a whole save of its\n"
     "edition (most often: the two paths swapped), nothing is changed.\n"
     "TARGET, when it exists, is first copied to TARGET.bak, replacing an earlier backup;\n"
     "tessaly-cli restore TARGET brings it back.\n"
     "Without paths, the saves that tessaly-cli locate finds are used: the only save of\n"
     "%1, and the other edition's save beside it.\n"
     "\n"
     "  --force   convert SOURCE all the same when the check finds fault with it\n"
     "\n"
     "Exit status: 0 converted, 1 not converted (the message says why), 2 a usage error or\n"
     "saves that cannot be picked without asking.\n",
     "把%1的存档转换为%2的存档。\n"
     "SOURCE 为%1存档，\n"
     "TARGET 为要写入的%2存档。\n"
     "请先退出游戏。\n"
     "\n"
     "写入之前先检查 SOURCE：如果它不是该版本的完整存档（最常见的原因是两个路径写反了），\n"
     "不做任何改动。\n"
     "TARGET 已存在时，先把它复制为 TARGET.bak，替换以前的备份；\n"
     "tessaly-cli restore TARGET 可以把它还原。\n"
     "不给路径时，使用 tessaly-cli locate 找到的存档：唯一的%1存档，\n"
     "以及它旁边另一版本的存档。\n"
     "\n"
     "  --force   检查发现 SOURCE 有问题时也照样转换\n"
     "\n"
     "退出码：0 已转换；1 未转换（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n"},
    {MessageId::HelpCheck,
     "Tells which edition SAVE belongs to, whether it is whole, and what to do with it.\n"
     "\n"
     "  --verbose   also print the details: the length, the key, and whether the checksum\n"
     "              and the check byte of each edition match\n"
     "  --json      print the result, details included, as one line of JSON\n"
     "\n"
     "Exit status: 0 a whole save of one edition, 1 not (or SAVE cannot be read), 2 a usage\n"
     "error.\n",
     "说明 SAVE 属于哪个版本、是否完整，以及该怎么处理。\n"
     "\n"
     "  --verbose   同时列出技术细节：长度、密钥，以及两个版本的校验和与校验字节是否相符\n"
     "  --json      以一行 JSON 输出结果（含技术细节）\n"
     "\n"
     "退出码：0 是某一版本的完整存档；1 不是（或无法读取 SAVE）；2 用法错误。\n"},
    {MessageId::HelpLocate,
     "Finds the saves of both editions and tells what each one holds. On Windows it looks in\n"
     "the documents folder; on Linux in the Wine prefixes ($WINEPREFIX, ~/.wine) and in\n"
     "Steam's Proton prefixes (~/.steam/steam, ~/.local/share/Steam, the Flatpak Steam and\n"
     "every library listed in their libraryfolders.vdf). Times are local, with their offset\n"
     "from UTC. When the EN and TC saves are in different prefixes, it prints the commands\n"
     "that convert between them, ready to paste.\n"
     "\n"
     "  --json   print the saves as JSON (times in UTC)\n"
     "\n"
     "Exit status: 0 a save found, 1 none found, 2 a usage error.\n",
     "查找两个版本的存档，并说明每个存档的内容。Windows 上在“文档”文件夹中查找；\n"
     "Linux 上在 Wine 前缀（$WINEPREFIX、~/.wine）和 Steam 的 Proton 前缀\n"
     "（~/.steam/steam、~/.local/share/Steam、Flatpak 版 Steam，以及它们的\n"
     "libraryfolders.vdf 列出的每个库）中查找。时间为本地时间，并注明与 UTC 的时差。\n"
     "英文版和繁体中文版的存档位于不同的前缀时，列出可以直接粘贴的转换命令。\n"
     "\n"
     "  --json   以 JSON 输出（时间为 UTC）\n"
     "\n"
     "退出码：0 找到了存档；1 没有找到；2 用法错误。\n"},
    {MessageId::HelpRestore,
     "Undoes the last conversion into TARGET: TARGET and TARGET.bak trade places, so that\n"
     "TARGET holds the save from before the conversion again. Run it again to go back.\n"
     "If a step fails, the files are put back, or the message says where each save is.\n"
     "Close the game first.\n"
     "\n"
     "Exit status: 0 restored, 1 not restored (the message says why), 2 a usage error.\n",
     "撤销最近一次写入 TARGET 的转换：TARGET 与 TARGET.bak 互换，TARGET 重新成为\n"
     "转换前的存档。再运行一次即可换回。如果某一步失败，文件会被放回原处，\n"
     "或者消息会说明每个存档现在在哪里。请先退出游戏。\n"
     "\n"
     "退出码：0 已还原；1 未还原（消息会说明原因）；2 用法错误。\n"},
    {MessageId::HelpHistory,
     "Lists the saves that conversions and restores replaced, newest first: each was kept in\n"
     "the backup history before it was replaced (%LOCALAPPDATA%\\Tessaly\\backups on Windows,\n"
     "$XDG_STATE_HOME/tessaly/backups or ~/.local/state/tessaly/backups elsewhere). With\n"
     "TARGET, only the saves replaced there. Bring one back with\n"
     "  tessaly-cli restore TARGET --from KEPT\n"
     "\n"
     "Exit status: 0 listed, 1 the history could not be read, 2 a usage error.\n",
     "列出被转换或还原替换掉的存档，最新的在前：每个存档在被替换之前都已保存到备份历史中\n"
     "（Windows 上为 %LOCALAPPDATA%\\Tessaly\\backups，其他系统为\n"
     "$XDG_STATE_HOME/tessaly/backups 或 ~/.local/state/tessaly/backups）。给出 TARGET 时，\n"
     "只列出在该位置被替换的存档。用以下命令取回其中一个：\n"
     "  tessaly-cli restore TARGET --from KEPT\n"
     "\n"
     "退出码：0 已列出；1 无法读取备份历史；2 用法错误。\n"},
    {MessageId::NoCommand, "no command given", "没有给出命令"},
    {MessageId::UnknownCommand, "unknown command '%1'", "未知命令“%1”"},
    {MessageId::OptionNotTaken, "%1 does not take %2", "%1 不接受 %2"},
    {MessageId::CheckTakesOneSave, "check takes one SAVE", "check 需要一个 SAVE"},
    {MessageId::LocateTakesNoPaths, "locate takes no paths", "locate 不接受路径"},
    {MessageId::ConvertTakesTwoPaths, "%1 takes SOURCE and TARGET, or no paths",
     "%1 需要 SOURCE 和 TARGET 两个路径，或者不给路径"},
    {MessageId::RestoreTakesOneTarget, "restore takes one TARGET", "restore 需要一个 TARGET"},
    {MessageId::EditionEn, "the English edition (EN)", "英文版（EN）"},
    {MessageId::EditionTc, "the Traditional Chinese edition (TC)", "繁体中文版（TC）"},
    {MessageId::Matches, "matches", "相符"},
    {MessageId::DoesNotMatch, "does not match", "不符"},
    // check
    {MessageId::CheckWhole, "This is a whole save of %1.", "这是%1的完整存档。"},
    {MessageId::CheckConvertWith,
     "To play it in %1, convert it with:", "要在%1中使用，请用以下命令转换："},
    {MessageId::CheckTargetPlaceholder,
     "where %1 is the save of %2 to write (tessaly-cli locate shows where it is).",
     "其中 %1 是要写入的%2存档（tessaly-cli locate 可以找出它的位置）。"},
    {MessageId::CheckFitsBoth,
     "This file fits both editions alike, so its edition cannot be told. If you know which\n"
     "edition wrote it, convert it with --force.",
     "这个文件同时符合两个版本，无法判断它属于哪个版本。如果知道是哪个版本写的，\n"
     "请加上 --force 转换。"},
    {MessageId::CheckNeither,
     "This is not a whole save of either edition: it is damaged, or not a save of this game.\n"
     "Do not convert it.",
     "这不是任何一个版本的完整存档：文件已损坏，或者不是本游戏的存档。请不要转换它。"},
    {MessageId::CheckRestoreHint,
     "If a conversion wrote it, this brings back the save it replaced:",
     "如果它是转换时写入的，以下命令可以找回被它替换的存档："},
    {MessageId::CheckDetails, "Details:", "技术细节："},
    {MessageId::CheckLengthAndKey, "length %1 bytes, key %2", "长度 %1 字节，密钥 %2"},
    {MessageId::CheckLayer, "%1 layer: checksum %2, check byte %3",
     "%1 外层：校验和%2，校验字节%3"},
    // locate
    {MessageId::LocateSaveIn, "Save of %1:", "%1存档："},
    {MessageId::LocateSaveInWine, "Save of %1, in a Wine prefix:", "%1存档，位于 Wine 前缀："},
    {MessageId::LocateSaveInSteamApp, "Save of %1, in the Proton prefix of Steam app %2:",
     "%1存档，位于 Steam 应用 %2 的 Proton 前缀："},
    {MessageId::LocateSizeAndTime, "%1 bytes, modified %2", "%1 字节，修改于 %2"},
    {MessageId::LocateSizeUnknownTime, "%1 bytes, modified at an unknown time",
     "%1 字节，修改时间不明"},
    {MessageId::LocateHoldsWhole, "a whole save of this edition", "是这个版本的完整存档"},
    {MessageId::LocateHoldsOther, "holds a save of %1, NOT of %2 as its place says",
     "其中是%1的存档，而不是按位置应有的%2存档"},
    {MessageId::LocateHoldsNeither, "not a whole save of either edition",
     "不是任何一个版本的完整存档"},
    {MessageId::LocateCannotCheck, "cannot be checked: %1", "无法检查：%1"},
    {MessageId::LocateNoPrefix,
     "No save was found: there is no documents folder to look in (no Wine or Proton prefix was "
     "found).",
     "没有找到存档：没有可以查找的“文档”文件夹（没有找到 Wine 或 Proton 前缀）。"},
    {MessageId::LocateNoneFound, "No save was found in the %1 documents folder(s) looked in.",
     "在查找过的 %1 个“文档”文件夹中没有找到存档。"},
    {MessageId::LocateDifferentPrefixes,
     "The saves of the two editions are in different prefixes, so a conversion needs both\n"
     "paths. Paste the command for the direction you want:",
     "两个版本的存档位于不同的前缀，转换时需要给出两个路径。请粘贴所需方向的命令："},
    {MessageId::LocatePasteDirection, "from %1 to %2:", "从%1转换为%2："},
    // Conversion
    {MessageId::ConvertSwapped, "%1 is a save of %2, not of %3: are SOURCE and TARGET swapped?",
     "%1 是%2的存档，不是%3的存档：SOURCE 和 TARGET 是否写反了？"},
    {MessageId::ConvertNotWhole, "%1 is not a whole save of %2 (checksum %3, check byte %4)",
     "%1 不是%2的完整存档（校验和%3，校验字节%4）"},
    {MessageId::ConvertNothingChanged,
     "Nothing was changed. To convert it all the same, add --force.",
     "没有做任何改动。如果仍要转换，请加上 --force。"},
    {MessageId::ConvertForced, "%1; converting it all the same (--force).",
     "%1；仍然照样转换（--force）。"},
    {MessageId::ConvertPickedSave, "%1 save: %2", "%1 存档：%2"},
    {MessageId::ConvertNoSource, "no save of the source edition was found; give SOURCE and TARGET",
     "没有找到源版本的存档；请给出 SOURCE 和 TARGET"},
    {MessageId::ConvertSeveralSources,
     "more than one save of the source edition was found; give SOURCE and TARGET",
     "找到了不止一个源版本的存档；请给出 SOURCE 和 TARGET"},
    {MessageId::ConvertTargetElsewhere,
     "a save of the target edition was found, but not beside the source save; give SOURCE and "
     "TARGET",
     "找到了目标版本的存档，但不在源存档旁边；请给出 SOURCE 和 TARGET"},
    {MessageId::ConvertNoTargetFolder,
     "there is no folder for %1: start that edition once in the same prefix so that it makes "
     "its folder, or give SOURCE and TARGET",
     "%1 所在的文件夹不存在：请先在同一个前缀中运行一次该版本的游戏，让它建立文件夹；"
     "或者给出 SOURCE 和 TARGET"},
    {MessageId::ConvertOutOfMemory, "Not enough memory; the conversion was not finished.",
     "内存不足，转换未完成。"},
    {MessageId::ConversionComplete,
     "Conversion complete!\n"
     "Load the save in the game right away, and if anything is wrong, restore it at once!",
     "转换完成！\n请立即进游戏尝试读取，如有问题请立即还原！"},
    // restore
    {MessageId::RestoreSwapped,
     "Restored: %1 holds the save from %2, and %2 the save it replaced.\n"
     "Run restore again to go back.",
     "已还原：%1 现在是原来 %2 中的存档，%2 是被它替换的存档。\n"
     "再运行一次 restore 即可换回。"},
    {MessageId::RestoreBackupMoved,
     "Restored: there was no %1; %2 was renamed to it.\nThere is no backup now.",
     "已还原：原来没有 %1；已把 %2 改名为它。\n现在没有备份了。"},
    {MessageId::RestoreNoBackup, "there is no backup %1 to restore. Nothing was changed.",
     "没有可以还原的备份 %1。没有做任何改动。"},
    {MessageId::RestoreNotAFile, "%1 is not a file (a folder?). Nothing was changed.",
     "%1 不是文件（是文件夹吗？）。没有做任何改动。"},
    {MessageId::RestoreSwapNameTaken,
     "%1 already exists: it may be left from a restore that was cut short and hold a save. "
     "Look at it, move it away, then run restore again. Nothing was changed.",
     "%1 已经存在：它可能是一次中断的还原留下的，其中可能有存档。请查看它并把它移走，"
     "然后再运行 restore。没有做任何改动。"},
    {MessageId::RestoreFailedUnchanged, "the restore failed; %1 and %2 are as they were.",
     "还原失败；%1 和 %2 保持原样。"},
    {MessageId::RestoreFailedTargetAside,
     "the restore failed half-way and could not be undone. Nothing is lost: the save that was "
     "%1 is now %3, and %2 is as it was. Rename %3 back to %1 to return to where you were.",
     "还原在中途失败，而且无法撤销。没有丢失任何存档：原来的 %1 现在是 %3，%2 保持原样。"
     "把 %3 改回 %1 即可回到原来的状态。"},
    {MessageId::RestoreFailedBackupAside,
     "%1 holds the save from %2 now, but the save it replaced could not be renamed to %2 and is "
     "kept as %3. Nothing is lost.",
     "%1 现在是原来 %2 中的存档，但被它替换的存档无法改名为 %2，已保存为 %3。"
     "没有丢失任何存档。"},
};

const char* Message::Localized() const {
    return CurrentLanguage() == Language::Chinese ? szChinese : szEnglish;
}

const char* Msg(MessageId id) {
    return kMessages[static_cast<size_t>(id)].Localized();
}

std::string Msg(MessageId id, std::initializer_list<std::string> args) {
    return FillPlaceholders(Msg(id), args);
}

std::string FillPlaceholders(const std::string& text, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace tessaly::cli
