#pragma once

namespace tavrel {

// What the reader found next in a build script, and so which dialog the
// interview shows. The values are fixed: choice and check-box codes carry
// their number of options.
enum QuestionKind : int {
    QK_STOP = -1,
    QK_TEXT = 0,
    QK_YESNO = 1,
    QK_CHOICE2 = 2,
    QK_CHOICE3 = 3,
    QK_CHOICE4 = 4,
    QK_CHOICE5 = 5,
    QK_END = 100,
    QK_CONTINUE = 101,
    QK_CHECK_YESNO = 1001,
    QK_CHECKS2 = 1002,
    QK_CHECKS3 = 1003,
    QK_CHECKS4 = 1004,
    QK_CHECKS5 = 1005,
    QK_DATE = 2001,
};

// A choice of one among two to five options.
constexpr bool isChoice(QuestionKind kind) { return kind >= QK_CHOICE2 && kind <= QK_CHOICE5; }

// Two to five check boxes; the single yes check box is a kind of its own.
constexpr bool isCheckBoxes(QuestionKind kind) { return kind >= QK_CHECKS2 && kind <= QK_CHECKS5; }

// The number of options of a choice or check-box question, 0 for other kinds.
constexpr int optionCount(QuestionKind kind)
{
    if (isChoice(kind))
        return kind;
    if (isCheckBoxes(kind))
        return kind - QK_CHECK_YESNO + 1;
    return 0;
}

}  // namespace tavrel
