#pragma once

#include "platform/Product.h"

// Texts the program shows in more than one place.
namespace tavrel::res {

// The caption of the main window and of the program's messages.
inline constexpr const char productCaption[] = "Orvane Tavrel";

#define TAVREL_NOTICE_LINE "Copyright (c) 2026 Orvane"
#define TAVREL_VERSION_LINE "Version " TAVREL_SHORT_VERSION ", " TAVREL_RELEASE_MONTH_YEAR

// The notice line at the top of the main menu and in the About box.
inline constexpr const char noticeLine[] = TAVREL_NOTICE_LINE;
inline constexpr const char versionLine[] = TAVREL_VERSION_LINE;
// Three lines separated by empty lines: caption, version, notice.
inline constexpr const char aboutText[] = "Orvane Tavrel\n\n" TAVREL_VERSION_LINE "\n\n" TAVREL_NOTICE_LINE;

#undef TAVREL_NOTICE_LINE
#undef TAVREL_VERSION_LINE

}  // namespace tavrel::res
