#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// Saves the bytes under `nativePath` so that a crash or a kill at any moment
// leaves the old file or the new one whole: they go to a new file beside it,
// are synced, and that file is renamed over the name; then the folder is
// synced. A symbolic link at the name is replaced, never written through.
// The file keeps the mode and group of a regular file it replaces; a new one
// gets 0666 less the umask. False with a reason in `error` when it fails,
// and nothing is left behind then.
bool replaceFile(const std::string& nativePath, std::string_view bytes, std::string& error);

// Writes every byte to the open file, going on after an interrupted or short
// write; false when a write fails.
bool writeAll(int fd, std::string_view bytes);

}  // namespace tavrel
