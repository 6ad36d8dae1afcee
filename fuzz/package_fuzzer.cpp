// Fuzzes the package reader on an arbitrary file: Open, FindEntry and ExtractEntry of every entry.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "package/package_reader.h"

namespace {

// Entries claiming more than this are streamed but not extracted into a buffer of their size: the
// buffer would be the fuzzer's memory, not the reader's, which fuzz.sh's limits watch.
constexpr uint32_t kMaxExtract = 1 << 20;

const std::string& FilePath() {
    static const std::string path = "/tmp/tessaly-fuzz-" + std::to_string(::getpid()) + ".pkg";
    return path;
}

void RemoveFile() {
    ::unlink(FilePath().c_str());
}

void CheckTable(const tessaly::CPackageReader& reader) {
    if (reader.m_nCount != reader.m_entries.size())
        __builtin_trap();
    for (const tessaly::PackageEntry& e : reader.m_entries)
        if (e.dwHeaderOffset >= reader.m_dwLength || e.dwDataOffset > reader.m_dwLength ||
            e.strName.size() > 255 || e.strFolder.size() > 511)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The one scratch file of this process goes when it ends.
    std::atexit(RemoveFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const tessaly::WString path = tessaly::WideFromUtf8(FilePath());
    tessaly::CPackageReader reader;
    // A start offset inside the file first, then 0: the second Open must replace the table.
    if (reader.Open(path, static_cast<uint32_t>(size / 3)) != 1)
        __builtin_trap();
    CheckTable(reader);
    if (reader.Open(path, 0) != 1)
        __builtin_trap();
    CheckTable(reader);

    const int found = reader.FindEntry(u"dlluse.txt");
    if (found < -1 || found >= static_cast<int>(reader.m_nCount))
        __builtin_trap();
    for (uint32_t i = 0; i < reader.m_nCount && i < 64; ++i) {
        const uint32_t capacity = reader.m_entries[i].dwSize;
        // Streamed: the blocks add up to what is reported, never to more than the size.
        uint64_t total = 0;
        const tessaly::UnpackResult result = reader.StreamEntry(
            static_cast<int>(i), [&](const unsigned char*, uint32_t n) { total += n; });
        const uint32_t produced = result.dwProduced;
        const int streamed = result.fault == tessaly::PackageFault::Ok ? 1 : 0;
        if (total != produced || produced > capacity || result.fault != reader.m_extractFault ||
            (streamed == 1 && reader.m_entries[i].dwSize != capacity))
            __builtin_trap();
        if (tessaly::CheckEntry(reader.m_entries[i]) != tessaly::PackageFault::Ok) {
            if (streamed != 0 || produced != 0)
                __builtin_trap();
        }
        if (capacity > kMaxExtract)
            continue;
        // Exactly the room the entry asks for, so that any write beyond it is caught.
        std::vector<unsigned char> destination(capacity);
        const int extracted = reader.ExtractEntry(static_cast<int>(i), destination.data());
        if (extracted != streamed || (extracted == 1 && reader.m_entries[i].dwSize != produced))
            __builtin_trap();
    }
    std::vector<unsigned char> untouched(8, 0xCC);
    if (reader.ExtractEntry(static_cast<int>(reader.m_nCount), untouched.data()) != 0 ||
        reader.ExtractEntry(-1, untouched.data()) != 0 ||
        untouched != std::vector<unsigned char>(8, 0xCC))
        __builtin_trap();
    return 0;
}
