// The worker: the core's check and conversion away from the page's thread, so that the page
// keeps answering while a large save is worked on. Each request carries the save's bytes; the
// worker keeps nothing between requests but the core itself.

let corePromise = null;

function core() {
    corePromise = corePromise || createTessalyCore().then(TessalyCore);
    return corePromise;
}

// Why a request failed, for the page: out of memory, or the core itself broke down.
function failure(id, error) {
    // A core that aborted cannot be used again: the next request starts a new one.
    corePromise = null;
    const memory = error instanceof RangeError || /memory|OOM/i.test(String(error));
    return {id, kind: 'failed', reason: memory ? 'memory' : 'crash', detail: String(error)};
}

self.onmessage = async (event) => {
    const {id, kind, buffer, source} = event.data;
    let api;
    try {
        api = await core();
    } catch (error) {
        corePromise = null;
        self.postMessage({id, kind: 'failed', reason: 'start', detail: String(error)});
        return;
    }
    try {
        const bytes = new Uint8Array(buffer);
        if (kind === 'check') {
            self.postMessage({id, kind: 'checked', result: api.check(bytes)});
        } else if (kind === 'convert') {
            const step = (done, total) => self.postMessage({id, kind: 'step', done, total});
            const converted = api.convert(bytes, source, step);
            if (converted === null)
                self.postMessage({id, kind: 'failed', reason: 'memory'});
            else
                self.postMessage(
                    {id, kind: 'converted', buffer: converted.buffer}, [converted.buffer]);
        }
    } catch (error) {
        self.postMessage(failure(id, error));
    }
};
