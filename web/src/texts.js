// Every text the page shows, in Simplified Chinese (zh), in Traditional Chinese as players in
// Taiwan read it (zh-Hant) and in English. Text between backquotes is shown as a path or a file
// name; a step marked with folders is followed by the edition's save folders.
'use strict';

// The default save folders, as the game makes them.
const SAVE_FOLDERS = {
    en: {
        windows: 'Documents\\Morkessa\\Skyreach\\Savedata',
        proton:
            '…/steamapps/compatdata/<appid>/pfx/drive_c/users/steamuser/Documents/Morkessa/Skyreach/Savedata',
    },
    tc: {
        windows: 'Documents\\Morkessa\\Vantarra TC\\Savedata',
        proton:
            '…/steamapps/compatdata/<appid>/pfx/drive_c/users/steamuser/Documents/Morkessa/Vantarra TC/Savedata',
    },
};

const TEXTS = {
    zh: {
        htmlLang: 'zh-CN',
        title: 'Tessaly：《Vantarra》 PC 存档转换工具',
        tagline: '《Vantarra》 PC 存档转换工具：英文版和繁中版的存档互相转换',
        privacy: '转换完全在这个页面里进行：存档不会离开你的电脑，也不需要联网。',
        closeGame: '不要在游戏运行的时候使用!',
        dropTitle: '把存档 `save.dat` 拖到这里',
        chooseFile: '选择存档文件…',
        whereTitle: '存档在哪里？',
        findSave: '在 Steam Deck 或 Linux 上：在文件选择窗口里先按 Ctrl+H（KDE 中也可以按 Alt+.）' +
            '显示隐藏文件夹，再从主文件夹搜索（Ctrl+F）游戏的文件夹名：英文版为 `Skyreach`，' +
            '繁中版为 `Vantarra TC`。存档 `save.dat` 就在其中的 `Savedata` 文件夹里。' +
            '完整的路径如下：',
        edition: {en: '英文版', tc: '繁中版'},
        windows: 'Windows（“文档”文件夹里）',
        proton: 'Steam Deck 或 Linux（Proton）',
        protonNote: '`…` 是 Steam 库文件夹，例如 `~/.local/share/Steam`；' +
            '`<appid>` 是游戏在 Steam 上的编号。在文件选择窗口里按 Ctrl+H 可以显示隐藏文件夹。',
        // The window's labels of its buttons.
        caption: {en: '英文版 转 繁中版', tc: '繁中版 转 英文版'},
        buttonSub: {en: 'EN → TC', tc: 'TC → EN'},
        suggested: '推荐',
        fileName: (name) => `文件：${name}`,
        fileSize: (size) => `大小：${size}`,
        bytes: (n) => `${n} 字节`,
        sizeWithBytes: (short, bytes) => `${short}（${bytes}）`,
        verdict: {
            en: '这是英文版的完整存档。',
            tc: '这是繁中版的完整存档。',
            both: '两个版本的校验都对得上，无法判断是哪个版本的存档，请自己选择转换方向。',
            unknown: '这不是完整的存档：文件已损坏，或者不是这个游戏的存档。',
            tooShort: '这不是这个游戏的存档：文件不足 5 字节。',
            tooLarge: '这不是这个游戏的存档：文件达到或超过 4 GiB。',
        },
        suggestion: (caption) => `建议按“${caption}”。`,
        question: {
            otherEdition: (name, source, other) =>
                `${name} 是${other}的完整存档，不是${source}的存档。是不是该按另一个按钮？\n\n` +
                `仍然把它当作${source}存档来转换吗？`,
            damaged: (name, source) =>
                `${name} 不是${source}的完整存档：文件已损坏，或者不是这个游戏的存档。\n\n` +
                '仍然转换吗？转换出的存档会带有重新计算的校验值。',
            yes: '是',
            no: '否',
        },
        progress: {
            reading: (name) => `正在读取 ${name}…`,
            checking: '正在检查存档…',
            converting: (done, total) =>
                (total ? `正在转换…（第 ${done}/${total} 步）` : '正在转换…'),
            preparing: '正在准备下载…',
        },
        resultTitle: '转换完成！',
        resultText: (edition, size) => `${edition}的 save.dat 已经准备好（${size}）。` +
            '下载后按下面的步骤放进游戏的存档文件夹：',
        download: '下载 save.dat',
        steps(edition) {
            return [
                '关闭游戏。',
                {text: `打开${edition}的存档文件夹：`, folders: true},
                '把那里原有的 `save.dat` 先改名为 `save.dat.bak`，这样旧存档就保留下来了。',
                '把下载的 `save.dat` 放进这个文件夹。' +
                    '如果浏览器把它存成了 `save (1).dat` 之类的名字，请改回 `save.dat`。',
                '启动游戏，立即读档试试。' +
                    '如有问题，删除新的 `save.dat`，再把 `save.dat.bak` 改回 `save.dat`。',
            ];
        },
        errors: {
            read: (name, reason) => `无法读取 ${name}：${reason}。请重新选择这个文件。`,
            changed: (name) => `无法读取 ${name}：它在选择之后被修改或移走了。请重新选择这个文件。`,
            memory: (name) => `浏览器的内存不够处理 ${name}。请关闭其他标签页后再试。`,
            worker: (reason) => `转换程序无法在这个浏览器里启动：${reason}`,
            crash: (reason) => `转换程序出错了：${reason}。请重新选择文件再试。`,
            folder: (name) => `${name} 是一个文件夹。请打开它，把里面的 save.dat 拖进来。`,
        },
        footer: (version) => `Tessaly ${version} · 不联网，不上传`,
    },
    'zh-Hant': {
        htmlLang: 'zh-TW',
        title: 'Tessaly：《Vantarra》PC 存檔轉換工具',
        tagline: '《Vantarra》PC 存檔轉換工具：英文版與繁中版的存檔互相轉換',
        privacy: '轉換完全在這個頁面裡進行：存檔不會離開你的電腦，也不需要連網。',
        closeGame: '遊戲執行中請勿使用！',
        dropTitle: '把存檔 `save.dat` 拖曳到這裡',
        chooseFile: '選擇存檔…',
        whereTitle: '存檔在哪裡？',
        findSave: '在 Steam Deck 或 Linux 上：在選擇檔案的視窗中先按 Ctrl+H（KDE 中也可以按 Alt+.）' +
            '顯示隱藏資料夾，再從家目錄搜尋（Ctrl+F）遊戲的資料夾名稱：英文版是 `Skyreach`，' +
            '繁中版是 `Vantarra TC`。存檔 `save.dat` 就在裡面的 `Savedata` 資料夾中。' +
            '完整的路徑如下：',
        edition: {en: '英文版', tc: '繁中版'},
        windows: 'Windows（「文件」資料夾內）',
        proton: 'Steam Deck 或 Linux（Proton）',
        protonNote: '`…` 是 Steam 收藏庫資料夾，例如 `~/.local/share/Steam`；' +
            '`<appid>` 是遊戲在 Steam 上的編號。在選擇檔案的視窗中按 Ctrl+H 可以顯示隱藏資料夾。',
        caption: {en: '英文版 轉 繁中版', tc: '繁中版 轉 英文版'},
        buttonSub: {en: 'EN → TC', tc: 'TC → EN'},
        suggested: '建議',
        fileName: (name) => `檔案：${name}`,
        fileSize: (size) => `大小：${size}`,
        bytes: (n) => `${n} 位元組`,
        sizeWithBytes: (short, bytes) => `${short}（${bytes}）`,
        verdict: {
            en: '這是英文版的完整存檔。',
            tc: '這是繁中版的完整存檔。',
            both: '兩個版本的檢查都吻合，無法判斷是哪個版本的存檔，請自行選擇轉換方向。',
            unknown: '這不是完整的存檔：檔案已損毀，或者不是這個遊戲的存檔。',
            tooShort: '這不是這個遊戲的存檔：檔案不到 5 個位元組。',
            tooLarge: '這不是這個遊戲的存檔：檔案達到或超過 4 GiB。',
        },
        suggestion: (caption) => `建議按「${caption}」。`,
        question: {
            otherEdition: (name, source, other) =>
                `${name} 是${other}的完整存檔，不是${source}的存檔。是不是該按另一個按鈕？\n\n` +
                `仍要把它當作${source}存檔來轉換嗎？`,
            damaged: (name, source) =>
                `${name} 不是${source}的完整存檔：檔案已損毀，或者不是這個遊戲的存檔。\n\n` +
                '仍要轉換嗎？轉換出的存檔會帶有重新計算的檢查值。',
            yes: '是',
            no: '否',
        },
        progress: {
            reading: (name) => `正在讀取 ${name}…`,
            checking: '正在檢查存檔…',
            converting: (done, total) =>
                (total ? `正在轉換…（第 ${done}/${total} 步）` : '正在轉換…'),
            preparing: '正在準備下載…',
        },
        resultTitle: '轉換完成！',
        resultText: (edition, size) => `${edition}的 save.dat 已經準備好了（${size}）。` +
            '下載後請依照以下步驟放進遊戲的存檔資料夾：',
        download: '下載 save.dat',
        steps(edition) {
            return [
                '關閉遊戲。',
                {text: `開啟${edition}的存檔資料夾：`, folders: true},
                '先把原本的 `save.dat` 重新命名為 `save.dat.bak`，這樣舊存檔就保留下來了。',
                '把下載的 `save.dat` 放進這個資料夾。' +
                    '如果瀏覽器把它存成 `save (1).dat` 之類的名稱，請改回 `save.dat`。',
                '啟動遊戲，馬上讀取存檔試試看。' +
                    '如有問題，刪除新的 `save.dat`，再把 `save.dat.bak` 改回 `save.dat`。',
            ];
        },
        errors: {
            read: (name, reason) => `無法讀取 ${name}：${reason}。請重新選擇這個檔案。`,
            changed: (name) =>
                `無法讀取 ${name}：它在選擇之後被修改或移走了。請重新選擇這個檔案。`,
            memory: (name) => `瀏覽器的記憶體不足以處理 ${name}。請關閉其他分頁後再試一次。`,
            worker: (reason) => `轉換程式無法在這個瀏覽器中啟動：${reason}`,
            crash: (reason) => `轉換程式發生錯誤：${reason}。請重新選擇檔案再試一次。`,
            folder: (name) => `${name} 是資料夾。請開啟它，把裡面的 save.dat 拖曳進來。`,
        },
        footer: (version) => `Tessaly ${version} · 不連網，不上傳`,
    },
    en: {
        htmlLang: 'en',
        title: 'Tessaly: save converter for Vantarra',
        tagline: 'Moves a Vantarra save between the English and the Traditional Chinese edition',
        privacy: 'Everything happens inside this page: your save never leaves your computer, ' +
            'and no network is needed.',
        closeGame: 'Do not use it while the game is running!',
        dropTitle: 'Drop your save `save.dat` here',
        chooseFile: 'Choose a save file…',
        whereTitle: 'Where is my save?',
        findSave: 'On a Steam Deck or Linux: in the file picker, press Ctrl+H (in KDE also Alt+.) ' +
            'to show hidden folders, then search your home folder (Ctrl+F) for the game\'s ' +
            'folder: `Skyreach` for the English edition, `Vantarra TC` for the Traditional ' +
            'Chinese edition. Its `Savedata` folder holds `save.dat`. The whole paths:',
        edition: {en: 'English edition (EN)', tc: 'Traditional Chinese edition (TC)'},
        windows: 'Windows',
        proton: 'Steam Deck or Linux (Proton)',
        protonNote: '`…` is your Steam library folder, for example `~/.local/share/Steam`; ' +
            '`<appid>` is the game\'s Steam app id. In the file picker, Ctrl+H shows hidden folders.',
        caption: {en: '英文版 转 繁中版', tc: '繁中版 转 英文版'},
        buttonSub: {en: 'English → Traditional Chinese', tc: 'Traditional Chinese → English'},
        suggested: 'Suggested',
        fileName: (name) => `File: ${name}`,
        fileSize: (size) => `Size: ${size}`,
        bytes: (n) => `${n} bytes`,
        sizeWithBytes: (short, bytes) => `${short} (${bytes})`,
        verdict: {
            en: 'A whole save of the English edition (EN).',
            tc: 'A whole save of the Traditional Chinese edition (TC).',
            both: 'This file fits both editions, so its edition cannot be told. ' +
                'Choose the direction yourself.',
            unknown: 'Not a whole save: the file is damaged, or not a save of this game.',
            tooShort: 'Not a save of this game: the file has fewer than 5 bytes.',
            tooLarge: 'Not a save of this game: the file is 4 GiB or larger.',
        },
        suggestion: (caption) => `Suggested: ${caption}.`,
        question: {
            otherEdition: (name, source, other) =>
                `${name} is a whole save of the ${other}, not of the ${source}. ` +
                'Perhaps you meant the other button?\n\n' +
                `Convert it as a save of the ${source} all the same?`,
            damaged: (name, source) => `${name} is not a whole save of the ${source}: ` +
                'it is damaged, or not a save of this game.\n\n' +
                'Convert it all the same? The converted save gets freshly computed check values.',
            yes: 'Yes',
            no: 'No',
        },
        progress: {
            reading: (name) => `Reading ${name}…`,
            checking: 'Checking the save…',
            converting: (done, total) =>
                (total ? `Converting… (step ${done} of ${total})` : 'Converting…'),
            preparing: 'Preparing the download…',
        },
        resultTitle: 'Converted!',
        resultText: (edition, size) => `save.dat for the ${edition} is ready (${size}). ` +
            'Download it and put it in the game\'s save folder:',
        download: 'Download save.dat',
        steps(edition) {
            return [
                'Close the game.',
                {text: `Open the save folder of the ${edition}:`, folders: true},
                'Keep the save that is there: rename its `save.dat` to `save.dat.bak`.',
                'Move the downloaded `save.dat` into that folder. ' +
                    'If your browser named it `save (1).dat` or the like, rename it to `save.dat`.',
                'Start the game and load the save at once. If anything is wrong, ' +
                    'delete the new `save.dat` and rename `save.dat.bak` back to `save.dat`.',
            ];
        },
        errors: {
            read: (name, reason) =>
                `${name} could not be read: ${reason}. Please choose the file again.`,
            changed: (name) =>
                `${name} could not be read: the file was changed or moved after it ` +
                'was chosen. Please choose the file again.',
            memory: (name) =>
                `The browser has not enough memory for ${name}. Close other tabs and try again.`,
            worker: (reason) => `The converter could not start in this browser: ${reason}`,
            crash: (reason) => `The converter failed: ${reason}. Choose the file again and retry.`,
            folder: (name) => `${name} is a folder. Open it and drop the save.dat inside.`,
        },
        footer: (version) => `Tessaly ${version} · offline, nothing uploaded`,
    },
};
