#include "convert/file_steps/save_buffer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "convert/codec/save_codec.h"
#include "convert/file_steps/block_worker.h"
#include "convert/file_steps/step_group.h"
#include "convert/save_length_exception.h"
#include "platform/file_system.h"
#include "platform/large_block.h"

namespace tessaly {

namespace {

// From this length on, a save is read by two threads.
constexpr uint32_t kTwoReadersFrom = 8 << 20;

}  // namespace

void LargeBlockDeleter::operator()(unsigned char* p) const noexcept {
    FreeLargeBlock(p);
}

SaveBuffer NewSaveBuffer(uint32_t dwLength, const WString& strPath) {
    SaveBuffer buffer;
    buffer.dwLength = dwLength;
    buffer.pData.reset(static_cast<unsigned char*>(
        AllocateLargeBlock(static_cast<size_t>(uint64_t{dwLength} + kBufferSlack))));
    if (!buffer.pData)
        throw CFileException(CFileException::outOfMemory, CFileException::opRead, strPath);
    // The file is read in straight away: only the slack needs zeroing.
    std::memset(buffer.pData.get() + dwLength, 0, kBufferSlack);
    return buffer;
}

SaveBuffer ReadWholeSave(CFile& file, SaveCheck* pCheck) {
    const uint64_t length = file.GetLength();
    CheckSaveLength(file.GetFilePath(), length);
    SaveBuffer buffer = NewSaveBuffer(static_cast<uint32_t>(length), file.GetFilePath());
    const uint32_t size = buffer.dwLength;
    std::optional<CSaveCheckStream> check;
    if (pCheck)
        check.emplace(size);
    // Reads [from, to) a block at a time; with checking, each block is checked right after it
    // arrives, while it is still in the processor's cache.
    const auto read = [&](uint32_t from, uint32_t to, bool checking,
                          const CStepGroup::StopPoint& stopPoint) {
        for (uint32_t at = from; at < to;) {
            stopPoint();
            const uint32_t block = std::min(kFileBlock, to - at);
            if (file.ReadAt(buffer.data() + at, block, at) != block)
                throw CFileException(CFileException::endOfFile, CFileException::opRead,
                                     file.GetFilePath());
            if (checking && check)
                check->Take(buffer.data() + at, block);
            at += block;
        }
    };
    // A large save is read by two threads at once, the system's copying being most of the
    // work: one reads and checks the first half, the other reads the second. A failure in the
    // first half is the one reported, as a reading from the start would meet it first.
    const uint32_t half = size >= kTwoReadersFrom ? size / 2 / kFileBlock * kFileBlock : size;
    if (half == size) {
        read(0, size, true, [] {});
    } else {
        CStepGroup readers;
        readers.Start([&](const CStepGroup::StopPoint& stop) { read(0, half, true, stop); });
        readers.Start([&](const CStepGroup::StopPoint& stop) { read(half, size, false, stop); });
        readers.Join();
    }
    if (check) {
        check->Take(buffer.data() + half, size - half);
        *pCheck = check->Result();
    }
    return buffer;
}

SaveBuffer ReadWholeSave(const WString& strPath) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeRead);
    SaveBuffer buffer = ReadWholeSave(file);
    file.Close();
    return buffer;
}

}  // namespace tessaly
