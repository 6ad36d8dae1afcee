// The page's texts under node: the three languages hold the same texts, every one filled in, and
// each Chinese language in its own script.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const vm = require('node:vm');

// texts.js declares its tables for the page's script; they are taken out of a context of their own.
const context = {};
vm.runInNewContext(
    fs.readFileSync(path.join(__dirname, '../src/texts.js'), 'utf8') + '\nthis.TEXTS = TEXTS;',
    context);
const TEXTS = context.TEXTS;

// Characters that only one of the two scripts writes, each Simplified one before its Traditional
// form (the same pairs as the command line's tests).
const SCRIPT_PAIRS = [
    '这這', '档檔', '转轉', '换換', '没沒', '为為', '个個', '时時', '设設', '录錄', '让讓', '请請',
    '说說', '进進', '还還', '写寫', '从從', '们們', '样樣', '对對', '该該', '会會', '无無', '发發',
    '现現', '选選', '数數', '节節', '库庫', '备備', '历歷', '过過', '给給', '读讀', '经經', '处處',
    '开開', '关關', '闭閉', '动動', '与與', '错錯', '误誤', '码碼', '钥鑰', '验驗', '长長', '单單',
    '间間', '问問', '题題', '体體', '网網', '载載', '传傳', '显顯', '径徑', '夹夾', '览覽', '简簡',
    '复複', '删刪', '启啟', '冲衝', '戏戲', '损損', '坏壞', '败敗', '终終', '结結', '认認', '页頁',
    '标標', '链鏈', '连連', '执執', '确確', '实實', '应應', '级級', '据據', '属屬', '较較', '层層',
    '机機', '输輸', '键鍵', '释釋', '创創', '访訪', '盘盤', '满滿', '达達', '锁鎖', '遗遺', '丢丟',
    '维維', '并並', '将將', '条條', '储儲', '签籤', '浏瀏', '择擇', '拟擬',
];

// Every text of a language's table, by where it is: functions called with their arguments'
// names, steps with both editions.
function textsOf(table, where = '') {
    const found = new Map();
    for (const [key, value] of Object.entries(table)) {
        const at = where ? `${where}.${key}` : key;
        if (typeof value === 'string') {
            found.set(at, value);
        } else if (typeof value === 'function') {
            const args = Array.from({length: value.length}, (_, i) => `ARG${i + 1}`);
            const result = value.apply(table, args);
            if (Array.isArray(result)) {
                result.forEach(
                    (step, i) => found.set(`${at}[${i}]`, typeof step === 'string' ? step : step.text));
            } else {
                found.set(at, result);
            }
        } else {
            for (const [inner, text] of textsOf(value, at))
                found.set(inner, text);
        }
    }
    return found;
}

const HAS_CHINESE = /[\u3400-\u9fff]/;

test('the three languages hold the same texts, each one filled in', () => {
    assert.deepEqual(Object.keys(TEXTS).sort(), ['en', 'zh', 'zh-Hant']);
    const english = textsOf(TEXTS.en);
    for (const lang of ['zh', 'zh-Hant']) {
        const texts = textsOf(TEXTS[lang]);
        assert.deepEqual([...texts.keys()].sort(), [...english.keys()].sort(), lang);
        for (const [at, text] of texts) {
            assert.equal(typeof text, 'string', `${lang} ${at}`);
            assert.ok(text.length > 0, `${lang} ${at} is empty`);
            // The same arguments shown: none dropped in translation.
            assert.deepEqual(
                (text.match(/ARG\d/g) || []).sort(), (english.get(at).match(/ARG\d/g) || []).sort(),
                `${lang} ${at}`);
        }
    }
});

test('each Chinese text is in its own script', () => {
    for (const [lang, other] of [['zh', 1], ['zh-Hant', 0]]) {
        for (const [at, text] of textsOf(TEXTS[lang])) {
            if (!HAS_CHINESE.test(text))
                continue;
            const wrong = SCRIPT_PAIRS.map((pair) => pair[other]).filter((c) => text.includes(c));
            assert.deepEqual(wrong, [], `${lang} ${at}: ${text}`);
        }
    }
    assert.equal(TEXTS['zh-Hant'].htmlLang, 'zh-TW');
    assert.equal(TEXTS.zh.htmlLang, 'zh-CN');
});

test('the Traditional texts use the words of Taiwan', () => {
    const hant = textsOf(TEXTS['zh-Hant']);
    const zh = textsOf(TEXTS.zh);
    // [where, Simplified word, the word of Taiwan for it]
    const cases = [
        ['fileName', '文件', '檔案'],
        ['windows', '“文档”文件夹', '「文件」資料夾'],
        ['bytes', '字节', '位元組'],
        ['errors.memory', '内存', '記憶體'],
        ['errors.memory', '标签页', '分頁'],
        ['errors.worker', '程序', '程式'],
        ['footer', '联网', '連網'],
        ['protonNote', '库文件夹', '收藏庫資料夾'],
        ['findSave', '隐藏文件夹', '隱藏資料夾'],
    ];
    for (const [at, simplified, traditional] of cases) {
        assert.ok(zh.get(at).includes(simplified), `zh ${at}: ${zh.get(at)}`);
        assert.ok(hant.get(at).includes(traditional), `zh-Hant ${at}: ${hant.get(at)}`);
    }
});
