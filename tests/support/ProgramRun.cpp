/*
 * Runs a command through the shell in a given folder, with its output sent to two files there that
 * are read back and then removed.
 */
#include "tests/support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/ScratchFolder.h"

namespace tavrel::test {

ProgramRun runInFolder(const std::filesystem::path& folder, const std::string& command)
{
    const std::string shell = "cd '" + folder.string() + "' && " + command + " >stdout.bytes 2>stderr.bytes";
    const int raw = std::system(shell.c_str());
    ProgramRun run;
    // system gives a wait status, not the exit code itself.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readBytes(folder / "stdout.bytes");
    run.err = readBytes(folder / "stderr.bytes");
    std::filesystem::remove(folder / "stdout.bytes");
    std::filesystem::remove(folder / "stderr.bytes");
    return run;
}

}  // namespace tavrel::test
