// SHA-256, by which the backup history names what it keeps: the published test vectors, whole
// and fed in pieces, and every way of compressing blocks against the others.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convert/history/sha256.h"
#include "convert/history/sha256_blocks.h"

namespace tessaly {
namespace {

// FIPS 180-2's examples and the empty message.
struct Vector {
    std::string message;
    const char* digest;
};

std::vector<Vector> Vectors() {
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}

TEST(Sha256, PublishedVectorsWholeAndInPieces) {
    for (const Vector& v : Vectors()) {
        const auto* p = reinterpret_cast<const unsigned char*>(v.message.data());
        SCOPED_TRACE(v.message.size());
        Sha256 whole;
        whole.Update(p, v.message.size());
        EXPECT_EQ(DigestHex(whole.Finish()), v.digest) << "whole";
        for (const size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{4099}}) {
            Sha256 hash;
            for (size_t at = 0; at < v.message.size(); at += piece)
                hash.Update(p + at, std::min(piece, v.message.size() - at));
            EXPECT_EQ(DigestHex(hash.Finish()), v.digest) << "pieces of " << piece;
        }
    }
}

#if TESSALY_SHA_EXTENSIONS
TEST(Sha256, ShaExtensionsGiveThePortableStates) {
    if (!sha256::HasShaExtensions())
        GTEST_SKIP() << "this CPU lacks the SHA extensions";
    std::mt19937 rng(7);
    for (size_t blocks = 0; blocks <= 40; ++blocks) {
        std::vector<unsigned char> data(64 * blocks);
        for (auto& b : data)
            b = static_cast<unsigned char>(rng());
        uint32_t portable[8], extensions[8];
        for (int i = 0; i < 8; ++i)
            portable[i] = extensions[i] = static_cast<uint32_t>(rng());
        sha256::PortableBlocks(portable, data.data(), blocks);
        sha256::ShaExtensionBlocks(extensions, data.data(), blocks);
        EXPECT_EQ(std::vector<uint32_t>(portable, portable + 8),
                  std::vector<uint32_t>(extensions, extensions + 8))
            << blocks << " blocks";
    }
}
#endif

}  // namespace
}  // namespace tessaly
