// The kernel over WebAssembly's SIMD128 vectors.
#include "convert/codec/codec_instances.h"

#if TESSALY_CODEC_WASM
#define TESSALY_KERNEL_TARGET "simd128"
#include "convert/codec/codec_kernel.h"

tessaly::CodecPasses tessaly::Simd128Passes() {
    return kernel::Passes<kernel::SimdVector<16, struct Simd128>>();
}
#endif
