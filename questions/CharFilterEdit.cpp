/*
 * Sorts a typed character into a class bit and lets it into the field when the mask holds that
 * bit. takeOver sets the mask, which starts at 0, and until then only control codes get through.
 */
#include "questions/CharFilterEdit.h"

#include "platform/AsciiText.h"
#include "platform/ui/Application.h"

namespace tavrel {

std::uint16_t CharFilterEdit::characterClass(unsigned char c)
{
    if (c < 32)
        return 0xFFFF;
    if (isDigit(static_cast<char>(c)) || c == '.')
        return digitsAndPoint;
    if (isAsciiLetter(static_cast<char>(c)))
        return letters;
    return otherCharacters;
}

bool CharFilterEdit::takeOver(ui::Dialog& dialog, int id, std::uint16_t mask)
{
    // The mask is in place before the field is attached and can start filtering.
    mask_ = mask;
    return attach(dialog, id);
}

void CharFilterEdit::onRefusedCharacter(unsigned char /*c*/)
{
    if (dialog()->sendCommand(id(), ui::Notify::CharRefused) != -1)
        ui::beep();
}

// With mask 1, "7" (class 1) passes, while "x" (class 2) gives 2 & 1 = 0 and is refused.
bool CharFilterEdit::acceptCharacter(unsigned char c)
{
    // Control codes pass even before a mask is set.
    if (c < 32 || (characterClass(c) & mask_) != 0)
        return true;
    onRefusedCharacter(c);
    return false;
}

}  // namespace tavrel
