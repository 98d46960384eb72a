#pragma once

#include <memory>

#include "engine/QuestionKind.h"
#include "questions/QuestionDialog.h"

namespace tavrel {

// The dialog that asks a question of this kind, ready for doModal; nothing
// for the kinds that ask nothing (QK_END, QK_CONTINUE, QK_STOP).
std::unique_ptr<QuestionDialog> makeQuestionDialog(ProgramSession& session, QuestionKind kind,
                                                   const QuestionDialog::Offer& offer = {});

}  // namespace tavrel
