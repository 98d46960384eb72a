#include "engine/GivenAnswers.h"

#include "engine/AnswerCharacters.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tavrel {

namespace {

constexpr std::string_view scriptComment = "; Script: ";
constexpr std::string_view titleComment = "; Title: ";
constexpr std::string_view fingerprintComment = "; Fingerprint: ";
constexpr std::string_view charsetComment = "; Charset: ";
constexpr std::string_view optionWord = "option ";
// Each word formWord returns must be listed here, or the parser drops the note that carries it.
constexpr std::string_view forms[] = {"text", "amount", "yes-no", "yes-box", "choice", "boxes", "date"};

// What a comment line "; NAME FORM=PROMPT" or "; NAME option K=LABEL" says
// of the answer named NAME; other comments say nothing.
struct AnswerNote {
    // The views point into the text being parsed, so a note is valid only as long as that text.
    std::string_view name;
    std::string_view form;  // empty for a label
    int option = 0;
    std::string_view text;
};

std::optional<AnswerNote> readAnswerNote(std::string_view line)
{
    if (!line.starts_with("; "))
        return std::nullopt;
    line.remove_prefix(2);
    const std::size_t blank = line.find(' ');
    const std::size_t equals = line.find('=');
    // The name must end before the first "=", so a commented-out answer such as "; A=B c" is no
    // note.
    if (blank == 0 || blank == std::string_view::npos || equals == std::string_view::npos || equals < blank)
        return std::nullopt;
    AnswerNote note{line.substr(0, blank), {}, 0, line.substr(equals + 1)};
    // In "; Color option 2=Red" the name is "Color", the word "option 2" and the text "Red". The
    // text runs to the line's end and may hold further "=" signs.
    const std::string_view word = line.substr(blank + 1, equals - blank - 1);
    if (word.size() == optionWord.size() + 1 && word.starts_with(optionWord) && word.back() >= '1' &&
        word.back() <= '5') {
        note.option = word.back() - '0';
        return note;
    }
    if (std::find(std::begin(forms), std::end(forms), word) == std::end(forms))
        return std::nullopt;
    note.form = word;
    return note;
}

// What one line holds, its line break taken off: nothing to take (an empty
// line or a comment, which begins with ";"), an answer split at its first
// "=", or no "=" at all, which makes the file unreadable.
struct AnswerLine {
    enum Kind { Nothing, Answer, NoEquals } kind = Nothing;
    std::string_view name;
    std::string_view value;
};

AnswerLine readAnswerLine(std::string_view line)
{
    if (line.empty() || line.starts_with(';'))
        return {};
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {AnswerLine::NoEquals, {}, {}};
    return {AnswerLine::Answer, line.substr(0, equals), line.substr(equals + 1)};
}

// "NAME[k]" with k a single option number: the text typed for option k.
std::optional<std::pair<std::string_view, int>> keyedName(std::string_view name)
{
    // Four characters is the shortest form, as in "A[1]"; "Color[2]" gives "Color" and 2.
    if (name.size() < 4 || name.back() != ']' || name[name.size() - 3] != '[')
        return std::nullopt;
    const char digit = name[name.size() - 2];
    if (digit < '1' || digit > '5')
        return std::nullopt;
    return std::pair{name.substr(0, name.size() - 3), digit - '0'};
}

// The text in `into`, read in `from`; false, with the text left as it is and
// the character kept in `unwritable` (the first one met), when `into` cannot
// write one of its characters.
bool convertKeptText(std::string& text, Charset from, Charset into, std::optional<UnwritableCharacter>& unwritable)
{
    ConvertedText converted = convertToSet(text, into, from);
    if (!converted.text) {
        if (!unwritable)
            unwritable = UnwritableCharacter{converted.unwritable, into};
        return false;
    }
    text = std::move(*converted.text);
    return true;
}

}  // namespace

