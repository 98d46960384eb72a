// The two engine jobs an interview waits on: reading a long question part and
// merging a large template.

#include "engine/Interview.h"
#include "engine/QuestionKind.h"
#include "engine/ScriptReader.h"
#include "engine/TemplateMerge.h"
#include "platform/FileWrite.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tavrel;

// 100 questions of every kind, each with a help line, then the end marker.
std::string questionPart()
{
    std::string script = "Benchmark script\n";
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        script += "~Help for question " + n + ", long enough to look like a real help text.\n";
        switch (i % 5) {
        case 0: script += "@" + n + " A text question with a prompt of ordinary length?\n"; break;
        case 1: script += "#Y" + n + " A yes or no question with a prompt?\n"; break;
        case 2: script += "#A" + n + "/#B" + n + "/#C" + n + " Choose one of three?\nfirst\nsecond\nthird\n"; break;
        case 3: script += "^H" + n + "/^W" + n + " Set any of two boxes?\nheat\nwater\n"; break;
        case 4: script += "#if# #Y" + n + "\n#D" + n + "\n#endif\n"; break;
        }
    }
    return script + "#end control\n";
}

void readScriptOf100Questions(benchmark::State& state)
{
    const std::string script = questionPart();
    Interview interview;
    for (auto _ : state) {
        interview.resetAnswers();
        TextReader reader(script);
        int steps = 0;
        for (QuestionKind kind = readNextStep(interview, reader); kind != QK_END && kind != QK_STOP;
             kind = readNextStep(interview, reader))
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(readScriptOf100Questions)->Unit(benchmark::kMillisecond);

// About 1 MiB of template: paragraphs of text lines with references to all
// answers, section markers that hold and that do not, comments and blank lines.
std::string templateOf1MiB()
{
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i) {
        const std::string n = std::to_string(i % 25);
        text += (i % 7 == 0) ? "#Missing" + n + "\n" : "#Name" + n + "\n";
        text += "The party @" + n + " agrees to pay !" + n + " dollars ($@" + n + ") by |" + n + ".\n";
        text += "This is an ordinary line of legal text without any reference in it at all.\n";
        text += "/* a comment line that the merge drops */\n";
        text += "\n";
    }
    return text;
}

// 100 answers: 25 each of declarations, texts, amounts in words and dates.
void fillAnswers(Interview& interview)
{
    interview.resetAnswers();
    AnswerTable& table = interview.answers;
    for (int i = 0; i < 25; ++i) {
        const std::string n = std::to_string(i);
        table.appendAnswer("#Name" + n, "", "");
        table.appendAnswer("@" + n, "Prompt", "Party number " + n);
        table.appendAnswer("!" + n, "Prompt", " seven hundred fifty & no/100");
        table.appendAnswer("|" + n, "Prompt", "March 1, 1995");
    }
}

void mergeTemplateOf1MiB(benchmark::State& state)
{
    const std::string text = templateOf1MiB();
    Interview interview;
    fillAnswers(interview);
    for (auto _ : state) {
        TextReader reader(text);
        const std::string document = toDiskText(mergedText(interview, reader).value());
        benchmark::DoNotOptimize(document.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(mergeTemplateOf1MiB)->Unit(benchmark::kMillisecond);

// The same template as a file, merged into a document file, against copying
// its bytes line by line through the same file layer: the merge's own cost
// over what any program pays to read and write a megabyte.
class TemplateFile {
public:
    TemplateFile()
    {
        std::ofstream(path_, std::ios::binary) << templateOf1MiB();
    }
    ~TemplateFile()
    {
        std::filesystem::remove(path_);
        std::filesystem::remove(output_);
    }
    const std::string& path() const { return path_; }
    const std::string& output() const { return output_; }

private:
    std::string path_ = (std::filesystem::temp_directory_path() / ("tavrel-bench-" + std::to_string(getpid()) + ".bld")).string();
    std::string output_ = (std::filesystem::temp_directory_path() / ("tavrel-bench-" + std::to_string(getpid()) + ".wri")).string();
};

void mergeFileOf1MiB(benchmark::State& state)
{
    const TemplateFile files;
    Interview interview;
    fillAnswers(interview);
    for (auto _ : state) {
        std::optional<TextReader> reader = TextReader::openFile(files.path());
        const int out = ::open(files.output().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::optional<std::string> document = reader ? mergedText(interview, *reader) : std::nullopt;
        if (!document || out < 0 || !writeAll(out, toDiskText(*document)))
            state.SkipWithError("the merge failed");
        if (out >= 0)
            ::close(out);
    }
}
BENCHMARK(mergeFileOf1MiB)->Unit(benchmark::kMillisecond);

void copyFileOf1MiB(benchmark::State& state)
{
    const TemplateFile files;
    for (auto _ : state) {
        std::optional<TextReader> reader = TextReader::openFile(files.path());
        const int out = ::open(files.output().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::string copy;
        std::string line;
        while (reader && reader->readLine(line))
            copy += line;
        if (!reader || out < 0 || !writeAll(out, toDiskText(copy)))
            state.SkipWithError("the copy failed");
        if (out >= 0)
            ::close(out);
    }
}
BENCHMARK(copyFileOf1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
