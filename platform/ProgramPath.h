#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// Program paths are written the old way, with "\" between folder and file and
// perhaps a drive letter in front. Every open, create, delete and rename goes
// through one of the two conversions below. `catalogue` is the catalogue's path
// as IDXFILE gives it: the folder that holds it is the product's data folder.

// The folder that holds the catalogue, without a trailing "/": "." when the
// catalogue path names no folder, "" for the root.
std::string dataFolder(std::string_view catalogue);

// "\" becomes "/" and a leading "C:" is dropped. A path that began with "\"
// (the root of the old current drive) is taken below dataFolder(), so the
// product's own files are found wherever it is installed; native absolute and
// relative paths are used as they are. For files the program creates.
std::string nativePath(std::string_view programPath, std::string_view catalogue);

// As nativePath, but when no file exists under that name, each component is
// matched ignoring letter case, so data made on a case-insensitive file system
// still opens. For files the program reads, appends to, renames or deletes.
std::string nativePathForReading(std::string_view programPath, std::string_view catalogue);

// The catalogue's own path for reading, from IDXFILE as written: as
// nativePathForReading, but a path that begins with "\" (after a drive letter
// or not) is the catalogue's full path, never one below dataFolder(), which it
// itself defines.
std::string cataloguePathForReading(std::string_view idxFile);

// Whether the folder of the file, a program path, is dataFolder() or lies
// below it, once links and ".." are resolved.
bool liesInDataFolder(std::string_view programPath, std::string_view catalogue);

// The program path the catalogue would give a file named by a native path:
// "\" and its path below dataFolder() when it lies there, so that the
// program finds it from any working folder, else (and with no catalogue)
// its absolute native path.
std::string programPathOf(const std::string& nativeFile, std::string_view catalogue);

// The folder of a native path, without a trailing "/": "." when the path
// names no folder, "/" for a file in the root.
std::string folderOf(const std::string& nativePath);

// folder + "\" + fileName, or nothing when that would be longer than
// `capacity`: a cut path could name another file.
std::optional<std::string> composePath(std::string_view folder, std::string_view fileName,
                                       std::size_t capacity);

}  // namespace tavrel
