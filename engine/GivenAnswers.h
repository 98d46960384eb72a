#pragma once

#include "engine/QuestionKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrel {

// What the person chose for one question, as tavrel-build's answers file
// writes it: the typed text, "Yes" or "No", an option's number, the set
// boxes' numbers separated by commas, the date text.
struct GivenAnswer {
    std::string name;  // the question's name; an amount keeps its "!"
    // Nothing when the answer was read from a file, which names no kind.
    std::optional<QuestionKind> kind;
    std::string value;
    std::vector<std::pair<int, std::string>> keyed;  // text typed for a "KEY IN VALUE" option k
    // For the review of an interview, not kept in a file: the question's
    // prompt and the answer as the person sees it (labels, not numbers).
    std::string prompt;
    std::string shown;

    const std::string* keyedFor(int k) const;
};

// The answers of one interview in the order the questions were asked. The
// store rules record into it as they write the answer table, so the desktop
// program and tavrel-build keep the same record.
class GivenAnswers {
public:
    void clear() { answers_.clear(); }
    void record(GivenAnswer answer) { answers_.push_back(std::move(answer)); }

    // The answer to the question of this name and kind; an answer read from a
    // file fits a question of any kind. The first recorded wins, as the first
    // line of a name does in an answers file.
    const GivenAnswer* find(std::string_view name, QuestionKind kind) const;
    const std::vector<GivenAnswer>& inOrder() const { return answers_; }
    std::size_t size() const { return answers_.size(); }

    // These answers first, then those of `older` to questions not answered here.
    GivenAnswers keptOver(const GivenAnswers& older) const;

    // The answers file: two comment lines naming the script and the title,
    // then one NAME=VALUE a line; plain line feeds.
    std::string answersText(std::string_view script, std::string_view title) const;

    // Reads an answers file's text; the comment lines give the script and
    // title. Nothing, with the line's number in badLine, when a line has no "=".
    static std::optional<GivenAnswers> parse(std::string_view text, std::size_t& badLine);
    const std::string& script() const { return script_; }
    const std::string& title() const { return title_; }

private:
    std::vector<GivenAnswer> answers_;
    std::string script_;
    std::string title_;
};

// A line of an answers file that is a comment, not an answer.
inline bool isAnswersComment(std::string_view line) { return line.starts_with(';'); }

}  // namespace tavrel
