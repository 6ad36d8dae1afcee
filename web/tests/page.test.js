// The page end to end in Debian's Chromium, opened from disk: saves of both editions, a damaged
// save and files that are no saves, given through the file input and by dropping; the buttons,
// the question and the download, compared byte for byte with what tessaly-cli writes; the texts
// in Simplified and Traditional Chinese and in English, as the browser's language picks them.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {SaveFixtures} = require('./save_fixtures.js');
const {
    DownloadCatcher,
    dropFile,
    launchBrowser,
    openPage,
    pickFile,
    readQuestion,
    readSaveView,
    waitForQuestion,
    waitForResult,
} = require('./page_driver.js');

const PAGE = path.resolve(process.env.TESSALY_PAGE || 'build-web/web/Tessaly.html');
const PAGE_URL = pathToFileURL(PAGE).href;
const CLI = process.env.TESSALY_CLI || 'build/tools/cli/tessaly-cli';
const OUT = path.resolve(process.env.TESSALY_WEB_E2E_OUT || 'build-web/e2e');

const TC_FOLDER_WINDOWS = 'Documents\\Morkessa\\Vantarra TC\\Savedata';
const TC_FOLDER_PROTON =
    '…/steamapps/compatdata/<appid>/pfx/drive_c/users/steamuser/Documents/Morkessa/Vantarra TC/Savedata';
const EN_FOLDER_WINDOWS = 'Documents\\Morkessa\\Skyreach\\Savedata';
const EN_FOLDER_PROTON =
    '…/steamapps/compatdata/<appid>/pfx/drive_c/users/steamuser/Documents/Morkessa/Skyreach/Savedata';

let browser;
let downloads;
let saves;
const files = {};

// Clicks the download link and returns the bytes that arrived, after checking the name.
async function download(page) {
    const arrived = downloads.next();
    await page.click('#download');
    const got = await arrived;
    assert.equal(got.state, 'completed');
    assert.equal(got.name, 'save.dat');
    const bytes = fs.readFileSync(got.file);
    fs.rmSync(got.file);
    return bytes;
}

function assertSameBytes(actual, expected, what) {
    assert.equal(actual.length, expected.length, `${what}: length`);
    assert.ok(actual.equals(expected), `${what}: the bytes differ from tessaly-cli's`);
}

// Nothing fetched but the page itself, and no script error on the page or in its worker.
function assertClean(page) {
    const outside = page.record.requests.filter(
        (url) => url !== page.record.pageUrl && !/^(blob|data):/.test(url));
    assert.deepEqual(outside, [], 'requests beyond the page');
    assert.deepEqual(page.record.errors, [], 'script errors');
}

// Picks the damaged save, which the page calls not whole, converts it from TC to EN all the same
// and returns the result, checking every text on the way against those of the page's language.
async function convertDamagedSaveAnyway(page, texts) {
    assert.deepEqual(await pickFile(page, files.damaged), {
        fileName: texts.fileName,
        fileSize: texts.fileSize,
        verdict: texts.verdict,
        suggestion: null,
        error: null,
        result: false,
        enToTc: {enabled: true, suggested: false},
        tcToEn: {enabled: true, suggested: false},
    });
    await page.click('#tc-to-en');
    assert.deepEqual(await waitForQuestion(page), {
        text: texts.question,
        yes: texts.yes,
        no: texts.no,
        focused: 'question-no',
    });
    await page.click('#question-yes');
    const result = await waitForResult(page);
    assert.equal(result.title, texts.title);
    assert.equal(result.text, texts.text);
    assert.equal(result.download, texts.download);
    return result;
}

