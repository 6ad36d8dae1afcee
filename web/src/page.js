// The page: a save picked or dropped, checked, converted by the worker, offered as a download.

// The largest length a save's layout can count (its lengths are unsigned 32-bit).
const SAVE_LENGTH_LIMIT = 2 ** 32;
// Work that ends sooner than this shows no progress, so that small saves do not flicker.
const PROGRESS_DELAY_MS = 200;

const $ = (id) => document.getElementById(id);

const state = {
    lang: 'en',
    save: null,  // {file, name, size, check}; check is the worker's, or {tooLarge: true}
    busy: null,  // {stage, name, done, total}
    progressShown: false,
    result: null,  // {source, url, size}
    error: null,   // [name of the message in texts.errors, its arguments...]
};
let operation = 0;  // the newest operation; what older ones come back with is dropped
let progressTimer = 0;

// The page's language for a language tag: Traditional Chinese for the Hant script and for
// Taiwan, Hong Kong and Macau (zh-TW, zh-Hant-HK...), Simplified for another Chinese (a Hans
// script wins over the region), English otherwise.
function languageOfTag(tag) {
    const [language, ...subtags] = tag.toLowerCase().split(/[-_]/);
    if (language !== 'zh')
        return 'en';
    for (const subtag of subtags) {
        if (subtag === 'hans')
            return 'zh';
        if (['hant', 'tw', 'hk', 'mo'].includes(subtag))
            return 'zh-Hant';
    }
    return 'zh';
}

// The language the browser asks for first.
function browserLanguage() {
    return languageOfTag(
        (navigator.languages && navigator.languages[0]) || navigator.language || '');
}

// The language switch's buttons, in the order the page shows them.
const LANGUAGE_BUTTONS = [['lang-zh-hant', 'zh-Hant'], ['lang-zh', 'zh'], ['lang-en', 'en']];

// Fills an element with text whose backquoted parts are paths, and whose line breaks stay.
function setRich(element, text) {
    element.replaceChildren();
    text.split('`').forEach((part, index) => {
        const lines = part.split('\n');
        lines.forEach((line, lineIndex) => {
            if (lineIndex > 0)
                element.append(document.createElement('br'));
            if (index % 2 === 1) {
                element.append(codeElement(line));
            } else if (line) {
                element.append(line);
            }
        });
    });
}

// A path or file name; a long path may break after its separators, and nowhere else.
function codeElement(text) {
    const code = document.createElement('code');
    // Separators are kept as pieces of their own: "a/b" gives "a", "/", "b".
    const pieces = text.split(/([\\/])/);
    if (pieces.length === 1)
        code.className = 'name';
    pieces.forEach((piece, index) => {
        code.append(piece);
        if (index % 2 === 1)
            code.append(document.createElement('wbr'));
    });
    return code;
}

// The edition's save folders on Windows and under Proton, each with `file` appended when given.
function folderList(t, edition, file) {
    const list = document.createElement('dl');
    list.className = 'folders';
    for (const place of ['windows', 'proton']) {
        const term = document.createElement('dt');
        term.textContent = t[place];
        const folder = SAVE_FOLDERS[edition][place];
        const description = document.createElement('dd');
        description.append(
            codeElement(file ? folder + (place === 'windows' ? '\\' : '/') + file : folder));
        list.append(term, description);
    }
    return list;
}

// "1.2 MB", or "21 bytes" below a kilobyte.
function formatShortSize(size, t) {
    if (size < 1024)
        return t.bytes(size.toLocaleString('en-US'));
    const units = ['KB', 'MB', 'GB'];
    let value = size / 1024;
    let unit = 0;
    while (value >= 1024 && unit < units.length - 1) {
        value /= 1024;
        ++unit;
    }
    return `${value < 10 ? value.toFixed(1) : Math.round(value)} ${units[unit]}`;
}

// "1.2 MB (1,234,567 bytes)", or "21 bytes" below a kilobyte.
function formatSize(size, t) {
    const exact = t.bytes(size.toLocaleString('en-US'));
    return size < 1024 ? exact : t.sizeWithBytes(formatShortSize(size, t), exact);
}

// ---- The worker, started from the copy of its script that the page carries.

