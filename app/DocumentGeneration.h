#pragma once

#include <string_view>

#include "library/FileSystem.h"
#include "platform/TextFile.h"

namespace tavrel {

inline constexpr std::string_view unableToCreateDocument = "TAVREL: Unable to create file";

// Writes the document of the interview just saved: the file the newest index
// line names in DOC, made from the rest of the open build script (its
// template part) and the answers, then opened with "write " and the file's
// path. The file is always created new: if it cannot be, or cannot be written
// whole, the main window says "TAVREL: Unable to create file", a file of that
// name that was there already stays as it was, a part written by us is
// removed, and no word processor is started. An index that cannot be read is
// reported in a message box that belongs to no window, and nothing is
// written. false on any failure.
bool generateDocument(TextReader& script, FileSystem& files = systemFileSystem());

}  // namespace tavrel
