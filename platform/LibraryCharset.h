#pragma once

#include <optional>

#include "platform/Charset.h"

namespace tavrel {

// The set the document library is written in, as CHARSET in the profile
// names it, read at every call: Windows-1252 when the key is empty, nothing
// when it names neither set.
std::optional<Charset> libraryCharset();

}  // namespace tavrel
