#pragma once

#include "library/DocumentIndex.h"

#include <sys/stat.h>

#include <cstddef>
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
// The start of every temporary file name of this index ("docs.tmp"), in the
// index's folder and in DOC alike.
std::string temporaryPrefix(const std::string& nativeIndex);

// Temporary files are named after the index with one of a few endings
// ("docs.tmp.0" to "docs.tmp.f"): enough for the one writer holding the lock
// and a rare first save beside it, and few enough that the next writer can
// remove whatever a crash left by name.
inline constexpr unsigned temporarySlots = 16;
std::string temporaryPath(const std::string& folder, const std::string& nativeIndex, unsigned slot);

}  // namespace indexFiles

}  // namespace tavrel
