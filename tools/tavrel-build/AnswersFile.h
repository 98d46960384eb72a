#pragma once

#include "engine/GivenAnswers.h"
#include "platform/TextFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::build {

// The answers of a headless interview: one "NAME=VALUE" a line, split at the
// first "=". Empty lines and comment lines (";") are ignored and the first
// line for a name counts.
class AnswersFile {
public:
    // Nothing, with the line's number in badLine, when a line has no "=".
    static std::optional<AnswersFile> parse(TextReader& file, std::size_t& badLine);

    const std::string* find(std::string_view name) const;
    // The line (from 1) of the name's answer; 0 when it was not read from a file.
    std::size_t lineOf(std::string_view name) const;
    // One more answer; an earlier one for the same name still counts.
    void add(std::string name, std::string value, std::size_t line = 0);

    // The file's answers with what its comments keep of their questions
    // (prompts, labels, the script's fingerprint); nothing of that for
    // answers given by add().
    const GivenAnswers& kept() const { return kept_; }

private:
    struct Answer {
        std::string value;
        std::size_t line;
    };
    std::map<std::string, Answer, std::less<>> answers_;
    GivenAnswers kept_;
};

}  // namespace tavrel::build
