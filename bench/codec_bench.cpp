// Speed of each pass of every implementation this CPU runs, and of a whole conversion, each beside
// the memory or file copy of the same bytes; ends with the ratios and the goals they must reach.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "convert/codec/codec_dispatch.h"
#include "convert/codec/codec_reference.h"
#include "convert/conversion.h"
#include "convert/editions.h"

namespace {

namespace fs = std::filesystem;
using tessaly::WString;

std::vector<unsigned char> RandomBuffer(size_t n) {
    std::vector<unsigned char> b(n);
    std::mt19937_64 rng(42);
    for (size_t i = 0; i < n; i += 8) {
        const uint64_t v = rng();
        std::memcpy(b.data() + i, &v, std::min<size_t>(8, n - i));
    }
    return b;
}

// One pass of one implementation ("reference" for the straightforward passes).
struct PassUnderTest {
    std::string strName;
    void (*pfnRun)(const tessaly::CodecImplementation&, unsigned char*, uint32_t);
    bool bMemcpyGoal;  // whether the chosen instruction set must reach memcpy's speed
};

// Where the one-pass conversion puts the plain form.
std::vector<unsigned char>& PlainBuffer(size_t n) {
    static std::vector<unsigned char> plain;
    if (plain.size() < n)
        plain.resize(n);
    return plain;
}

const PassUnderTest kPasses[] = {
    {"OuterEn",
     [](const tessaly::CodecImplementation& c, unsigned char* p, uint32_t n) {
         c.pfnOuterPass(p, n, tessaly::FactsOf(tessaly::EDITION_EN).outer);
     },
     true},
    {"OuterTc",
     [](const tessaly::CodecImplementation& c, unsigned char* p, uint32_t n) {
         c.pfnOuterPass(p, n, tessaly::FactsOf(tessaly::EDITION_TC).outer);
     },
     true},
    {"Checksum",
     [](const tessaly::CodecImplementation& c, unsigned char* p, uint32_t n) {
         const uint16_t sum = c.pfnChecksum(p, n);
         benchmark::DoNotOptimize(sum);
     },
     true},
    {"Inner",
     [](const tessaly::CodecImplementation& c, unsigned char* p, uint32_t n) {
         c.pfnInnerPass(p, n);
     },
     true},
    // The check's pass: the middle form's sums under one edition's layer, nothing written.
    {"Sums",
     [](const tessaly::CodecImplementation& c, unsigned char* p, uint32_t n) {
         const tessaly::MiddleSums sums =
             c.pfnOuterSums(p + 4, (n - 4) / 4, 0, tessaly::FactsOf(tessaly::EDITION_EN).outer);
         benchmark::DoNotOptimize(sums);
     },
     true},
    // The conversion's one pass: it reads the buffer and writes both it and the plain form.
    {"Convert",
     [](const tessaly::CodecImplementation& c, unsigned char* p, uint32_t n) {
         const uint8_t sum = c.pfnConvertWords(p + 4, PlainBuffer(n).data(), (n - 5) / 4, 0, 0,
                                               tessaly::FactsOf(tessaly::EDITION_EN).outer,
                                               tessaly::FactsOf(tessaly::EDITION_TC).outer);
         benchmark::DoNotOptimize(sum);
     },
     false},
};

const tessaly::CodecImplementation kReference{tessaly::reference::Passes(), "reference",
                                              [] { return true; }};

void BM_Pass(benchmark::State& state, const PassUnderTest& pass,
             const tessaly::CodecImplementation& codec) {
    auto buffer = RandomBuffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        pass.pfnRun(codec, buffer.data(), static_cast<uint32_t>(buffer.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Memcpy(benchmark::State& state) {
    auto from = RandomBuffer(static_cast<size_t>(state.range(0)));
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// On tmpfs where there is one, so that the files' speed is that of memory, as for `cp`.
fs::path BenchFolder() {
    const fs::path shm = "/dev/shm";
    fs::path dir = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / "tessaly-bench";
    fs::create_directories(dir);
    return dir;
}

void WriteSave(const fs::path& path, size_t n) {
    auto bytes = RandomBuffer(n);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

// Puts back what each run finds: the old target (or none), no backup, an empty history.
void ResetFiles(const fs::path& dir, bool bTargetPresent) {
    fs::remove_all(dir / "history");
    fs::remove(dir / "tc.dat");
    fs::remove(dir / "tc.dat.bak");
    if (bTargetPresent)
        fs::copy_file(dir / "old-tc.dat", dir / "tc.dat");
    fs::create_directories(dir / "history");
}

// The whole conversion; arguments: the save's length, whether the target is there.
void BM_ConvertCommand(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    const bool present = state.range(1) != 0;
    WriteSave(dir / "en.dat", static_cast<size_t>(state.range(0)));
    WriteSave(dir / "old-tc.dat", static_cast<size_t>(state.range(0)));
    // Random saves are no whole saves: converted as after a yes.
    tessaly::ConversionQuestions yes;
    yes.convertDoubtfulSource = [](const tessaly::SaveCheck&) { return true; };
    yes.convertOverNewerTarget = [](int64_t, int64_t) { return true; };
    tessaly::ConversionSettings settings;
    settings.strHistoryFolder = (dir / "history").u16string();
    for (auto _ : state) {
        state.PauseTiming();
        ResetFiles(dir, present);
        state.ResumeTiming();
        tessaly::ConvertSave((dir / "en.dat").u16string(), (dir / "tc.dat").u16string(),
                             tessaly::ConversionDirection::EnToTc, yes, settings);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The same files made by copies, as bench/convert_vs_copy.sh's cp script makes them.
void BM_CopyScript(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    const bool present = state.range(1) != 0;
    WriteSave(dir / "en.dat", static_cast<size_t>(state.range(0)));
    WriteSave(dir / "old-tc.dat", static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ResetFiles(dir, present);
        state.ResumeTiming();
        if (present) {
            fs::copy_file(dir / "tc.dat", dir / "history" / "kept.sav");
            fs::copy_file(dir / "tc.dat", dir / "tc.dat.bak");
        }
        fs::copy_file(dir / "en.dat", dir / "tc.dat.qordata");
        fs::copy_file(dir / "tc.dat.qordata", dir / "tc.dat.new");
        fs::rename(dir / "tc.dat.new", dir / "tc.dat");
        fs::remove(dir / "tc.dat.qordata");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t kSizes[] = {1 << 20, 64 << 20};
constexpr int64_t kSaveSize = 128 << 20;

void PassSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes)
        b->Arg(n);
}

std::vector<const tessaly::CodecImplementation*> MeasuredCodecs() {
    std::vector<const tessaly::CodecImplementation*> codecs{&kReference};
    for (const auto& codec : tessaly::AllCodecImplementations())
        if (codec.pfnSupported())
            codecs.push_back(&codec);
    return codecs;
}

void RegisterBenchmarks() {
    benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Apply(PassSizes);
    for (const auto* codec : MeasuredCodecs())
        for (const auto& pass : kPasses)
            benchmark::RegisterBenchmark(
                ("BM_" + pass.strName + "/" + codec->pszName).c_str(),
                [&pass, codec](benchmark::State& state) { BM_Pass(state, pass, *codec); })
                ->Apply(PassSizes);
    for (const int64_t present : {1, 0}) {
        benchmark::RegisterBenchmark("BM_CopyScript", BM_CopyScript)
            ->Args({kSaveSize, present})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_ConvertCommand", BM_ConvertCommand)
            ->Args({kSaveSize, present})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// Keeps each run's time so the ratios can be printed after the usual table: the CPU time of the
// single-threaded passes, which other load on the machine disturbs least, and the real time of
// the file operations, which wait on the system.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] =
                    run.benchmark_name().rfind("BM_Convert", 0) == 0 ||
                            run.benchmark_name().rfind("BM_Copy", 0) == 0
                        ? run.GetAdjustedRealTime()
                        : run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        const std::string active = tessaly::ActiveCodec().pszName;
        std::printf("\ninstruction set chosen: %s\n", active.c_str());
        std::printf(
            "\nspeed of each pass relative to memcpy of the same buffer (higher is "
            "faster)\n");
        for (const auto* codec : MeasuredCodecs()) {
            for (const auto& pass : kPasses) {
                for (int64_t n : kSizes) {
                    const std::string name = "BM_" + pass.strName + "/" + codec->pszName;
                    const double goal = codec->pszName == active && pass.bMemcpyGoal
                                            ? (n == kSizes[0] ? 0.5 : 1)
                                            : 0;
                    Print(name + "/" + std::to_string(n), "BM_Memcpy/" + std::to_string(n), goal,
                          true);
                }
            }
        }
        std::printf("\nspeed of the portable passes relative to the reference passes\n");
        for (const auto& pass : kPasses)
            for (int64_t n : kSizes)
                Print("BM_" + pass.strName + "/portable/" + std::to_string(n),
                      "BM_" + pass.strName + "/reference/" + std::to_string(n), 2, true);
        std::printf(
            "\ntime of the conversion relative to copies that make the same files, target present "
            "(/1) and absent (/0), in this process (lower is faster; bench/convert_vs_copy.sh "
            "times the command itself)\n");
        for (const char* present : {"/1", "/0"})
            Print("BM_ConvertCommand/" + std::to_string(kSaveSize) + present + "/real_time",
                  "BM_CopyScript/" + std::to_string(kSaveSize) + present + "/real_time", 1.2,
                  false);
    }

  private:
    // Prints base time / name time as a speed (or name time / base time as a time ratio) with
    // the goal it must reach; a goal of 0 is none.
    void Print(const std::string& name, const std::string& base, double goal, bool speed) const {
        const auto a = m_times.find(name);
        const auto b = m_times.find(base);
        if (a == m_times.end() || b == m_times.end() || a->second <= 0 || b->second <= 0)
            return;
        const double ratio = speed ? b->second / a->second : a->second / b->second;
        if (goal <= 0) {
            std::printf("  %-36s %8.2f\n", name.c_str(), ratio);
            return;
        }
        const bool met = speed ? ratio >= goal : ratio <= goal;
        std::printf("  %-36s %8.2f   goal %s %.1f: %s\n", name.c_str(), ratio,
                    speed ? ">=" : "<=", goal, met ? "met" : "MISSED");
    }

    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchFolder(), ec);
    return 0;
}
