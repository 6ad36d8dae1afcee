#include "convert/codec/codec_dispatch.h"

#include "convert/codec/codec_instances.h"

namespace tessaly {

namespace {

bool Always() {
    return true;
}

#if TESSALY_CODEC_X86
bool HasSse41() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.1");
}

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool HasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#endif

const CodecImplementation* Implementations(size_t* pCount) {
    static const CodecImplementation implementations[] = {
        {PortablePasses(), "portable", Always},
#if TESSALY_CODEC_X86
        {Sse41Passes(), "sse4.1", HasSse41},
        {Avx2Passes(), "avx2", HasAvx2},
        {Avx512Passes(), "avx512", HasAvx512},
#endif
#if TESSALY_CODEC_WASM
        // A module with SIMD128 code only loads where SIMD128 runs: nothing to test here.
        {Simd128Passes(), "simd128", Always},
#endif
    };
    *pCount = sizeof implementations / sizeof implementations[0];
    return implementations;
}

const CodecImplementation& ChooseCodec() {
    const CodecImplementation* chosen = AllCodecImplementations().begin();
    for (const CodecImplementation& implementation : AllCodecImplementations())
        if (implementation.pfnSupported())
            chosen = &implementation;
    return *chosen;
}

}  // namespace

CodecImplementationList AllCodecImplementations() {
    size_t count = 0;
    const CodecImplementation* first = Implementations(&count);
    return {first, count};
}

const CodecImplementation& ActiveCodec() {
    static const CodecImplementation& active = ChooseCodec();
    return active;
}

}  // namespace tessaly
