#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Charset.h"

namespace tavrel::build {

// The set the documents are written in: as --charset names it, else the
// library's (CHARSET in the profile) when they go to the library, else
// Windows-1252. Nothing, with the reason, for a name that is neither set or a
// --charset that differs from the library's.
std::optional<Charset> documentCharset(const std::optional<std::string>& named, bool library, std::string& error);

// Whether the arguments ask for many documents from one table (--batch).
bool asksForBatch(int argc, char** argv);

// tavrel-build --batch ROWS.csv SCRIPT ...; returns the exit status.
int runBatchCommand(int argc, char** argv, const std::string& today);

}  // namespace tavrel::build
