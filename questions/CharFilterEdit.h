#pragma once

#include <cstdint>

#include "platform/ui/Dialog.h"
#include "platform/ui/TextField.h"

namespace tavrel {

// A text field that lets through only the classes of characters its mask
// names. Control codes (Backspace, Enter, the clipboard keys) always pass;
// pasted text is not looked at.
class CharFilterEdit : public ui::TextField {
public:
    static constexpr std::uint16_t digitsAndPoint = 1;  // "0" to "9" and "."
    static constexpr std::uint16_t letters = 2;         // "A" to "Z" and "a" to "z"
    static constexpr std::uint16_t otherCharacters = 4; // the blank, punctuation, codes from 123 up

    // The class bits of a character; a control code has them all.
    static std::uint16_t characterClass(unsigned char c);

    // Takes over the dialog's text field; false when the dialog has none with this id.
    bool takeOver(ui::Dialog& dialog, int id, std::uint16_t mask);

protected:
    // A dropped character: the dialog hears of it, and unless it answers -1
    // the field beeps.
    virtual void onRefusedCharacter(unsigned char c);

private:
    bool acceptCharacter(unsigned char c) override;

    std::uint16_t mask_ = 0;
};

}  // namespace tavrel
