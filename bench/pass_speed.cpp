// Speed of each codec pass of the named implementations ("reference" for the straightforward
// passes; all that this CPU runs when none is named), in GB/s on buffers of 1 MiB and 64 MiB.
// Standard C++ but for node's processor clock, so that the same measurement runs natively and as
// WebAssembly under node.
// One line a measurement: implementation, pass, buffer length, GB/s.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "convert/codec/codec_dispatch.h"
#include "convert/codec/codec_reference.h"
#include "convert/editions.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

using tessaly::CodecImplementation;

const CodecImplementation kReference{tessaly::reference::Passes(), "reference",
                                     [] { return true; }};

// One pass of an implementation over a buffer.
struct Pass {
    const char* pszName;
    void (*pfnRun)(const CodecImplementation&, unsigned char*, uint32_t);
};

// Keeps the checksums, so that the compiler cannot drop the pass that makes them.
volatile uint16_t g_sink;

const Pass kPasses[] = {
    {"OuterEn",
     [](const CodecImplementation& c, unsigned char* p, uint32_t n) {
         c.pfnOuterPass(p, n, tessaly::FactsOf(tessaly::EDITION_EN).outer);
     }},
    {"OuterTc",
     [](const CodecImplementation& c, unsigned char* p, uint32_t n) {
         c.pfnOuterPass(p, n, tessaly::FactsOf(tessaly::EDITION_TC).outer);
     }},
    {"Checksum", [](const CodecImplementation& c, unsigned char* p,
                    uint32_t n) { g_sink = c.pfnChecksum(p, n); }},
    {"Inner",
     [](const CodecImplementation& c, unsigned char* p, uint32_t n) { c.pfnInnerPass(p, n); }},
};

constexpr uint32_t kLengths[] = {1u << 20, 64u << 20};
// Each measurement is the fastest of this many rounds of about kRoundSeconds each, by processor
// time: the fastest round is the one that other load on the machine disturbed least.
constexpr int kRounds = 7;
constexpr double kRoundSeconds = 0.05;

// Processor time of this process in seconds: what other load on the machine disturbs least.
double CpuSeconds() {
#if defined(__EMSCRIPTEN__)
    // Under node; clock() would count wall time there.
    return EM_ASM_DOUBLE({
        const usage = process.cpuUsage();
        return (usage.user + usage.system) / 1e6;
    });
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// GB/s of the pass over the buffer.
double Measure(const CodecImplementation& codec, const Pass& pass,
               std::vector<unsigned char>& buffer) {
    const auto dwLength = static_cast<uint32_t>(buffer.size());
    // Enough runs a round to last about kRoundSeconds, judged from a first round of ten.
    int runs = 10;
    double best = 1e30;
    for (int round = 0; round <= kRounds; ++round) {
        const double begin = CpuSeconds();
        for (int i = 0; i < runs; ++i)
            pass.pfnRun(codec, buffer.data(), dwLength);
        const double each = std::max(CpuSeconds() - begin, 1e-6) / runs;
        if (round == 0)
            runs = std::max(1, static_cast<int>(kRoundSeconds / each));
        else
            best = std::min(best, each);
    }
    return dwLength / best / 1e9;
}

std::vector<const CodecImplementation*> Chosen(int argc, char** argv) {
    std::vector<const CodecImplementation*> all{&kReference};
    for (const CodecImplementation& codec : tessaly::AllCodecImplementations())
        if (codec.pfnSupported())
            all.push_back(&codec);
    if (argc < 2)
        return all;
    std::vector<const CodecImplementation*> chosen;
    for (int i = 1; i < argc; ++i) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const CodecImplementation* c) {
            return std::strcmp(c->pszName, argv[i]) == 0;
        });
        if (found == all.end()) {
            std::fprintf(stderr, "tessaly_pass_speed: no implementation '%s' on this CPU\n",
                         argv[i]);
            return {};
        }
        chosen.push_back(*found);
    }
    return chosen;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<const CodecImplementation*> codecs = Chosen(argc, argv);
    if (codecs.empty())
        return 2;
    std::mt19937 rng(42);
    for (uint32_t length : kLengths) {
        std::vector<unsigned char> buffer(length);
        for (auto& b : buffer)
            b = static_cast<unsigned char>(rng());
        for (const CodecImplementation* codec : codecs)
            for (const Pass& pass : kPasses)
                std::printf("%s %s %u %.2f\n", codec->pszName, pass.pszName, length,
                            Measure(*codec, pass, buffer));
    }
    return 0;
}
