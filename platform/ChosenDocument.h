#pragma once

#include "platform/FixedText.h"

namespace tavrel {

// What a choice in the category tree leaves for the interview: the build
// script's program path, and the document's title, which captions every
// question dialog.
using ScriptPathText = FixedText<79>;
using CaptionText = FixedText<131>;

}  // namespace tavrel
