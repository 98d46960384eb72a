#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tavrel::fuzz {

namespace fs = std::filesystem;

// A folder of this process's own under the temporary folder, made empty once
// and kept for every input; parallel jobs each get their own. The harnesses
// that touch files work only inside it.
inline const fs::path& scratchFolder(std::string_view harness)
{
    static const fs::path folder = [&] {
        fs::path path = fs::temp_directory_path() / ("tavrel-fuzz-" + std::string(harness) + "-" +
                                                     std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

inline void writeBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of a file; nothing for a folder or a missing file.
inline std::string readBytes(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inputs made of two files put the second after the last occurrence of this
// line; without it the whole input is the first file, so the product's own
// files serve as seeds as they are.
inline constexpr std::string_view partSeparator = "\n--tavrel-fuzz-part--\n";

struct Parts {
    std::string_view first;
    std::string_view second;
};

inline Parts splitParts(std::string_view input)
{
    const std::size_t at = input.rfind(partSeparator);
    if (at == std::string_view::npos)
        return {input, {}};
    return {input.substr(0, at), input.substr(at + partSeparator.size())};
}

// Stops the run with a message that libFuzzer records with the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

#define TAVREL_FUZZ_CHECK(condition) \
    do {                             \
        if (!(condition))            \
            ::tavrel::fuzz::fail(#condition); \
    } while (0)

}  // namespace tavrel::fuzz
