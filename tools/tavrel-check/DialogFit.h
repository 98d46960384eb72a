#pragma once

#include "engine/ScriptReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::check {

// Whether a question's texts fit the controls that show them, at the
// dialogs' font and with the widths of the dialogs' own templates. Each
// answer is the finding's text, or nothing when the text fits.
std::optional<std::string> promptDoesNotFit(QuestionKind kind, std::string_view prompt);
std::optional<std::string> labelDoesNotFit(QuestionKind kind, int option, std::string_view label);
// The "KEY IN VALUE" dialog shows the question's prompt on one line of its own.
std::optional<std::string> keyInValuePromptDoesNotFit(std::string_view prompt);

}  // namespace tavrel::check