const std::string* GivenAnswer::keyedFor(int k) const
{
    // The pointer returned leads into this answer's own list and is lost when that list changes.
    for (const auto& [option, text] : keyed) {
        if (option == k)
            return &text;
    }
    return nullptr;
}

const std::string* GivenAnswer::labelFor(int k) const
{
    for (const auto& [option, label] : labels) {
        if (option == k)
            return &label;
    }
    return nullptr;
}

std::string_view formWord(QuestionKind kind, bool amount)
{
    // The amount flag matters only for a text question; kinds without a case of their own are
    // check boxes or choices.
    switch (kind) {
    case QK_TEXT:
        return amount ? "amount" : "text";
    case QK_YESNO:
        return "yes-no";
    case QK_CHECK_YESNO:
        return "yes-box";
    case QK_DATE:
        return "date";
    default:
        return isCheckBoxes(kind) ? "boxes" : "choice";
    }
}

const GivenAnswer* GivenAnswers::find(std::string_view name, QuestionKind kind) const
{
    for (const GivenAnswer& answer : answers_) {
        // An answer of another kind under the same name is passed over, and the search goes on.
        if (answer.name == name && (!answer.kind || *answer.kind == kind))
            return &answer;
    }
    return nullptr;
}

GivenAnswers GivenAnswers::keptOver(const GivenAnswers& older) const
{
    GivenAnswers kept = *this;
    for (const GivenAnswer& answer : older.answers_) {
        // Name and kind must both agree for a newer answer to replace an older one, and a missing
        // kind equals only a missing kind. Newer answers stand first, so find meets them before
        // older ones.
        const bool answeredHere = std::any_of(answers_.begin(), answers_.end(), [&](const GivenAnswer& newer) {
            return newer.name == answer.name && newer.kind == answer.kind;
        });
        if (!answeredHere)
            kept.answers_.push_back(answer);
    }
    // The script, title and fingerprint stay those of the older answers, even when newer answers
    // replace all of theirs.
    kept.script_ = older.script_;
    kept.title_ = older.title_;
    kept.fingerprint_ = older.fingerprint_;
    return kept;
}

GivenAnswers GivenAnswers::inSet(Charset into) const
{
    if (!charset_ || *charset_ == into)
        return *this;
    const Charset from = *charset_;
    GivenAnswers converted = *this;
    converted.charset_ = into;
    for (GivenAnswer& answer : converted.answers_) {
        GivenAnswer inInto = answer;
        std::optional<UnwritableCharacter> unwritable;
        convertKeptText(inInto.value, from, into, unwritable);
        convertKeptText(inInto.prompt, from, into, unwritable);
        for (auto& [k, typed] : inInto.keyed)
            convertKeptText(typed, from, into, unwritable);
        for (auto& [k, label] : inInto.labels)
            convertKeptText(label, from, into, unwritable);
        // All of the answer or none of it: a half-converted answer would mix the sets.
        if (!unwritable)
            answer = std::move(inInto);
        answer.unwritable = unwritable;
    }
    for (AnswersFileLine& line : converted.fileLines_) {
        std::string value = line.value;
        if (convertKeptText(value, from, into, line.unwritable))
            line.value = std::move(value);
    }
    return converted;
}

std::string GivenAnswers::answersText(std::string_view script, std::string_view title,
                                      std::string_view fingerprint) const
{
    std::string text;
    text.append(scriptComment).append(script).append("\n");
    text.append(titleComment).append(title).append("\n");
    text.append(fingerprintComment).append(fingerprint).append("\n");
    if (charset_)
        text.append(charsetComment).append(charsetName(*charset_)).append("\n");
    for (const GivenAnswer& answer : answers_) {
        // A name without a form (an answer read from an old file) has no note,
        // nor has a prompt or label that a line cannot hold (only a made-up
        // script has one): such an answer is taken by its number, as an old
        // file's is.
        if (!answer.form.empty() && lineBreakIn(answer.prompt).empty()) {
            text.append("; ").append(answer.name).append(" ").append(answer.form);
            text.append("=").append(answer.prompt) += '\n';
        }
        for (const auto& [k, label] : answer.labels) {
            if (!lineBreakIn(label).empty())
                continue;
            text.append("; ").append(answer.name).append(" ").append(optionWord).append(std::to_string(k));
            text.append("=").append(label) += '\n';
        }
        text.append(answer.name).append("=").append(answer.value).append("\n");
        for (const auto& [k, typed] : answer.keyed)
            text.append(answer.name).append("[").append(std::to_string(k)).append("]=").append(typed).append("\n");
    }
    return text;
}

