// The instances of the codec's kernel (convert/codec/codec_kernel.h) built into this program, one
// per instruction set.
#pragma once

#include "convert/codec/codec_dispatch.h"

// The x86 instances need x86-64 and a compiler with per-function target attributes and run-time
// CPU tests; the WebAssembly one, a compiler for WebAssembly with per-function targets.
#if defined(__x86_64__) && defined(__GNUC__)
#define TESSALY_CODEC_X86 1
#else
#define TESSALY_CODEC_X86 0
#endif
#if defined(__wasm__) && defined(__clang__)
#define TESSALY_CODEC_WASM 1
#else
#define TESSALY_CODEC_WASM 0
#endif

namespace tessaly {

// The base instruction set: 128-bit vectors of the compiler's own choosing, on any CPU.
CodecPasses PortablePasses();

#if TESSALY_CODEC_X86
CodecPasses Sse41Passes();   // 128-bit vectors
CodecPasses Avx2Passes();    // 256-bit vectors
CodecPasses Avx512Passes();  // 512-bit vectors, AVX-512 F and BW
#endif

#if TESSALY_CODEC_WASM
CodecPasses Simd128Passes();  // WebAssembly's 128-bit vectors
#endif

}  // namespace tessaly
