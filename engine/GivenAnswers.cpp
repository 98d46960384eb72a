#include "engine/GivenAnswers.h"

#include <algorithm>

namespace tavrel {

namespace {

constexpr std::string_view scriptComment = "; Script: ";
constexpr std::string_view titleComment = "; Title: ";

// "NAME[k]" with k a single option number: the text typed for option k.
std::optional<std::pair<std::string_view, int>> keyedName(std::string_view name)
{
    if (name.size() < 4 || name.back() != ']' || name[name.size() - 3] != '[')
        return std::nullopt;
    const char digit = name[name.size() - 2];
    if (digit < '1' || digit > '5')
        return std::nullopt;
    return std::pair{name.substr(0, name.size() - 3), digit - '0'};
}

}  // namespace

const std::string* GivenAnswer::keyedFor(int k) const
{
    for (const auto& [option, text] : keyed) {
        if (option == k)
            return &text;
    }
    return nullptr;
}

const GivenAnswer* GivenAnswers::find(std::string_view name, QuestionKind kind) const
{
    for (const GivenAnswer& answer : answers_) {
        if (answer.name == name && (!answer.kind || *answer.kind == kind))
            return &answer;
    }
    return nullptr;
}

GivenAnswers GivenAnswers::keptOver(const GivenAnswers& older) const
{
    GivenAnswers kept = *this;
    for (const GivenAnswer& answer : older.answers_) {
        const bool answeredHere = std::any_of(answers_.begin(), answers_.end(), [&](const GivenAnswer& newer) {
            return newer.name == answer.name && newer.kind == answer.kind;
        });
        if (!answeredHere)
            kept.answers_.push_back(answer);
    }
    kept.script_ = older.script_;
    kept.title_ = older.title_;
    return kept;
}

std::string GivenAnswers::answersText(std::string_view script, std::string_view title) const
{
    std::string text;
    text.append(scriptComment).append(script).append("\n");
    text.append(titleComment).append(title).append("\n");
    for (const GivenAnswer& answer : answers_) {
        text.append(answer.name).append("=").append(answer.value).append("\n");
        for (const auto& [k, typed] : answer.keyed)
            text.append(answer.name).append("[").append(std::to_string(k)).append("]=").append(typed).append("\n");
    }
    return text;
}

std::optional<GivenAnswers> GivenAnswers::parse(std::string_view text, std::size_t& badLine)
{
    GivenAnswers answers;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with(scriptComment))
            answers.script_ = line.substr(scriptComment.size());
        else if (line.starts_with(titleComment))
            answers.title_ = line.substr(titleComment.size());
        if (line.empty() || isAnswersComment(line))
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            badLine = number;
            return std::nullopt;
        }
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (const auto keyed = keyedName(name)) {
            for (GivenAnswer& answer : answers.answers_) {
                if (answer.name == keyed->first && !answer.keyedFor(keyed->second))
                    answer.keyed.emplace_back(keyed->second, std::string(value));
            }
            continue;
        }
        answers.answers_.push_back({std::string(name), std::nullopt, std::string(value), {}});
    }
    return answers;
}

}  // namespace tavrel
