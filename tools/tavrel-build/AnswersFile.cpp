#include "tools/tavrel-build/AnswersFile.h"

namespace tavrel::build {

std::optional<AnswersFile> AnswersFile::parse(std::string_view bytes, AnswersFileFault& fault)
{
    std::optional<GivenAnswers> kept = GivenAnswers::parse(bytes, fault);
    if (!kept)
        return std::nullopt;
    AnswersFile answers;
    for (const AnswersFileLine& line : kept->fileLines())
        answers.add(line.name, line.value, line.line);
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
