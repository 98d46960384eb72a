// A whole interview and merge over an arbitrary build script. The input is the
// script, optionally followed by the part separator and bytes from which every
// answer is drawn; the same bytes are then read as an answers file, by the one
// reader New from answers and tavrel-build share, and the script is run again
// through the headless builder, whose answers go through their N.ans and back.

#include "engine/AnswerFit.h"
#include "engine/AnswerStore.h"
#include "engine/Interview.h"
#include "engine/ScriptReader.h"
#include "engine/TemplateMerge.h"
#include "fuzz/FuzzFolder.h"
#include "tools/tavrel-build/AnswersFile.h"
#include "tools/tavrel-build/HeadlessInterview.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace tavrel;

namespace {

std::string typedText(FuzzedDataProvider& answers)
{
    // Sometimes a figure the amount check accepts, so the words are reached.
    if (answers.ConsumeBool())
        return std::to_string(answers.ConsumeIntegralInRange<long long>(0, 999999999999LL)) + "." +
               std::to_string(answers.ConsumeIntegralInRange(10, 99));
    return answers.ConsumeRandomLengthString(300);
}

KeyInValueResolver resolver(FuzzedDataProvider& answers)
{
    return [&answers](int, std::string_view) -> std::optional<std::string> {
        if (answers.ConsumeIntegralInRange(0, 7) == 0)
            return std::nullopt;  // the person cancels
        return answers.ConsumeRandomLengthString(300);
    };
}

void checkState(const InterviewState& state)
{
    TAVREL_FUZZ_CHECK(state.questionName.size() <= 127);
    TAVREL_FUZZ_CHECK(state.promptText.size() <= 127);
    TAVREL_FUZZ_CHECK(state.helpText.size() <= 255);
    for (const auto& label : state.choiceLabels)
        TAVREL_FUZZ_CHECK(label.size() <= 127 && label.view().find('\n') == std::string_view::npos);
}

// Returns false when the interview ends without a document.
bool ask(Interview& interview, QuestionKind kind, FuzzedDataProvider& answers)
{
    const AnswerTable& table = interview.answers;
    const int options = optionCount(kind);
    StoreOutcome outcome = StoreOutcome::Stored;
    switch (kind) {
    case QK_TEXT:
        if (isAmountQuestion(interview)) {
            const std::string name = interview.state.questionName.str();
            const int before = table.answerCount();
            outcome = storeAmount(interview, typedText(answers));
            if (outcome == StoreOutcome::Stored) {
                TAVREL_FUZZ_CHECK(table.answerCount() == before + 2);
                TAVREL_FUZZ_CHECK(table.slot(before).name == std::string_view(name).substr(0, 31));
                TAVREL_FUZZ_CHECK(table.slot(before).value.view().ends_with("/100"));
            }
            // A refused amount keeps the dialog open; the person then types another or cancels.
            return outcome == StoreOutcome::Stored || answers.ConsumeBool();
        }
        storeText(interview, typedText(answers));
        return true;
    case QK_YESNO:
        storeYesNo(interview, answers.ConsumeBool());
        return true;
    case QK_CHECK_YESNO:
        storeYesCheck(interview, answers.ConsumeBool());
        return true;
    case QK_DATE:
        storeDate(interview, answers.ConsumeRandomLengthString(64));
        return true;
    default:
        break;
    }
    if (isCheckBoxes(kind)) {
        std::array<bool, 5> boxes{};
        for (int k = 0; k < options; ++k)
            boxes[static_cast<std::size_t>(k)] = answers.ConsumeBool();
        outcome = storeCheckBoxes(interview, std::span<const bool>(boxes.data(), static_cast<std::size_t>(options)),
                                  resolver(answers));
    } else {
        // Out-of-range numbers are refused without storing anything.
        const int before = table.answerCount();
        outcome = storeChoice(interview, options, answers.ConsumeIntegralInRange(0, options + 1), resolver(answers));
        if (outcome == StoreOutcome::Invalid)
            TAVREL_FUZZ_CHECK(table.answerCount() == before);
    }
    return outcome != StoreOutcome::Cancelled;
}

void runInterview(std::string_view scriptBytes, std::string_view answerBytes)
{
    Interview interview;
    interview.resetAnswers();
    FuzzedDataProvider answers(reinterpret_cast<const std::uint8_t*>(answerBytes.data()), answerBytes.size());
    TextReader script(scriptBytes);
    for (;;) {
        const TextReader::Position before = script.mark();
        const QuestionKind kind = readNextStep(interview, script);
        checkState(interview.state);
        // Every step reads at least one line, so an interview always ends.
        TAVREL_FUZZ_CHECK(script.mark() > before || kind == QK_STOP);
        if (kind == QK_STOP)
            break;
        if (kind == QK_END) {
            const std::optional<std::string> document = mergedText(interview, script);
            TAVREL_FUZZ_CHECK(document && script.atEnd());
            TAVREL_FUZZ_CHECK(toDiskText(*document).size() >= document->size());
            break;
        }
        if (kind != QK_CONTINUE && !ask(interview, kind, answers))
            break;
    }
}

// Every answer a run took comes back unchanged through its answers file: a
// rebuild from that file writes the same document and the same file.
void checkKeptAnswers(std::string_view scriptBytes, const Interview& interview, const build::InterviewOptions& options,
                      const std::string& document)
{
    // A question whose name holds "=" or "[" (only a made-up script has one)
    // cannot be named in an answers file, which splits a line at its first
    // "=" and takes "NAME[k]" for a typed option; nor one whose name holds a
    // carriage return or a Ctrl-Z, which no answer line may hold.
    // A name asked twice (only a made-up script asks one twice) stands twice
    // in the file, of which the first counts, so such a run cannot round-trip.
    std::vector<std::string_view> names;
    for (const GivenAnswer& answer : interview.givenAnswers.inOrder()) {
        if (answer.name.find_first_of("=[\r\x1a") != std::string::npos ||
            std::find(names.begin(), names.end(), answer.name) != names.end())
            return;
        names.push_back(answer.name);
    }
    TextReader questionPart(scriptBytes);
    const std::string fingerprint = readQuestionPart(questionPart).fingerprint;
    const std::string kept = toDiskText(interview.givenAnswers.answersText("script.bld", "Title", fingerprint));
    AnswersFileFault fault;
    const std::optional<build::AnswersFile> answers = build::AnswersFile::parse(kept, fault, options.charset);
    TAVREL_FUZZ_CHECK(answers);
    // The one reader gives back every answer the writer kept, as it was.
    const std::vector<GivenAnswer>& written = interview.givenAnswers.inOrder();
    const std::vector<GivenAnswer>& read = answers->kept().inOrder();
    TAVREL_FUZZ_CHECK(read.size() == written.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        TAVREL_FUZZ_CHECK(read[i].name == written[i].name && read[i].value == written[i].value &&
                          read[i].keyed == written[i].keyed);
    // Read into the other set and back, as New from answers does after a
    // change of CHARSET, every kept text comes back as it was, or is marked
    // where that set cannot write it, never changed.
    const Charset other = options.charset == Charset::utf8 ? Charset::windows1252 : Charset::utf8;
    const GivenAnswers there = answers->kept().inSet(other);
    const GivenAnswers back = there.inSet(options.charset);
    TAVREL_FUZZ_CHECK(there.charset() == other && back.inOrder().size() == read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const GivenAnswer& a = back.inOrder()[i];
        TAVREL_FUZZ_CHECK(a.value == read[i].value && a.keyed == read[i].keyed && a.prompt == read[i].prompt &&
                          a.labels == read[i].labels);
        TAVREL_FUZZ_CHECK(there.inOrder()[i].unwritable || !a.unwritable);
    }
    TextReader script(scriptBytes);
    Interview again;
    const build::InterviewResult rebuilt = build::runHeadlessInterview(again, script, *answers, options);
    TAVREL_FUZZ_CHECK(rebuilt.status == build::exitDone && rebuilt.document == document);
    TAVREL_FUZZ_CHECK(toDiskText(again.givenAnswers.answersText("script.bld", "Title", fingerprint)) == kept);
}

void runHeadless(std::string_view scriptBytes, std::string_view answerBytes)
{
    AnswersFileFault fault;
    std::optional<build::AnswersFile> answers = build::AnswersFile::parse(answerBytes, fault, build::InterviewOptions{}.charset);
    if (!answers) {
        // A refused file names the line, which is one of its lines.
        TAVREL_FUZZ_CHECK(fault.line >= 1 && fault.line <= 1 + static_cast<std::size_t>(std::count(
                                                                    answerBytes.begin(), answerBytes.end(), '\n')));
        return;
    }
    for (const bool defaults : {false, true}) {
        TextReader script(scriptBytes);
        build::InterviewOptions options{"script.bld", "answers.txt", defaults, "March 1, 1995", {}};
        Interview interview;
        const build::InterviewResult result = build::runHeadlessInterview(interview, script, *answers, options);
        if (result.status == build::exitDone) {
            TAVREL_FUZZ_CHECK(result.message.empty());
            checkKeptAnswers(scriptBytes, interview, options, result.document);
        } else
            // A refusal is located at the script's question or, for a value
            // the document cannot hold, at the answers file's line.
            TAVREL_FUZZ_CHECK((result.message.starts_with("script.bld:") || result.message.starts_with("answers.txt:")) &&
                              result.document.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Parts parts = fuzz::splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    runInterview(parts.first, parts.second);
    runHeadless(parts.first, parts.second);
    return 0;
}
