#pragma once

#include <memory>

#include "engine/QuestionKind.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// The dialog that asks a question of this kind, ready for doModal; nothing
// for the kinds that ask nothing (QK_END, QK_CONTINUE, QK_STOP).
std::unique_ptr<ui::Dialog> makeQuestionDialog(QuestionKind kind);

}  // namespace tavrel
