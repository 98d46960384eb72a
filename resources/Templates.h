#pragma once

#include "platform/ui/DialogTemplate.h"

namespace tavrel::res {

// The font of every dialog of the program.
inline constexpr ui::FontTemplate dialogFont{ "MS Sans Serif", 8 };
// The frame of the program's dialogs: a caption bar with the system menu
// around a frame that does not resize.
inline constexpr std::uint32_t dialogFrame = ui::ds::caption | ui::ds::sysMenu | ui::ds::modalFrame;

extern const ui::DialogTemplate disclaimerTemplate;  // 119
extern const ui::DialogTemplate mainMenuTemplate;    // 124
extern const ui::DialogTemplate aboutTemplate;       // 125
// The catalogue and the saved-document library.
extern const ui::DialogTemplate saveDocumentTemplate;       // 115
extern const ui::DialogTemplate displayDocumentTemplate;    // 116
extern const ui::DialogTemplate removeDocumentTemplate;     // 117
extern const ui::DialogTemplate categorySelectionTemplate;  // 121

// The question dialogs.
extern const ui::DialogTemplate textQuestionTemplate;   // 102
extern const ui::DialogTemplate yesNoTemplate;          // 103
extern const ui::DialogTemplate choice2Template;        // 104
extern const ui::DialogTemplate choice3Template;        // 105
extern const ui::DialogTemplate choice4Template;        // 106
extern const ui::DialogTemplate choice5Template;        // 107
extern const ui::DialogTemplate yesCheckTemplate;       // 108
extern const ui::DialogTemplate checks2Template;        // 109
extern const ui::DialogTemplate checks3Template;        // 110
extern const ui::DialogTemplate checks4Template;        // 111
extern const ui::DialogTemplate checks5Template;        // 112
extern const ui::DialogTemplate helpPopupTemplate;      // 118
extern const ui::DialogTemplate keyInValueTemplate;     // 120
extern const ui::DialogTemplate dateQuestionTemplate;   // 129
extern const ui::DialogTemplate reviewAnswersTemplate;  // 130

// Every template and icon of the program, for ui::useResources.
const ui::ResourceSet& programResources();

}  // namespace tavrel::res
