#include "tools/pkg/package_writer.h"

#include <zlib.h>

#include <algorithm>

#include "package/entry_header.h"
#include "package/package_reader.h"
#include "tools/pkg/header_encoder.h"

namespace tessaly::pkg {

namespace {

// Keeps masks apart from the content's plain checksum.
constexpr uint32_t kMaskSalt = 0x7E55A1D3;

void PutWord(unsigned char* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutText(unsigned char* p, const WString& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        p[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        p[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
}

uint32_t Crc(uint32_t crc, const void* p, size_t n) {
    return static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(p), static_cast<uInt>(n)));
}

bool Deflate(const std::vector<unsigned char>& in, std::vector<unsigned char>* pOut) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    pOut->resize(size);
    if (compress2(pOut->data(), &size, in.data(), static_cast<uLong>(in.size()), 9) != Z_OK)
        return false;
    pOut->resize(size);
    return true;
}

}  // namespace

bool BuildPackage(const std::vector<PackInput>& inputs, uint32_t dwMethod,
                  std::vector<unsigned char>* pPackage, std::string* pError) {
    pPackage->clear();
    std::vector<uint32_t> tags;
    for (const PackInput& input : inputs) {
        const std::string name = Utf8FromWide(input.strFolder + input.strName);
        if (input.strName.empty() || input.strName.size() >= kEntryNameUnits ||
            input.strFolder.size() >= kEntryFolderUnits ||
            input.strName.find(u'\0') != WString::npos ||
            input.strFolder.find(u'\0') != WString::npos) {
            *pError = "cannot name an entry \"" + name + "\": the name must have 1 to " +
                      std::to_string(kEntryNameUnits - 1) + " units, the folder at most " +
                      std::to_string(kEntryFolderUnits - 1) + ", and neither a zero unit";
            return false;
        }
        if (input.content.size() >= UINT32_MAX) {
            *pError = "\"" + name + "\" is too large for a package";
            return false;
        }
        std::vector<unsigned char> stored = input.content;
        const uint32_t contentCrc = Crc(0, input.content.data(), input.content.size());
        const uint32_t mask = contentCrc ^ kMaskSalt;
        if (dwMethod == METHOD_MASKED_ZLIB) {
            if (!Deflate(input.content, &stored)) {
                *pError = "cannot compress \"" + name + "\"";
                return false;
            }
            PutWord(stored.data(), (stored[0] | stored[1] << 8 | stored[2] << 16 |
                                    static_cast<uint32_t>(stored[3]) << 24) ^
                                       mask);
        }

        // Tags: nonzero and distinct within the package, from the full name and the content.
        const WString fullName = input.strFolder + input.strName;
        uint32_t tag1 = Crc(contentCrc, fullName.data(), fullName.size() * 2);
        while (tag1 == 0 || std::find(tags.begin(), tags.end(), tag1) != tags.end())
            ++tag1;
        tags.push_back(tag1);
        const uint32_t tag2 = static_cast<uint32_t>(
            adler32(1, input.content.data(), static_cast<uInt>(input.content.size())));

        std::vector<unsigned char> header(kEntryHeaderSize);
        const uint32_t words[] = {tag1,
                                  tag2,
                                  0,
                                  0,
                                  static_cast<uint32_t>(stored.size()),
                                  static_cast<uint32_t>(input.content.size()),
                                  dwMethod,
                                  mask};
        for (size_t i = 0; i < std::size(words); ++i)
            PutWord(&header[4 * i], words[i]);
        PutText(&header[kEntryNameOffset], input.strName);
        PutText(&header[kEntryFolderOffset], input.strFolder);

        const std::vector<unsigned char> compressed = EncodeEntryHeader(header.data());
        if (pPackage->size() + compressed.size() + stored.size() >= UINT32_MAX) {
            *pError = "the package would reach 4 GiB";
            return false;
        }
        pPackage->insert(pPackage->end(), compressed.begin(), compressed.end());
        pPackage->insert(pPackage->end(), stored.begin(), stored.end());
    }
    return true;
}

}  // namespace tessaly::pkg
