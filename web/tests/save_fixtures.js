// Saves for the page's tests, made and converted by the native tessaly-cli: what the page must
// give byte for byte is what the command line writes.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

// Reproducible noise: xorshift32 from the seed, four bytes per step.
function noise(length, seed) {
    const bytes = Buffer.alloc(length);
    let x = seed >>> 0 || 1;
    for (let i = 0; i < length; i += 4) {
        x ^= x << 13;
        x >>>= 0;
        x ^= x >>> 17;
        x ^= x << 5;
        x >>>= 0;
        for (let j = 0; j < 4 && i + j < length; ++j)
            bytes[i + j] = (x >>> (8 * j)) & 0xFF;
    }
    return bytes;
}

class SaveFixtures {
    constructor(cli, folder) {
        this.cli = path.resolve(cli);
        this.folder = folder;
        this.count = 0;
        fs.mkdirSync(folder, {recursive: true});
    }

    file(name, bytes) {
        const file = path.join(this.folder, name);
        fs.writeFileSync(file, bytes);
        return file;
    }

    // What `tessaly-cli en-to-tc --force` (or tc-to-en) writes for the source: the bytes of the
    // target it makes in a folder of its own.
    convertWithCli(source, direction) {
        const folder = path.join(this.folder, `cli-${++this.count}`);
        fs.mkdirSync(folder);
        const target = path.join(folder, 'save.dat');
        execFileSync(this.cli, [direction, '--force', source, target], {
            stdio: ['ignore', 'ignore', 'pipe'],
            env: {...process.env, HOME: folder, XDG_STATE_HOME: folder}
        });
        const bytes = fs.readFileSync(target);
        fs.rmSync(folder, {recursive: true});
        return bytes;
    }

    // A whole save of the edition ("en" or "tc"): noise converted by the command line, which
    // always writes fresh check values.
    wholeSave(name, edition, length, seed) {
        const raw = this.file(`${name}.noise`, noise(length, seed));
        const tc = this.convertWithCli(raw, 'en-to-tc');
        fs.rmSync(raw);
        if (edition === 'tc')
            return this.file(name, tc);
        const tcFile = this.file(`${name}.tc`, tc);
        const en = this.convertWithCli(tcFile, 'tc-to-en');
        fs.rmSync(tcFile);
        return this.file(name, en);
    }
}

module.exports = {
    SaveFixtures,
    noise
};
