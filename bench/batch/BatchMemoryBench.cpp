// Peak memory of tavrel-build --batch on a table of 10,000 rows and on one of
// 1,000,000, and the time of tavrel-check --variants on a script of 5,000
// nested questions. The table is read as a stream, so the two peaks should be
// within 1.5x of each other; the walk stops at its budget, within 2 s. Then
// the peak of --batch on rows whose documents each pass the 64 MiB merge
// limit, at --jobs 1, 15 and 60, against the limit: the large rows share the
// room of a few, so a thread past the first should add far less than the limit.
// Prints the figures and the ratios; a report, not a test.
//   bench_batch_memory [ROWS [LARGE_ROWS]] (the larger table, default 1000000;
//   the rows past the limit, default 120)

#include "QuietRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    int status = -1;
    long peakKiB = 0;
    double seconds = 0;
};

// Runs a program with its output thrown away; its exit status, peak resident
// size and time.
Run run(const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    const tavrel::bench::QuietRun quiet = tavrel::bench::runQuietly(args, true);
    return {quiet.status, quiet.peakKiB,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// Every row is built up to its last question, whose answer is refused, so
// the run reads and builds every row without writing a million files.
void writeTable(const fs::path& path, long rows)
{
    std::ofstream csv(path, std::ios::binary);
    csv << "@1,#Paid\r\n";
    for (long i = 1; i <= rows; ++i)
        csv << "Debtor " << i << ",maybe\r\n";
}

// 8,000 template lines of 65 references to a name of 131 characters: a
// document of 66 MiB, which the merge refuses as it passes 64 MiB.
void writeLargeRows(const fs::path& script, const fs::path& table, long rows)
{
    std::ofstream bld(script, std::ios::binary);
    bld << "@1 Name:\n#end control\n";
    std::string line;
    for (int i = 0; i < 65; ++i)
        line += "@1";
    for (int i = 0; i < 8000; ++i)
        bld << line << "\n";
    std::ofstream csv(table, std::ios::binary);
    csv << "@1\r\n";
    for (long i = 1; i <= rows; ++i) {
        const std::string number = std::to_string(i);
        csv << std::string(131 - number.size(), 'x') << number << "\r\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const long large = argc > 1 ? std::max(10001L, std::atol(argv[1])) : 1000000;
    const long largeRows = argc > 2 ? std::max(1L, std::atol(argv[2])) : 120;
    const fs::path work = fs::temp_directory_path() / ("tavrel-bench-batch-memory-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::ofstream(work / "letter.bld", std::ios::binary) << "@1 Name:\n#Paid Paid?\n#end control\nDear @1.\n";

    std::printf("tavrel-build --batch, every row built and refused at its last answer:\n");
    long peaks[2] = {};
    const long sizes[2] = {10000, large};
    for (int k = 0; k < 2; ++k) {
        const fs::path table = work / ("rows-" + std::to_string(sizes[k]) + ".csv");
        writeTable(table, sizes[k]);
        const Run r = run({TAVREL_BUILD_TOOL, "--batch", table.string(), (work / "letter.bld").string(), "--out",
                           (work / ("out-" + std::to_string(k))).string()});
        peaks[k] = r.peakKiB;
        std::printf("  %8ld rows (%6.1f MiB of table): peak %6.1f MiB in %5.2f s (exit %d)\n", sizes[k],
                    static_cast<double>(fs::file_size(table)) / (1 << 20), static_cast<double>(r.peakKiB) / 1024,
                    r.seconds, r.status);
    }
    const double ratio = static_cast<double>(peaks[1]) / static_cast<double>(peaks[0]);
    std::printf("  peak memory %ld rows / 10000 rows: %.2fx (goal at most 1.5x) %s\n", large, ratio,
                ratio <= 1.5 ? "PASS" : "MISS");

    std::string script;
    constexpr int depth = 5000;
    for (int i = 1; i <= depth; ++i)
        script += "#Q" + std::to_string(i) + " Question " + std::to_string(i) + "?\n#if# #Q" + std::to_string(i) + "\n";
    for (int i = 1; i <= depth; ++i)
        script += "#endif\n";
    script += "#end control\n";
    for (int i = 1; i <= depth; ++i)
        script += "#Q" + std::to_string(i) + "\nclause " + std::to_string(i) + "\n";
    std::ofstream(work / "deep.bld", std::ios::binary) << script;
    const Run walk = run({TAVREL_CHECK_TOOL, "--variants", (work / "deep.bld").string()});
    std::printf("tavrel-check --variants on %d nested questions: %.2f s, peak %.1f MiB (exit %d; goal under 2 s) %s\n",
                depth, walk.seconds, static_cast<double>(walk.peakKiB) / 1024, walk.status,
                walk.seconds < 2 ? "PASS" : "MISS");

    // The merge limit of tavrel-build, engine/TemplateMerge.h.
    constexpr double limitKiB = 64 * 1024;
    writeLargeRows(work / "grows.bld", work / "large.csv", largeRows);
    std::printf("tavrel-build --batch, %ld rows each past the 64 MiB merge limit:\n", largeRows);
    long peakKiB[3] = {};
    const char* const jobs[3] = {"1", "15", "60"};
    for (int k = 0; k < 3; ++k) {
        const Run r = run({TAVREL_BUILD_TOOL, "--batch", (work / "large.csv").string(), (work / "grows.bld").string(),
                           "--out", (work / ("out-large-" + std::string(jobs[k]))).string(), "--jobs", jobs[k]});
        peakKiB[k] = r.peakKiB;
        std::printf("  --jobs %-2s: peak %6.1f MiB in %5.2f s (exit %d), peak / limit %.2fx\n", jobs[k],
                    static_cast<double>(r.peakKiB) / 1024, r.seconds, r.status,
                    static_cast<double>(r.peakKiB) / limitKiB);
    }
    // What each thread past the first adds, against the limit: a thread of
    // its own merging a large row would add the limit or more.
    const double perThread = static_cast<double>(peakKiB[2] - peakKiB[0]) / 59 / limitKiB;
    std::printf("  each thread past the first, --jobs 1 to 60: %.3fx the limit (goal at most 0.1x) %s\n", perThread,
                perThread <= 0.1 ? "PASS" : "MISS");
    fs::remove_all(work);
    return 0;
}
