// The kernel for the base instruction set, which every CPU runs; where the host's byte order is
// not the save's, the straightforward passes.
#include "convert/codec/codec_instances.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include "convert/codec/codec_kernel.h"

tessaly::CodecPasses tessaly::PortablePasses() {
    return kernel::Passes<kernel::SimdVector<16, struct Portable, kernel::Blend16::kMasks>>();
}
#else
#include "convert/codec/codec_reference.h"

tessaly::CodecPasses tessaly::PortablePasses() {
    return reference::Passes();
}
#endif
