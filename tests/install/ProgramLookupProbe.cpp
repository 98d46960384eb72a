// Prints where the running program finds one of the product's programs, by
// the rules tavrel starts them by: the word processor that "write" names, or
// the program file given (tavrel-help); exits with 1 when it finds none.
#include <cstdio>
#include <string_view>

#include "platform/ProgramStart.h"

int main(int argc, char** argv)
{
    const auto file = argc > 1 ? std::optional<std::string_view>(argv[1]) : tavrel::productProgramFile("write");
    const auto program = file ? tavrel::findProgram(*file, tavrel::productProgramFolders()) : std::nullopt;
    if (!program)
        return 1;
    std::puts(program->c_str());
    return 0;
}
