// Prints where the running program finds the word processor, by the rules
// tavrel starts it by; exits with 1 when it finds none.
#include <cstdio>

#include "platform/ProgramStart.h"

int main()
{
    const auto file = tavrel::productProgramFile("write");
    const auto program = file ? tavrel::findProgram(*file, tavrel::productProgramFolders()) : std::nullopt;
    if (!program)
        return 1;
    std::puts(program->c_str());
    return 0;
}
