#pragma once

#include "engine/AnswerTable.h"
#include "engine/GivenAnswers.h"
#include "engine/InterviewState.h"
#include "platform/Charset.h"

namespace tavrel {

// One interview of a build script: the question the reader left for the
// dialogs, the answer table the store rules fill and the merge reads, and the
// record of the answers as they were given. Every reader step, store
// operation and merge works on the interview it is handed, so that several
// can run at once (tavrel-build builds its rows on several threads) and
// nothing of one is left for the next.
struct Interview {
    InterviewState state;
    AnswerTable answers;
    GivenAnswers givenAnswers;
    // The set of the library the document goes to: typed texts are in it,
    // and the store rules count their characters by it.
    Charset charset = Charset::windows1252;

    // Empties the table, giving it its first slots, and the record with it;
    // throws std::bad_alloc when there is no memory for the slots.
    void resetAnswers()
    {
        givenAnswers.clear(charset);
        answers.resetAnswers();
    }
    // Gives back the table's memory; the record stays for what follows the
    // interview (the answers file saved with the document).
    void releaseAnswers() { answers.releaseAnswers(); }
};

}  // namespace tavrel
