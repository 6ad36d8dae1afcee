// Fuzzes the header decoder on arbitrary bytes, and the compressor on every header it produces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "package/entry_header.h"
#include "tools/pkg/header_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    std::vector<unsigned char> header(tessaly::kEntryHeaderSize);
    uint32_t produced = 0;
    const uint32_t consumed =
        tessaly::DecodeEntryHeader(data, static_cast<uint32_t>(size), header.data(), &produced);
    if (consumed > size || produced > tessaly::kEntryHeaderSize)
        __builtin_trap();
    if (consumed == 0)
        return 0;
    // Whatever decodes must come back unchanged through the tool's compressor.
    const std::vector<unsigned char> again = tessaly::pkg::EncodeEntryHeader(header.data());
    std::vector<unsigned char> round(tessaly::kEntryHeaderSize);
    uint32_t roundProduced = 0;
    const uint32_t roundConsumed = tessaly::DecodeEntryHeader(
        again.data(), static_cast<uint32_t>(again.size()), round.data(), &roundProduced);
    if (roundConsumed != again.size() || roundProduced != tessaly::kEntryHeaderSize ||
        round != header)
        __builtin_trap();
    return 0;
}
