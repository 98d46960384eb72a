/*
 * Keeps answers by name for lookup, filled from a parsed file or one by one, with the line and any
 * unwritable character beside each value.
 */
#include "tools/tavrel-build/AnswersFile.h"

namespace tavrel::build {

std::optional<AnswersFile> AnswersFile::parse(std::string_view bytes, AnswersFileFault& fault, Charset into)
{
    const std::optional<GivenAnswers> read = GivenAnswers::parse(bytes, fault);
    if (!read)
        return std::nullopt;
    AnswersFile answers;
    answers.kept_ = read->inSet(into);
    // emplace keeps the entry already there, so of two lines for one name the first counts.
    for (const AnswersFileLine& line : answers.kept_.fileLines())
        answers.answers_.emplace(line.name, Answer{line.value, line.line, line.unwritable});
    return answers;
}

void AnswersFile::add(std::string name, std::string value, std::size_t line)
{
    answers_.emplace(std::move(name), Answer{ std::move(value), line, std::nullopt });
}

const std::string* AnswersFile::find(std::string_view name) const
{
    const auto it = answers_.find(name);
    // The pointer leads into the map's own entry and lasts only as long as this object.
    return it == answers_.end() ? nullptr : &it->second.value;
}

std::optional<UnwritableCharacter> AnswersFile::unwritableIn(std::string_view name) const
{
    const auto it = answers_.find(name);
    return it == answers_.end() ? std::nullopt : it->second.unwritable;
}

std::size_t AnswersFile::lineOf(std::string_view name) const
{
    const auto it = answers_.find(name);
    return it == answers_.end() ? 0 : it->second.line;
}

}  // namespace tavrel::build
