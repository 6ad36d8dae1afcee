#include "convert/codec_dispatch.h"

#include "convert/codec_avx2.h"
#include "convert/codec_avx512.h"
#include "convert/codec_portable.h"
#include "convert/codec_sse41.h"

namespace tessaly {

namespace {

bool Always() {
    return true;
}

const CodecImplementation kImplementations[] = {
    {"portable", Always, portable::OuterPass, portable::Checksum, portable::InnerPass},
#if TESSALY_CODEC_X86
    {"sse4.1", sse41::Supported, sse41::OuterPass, sse41::Checksum, sse41::InnerPass},
    {"avx2", avx2::Supported, avx2::OuterPass, avx2::Checksum, avx2::InnerPass},
    {"avx512", avx512::Supported, avx512::OuterPass, avx512::Checksum, avx512::InnerPass},
#endif
};

const CodecImplementation& ChooseCodec() {
    const CodecImplementation* chosen = &kImplementations[0];
    for (const CodecImplementation& implementation : kImplementations)
        if (implementation.pfnSupported())
            chosen = &implementation;
    return *chosen;
}

}  // namespace

CodecImplementationList AllCodecImplementations() {
    return {kImplementations, sizeof kImplementations / sizeof kImplementations[0]};
}

const CodecImplementation& ActiveCodec() {
    static const CodecImplementation& active = ChooseCodec();
    return active;
}

}  // namespace tessaly
