#pragma once

#include "platform/ui/DialogTemplate.h"

namespace tavrel::res {

// The font of every dialog of the program.
inline constexpr ui::FontTemplate dialogFont{ "MS Sans Serif", 8 };

extern const ui::DialogTemplate disclaimerTemplate;  // 119
extern const ui::DialogTemplate mainMenuTemplate;    // 124
extern const ui::DialogTemplate aboutTemplate;       // 125
// The catalogue and the saved-document library.
extern const ui::DialogTemplate saveDocumentTemplate;       // 115
extern const ui::DialogTemplate displayDocumentTemplate;    // 116
extern const ui::DialogTemplate removeDocumentTemplate;     // 117
extern const ui::DialogTemplate categorySelectionTemplate;  // 121

// Every template and icon of the program, for ui::useResources.
const ui::ResourceSet& programResources();

}  // namespace tavrel::res
