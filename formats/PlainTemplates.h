#pragma once

#include <string>

namespace tavrel::formats {

// The archive of the clean document made without a letterhead, with a
// marker paragraph: Word (docx) or OpenDocument, A4 or Letter, margins of
// 2.5 cm, DejaVu Serif at 12 points, the page number centred in the footer.
std::string plainTemplate(bool docx, bool letter);

}  // namespace tavrel::formats