describe('the page in Chromium', () => {
    before(async () => {
        fs.rmSync(OUT, {recursive: true, force: true});
        saves = new SaveFixtures(CLI, path.join(OUT, 'saves'));
        files.en = saves.wholeSave('en-save.dat', 'en', 1237, 1);
        files.tc = saves.wholeSave('tc-save.dat', 'tc', 70001, 2);
        const damaged = fs.readFileSync(files.en);
        damaged[100] ^= 0x20;
        files.damaged = saves.file('damaged-save.dat', damaged);
        files.notes = saves.file('notes.txt', 'Not a save: a shopping list.\nbread\nmilk\n');
        files.tiny = saves.file('tiny.dat', Buffer.from([1, 2, 3]));
        browser = await launchBrowser();
        downloads = await DownloadCatcher.start(browser, path.join(OUT, 'downloads'));
    });

    after(async () => {
        if (browser)
            await browser.close();
    });

    test(
        'an EN save picked in an English browser converts as tessaly-cli converts it', async () => {
            const page = await openPage(browser, PAGE_URL, 'en-US');
            assert.equal(
                await page.$eval('#close-game', (e) => e.textContent),
                'Do not use it while the game is running!');
            assert.deepEqual(
                await page.$$eval('.convert', (b) => b.map((e) => e.disabled)), [true, true],
                'no save yet');
            const view = await pickFile(page, files.en);
            assert.deepEqual(view, {
                fileName: 'File: en-save.dat',
                fileSize: 'Size: 1.2 KB (1,237 bytes)',
                verdict: 'A whole save of the English edition (EN).',
                suggestion: 'Suggested: 英文版 转 繁中版.',
                error: null,
                result: false,
                enToTc: {enabled: true, suggested: true},
                tcToEn: {enabled: true, suggested: false},
            });
            await page.click('#en-to-tc');
            const result = await waitForResult(page);
            assert.equal(
                await readQuestion(page), null,
                'a whole save of the button\'s edition asks nothing');
            assert.equal(result.title, 'Converted!');
            assert.equal(
                result.text,
                'save.dat for the Traditional Chinese edition (TC) is ready (1.2 KB). ' +
                    'Download it and put it in the game\'s save folder:');
            assert.equal(result.download, 'Download save.dat');
            assert.equal(result.steps.length, 5);
            assert.equal(result.steps[0], 'Close the game.');
            assert.ok(result.steps[1].includes(TC_FOLDER_WINDOWS), result.steps[1]);
            assert.ok(result.steps[1].includes(TC_FOLDER_PROTON), result.steps[1]);
            assert.equal(
                result.steps[2],
                'Keep the save that is there: rename its save.dat to save.dat.bak.');
            assertSameBytes(
                await download(page), saves.convertWithCli(files.en, 'en-to-tc'), 'EN to TC');
            await page.screenshot({path: path.join(OUT, 'web-page-en.png'), fullPage: true});
            assertClean(page);
            await page.close();
        });

    test('a TC save dropped on the page converts to EN as tessaly-cli converts it', async () => {
        const page = await openPage(browser, PAGE_URL, 'en-GB');
        const {taken, view} = await dropFile(page, files.tc);
        assert.ok(taken, 'the page takes the drop');
        assert.equal(view.fileSize, 'Size: 68 KB (70,001 bytes)');
        assert.equal(view.verdict, 'A whole save of the Traditional Chinese edition (TC).');
        assert.equal(view.suggestion, 'Suggested: 繁中版 转 英文版.');
        assert.deepEqual(
            [view.enToTc, view.tcToEn],
            [{enabled: true, suggested: false}, {enabled: true, suggested: true}]);
        await page.click('#tc-to-en');
        const result = await waitForResult(page);
        assert.ok(
            result.text.startsWith('save.dat for the English edition (EN) is ready (68 KB).'));
        assert.ok(result.steps[1].includes(EN_FOLDER_WINDOWS), result.steps[1]);
        assert.ok(result.steps[1].includes(EN_FOLDER_PROTON), result.steps[1]);
        assertSameBytes(
            await download(page), saves.convertWithCli(files.tc, 'tc-to-en'), 'TC to EN');
        assertClean(page);
        await page.close();
    });

    test(
        'a save of the other edition asks first: No is the default, Yes converts all the same',
        async () => {
            const page = await openPage(browser, PAGE_URL, 'en-US');
            await pickFile(page, files.tc);
            const expected = {
                text:
                    'tc-save.dat is a whole save of the Traditional Chinese edition (TC), not of the ' +
                    'English edition (EN). Perhaps you meant the other button?\n\n' +
                    'Convert it as a save of the English edition (EN) all the same?',
                yes: 'Yes',
                no: 'No',
                focused: 'question-no',
            };
            // Enter takes the default answer, Esc answers No too: nothing is converted.
            for (const key of ['Enter', 'Escape']) {
                await page.click('#en-to-tc');
                assert.deepEqual(await waitForQuestion(page), expected);
                await page.keyboard.press(key);
                await page.waitForFunction(() => !document.getElementById('question').open);
                const view = await readSaveView(page);
                assert.equal(view.result, false, `${key}: no conversion`);
                assert.equal(view.error, null);
            }
            await page.click('#en-to-tc');
            await waitForQuestion(page);
            await page.click('#question-yes');
            const result = await waitForResult(page);
            assert.ok(result.shown);
            assertSameBytes(
                await download(page), saves.convertWithCli(files.tc, 'en-to-tc'),
                'TC save by the EN to TC button');
            assert.equal(downloads.unclaimed(), 0, 'nothing was downloaded after No');
            assertClean(page);
            await page.close();
        });

    test(
        'in a Chinese browser every message is Chinese, and the switch turns the page to English and back',
        async () => {
            const page = await openPage(browser, PAGE_URL, 'zh-CN');
            const text = (id) => page.$eval(`#${id}`, (e) => e.textContent);
            assert.equal(await text('close-game'), '不要在游戏运行的时候使用!');
            assert.equal(await page.$eval('html', (e) => e.lang), 'zh-CN');

            const result = await convertDamagedSaveAnyway(page, {
                fileName: '文件：damaged-save.dat',
                fileSize: '大小：1.2 KB（1,237 字节）',
                verdict: '这不是完整的存档：文件已损坏，或者不是这个游戏的存档。',
                question:
                    'damaged-save.dat 不是繁中版的完整存档：文件已损坏，或者不是这个游戏的存档。\n\n' +
                    '仍然转换吗？转换出的存档会带有重新计算的校验值。',
                yes: '是',
                no: '否',
                title: '转换完成！',
                text: '英文版的 save.dat 已经准备好（1.2 KB）。下载后按下面的步骤放进游戏的存档文件夹：',
                download: '下载 save.dat',
            });
            assert.equal(result.steps[0], '关闭游戏。');
            assert.ok(result.steps[1].includes(EN_FOLDER_WINDOWS), result.steps[1]);
            assert.ok(result.steps[1].includes(EN_FOLDER_PROTON), result.steps[1]);
            assert.equal(
                result.steps[2],
                '把那里原有的 save.dat 先改名为 save.dat.bak，这样旧存档就保留下来了。');
            assertSameBytes(
                await download(page), saves.convertWithCli(files.damaged, 'tc-to-en'),
                'damaged save by the TC to EN button');
            await page.screenshot({path: path.join(OUT, 'web-page-zh.png'), fullPage: true});

            await page.click('#lang-en');
            assert.equal(await page.$eval('html', (e) => e.lang), 'en');
            assert.equal(
                await text('verdict'),
                'Not a whole save: the file is damaged, or not a save of this game.');
            assert.equal(await text('result-title'), 'Converted!');
            assert.equal(await text('file-size'), 'Size: 1.2 KB (1,237 bytes)');
            await page.click('#lang-zh');
            assert.equal(
                await text('verdict'), '这不是完整的存档：文件已损坏，或者不是这个游戏的存档。');

            const {taken, view: notes} = await dropFile(page, files.notes);
            assert.ok(taken);
            assert.equal(notes.verdict, '这不是完整的存档：文件已损坏，或者不是这个游戏的存档。');
            assert.equal(notes.result, false, 'a new file takes the old result away');

            const tiny = await pickFile(page, files.tiny);
            assert.equal(tiny.fileSize, '大小：3 字节');
            assert.equal(tiny.verdict, '这不是这个游戏的存档：文件不足 5 字节。');
            assert.deepEqual([tiny.enToTc.enabled, tiny.tcToEn.enabled], [false, false]);
            await page.click('#lang-en');
            assert.equal(
                await text('verdict'), 'Not a save of this game: the file has fewer than 5 bytes.');
            assert.equal(await text('file-size'), 'Size: 3 bytes');

            // Its layout counts a save's length in 32 bits; the page does not read such a file.
            const huge = path.join(OUT, 'saves', 'huge.dat');
            fs.closeSync(fs.openSync(huge, 'w'));
            fs.truncateSync(huge, 2 ** 32);
            const tooLarge = await pickFile(page, huge);
            assert.equal(tooLarge.fileSize, 'Size: 4.0 GB (4,294,967,296 bytes)');
            assert.equal(tooLarge.verdict, 'Not a save of this game: the file is 4 GiB or larger.');
            assert.deepEqual([tooLarge.enToTc.enabled, tooLarge.tcToEn.enabled], [false, false]);
            await page.click('#lang-zh');
            assert.equal(await text('verdict'), '这不是这个游戏的存档：文件达到或超过 4 GiB。');
            fs.rmSync(huge);
            assertClean(page);
            await page.close();
        });

    test('the browser\'s language picks Traditional, Simplified or English', async () => {
        // [browser language, the page's lang, its warning, the pressed button of the switch]
        const hant = ['zh-TW', '遊戲執行中請勿使用！', 'lang-zh-hant'];
        const hans = ['zh-CN', '不要在游戏运行的时候使用!', 'lang-zh'];
        const english = ['en', 'Do not use it while the game is running!', 'lang-en'];
        const cases = [
            ['zh-TW', ...hant], ['zh-HK', ...hant], ['zh-MO', ...hant], ['zh-Hant', ...hant],
            ['zh-Hant-CN', ...hant], ['zh-hant-tw', ...hant],
            ['zh-CN', ...hans], ['zh-SG', ...hans], ['zh', ...hans], ['zh-Hans-TW', ...hans],
            ['en-US', ...english], ['ja-JP', ...english], ['fr', ...english], ['en-TW', ...english],
        ];
        for (const [language, lang, warning, pressed] of cases) {
            const page = await openPage(browser, PAGE_URL, language);
            const shown = await page.evaluate(() => ({
                lang: document.documentElement.lang,
                warning: document.getElementById('close-game').textContent,
                pressed: Array.from(document.querySelectorAll('#language-switch button'))
                    .filter((b) => b.getAttribute('aria-pressed') === 'true')
                    .map((b) => b.id),
            }));
            assert.deepEqual(shown, {lang, warning, pressed: [pressed]}, language);
            assertClean(page);
            await page.close();
        }
    });

    test('"where is my save" names the folders to search for before any Steam app id', async () => {
        // [browser language, the hidden-folder key's sentence in the page's words]
        const cases = [['en-US', 'hidden folders'], ['zh-CN', '隐藏文件夹'], ['zh-TW', '隱藏資料夾']];
        for (const [language, hidden] of cases) {
            const page = await openPage(browser, PAGE_URL, language);
            const where = await page.evaluate(() => document.getElementById('where-body').textContent);
            const appId = where.indexOf('<appid>');
            assert.ok(appId > 0, `${language}: ${where}`);
            for (const word of ['Ctrl+H', hidden, 'Skyreach', 'Vantarra TC', 'Savedata']) {
                const at = where.indexOf(word);
                assert.ok(at >= 0 && at < appId, `${language}: ${word} before <appid>: ${where}`);
            }
            assertClean(page);
            await page.close();
        }
    });

    test(
        'in a Taiwanese browser the page speaks Traditional Chinese, and its switch offers ' +
            '繁體中文, 简体中文 and English',
        async () => {
            const page = await openPage(browser, PAGE_URL, 'zh-TW');
            const text = (id) => page.$eval(`#${id}`, (e) => e.textContent);
            assert.deepEqual(
                await page.$$eval(
                    '#language-switch button', (b) => b.map((e) => [e.id, e.lang, e.textContent])),
                [
                    ['lang-zh-hant', 'zh-TW', '繁體中文'],
                    ['lang-zh', 'zh-CN', '简体中文'],
                    ['lang-en', 'en', 'English'],
                ]);
            assert.equal(await text('tagline'), '《Vantarra》PC 存檔轉換工具：英文版與繁中版的存檔互相轉換');
            assert.equal(await page.title(), 'Tessaly：《Vantarra》PC 存檔轉換工具');
            const captions = () =>
                page.$$eval('.convert .caption', (c) => c.map((e) => e.textContent));
            assert.deepEqual(await captions(), ['英文版 轉 繁中版', '繁中版 轉 英文版']);

            const result = await convertDamagedSaveAnyway(page, {
                fileName: '檔案：damaged-save.dat',
                fileSize: '大小：1.2 KB（1,237 位元組）',
                verdict: '這不是完整的存檔：檔案已損毀，或者不是這個遊戲的存檔。',
                question:
                    'damaged-save.dat 不是繁中版的完整存檔：檔案已損毀，或者不是這個遊戲的存檔。\n\n' +
                    '仍要轉換嗎？轉換出的存檔會帶有重新計算的檢查值。',
                yes: '是',
                no: '否',
                title: '轉換完成！',
                text: '英文版的 save.dat 已經準備好了（1.2 KB）。下載後請依照以下步驟放進遊戲的存檔資料夾：',
                download: '下載 save.dat',
            });
            assert.deepEqual(result.steps.length, 5);
            assert.equal(result.steps[0], '關閉遊戲。');
            assert.ok(result.steps[1].startsWith('開啟英文版的存檔資料夾：'), result.steps[1]);
            assert.ok(result.steps[1].includes(EN_FOLDER_WINDOWS), result.steps[1]);
            assert.ok(result.steps[1].includes(EN_FOLDER_PROTON), result.steps[1]);
            assertSameBytes(
                await download(page), saves.convertWithCli(files.damaged, 'tc-to-en'),
                'damaged save by the TC to EN button, in Traditional Chinese');
            await page.screenshot({path: path.join(OUT, 'web-page-zh-hant.png'), fullPage: true});

            // Each entry of the switch turns the whole page, the result included, to its language.
            const pressed = () => page.$$eval(
                '#language-switch button[aria-pressed="true"]', (b) => b.map((e) => e.id));
            await page.click('#lang-zh');
            assert.equal(await page.$eval('html', (e) => e.lang), 'zh-CN');
            assert.deepEqual(await pressed(), ['lang-zh']);
            assert.equal(await text('result-title'), '转换完成！');
            assert.equal(await text('file-size'), '大小：1.2 KB（1,237 字节）');
            assert.deepEqual(await captions(), ['英文版 转 繁中版', '繁中版 转 英文版']);
            await page.click('#lang-en');
            assert.equal(await page.$eval('html', (e) => e.lang), 'en');
            assert.deepEqual(await pressed(), ['lang-en']);
            assert.equal(await text('result-title'), 'Converted!');
            await page.click('#lang-zh-hant');
            assert.equal(await page.$eval('html', (e) => e.lang), 'zh-TW');
            assert.deepEqual(await pressed(), ['lang-zh-hant']);
            assert.equal(await text('result-title'), '轉換完成！');
            assert.equal(
                await text('verdict'), '這不是完整的存檔：檔案已損毀，或者不是這個遊戲的存檔。');

            const tiny = await pickFile(page, files.tiny);
            assert.equal(tiny.fileSize, '大小：3 位元組');
            assert.equal(tiny.verdict, '這不是這個遊戲的存檔：檔案不到 5 個位元組。');
            assertClean(page);
            await page.close();
        });

    test('served by a static host, the page converts as it does from disk', async () => {
        // The one file, and nothing else, from a server on the loopback address.
        const html = fs.readFileSync(PAGE);
        const server = http.createServer((request, response) => {
            const found = request.url === '/Tessaly.html';
            response.writeHead(found ? 200 : 404, {'Content-Type': 'text/html; charset=utf-8'});
            response.end(found ? html : '');
        });
        await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
        try {
            const url = `http://127.0.0.1:${server.address().port}/Tessaly.html`;
            const page = await openPage(browser, url, 'zh-TW');
            const view = await pickFile(page, files.tc);
            assert.equal(view.verdict, '這是繁中版的完整存檔。');
            await page.click('#tc-to-en');
            assert.ok((await waitForResult(page)).shown);
            assertSameBytes(
                await download(page), saves.convertWithCli(files.tc, 'tc-to-en'), 'over http');
            assertClean(page);
            await page.close();
        } finally {
            server.close();
        }
    });

    test(
        'a save changed on disk after it was picked is not converted, and the page says why',
        async () => {
            const page = await openPage(browser, PAGE_URL, 'en-US');
            const changing = saves.file('changing-save.dat', fs.readFileSync(files.en));
            assert.equal(
                (await pickFile(page, changing)).verdict,
                'A whole save of the English edition (EN).');
            // The game saves again after the player picked the file.
            fs.writeFileSync(changing, fs.readFileSync(files.tc));
            await page.click('#en-to-tc');
            const result = await waitForResult(page);
            assert.equal(result.shown, false);
            assert.equal(
                result.error,
                'changing-save.dat could not be read: the file was changed or moved ' +
                    'after it was chosen. Please choose the file again.');
            assert.equal(downloads.unclaimed(), 0);
            assertClean(page);
            await page.close();
        });

    test('a save of 128 MiB converts in the page while it shows how far it is', async () => {
        const big = saves.wholeSave('big-save.dat', 'en', 128 * 1024 * 1024 + 7, 3);
        const page = await openPage(browser, PAGE_URL, 'en-US');
        // Every progress text the page shows, in order, each once.
        await page.evaluate(() => {
            window.progressSeen = [];
            const note = () => {
                const text = document.getElementById('progress-text').textContent;
                const shown = !document.getElementById('progress').hidden;
                if (shown && text && window.progressSeen.at(-1) !== text)
                    window.progressSeen.push(text);
            };
            new MutationObserver(note).observe(
                document.body,
                {subtree: true, childList: true, attributes: true, characterData: true});
        });
        const view = await pickFile(page, big, 180000);
        assert.equal(view.verdict, 'A whole save of the English edition (EN).');
        assert.equal(view.fileSize, 'Size: 128 MB (134,217,735 bytes)');
        await page.click('#en-to-tc');
        const result = await waitForResult(page, 300000);
        assert.ok(result.shown, result.error);
        const seen = await page.evaluate(() => window.progressSeen);
        const steps = seen.filter((t) => t.startsWith('Converting'));
        assert.ok(seen.includes('Checking the save…'), seen.join(' | '));
        assert.ok(steps.length > 0, `a conversion's progress was shown: ${seen.join(' | ')}`);
        assertSameBytes(
            await download(page), saves.convertWithCli(big, 'en-to-tc'), '128 MiB EN to TC');
        fs.rmSync(big);
        assertClean(page);
        await page.close();
    });
});
