// The core compiled to WebAssembly, through the script API that the page's worker uses: the save
// check and the conversion against the native tests' vectors, under node.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');

const {readCodecVectors} = require('./codec_vectors.js');
const {TessalyCore} = require('../src/core_api.js');

const createTessalyCore = require(path.resolve(process.env.TESSALY_CORE));
const vectors = readCodecVectors(process.env.TESSALY_CODEC_VECTORS);
const byLength = (n) => vectors.find((v) => v.middle.length === n);

let corePromise;
function core() {
    corePromise = corePromise || createTessalyCore().then(TessalyCore);
    return corePromise;
}

const fits = (enChecksum, enCheckByte, tcChecksum, tcCheckByte) => ({
    en: {checksum: enChecksum, checkByte: enCheckByte},
    tc: {checksum: tcChecksum, checkByte: tcCheckByte},
});

test('the vector table is read whole', () => {
    assert.deepEqual(vectors.map((v) => v.middle.length), [5, 6, 7, 8, 9, 10, 11, 12, 13, 21]);
    for (const v of vectors)
        for (const form of [v.storedEn, v.storedTc, v.plain])
            assert.equal(form.length, v.middle.length);
});

test('each stored save is told to be of its own edition', async () => {
    const {check} = await core();
    // The other edition's fits come from the Python model of tests/vectors: at L = 5 both
    // checksums are the empty sum 0; at L = 21 the TC check byte of the EN save fits by chance.
    const expected = [
        {length: 5, save: 'storedEn', fits: fits(true, true, true, false)},
        {length: 5, save: 'storedTc', fits: fits(true, false, true, true)},
        {length: 6, save: 'storedEn', fits: fits(true, true, false, false)},
        {length: 6, save: 'storedTc', fits: fits(false, false, true, true)},
        {length: 21, save: 'storedEn', fits: fits(true, true, false, true)},
        {length: 21, save: 'storedTc', fits: fits(false, true, true, true)},
    ];
    for (const e of expected) {
        const result = check(byLength(e.length)[e.save]);
        assert.deepEqual(
            result, {edition: e.save === 'storedEn' ? 'en' : 'tc', ...e.fits, key: 0xBEEF},
            `${e.save} L=${e.length}`);
    }
    for (const v of vectors) {
        assert.equal(check(v.storedEn).edition, 'en', `L=${v.middle.length}`);
        assert.equal(check(v.storedTc).edition, 'tc', `L=${v.middle.length}`);
    }
    // The middle form carries no outer layer: neither edition fits it whole.
    assert.equal(check(byLength(21).middle).edition, 'unknown');
});

test('a damaged save is of no edition, and the check says which field fails', async () => {
    const {check} = await core();
    // One bit flipped in the EN save of 21 bytes; fits from the Python model.
    const cases = [
        {offset: 0, fits: fits(false, true, false, true)},    // the stored checksum
        {offset: 20, fits: fits(true, false, false, false)},  // the check byte
        {offset: 4, fits: fits(false, false, false, false)},  // the payload
    ];
    for (const c of cases) {
        const save = byLength(21).storedEn.slice();
        save[c.offset] ^= 1;
        const before = save.slice();
        assert.deepEqual(
            check(save), {edition: 'unknown', ...c.fits, key: 0xBEEF}, `bit 0 of byte ${c.offset}`);
        assert.deepEqual(save, before);
    }
});

test('fewer than 5 bytes are too short to be checked', async () => {
    const {check} = await core();
    for (let n = 0; n < 5; ++n)
        assert.deepEqual(check(new Uint8Array(n).fill(0x41)), {tooShort: true}, `${n} bytes`);
});

test('a conversion turns each edition\'s save into the other\'s, byte for byte', async () => {
    const {convert} = await core();
    for (const v of vectors) {
        const en = v.storedEn.slice();
        assert.deepEqual(convert(en, 'en'), v.storedTc, `EN to TC, L=${v.middle.length}`);
        assert.deepEqual(en, v.storedEn, 'the source bytes stay as they were');
        assert.deepEqual(convert(v.storedTc, 'tc'), v.storedEn, `TC to EN, L=${v.middle.length}`);
    }
});

test('a save with a wrong checksum or check byte comes out with both made right', async () => {
    const {convert} = await core();
    const v = byLength(21);
    for (const offset of [0, 1, 20]) {
        const damaged = v.storedEn.slice();
        damaged[offset] ^= 0x5A;
        assert.deepEqual(convert(damaged, 'en'), v.storedTc, `byte ${offset} changed`);
    }
    // Of even length the check byte is the high byte of the last word summed: the checksum must
    // be computed after the check byte is made right.
    const even = byLength(12).storedTc.slice();
    even[11] ^= 0xFF;
    assert.deepEqual(convert(even, 'tc'), byLength(12).storedEn);
});

test('each step of a conversion is reported', async () => {
    const {convert} = await core();
    const steps = [];
    convert(byLength(13).storedEn, 'en', (done, total) => steps.push([done, total]));
    assert.deepEqual(steps, [[1, 4], [2, 4], [3, 4], [4, 4]]);
});

test('saves larger than the module\'s first memory convert both ways and check', async () => {
    const {check, convert} = await core();
    // 40 MiB and an odd tail: the module must grow its memory for the buffer and the check's copy.
    const length = 40 * 1024 * 1024 + 3;
    const noise = new Uint8Array(length);
    let x = 12345;
    for (let i = 0; i < length; ++i) {
        x = (Math.imul(x, 1103515245) + 12345) >>> 0;
        noise[i] = x >>> 24;
    }
    assert.equal(check(noise).edition, 'unknown');
    // Encoding always writes fresh check values, so converting noise gives a whole save.
    const tc = convert(noise, 'en');
    assert.equal(check(tc).edition, 'tc');
    const en = convert(tc, 'tc');
    assert.equal(check(en).edition, 'en');
    assert.ok(Buffer.from(convert(en, 'en')).equals(Buffer.from(tc)), 'EN to TC again');
    assert.deepEqual(en.subarray(2, 4), noise.subarray(2, 4), 'the key stays');
});
