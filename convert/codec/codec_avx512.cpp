// The kernel over AVX-512's 512-bit vectors; byte and 16-bit lanes need AVX-512 BW.
#include "convert/codec/codec_instances.h"

#if TESSALY_CODEC_X86
#define TESSALY_KERNEL_TARGET "avx512f,avx512bw"
#include "convert/codec/codec_kernel.h"

tessaly::CodecPasses tessaly::Avx512Passes() {
    return kernel::Passes<kernel::SimdVector<64, struct Avx512>>();
}
#endif
