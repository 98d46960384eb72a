#pragma once
// What the batch benchmarks share: rows of the bundled lease's answers as a
// CSV table, a program run without a shell, the median of timings, and the
// rate of one tavrel-build process a document they are measured against.

#include "QuietRun.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::bench {

inline const std::string script = std::string(TAVREL_SOURCE_DIR) + "/data/lists/lease.bld";

// One row of the lease's answers; the texts change with the row.
inline std::vector<std::pair<std::string, std::string>> answersOf(int i)
{
    const std::string n = std::to_string(i);
    return {{"@1", "Landlord " + n},
            {"@2", "Tenant " + n},
            {"@3", n + " Main Street, Springfield"},
            {"|4", "March 1, 1995"},
            {"#Month,#Year", i % 2 ? "1" : "2"},
            {"!5", std::to_string(700 + i % 300) + ".00"},
            {"@6", "first"},
            {"!7", std::to_string(1400 + i % 500) + ".00"},
            {"#LateFee", i % 3 ? "Yes" : "No"},
            {"!8", "50.00"},
            {"@9", "5"},
            {"#Pets", i % 2 ? "Yes" : "No"},
            {"@10", "one cat"},
            {"^Heat,^Water,^Power,^Trash", i % 4 ? "1,3" : ""},
            {"^Witness", "No"}};
}

inline std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

inline int run(const std::vector<std::string>& args) { return runQuietly(args, false).status; }

inline double seconds(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A table of `rows` rows of answers, its header first.
inline void writeRows(const std::filesystem::path& path, int rows)
{
    std::ofstream csv(path, std::ios::binary);
    const auto header = answersOf(0);
    for (std::size_t k = 0; k < header.size(); ++k)
        csv << (k ? "," : "") << csvField(header[k].first);
    csv << "\r\n";
    for (int i = 1; i <= rows; ++i) {
        const auto answers = answersOf(i);
        for (std::size_t k = 0; k < answers.size(); ++k)
            csv << (k ? "," : "") << csvField(answers[k].second);
        csv << "\r\n";
    }
}

// One answers file a row, answers-1.txt ..., for one tavrel-build a document.
inline void writeAnswersFiles(const std::filesystem::path& folder, int count)
{
    for (int i = 1; i <= count; ++i) {
        std::ofstream answers(folder / ("answers-" + std::to_string(i) + ".txt"), std::ios::binary);
        for (const auto& [name, value] : answersOf(i))
            answers << name << "=" << value << "\n";
    }
}

// Documents a second from one tavrel-build process a document: each answers
// file of writeAnswersFiles in `folder` made into row-N.`extension` with the
// options given, the median of `reps` rounds.
inline double perProcessRate(const std::filesystem::path& folder, int count, int reps,
                             const std::vector<std::string>& options, const std::string& extension)
{
    std::vector<double> times;
    for (int r = 0; r < reps; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            std::vector<std::string> args{TAVREL_BUILD_TOOL, script, (folder / ("answers-" + n + ".txt")).string()};
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), {"-o", (folder / ("row-" + n + "." + extension)).string()});
            run(args);
        }
        times.push_back(seconds(start));
    }
    return count / median(times);
}

}  // namespace tavrel::bench
