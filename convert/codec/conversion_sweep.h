// A whole conversion of a save held in memory in one sweep over blocks that stay in the
// processor's cache, where the steps one after another would cross memory four times.
#pragma once

#include <cstdint>
#include <functional>

#include "convert/codec/codec_dispatch.h"
#include "convert/codec/save_codec.h"
#include "convert/save_check.h"

namespace tessaly {

// Where the sweep hands the plain form, a block at a time.
struct PlainFormOut {
    std::function<void(const unsigned char* pBlock, uint32_t nBlock)> take;
};

// Where the sweep hands each stretch of the save that holds its final stored bytes. A type of its
// own, as PlainFormOut: the two outputs cannot be handed in each other's place.
struct StoredFormOut {
    std::function<void(const unsigned char* pStretch, uint32_t nStretch)> take;
};

// Turns the stored save of edition `from` in pSave into the stored save of edition `to`, in
// place, with the same bytes as DecodeSave, ApplyInnerLayer twice and EncodeSave. On the way, the
// plain form (what the first ApplyInnerLayer leaves) goes to plainOut a block at a time, in order,
// each while it is still in the cache. source is the check's finding for `from` on these very
// bytes: its sums give the new checksum and check byte without another pass. Each stretch of
// pSave that holds its final bytes goes to targetOut as soon as it does, in order, and is not
// touched again, so that the target can be written while the sweep goes on. The passes are the
// ones chosen for this CPU unless a test hands in others.
void ConvertInOneSweep(unsigned char* pSave, uint32_t dwLength, Edition from, Edition to,
                       const OuterLayerFit& source, const PlainFormOut& plainOut,
                       const StoredFormOut& targetOut, const CodecPasses& passes = ActiveCodec());

}  // namespace tessaly
