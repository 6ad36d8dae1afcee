#include "package/package_reader.h"

#include <algorithm>
#include <cstring>

#include "package/entry_header.h"

namespace tessaly {

namespace {

// The table may take this much memory whatever the package, and this much more for each byte
// scanned: a crafted file of tiny headers (one byte can be a whole entry) then ends its scan with
// a fault instead of growing the table to a hundred times its own size.
constexpr uint64_t kTableAllowance = 1 << 20;
constexpr uint64_t kTableBytesPerFileByte = 8;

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

// The memory one more row takes in the table: the row, as much again for the room a growing
// vector keeps spare, and the two texts. An estimate that errs high.
uint64_t TableFootprint(const PackageEntry& entry) {
    return 2 * sizeof(PackageEntry) +
           (entry.strName.capacity() + entry.strFolder.capacity() + 2) * sizeof(char16_t);
}

}  // namespace

int CPackageReader::Open(const WString& strPath, uint32_t dwStartOffset) {
    m_strPath = strPath;
    m_nCount = 0;
    m_entries.clear();
    m_dwLength = 0;
    m_openKind = SpecialFile::none;
    m_scanFault = PackageFault::Ok;
    m_dwScanFaultOffset = 0;
    if (!OpenRegularFile(m_file, strPath, &m_openKind))
        return 0;
    FileCloser closer(m_file);

    const uint64_t fileLength = m_file.GetLength();
    if (fileLength > UINT32_MAX) {
        m_scanFault = PackageFault::TooLarge;
        m_file.Close();
        return 1;
    }
    const auto length = static_cast<uint32_t>(fileLength);
    m_dwLength = length;
    const uint64_t budget =
        kTableAllowance + kTableBytesPerFileByte * (length - std::min(dwStartOffset, length));
    uint64_t used = 0;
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
            m_scanFault = PackageFault::BadHeader;
        } else if (!ReadField(&header[kEntryNameOffset], kEntryNameUnits, &entry.strName)) {
            m_scanFault = PackageFault::NameUnterminated;
        } else if (!ReadField(&header[kEntryFolderOffset], kEntryFolderUnits, &entry.strFolder)) {
            m_scanFault = PackageFault::FolderUnterminated;
        } else if (used + TableFootprint(entry) > budget) {
            m_scanFault = PackageFault::TooManyEntries;
        }
        if (m_scanFault != PackageFault::Ok) {
            m_dwScanFaultOffset = position;
            break;
        }
        used += TableFootprint(entry);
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
            m_scanFault = PackageFault::DataPastEnd;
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
    unsigned char* pNext = pDestination;
    const auto copy = [&pNext](const unsigned char* pBlock, uint32_t dwLength) {
        std::memcpy(pNext, pBlock, dwLength);
        pNext += dwLength;
    };
    const UnpackResult result = StreamEntry(nIndex, copy);
    if (result.fault != PackageFault::Ok)
        return 0;
    m_entries[static_cast<size_t>(nIndex)].dwSize = result.dwProduced;
    return 1;
}

UnpackResult CPackageReader::StreamEntry(int nIndex, const ContentSink& sink) {
    const auto fail = [this](PackageFault fault) {
        m_extractFault = fault;
        return UnpackResult{fault, 0};
    };
    if (nIndex < 0 || static_cast<uint32_t>(nIndex) >= m_nCount ||
        static_cast<size_t>(nIndex) >= m_entries.size())
        return fail(PackageFault::NoSuchEntry);
    const PackageEntry& entry = m_entries[static_cast<size_t>(nIndex)];
    if (const PackageFault fault = CheckEntry(entry); fault != PackageFault::Ok)
        return fail(fault);
    if (!OpenRegularFile(m_file, m_strPath, &m_openKind))
        return fail(m_openKind == SpecialFile::none ? PackageFault::CannotOpen
                                                    : PackageFault::NotAFile);
    FileCloser closer(m_file);
    if (uint64_t{entry.dwDataOffset} + entry.dwPackedSize > m_file.GetLength())
        return fail(PackageFault::DataPastEnd);
    m_file.Seek(entry.dwDataOffset, CFile::begin);
    // The content goes on a block at a time: memory stays small whatever the entry declares.
    const UnpackResult result = UnpackEntryData(m_file, entry, entry.dwSize, sink);
    m_extractFault = result.fault;
    m_file.Close();
    return result;
}

}  // namespace tessaly
