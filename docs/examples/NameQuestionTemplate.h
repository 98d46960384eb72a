#pragma once

#include "platform/ui/DialogTemplate.h"

namespace tavrel::example {

extern const ui::DialogTemplate nameQuestionTemplate;

// The example's resources, as resources/ProgramResources.cpp lists the
// program's own.
ui::ResourceSet exampleResources();

}  // namespace tavrel::example
