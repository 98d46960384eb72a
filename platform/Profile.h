#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// The program's one profile file and its one section.
inline constexpr std::string_view profileFileName = "NTAVREL.INI";
inline constexpr std::string_view profileSection = "NTAVRELDIR";

// The value of a key in profile-file text, or nothing when the section or the
// key is not there. Section names and keys match ignoring letter case.
std::optional<std::string> findProfileValue(std::string_view profileText, std::string_view section,
                                            std::string_view key);

// Where the profile file is: the folder $XDG_CONFIG_HOME names, or ~/.config.
// When no file of exactly that name is there, one whose name differs only in
// letter case is taken.
std::string profileFilePath();

// Reads a key of the program's section at every call, never caching and never
// writing, with "" as the default. A value longer than `capacity` is refused:
// it gives "" and is reported, since a cut path could name another file.
std::string readSetting(std::string_view key, std::size_t capacity);

// Told the key and its capacity whenever readSetting refuses a value as too
// long; the program shows it to the user. Nothing is told until one is set.
using LongSettingReporter = void (*)(std::string_view key, std::size_t capacity);
void setLongSettingReporter(LongSettingReporter reporter);

}  // namespace tavrel
