#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "platform/AsciiText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavrel {

// The profile rules are the old profile reader's, byte for byte: letter case
// ignored in sections and keys, blanks and tabs trimmed, one pair of quotes
// dropped, whole-line ";" comments only, first match wins. No INI library reads
// exactly these rules (most add inline comments, escapes or merge sections), so
// the reader is written here.
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::optional<std::string> findProfileValue(std::string_view text, std::string_view section, std::string_view key)
{
    bool inSection = false;
    bool sectionSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (inSection)
                return std::nullopt;  // only the first matching section counts
            const std::size_t close = line.find(']');
            const std::string_view name = trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = !sectionSeen && equalIgnoringCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (equalIgnoringCase(trim(line.substr(0, equals)), key))
            return std::string(unquote(trim(line.substr(equals + 1))));
    }
    return std::nullopt;
}

std::string profileFilePath()
{
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home)
        folder = std::string(home) + "/.config";
    else
        folder = ".config";

    // Only whether the name is there counts: opening it to see could hang on
    // a FIFO.
    const std::string exact = folder + "/" + std::string(profileFileName);
    struct stat info;
    if (::stat(exact.c_str(), &info) == 0)
        return exact;

    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (dir) {
        while (const dirent* entry = readdir(dir.get())) {
            if (equalIgnoringCase(entry->d_name, profileFileName))
                return folder + "/" + entry->d_name;
        }
    }
    return exact;
}

namespace {

LongSettingReporter longSettingReporter = nullptr;

}  // namespace

void setLongSettingReporter(LongSettingReporter reporter) { longSettingReporter = reporter; }

std::string readSetting(std::string_view key, std::size_t capacity)
{
    const std::optional<std::string> text = readFileBytes(profileFilePath());
    if (!text)
        return {};
    std::string value = findProfileValue(*text, profileSection, key).value_or(std::string());
    if (value.size() > capacity) {
        if (longSettingReporter)
            longSettingReporter(key, capacity);
        return {};
    }
    return value;
}

}  // namespace tavrel
