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
     "  restore    undoes the last conversion into TARGET, or puts a KEPT save back\n"
     "  history    the saves that conversions and restores replaced, newest first\n"
     "\n"
     "Every save that a conversion or restore replaces is kept first in the backup history\n"
     "(%LOCALAPPDATA%\\Tessaly\\backups on Windows, $XDG_STATE_HOME/tessaly/backups or\n"
     "~/.local/state/tessaly/backups elsewhere); a conversion also copies it to TARGET.bak.\n"
     "restore and history take en or tc in place of TARGET: the save of that edition that\n"
     "locate finds.\n"
     "Close the game and let Steam finish syncing before converting. If Steam reports a\n"
     "conflict at the next start, keep the local file, the one with today's time.\n"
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
     "  restore    撤销最近一次写入 TARGET 的转换，或者取回一个保存下来的存档 KEPT\n"
     "  history    列出被转换或还原替换掉的存档，最新的在前\n"
     "\n"
     "转换或还原替换任何存档之前，都先把它保存到备份历史中（Windows 上为\n"
     "%LOCALAPPDATA%\\Tessaly\\backups，其他系统为 $XDG_STATE_HOME/tessaly/backups 或\n"
     "~/.local/state/tessaly/backups）；转换还会把它复制为 TARGET.bak。\n"
     "restore 和 history 可以用 en 或 tc 代替 TARGET：即 locate 找到的该版本存档。\n"
     "转换之前请退出游戏，并等 Steam 同步完成。如果下次启动时 Steam 提示存档冲突，\n"
     "请保留本地文件，即时间为今天的那个。\n"
     "\n"
     "tessaly-cli COMMAND --help 说明各个命令。语言为中文时（LC_ALL、LC_MESSAGES 或 LANG\n"
     "以“zh”开头；Windows 上看显示语言）消息为中文，否则为英文。\n"
     "退出码：0 完成；1 未完成（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n"},
    {MessageId::HelpConvert,
     "Converts a save of %1\n"
     "into a save of %2.\n"
     "SOURCE is the save of %1,\n"
     "TARGET the save of %2 that is written.\n"
     "Close the game first, and let Steam finish syncing.\n"
     "\n"
     "SOURCE is checked before anything is written: when it is not a whole save of its\n"
     "edition (most often: the two paths swapped), nothing is changed.\n"
     "TARGET, when it exists, is first kept in the backup history (tessaly-cli history lists\n"
     "it) and copied to TARGET.bak, replacing an earlier backup; tessaly-cli restore TARGET\n"
     "brings it back.\n"
     "Without paths, the saves that tessaly-cli locate finds are used: the only save of\n"
     "%1, and the other edition's save beside it.\n"
     "\n"
     "If Steam reports a conflict at the next start of the game, keep the local file, the\n"
     "one with today's time: it is the converted save.\n"
     "\n"
     "  --force   convert SOURCE all the same when the check finds fault with it\n"
     "\n"
     "Exit status: 0 converted, 1 not converted (the message says why), 2 a usage error or\n"
     "saves that cannot be picked without asking.\n",
     "把%1的存档转换为%2的存档。\n"
     "SOURCE 为%1存档，\n"
     "TARGET 为要写入的%2存档。\n"
     "请先退出游戏，并等 Steam 同步完成。\n"
     "\n"
     "写入之前先检查 SOURCE：如果它不是该版本的完整存档（最常见的原因是两个路径写反了），\n"
     "不做任何改动。\n"
     "TARGET 已存在时，先把它保存到备份历史中（tessaly-cli history 会列出它），并复制为\n"
     "TARGET.bak，替换以前的备份；tessaly-cli restore TARGET 可以把它还原。\n"
     "不给路径时，使用 tessaly-cli locate 找到的存档：唯一的%1存档，\n"
     "以及它旁边另一版本的存档。\n"
     "如果下次启动游戏时 Steam 提示存档冲突，请保留本地文件，即时间为今天的那个：\n"
     "它就是转换后的存档。\n"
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
     "With --from KEPT, the save KEPT (one that tessaly-cli history lists, or any save) is\n"
     "put over TARGET instead.\n"
     "The save that TARGET held is kept in the backup history first (tessaly-cli history\n"
     "lists it). If a step fails, the files are put back, or the message says where each\n"
     "save is. Close the game first.\n"
     "\n"
     "TARGET may be en or tc: the save of that edition that tessaly-cli locate finds, the\n"
     "one a conversion without paths writes (for a file named en, write ./en).\n"
     "\n"
     "  --from KEPT   put the save KEPT over TARGET\n"
     "\n"
     "Exit status: 0 restored, 1 not restored (the message says why), 2 a usage error or\n"
     "saves that cannot be picked without asking.\n",
     "撤销最近一次写入 TARGET 的转换：TARGET 与 TARGET.bak 互换，TARGET 重新成为\n"
     "转换前的存档。再运行一次即可换回。\n"
     "加上 --from KEPT 时，改为把存档 KEPT（tessaly-cli history 列出的存档，或者任何存档）\n"
     "放到 TARGET 的位置。\n"
     "TARGET 原来的存档会先保存到备份历史中（tessaly-cli history 会列出它）。如果某一步\n"
     "失败，文件会被放回原处，或者消息会说明每个存档现在在哪里。请先退出游戏。\n"
     "\n"
     "TARGET 可以写成 en 或 tc：即 tessaly-cli locate 找到的该版本存档，也就是不给路径的\n"
     "转换所写入的存档（如果文件本身名为 en，请写 ./en）。\n"
     "\n"
     "  --from KEPT   把存档 KEPT 放到 TARGET 的位置\n"
     "\n"
     "退出码：0 已还原；1 未还原（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n"},
    {MessageId::HelpHistory,
     "Lists the saves that conversions and restores replaced, newest first: each was kept in\n"
     "the backup history before it was replaced (%LOCALAPPDATA%\\Tessaly\\backups on Windows,\n"
     "$XDG_STATE_HOME/tessaly/backups or ~/.local/state/tessaly/backups elsewhere), where\n"
     "neither the game nor Steam Cloud sees it. With TARGET, only the saves replaced there;\n"
     "TARGET may be en or tc, the save of that edition that tessaly-cli locate finds. Bring\n"
     "one back with\n"
     "  tessaly-cli restore TARGET --from KEPT\n"
     "\n"
     "  --json   print the list as JSON: path, target, edition, size, time (local, with its\n"
     "           offset from UTC) and command of each kept save\n"
     "\n"
     "Exit status: 0 listed, 1 the history could not be read, 2 a usage error or saves that\n"
     "cannot be picked without asking.\n",
     "列出被转换或还原替换掉的存档，最新的在前：每个存档在被替换之前都已保存到备份历史中\n"
     "（Windows 上为 %LOCALAPPDATA%\\Tessaly\\backups，其他系统为\n"
     "$XDG_STATE_HOME/tessaly/backups 或 ~/.local/state/tessaly/backups），游戏和\n"
     "Steam 云都看不到那里。给出 TARGET 时，只列出在该位置被替换的存档；TARGET 可以写成\n"
     "en 或 tc，即 tessaly-cli locate 找到的该版本存档。用以下命令取回其中一个：\n"
     "  tessaly-cli restore TARGET --from KEPT\n"
     "\n"
     "  --json   以 JSON 输出列表：每个保存的存档的 path、target、edition、size、\n"
     "           time（本地时间，注明与 UTC 的时差）和 command\n"
     "\n"
     "退出码：0 已列出；1 无法读取备份历史；2 用法错误，或无法不经询问就选定存档。\n"},
    {MessageId::NoCommand, "no command given", "没有给出命令"},
    {MessageId::UnknownCommand, "unknown command '%1'", "未知命令“%1”"},
    {MessageId::OptionNotTaken, "%1 does not take %2", "%1 不接受 %2"},
    {MessageId::CheckTakesOneSave, "check takes one SAVE", "check 需要一个 SAVE"},
    {MessageId::LocateTakesNoPaths, "locate takes no paths", "locate 不接受路径"},
    {MessageId::ConvertTakesTwoPaths, "%1 takes SOURCE and TARGET, or no paths",
     "%1 需要 SOURCE 和 TARGET 两个路径，或者不给路径"},
    {MessageId::RestoreTakesOneTarget, "restore takes one TARGET", "restore 需要一个 TARGET"},
    {MessageId::FromTakesOneKept, "--from takes one KEPT save", "--from 需要一个 KEPT 存档"},
    {MessageId::HistoryTakesOneTarget, "history takes at most one TARGET",
     "history 最多接受一个 TARGET"},
    {MessageId::ArgumentNotUtf8,
     "argument %1 is not valid UTF-8; rename the file or folder (a name in UTF-8) and try "
     "again. Nothing was changed.",
     "第 %1 个参数不是有效的 UTF-8；请把该文件或文件夹改用 UTF-8 名称后重试。没有做任何改动。"},
    {MessageId::EditionEn, "the English edition (EN)", "英文版（EN）"},
    {MessageId::EditionTc, "the Traditional Chinese edition (TC)", "繁体中文版（TC）"},
    {MessageId::Matches, "matches", "相符"},
    {MessageId::DoesNotMatch, "does not match", "不符"},
    // A save given by its edition's name
    {MessageId::EditionNoSave, "no save of %1 was found; give the save's path in place of %2.",
     "没有找到%1的存档；请给出存档的路径来代替 %2。"},
    {MessageId::EditionSeveralSaves,
     "more than one save of %1 was found; give the path of the one you mean in place of %2.",
     "找到了不止一个%1的存档；请给出所指存档的路径来代替 %2。"},
    // What stands where a save file should be
    {MessageId::KindFolder, "a folder", "文件夹"},
    {MessageId::KindFifo, "a FIFO (named pipe)", "FIFO（命名管道）"},
    {MessageId::KindDevice, "a device", "设备"},
    {MessageId::KindSocket, "a socket", "套接字"},
    {MessageId::KindOther, "not a regular file", "特殊文件"},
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
    {MessageId::CheckNotAFile, "%1: %2, not a save file: it was not read",
     "%1：这是%2，不是存档文件，没有读取"},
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
    {MessageId::LocateSkipped, "skipped: %1, not a save file; it was not read",
     "已跳过：这是%1，不是存档文件，没有读取"},
    {MessageId::LocateTooLong,
     "not checked: longer than the %1 that locate reads of a save (tessaly-cli check reads it "
     "whole)",
     "未检查：超过了 locate 读取存档的上限 %1（tessaly-cli check 会读取整个文件）"},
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
    {MessageId::ConvertHeldForced, "%1 is open in %2; converting all the same (--force).",
     "%1 正被 %2 打开；仍然照样转换（--force）。"},
    {MessageId::ConvertNewerTarget,
     "warning: %1 (saved %2) is newer than %3 (saved %4): newer progress may be replaced by "
     "older; the replaced save is kept in the backup history. Converting.",
     "警告：%1（保存于 %2）比 %3（保存于 %4）新：较新的进度可能被较旧的替换；被替换的存档会保留在"
     "备份历史中。继续转换。"},
    {MessageId::ConvertPickedSave, "%1 save: %2", "%1 存档：%2"},
    {MessageId::ConvertNoSource, "no save of the source edition was found; give SOURCE and TARGET.",
     "没有找到源版本的存档；请给出 SOURCE 和 TARGET。"},
    {MessageId::ConvertSeveralSources,
     "more than one save of the source edition was found; give SOURCE and TARGET.",
     "找到了不止一个源版本的存档；请给出 SOURCE 和 TARGET。"},
    {MessageId::ConvertTargetElsewhere,
     "a save of the target edition was found, but not beside the source save; give SOURCE and "
     "TARGET.",
     "找到了目标版本的存档，但不在源存档旁边；请给出 SOURCE 和 TARGET。"},
    {MessageId::ConvertNoTargetFolder,
     "there is no folder for %1: start that edition once in the same prefix so that it makes "
     "its folder, or give SOURCE and TARGET.",
     "%1 所在的文件夹不存在：请先在同一个前缀中运行一次该版本的游戏，让它建立文件夹；"
     "或者给出 SOURCE 和 TARGET。"},
    {MessageId::ConvertOutOfMemory, "Not enough memory; the conversion was not finished.",
     "内存不足，转换未完成。"},
    {MessageId::ConversionComplete,
     "Conversion complete!\n"
     "Load the save in the game right away, and if anything is wrong, restore it at once!",
     "转换完成！\n请立即进游戏尝试读取，如有问题请立即还原！"},
    {MessageId::ConversionUnconfirmed,
     "The converted save was written to %1, but the system did not confirm that it reached the "
     "disk (its folder could not be flushed). Load it in the game before you play on; the save "
     "it replaced is kept as %1.bak and in the backup history.",
     "转换后的存档已写入 %1，但系统没有确认它已写到磁盘上（无法刷新它所在的文件夹）。"
     "继续玩之前请先在游戏中读取它；被替换的存档保存在 %1.bak 和备份历史中。",
     "轉換後的存檔已寫入 %1，但系統沒有確認它已寫到磁碟上（無法更新它所在的資料夾）。"
     "繼續玩之前請先在遊戲中讀取它；被取代的存檔保存在 %1.bak 和備份紀錄中。"},
    {MessageId::NoteTemporaryLeft,
     "note: the temporary file %1 could not be removed; it is not needed, you may delete it.",
     "注意：无法删除临时文件 %1；它已不再需要，可以把它删掉。",
     "注意：無法刪除暫存檔 %1；它已經用不到了，可以把它刪掉。"},
    {MessageId::NoteUnguarded,
     "note: the file system of %1 has no file locks, so two conversions or restores of this save "
     "at the same time are not kept apart here; run one at a time.",
     "注意：%1 所在的文件系统不支持文件锁，这里无法阻止同时对这个存档进行两次转换或还原；"
     "请一次只运行一个。",
     "注意：%1 所在的檔案系統不支援檔案鎖定，這裡無法防止同時對這個存檔進行兩次轉換或還原；"
     "請一次只執行一個。"},
    // Why a conversion or restore would not start
    {MessageId::RefusalEmptySource, "the source path is empty. Nothing was changed.",
     "源路径为空。没有做任何改动。"},
    {MessageId::RefusalEmptyTarget, "the target path is empty. Nothing was changed.",
     "目标路径为空。没有做任何改动。"},
    {MessageId::RefusalSourceIsBackup,
     "the source is the target's backup %1, which the conversion replaces. To bring it back, use "
     "'tessaly-cli restore TARGET'; to convert it, copy it elsewhere first. Nothing was changed.",
     "源存档是目标的备份 %1，转换会替换它。要还原它，请用“tessaly-cli restore TARGET”；"
     "要转换它，请先把它复制到别处。没有做任何改动。"},
    {MessageId::RefusalSourceIsTemporary,
     "the source is the target's temporary file %1, which the conversion replaces and deletes; "
     "copy it elsewhere first. Nothing was changed.",
     "源存档是目标的临时文件 %1，转换会替换并删除它；请先把它复制到别处。没有做任何改动。"},
    {MessageId::RefusalNoTargetFolder,
     "the target's folder %1 does not exist. Nothing was changed.",
     "目标所在的文件夹 %1 不存在。没有做任何改动。"},
    {MessageId::RefusalBusy,
     "another conversion or restore of %1 is running; try again when it has ended. Nothing was "
     "changed.",
     "另一个对 %1 的转换或还原正在进行；请等它结束后再试。没有做任何改动。"},
    {MessageId::RefusalHeldOpen,
     "%1 is open in %2. Close the game first: while it runs it would overwrite the conversion "
     "at its next save. To go on all the same, add --force. Nothing was changed.",
     "%1 正被 %2 打开。请先退出游戏：游戏运行时，它下次存档会覆盖转换的结果。"
     "如果仍要继续，请加上 --force。没有做任何改动。"},
    {MessageId::RefusalTargetChanged,
     "%1 changed while it was being converted: another program wrote it (is the game running?). "
     "Nothing was replaced; close the game and try again.",
     "%1 在转换过程中被改动了：有别的程序写入了它（游戏是否正在运行？）。"
     "没有替换任何文件；请关闭游戏后再试。",
     "%1 在轉換過程中被改動了：有別的程式寫入了它（遊戲是不是正在執行？）。"
     "沒有取代任何檔案；請關閉遊戲後再試一次。"},
    {MessageId::RefusalOther, "the command was refused. Nothing was changed.",
     "命令被拒绝了。没有做任何改动。"},
    {MessageId::HolderProcess, "%1 (pid %2)", "%1（进程号 %2）"},
    {MessageId::ListSeparator, ", ", "、"},
    // restore
    {MessageId::RestoreSwapped,
     "Restored: %1 holds the save from %2, and %2 the save it replaced (also kept in "
     "'tessaly-cli history').\n"
     "Run restore again to go back.",
     "已还原：%1 现在是原来 %2 中的存档，%2 是被它替换的存档（它也保存在"
     "“tessaly-cli history”中）。\n"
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
    {MessageId::RestoreFromKept,
     "Restored: %1 holds the save from %2.\n"
     "The save it replaced is kept too: 'tessaly-cli history' lists it.",
     "已还原：%1 现在是 %2 中的存档。\n"
     "被它替换的存档也已保存：“tessaly-cli history”会列出它。"},
    // history
    {MessageId::HistoryReplaced, "%1  %2 replaced %3", "%1  %2 替换了 %3"},
    {MessageId::HistoryKeptAs, "kept: %1", "保存为：%1"},
    {MessageId::HistoryEditionAndSize, "a save of %1, %2 bytes", "%1存档，%2 字节"},
    {MessageId::HistoryNeitherAndSize, "not a whole save of either edition, %1 bytes",
     "不是任何一个版本的完整存档，%1 字节"},
    {MessageId::HistoryBringBack, "To bring one back: tessaly-cli restore TARGET --from KEPT",
     "要取回其中一个：tessaly-cli restore TARGET --from KEPT"},
    {MessageId::HistoryNoneKept, "No saves are kept in %1 yet.", "%1 中还没有保存任何存档。"},
    {MessageId::HistoryNoneKeptFor, "No save replaced at %1 is kept in %2.",
     "%2 中没有在 %1 被替换的存档。"},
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
