// The core's check and conversion for scripts: plain byte arrays in, results and bytes out. The
// worker uses it, and so do the tests under node.
'use strict';

// Editions as the core numbers them.
const EDITION_EN = 0;
const EDITION_TC = 1;

// Wraps an instance of the compiled core (what createTessalyCore resolves to).
function TessalyCore(module) {
    // Copies the bytes into a save buffer in the module's memory; null when memory runs out.
    function load(bytes) {
        const pointer = module._TessalyAllocSave(bytes.length) >>> 0;
        if (pointer === 0)
            return null;
        module.HEAPU8.set(bytes, pointer);
        return pointer;
    }

    // What the core found, or {tooShort} / {noMemory}: edition is "en", "tc" or "unknown"; each
    // edition's fit says whether its checksum and its check byte match.
    function check(bytes) {
        const pointer = load(bytes);
        if (pointer === null)
            return {noMemory: true};
        let packed;
        try {
            packed = module._TessalyCheckSave(pointer, bytes.length);
        } finally {
            module._TessalyFreeSave(pointer);
        }
        if (packed < 0)
            return {tooShort: true};
        const fit = (shift) =>
            ({checksum: (packed >> shift & 1) === 1, checkByte: (packed >> (shift + 1) & 1) === 1});
        return {
            edition: ['en', 'tc', 'unknown'][packed >> 4 & 3],
            en: fit(0),
            tc: fit(2),
            key: packed >> 8 & 0xFFFF,
        };
    }

    // The save converted from the source edition ("en" or "tc") to the other one, as new bytes;
    // null when memory runs out. onStep(done, total) hears of each finished step.
    function convert(bytes, source, onStep) {
        const pointer = load(bytes);
        if (pointer === null)
            return null;
        module.onConversionStep = onStep || null;
        try {
            const edition = source === 'en' ? EDITION_EN : EDITION_TC;
            if (module._TessalyConvertSave(pointer, bytes.length, edition) !== 1)
                throw new Error('the core refused to convert ' + bytes.length + ' bytes');
            // Memory may have grown during the call: take the current view.
            return module.HEAPU8.slice(pointer, pointer + bytes.length);
        } finally {
            module.onConversionStep = null;
            module._TessalyFreeSave(pointer);
        }
    }

    return {check, convert};
}

if (typeof module !== 'undefined' && module.exports)
    module.exports = {TessalyCore};
