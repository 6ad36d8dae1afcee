// Speed of each codec pass and of a whole conversion, each beside the memory or file copy of
// the same bytes; ends with a table of ratios (pass time / copy time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "convert/save_codec.h"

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

template <void (*Pass)(unsigned char*, uint32_t)>
void BM_Pass(benchmark::State& state) {
    auto buffer = RandomBuffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Pass(buffer.data(), static_cast<uint32_t>(buffer.size()));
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

fs::path BenchFolder() {
    fs::path dir = fs::temp_directory_path() / "tessaly-bench";
    fs::create_directories(dir);
    return dir;
}

void WriteSave(const fs::path& path, size_t n) {
    auto bytes = RandomBuffer(n);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

void BM_ConvertCommand(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    WriteSave(dir / "en.dat", static_cast<size_t>(state.range(0)));
    WriteSave(dir / "tc.dat", static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        tessaly::ConvertSave((dir / "en.dat").u16string(), (dir / "tc.dat").u16string(),
                             tessaly::ConversionDirection::EnToTc);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_CopyFileTwice(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    WriteSave(dir / "en.dat", static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        fs::copy_file(dir / "en.dat", dir / "copy1", fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "en.dat", dir / "copy2", fs::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t kSizes[] = {64 << 10, 1 << 20, 64 << 20};

void PassSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes)
        b->Arg(n);
}

BENCHMARK(BM_Memcpy)->Apply(PassSizes);
BENCHMARK(BM_Pass<tessaly::DecodeSaveEn>)->Name("BM_OuterEn")->Apply(PassSizes);
BENCHMARK(BM_Pass<tessaly::DecodeSaveTc>)->Name("BM_OuterTc")->Apply(PassSizes);
BENCHMARK(BM_Pass<tessaly::ApplyInnerLayer>)->Name("BM_Inner")->Apply(PassSizes);
BENCHMARK(BM_Pass<tessaly::EncodeSaveEn>)->Name("BM_ChecksumAndOuterEn")->Apply(PassSizes);
BENCHMARK(BM_CopyFileTwice)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertCommand)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the ratios can be printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nratio of time to the copy of the same bytes (lower is faster):\n");
        for (const char* pass : {"BM_OuterEn", "BM_OuterTc", "BM_Inner", "BM_ChecksumAndOuterEn"})
            for (int64_t n : kSizes)
                Print(std::string(pass) + "/" + std::to_string(n),
                      "BM_Memcpy/" + std::to_string(n));
        Print("BM_ConvertCommand/" + std::to_string(64 << 20),
              "BM_CopyFileTwice/" + std::to_string(64 << 20));
    }

  private:
    void Print(const std::string& name, const std::string& base) const {
        const auto a = m_times.find(name);
        const auto b = m_times.find(base);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0)
            return;
        std::printf("  %-40s %8.2f\n", name.c_str(), a->second / b->second);
    }

    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchFolder(), ec);
    return 0;
}
