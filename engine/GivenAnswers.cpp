/*
 * Holds the answers given in an interview and converts them to and from a text of NAME=VALUE
 * lines. Comment lines in that text carry the script, title and fingerprint, and for each answer
 * its form, prompt and chosen labels. The writer puts these notes before their answer, so the
 * parser gathers them and attaches them once all answers are read. Parsed answers have no kind,
 * and lookup lets such an answer match a question of any kind.
 */
#include "engine/GivenAnswers.h"

#include "engine/AnswerCharacters.h"

#include <algorithm>

namespace tavrel {

namespace {

// The writer and the parser share these words, so changing one makes texts already saved lose that
// information when read.
constexpr std::string_view scriptComment = "; Script: ";
constexpr std::string_view titleComment = "; Title: ";
constexpr std::string_view fingerprintComment = "; Fingerprint: ";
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

std::string GivenAnswers::answersText(std::string_view script, std::string_view title,
                                      std::string_view fingerprint) const
{
    std::string text;
    text.append(scriptComment).append(script).append("\n");
    text.append(titleComment).append(title).append("\n");
    text.append(fingerprintComment).append(fingerprint).append("\n");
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
            // Only the label with a line break is left out; the answer's other labels are still
            // written.
            if (!lineBreakIn(label).empty())
                continue;
            text.append("; ").append(answer.name).append(" ").append(optionWord).append(std::to_string(k));
            text.append("=").append(label) += '\n';
        }
        text.append(answer.name).append("=").append(answer.value).append("\n");
        // Typed texts must follow their answer's line, because the parser attaches them only to
        // answers it has already read.
        for (const auto& [k, typed] : answer.keyed)
            text.append(answer.name).append("[").append(std::to_string(k)).append("]=").append(typed).append("\n");
    }
    return text;
}

std::optional<GivenAnswers> GivenAnswers::parse(std::string_view text, std::size_t& badLine)
{
    GivenAnswers answers;
    std::vector<AnswerNote> notes;
    std::size_t number = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so badLine is the line's number in the file, from 1.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // These are tested before the notes, since a title "text=5" would otherwise read as a note
        // for an answer named "Title:". If one is repeated, the last counts.
        if (line.starts_with(scriptComment))
            answers.script_ = line.substr(scriptComment.size());
        else if (line.starts_with(titleComment))
            answers.title_ = line.substr(titleComment.size());
        else if (line.starts_with(fingerprintComment))
            answers.fingerprint_ = line.substr(fingerprintComment.size());
        else if (const std::optional<AnswerNote> note = readAnswerNote(line))
            notes.push_back(*note);
        const auto [kind, name, value] = readAnswerLine(line);
        // One bad line discards everything read so far; badLine is set only in this case.
        if (kind == AnswerLine::NoEquals) {
            badLine = number;
            return std::nullopt;
        }
        if (kind == AnswerLine::Nothing)
            continue;
        if (const auto keyed = keyedName(name)) {
            for (GivenAnswer& answer : answers.answers_) {
                // The first text for an option counts, and a text whose answer has not been read
                // yet is dropped.
                if (answer.name == keyed->first && !answer.keyedFor(keyed->second))
                    answer.keyed.emplace_back(keyed->second, std::string(value));
            }
            continue;
        }
        // No answer has a kind yet, so the kind passed here excludes nothing and the name alone
        // decides: after "A=1", a line "A=2" is ignored.
        if (!answers.find(name, QK_TEXT)) {
            GivenAnswer& answer = answers.answers_.emplace_back();
            answer.name = name;
            answer.value = value;
            answer.line = number;
        }
    }
    // A note counts for the answer of its name wherever it stands; the first
    // prompt and the first label of an option count, as the first answer does.
    for (const AnswerNote& note : notes) {
        // A note whose name belongs to no answer has no effect.
        for (GivenAnswer& answer : answers.answers_) {
            if (answer.name != note.name)
                continue;
            // Option 0 marks a form note. Form and prompt are taken together, so a second form
            // note cannot replace just one of them.
            if (note.option == 0 && answer.form.empty()) {
                answer.form = note.form;
                answer.prompt = note.text;
            } else if (note.option != 0 && !answer.labelFor(note.option)) {
                answer.labels.emplace_back(note.option, std::string(note.text));
            }
        }
    }
    return answers;
}

AnswerLine readAnswerLine(std::string_view line)
{
    if (line.empty() || line.starts_with(';'))
        return {};
    // The first "=" divides the line and nothing is trimmed: "A=b=c" gives the name "A" and the
    // value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return { AnswerLine::NoEquals, {}, {} };
    return { AnswerLine::Answer, line.substr(0, equals), line.substr(equals + 1) };
}

}  // namespace tavrel
