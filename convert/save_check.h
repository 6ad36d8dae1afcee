// Which edition a save belongs to, told by the checksum and check byte under each outer layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/codec/codec_dispatch.h"
#include "convert/codec/save_codec.h"
#include "convert/editions.h"
#include "platform/wide_string.h"

namespace tessaly {

class CFile;

// How a save's fields fit once one edition's outer layer is removed.
struct OuterLayerFit {
    bool bChecksum = false;   // offsets 0-1 hold the checksum of the middle form
    bool bCheckByte = false;  // the last byte is the complement of the payload's 8-bit sum

    // What the fields were measured against: the checksum that the middle form's content gives,
    // the 8-bit sum of its payload, and its check byte as it stands. A conversion makes the
    // other edition's fields from them.
    uint16_t wChecksum = 0;
    uint8_t byPayloadSum = 0;
    uint8_t byCheckByte = 0;

    bool Whole() const { return bChecksum && bCheckByte; }
};

// What checking one save found.
struct SaveCheck {
    uint32_t dwLength = 0;
    uint16_t wKey = 0;
    OuterLayerFit fits[kEditionCount];  // under each edition's outer layer, by its selector
    // The edition whose layer alone fits whole; Unknown when none does, and also in the
    // (unlikely) case where more than one fits and the save cannot be told apart.
    CheckedEdition edition = CheckedEdition::Unknown;

    const OuterLayerFit& Fit(Edition e) const { return fits[e]; }
    // How many editions' layers fit whole.
    size_t WholeFits() const;
};

// A stored save checked as its bytes come, in order and in pieces of any size, in memory that
// does not grow with the save: each edition's outer layer is removed on the fly, block by block,
// and only the sums that its fields are compared with are kept.
class CSaveCheckStream {
  public:
    // For a save of dwLength bytes (at least kMinSaveLength), with the passes given (the ones
    // chosen for this CPU unless a test hands in others).
    explicit CSaveCheckStream(uint32_t dwLength, const CodecPasses& passes = ActiveCodec());

    // The save's next nCount bytes; together no more than its length.
    void Take(const unsigned char* pBytes, uint32_t nCount);

    // The verdict, once all of the save's bytes have been taken.
    SaveCheck Result() const;

  private:
    // One edition's layer, removed from the words taken so far.
    struct Layer {
        OuterConstants constants;
        uint32_t dwState;  // the keystream's state before the next word
        uint16_t wWords;   // sum of the middle form's 16-bit words so far
        uint8_t byBytes;   // sum of its bytes so far
    };

    void TakeWords(const unsigned char* pWords, uint32_t nWords);
    OuterLayerFit FitOf(const Layer& layer) const;

    CodecPasses m_passes;
    uint32_t m_dwLength;
    uint32_t m_dwTaken = 0;
    // The bytes from here on are held back and done one at a time by Result: the last whole word
    // and the tail bytes, where the check byte lies.
    uint32_t m_dwEndAt;
    unsigned char m_head[4] = {};
    unsigned char m_partial[4] = {};  // a word begun by one piece and ended by the next
    uint32_t m_nPartial = 0;
    unsigned char m_end[8] = {};
    Layer m_layers[kEditionCount];  // by selector
};

// Checks a stored save of dwLength bytes (at least kMinSaveLength) held in memory; the bytes are
// not changed.
SaveCheck CheckSave(const unsigned char* pSave, uint32_t dwLength);

// Reads the file a block at a time and checks it, in memory that does not grow with the file;
// raises CFileException when it cannot be read or cannot be a save (CSaveLengthException).
SaveCheck CheckSaveFile(const WString& strPath);
// The same for a file already open, read from its start.
SaveCheck CheckSaveFile(CFile& file);

}  // namespace tessaly