let worker = null;
let nextRequest = 1;
const pending = new Map();  // request id -> {resolve, onStep}

function startWorker() {
    const source = $('tessaly-worker').textContent;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => {
        const message = event.data;
        const request = pending.get(message.id);
        if (!request)
            return;
        if (message.kind === 'step') {
            request.onStep(message.done, message.total);
            return;
        }
        pending.delete(message.id);
        request.resolve(message);
    };
    worker.onerror = (event) => {
        event.preventDefault();
        const failure = {kind: 'failed', reason: 'start', detail: event.message || 'worker error'};
        for (const request of pending.values())
            request.resolve(failure);
        pending.clear();
        worker = null;
    };
}

// Sends a request to the worker; resolves with its last answer.
function askWorker(message, transfer, onStep) {
    if (!worker)
        startWorker();
    return new Promise((resolve) => {
        const id = nextRequest++;
        pending.set(id, {resolve, onStep: onStep || (() => {})});
        worker.postMessage({...message, id}, transfer);
    });
}

// ---- Work on a save.

function setBusy(busy) {
    state.busy = busy;
    if (!busy) {
        clearTimeout(progressTimer);
        progressTimer = 0;
        state.progressShown = false;
    } else if (!progressTimer && !state.progressShown) {
        progressTimer = setTimeout(() => {
            progressTimer = 0;
            state.progressShown = true;
            render();
        }, PROGRESS_DELAY_MS);
    }
    render();
}

// The whole file, read with progress; rejects with a message for the player.
function readFile(file, current) {
    return new Promise((resolve, reject) => {
        const reader = new FileReader();
        reader.onprogress = (event) => {
            if (current === operation && event.lengthComputable)
                setBusy(
                    {stage: 'reading', name: file.name, done: event.loaded, total: event.total});
        };
        reader.onload = () => resolve(reader.result);
        reader.onerror = () => reject(reader.error);
        reader.readAsArrayBuffer(file);
    });
}

// Reports a failure of the newest operation and leaves the page ready for another try.
function fail(error) {
    state.error = error;
    setBusy(null);
}

// A file the browser cannot read any more has mostly been saved again, or moved, since it was
// picked.
function readError(file, error) {
    if (error && error.name === 'NotReadableError')
        return ['changed', file.name];
    return ['read', file.name, String((error && error.message) || error)];
}

function workerError(answer, name) {
    if (answer.reason === 'memory')
        return ['memory', name];
    return [answer.reason === 'start' ? 'worker' : 'crash', answer.detail];
}

async function chooseFile(file) {
    const current = ++operation;
    clearResult();
    state.error = null;
    state.save = {file, name: file.name, size: file.size, check: null};
    if (file.size >= SAVE_LENGTH_LIMIT) {
        state.save.check = {tooLarge: true};
        setBusy(null);
        return;
    }
    setBusy({stage: 'reading', name: file.name, done: 0, total: file.size});
    let buffer;
    try {
        buffer = await readFile(file, current);
    } catch (error) {
        if (current === operation)
            fail(readError(file, error));
        return;
    }
    if (current !== operation)
        return;
    setBusy({stage: 'checking'});
    const answer = await askWorker({kind: 'check', buffer}, [buffer]);
    if (current !== operation)
        return;
    if (answer.kind !== 'checked')
        return fail(workerError(answer, file.name));
    if (answer.result.noMemory)
        return fail(['memory', file.name]);
    state.save.check = answer.result;
    setBusy(null);
    const suggested = suggestedSource(answer.result);
    if (suggested)
        $(suggested === 'en' ? 'en-to-tc' : 'tc-to-en').focus();
}

// A dropped folder (the save folder itself, most likely) is not read as a file.
function refuseFolder(name) {
    ++operation;
    clearResult();
    state.save = null;
    fail(['folder', name]);
}

// The source edition whose button fits the checked save, or null.
function suggestedSource(check) {
    return check && (check.edition === 'en' || check.edition === 'tc') ? check.edition : null;
}

function convertible(check) { return Boolean(check && check.edition); }

