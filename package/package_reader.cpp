#include "package/package_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "package/entry_header.h"

namespace tessaly {

namespace {

uint32_t ReadWord(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The text of a zero-ended UTF-16 field; false when the field holds no zero unit.
bool ReadField(const unsigned char* p, uint32_t nUnits, WString* pText) {
    pText->clear();
    for (uint32_t i = 0; i < nUnits; ++i) {
        const char16_t unit = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        if (unit == 0)
            return true;
        pText->push_back(unit);
    }
    return false;
}

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualsIgnoringAsciiCase(const WString& a, const WString& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto x, auto y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

// Closes the file on every way out; an exception leaves it closed, not merely abandoned.
class FileCloser {
  public:
    explicit FileCloser(CFile& file) : m_file(file) {}
    ~FileCloser() { m_file.Abort(); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

  private:
    CFile& m_file;
};

}  // namespace

const char* PackageFaultText(PackageFault fault) {
    switch (fault) {
        case packageOk:
            return "no fault";
        case packageCannotOpen:
            return "the file cannot be opened";
        case packageBadHeader:
            return "an entry header is malformed";
        case packageNameUnterminated:
            return "an entry name has no terminating zero";
        case packageFolderUnterminated:
            return "an entry folder has no terminating zero";
        case packageDataPastEnd:
            return "an entry's data run past the end of the file";
        case packageNoSuchEntry:
            return "no such entry";
        case packageSizeMismatch:
            return "a stored entry's packed size differs from its size";
        case packageShortStream:
            return "a compressed entry holds fewer than 4 bytes";
        case packageUnknownMethod:
            return "an entry has an unknown storage method";
        case packageShortRead:
            return "an entry's data could not be read whole";
        case packageInflateFailed:
            return "an entry's data do not inflate to its size";
    }
    return "unknown fault";
}

PackageFault CheckEntry(const PackageEntry& entry) {
    switch (entry.dwMethod) {
        case METHOD_STORED:
            return entry.dwPackedSize == entry.dwSize ? packageOk : packageSizeMismatch;
        case METHOD_MASKED_ZLIB:
            return entry.dwPackedSize >= 4 ? packageOk : packageShortStream;
        default:
            return packageUnknownMethod;
    }
}

int CPackageReader::Open(const WString& strPath, uint32_t dwStartOffset) {
    m_strPath = strPath;
    m_nCount = 0;
    m_entries.clear();
    m_dwLength = 0;
    m_scanFault = packageOk;
    m_dwScanFaultOffset = 0;
    if (!m_file.Open(strPath, CFile::modeRead))
        return 0;
    FileCloser closer(m_file);

    const uint32_t length = static_cast<uint32_t>(m_file.GetLength());
    m_dwLength = length;
    std::vector<unsigned char> readBuffer(kEntryHeaderSize);
    std::vector<unsigned char> header(kEntryHeaderSize);
    uint32_t position = dwStartOffset;
    while (position < length) {
        m_file.Seek(position, CFile::begin);
        const uint32_t got =
            m_file.Read(readBuffer.data(), std::min(kEntryHeaderSize, length - position));
        uint32_t produced = 0;
        const uint32_t consumed =
            DecodeEntryHeader(readBuffer.data(), got, header.data(), &produced);
        PackageEntry entry{};
        if (consumed == 0) {
            m_scanFault = packageBadHeader;
        } else if (!ReadField(&header[kEntryNameOffset], kEntryNameUnits, &entry.strName)) {
            m_scanFault = packageNameUnterminated;
        } else if (!ReadField(&header[kEntryFolderOffset], kEntryFolderUnits, &entry.strFolder)) {
            m_scanFault = packageFolderUnterminated;
        }
        if (m_scanFault != packageOk) {
            m_dwScanFaultOffset = position;
            break;
        }
        uint32_t* words[] = {&entry.dwTag1,      &entry.dwTag2,       &entry.dwReserved1,
                             &entry.dwReserved2, &entry.dwPackedSize, &entry.dwSize,
                             &entry.dwMethod,    &entry.dwMask};
        for (size_t i = 0; i < std::size(words); ++i)
            *words[i] = ReadWord(&header[4 * i]);
        entry.dwHeaderOffset = position;
        entry.dwDataOffset = position + consumed;
        entry.dwSpan = consumed + entry.dwPackedSize;
        m_entries.push_back(entry);
        ++m_nCount;

        // In 64 bits, so that a packed size which would wrap the offset ends the scan instead.
        const uint64_t next = uint64_t{entry.dwDataOffset} + entry.dwPackedSize;
        if (next > length) {
            m_scanFault = packageDataPastEnd;
            m_dwScanFaultOffset = position;
            break;
        }
        position = static_cast<uint32_t>(next);
    }
    m_file.Close();
    return 1;
}

int CPackageReader::FindEntry(const WString& strName) const {
    const uint32_t count = std::min<uint32_t>(m_nCount, static_cast<uint32_t>(m_entries.size()));
    for (uint32_t i = 0; i < count; ++i) {
        const PackageEntry& entry = m_entries[i];
        if (EqualsIgnoringAsciiCase(entry.strFolder + entry.strName, strName))
            return static_cast<int>(i);
    }
    return -1;
}

int CPackageReader::ExtractEntry(int nIndex, unsigned char* pDestination) {
    if (nIndex < 0 || static_cast<uint32_t>(nIndex) >= m_nCount ||
        static_cast<size_t>(nIndex) >= m_entries.size()) {
        m_extractFault = packageNoSuchEntry;
        return 0;
    }
    PackageEntry& entry = m_entries[static_cast<size_t>(nIndex)];
    m_extractFault = CheckEntry(entry);
    if (m_extractFault != packageOk)
        return 0;
    if (!m_file.Open(m_strPath, CFile::modeRead)) {
        m_extractFault = packageCannotOpen;
        return 0;
    }
    FileCloser closer(m_file);
    // Checked before allocating, so that a malformed size cannot ask for gigabytes.
    if (uint64_t{entry.dwDataOffset} + entry.dwPackedSize > m_file.GetLength()) {
        m_extractFault = packageDataPastEnd;
        return 0;
    }
    m_file.Seek(entry.dwDataOffset, CFile::begin);
    std::vector<unsigned char> data(entry.dwPackedSize);
    const uint32_t got = m_file.Read(data.data(), entry.dwPackedSize);
    m_file.Close();
    if (got != entry.dwPackedSize) {
        m_extractFault = packageShortRead;
        return 0;
    }

    if (entry.dwMethod == METHOD_STORED) {
        if (entry.dwSize != 0)
            std::memcpy(pDestination, data.data(), entry.dwSize);
        return 1;
    }
    const uint32_t word = ReadWord(data.data()) ^ entry.dwMask;
    for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>(word >> (8 * i));
    uLongf produced = entry.dwSize;
    if (uncompress(pDestination, &produced, data.data(), entry.dwPackedSize) != Z_OK) {
        m_extractFault = packageInflateFailed;
        return 0;
    }
    entry.dwSize = static_cast<uint32_t>(produced);
    return 1;
}

}  // namespace tessaly
