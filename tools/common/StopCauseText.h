#pragma once

#include "engine/ScriptReader.h"

#include <string>

namespace tavrel {

// Why the interview stopped without a document, in the words the tools print
// after "the interview stops: ".
std::string describe(StopCause cause);

}  // namespace tavrel