// Asks the player a Yes/No question in the page; No is the default, and Esc answers No.
function ask(text) {
    const t = TEXTS[state.lang];
    const dialog = $('question');
    $('question-text').textContent = text;
    $('question-yes').textContent = t.question.yes;
    $('question-no').textContent = t.question.no;
    dialog.returnValue = '';
    return new Promise((resolve) => {
        dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), {once: true});
        dialog.showModal();
        $('question-no').focus();
    });
}

// The question for a source that is not a whole save of the button's edition; null when it is.
function questionFor(save, source) {
    const fit = save.check[source];
    if (fit.checksum && fit.checkByte)
        return null;
    const t = TEXTS[state.lang];
    const other = source === 'en' ? 'tc' : 'en';
    const otherFit = save.check[other];
    if (otherFit.checksum && otherFit.checkByte)
        return t.question.otherEdition(save.name, t.edition[source], t.edition[other]);
    return t.question.damaged(save.name, t.edition[source]);
}

async function convert(source) {
    const save = state.save;
    if (!save || !convertible(save.check) || state.busy)
        return;
    const question = questionFor(save, source);
    if (question && !(await ask(question)))
        return;
    const current = ++operation;
    clearResult();
    state.error = null;
    setBusy({stage: 'reading', name: save.name, done: 0, total: save.size});
    let buffer;
    try {
        buffer = await readFile(save.file, current);
    } catch (error) {
        if (current === operation)
            fail(readError(save.file, error));
        return;
    }
    if (current !== operation)
        return;
    setBusy({stage: 'converting'});
    const answer = await askWorker({kind: 'convert', buffer, source}, [buffer], (done, total) => {
        if (current === operation)
            setBusy({stage: 'converting', done, total});
    });
    if (current !== operation)
        return;
    if (answer.kind !== 'converted')
        return fail(workerError(answer, save.name));
    setBusy({stage: 'preparing'});
    const blob = new Blob([answer.buffer], {type: 'application/octet-stream'});
    state.result = {source, url: URL.createObjectURL(blob), size: blob.size};
    setBusy(null);
    $('result').scrollIntoView({block: 'nearest'});
    $('download').focus();
}

function clearResult() {
    if (state.result)
        URL.revokeObjectURL(state.result.url);
    state.result = null;
}

// ---- Showing the state.

function renderStatic(t) {
    document.documentElement.lang = t.htmlLang;
    document.title = t.title;
    $('tagline').textContent = t.tagline;
    $('privacy').textContent = t.privacy;
    $('close-game').textContent = t.closeGame;
    setRich($('drop-title'), t.dropTitle);
    $('choose-file').textContent = t.chooseFile;
    $('where-title').textContent = t.whereTitle;
    const where = $('where-body');
    where.replaceChildren();
    // How to find the folder comes first: a player knows the game's name, not its Steam app id.
    const find = document.createElement('p');
    find.className = 'find';
    setRich(find, t.findSave);
    where.append(find);
    for (const edition of ['en', 'tc']) {
        const heading = document.createElement('h3');
        heading.textContent = t.edition[edition];
        where.append(heading, folderList(t, edition, 'save.dat'));
    }
    const note = document.createElement('p');
    note.className = 'note';
    setRich(note, t.protonNote);
    where.append(note);
    for (const [id, source] of [['en-to-tc', 'en'], ['tc-to-en', 'tc']]) {
        $(id).querySelector('.caption').textContent = t.caption[source];
        $(`${id}-sub`).textContent = t.buttonSub[source];
        $(`${id}-badge`).textContent = t.suggested;
    }
    $('download').textContent = t.download;
    $('footer').textContent = t.footer($('footer').dataset.version);
    for (const [id, lang] of LANGUAGE_BUTTONS)
        $(id).setAttribute('aria-pressed', String(state.lang === lang));
}

function verdictOf(check) {
    if (check.tooLarge)
        return 'tooLarge';
    if (check.tooShort)
        return 'tooShort';
    if (check.edition === 'en' || check.edition === 'tc')
        return check.edition;
    const both = check.en.checksum && check.en.checkByte && check.tc.checksum && check.tc.checkByte;
    return both ? 'both' : 'unknown';
}

