#pragma once

#include "engine/QuestionKind.h"
#include "platform/Charset.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrel {

// A character of a kept text that the set it was read into cannot write.
struct UnwritableCharacter {
    char32_t character = 0;
    Charset charset = Charset::windows1252;  // the set it was read into
};

// What the person chose for one question, as tavrel-build's answers file
// writes it: the typed text, "Yes" or "No", an option's number, the set
// boxes' numbers separated by commas, the date text.
struct GivenAnswer {
    std::string name;  // the question's name; an amount keeps its "!"
    // Nothing when the answer was read from a file, which names no kind.
    std::optional<QuestionKind> kind;
    std::string value;
    std::vector<std::pair<int, std::string>> keyed;  // text typed for a "KEY IN VALUE" option k
    // The question's prompt, kept in the file so that a changed script is
    // noticed; empty in a file written before prompts were kept.
    std::string prompt;
    // For the review of an interview, not kept in a file: the answer as the
    // person sees it (labels, not numbers).
    std::string shown;
    // The labels of the chosen option or the set boxes, by number, and the
    // question's form ("text", "choice" ... see formWord): kept in the file
    // beside the prompt, so that an option is found again by its label.
    std::vector<std::pair<int, std::string>> labels;
    std::string form;
    std::size_t line = 0;  // the answers file's line of the answer, from 1; 0 when not read from a file
    // A character of the answer (its value, a typed text, its prompt or a
    // label) that the set it was read into cannot write. Such an answer
    // keeps its texts as the file has them and is offered for no question
    // (fitKeptAnswer).
    std::optional<UnwritableCharacter> unwritable;

    const std::string* keyedFor(int k) const;
    const std::string* labelFor(int k) const;
};

// The word an answers file names a question's form with: "text", "amount",
// "yes-no", "yes-box", "choice", "boxes" or "date". An amount is told by its
// name, so `amount` says whether the text question's name begins with "!".
std::string_view formWord(QuestionKind kind, bool amount);

// Why an answers file cannot be read: the line (from 1) and what is wrong
// there, as "an answer line needs the form NAME=VALUE".
struct AnswersFileFault {
    std::size_t line = 0;
    std::string text;
};

// One answer line of an answers file as it stands.
struct AnswersFileLine {
    std::string name;
    std::string value;
    std::size_t line = 0;  // from 1
    std::optional<UnwritableCharacter> unwritable;  // as GivenAnswer's, for the value alone
};

// The answers of one interview in the order the questions were asked. The
// store rules record into it as they write the answer table, so the desktop
// program and tavrel-build keep the same record.
class GivenAnswers {
public:
    // Empties the record for an interview whose answers are typed in `charset`.
    void clear(Charset charset)
    {
        answers_.clear();
        charset_ = charset;
    }
    void record(GivenAnswer answer) { answers_.push_back(std::move(answer)); }

    // The answer to the question of this name and kind; an answer read from a
    // file fits a question of any kind. The first recorded wins, as the first
    // line of a name does in an answers file.
    const GivenAnswer* find(std::string_view name, QuestionKind kind) const;
    const std::vector<GivenAnswer>& inOrder() const { return answers_; }
    std::size_t size() const { return answers_.size(); }

    // These answers first, then those of `older` to questions not answered here.
    GivenAnswers keptOver(const GivenAnswers& older) const;

    // The answers file: comment lines naming the script, the title, the
    // fingerprint of the script's question part and the character set of the
    // answers (when it is known), then for each answer a
    // comment line with its question's form and prompt, one with each chosen
    // option's label, and its NAME=VALUE line; plain line feeds.
    std::string answersText(std::string_view script, std::string_view title, std::string_view fingerprint) const;

    // The one reader of answers files: New from answers and tavrel-build read
    // theirs with it. One "NAME=VALUE" a line, split at the first "=", its
    // line ending in a line feed or a CR LF; empty lines and comment lines
    // (";") give no answer, and the comments give the script, the title, the
    // fingerprint and each answer's prompt and labels; the first line for a
    // name counts. A Ctrl-Z as the file's last byte marks its end, as old
    // editors leave one. Nothing, with the fault, when a line has no "=" or
    // an answer line holds what no dialog can type (a carriage return or a
    // Ctrl-Z), which would end the line or the file elsewhere.
    static std::optional<GivenAnswers> parse(std::string_view bytes, AnswersFileFault& fault);
    // Every answer line of the file read, the first of each name, the
    // "NAME[k]" lines among them, in the file's order; empty for answers
    // recorded by an interview.
    const std::vector<AnswersFileLine>& fileLines() const { return fileLines_; }
    const std::string& script() const { return script_; }
    const std::string& title() const { return title_; }
    // Empty for a file written before fingerprints were kept.
    const std::string& fingerprint() const { return fingerprint_; }
    // The set the answers are written in: the interview's, or the one the
    // file names; nothing for a file that names none (written by hand, or
    // before the set was kept), whose answers may be in either.
    std::optional<Charset> charset() const { return charset_; }

    // The answers of a file that names its set, every text of them (values,
    // typed texts, prompts, labels) converted from that set into `into`, the
    // set they are offered in; an answer holding a character `into` cannot
    // write is kept as it stands and marked (GivenAnswer::unwritable), never
    // changed. A file that names no set is taken as it stands.
    GivenAnswers inSet(Charset into) const;

private:
    std::vector<GivenAnswer> answers_;
    std::string script_;
    std::string title_;
    std::string fingerprint_;
    std::optional<Charset> charset_;
    std::vector<AnswersFileLine> fileLines_;
};

}  // namespace tavrel
