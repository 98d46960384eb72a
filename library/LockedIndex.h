#pragma once

#include "library/DocumentIndex.h"

#include <sys/stat.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The index file open, locked and read. The locks go with the descriptors,
// so closing them ends the operation; a replacement renamed into place is
// locked before the rename and held as well, so nobody reads or changes the
// new index before the operation that made it is done.
struct DocumentIndex::LockedIndex {
    explicit LockedIndex(FileSystem& files) : files(files) {}
    LockedIndex(const LockedIndex&) = delete;
    LockedIndex& operator=(const LockedIndex&) = delete;
    ~LockedIndex() { release(); }

    void release()
    {
        for (const int held : replacements)
            files.close(held);
        replacements.clear();
        if (fd >= 0)
            files.close(fd);
        fd = -1;
    }

    FileSystem& files;
    int fd = -1;
    struct stat info {};
    std::string bytes;
    std::vector<int> replacements;
};

// The index's program path, as DOCIDX gives it; empty when it names none.
std::string indexProgramPath();

// The program path of a document an index line names: the folder DOC, read
// with room for `folderCapacity` characters, and the name; nothing when the
// path would not fit.
std::optional<std::string> documentProgramPath(std::string_view fileName, std::size_t folderCapacity);

// Names of the files around the index.
namespace indexFiles {

std::string fileNameOf(const std::string& path);
// The file a symbolic link to the index names, so that every operation reads,
// locks and replaces that file and its folder holds the temporaries: a
// removal that renamed its new index over the link would split the index in
// two. Anything else (a link to nowhere, a loop) is given back unchanged.
std::string followLinks(const std::string& native);
// The start of every temporary file name of this index ("docs.tmp"), in the
// index's folder and in DOC alike.
std::string temporaryPrefix(const std::string& nativeIndex);

// Temporary files are named after the index with a running slot number
// ("docs.tmp.0", "docs.tmp.1" ...). Only the writer holding the index's lock
// makes them, so it takes the lowest free names and the next writer finds a
// crash's leftovers by name; a name it cannot remove (another user's, in a
// folder with the sticky bit) is passed over, never waited for.
std::string temporaryPath(const std::string& folder, const std::string& nativeIndex, unsigned slot);
// Those names in slot order, for a temporary made while the lock is held.
TemporaryNames temporaryNames(const std::string& folder, const std::string& nativeIndex);
// The most temporaries one operation holds at once: a document, its answers
// and its companion files (a new index is made only once they are gone). A
// run of more free names than that ends the leftovers.
inline constexpr unsigned temporariesHeld = 2 + std::size(companionExtensions);
// Past this many names taken by files that cannot be removed, a writer gives up.
inline constexpr unsigned temporarySlots = 4096;
// The names older versions gave: the bare prefix and ".a" to ".f" (".0" to
// ".9" are slots still).
std::vector<std::string> olderTemporaryPaths(const std::string& folder, const std::string& nativeIndex);

}  // namespace indexFiles

}  // namespace tavrel
