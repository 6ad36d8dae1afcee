// Drives the page in Debian's Chromium through puppeteer-core: opening it from disk in a given
// browser language, giving it files, answering its question and catching its downloads.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// Headless Chromium; as root it runs only without its sandbox.
async function launchBrowser() {
    const args = ['--disable-gpu', '--no-first-run'];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({executablePath: CHROMIUM, headless: true, args});
}

// Downloads of the whole browser, each kept under its own name in one folder.
class DownloadCatcher {
    constructor(session, folder) {
        this.session = session;
        this.folder = folder;
        this.names = new Map();  // guid -> the file name the page suggested
        this.waiters = [];
        this.done = [];
        session.on('Browser.downloadWillBegin', (event) => {
            this.names.set(event.guid, event.suggestedFilename);
        });
        session.on('Browser.downloadProgress', (event) => {
            if (event.state !== 'completed' && event.state !== 'canceled')
                return;
            const download = {
                state: event.state,
                name: this.names.get(event.guid),
                file: path.join(this.folder, event.guid),
            };
            const waiter = this.waiters.shift();
            if (waiter)
                waiter(download);
            else
                this.done.push(download);
        });
    }

    static async start(browser, folder) {
        fs.mkdirSync(folder, {recursive: true});
        const session = await browser.target().createCDPSession();
        await session.send(
            'Browser.setDownloadBehavior',
            {behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true});
        return new DownloadCatcher(session, folder);
    }

    // The next download that ends; {state, name, file}.
    next() {
        if (this.done.length > 0)
            return Promise.resolve(this.done.shift());
        return new Promise((resolve) => this.waiters.push(resolve));
    }

    // How many downloads ended that nobody waited for.
    unclaimed() { return this.done.length; }
}

// Opens the page (a file: or http: address) in a tab whose browser language is `language`; it
// records every request, every script error and every console error the page makes.
async function openPage(browser, pageUrl, language) {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 1000});
    await page.evaluateOnNewDocument((lang) => {
        Object.defineProperty(navigator, 'language', {get: () => lang});
        Object.defineProperty(navigator, 'languages', {get: () => [lang]});
    }, language);
    const record = {requests: [], errors: []};
    page.on('request', (request) => record.requests.push(request.url()));
    page.on('pageerror', (error) => record.errors.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error')
            record.errors.push(message.text());
    });
    page.on('workercreated', (worker) => worker.on('console', (message) => {
        if (message.type() === 'error')
            record.errors.push('worker: ' + message.text());
    }));
    await page.goto(pageUrl, {waitUntil: 'load'});
    record.pageUrl = pageUrl;
    page.record = record;
    return page;
}

// What the page shows about the save and its buttons.
function readSaveView(page) {
    return page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        const shown = (id) => !$(id).hidden;
        const button = (id) => ({
            enabled: !$(id).disabled,
            suggested: $(id).classList.contains('suggested') && shown(`${id}-badge`),
        });
        return {
            fileName: $('file-name').textContent,
            fileSize: $('file-size').textContent,
            verdict: $('verdict').textContent,
            suggestion: shown('suggestion') ? $('suggestion').textContent : null,
            error: shown('error') ? $('error').textContent : null,
            result: shown('result'),
            enToTc: button('en-to-tc'),
            tcToEn: button('tc-to-en'),
        };
    });
}

// Waits until the page has checked the file of that name (or given up on it).
async function waitForCheck(page, name, timeout = 30000) {
    await page.waitForFunction(
        (n) => document.body.dataset.busy === '' &&
            document.getElementById('file-name').textContent.includes(n) &&
            (document.getElementById('verdict').textContent !== '' ||
             !document.getElementById('error').hidden),
        {timeout}, name);
    return readSaveView(page);
}

// Picks a file through the page's file input.
async function pickFile(page, file) {
    const input = await page.$('#file-input');
    await input.uploadFile(file);
    return waitForCheck(page, path.basename(file));
}

// Drops a file on the drop zone the way a browser does, with a DataTransfer holding it; true
// when the page took the drop (so that the browser would not open the file in its place).
async function dropFile(page, file) {
    const name = path.basename(file);
    const taken = await page.evaluate((fileName, base64) => {
        const binary = atob(base64);
        const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], fileName));
        const zone = document.getElementById('drop-zone');
        const send = (type) => zone.dispatchEvent(
            new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: transfer}));
        const entered = !send('dragenter');
        const over = !send('dragover');
        const highlighted = zone.classList.contains('dragging');
        const dropped = !send('drop');
        return entered && over && highlighted && dropped;
    }, name, fs.readFileSync(file).toString('base64'));
    return {taken, view: await waitForCheck(page, name)};
}

// The question in the page, if one is open: its text and which of its buttons has the focus.
function readQuestion(page) {
    return page.evaluate(() => {
        const dialog = document.getElementById('question');
        if (!dialog.open)
            return null;
        return {
            text: document.getElementById('question-text').textContent,
            yes: document.getElementById('question-yes').textContent,
            no: document.getElementById('question-no').textContent,
            focused: document.activeElement ? document.activeElement.id : null,
        };
    });
}

async function waitForQuestion(page) {
    await page.waitForFunction(() => document.getElementById('question').open);
    return readQuestion(page);
}

// Waits for a conversion to end; what the page then shows.
async function waitForResult(page, timeout = 30000) {
    await page.waitForFunction(
        () => document.body.dataset.busy === '' &&
            (!document.getElementById('result').hidden || !document.getElementById('error').hidden),
        {timeout});
    return page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        return {
            shown: !$('result').hidden,
            title: $('result-title').textContent,
            text: $('result-text').textContent,
            download: $('download').textContent,
            downloadName: $('download').getAttribute('download'),
            steps: Array.from($('steps').children, (item) => item.textContent),
            error: $('error').hidden ? null : $('error').textContent,
        };
    });
}

module.exports = {
    DownloadCatcher,
    dropFile,
    launchBrowser,
    openPage,
    pickFile,
    readQuestion,
    readSaveView,
    waitForQuestion,
    waitForResult,
};
