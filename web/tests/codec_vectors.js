// The saves of the native tests' vector table (tests/codec_vectors.h), read from that header so
// that the core in WebAssembly is held to the very same bytes.
'use strict';

const fs = require('fs');

// [{middle, storedEn, storedTc, plain}] in the header's order, as Uint8Arrays.
function readCodecVectors(headerPath) {
    const text = fs.readFileSync(headerPath, 'utf8');
    const table = text.slice(text.indexOf('kVectors[] = {'));
    const arrays =
        [...table.matchAll(/\{(\s*0x[0-9A-Fa-f]{2}(?:,\s*0x[0-9A-Fa-f]{2})*)\s*\}/g)].map(
            (m) => Uint8Array.from(m[1].split(',').map((b) => parseInt(b, 16))));
    if (arrays.length === 0 || arrays.length % 4 !== 0)
        throw new Error(`${headerPath}: ${arrays.length} byte arrays, not groups of four`);
    const vectors = [];
    for (let i = 0; i < arrays.length; i += 4) {
        const [middle, storedEn, storedTc, plain] = arrays.slice(i, i + 4);
        vectors.push({middle, storedEn, storedTc, plain});
    }
    return vectors;
}

module.exports = {readCodecVectors};