function renderSave(t) {
    const save = state.save;
    $('save-info').hidden = !save;
    const suggested = save ? suggestedSource(save.check) : null;
    for (const [id, source] of [['en-to-tc', 'en'], ['tc-to-en', 'tc']]) {
        const button = $(id);
        button.disabled = !save || !convertible(save.check) || Boolean(state.busy);
        button.classList.toggle('suggested', suggested === source);
        $(`${id}-badge`).hidden = suggested !== source;
    }
    if (!save)
        return;
    $('file-name').textContent = t.fileName(save.name);
    $('file-size').textContent = t.fileSize(formatSize(save.size, t));
    const verdict = save.check ? verdictOf(save.check) : null;
    $('verdict').textContent = verdict ? t.verdict[verdict] : '';
    $('verdict').className = 'verdict ' + (verdict ? `verdict-${verdict}` : '');
    $('suggestion').hidden = !suggested;
    if (suggested)
        $('suggestion').textContent = t.suggestion(
            $(suggested === 'en' ? 'en-to-tc' : 'tc-to-en').querySelector('.caption').textContent);
}

function renderProgress(t) {
    const busy = state.busy;
    document.body.dataset.busy = busy ? busy.stage : '';
    $('progress').hidden = !(busy && state.progressShown);
    if (!busy)
        return;
    const bar = $('progress-bar');
    if (busy.total) {
        bar.max = busy.total;
        bar.value = busy.done;
    } else {
        bar.removeAttribute('value');
    }
    // The step under way, counting from 1, once the core has said how many there are.
    const texts = t.progress;
    let text = texts[busy.stage];
    if (busy.stage === 'reading')
        text = texts.reading(busy.name);
    else if (busy.stage === 'converting')
        text = texts.converting(busy.total ? Math.min(busy.done + 1, busy.total) : 0, busy.total);
    $('progress-text').textContent = text;
}

function renderResult(t) {
    const result = state.result;
    $('result').hidden = !result;
    if (!result)
        return;
    const target = result.source === 'en' ? 'tc' : 'en';
    $('result-title').textContent = t.resultTitle;
    $('result-text').textContent = t.resultText(t.edition[target], formatShortSize(result.size, t));
    $('download').href = result.url;
    const steps = $('steps');
    steps.replaceChildren();
    for (const step of t.steps(t.edition[target])) {
        const item = document.createElement('li');
        setRich(item, step.text || step);
        if (step.folders)
            item.append(folderList(t, target, null));
        steps.append(item);
    }
}

function render() {
    const t = TEXTS[state.lang];
    renderStatic(t);
    renderSave(t);
    renderProgress(t);
    renderResult(t);
    const error = state.error;
    $('error').hidden = !error;
    if (error)
        $('error').textContent = t.errors[error[0]](...error.slice(1));
}

// ---- Wiring.

function setLanguage(lang) {
    state.lang = lang;
    render();
}

function hasFiles(event) {
    return event.dataTransfer && Array.from(event.dataTransfer.types || []).includes('Files');
}

function wire() {
    for (const [id, lang] of LANGUAGE_BUTTONS)
        $(id).addEventListener('click', () => setLanguage(lang));
    $('file-input').addEventListener('change', (event) => {
        const file = event.target.files[0];
        event.target.value = '';
        if (file)
            chooseFile(file);
    });
    $('en-to-tc').addEventListener('click', () => convert('en'));
    $('tc-to-en').addEventListener('click', () => convert('tc'));
    // A save dropped anywhere on the page is taken, so that a near miss does not make the
    // browser open the file in place of the page.
    const zone = $('drop-zone');
    for (const type of ['dragenter', 'dragover']) {
        window.addEventListener(type, (event) => {
            if (!hasFiles(event))
                return;
            event.preventDefault();
            event.dataTransfer.dropEffect = 'copy';
            zone.classList.add('dragging');
        });
    }
    window.addEventListener('dragleave', (event) => {
        if (!event.relatedTarget)
            zone.classList.remove('dragging');
    });
    window.addEventListener('drop', (event) => {
        zone.classList.remove('dragging');
        if (!hasFiles(event))
            return;
        event.preventDefault();
        const file = event.dataTransfer.files[0];
        const item = event.dataTransfer.items && event.dataTransfer.items[0];
        const entry = item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
        if (file && entry && entry.isDirectory)
            refuseFolder(file.name);
        else if (file)
            chooseFile(file);
    });
}

state.lang = browserLanguage();
wire();
render();
