// Speed of one backwater computation, of writing its report rows, and of the
// whole Calculate command from the field texts to the closed report.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "backwater/backwater.h"
#include "backwater/calculate_command.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/report_file.h"

namespace {

// The worked channel with the caller's Pa as its last member. Its values are the texts that
// ExampleWindow returns, so the direct computation and the command run the same channel.
BackwaterInput example(int Pa) {
    return {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 100.0, 3.0, 103.0, Pa};
}

void BM_computeBackwater(benchmark::State& state) {
    // The march and the result are made once, outside the timed loop, so each iteration times only
    // computeBackwater refilling the same buffers.
    auto march = std::make_unique<BackwaterMarches>();
    auto result = std::make_unique<BackwaterResult>();
    const BackwaterInput in = example(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        computeBackwater(in, *march, *result);
        // Keeping the length alive stops the compiler from dropping the computation as unused.
        benchmark::DoNotOptimize(result->length);
    }
}
// Each Arg reaches example as state.range(0), so the same channel is timed with Pa 1 and with Pa
// 15000.
BENCHMARK(BM_computeBackwater)->Arg(1)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_writeReportBody(benchmark::State& state) {
    auto march = std::make_unique<BackwaterMarches>();
    auto result = std::make_unique<BackwaterResult>();
    const BackwaterInput in = example(15000);
    // The result is computed once before the loop, so only the writing of the rows is timed.
    computeBackwater(in, *march, *result);
    ReportStream stream{std::fopen("/dev/null", "wb"), "/dev/null"};
    for (auto _ : state) {
        writeReportBody(stream, in, *result);
        // The rows are flushed in each iteration, so writing them out counts in that iteration and
        // is not deferred to the close.
        std::fflush(stream.file);
    }
    std::fclose(stream.file);
}
BENCHMARK(BM_writeReportBody)->Unit(benchmark::kMillisecond);

// The window of the worked channel: fields by control, messages dropped.
class ExampleWindow final : public DialogPort {
public:
    // pa is set from the benchmark's argument, and file is set to a new report name in each
    // iteration.
    std::string pa = "15000";
    std::string file;
    // Controls not listed read as empty text, and snprintf cuts the text to fit `size` with its
    // terminator.
    void readField(int controlId, char* buffer, int size) override {
        const char* text = "";
        switch (controlId) {
            case IDC_BSO: text = "2"; break;
            case IDC_M: case IDC_N: text = "1.5"; break;
            case IDC_Q: text = "10"; break;
            case IDC_KST: text = "30"; break;
            case IDC_ISO: text = "0.001"; break;
            case IDC_BETA: text = "1"; break;
            case IDC_L: text = "100"; break;
            case IDC_HU: text = "3"; break;
            case IDC_WSP: text = "103"; break;
            case IDC_PA: text = pa.c_str(); break;
            case IDC_FILE: text = file.c_str(); break;
            default: break;
        }
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
    }
    void writeField(int, const char*) override {}
    void showMessage(const char*, const char*) override {}
};

void BM_calculateCommand(benchmark::State& state) {
    char folder[] = "/tmp/pelvarin_bench_XXXXXX";
    // mkdtemp replaces the XXXXXX of `folder` in place with a new, unique folder name.
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ExampleWindow window;
    // The storage is static, so one instance is reused by every argument and every iteration
    // instead of living in the function's frame.
    static BackwaterRun storage;
    window.pa = std::to_string(state.range(0));
    long run = 0;
    for (auto _ : state) {
        // Each iteration gets its own report name (r0, r1, ...), so no run meets a report left by
        // an earlier one.
        window.file = std::string(folder) + "/r" + std::to_string(run++);
        benchmark::DoNotOptimize(runCalculateCommand(window, storage));
        // Removing the report, named as the field text plus ".txt", is kept out of the timing.
        state.PauseTiming();
        std::remove((window.file + ".txt").c_str());
        state.ResumeTiming();
    }
    // Removes the folder with anything still left in it.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_calculateCommand)->Arg(1)->Arg(15000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
