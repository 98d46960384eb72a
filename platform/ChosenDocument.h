#pragma once

#include "platform/FixedText.h"

namespace tavrel {

// What a choice in the category tree leaves for the interview: the build
// script's program path, and the document's title, which captions every
// question dialog.
using ScriptPathText = FixedText<79>;
using CaptionText = FixedText<131>;

// The document chosen last. It outlives an interview: the category dialog
// writes it before one, New from answers from the answers file, and the
// next Create offers the same document again.
struct ChosenDocument {
    ScriptPathText scriptPath;
    CaptionText dialogCaption;
};

}  // namespace tavrel
