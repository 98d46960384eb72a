// The character filter of the amount field, on a field of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/testing/ScriptedUser.h"
#include "questions/CharFilterEdit.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

constexpr int fieldId = 100;
constexpr int fieldTemplateId = 900;

// The field comes first, and typed text goes to it without a click. OK ends the dialog on Enter
// and also serves as the control that is no text field in the last test.
const ui::ControlTemplate fieldControls[] = {
    ui::editText(fieldId, 4, 4, 100, 12, ui::cs::tabStop | ui::cs::border),
    ui::defPushButton("OK", ui::IDOK, 4, 20, 50, 14),
};
const ui::DialogTemplate fieldTemplate{
    fieldTemplateId, "Filter", 0, 0, 120, 40, ui::ds::caption | ui::ds::modalFrame, res::dialogFont, fieldControls,
};

// A dialog with one filtered field that answers each refusal with `answer`.
class FieldDialog : public ui::Dialog {
public:
    FieldDialog(std::uint16_t mask, int answer)
        : ui::Dialog(fieldTemplate, nullptr, &messages), mask_(mask), answer_(answer)
    {
    }

    bool attached = false;
    int refusals = 0;

private:
    // Runs as the dialog opens, when the field can be found by its id. The result is kept so that
    // a test can tell a filter that refused nothing from one that was never attached.
    void onOpen() override { attached = field_.takeOver(*this, fieldId, mask_); }
    // The value returned here goes back to the filter as the dialog's answer, and -1 keeps it from
    // beeping.
    int onRefused()
    {
        ++refusals;
        return answer_;
    }

    CharFilterEdit field_;
    std::uint16_t mask_;
    int answer_;

    static const ui::MessageMap<FieldDialog> messages;
};

const ui::MessageMap<FieldDialog> FieldDialog::messages = {
    { fieldId, ui::Notify::CharRefused, &FieldDialog::onRefused },
};

// The classes are bits, so a mask can combine them: 1 for digits and the point, 2 for letters, 4
// for the rest, including 127 and the bytes above it. Codes below 32 carry every bit and so match
// any mask that is not zero.
TEST(CharFilterEdit, SortsEveryCharacterIntoOneClassAndControlCodesIntoAll)
{
    struct Row {
        unsigned char c;
        std::uint16_t classes;
    };
    const Row rows[] = {
        { '0', 1 }, { '9', 1 }, { '.', 1 },
        { 'A', 2 }, { 'Z', 2 }, { 'a', 2 }, { 'z', 2 },
        { ' ', 4 }, { '/', 4 }, { ':', 4 }, { '@', 4 }, { '[', 4 }, { '`', 4 },  // neighbours of digits and letters
        { '{', 4 }, { 127, 4 }, { 0xE9, 4 }, { 0xFF, 4 },
        { 0, 0xFFFF }, { '\b', 0xFFFF }, { '\r', 0xFFFF }, { 27, 0xFFFF }, { 31, 0xFFFF },
    };
    for (const Row& row : rows)
        EXPECT_EQ(CharFilterEdit::characterClass(row.c), row.classes) << int(row.c);
}

TEST(CharFilterEdit, DropsWhatTheMaskRefusesTellsTheDialogAndBeepsUnlessTheDialogSaysNo)
{
    ui::useResources(res::programResources());
    struct Row {
        std::uint16_t mask;
        int answer;
        std::string typed;
        std::string kept;
        std::string afterBackspace;
        int refusals;
        int beeps;
    };
    // In "1a.2 $" the letter, the blank and the dollar sign are refused, which leaves "1.2" and
    // counts three. The point belongs with the digits, so the third row drops it although its mask
    // admits other punctuation.
    const Row rows[] = {
        { CharFilterEdit::digitsAndPoint, 0, "1a.2 $", "1.2", "1.", 3, 3 },
        { CharFilterEdit::letters, 0, "Ab1-c", "Abc", "Ab", 2, 2 },
        { CharFilterEdit::letters | CharFilterEdit::otherCharacters, -1, "a1 b.", "a b", "a ", 2, 0 },  // -1: no beep
        { 0, 1, "x", "", "", 1, 1 },  // no mask yet; any answer but -1 beeps
    };
    for (const Row& row : rows) {
        // A new user and a new dialog for each row start both counts at zero.
        ScriptedUser user;
        FieldDialog dialog(row.mask, row.answer);
        user.onDialog(fieldTemplateId, [&](Turn& t) {
            t.typeText(row.typed);
            EXPECT_EQ(t.dialog()->itemText(fieldId, 131), row.kept) << row.typed;
            t.press(Key::Backspace);
            EXPECT_EQ(t.dialog()->itemText(fieldId, 131), row.afterBackspace);
            // Enter presses OK and ends doModal; the counts are compared only after that.
            t.press(Key::Enter);
        });
        EXPECT_EQ(dialog.doModal(), ui::IDOK);
        EXPECT_TRUE(dialog.attached);
        EXPECT_EQ(dialog.refusals, row.refusals) << row.typed;
        EXPECT_EQ(user.beeps(), row.beeps) << row.typed;
    }
}

TEST(CharFilterEdit, TakesOverOnlyAnExistingTextField)
{
    ui::useResources(res::programResources());
    ScriptedUser user;
    FieldDialog dialog(1, 0);
    // A second filter, because the dialog's own one has already taken the field. It is tried on an
    // id the dialog does not have and then on a button.
    CharFilterEdit other;
    user.onDialog(fieldTemplateId, [&](Turn& t) {
        EXPECT_FALSE(other.takeOver(*t.dialog(), 999, 1));
        EXPECT_FALSE(other.takeOver(*t.dialog(), ui::IDOK, 1));
        t.press(Key::Enter);
    });
    dialog.doModal();
}

}  // namespace
}  // namespace tavrel
