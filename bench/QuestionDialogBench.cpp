// Opening each question dialog against opening an empty QDialog, both made,
// shown and painted on the offscreen platform and then destroyed, in the
// same process. The goal: a question dialog opens within 1.2 times the empty
// dialog's time plus 5 ms.
#include "engine/Interview.h"
#include "engine/QuestionKind.h"
#include "platform/ui/Application.h"
#include "questions/QuestionDialogs.h"
#include "resources/ProgramSession.h"
#include "resources/Templates.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tavrel;

void emptyQDialog(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        dialog.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(emptyQDialog)->Unit(benchmark::kMillisecond);

// The question left in the interview state as the script reader leaves it.
void ask(InterviewState& s, const char* name, int labels)
{
    s.questionName = name;
    s.promptText = "What is the name of the party who signs this agreement as the landlord?";
    s.helpText = "The full name, as it is to appear in the document.";
    for (int k = 0; k < 5; ++k)
        s.choiceLabels[static_cast<std::size_t>(k)] = k < labels ? "Option number " + std::to_string(k + 1) : "";
}

void openQuestion(benchmark::State& state, QuestionKind kind, const char* name, int labels)
{
    Interview interview;
    interview.resetAnswers();
    ask(interview.state, name, labels);
    ProgramSession session;
    session.dialogCaption = "Residential lease";
    for (auto _ : state) {
        const std::unique_ptr<ui::Dialog> dialog = makeQuestionDialog(kind, interview, session);
        if (!dialog || !dialog->create()) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        QCoreApplication::processEvents();
        dialog->destroyWindow();
        // The window is deleted once control is back in an event loop; this
        // loop of the benchmark's is none, so the deletion is let through
        // here, or every window opened would stay and slow the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK_CAPTURE(openQuestion, text, QK_TEXT, "@1", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, amount, QK_TEXT, "!1", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, yes_no, QK_YESNO, "#Y1", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, choice2, QK_CHOICE2, "#A/#B", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, choice3, QK_CHOICE3, "#A/#B/#C", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, choice4, QK_CHOICE4, "#A/#B/#C/#D", 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, choice5, QK_CHOICE5, "#A/#B/#C/#D/#E", 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, yes_box, QK_CHECK_YESNO, "^Y1", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, checks2, QK_CHECKS2, "^A/^B", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, checks3, QK_CHECKS3, "^A/^B/^C", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, checks4, QK_CHECKS4, "^A/^B/^C/^D", 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, checks5, QK_CHECKS5, "^A/^B/^C/^D/^E", 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openQuestion, date, QK_DATE, "|1", 0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A complete profile, so that the settings check on construction shows
    // no message.
    const fs::path folder = fs::temp_directory_path() / ("tavrel-question-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "NTAVREL.INI") << "[NTAVRELDIR]\nPATH=" << folder.string() << "\nIDXFILE=" << folder.string()
                                          << "/catalogue.cat\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    {
        ui::WindowSystem windows(argc, argv);
        ui::useResources(res::programResources());
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    fs::remove_all(folder);
    return 0;
}
