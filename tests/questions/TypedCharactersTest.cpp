// Every character typed into a question's field is kept as typed or refused
// by name as it is typed; nothing is replaced or cut.
#include "QuestionTest.h"

#include <ostream>
#include <string>

#include "engine/AnswerTable.h"
#include "platform/ui/Application.h"
#include "questions/ChoiceDialog.h"
#include "questions/TextQuestionDialog.h"

namespace tavrel::test {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

// Runs tables of typed and pasted texts through the text question and the key-in dialog, and
// compares the stored bytes, the note at the field and, for the text question, the beeps. Each row
// names its charset, which the fixture sets before the question is posed and puts back afterwards.
// Rows that reach a field's limit are kept apart, because the two fields hold different numbers of
// characters. The texts are written as u8 literals, whose char8_t units are turned here into the
// plain char strings the dialogs take.
std::string utf8(std::u8string_view text) { return { reinterpret_cast<const char*>(text.data()), text.size() }; }
// Repeats a piece that may be several bytes long, which the fill constructor of std::string cannot
// do; "ł" is two bytes in UTF-8.
std::string times(int n, std::string_view piece)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

// Must stay above textCases: the table copies it, and the variables of one file are initialised
// from top to bottom.
const std::string refusedL = utf8(u8"Ł cannot be written in this document (Windows-1252)");

// One run through a field. The typed and pasted texts are UTF-8 in every row, while stored is in
// the row's charset; a note also means exactly one beep.
struct TypedCase {
    const char* name;
    Charset charset;
    std::string typed;   // UTF-8
    std::string pasted;  // UTF-8, pasted after the typed text
    std::string stored;  // the bytes of the answer
    std::string note;    // the note at the field, UTF-8; empty for none
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

const auto w1252 = Charset::windows1252;
const auto utf = Charset::utf8;

// A character that cannot be written is left out and the typing goes on after it, so "Zoë
// Łukasiewicz" loses just its Ł. A paste is taken whole or not at all, and the note names the
// first character that stopped it. Literals such as "O\x92" "Brien" are split because B is a hex
// digit and would be read as part of the escape.
const TypedCase textCases[] = {
    { "typographic_kept_in_1252", w1252, utf8(u8"O’Brien – Škoda €5"), "", "O\x92" "Brien \x96 \x8Akoda \x80" "5", "" },
    { "polish_refused_in_1252", w1252, utf8(u8"Zoë Łukasiewicz"), "", "Zo\xEB ukasiewicz", refusedL },
    { "polish_kept_in_utf8", utf, utf8(u8"Zoë Łukasiewicz"), "", utf8(u8"Zoë Łukasiewicz"), "" },
    { "emoji_refused_in_1252", w1252, utf8(u8"ok 😀"), "", "ok ", utf8(u8"😀 cannot be written in this document (Windows-1252)") },
    { "emoji_kept_in_utf8", utf, utf8(u8"ok 😀"), "", utf8(u8"ok 😀"), "" },
    { "paste_with_one_unwritable_pastes_nothing", w1252, "a", utf8(u8"Łódź"), "a", refusedL },
    { "paste_of_writable_text", w1252, "a", utf8(u8"–b"), "a\x96" "b", "" },
};

// The limit counts characters, not bytes: 131 times "ł" is 262 bytes and still fits. In the last
// row 130 and 2 make 132, so neither pasted character goes in, although there is room for one.
const TypedCase answerCapacityCases[] = {
    { "132nd_character_not_taken", w1252, std::string(132, 'x'), "", std::string(131, 'x'),
      "This field holds at most 131 characters" },
    { "utf8_capacity_counts_characters", utf, times(132, utf8(u8"ł")), "", times(131, utf8(u8"ł")),
      "This field holds at most 131 characters" },
    { "paste_past_the_capacity_pastes_nothing", w1252, std::string(130, 'x'), "ab", std::string(130, 'x'),
      "This field holds at most 131 characters" },
};

class TypedCharacters : public QuestionTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    void useCharset(Charset charset)
    {
        // The charset goes both into the profile file and into the running interview, so that the
        // two agree.
        profile.write(completeProfile + "CHARSET=" + std::string(charsetName(charset)) + "\n");
        interview.charset = charset;
    }
    void TearDown() override
    {
        // This setting belongs to the ui library and not to the fixture, so it would outlast a
        // UTF-8 row and reach the next test in the same process.
        ui::setTextCharset(Charset::windows1252);
        QuestionTest::TearDown();
    }
    // Types (and pastes) the case's text into the field with the focus and
    // notes what the field says; then Continue.
    ScriptedUser::Action typeCase(std::string& note) const
    {
        const TypedCase& c = GetParam();
        // Both captures are references: the caller's note must live until doModal has returned,
        // and the parameter lives as long as the test.
        return [&c, &note](Turn& t) {
            t.typeText(c.typed);
            if (!c.pasted.empty())
                t.paste(c.pasted);
            // Read before Enter, since Enter closes the dialog.
            note = t.note();
            t.press(Key::Enter);
        };
    }
    void answerTextQuestion()
    {
        const TypedCase& c = GetParam();
        useCharset(c.charset);
        ask("@5", "Tenant's name");
        std::string note;
        ScriptedUser user;
        user.onDialog(res::IDD_TEXT_QUESTION, typeCase(note));
        TextQuestionDialog dialog(interview, session);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        EXPECT_EQ(interview.answers.findAnswer("@5")->value, c.stored);
        EXPECT_EQ(note, c.note);
        // Each row with a note has one refusal, either a single character or a whole paste, hence
        // one beep.
        EXPECT_EQ(user.beeps(), c.note.empty() ? 0 : 1);
    }
};

TEST_P(TypedCharacters, InTheTextQuestion) { answerTextQuestion(); }

// The "KEY IN VALUE" text holds 127 characters.
TEST_P(TypedCharacters, InTheKeyInValueText)
{
    const TypedCase& c = GetParam();
    useCharset(c.charset);
    ask("#a,#b", "Pet's name", { "KEY IN VALUE", "Rex" });
    std::string note;
    ScriptedUser user;
    // OK at once takes the first option, "KEY IN VALUE", so the text ends up under #a.
    user.onDialog(choiceTemplate(2), [](Turn& t) { t.click(res::IDOK); })
        .onDialog(res::IDD_KEY_IN_VALUE, typeCase(note));
    ChoiceDialog dialog(interview, session, 2);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(interview.answers.findAnswer("#a")->value, c.stored);
    EXPECT_EQ(note, c.note);
}

// These texts are far shorter than 127 characters, so both fields can run the same rows.
INSTANTIATE_TEST_SUITE_P(Cases, TypedCharacters, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer holds 131 characters.
class AnswerCapacity : public TypedCharacters {};
// A class of its own keeps these rows away from the key-in test, whose field is full at 127.
TEST_P(AnswerCapacity, InTheTextQuestion) { answerTextQuestion(); }
INSTANTIATE_TEST_SUITE_P(Cases, AnswerCapacity, ::testing::ValuesIn(answerCapacityCases),
                         [](const auto& info) { return std::string(info.param.name); });

class KeyInValueCapacity : public QuestionTest {};

TEST_F(KeyInValueCapacity, Is127Characters)
{
    ask("#a,#b", "Pet's name", { "KEY IN VALUE", "Rex" });
    std::string note;
    ScriptedUser user;
    user.onDialog(choiceTemplate(2), [](Turn& t) { t.click(res::IDOK); })
        .onDialog(res::IDD_KEY_IN_VALUE, [&](Turn& t) {
            // One more than fits: the 128th is refused with the note and the first 127 stay.
            t.typeText(std::string(128, 'k'));
            note = t.note();
            t.press(Key::Enter);
        });
    ChoiceDialog dialog(interview, session, 2);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(interview.answers.findAnswer("#a")->value, std::string(127, 'k'));
    EXPECT_EQ(note, "This field holds at most 127 characters");
}

}  // namespace
}  // namespace tavrel::test
