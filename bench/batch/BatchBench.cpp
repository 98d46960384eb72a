// Documents a second from tavrel-build --batch on 10,000 rows of the bundled
// lease, on one core and on all, against running tavrel-build once per row.
// Prints medians and the ratio; a report, not a test.
//   bench_batch [REPETITIONS] [ROWS]

#include "BatchRows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tavrel::bench;

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so there is always at least one
    // timing to take the median of.
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int rows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    const int perProcessRows = std::min(rows, 300);  // enough for a steady rate
    // hardware_concurrency() may return 0 when the count is unknown; --jobs then gets 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    // The process id in the name keeps two runs of the benchmark at once out of each other's
    // files.
    const fs::path work = fs::temp_directory_path() / ("tavrel-bench-batch-" + std::to_string(getpid()));
    fs::create_directories(work / "single");
    writeRows(work / "rows.csv", rows);
    writeAnswersFiles(work / "single", perProcessRows);

    // Gives documents per second, not a time: 10,000 rows at a median of 4 s make 2,500.
    const auto batch = [&](unsigned jobs) {
        std::vector<double> times;
        for (int r = 0; r < reps; ++r) {
            // Each repetition starts without the output of the one before; the removal comes
            // before the clock starts, so it is not timed.
            fs::remove_all(work / "out");
            const auto start = std::chrono::steady_clock::now();
            const int status = run({TAVREL_BUILD_TOOL, "--batch", (work / "rows.csv").string(), script, "--out",
                                    (work / "out").string(), "--jobs", std::to_string(jobs)});
            times.push_back(seconds(start));
            if (status != 0)
                std::fprintf(stderr, "bench_batch: tavrel-build --batch ended with %d\n", status);
        }
        return rows / median(times);
    };
    const double oneCore = batch(1);
    const double allCores = batch(cores);

    // A rate can be set against the batch's although fewer rows are run here. The answers files
    // lie in the work folder, so this has to come before its removal.
    const double perProcess = perProcessRate(work / "single", perProcessRows, reps, {}, "wri");
    fs::remove_all(work);

    std::printf("batch of %d rows on one core: %.0f documents/s\n", rows, oneCore);
    std::printf("batch of %d rows on all %u cores: %.0f documents/s\n", rows, cores, allCores);
    std::printf("one process per row (%d rows): %.0f documents/s\n", perProcessRows, perProcess);
    // For example, 2,000 documents/s against 80 prints 25.0x.
    std::printf("one core against one process per row: %.1fx (goal >= 20x)\n", oneCore / perProcess);
    std::printf("all cores against one process per row: %.1fx\n", allCores / perProcess);
    return 0;
}