std::optional<GivenAnswers> GivenAnswers::parse(std::string_view bytes, AnswersFileFault& fault)
{
    GivenAnswers answers;
    std::vector<AnswerNote> notes;
    std::vector<std::size_t> keyedLines;  // in fileLines_
    // The names read so far, and where each answer is, so that a file of
    // many lines is read in time that grows with its size alone.
    std::unordered_set<std::string_view> names;
    std::unordered_map<std::string_view, std::size_t> answerAt;
    if (bytes.ends_with('\x1a'))
        bytes.remove_suffix(1);
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (line.ends_with('\r') && end != std::string_view::npos)
            line.remove_suffix(1);
        if (line.starts_with(scriptComment))
            answers.script_ = line.substr(scriptComment.size());
        else if (line.starts_with(titleComment))
            answers.title_ = line.substr(titleComment.size());
        else if (line.starts_with(fingerprintComment))
            answers.fingerprint_ = line.substr(fingerprintComment.size());
        else if (line.starts_with(charsetComment))
            answers.charset_ = charsetNamed(line.substr(charsetComment.size()));
        else if (const std::optional<AnswerNote> note = readAnswerNote(line))
            notes.push_back(*note);
        const AnswerLine read = readAnswerLine(line);
        if (read.kind == AnswerLine::Nothing)
            continue;
        if (read.kind == AnswerLine::NoEquals) {
            fault = {number, "an answer line needs the form NAME=VALUE"};
            return std::nullopt;
        }
        // Read as a line break, it would make the rest of the line an answer
        // of its own; read as the end of the file, it would drop the rest.
        if (const std::string_view character = lineBreakIn(line); !character.empty()) {
            fault = {number, untypableAnswerText(read.name, character)};
            return std::nullopt;
        }
        if (!names.insert(read.name).second)
            continue;
        answers.fileLines_.push_back({std::string(read.name), std::string(read.value), number, std::nullopt});
        if (keyedName(read.name)) {
            keyedLines.push_back(answers.fileLines_.size() - 1);
            continue;
        }
        answerAt.emplace(read.name, answers.answers_.size());
        GivenAnswer& answer = answers.answers_.emplace_back();
        answer.name = read.name;
        answer.value = read.value;
        answer.line = number;
    }
    // A typed option's text and a note count for the answer of their name
    // wherever they stand; the first prompt and the first label of an option
    // count, as the first answer does.
    for (const std::size_t at : keyedLines) {
        const AnswersFileLine& typed = answers.fileLines_[at];
        const auto [name, k] = *keyedName(typed.name);
        if (const auto answer = answerAt.find(name); answer != answerAt.end())
            answers.answers_[answer->second].keyed.emplace_back(k, typed.value);
    }
    for (const AnswerNote& note : notes) {
        const auto at = answerAt.find(note.name);
        if (at == answerAt.end())
            continue;
        GivenAnswer& answer = answers.answers_[at->second];
        if (note.option == 0 && answer.form.empty()) {
            answer.form = note.form;
            answer.prompt = note.text;
        } else if (note.option != 0 && !answer.labelFor(note.option)) {
            answer.labels.emplace_back(note.option, std::string(note.text));
        }
    }
    return answers;
}

}  // namespace tavrel
