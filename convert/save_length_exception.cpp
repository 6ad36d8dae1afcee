#include "convert/save_length_exception.h"

#include <utility>

#include "convert/codec/save_codec.h"

namespace tessaly {

CSaveLengthException::CSaveLengthException(Fault fault, WString strFileName)
    : CFileException(CFileException::invalidFile, CFileException::opLength, std::move(strFileName)),
      m_fault(fault) {}

void CheckSaveLength(const WString& strPath, uint64_t nLength) {
    if (nLength < kMinSaveLength)
        throw CSaveLengthException(CSaveLengthException::Fault::tooShort, strPath);
    CheckNotTooLarge(strPath, nLength);
}

void CheckNotTooLarge(const WString& strPath, uint64_t nLength) {
    if (nLength > UINT32_MAX)
        throw CSaveLengthException(CSaveLengthException::Fault::tooLarge, strPath);
}

}  // namespace tessaly
