#include "package/entry_data.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace tessaly {

namespace {

// Large enough that reading costs few calls, small enough to matter to nobody's memory.
constexpr uint32_t kBlockSize = 64 * 1024;

PackageFault CopyStored(CFile& file, uint32_t dwSize, const ContentSink& sink,
                        uint32_t* pdwProduced) {
    std::vector<unsigned char> block(std::min(kBlockSize, dwSize));
    for (uint32_t left = dwSize; left != 0;) {
        const uint32_t n = std::min(left, kBlockSize);
        if (file.Read(block.data(), n) != n)
            return PackageFault::ShortRead;
        sink(block.data(), n);
        *pdwProduced += n;
        left -= n;
    }
    return PackageFault::Ok;
}

// Ends the inflate stream on every way out.
class InflateStream {
  public:
    InflateStream() { m_bReady = inflateInit(&m_stream) == Z_OK; }
    ~InflateStream() {
        if (m_bReady)
            inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool Ready() const { return m_bReady; }
    z_stream* operator->() { return &m_stream; }
    z_stream* get() { return &m_stream; }

  private:
    z_stream m_stream{};
    bool m_bReady = false;
};

PackageFault InflateMasked(CFile& file, const PackageEntry& entry, uint32_t dwCapacity,
                           const ContentSink& sink, uint32_t* pdwProduced) {
    InflateStream stream;
    if (!stream.Ready())
        return PackageFault::InflateFailed;
    std::vector<unsigned char> in(std::min(kBlockSize, entry.dwPackedSize));
    // One byte more than the capacity is enough to see a stream that makes too much.
    const auto outSize = static_cast<uint32_t>(std::min<uint64_t>(kBlockSize, dwCapacity + 1ull));
    std::vector<unsigned char> out(outSize);
    uint32_t left = entry.dwPackedSize;
    bool bFirst = true;
    for (;;) {
        if (stream->avail_in == 0) {
            if (left == 0)
                return PackageFault::InflateFailed;  // the stored bytes end before the stream does
            const uint32_t n = std::min(left, kBlockSize);
            if (file.Read(in.data(), n) != n)
                return PackageFault::ShortRead;
            if (bFirst) {
                // CheckEntry let only streams of at least 4 bytes through, and a block holds 4.
                for (int i = 0; i < 4; ++i)
                    in[static_cast<size_t>(i)] ^=
                        static_cast<unsigned char>(entry.dwMask >> (8 * i));
                bFirst = false;
            }
            left -= n;
            stream->next_in = in.data();
            stream->avail_in = n;
        }
        stream->next_out = out.data();
        stream->avail_out = outSize;
        const int result = inflate(stream.get(), Z_NO_FLUSH);
        // Z_BUF_ERROR only says that the input ran out; anything else but progress is a fault,
        // Z_NEED_DICT included (uncompress, too, takes no dictionary).
        if (result != Z_OK && result != Z_STREAM_END &&
            !(result == Z_BUF_ERROR && stream->avail_in == 0))
            return PackageFault::InflateFailed;
        const uint32_t made = outSize - stream->avail_out;
        const uint32_t passed = std::min(made, dwCapacity - *pdwProduced);
        if (passed != 0)
            sink(out.data(), passed);
        *pdwProduced += passed;
        if (made > passed)
            return PackageFault::InflateFailed;
        // Bytes stored after the end of the stream are not looked at, as uncompress leaves them.
        if (result == Z_STREAM_END)
            return PackageFault::Ok;
    }
}

}  // namespace

UnpackResult UnpackEntryData(CFile& file, const PackageEntry& entry, uint32_t dwCapacity,
                             const ContentSink& sink) {
    UnpackResult result{PackageFault::Ok, 0};
    result.fault =
        entry.dwMethod == METHOD_STORED
            ? CopyStored(file, std::min(entry.dwSize, dwCapacity), sink, &result.dwProduced)
            : InflateMasked(file, entry, dwCapacity, sink, &result.dwProduced);
    return result;
}

}  // namespace tessaly
