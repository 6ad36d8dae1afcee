#include "texts/messages.h"

#include <vector>

namespace tessaly::cli {

const Message kMessages[static_cast<size_t>(MessageId::Count)] = {
    // The command line
    {MessageId::UsageHeading, "usage:", "用法：", "用法："},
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
     "  follow     for Steam's launch options: brings the other edition's newer progress\n"
     "             along, then starts the game\n"
     "\n"
     "Every save that a conversion or restore replaces is kept first in the backup history\n"
     "(%LOCALAPPDATA%\\Tessaly\\backups on Windows, $XDG_STATE_HOME/tessaly/backups or\n"
     "~/.local/state/tessaly/backups elsewhere); a conversion also copies it to TARGET.bak.\n"
     "restore and history take en or tc in place of TARGET: the save of that edition that\n"
     "locate finds.\n"
     "Close the game and let Steam finish syncing before converting. If Steam reports a\n"
     "conflict at the next start, keep the local file, the one with today's time.\n"
     "\n"
     "tessaly-cli COMMAND --help explains a command. The messages are in Traditional Chinese\n"
     "when the language is the Chinese of Taiwan, Hong Kong or Macau (LC_ALL, LC_MESSAGES or\n"
     "LANG such as zh_TW.UTF-8, zh_HK or zh_Hant; on Windows, the display language), in\n"
     "Simplified Chinese for another Chinese (zh_CN.UTF-8...), in English otherwise.\n"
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
     "  follow     用于 Steam 的启动选项：先把另一个版本较新的进度带过来，再启动游戏\n"
     "\n"
     "转换或还原替换任何存档之前，都先把它保存到备份历史中（Windows 上为\n"
     "%LOCALAPPDATA%\\Tessaly\\backups，其他系统为 $XDG_STATE_HOME/tessaly/backups 或\n"
     "~/.local/state/tessaly/backups）；转换还会把它复制为 TARGET.bak。\n"
     "restore 和 history 可以用 en 或 tc 代替 TARGET：即 locate 找到的该版本存档。\n"
     "转换之前请退出游戏，并等 Steam 同步完成。如果下次启动时 Steam 提示存档冲突，\n"
     "请保留本地文件，即时间为今天的那个。\n"
     "\n"
     "tessaly-cli COMMAND --help 说明各个命令。语言为台湾、香港或澳门的中文时（LC_ALL、\n"
     "LC_MESSAGES 或 LANG 为 zh_TW.UTF-8、zh_HK、zh_Hant 等；Windows 上看显示语言），\n"
     "消息为繁体中文；为其他中文（zh_CN.UTF-8 等）时为简体中文；否则为英文。\n"
     "退出码：0 完成；1 未完成（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n",
     "在遊戲的英文版（EN）與繁體中文版（TC）之間轉換存檔。\n"
     "\n"
     "  en-to-tc   英文版存檔 -> 繁中版存檔（SOURCE 為英文版存檔，TARGET 為要寫入的\n"
     "             繁中版存檔）\n"
     "  tc-to-en   繁中版存檔 -> 英文版存檔（SOURCE 為繁中版存檔，TARGET 為要寫入的\n"
     "             英文版存檔）\n"
     "  check      檢查存檔屬於哪個版本、是否完整、該怎麼處理\n"
     "  locate     找出存檔在哪裡，以及各是哪個版本的存檔\n"
     "  restore    復原最近一次寫入 TARGET 的轉換，或把保留下來的存檔 KEPT 放回去\n"
     "  history    列出被轉換或還原取代的存檔，最新的在前\n"
     "  follow     用於 Steam 的啟動選項：先把另一個版本較新的進度帶過來，再啟動遊戲\n"
     "\n"
     "轉換或還原取代任何存檔之前，都會先把它保留在備份記錄中（Windows 上為\n"
     "%LOCALAPPDATA%\\Tessaly\\backups，其他系統為 $XDG_STATE_HOME/tessaly/backups 或\n"
     "~/.local/state/tessaly/backups）；轉換還會把它複製成 TARGET.bak。\n"
     "restore 和 history 可以用 en 或 tc 代替 TARGET：也就是 locate 找到的該版本存檔。\n"
     "轉換前請先關閉遊戲，並等 Steam 同步完成。如果下次啟動時 Steam 顯示存檔衝突，\n"
     "請保留本機檔案，也就是時間為今天的那一個。\n"
     "\n"
     "tessaly-cli COMMAND --help 會說明各個指令。語言設定為台灣、香港或澳門的中文時\n"
     "（LC_ALL、LC_MESSAGES 或 LANG 為 zh_TW.UTF-8、zh_HK、zh_Hant 等；Windows 上\n"
     "依顯示語言），訊息為繁體中文；其他中文（zh_CN.UTF-8 等）為簡體中文；其餘為英文。\n"
     "結束代碼：0 完成；1 未完成（訊息會說明原因）；2 用法錯誤，或無法不經詢問就選定存檔。\n"},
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
     "%1, and the one save of the other edition it pairs with, wherever it is; both are\n"
     "named before anything is written.\n"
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
     "以及与它配对的另一版本的那一个存档（不论在哪里）；写入之前会先说明是哪两个文件。\n"
     "如果下次启动游戏时 Steam 提示存档冲突，请保留本地文件，即时间为今天的那个：\n"
     "它就是转换后的存档。\n"
     "\n"
     "  --force   检查发现 SOURCE 有问题时也照样转换\n"
     "\n"
     "退出码：0 已转换；1 未转换（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n",
     "把%1的存檔轉換成%2的存檔。\n"
     "SOURCE 為%1存檔，\n"
     "TARGET 為要寫入的%2存檔。\n"
     "請先關閉遊戲，並等 Steam 同步完成。\n"
     "\n"
     "寫入之前會先檢查 SOURCE：如果它不是該版本的完整存檔（最常見的原因是兩個路徑寫反了），\n"
     "就不做任何變更。\n"
     "TARGET 已存在時，會先把它保留在備份記錄中（tessaly-cli history 會列出它），並複製成\n"
     "TARGET.bak，取代先前的備份；tessaly-cli restore TARGET 可以把它還原。\n"
     "不指定路徑時，使用 tessaly-cli locate 找到的存檔：唯一的%1存檔，\n"
     "以及跟它配對的另一個版本的那一個存檔（不論在哪裡）；寫入之前會先說明是哪兩個檔案。\n"
     "如果下次啟動遊戲時 Steam 顯示存檔衝突，請保留本機檔案，也就是時間為今天的那一個：\n"
     "它就是轉換後的存檔。\n"
     "\n"
     "  --force   即使檢查發現 SOURCE 有問題，仍照樣轉換\n"
     "\n"
     "結束代碼：0 已轉換；1 未轉換（訊息會說明原因）；2 用法錯誤，或無法不經詢問就選定存檔。\n"},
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
     "退出码：0 是某一版本的完整存档；1 不是（或无法读取 SAVE）；2 用法错误。\n",
     "說明 SAVE 屬於哪個版本、是否完整，以及該怎麼處理。\n"
     "\n"
     "  --verbose   一併列出技術細節：長度、金鑰，以及兩個版本的檢查碼與檢查位元組是否相符\n"
     "  --json      以一行 JSON 輸出結果（含技術細節）\n"
     "\n"
     "結束代碼：0 是某一版本的完整存檔；1 不是（或無法讀取 SAVE）；2 用法錯誤。\n"},
    {MessageId::HelpLocate,
     "Finds the saves of both editions and tells what each one holds, and where it was found.\n"
     "On Windows it looks in the documents folder. On Linux it looks in every user's Documents\n"
     "(or older My Documents) of the Wine and Proton prefixes: $WINEPREFIX and ~/.wine; Steam's\n"
     "(~/.steam/steam, ~/.local/share/Steam, ~/.steam/debian-installation, Flatpak, Snap, and\n"
     "every library listed in their libraryfolders.vdf, SD cards included); the Heroic Games\n"
     "Launcher's, Lutris' and Bottles' (native and Flatpak, from their settings and their\n"
     "default folders: ~/Games/Heroic/Prefixes, ~/Games); and the prefixes given. Times are\n"
     "local, with their offset from UTC. When a conversion without paths cannot tell which\n"
     "saves are meant (more than one save of an edition, or place for one), it prints the\n"
     "commands that convert between them, ready to paste.\n"
     "\n"
     "  --prefix DIR   look in this Wine prefix too, or in every prefix in the folder DIR\n"
     "                 (repeatable); TESSALY_PREFIXES=DIR1:DIR2 does so for every command\n"
     "  --verbose      also list every launcher's file read, and those not there\n"
     "  --json         print the saves as JSON (times in UTC), with the launcher and prefix\n"
     "\n"
     "Exit status: 0 a save found, 1 none found, 2 a usage error.\n",
     "查找两个版本的存档，说明每个存档的内容和找到它的位置。Windows 上在“文档”文件夹中查找；\n"
     "Linux 上在 Wine 和 Proton 前缀中每个用户的 Documents（或较旧的 My Documents）中查找：\n"
     "$WINEPREFIX 和 ~/.wine；Steam 的前缀（~/.steam/steam、~/.local/share/Steam、\n"
     "~/.steam/debian-installation、Flatpak 版、Snap 版，以及它们的 libraryfolders.vdf\n"
     "列出的每个库，包括 SD 卡上的库）；Heroic 游戏启动器、Lutris 和 Bottles 的前缀（原生版和\n"
     "Flatpak 版，按它们的设置和默认文件夹 ~/Games/Heroic/Prefixes、~/Games）；以及指定的前缀。\n"
     "时间为本地时间，并注明与 UTC 的时差。不给路径的转换无法判断要用哪些存档时（同一版本有\n"
     "多个存档或存档位置），列出可以直接粘贴的转换命令。\n"
     "\n"
     "  --prefix DIR   同时在这个 Wine 前缀中查找，或在文件夹 DIR 中的每个前缀中查找\n"
     "                 （可以重复）；TESSALY_PREFIXES=DIR1:DIR2 让每个命令都这样查找\n"
     "  --verbose      同时列出读取过的每个启动器文件，以及不存在的启动器文件\n"
     "  --json         以 JSON 输出（时间为 UTC），含启动器和前缀\n"
     "\n"
     "退出码：0 找到了存档；1 没有找到；2 用法错误。\n",
     "尋找兩個版本的存檔，說明每個存檔的內容和在哪裡找到。Windows 上在「文件」資料夾裡找；\n"
     "Linux 上在 Wine 和 Proton 前綴中每個使用者的 Documents（或較舊的 My Documents）裡找：\n"
     "$WINEPREFIX 和 ~/.wine；Steam 的前綴（~/.steam/steam、~/.local/share/Steam、\n"
     "~/.steam/debian-installation、Flatpak 版、Snap 版，以及它們的 libraryfolders.vdf\n"
     "列出的每個收藏庫，包括 SD 卡上的）；Heroic 遊戲啟動器、Lutris 和 Bottles 的前綴（原生版和\n"
     "Flatpak 版，依它們的設定和預設資料夾 ~/Games/Heroic/Prefixes、~/Games）；以及指定的前綴。\n"
     "時間為本地時間，並註明與 UTC 的時差。不給路徑的轉換無法判斷要用哪些存檔時（同一版本有\n"
     "多個存檔或存檔位置），會列出可以直接貼上的轉換指令。\n"
     "\n"
     "  --prefix DIR   也在這個 Wine 前綴裡找，或在資料夾 DIR 裡的每個前綴中找\n"
     "                 （可以重複）；TESSALY_PREFIXES=DIR1:DIR2 讓每個指令都這樣找\n"
     "  --verbose      一併列出讀取過的每個啟動器檔案，以及不存在的啟動器檔案\n"
     "  --json         以 JSON 輸出（時間為 UTC），含啟動器和前綴\n"
     "\n"
     "結束代碼：0 找到了存檔；1 沒有找到；2 用法錯誤。\n"},
    {MessageId::HelpRestore,
     "Undoes the last change of TARGET: brings back the newest save that the backup history\n"
     "keeps of TARGET and that differs from what TARGET holds now (TARGET.bak where the\n"
     "history has none), and says which save came back, kept when, and from where. When\n"
     "TARGET.bak holds that save, the two trade places. Run it again to undo the restore.\n"
     "With --from KEPT, the save KEPT (one that tessaly-cli history lists, or any save) is\n"
     "put over TARGET instead; it must be a whole save of TARGET's edition, and a kept save\n"
     "must still be what the history kept, unless --force is given.\n"
     "TARGET is replaced in one step, never missing or partial, and the save it held is kept\n"
     "in the backup history first (tessaly-cli history lists it). Close the game first.\n"
     "\n"
     "TARGET may be en or tc: the save of that edition that tessaly-cli locate finds, the\n"
     "one a conversion without paths writes (for a file named en, write ./en).\n"
     "\n"
     "  --from KEPT   put the save KEPT over TARGET\n"
     "  --force       with --from: put KEPT back even when it is no whole save of TARGET's\n"
     "                edition, or no longer what the history kept\n"
     "\n"
     "Exit status: 0 restored, 1 not restored (the message says why), 2 a usage error or\n"
     "saves that cannot be picked without asking.\n",
     "撤销 TARGET 的最近一次改动：从备份历史中取回 TARGET 最新的、与它现在的内容不同的\n"
     "存档（历史中没有时取 TARGET.bak），并说明取回的是哪个存档、何时保存、来自哪里。\n"
     "TARGET.bak 就是那个存档时，两者互换。再运行一次即可撤销这次还原。\n"
     "加上 --from KEPT 时，改为把存档 KEPT（tessaly-cli history 列出的存档，或者任何存档）\n"
     "放到 TARGET 的位置；它必须是与 TARGET 同一版本的完整存档，历史中的存档还必须与保存时\n"
     "一致，除非加上 --force。\n"
     "TARGET 会一步替换，任何时刻都不会缺失或不完整；它原来的存档会先保存到备份历史中\n"
     "（tessaly-cli history 会列出它）。请先退出游戏。\n"
     "\n"
     "TARGET 可以写成 en 或 tc：即 tessaly-cli locate 找到的该版本存档，也就是不给路径的\n"
     "转换所写入的存档（如果文件本身名为 en，请写 ./en）。\n"
     "\n"
     "  --from KEPT   把存档 KEPT 放到 TARGET 的位置\n"
     "  --force       与 --from 一起使用：即使 KEPT 不是 TARGET 版本的完整存档，或已与历史\n"
     "                保存时不同，也放回去\n"
     "\n"
     "退出码：0 已还原；1 未还原（消息会说明原因）；2 用法错误，或无法不经询问就选定存档。\n",
     "復原 TARGET 的最近一次變更：從備份歷史取回 TARGET 最新、且跟它現在內容不同的存檔\n"
     "（歷史裡沒有時取 TARGET.bak），並說明取回的是哪個存檔、何時保留、來自哪裡。\n"
     "TARGET.bak 就是那個存檔時，兩者互換。再執行一次就能復原這次還原。\n"
     "加上 --from KEPT 時，改為把存檔 KEPT（tessaly-cli history 列出的存檔，或任何存檔）\n"
     "放到 TARGET 的位置；它必須是跟 TARGET 同一版本的完整存檔，歷史裡的存檔也必須跟保留時\n"
     "一致，除非加上 --force。\n"
     "TARGET 會一步取代，任何時候都不會不見或不完整；它原本的存檔會先保留到備份歷史裡\n"
     "（tessaly-cli history 會列出它）。請先關閉遊戲。\n"
     "\n"
     "TARGET 可以寫成 en 或 tc：也就是 tessaly-cli locate 找到的該版本存檔，即不給路徑的\n"
     "轉換所寫入的存檔（如果檔案本身叫 en，請寫 ./en）。\n"
     "\n"
     "  --from KEPT   把存檔 KEPT 放到 TARGET 的位置\n"
     "  --force       跟 --from 一起使用：即使 KEPT 不是 TARGET 版本的完整存檔，或已跟歷史\n"
     "                保留時不同，也放回去\n"
     "\n"
     "結束代碼：0 已還原；1 沒有還原（訊息會說明原因）；2 用法錯誤，或無法不經詢問就選定存檔。\n"},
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
     "退出码：0 已列出；1 无法读取备份历史；2 用法错误，或无法不经询问就选定存档。\n",
     "列出被轉換或還原取代的存檔，最新的在前：每個存檔在被取代之前都已保留在備份記錄中\n"
     "（Windows 上為 %LOCALAPPDATA%\\Tessaly\\backups，其他系統為\n"
     "$XDG_STATE_HOME/tessaly/backups 或 ~/.local/state/tessaly/backups），遊戲和\n"
     "Steam 雲端都看不到那裡。指定 TARGET 時，只列出在該位置被取代的存檔；TARGET 可以寫成\n"
     "en 或 tc，也就是 tessaly-cli locate 找到的該版本存檔。用以下指令取回其中一個：\n"
     "  tessaly-cli restore TARGET --from KEPT\n"
     "\n"
     "  --json   以 JSON 輸出清單：每個保留的存檔的 path、target、edition、size、\n"
     "           time（本機時間，標明與 UTC 的時差）和 command\n"
     "\n"
     "結束代碼：0 已列出；1 無法讀取備份記錄；2 用法錯誤，或無法不經詢問就選定存檔。\n"},
    {MessageId::HelpFollow,
     "Brings the other edition's progress along, then starts the game. Made for Steam's\n"
     "launch options (Properties > General > Launch options), where %command% stands for the\n"
     "game's own command:\n"
     "  Windows:            \"C:\\...\\tessaly-cli.exe\" follow en -- %command%\n"
     "  Linux, Steam Deck:  '/path/to/tessaly-cli' follow tc -- %command%\n"
     "(the lines for this machine, with the program's own path, are at the end).\n"
     "\n"
     "EDITION (en or tc) is the edition being started. Its save is the one in the prefix being\n"
     "started ($STEAM_COMPAT_DATA_PATH/pfx, $WINEPREFIX), otherwise the one tessaly-cli locate\n"
     "finds; the other edition's save is found as locate finds it (--save and --other name\n"
     "them instead). follow judges by what changed since the two saves last held the same\n"
     "progress (its own conversions, and en-to-tc and tc-to-en by hand, record that point):\n"
     "only the other changed: it is converted as en-to-tc and tc-to-en do (the replaced save\n"
     "kept in the backup history and as SAVE.bak; tessaly-cli restore SAVE undoes it); only\n"
     "this one changed, or neither: nothing; both: nothing, and the two commands that settle\n"
     "it are told. Before any such point the later save wins, unless its time is ahead of the\n"
     "clock or it is new since follow's previous start (a new game?). In doubt nothing is\n"
     "converted: more than one save of an edition, a damaged save, a save held open, another\n"
     "conversion running, any error. A prefix that is set up but has no save of this edition\n"
     "gets one; a prefix not made yet is left alone until the next start.\n"
     "COMMAND is every word after -- (or after follow's own words, when -- is left out), as it\n"
     "is; it starts in every case, with its environment and streams; the exit status is\n"
     "COMMAND's.\n"
     "\n"
     "Each start adds one line to follow.log in the state folder (%LOCALAPPDATA%\\Tessaly on\n"
     "Windows, $XDG_STATE_HOME/tessaly or ~/.local/state/tessaly elsewhere); past 64 KiB the\n"
     "log becomes follow.log.old. When it converted or left progress behind, a notice says so\n"
     "before the game starts (on Linux through notify-send, zenity or kdialog).\n"
     "\n"
     "  --save PATH    this edition's save\n"
     "  --other PATH   the other edition's save\n"
     "  --quiet        no notice; the log's line only\n"
     "  --verbose      print the log's line to stderr too\n",
     "先把另一个版本的进度带过来，再启动游戏。用于 Steam 的启动选项（属性 > 通用 >\n"
     "启动选项），其中 %command% 代表游戏本身的命令：\n"
     "  Windows：           \"C:\\...\\tessaly-cli.exe\" follow en -- %command%\n"
     "  Linux、Steam Deck： '/path/to/tessaly-cli' follow tc -- %command%\n"
     "（本机适用的、带有本程序路径的启动选项列在最后）。\n"
     "\n"
     "EDITION（en 或 tc）为要启动的版本。它的存档是正在启动的前缀（$STEAM_COMPAT_DATA_PATH/pfx、\n"
     "$WINEPREFIX）中的存档，否则是 tessaly-cli locate 找到的存档；另一个版本的存档按 locate\n"
     "的方式查找（也可以用 --save 和 --other 指定）。follow 根据两个存档上次进度相同之后的\n"
     "改动来判断（它自己的转换以及手动的 en-to-tc 和 tc-to-en 都会记录这个时间点）：只有\n"
     "另一个改动了：像 en-to-tc 和 tc-to-en 一样转换（被替换的存档保存在备份历史中，并复制\n"
     "为 SAVE.bak；tessaly-cli restore SAVE 可以撤销）；只有本版本改动了，或都没改动：不做\n"
     "任何事；两个都改动了：不转换，并给出两个解决的命令。还没有这样的时间点时，较晚的存档\n"
     "为准，除非它的时间晚于时钟，或者它是 follow 上次启动之后才出现的（新游戏？）。有疑问\n"
     "时不做任何转换：某个版本的存档不止一个、存档已损坏、存档正被打开、另一个转换正在进行，\n"
     "或出现任何错误。已建立但没有本版本存档的前缀会得到一个存档；还没建立的前缀留到下次\n"
     "启动。\n"
     "COMMAND 是 -- 之后（漏掉 -- 时为 follow 自己的参数之后）的全部内容，保持原样；无论\n"
     "如何都会启动，环境和标准流不变；退出码就是 COMMAND 的退出码。\n"
     "\n"
     "每次启动都会在状态文件夹（Windows 上为 %LOCALAPPDATA%\\Tessaly，其他系统为\n"
     "$XDG_STATE_HOME/tessaly 或 ~/.local/state/tessaly）的 follow.log 中添加一行；\n"
     "超过 64 KiB 时，日志改名为 follow.log.old。转换了进度或留下了进度时，游戏启动前会\n"
     "显示通知（Linux 上通过 notify-send、zenity 或 kdialog）。\n"
     "\n"
     "  --save PATH    本版本的存档\n"
     "  --other PATH   另一个版本的存档\n"
     "  --quiet        不显示通知，只写日志\n"
     "  --verbose      同时把日志的这一行输出到 stderr\n",
     "先把另一個版本的進度帶過來，再啟動遊戲。用於 Steam 的啟動選項（內容 > 一般 >\n"
     "啟動選項），其中 %command% 代表遊戲本身的指令：\n"
     "  Windows：           \"C:\\...\\tessaly-cli.exe\" follow en -- %command%\n"
     "  Linux、Steam Deck： '/path/to/tessaly-cli' follow tc -- %command%\n"
     "（這台電腦適用、帶有本程式路徑的啟動選項列在最後）。\n"
     "\n"
     "EDITION（en 或 tc）是要啟動的版本。它的存檔是正在啟動的前置資料夾\n"
     "（$STEAM_COMPAT_DATA_PATH/pfx、$WINEPREFIX）中的存檔，否則是 tessaly-cli locate "
     "找到的存檔；另一個版本的\n"
     "存檔依 locate 的方式尋找（也可以用 --save 和 --other 指定）。follow 依兩個存檔上次進度\n"
     "相同之後的變動來判斷（它自己的轉換，以及手動的 en-to-tc 和 tc-to-en，都會記錄這個\n"
     "時間點）：只有另一個變動了：像 en-to-tc 和 tc-to-en 一樣轉換（被取代的存檔會留在備份\n"
     "紀錄裡，並複製成 SAVE.bak；tessaly-cli restore SAVE 可以還原）；只有這個版本變動了，\n"
     "或都沒變動：不做任何事；兩個都變動了：不轉換，並列出兩個解決的指令。還沒有這樣的時間點\n"
     "時，以較晚的存檔為準，除非它的時間比時鐘還晚，或它是 follow 上次啟動之後才出現的\n"
     "（新遊戲？）。有疑慮時一律不轉換：某個版本的存檔不只一個、存檔已損毀、存檔正被開啟、\n"
     "另一個轉換正在進行，或發生任何錯誤。已建立但沒有這個版本存檔的前置資料夾會得到一個\n"
     "存檔；還沒建立的前置資料夾留到下次啟動。\n"
     "COMMAND 是 -- 之後（漏掉 -- 時為 follow 自己的參數之後）的全部內容，保持原樣；無論\n"
     "如何都會啟動，環境變數和標準串流不變；結束代碼就是 COMMAND 的結束代碼。\n"
     "\n"
     "每次啟動都會在狀態資料夾（Windows 上是 %LOCALAPPDATA%\\Tessaly，其他系統是\n"
     "$XDG_STATE_HOME/tessaly 或 ~/.local/state/tessaly）的 follow.log 加上一行；\n"
     "超過 64 KiB 時，記錄檔會改名為 follow.log.old。轉換了進度或留下了進度時，遊戲啟動前\n"
     "會顯示通知（Linux 上透過 notify-send、zenity 或 kdialog）。\n"
     "\n"
     "  --save PATH    這個版本的存檔\n"
     "  --other PATH   另一個版本的存檔\n"
     "  --quiet        不顯示通知，只寫記錄檔\n"
     "  --verbose      也把記錄檔的這一行輸出到 stderr\n"},
    {MessageId::NoCommand, "no command given", "没有给出命令", "沒有指定指令"},
    {MessageId::UnknownCommand, "unknown command '%1'", "未知命令“%1”", "不明的指令「%1」"},
    {MessageId::OptionNotTaken, "%1 does not take %2", "%1 不接受 %2", "%1 不接受 %2"},
    {MessageId::CheckTakesOneSave, "check takes one SAVE", "check 需要一个 SAVE",
     "check 需要一個 SAVE"},
    {MessageId::LocateTakesNoPaths, "locate takes no paths", "locate 不接受路径",
     "locate 不接受路徑"},
    {MessageId::LocatePrefixNeedsFolder, "--prefix needs a folder after it: --prefix DIR",
     "--prefix 后面需要一个文件夹：--prefix DIR", "--prefix 後面需要一個資料夾：--prefix DIR"},
    {MessageId::ConvertTakesTwoPaths, "%1 takes SOURCE and TARGET, or no paths",
     "%1 需要 SOURCE 和 TARGET 两个路径，或者不给路径",
     "%1 需要 SOURCE 和 TARGET 兩個路徑，或者不指定路徑"},
    {MessageId::RestoreTakesOneTarget,
     "restore takes the save to bring back: %1 or %2, or the save's path in place of en or tc.",
     "restore 需要指明要还原的存档：%1 或 %2，或者用存档的路径代替 en 或 tc。",
     "restore 需要指明要還原的存檔：%1 或 %2，或者用存檔的路徑代替 en 或 tc。"},
    {MessageId::FromTakesOneKept, "--from takes one KEPT save", "--from 需要一个 KEPT 存档",
     "--from 需要一個 KEPT 存檔"},
    {MessageId::HistoryTakesOneTarget, "history takes at most one TARGET",
     "history 最多接受一个 TARGET", "history 最多接受一個 TARGET"},
    {MessageId::ArgumentNotUtf8,
     "argument %1 is not valid UTF-8; rename the file or folder (a name in UTF-8) and try "
     "again. Nothing was changed.",
     "第 %1 个参数不是有效的 UTF-8；请把该文件或文件夹改用 UTF-8 名称后重试。没有做任何改动。",
     "第 %1 個參數不是有效的 UTF-8；請把該檔案或資料夾改用 UTF-8 名稱後再試一次。"
     "沒有做任何變更。"},
    {MessageId::EditionEn, "the English edition (EN)", "英文版（EN）", "英文版（EN）"},
    {MessageId::EditionTc, "the Traditional Chinese edition (TC)", "繁体中文版（TC）",
     "繁體中文版（TC）"},
    {MessageId::Matches, "matches", "相符", "相符"},
    {MessageId::DoesNotMatch, "does not match", "不符", "不符"},
    // A save given by its edition's name
    {MessageId::EditionNoSave, "no save of %1 was found; give the save's path in place of %2.",
     "没有找到%1的存档；请给出存档的路径来代替 %2。",
     "找不到%1的存檔；請指定存檔的路徑來代替 %2。"},
    {MessageId::EditionSeveralSaves,
     "more than one save of %1 was found; give the path of the one you mean in place of %2.",
     "找到了不止一个%1的存档；请给出所指存档的路径来代替 %2。",
     "找到不只一個%1的存檔；請指定你要的那個存檔的路徑來代替 %2。"},
    // What stands where a save file should be
    {MessageId::KindFolder, "a folder", "文件夹", "資料夾"},
    {MessageId::KindFifo, "a FIFO (named pipe)", "FIFO（命名管道）", "FIFO（具名管道）"},
    {MessageId::KindDevice, "a device", "设备", "裝置"},
    {MessageId::KindSocket, "a socket", "套接字", "通訊端"},
    {MessageId::KindOther, "not a regular file", "特殊文件", "特殊檔案"},
    // check
    {MessageId::CheckWhole, "This is a whole save of %1.", "这是%1的完整存档。",
     "這是%1的完整存檔。"},
    {MessageId::CheckConvertWith, "To play it in %1, convert it with:",
     "要在%1中使用，请用以下命令转换：", "要在%1中使用，請用以下指令轉換："},
    {MessageId::CheckTargetPlaceholder,
     "where %1 is the save of %2 to write (tessaly-cli locate shows where it is).",
     "其中 %1 是要写入的%2存档（tessaly-cli locate 可以找出它的位置）。",
     "其中 %1 是要寫入的%2存檔（tessaly-cli locate 可以找出它的位置）。"},
    {MessageId::CheckTargetFound,
     "It writes %1, the save of that edition that tessaly-cli locate finds.",
     "它会写入 %1，即 tessaly-cli locate 在那里找到的存档。",
     "它會寫入 %1，也就是 tessaly-cli locate 在那裡找到的存檔。"},
    {MessageId::CheckFitsBoth,
     "This file fits both editions alike, so its edition cannot be told. If you know which\n"
     "edition wrote it, convert it with --force.",
     "这个文件同时符合两个版本，无法判断它属于哪个版本。如果知道是哪个版本写的，\n"
     "请加上 --force 转换。",
     "這個檔案同時符合兩個版本，無法判斷它屬於哪個版本。如果知道是哪個版本寫的，\n"
     "請加上 --force 轉換。"},
    {MessageId::CheckNeither,
     "This is not a whole save of either edition: it is damaged, or not a save of this game.\n"
     "Do not convert it.",
     "这不是任何一个版本的完整存档：文件已损坏，或者不是本游戏的存档。请不要转换它。",
     "這不是任何一個版本的完整存檔：檔案已損毀，或者不是本遊戲的存檔。請不要轉換它。"},
    {MessageId::CheckRestoreHint,
     "If a conversion wrote it, this brings back the save it replaced:",
     "如果它是转换时写入的，以下命令可以找回被它替换的存档：",
     "如果它是轉換時寫入的，以下指令可以找回被它取代的存檔："},
    {MessageId::CheckDetails, "Details:", "技术细节：", "技術細節："},
    {MessageId::CheckLengthAndKey, "length %1 bytes, key %2", "长度 %1 字节，密钥 %2",
     "長度 %1 位元組，金鑰 %2"},
    {MessageId::CheckLayer, "%1 layer: checksum %2, check byte %3", "%1 外层：校验和%2，校验字节%3",
     "%1 外層：檢查碼%2，檢查位元組%3"},
    {MessageId::CheckNotAFile, "%1: %2, not a save file: it was not read",
     "%1：这是%2，不是存档文件，没有读取", "%1：這是%2，不是存檔檔案，沒有讀取"},
    // locate
    {MessageId::LocateSaveIn, "Save of %1:", "%1存档：", "%1存檔："},
    {MessageId::LocateSaveInWine, "Save of %1, in a Wine prefix:", "%1存档，位于 Wine 前缀：",
     "%1存檔，位於 Wine 前綴："},
    {MessageId::LocateSaveInSteamApp, "Save of %1, in the Proton prefix of Steam app %2:",
     "%1存档，位于 Steam 应用 %2 的 Proton 前缀：",
     "%1存檔，位於 Steam 應用程式 %2 的 Proton 前綴："},
    {MessageId::LocateSaveInHeroic, "Save of %1, in the Heroic Games Launcher's prefix %2:",
     "%1存档，位于 Heroic 游戏启动器的前缀 %2：", "%1存檔，位於 Heroic 遊戲啟動器的前綴 %2："},
    {MessageId::LocateSaveInLutris, "Save of %1, in the prefix of the Lutris game %2:",
     "%1存档，位于 Lutris 游戏 %2 的前缀：", "%1存檔，位於 Lutris 遊戲 %2 的前綴："},
    {MessageId::LocateSaveInBottle, "Save of %1, in the bottle %2 of Bottles:",
     "%1存档，位于 Bottles 的容器 %2：", "%1存檔，位於 Bottles 的容器 %2："},
    {MessageId::LocateSaveInGiven,
     "Save of %1, in a prefix you named (--prefix or TESSALY_PREFIXES):",
     "%1存档，位于你指定的前缀（--prefix 或 TESSALY_PREFIXES）：",
     "%1存檔，位於你指定的前綴（--prefix 或 TESSALY_PREFIXES）："},
    {MessageId::LocateSizeAndTime, "%1 bytes, modified %2", "%1 字节，修改于 %2",
     "%1 位元組，修改於 %2"},
    {MessageId::LocateSizeUnknownTime, "%1 bytes, modified at an unknown time",
     "%1 字节，修改时间不明", "%1 位元組，修改時間不明"},
    {MessageId::LocateHoldsWhole, "a whole save of this edition", "是这个版本的完整存档",
     "是這個版本的完整存檔"},
    {MessageId::LocateHoldsOther, "holds a save of %1, NOT of %2 as its place says",
     "其中是%1的存档，而不是按位置应有的%2存档", "其中是%1的存檔，而不是依位置應有的%2存檔"},
    {MessageId::LocateHoldsNeither, "not a whole save of either edition",
     "不是任何一个版本的完整存档", "不是任何一個版本的完整存檔"},
    {MessageId::LocateCannotCheck, "cannot be checked: %1", "无法检查：%1", "無法檢查：%1"},
    {MessageId::LocateSkipped, "skipped: %1, not a save file; it was not read",
     "已跳过：这是%1，不是存档文件，没有读取", "已略過：這是%1，不是存檔檔案，沒有讀取"},
    {MessageId::LocateTooLong,
     "not checked: longer than the %1 that locate reads of a save (tessaly-cli check reads it "
     "whole)",
     "未检查：超过了 locate 读取存档的上限 %1（tessaly-cli check 会读取整个文件）",
     "未檢查：超過 locate 讀取存檔的上限 %1（tessaly-cli check 會讀取整個檔案）"},
    {MessageId::LocateNoPrefix, "No save was found: no Wine or Proton prefix was found.",
     "没有找到存档：没有找到 Wine 或 Proton 前缀。",
     "沒有找到存檔：沒有找到 Wine 或 Proton 前綴。"},
    {MessageId::LocateNoDocuments,
     "No save was found: no documents folder yet in the %1 Wine or Proton prefix(es) found:",
     "没有找到存档：找到的 %1 个 Wine 或 Proton 前缀中还没有“文档”文件夹：",
     "沒有找到存檔：找到的 %1 個 Wine 或 Proton 前綴裡還沒有「文件」資料夾："},
    {MessageId::LocateFilesRead, "Launchers' files read:", "读取过的启动器文件：",
     "讀取過的啟動器檔案："},
    {MessageId::LocateNoFileRead, "No launcher's file was found.", "没有找到启动器的文件。",
     "沒有找到啟動器的檔案。"},
    {MessageId::LocateFileNamedPrefixes, "%1: names %2 prefix(es) or folder(s) of prefixes",
     "%1：其中指向 %2 个前缀或存放前缀的文件夹", "%1：裡面指向 %2 個前綴或放前綴的資料夾"},
    {MessageId::LocateFileNamedLibraries, "%1: names %2 Steam library folder(s)",
     "%1：其中指向 %2 个 Steam 库文件夹", "%1：裡面指向 %2 個 Steam 收藏庫資料夾"},
    {MessageId::LocateSearchedWithoutFile, "Searched without a launcher's file:",
     "没有启动器文件指向、直接查找过：", "沒有啟動器檔案指向、直接找過："},
    {MessageId::LocateUnreachableSteam, "%1, a library of Steam: not reachable: is the card in?",
     "%1，Steam 的库文件夹：无法访问：存储卡插好了吗？",
     "%1，Steam 的收藏庫資料夾：無法存取：記憶卡插好了嗎？"},
    {MessageId::LocateUnreachableHeroic,
     "%1, a prefix of the Heroic Games Launcher: not reachable: is the card in?",
     "%1，Heroic 游戏启动器的前缀：无法访问：存储卡插好了吗？",
     "%1，Heroic 遊戲啟動器的前綴：無法存取：記憶卡插好了嗎？"},
    {MessageId::LocateUnreachableLutris,
     "%1, of the Lutris game %2: not reachable: is the card in?",
     "%1，属于 Lutris 游戏 %2：无法访问：存储卡插好了吗？",
     "%1，屬於 Lutris 遊戲 %2：無法存取：記憶卡插好了嗎？"},
    {MessageId::LocateUnreachableBottle,
     "%1, the bottle %2 of Bottles: not reachable: is the card in?",
     "%1，Bottles 的容器 %2：无法访问：存储卡插好了吗？",
     "%1，Bottles 的容器 %2：無法存取：記憶卡插好了嗎？"},
    {MessageId::LocateUnreachableBottles,
     "%1, the folder of bottles of Bottles: not reachable: is the card in?",
     "%1，Bottles 存放容器的文件夹：无法访问：存储卡插好了吗？",
     "%1，Bottles 放容器的資料夾：無法存取：記憶卡插好了嗎？"},
    {MessageId::LocateNoneFound, "No save was found in the %1 documents folder(s) looked in:",
     "在查找过的 %1 个“文档”文件夹中没有找到存档：",
     "在找過的 %1 個「文件」資料夾中沒有找到存檔："},
    {MessageId::LocateMorePlaces, "and %1 more", "另有 %1 个", "還有 %1 個"},
    {MessageId::LocateWhatNext,
     "What to do next:\n"
     "  - start the edition you play once, save in the game, and run locate again;\n"
     "  - or give the saves' paths: tessaly-cli en-to-tc EN_SAVE TC_SAVE;\n"
     "  - or name the prefix the game runs in (or a folder of prefixes):\n"
     "    tessaly-cli locate --prefix DIR, or TESSALY_PREFIXES=DIR for every command.",
     "接下来可以：\n"
     "  - 启动你玩的版本，在游戏中存一次档，再运行 locate；\n"
     "  - 或者给出存档的路径：tessaly-cli en-to-tc EN_SAVE TC_SAVE；\n"
     "  - 或者指定游戏所在的前缀（或存放前缀的文件夹）：\n"
     "    tessaly-cli locate --prefix DIR，或用 TESSALY_PREFIXES=DIR 让每个命令都查找它。",
     "接下來可以：\n"
     "  - 啟動你玩的版本，在遊戲裡存一次檔，再執行 locate；\n"
     "  - 或者給出存檔的路徑：tessaly-cli en-to-tc EN_SAVE TC_SAVE；\n"
     "  - 或者指定遊戲所在的前綴（或放前綴的資料夾）：\n"
     "    tessaly-cli locate --prefix DIR，或用 TESSALY_PREFIXES=DIR 讓每個指令都去找它。"},
    {MessageId::LocateNoteSkipped, "skipped %1: %2", "已跳过 %1：%2", "已略過 %1：%2"},
    {MessageId::LocateNoteUnreadable, "skipped a launcher's file: %1", "已跳过启动器的一个文件：%1",
     "已略過啟動器的一個檔案：%1"},
    {MessageId::LocateWhyMissing, "it is not there", "文件不存在", "檔案不存在"},
    {MessageId::LocateWhyEmpty, "it is empty", "文件是空的", "檔案是空的"},
    {MessageId::LocateWhyTooLarge, "it is longer than %1, more than any launcher writes",
     "文件超过 %1，比任何启动器写的都大", "檔案超過 %1，比任何啟動器寫出的都大"},
    {MessageId::LocateWhyNotAFile, "%1, not a file; it was not read", "这是%1，不是文件，没有读取",
     "這是%1，不是檔案，沒有讀取"},
    {MessageId::LocateWhyMalformed, "its text is not what its launcher writes",
     "其中的文字不是启动器写的格式", "裡面的文字不是啟動器寫出的格式"},
    {MessageId::LocateWhyBeyondBounds,
     "it nests deeper, or repeats more through its aliases, than any launcher's file does",
     "它的嵌套层数或通过别名重复的内容超过了任何启动器文件",
     "它的巢狀層數或透過別名重複的內容超過了任何啟動器檔案"},
    {MessageId::LocateWhyNoFolder, "there is no such folder", "没有这个文件夹", "沒有這個資料夾"},
    {MessageId::LocateWhyNoPrefix,
     "neither it nor a folder inside it is a Wine prefix (a folder that holds drive_c)",
     "它和其中的文件夹都不是 Wine 前缀（含有 drive_c 的文件夹）",
     "它和裡面的資料夾都不是 Wine 前綴（含有 drive_c 的資料夾）"},
    {MessageId::LocateDifferentPrefixes,
     "The other edition has a save folder in more than one prefix, so a conversion needs both\n"
     "paths. Paste the command for the one you mean:",
     "另一个版本在不止一个前缀中有存档文件夹，转换时需要给出两个路径。请粘贴所指存档的命令：",
     "另一個版本在不只一個前綴中有存檔資料夾，轉換時需要指定兩個路徑。請貼上你要的存檔的指令："},
    {MessageId::LocateSeveralSaves,
     "More than one save of an edition was found, so a conversion needs both paths.\n"
     "Paste the command for the saves you mean:",
     "找到了同一版本的多个存档，转换时需要给出两个路径。请粘贴所指存档的命令：",
     "找到了同一版本的多個存檔，轉換時需要給出兩個路徑。請貼上你要的存檔的指令："},
    {MessageId::LocatePasteDirection, "from %1 to %2:", "从%1转换为%2：", "從%1轉換成%2："},
    {MessageId::LocateMissingFiles, "Launchers' files that are not there (nothing to read):",
     "不存在的启动器文件（没有可读取的内容）：", "不存在的啟動器檔案（沒有可讀取的內容）："},
    // Conversion
    {MessageId::ConvertSwapped, "%1 is a save of %2, not of %3", "%1 是%2的存档，不是%3的存档",
     "%1 是%2的存檔，不是%3的存檔"},
    {MessageId::ConvertNotWhole, "%1 is not a whole save of %2 (checksum %3, check byte %4)",
     "%1 不是%2的完整存档（校验和%3，校验字节%4）",
     "%1 不是%2的完整存檔（檢查碼%3，檢查位元組%4）"},
    {MessageId::ConvertNothingChanged,
     "Nothing was changed. To convert it all the same, add --force.",
     "没有做任何改动。如果仍要转换，请加上 --force。",
     "沒有做任何變更。如果仍要轉換，請加上 --force。"},
    {MessageId::ConvertOtherDirection,
     "Nothing was changed. To convert it from %1 into %2, with the paths as given:\n"
     "  %3\n"
     "Only if it really is a save of %4, add --force to the command you gave.",
     "没有做任何改动。要把它从%1转换为%2（路径保持不变），请运行：\n"
     "  %3\n"
     "只有确定它是%4的存档时，才在你给出的命令中加上 --force。",
     "沒有做任何變更。要把它從%1轉換成%2（路徑保持不變），請執行：\n"
     "  %3\n"
     "只有確定它是%4的存檔時，才在你下的指令中加上 --force。"},
    {MessageId::ConvertForced, "%1; converting it all the same (--force).",
     "%1；仍然照样转换（--force）。", "%1；仍照樣轉換（--force）。"},
    {MessageId::ConvertHeldForced, "%1 is open in %2; converting all the same (--force).",
     "%1 正被 %2 打开；仍然照样转换（--force）。", "%1 正被 %2 開啟；仍照樣轉換（--force）。"},
    {MessageId::ConvertNewerTarget,
     "warning: %1 (saved %2) is newer than %3 (saved %4): newer progress may be replaced by "
     "older; the replaced save is kept in the backup history. Converting.",
     "警告：%1（保存于 %2）比 %3（保存于 %4）新：较新的进度可能被较旧的替换；被替换的存档会保留在"
     "备份历史中。继续转换。",
     "警告：%1（存於 %2）比 %3（存於 %4）新：較新的進度可能會被較舊的取代；"
     "被取代的存檔會保留在備份記錄中。繼續轉換。"},
    {MessageId::ConvertPickedSave, "%1 save: %2", "%1 存档：%2", "%1 存檔：%2"},
    {MessageId::ConvertNoSource, "no save of the source edition was found; give SOURCE and TARGET.",
     "没有找到源版本的存档；请给出 SOURCE 和 TARGET。",
     "找不到來源版本的存檔；請指定 SOURCE 和 TARGET。"},
    {MessageId::ConvertSeveralSources,
     "more than one save of the source edition was found; give SOURCE and TARGET.",
     "找到了不止一个源版本的存档；请给出 SOURCE 和 TARGET。",
     "找到不只一個來源版本的存檔；請指定 SOURCE 和 TARGET。"},
    {MessageId::ConvertSeveralTargets,
     "more than one save of the target edition, or place for one, was found; give SOURCE and "
     "TARGET.",
     "找到了不止一个目标版本的存档或存档位置；请给出 SOURCE 和 TARGET。",
     "找到不只一個目標版本的存檔或存檔位置；請指定 SOURCE 和 TARGET。"},
    {MessageId::ConvertNoTargetFolder,
     "there is no folder for %1: start that edition once in the same prefix so that it makes "
     "its folder, or give SOURCE and TARGET.",
     "%1 所在的文件夹不存在：请先在同一个前缀中运行一次该版本的游戏，让它建立文件夹；"
     "或者给出 SOURCE 和 TARGET。",
     "%1 所在的資料夾不存在：請先在同一個前綴中執行一次該版本的遊戲，讓它建立資料夾；"
     "或者指定 SOURCE 和 TARGET。"},
    {MessageId::ConvertOutOfMemory, "Not enough memory; the conversion was not finished.",
     "内存不足，转换未完成。", "記憶體不足，轉換沒有完成。"},
    {MessageId::ConversionComplete,
     "Conversion complete!\n"
     "Load the save in the game right away, and if anything is wrong, restore it at once!",
     "转换完成！\n请立即进游戏尝试读取，如有问题请立即还原！",
     "轉換完成！\n"
     "請馬上進遊戲讀取存檔，如有問題請立即還原！"},
    {MessageId::ConversionWrote,
     "The converted save is %1; the save it replaced is kept. To undo the conversion:\n  %2",
     "转换后的存档为 %1；被替换的存档已保存。要撤销这次转换：\n  %2",
     "轉換後的存檔為 %1；被取代的存檔已保留。要還原這次轉換：\n  %2"},
    {MessageId::ConversionWroteNew,
     "The converted save is %1, the first save there: to undo the conversion, delete it.",
     "转换后的存档为 %1，那里原来没有存档：要撤销这次转换，删除它即可。",
     "轉換後的存檔為 %1，那裡原本沒有存檔：要還原這次轉換，刪除它即可。"},
    {MessageId::ConversionUnconfirmed,
     "The converted save was written to %1, but the system did not confirm that it reached the "
     "disk (its folder could not be flushed). Load it in the game before you play on; the save "
     "it replaced is kept as %1.bak and in the backup history.",
     "转换后的存档已写入 %1，但系统没有确认它已写到磁盘上（无法刷新它所在的文件夹）。"
     "继续玩之前请先在游戏中读取它；被替换的存档保存在 %1.bak 和备份历史中。",
     "轉換後的存檔已寫入 %1，但系統沒有確認它已寫到磁碟上（無法同步它所在的資料夾）。"
     "繼續玩之前請先在遊戲中讀取它；被取代的存檔保存在 %1.bak 和備份紀錄中。"},
    {MessageId::NoteTemporaryLeft,
     "note: the temporary file %1 could not be removed; it is not needed, you may delete it.",
     "注意：无法删除临时文件 %1；它已不再需要，可以把它删掉。",
     "注意：無法刪除暫存檔 %1；它已經用不到了，可以把它刪掉。"},
    {MessageId::NoteConvertedLeft,
     "note: the converted content was left in the temporary file %1 (not a save the game can "
     "load); you may delete it.",
     "注意：转换的内容留在了临时文件 %1 中（游戏无法读取它）；可以把它删掉。",
     "注意：轉換的內容留在暫存檔 %1 中（遊戲無法讀取它）；可以把它刪掉。"},
    {MessageId::NoteUnguarded,
     "note: the file system of %1 has no file locks, so two conversions or restores of this save "
     "at the same time are not kept apart here; run one at a time.",
     "注意：%1 所在的文件系统不支持文件锁，这里无法阻止同时对这个存档进行两次转换或还原；"
     "请一次只运行一个。",
     "注意：%1 所在的檔案系統不支援檔案鎖定，這裡無法防止同時對這個存檔進行兩次轉換或還原；"
     "請一次只執行一個。"},
    // Why a conversion or restore would not start
    {MessageId::NoteHistoryUnconfirmed,
     "note: the replaced save was kept in the backup history %1, but the system did not confirm "
     "that the history reached the disk (its folder could not be flushed); the save is there "
     "now. To be sure, keep the game closed until the system has written its disks (or run "
     "sync).",
     "注意：被替换的存档已保存在备份历史 %1 中，但系统没有确认备份历史已写到磁盘上（无法刷新"
     "它的文件夹）；存档现在就在那里。为保险起见，请在系统写完磁盘之前不要打开游戏（或运行 "
     "sync）。",
     "注意：被取代的存檔已保存在備份紀錄 %1 中，但系統沒有確認備份紀錄已寫到磁碟上（無法同步"
     "它的資料夾）；存檔現在就在那裡。為了保險，請在系統寫完磁碟之前不要開啟遊戲（或執行 "
     "sync）。"},
    {MessageId::NoteLeftBehind,
     "note: %1 could not be removed; it holds nothing of use, and the next conversion or "
     "restore removes it, or you may delete it.",
     "注意：无法删除 %1；它没有任何用处，下一次转换或还原会删除它，你也可以自己把它删掉。",
     "注意：無法刪除 %1；它沒有任何用處，下一次轉換或還原會刪除它，你也可以自己把它刪掉。"},
    {MessageId::RefusalEmptySource, "the source path is empty. Nothing was changed.",
     "源路径为空。没有做任何改动。", "來源路徑是空的。沒有做任何變更。"},
    {MessageId::RefusalEmptyTarget, "the target path is empty. Nothing was changed.",
     "目标路径为空。没有做任何改动。", "目標路徑是空的。沒有做任何變更。"},
    {MessageId::RefusalSourceIsBackup,
     "the source is the target's backup %1, which the conversion replaces. To bring it back, use "
     "'tessaly-cli restore TARGET'; to convert it, copy it elsewhere first. Nothing was changed.",
     "源存档是目标的备份 %1，转换会替换它。要还原它，请用“tessaly-cli restore TARGET”；"
     "要转换它，请先把它复制到别处。没有做任何改动。",
     "來源存檔是目標的備份 %1，轉換會取代它。要還原它，"
     "請用「tessaly-cli restore TARGET」；要轉換它，請先把它複製到別處。沒有做任何變更。"},
    {MessageId::RefusalSourceIsTemporary,
     "the source is the target's temporary file %1, which the conversion replaces and deletes; "
     "copy it elsewhere first. Nothing was changed.",
     "源存档是目标的临时文件 %1，转换会替换并删除它；请先把它复制到别处。没有做任何改动。",
     "來源存檔是目標的暫存檔 %1，轉換會取代並刪除它；請先把它複製到別處。沒有做任何變更。"},
    {MessageId::RefusalNoTargetFolder,
     "the target's folder %1 does not exist. Nothing was changed. Check the path for a typing "
     "mistake and that its drive or card is in; an edition that has never saved there has no "
     "folder yet: save once in it (tessaly-cli locate shows where the saves are).",
     "目标所在的文件夹 %1 不存在。没有做任何改动。请检查路径是否有输入错误、所在的硬盘或存储卡"
     "是否插好；从未在那里存过档的版本还没有这个文件夹：请先在该版本中存一次档"
     "（tessaly-cli locate 会列出存档的位置）。",
     "目標所在的資料夾 %1 不存在。沒有做任何變更。請檢查路徑有沒有打錯、所在的磁碟或記憶卡"
     "有沒有插好；從沒在那裡存過檔的版本還沒有這個資料夾：請先在該版本存一次檔"
     "（tessaly-cli locate 會列出存檔的位置）。"},
    {MessageId::RefusalBusy,
     "another conversion or restore of %1 is running; try again when it has ended. Nothing was "
     "changed.",
     "另一个对 %1 的转换或还原正在进行；请等它结束后再试。没有做任何改动。",
     "另一個對 %1 的轉換或還原正在進行；請等它結束後再試。沒有做任何變更。"},
    {MessageId::RefusalHeldOpen,
     "%1 is open in %2. Close the game first: while it runs it would overwrite the conversion "
     "at its next save. To go on all the same, add --force. Nothing was changed.",
     "%1 正被 %2 打开。请先退出游戏：游戏运行时，它下次存档会覆盖转换的结果。"
     "如果仍要继续，请加上 --force。没有做任何改动。",
     "%1 正被 %2 開啟。請先關閉遊戲：遊戲執行時，下次存檔會覆寫轉換的結果。如果仍要繼續，"
     "請加上 --force。沒有做任何變更。"},
    {MessageId::RefusalTargetInHistory,
     "the target %1 lies in the backup history's folder, where the saves that Tessaly replaced "
     "are kept; nothing is written there. Give the game's save as the target. Nothing was "
     "changed.",
     "目标 %1 位于备份历史的文件夹中，那里保存着 Tessaly 替换掉的存档，不会写入任何东西。"
     "请把游戏的存档作为目标。没有做任何改动。",
     "目標 %1 位在備份歷史的資料夾裡，那裡保存著 Tessaly 取代掉的存檔，不會寫入任何東西。"
     "請把遊戲的存檔當作目標。沒有做任何變更。"},
    {MessageId::RefusalTargetChanged,
     "%1 changed while it was being converted: another program wrote it (is the game running?). "
     "Nothing was replaced; close the game and try again.",
     "%1 在转换过程中被改动了：有别的程序写入了它（游戏是否正在运行？）。"
     "没有替换任何文件；请关闭游戏后再试。",
     "%1 在轉換過程中被改動了：有別的程式寫入了它（遊戲是不是正在執行？）。"
     "沒有取代任何檔案；請關閉遊戲後再試一次。"},
    {MessageId::RefusalOther, "the command was refused. Nothing was changed.",
     "命令被拒绝了。没有做任何改动。", "指令被拒絕了。沒有做任何變更。"},
    {MessageId::HolderProcess, "%1 (pid %2)", "%1（进程号 %2）", "%1（處理程序 ID %2）"},
    {MessageId::ListSeparator, ", ", "、", "、"},
    // restore
    {MessageId::RestoredFromHistory,
     "Restored %1: it holds again the save that %3 replaced on %2, brought back from the copy "
     "that the backup history kept of it.",
     "已还原 %1：它重新成为 %2 被 %3 替换掉的存档，取自备份历史当时保存的副本。",
     "已還原 %1：它重新成為 %2 被 %3 取代的存檔，取自備份歷史當時保留的副本。"},
    {MessageId::RestoredFromBackup,
     "Restored %1: it holds again the save from its backup copy beside it (the .bak file, last "
     "written %2).",
     "已还原 %1：它重新成为旁边备份副本（.bak 文件，最后写入于 %2）中的存档。",
     "已還原 %1：它重新成為旁邊備份副本（.bak 檔案，最後寫入於 %2）裡的存檔。"},
    {MessageId::RestoreBackupHoldsNow, "The .bak file now holds the save it replaced.",
     ".bak 文件现在是被它替换的存档。", ".bak 檔案現在是被它取代的存檔。"},
    {MessageId::RestoreUndoAgain, "The save it replaced is kept too; to undo this restore:\n  %1",
     "被替换的存档也已保存；要撤销这次还原：\n  %1",
     "被取代的存檔也已保留；要復原這次還原：\n  %1"},
    {MessageId::RestoreNothingToUndo,
     "there is no other save of %1 to restore: the backup history keeps none that differs from "
     "it, and %2 does not either. Nothing was changed.",
     "没有可以还原的 %1 的其他存档：备份历史中没有与它不同的存档，%2 也没有。没有做任何改动。",
     "沒有可以還原的 %1 的其他存檔：備份歷史裡沒有跟它不同的存檔，%2 也沒有。沒有做任何變更。"},
    {MessageId::RestoreDamagedKeptSave,
     "%1 is damaged: it is no longer the save that the backup history kept under that name. It "
     "was not restored. Nothing was changed.",
     "%1 已损坏：它不再是备份历史以此名称保存的存档。未还原它。没有做任何改动。",
     "%1 已損毀：它不再是備份歷史以這個名稱保留的存檔。沒有還原它。沒有做任何變更。"},
    {MessageId::RestoreNotWholeSave,
     "%1 is not a whole save (an empty or damaged file, or no save of this game); it was not "
     "restored. --force restores it all the same. Nothing was changed.",
     "%1 不是完整的存档（空文件、损坏的文件，或者不是这个游戏的存档）；未还原它。"
     "加上 --force 仍会还原。没有做任何改动。",
     "%1 不是完整的存檔（空檔案、損毀的檔案，或不是這個遊戲的存檔）；沒有還原它。"
     "加上 --force 仍會還原。沒有做任何變更。"},
    {MessageId::RestoreTargetChanged,
     "%1 changed while it was being restored: another program wrote it (is the game running?). "
     "It was not replaced, and the save it held before is kept; close the game and try again.",
     "%1 在还原过程中被改动了：有别的程序写入了它（游戏是否正在运行？）。"
     "没有替换它，它之前的存档已保留；请关闭游戏后再试。",
     "%1 在還原過程中被改動了：有別的程式寫入了它（遊戲是不是正在執行？）。"
     "沒有取代它，它之前的存檔已保留；請關閉遊戲後再試一次。"},
    {MessageId::RestoreOtherEdition,
     "%1 is a save of %2, but %3 holds a save of %4; it was not restored. "
     "--force restores it all the same. Nothing was changed.",
     "%1 是%2的存档，但 %3 存放的是%4的存档；未还原它。加上 --force 仍会还原。没有做任何改动。",
     "%1 是%2的存檔，但 %3 放的是%4的存檔；沒有還原它。加上 --force 仍會還原。沒有做任何變更。"},
    {MessageId::RestoreFromKept,
     "Restored: %1 holds the save from %2.\n"
     "The save it replaced is kept too: 'tessaly-cli history' lists it.",
     "已还原：%1 现在是 %2 中的存档。\n"
     "被它替换的存档也已保存：“tessaly-cli history”会列出它。",
     "已還原：%1 現在是 %2 中的存檔。\n"
     "被它取代的存檔也已保留：「tessaly-cli history」會列出它。"},
    {MessageId::RestoreFromKeptNoSave, "Restored: %1 holds the save from %2.",
     "已还原：%1 现在是 %2 中的存档。", "已還原：%1 現在是 %2 中的存檔。"},
    {MessageId::RestoreUnconfirmed,
     "the save was put back at %1, but the system did not confirm that it reached the disk (its "
     "folder could not be flushed). Load it in the game before you play on; the save it replaced "
     "is kept in the backup history.",
     "存档已放回 %1，但系统没有确认它已写到磁盘上（无法刷新它所在的文件夹）。"
     "继续玩之前请先在游戏中读取它；被替换的存档保存在备份历史中。",
     "存檔已放回 %1，但系統沒有確認它已寫到磁碟上（無法同步它所在的資料夾）。"
     "繼續玩之前請先在遊戲中讀取它；被取代的存檔保存在備份紀錄中。"},
    {MessageId::OwnershipNotKept,
     "note: %1 could not be given the owner, group and permissions of the save it replaced "
     "(only root may give a file to another user); the game may not be able to write it.",
     "注意：无法让 %1 保留被替换存档的所有者、组和权限（只有 root 能把文件交给其他用户）；"
     "游戏可能无法写入它。",
     "注意：無法讓 %1 保留被取代存檔的擁有者、群組和權限（只有 root 能把檔案交給其他使用者）；"
     "遊戲可能無法寫入它。"},
    // history
    {MessageId::HistoryReplaced, "%1  %2 replaced %3", "%1  %2 替换了 %3", "%1  %2 取代了 %3"},
    {MessageId::HistoryKeptAs, "kept: %1", "保存为：%1", "保留為：%1"},
    {MessageId::HistoryEditionAndSize, "a save of %1, %2 bytes", "%1存档，%2 字节",
     "%1存檔，%2 位元組"},
    {MessageId::HistoryNeitherAndSize, "not a whole save of either edition, %1 bytes",
     "不是任何一个版本的完整存档，%1 字节", "不是任何一個版本的完整存檔，%1 位元組"},
    {MessageId::HistoryDamaged,
     "DAMAGED: its content is no longer the save that was kept under this name (%1 bytes)",
     "已损坏：其内容已不是以此名称保存的存档（%1 字节）",
     "已損毀：內容已不是以這個名稱備份的存檔（%1 位元組）"},
    {MessageId::HistoryMissing, "MISSING: the kept file is no longer there",
     "缺失：保存的文件已不存在", "遺失：備份的檔案已經不在了"},
    {MessageId::HistoryNotAFile,
     "NOT A KEPT SAVE: a link or another non-file has taken the kept file's name",
     "不是保存的存档：保存文件的名称已被链接或其他非文件占用",
     "不是備份的存檔：備份檔案的名稱被連結或其他非檔案占用了"},
    {MessageId::HistoryUnreadable, "cannot be read: %1", "无法读取：%1", "無法讀取：%1"},
    {MessageId::HistoryUnknownOrigin,
     "%1  kept, of unknown origin: no record of the history names it",
     "%1  保存，来源不明：历史记录中没有它的记录", "%1  備份，來源不明：歷史紀錄裡沒有它的紀錄"},
    {MessageId::HistoryBringBack, "To bring one back: tessaly-cli restore TARGET --from KEPT",
     "要取回其中一个：tessaly-cli restore TARGET --from KEPT",
     "要取回其中一個：tessaly-cli restore TARGET --from KEPT"},
    {MessageId::HistoryBringBackFirst,
     "To bring one back, as for the first listed (another: its target and kept file):\n  %1",
     "要取回其中一个，例如列出的第一个（其他的换成它的目标和保存的文件）：\n  %1",
     "要取回其中一個，例如列出的第一個（其他的換成它的目標和保留的檔案）：\n  %1"},
    {MessageId::HistoryNoneKept, "No saves are kept in %1 yet.", "%1 中还没有保存任何存档。",
     "%1 中還沒有保留任何存檔。"},
    {MessageId::HistoryNoneKeptFor, "No save replaced at %1 is kept in %2.",
     "%2 中没有在 %1 被替换的存档。", "%2 中沒有在 %1 被取代的存檔。"},
    // follow
    {MessageId::FollowTakesEdition,
     "follow takes the edition being started (en or tc), then -- and the game's command",
     "follow 需要要启动的版本（en 或 tc），然后是 -- 和游戏的命令",
     "follow 需要要啟動的版本（en 或 tc），接著是 -- 和遊戲的指令"},
    {MessageId::FollowNeedsCommand, "follow needs the game's command after --",
     "follow 需要在 -- 之后给出游戏的命令", "follow 需要在 -- 後面接遊戲的指令"},
    {MessageId::FollowOptionNeedsPath, "%1 needs a path", "%1 后面需要一个路径",
     "%1 後面需要一個路徑"},
    {MessageId::FollowConverted,
     "converted the %1 save %2 into the %3 save %4 (the save it replaced is kept: %5 undoes "
     "it).",
     "已把 %1 存档 %2 转换为 %3 存档 %4（被替换的存档已保存：%5 可以撤销）。",
     "已把 %1 存檔 %2 轉換成 %3 存檔 %4（被取代的存檔已保留：%5 可以還原）。"},
    {MessageId::FollowConvertedNew,
     "converted the %1 save %2 into %4, the first %3 save there (there was none to keep: "
     "deleting it undoes it).",
     "已把 %1 存档 %2 转换为 %4，这是那里的第一个 %3 存档（之前没有存档可保存：删除它即可撤销）。",
     "已把 %1 存檔 %2 轉換成 %4，這是那裡的第一個 %3 存檔（之前沒有存檔可保留：刪除它即可還原）。"},
    {MessageId::FollowNoOtherSave, "no save of %1 found: nothing to bring along.",
     "没有找到%1的存档：没有要带过来的进度。", "找不到%1的存檔：沒有要帶過來的進度。"},
    {MessageId::FollowThisNewer, "%1 (%2) is newer than %3 (%4): nothing converted.",
     "%1（%2）比 %3（%4）新：没有转换。", "%1（%2）比 %3（%4）新：沒有轉換。"},
    {MessageId::FollowSameTime, "%1 and %2 were saved at the same time (%3): nothing converted.",
     "%1 和 %2 的保存时间相同（%3）：没有转换。", "%1 和 %2 的存檔時間相同（%3）：沒有轉換。"},
    {MessageId::FollowInStep,
     "%1 and %2 hold the same progress as when they were last converted: nothing to bring "
     "along.",
     "%1 和 %2 与上次转换时一样，进度相同：没有要带过来的进度。",
     "%1 和 %2 跟上次轉換時一樣，進度相同：沒有要帶過來的進度。"},
    {MessageId::FollowThisChanged,
     "%1 was played since it last held the progress of %2, which has not changed since: nothing "
     "to bring along.",
     "%1 在上次与 %2 进度相同之后又玩过，而 %2 之后没有变化：没有要带过来的进度。",
     "%1 在上次跟 %2 進度相同之後又玩過，而 %2 之後沒有變動：沒有要帶過來的進度。"},
    {MessageId::FollowConflict,
     "%1 (%2) and %3 (%4) have both changed since they last held the same progress: nothing "
     "converted, both kept. By their times %5 is the newer.",
     "%1（%2）和 %3（%4）在上次进度相同之后都有改动：没有转换，两个都保留。按时间，%5 较新。",
     "%1（%2）和 %3（%4）在上次進度相同之後都有變動：沒有轉換，兩個都保留。依時間，%5 比較新。"},
    {MessageId::FollowFutureTime,
     "%1 is dated %2, later than this machine's clock: nothing converted, to be safe.",
     "%1 的时间为 %2，比这台电脑的时钟还晚：为了安全，没有转换。",
     "%1 的時間是 %2，比這台電腦的時鐘還晚：為了安全起見，沒有轉換。"},
    {MessageId::FollowNewGame,
     "%1 is new since follow's last start (a new game?) and is not put over %2 without your "
     "word: nothing converted.",
     "%1 是 follow 上次启动之后才出现的（新游戏？），未经你同意不会覆盖 %2：没有转换。",
     "%1 是 follow 上次啟動之後才出現的（新遊戲？），未經你同意不會覆蓋 %2：沒有轉換。"},
    {MessageId::FollowSettle,
     " To keep the EN progress in both: %1 ; to keep the TC progress in both: %2",
     "要在两个版本中都保留 EN 的进度：%1 ；都保留 TC 的进度：%2",
     "要在兩個版本都保留 EN 的進度：%1 ；都保留 TC 的進度：%2"},
    {MessageId::FollowNotSetUp,
     "the prefix %1 is not made yet (the game's first start makes it): nothing converted now; "
     "the %2 progress comes along from the next start.",
     "前缀 %1 还没有建立（游戏第一次启动时才会建立）：这次没有转换；从下次启动起会带来 %2 的进度。",
     "前置資料夾 %1 還沒有建立（遊戲第一次啟動時才會建立）：這次沒有轉換；從下次啟動起會帶來 %2 "
     "的進度。"},
    {MessageId::FollowSeveralSaves,
     "more than one save of %1 found: nothing converted, to be safe (tessaly-cli locate lists "
     "them; --save and --other name the two saves).",
     "找到了不止一个%1的存档：为了安全，没有转换（tessaly-cli locate 会列出它们；"
     "可以用 --save 和 --other 指定两个存档）。",
     "找到不只一個%1的存檔：為了安全起見，沒有轉換（tessaly-cli locate 會列出它們；"
     "可以用 --save 和 --other 指定兩個存檔）。"},
    {MessageId::FollowNoPlace,
     "no save folder of %1 found, or more than one: nothing converted. An edition that has "
     "never saved here has no folder yet: save once in it, then convert by hand (tessaly-cli "
     "locate prints the command).",
     "没有找到%1的存档文件夹，或者找到了不止一个：没有转换。从未在这里存过档的版本还没有存档"
     "文件夹：请先在该版本中存一次档，再手动转换（tessaly-cli locate 会列出命令）。",
     "找不到%1的存檔資料夾，或找到不只一個：沒有轉換。從沒在這裡存過檔的版本還沒有存檔資料夾："
     "請先在該版本存一次檔，再手動轉換（tessaly-cli locate 會列出指令）。"},
    {MessageId::FollowNotWhole,
     "%1 is not a whole save of %2 (tessaly-cli check tells more): nothing converted.",
     "%1 不是%2的完整存档（tessaly-cli check 会说明详情）：没有转换。",
     "%1 不是%2的完整存檔（tessaly-cli check 會說明詳情）：沒有轉換。"},
    {MessageId::FollowHeldOpen,
     "%1 is open in %2: nothing converted. Once that has ended, the next start brings the "
     "progress along.",
     "%1 正被 %2 打开：没有转换。等它结束后，下次启动时会把进度带过来。",
     "%1 正被 %2 開啟：沒有轉換。等它結束後，下次啟動時會把進度帶過來。"},
    {MessageId::FollowNotConverted, "not converted: %1", "没有转换：%1", "沒有轉換：%1"},
    {MessageId::FollowStarting, "%1 Starting %2.", "%1启动 %2。", "%1啟動 %2。"},
    {MessageId::FollowProblemStarting, "%1; starting %2.", "%1；启动 %2。", "%1；啟動 %2。"},
    {MessageId::FollowNotStarted, "the game could not be started: %1 Check the launch options.",
     "无法启动游戏：%1请检查启动选项。", "無法啟動遊戲：%1請檢查啟動選項。"},
    {MessageId::LaunchOptionsHeading,
     "Launch options that bring the other edition's progress along\n"
     "(Steam: Properties > General > Launch options of each edition's game):",
     "把另一个版本的进度带过来的启动选项（Steam：各版本游戏的 属性 > 通用 > 启动选项）：",
     "把另一個版本的進度帶過來的啟動選項（Steam：各版本遊戲的 內容 > 一般 > 啟動選項）："},
    {MessageId::LaunchOptionsAppLine, "%1 (app %2): %3", "%1（应用 %2）：%3",
     "%1（應用程式 %2）：%3"},
    {MessageId::LaunchOptionsFlatpak,
     "Steam here is the Flatpak, which does not see %1: copy tessaly-cli into %2 and put that "
     "path in the launch options.",
     "这里的 Steam 是 Flatpak 版，看不到 %1：请把 tessaly-cli 复制到 %2 中，并在启动选项中使用"
     "那个路径。",
     "這裡的 Steam 是 Flatpak 版，看不到 %1：請把 tessaly-cli 複製到 %2 裡，並在啟動選項中使用"
     "那個路徑。"},
    {MessageId::FollowNoticeTitle, "Tessaly: before the game starts", "Tessaly：游戏启动之前",
     "Tessaly：遊戲啟動之前"},
    {MessageId::FollowCommandUnread,
     "the launch options could not be read (%1): nothing converted; everything after follow "
     "and its edition is started as the game's command",
     "无法读取启动选项（%1）：没有转换；follow 及其版本之后的全部内容作为游戏的命令启动",
     "無法讀取啟動選項（%1）：沒有轉換；follow 和版本之後的全部內容都當成遊戲的指令啟動"},
    {MessageId::SetupTitle, "Tessaly: your saves and Steam's launch options",
     "Tessaly：你的存档和 Steam 启动选项", "Tessaly：你的存檔和 Steam 啟動選項"},
    {MessageId::SetupMoveFirst,
     "First, move this program: it lies in %1, which the next download or a clean-up may remove, "
     "and then the game would no longer start. Make the folder %2 and move tessaly-cli into it; "
     "the lines below are for that place.",
     "第一步，先移动本程序：它现在位于 %1，下次下载或清理时可能被删除，那时游戏将无法启动。"
     "请建立文件夹 %2，把 tessaly-cli 移到里面；下面的启动选项就是为那个位置准备的。",
     "第一步，先搬移本程式：它現在位於 %1，下次下載或清理時可能被刪除，到時遊戲就無法啟動。"
     "請建立資料夾 %2，把 tessaly-cli 搬到裡面；下面的啟動選項就是為那個位置準備的。"},
    {MessageId::SetupSavesFound, "The saves found:", "找到的存档：", "找到的存檔："},
    {MessageId::SetupNoSaveFound,
     "Start each edition once and save in it, then open tessaly-cli again.",
     "请先把每个版本各启动一次并存档，然后再打开 tessaly-cli。",
     "請先把每個版本各啟動一次並存檔，然後再開啟 tessaly-cli。"},
    {MessageId::SetupCopyLines,
     "Select a line with the mouse, copy it (Ctrl+C) and paste it (Ctrl+V) into the launch "
     "options of that edition's game in Steam: Properties > General > Launch options.",
     "用鼠标选中一行，复制（Ctrl+C），再粘贴（Ctrl+V）到 Steam 中该版本游戏的 属性 > 通用 > "
     "启动选项。",
     "用滑鼠選取一行，複製（Ctrl+C），再貼上（Ctrl+V）到 Steam 中該版本遊戲的 內容 > 一般 > "
     "啟動選項。"},
};

const char* Message::Localized() const {
    return InCurrentLanguage(szEnglish, szChinese, szTraditional);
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
