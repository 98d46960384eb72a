/*
 * Turns a batch of word-processor files into PDFs by running LibreOffice once as a child process.
 * convertToPdf resolves the program through findConverter, lays out a scratch folder, writes the
 * inputs into it and hands the argument list to runWithLimit, which waits against a deadline and
 * answers with a status number. Only status 0 leads on to reading the results, which are matched
 * to the inputs by base name. A failure at any of these steps gives an empty optional and a
 * sentence in `error`, and the ScratchFolder object removes the files on the way out.
 */
#include "formats/PdfConversion.h"

#include "platform/TextFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <thread>

namespace tavrel::formats {

namespace {

// A path as a file URL, every byte outside the plain ones percent-encoded.
std::string fileUrl(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        // Unsigned, because isalnum is undefined for a negative char and the shifts below need an
        // index from 0 to 15.
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += c;
        } else {
            // The high four bits, then the low four: a space (0x20) becomes %20, and the UTF-8
            // bytes C3 A9 become %C3%A9.
            url += '%';
            url += hex[b >> 4];
            url += hex[b & 15];
        }
    }
    return url;
}

bool isExecutableFile(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to the program counts. Folders also carry the execute
    // bit, hence the test for a regular file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Removes the run's folder whatever is left in it.
struct ScratchFolder {
    // Stays empty until the folder exists, so a failed mkdtemp leaves the destructor nothing to
    // remove.
    std::string path;
    ~ScratchFolder()
    {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

// Runs the program in a process group of its own, so that on expiry the
// whole of LibreOffice (it starts a second process) is killed. Its exit
// status, -1 when it could not start, -2 when it was killed at its limit.
int runWithLimit(const std::vector<std::string>& arguments, const std::string& logPath,
                 std::chrono::milliseconds limit)
{
    // Filled before the fork: in a child of a threaded process, allocating could wait forever on a
    // lock another thread held. The pointers borrow from `arguments`, and execv needs the null at
    // the end.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // Child and parent both call setpgid, as either may run first and the group must exist before
    // kill(-child). A failed execv ends the child with 127, which the parent sees as an exit
    // status.
    if (child == 0) {
        ::setpgid(0, 0);
        // The close-on-exec flag is not passed on by dup2, so only the copies at 0, 1 and 2 reach
        // the program.
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing >= 0)
            ::dup2(nothing, 0);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(child, child);
    // The steady clock does not jump when the system time is set.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // Returns 0 while the child still runs; the loop then tests the deadline and sleeps.
        // Asking first lets a child that ended just at the limit count as finished.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            ::kill(-child, SIGKILL);  // a helper it left behind
            // Death by a signal is folded into the same number: signal 11 gives 139.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR)
            return -1;
        // The killed child is still waited for, or it would stay behind as a zombie.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string baseName(const std::string& name)
{
    // Only the last extension goes: "a.b.docx" gives "a.b", to which convertToPdf adds ".pdf" to
    // find the output.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::optional<std::string> findConverter(const std::string& program, std::string& error)
{
    const std::string name = program.empty() ? "soffice" : program;
    // As in a shell, a name with a slash is a path and is not looked up on PATH.
    if (name.find('/') != std::string::npos) {
        if (isExecutableFile(name))
            return name;
        error = "the converter " + name + " is not there; install LibreOffice (the package " +
                converterPackage + ") or name its soffice in SOFFICE";
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // For "/a:/b" the parts end at 2 and 5, and start becomes 6, past the size, which stops the
    // loop. Empty parts are skipped, not read as the current folder.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && isExecutableFile(folder + "/" + name))
            return folder + "/" + name;
        start = end + 1;
    }
    error = "LibreOffice is not installed (install the package " + std::string(converterPackage) +
            "), so no PDF can be made";
    return std::nullopt;
}

std::optional<std::vector<std::string>> convertToPdf(const PdfConverter& converter,
                                                     const std::vector<ConversionInput>& inputs, std::string& error)
{
    const std::optional<std::string> program = findConverter(converter.program, error);
    if (!program)
        return std::nullopt;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavrel-pdf-XXXXXX";
    ScratchFolder scratch;
    // mkdtemp writes the chosen name over the X's in place, so `pattern` is the real path
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        error = "no temporary folder can be made for the conversion";
        return std::nullopt;
    }
    scratch.path = pattern;
    const std::string in = scratch.path + "/in", out = scratch.path + "/out";
    ::mkdir(in.c_str(), 0700);
    ::mkdir(out.c_str(), 0700);

    // The profile option wants a URL, hence fileUrl; the output folder and the input files
    // appended below are plain paths.
    std::vector<std::string> arguments{*program,
                                       "-env:UserInstallation=" + fileUrl(scratch.path + "/profile"),
                                       "--headless",
                                       "--invisible",
                                       "--nologo",
                                       "--norestore",
                                       "--nolockcheck",
                                       "--nodefault",
                                       "--convert-to",
                                       R"(pdf:writer_pdf_Export:{"SelectPdfVersion":{"type":"long","value":"2"}})",
                                       "--outdir",
                                       out};
    for (const ConversionInput& input : inputs) {
        // A scratch file in our own folder, removed with it: no sync needed.
        const std::string path = in + "/" + input.name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(input.bytes.data(), static_cast<std::streamsize>(input.bytes.size()));
        // A failed open or write leaves the stream failed, so this one test covers both, and the
        // flush brings out errors on bytes still buffered.
        if (!file.flush()) {
            error = "the file to convert cannot be written in " + scratch.path;
            return std::nullopt;
        }
        arguments.push_back(path);
    }
    const std::string log = scratch.path + "/log";
    // Three documents with the default limits get 120000 + 3 * 5000 = 135000 ms, reported as 135
    // seconds.
    const auto limit = converter.startLimit + converter.perDocument * static_cast<long>(inputs.size());
    const int status = runWithLimit(arguments, log, limit);
    if (status == -2) {
        error = "LibreOffice did not finish within " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                " seconds and was stopped";
        return std::nullopt;
    }
    if (status != 0) {
        error = status == -1 ? "LibreOffice (" + *program + ") cannot be started"
                             : "LibreOffice (" + *program + ") failed with status " + std::to_string(status);
        return std::nullopt;
    }
    std::vector<std::string> pdfs;
    // Status 0 does not prove that each file was converted, so each output must exist and begin
    // with the PDF signature. One that does not drops the whole batch.
    for (const ConversionInput& input : inputs) {
        std::optional<std::string> pdf =
            readFileBytes(out + "/" + baseName(input.name) + ".pdf", {.sizeLimit = readLimit::document});
        if (!pdf || !pdf->starts_with("%PDF-")) {
            error = "LibreOffice made no PDF of " + input.name;
            return std::nullopt;
        }
        pdfs.push_back(std::move(*pdf));
    }
    return pdfs;
}

}  // namespace tavrel::formats
