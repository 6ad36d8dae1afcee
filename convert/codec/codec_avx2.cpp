// The kernel over AVX2's 256-bit vectors.
#include "convert/codec/codec_instances.h"

#if TESSALY_CODEC_X86
#define TESSALY_KERNEL_TARGET "avx2"
#include "convert/codec/codec_kernel.h"

tessaly::CodecPasses tessaly::Avx2Passes() {
    return kernel::Passes<kernel::SimdVector<32, struct Avx2>>();
}
#endif
