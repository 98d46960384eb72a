#pragma once

#include <memory>

#include "engine/QuestionKind.h"
#include "questions/QuestionDialog.h"

namespace tavrel {

// The dialog that asks the question of this kind the reader left in the
// interview, under the document's title, ready for doModal; nothing for the
// kinds that ask nothing (QK_END, QK_CONTINUE, QK_STOP).
std::unique_ptr<QuestionDialog> makeQuestionDialog(QuestionKind kind, Interview& interview, ProgramSession& session,
                                                   const QuestionDialog::Offer& offer = {});

}  // namespace tavrel
