#pragma once

#include "engine/GivenAnswers.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::build {

// The answers of a headless interview by name: an answers file's, as the
// one reader of answers files reads it (GivenAnswers::parse), or a table
// row's.
class AnswersFile {
public:
    // Nothing, with the line and what is wrong there, when the reader refuses
    // the file. The answers of a file that names its set are converted into
    // `into`, the document's set (GivenAnswers::inSet).
    static std::optional<AnswersFile> parse(std::string_view bytes, AnswersFileFault& fault, Charset into);

    const std::string* find(std::string_view name) const;
    // The line (from 1) of the name's answer; 0 when it was not read from a file.
    std::size_t lineOf(std::string_view name) const;
    // The character of the name's answer that the document's set cannot
    // write, which kept it from being converted; nothing when there is none.
    std::optional<UnwritableCharacter> unwritableIn(std::string_view name) const;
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
        std::optional<UnwritableCharacter> unwritable;
    };
    std::map<std::string, Answer, std::less<>> answers_;
    GivenAnswers kept_;
};

}  // namespace tavrel::build
