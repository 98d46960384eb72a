#pragma once

// Files someone could plant where the program expects one of its own: each
// reader must refuse them at once, with its usual message, and leave them as
// they are.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace tavrel::test {

enum class Hostile { fifo, deviceZero, folder, danglingLink, linkLoop, hugeSparse, garbage };

struct HostileCase {
    const char* name;
    Hostile kind;
    friend void PrintTo(const HostileCase& row, std::ostream* os) { *os << row.name; }
};

// Every kind, for INSTANTIATE_TEST_SUITE_P(..., testing::ValuesIn(hostileCases), ...).
inline const HostileCase hostileCases[] = {
    {"fifo", Hostile::fifo},
    {"dev_zero", Hostile::deviceZero},  // endless bytes
    {"folder", Hostile::folder},
    {"dangling_link", Hostile::danglingLink},
    {"link_loop", Hostile::linkLoop},
    {"huge_sparse_file", Hostile::hugeSparse},  // 64 GiB that take no disk
    {"garbage", Hostile::garbage},  // a regular file: read, and judged by its reader
};

inline std::string hostileCaseName(const testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

// Bytes no product file holds: every byte value, a line far past every limit
// of a line, NULs, no line end at the end.
inline std::string garbageBytes()
{
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int c = 0; c < 256; ++c)
            bytes.push_back(static_cast<char>(c));
    bytes += std::string(100000, 'g');
    bytes += std::string("\0\0;I;\\\x1a", 7);
    return bytes;
}

// Puts the hostile thing at `path` (which must not exist yet); false when it
// cannot be made.
inline bool plantHostile(Hostile kind, const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    switch (kind) {
    case Hostile::fifo:
        return ::mkfifo(path.c_str(), 0666) == 0;
    case Hostile::deviceZero:
        fs::create_symlink("/dev/zero", path, error);
        return !error;
    case Hostile::folder:
        return fs::create_directory(path, error);
    case Hostile::danglingLink:
        fs::create_symlink(path.string() + ".nowhere", path, error);
        return !error;
    case Hostile::linkLoop:
        fs::create_symlink(path.string() + ".loop", path, error);
        fs::create_symlink(path, path.string() + ".loop", error);
        return !error;
    case Hostile::hugeSparse: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool made = fd >= 0 && ::ftruncate(fd, off_t{1} << 36) == 0;
        if (fd >= 0)
            ::close(fd);
        return made;
    }
    case Hostile::garbage: {
        std::ofstream out(path, std::ios::binary);
        out << garbageBytes();
        return static_cast<bool>(out);
    }
    }
    return false;
}

// Whether the planted thing is still there as it was planted: a reader must
// not delete or change what it refuses.
inline bool stillPlanted(Hostile kind, const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    switch (kind) {
    case Hostile::fifo: return fs::is_fifo(status);
    case Hostile::deviceZero:
    case Hostile::danglingLink:
    case Hostile::linkLoop: return fs::is_symlink(status);
    case Hostile::folder: return fs::is_directory(status);
    case Hostile::hugeSparse: return fs::is_regular_file(status) && fs::file_size(path, error) == std::uintmax_t{1} << 36;
    case Hostile::garbage: return fs::is_regular_file(status) && fs::file_size(path, error) == garbageBytes().size();
    }
    return false;
}

// Runs `probe` in a child process and gives what it returned; "hung" when it
// has not ended within the seconds, so a reader that blocks fails the test
// instead of stalling the run, and "crashed" when it did not end normally.
inline std::string withinSeconds(unsigned seconds, const std::function<std::string()>& probe)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::alarm(seconds);
        const std::string result = probe();
        const ssize_t written = ::write(out[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "hung";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "crashed: " + result;
    return result;
}

}  // namespace tavrel::test
