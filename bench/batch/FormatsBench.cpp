// tavrel-build --batch to Word and PDF files, against its own baselines:
// 1,000 rows to .docx on a letterhead against the same rows to .wri, and 200
// rows to PDF in one run (one LibreOffice run for all) against one
// tavrel-build --format pdf process per document (a LibreOffice start each),
// the latter timed on a few documents and taken per document. Prints medians
// and ratios; a report, not a test.
//   bench_formats [REPETITIONS]

#include "BatchRows.h"
#include "formats/PlainTemplates.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    using namespace tavrel::bench;
    constexpr int wordRows = 1000, pdfRows = 200, singlePdfs = 4;
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path work = fs::temp_directory_path() / ("tavrel-bench-formats-" + std::to_string(getpid()));
    fs::create_directories(work / "single");
    writeRows(work / "word.csv", wordRows);
    writeRows(work / "pdf.csv", pdfRows);
    // The letterhead: the plain Word document, which holds the marker.
    const std::string letterhead = (work / "office.docx").string();
    std::ofstream(letterhead, std::ios::binary) << tavrel::formats::plainTemplate(true, false);
    writeAnswersFiles(work / "single", singlePdfs);

    const auto batch = [&](const char* rowsFile, int rows, std::vector<std::string> extra) {
        std::vector<double> times;
        for (int r = 0; r < reps; ++r) {
            fs::remove_all(work / "out");
            std::vector<std::string> args{TAVREL_BUILD_TOOL, "--batch", (work / rowsFile).string(), script, "--out",
                                          (work / "out").string()};
            args.insert(args.end(), extra.begin(), extra.end());
            const auto start = std::chrono::steady_clock::now();
            if (const int status = run(args); status != 0)
                std::fprintf(stderr, "bench_formats: tavrel-build --batch ended with %d\n", status);
            times.push_back(seconds(start));
        }
        return rows / median(times);
    };
    const double wri = batch("word.csv", wordRows, {});
    const double docx = batch("word.csv", wordRows, {"--format", "docx", "--letterhead", letterhead});
    const double pdf = batch("pdf.csv", pdfRows, {"--format", "pdf", "--letterhead", letterhead});

    const double perProcess =
        perProcessRate(work / "single", singlePdfs, reps, {"--format", "pdf", "--letterhead", letterhead}, "pdf");
    fs::remove_all(work);

    std::printf("batch of %d rows to .wri: %.0f documents/s\n", wordRows, wri);
    std::printf("batch of %d rows to .docx on a letterhead: %.0f documents/s\n", wordRows, docx);
    std::printf("docx against wri: %.2f (goal >= 0.50)\n", docx / wri);
    std::printf("batch of %d rows to PDF: %.1f documents/s\n", pdfRows, pdf);
    std::printf("one process per PDF (%d documents): %.2f documents/s\n", singlePdfs, perProcess);
    std::printf("batch PDF against one process per PDF: %.1fx (goal >= 5x)\n", pdf / perProcess);
    return 0;
}
