#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// A command line as the program writes it: a program name, one blank and one
// argument. The argument is everything after the first blank, taken whole:
// it is never split into words nor seen by a shell, so a path with blanks or
// shell characters arrives as it was written.
struct CommandLine {
    std::string program;
    std::optional<std::string> argument;  // nothing when no text follows the first blank
    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};
CommandLine splitCommandLine(std::string_view commandLine);

// The file name of the product's own program that a command line's program
// name stands for ("write" is tavrel-write), or nothing for any other name.
// Only these are ever started: never a program of the same name from the
// search path or the current folder.
std::optional<std::string_view> productProgramFile(std::string_view programName);

// The first of `folders` that holds an executable regular file of this name,
// as a full path.
std::optional<std::string> findProgram(std::string_view fileName, const std::vector<std::string>& folders);

// Where the product's programs are looked for, in this order: the folder of
// the running executable, then the folder the product was installed to.
std::vector<std::string> productProgramFolders();

// Starts the program with the argument, if any, and does not wait for it:
// the program runs on its own, in a session of its own, and is never left
// behind as a zombie of ours. false when it could not even be forked; a
// program that fails to run is not reported.
bool startDetached(const std::string& programPath, const std::optional<std::string>& argument);
// The same with any number of arguments, each passed as it is.
bool startDetached(const std::string& programPath, const std::vector<std::string>& arguments);

}  // namespace tavrel

namespace tavrel {

// Opens a file in the application the desktop has for its media type, the
// freedesktop way (xdg-open); false, and nothing started, when xdg-mime
// names no such application or the desktop tools are not there.
bool openWithDesktopApplication(const std::string& path, std::string_view mediaType);

}  // namespace tavrel
