/*
 * Converts program paths to native ones and back. The first step works on the text alone: the
 * drive letter goes, backslashes turn, and a path that began with one is put below the catalogue's
 * folder. The reading variants then look at the disk and mend letter case where the name as
 * written is missing. The containment test and the way back to a program path resolve both sides
 * to canonical paths before comparing them. Nothing is cached between calls.
 */
#include "platform/ProgramPath.h"
#include "platform/AsciiText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace tavrel {

namespace fs = std::filesystem;

namespace {

std::string_view withoutDrive(std::string_view path)
{
    // What follows the colon still decides the kind of path: "C:\T\A.TXT" leaves the rooted
    // "\T\A.TXT", while "C:A.TXT" leaves the relative "A.TXT".
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':')
        path.remove_prefix(2);
    return path;
}

std::string withSlashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool exists(const std::string& path)
{
    // With lstat a link counts as there even when its target is missing, so its exact name wins
    // over a match that differs in case.
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string joined(const std::string& folder, std::string_view name)
{
    // An empty folder stands for the current one; adding a "/" to it would name the root instead.
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// The entry of `folder` whose name equals `name` ignoring letter case; the
// lowest in byte order when several do, so the answer never depends on the
// order the directory lists them in.
std::optional<std::string> entryIgnoringCase(const std::string& folder, const std::string& name)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), &closedir);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    // The system takes a name up to its first NUL, and so does the match.
    const std::string_view wanted = name.c_str();
    while (const dirent* entry = readdir(dir.get())) {
        if (equalIgnoringCase(entry->d_name, wanted) && (!best || *best > entry->d_name))
            best = entry->d_name;
    }
    return best;
}

}  // namespace

std::string dataFolder(std::string_view catalogue)
{
    std::string folder = withSlashes(withoutDrive(catalogue));
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "\LIB.IDX" the slash is at 0 and "" is left, so nativePath can append a path that begins
    // with "/" without doubling it.
    folder.resize(slash);
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nativePath(std::string_view programPath, std::string_view catalogue)
{
    // The test for "\" has to come before the slashes are turned, since afterwards the path would
    // look like a native absolute one. With the catalogue "C:\LIB\X.IDX", "D:\T\A.TXT" becomes
    // "/LIB/T/A.TXT".
    const std::string_view path = withoutDrive(programPath);
    if (!path.empty() && path.front() == '\\')
        return dataFolder(catalogue) + withSlashes(path);
    return withSlashes(path);
}

namespace {

// The path as written when it exists, else each component matched ignoring
// letter case.
std::string existingPathIgnoringCase(const std::string& written)
{
    if (written.empty() || exists(written))
        return written;

    std::string found = written.front() == '/' ? "/" : "";
    std::size_t start = 0;
    while (start < written.size()) {
        std::size_t end = written.find('/', start);
        if (end == std::string::npos)
            end = written.size();
        const std::string component = written.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string next = joined(found, component);
        // An exact name is kept without a search, and "." and ".." pass as they are.
        if (component != "." && component != ".." && !exists(next)) {
            const std::optional<std::string> match = entryIgnoringCase(found, component);
            // One component without a match gives back the whole path as written, dropping the
            // corrections made so far.
            if (!match)
                return written;
            next = joined(found, *match);
        }
        found = std::move(next);
    }
    return found;
}

}  // namespace

std::string nativePathForReading(std::string_view programPath, std::string_view catalogue)
{
    return existingPathIgnoringCase(nativePath(programPath, catalogue));
}

std::string cataloguePathForReading(std::string_view idxFile)
{
    return existingPathIgnoringCase(withSlashes(withoutDrive(idxFile)));
}

bool liesInDataFolder(std::string_view programPath, std::string_view catalogue)
{
    // A folder that does not exist yet is judged by its name, with ".."
    // resolved, below the part of it that does.
    std::error_code error;
    const std::string dataPath = dataFolder(catalogue);
    const std::string data = dataPath.empty() ? "/" : existingPathIgnoringCase(dataPath);
    const fs::path base = fs::weakly_canonical(fs::absolute(data, error), error);
    if (error)
        return false;
    const fs::path written = fs::path(nativePath(programPath, catalogue)).parent_path();
    const std::string named = existingPathIgnoringCase(written.empty() ? "." : written.string());
    const fs::path folder = fs::weakly_canonical(fs::absolute(named, error), error);
    if (error)
        return false;
    // Comparing whole components keeps "/srv/lib2" out of "/srv/lib", which a plain text prefix
    // would let in.
    auto inFolder = folder.begin();
    for (auto inBase = base.begin(); inBase != base.end(); ++inBase, ++inFolder) {
        if (inBase->empty())
            break;  // a trailing "/" of the base
        if (inFolder == folder.end() || *inFolder != *inBase)
            return false;
    }
    return true;
}

std::string programPathOf(const std::string& nativeFile, std::string_view catalogue)
{
    std::error_code error;
    const fs::path file = fs::weakly_canonical(fs::absolute(nativeFile, error), error);
    if (error)
        return nativeFile;
    const std::string dataPath = dataFolder(catalogue);
    const fs::path base = fs::weakly_canonical(fs::absolute(dataPath.empty() ? "/" : dataPath, error), error);
    if (!error && !catalogue.empty()) {
        const fs::path below = file.lexically_relative(base);
        // The relative path starts with ".." for a file outside the folder and is "." for the
        // folder itself; both keep the native form. With the base "/srv/lib", "/srv/lib/T/A.TXT"
        // gives "\T\A.TXT".
        if (!below.empty() && *below.begin() != ".." && below != ".") {
            std::string path = "\\" + below.generic_string();
            std::replace(path.begin(), path.end(), '/', '\\');
            return path;
        }
    }
    return file.string();
}

std::optional<std::string> composePath(std::string_view folder, std::string_view fileName, std::size_t capacity)
{
    // The 1 is for the backslash: a folder of 8 bytes and a name of 12 need a capacity of 21.
    if (folder.size() + 1 + fileName.size() > capacity)
        return std::nullopt;
    std::string path;
    path.reserve(folder.size() + 1 + fileName.size());
    path.append(folder).append("\\").append(fileName);
    return path;
}

}  // namespace tavrel
