// The page as a download carries it, opened from disk in Chromium: it shows its version and
// converts a save into the bytes that the save's independent model gives.
// Run by tests/release/release_test.sh with TESSALY_PAGE (the page), TESSALY_VERSION,
// TESSALY_SAVE (an EN save), TESSALY_EXPECTED (the TC save it must become) and TESSALY_OUT.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {DownloadCatcher, launchBrowser, openPage, pickFile, waitForResult} =
    require('./page_driver.js');

test('the downloaded page converts an EN save from file://', async () => {
    const browser = await launchBrowser();
    try {
        const downloads = await DownloadCatcher.start(browser, process.env.TESSALY_OUT);
        const page = await openPage(
            browser, pathToFileURL(path.resolve(process.env.TESSALY_PAGE)).href, 'zh-TW');
        assert.equal(
            await page.$eval('#footer', (e) => e.textContent),
            `Tessaly ${process.env.TESSALY_VERSION} · 不連網，不上傳`);
        const view = await pickFile(page, process.env.TESSALY_SAVE);
        assert.equal(view.verdict, '這是英文版的完整存檔。');
        await page.click('#en-to-tc');
        assert.ok((await waitForResult(page)).shown);
        const arrived = downloads.next();
        await page.click('#download');
        const got = await arrived;
        assert.equal(got.state, 'completed');
        assert.equal(got.name, 'save.dat');
        assert.ok(
            fs.readFileSync(got.file).equals(fs.readFileSync(process.env.TESSALY_EXPECTED)),
            'the page wrote another save than the model');
        assert.deepEqual(page.record.errors, [], 'script errors');
        await page.close();
    } finally {
        await browser.close();
    }
});
