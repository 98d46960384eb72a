/*
 * Fills two stores from one reading of a headless interview's answers: a map from name to value
 * and line, which the lookups search, and the rebuilt text, from which GivenAnswers takes what the
 * comments keep.
 */
#include "tools/tavrel-build/AnswersFile.h"

#include "engine/GivenAnswers.h"

namespace tavrel::build {

std::optional<AnswersFile> AnswersFile::parse(TextReader& file, std::size_t& badLine)
{
    AnswersFile answers;
    std::string line;
    std::string text;
    // Answers are not bound by the old line limit: a text answer and its
    // name together may pass 131 characters.
    for (std::size_t number = 1; file.readWholeLine(line); ++number) {
        text += withoutLineFeed(line);
        text += '\n';
        const auto [kind, name, value] = readAnswerLine(withoutLineFeed(line));
        if (kind == AnswerLine::NoEquals) {
            badLine = number;
            return std::nullopt;
        }
        if (kind == AnswerLine::Answer)
            answers.add(std::string(name), std::string(value), number);
    }
    // This parse runs once the loop has accepted every line; when it yields nothing, kept_ stays
    // empty and the answers are returned all the same.
    if (std::optional<GivenAnswers> kept = GivenAnswers::parse(text, badLine))
        answers.kept_ = std::move(*kept);
    return answers;
}

void AnswersFile::add(std::string name, std::string value, std::size_t line)
{
    answers_.emplace(std::move(name), Answer{ std::move(value), line });
}

const std::string* AnswersFile::find(std::string_view name) const
{
    const auto it = answers_.find(name);
    return it == answers_.end() ? nullptr : &it->second.value;
}

std::size_t AnswersFile::lineOf(std::string_view name) const
{
    const auto it = answers_.find(name);
    return it == answers_.end() ? 0 : it->second.line;
}

}  // namespace tavrel::build
