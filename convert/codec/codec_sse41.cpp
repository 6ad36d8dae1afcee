// The kernel over SSE4.1's 128-bit vectors.
#include "convert/codec/codec_instances.h"

#if TESSALY_CODEC_X86
#define TESSALY_KERNEL_TARGET "sse4.1"
#include "convert/codec/codec_kernel.h"

tessaly::CodecPasses tessaly::Sse41Passes() {
    return kernel::Passes<kernel::SimdVector<16, struct Sse41>>();
}
#endif
