// Removing a document from the index: its line first, under the index's
// exclusive lock, then its files.
#include "library/DocumentIndex.h"
#include "library/IndexLines.h"
#include "library/LockedIndex.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"

#include <cerrno>
#include <algorithm>

namespace tavrel {

// The native paths of a listed entry's document and its answers; none for a
// line that names no document.
std::vector<std::string> DocumentIndex::filesOf(const DocumentEntry& entry) const
{
    if (!isDocumentName(entry.fileName))
        return {};
    const std::optional<std::string> path = documentProgramPath(entry.fileName, settings::newDocumentFolderCapacity);
    if (!path)
        return {};
    std::vector<std::string> files{nativePathForReading(*path, catalogue()),
                                   nativePathForReading(answersPathFor(*path), catalogue())};
    for (const std::string_view extension : companionExtensions)
        files.push_back(nativePathForReading(companionPathFor(*path, extension), catalogue()));
    return files;
}

std::string_view DocumentIndex::removeDocument(const DocumentEntry& entry) const
{
    const std::string indexPath = indexProgramPath();
    if (indexPath.empty())
        return indexMessages::unableToRemove;
    const std::string native = nativeIndexPath(indexPath);
    LockedIndex index(files_);
    const Opened opened = openLocked(native, true, index);
    if (opened != Opened::open) {
        const std::string_view text = unfitText(opened);
        return text.empty() ? indexMessages::unableToRemove : text;
    }
    clearLeftovers(native);

    const std::vector<IndexLine> lines = indexLines(index.bytes);
    const auto isEntry = [&](const IndexLine& line) {
        return line.fileName() == entry.fileName && line.description() == entry.description;
    };
    const auto removed = std::find_if(lines.begin(), lines.end(), isEntry);
    if (removed == lines.end())
        return indexMessages::listChanged;
    std::string kept;
    kept.reserve(index.bytes.size());
    bool fileStillListed = false;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (line == removed)
            continue;
        kept.append(line->bytes);
        fileStillListed = fileStillListed || line->fileName() == entry.fileName;
    }
    // A document that would stay on disk without its line is not removed at
    // all: the user would believe it gone.
    const std::vector<std::string> documentFiles = fileStillListed ? std::vector<std::string>{} : filesOf(entry);
    for (const std::string& file : documentFiles) {
        if (!files_.mayRemove(file))
            return indexMessages::documentStays;
    }
    const int fd = replaceIndex(native, index, withLineEnd(kept));
    if (fd < 0)
        return withCause(indexMessages::unableToRemove, errno);
    index.replacements.push_back(fd);
    // The line is gone once the rename is done; a folder that cannot be
    // synced afterwards does not make that a failure to retry.
    syncFolder(folderOf(native), files_);

    // The file goes after its line, while the lock still keeps a save from
    // taking its number meanwhile.
    bool stayed = false;
    for (const std::string& file : documentFiles)
        stayed = (!files_.remove(file) && errno != ENOENT) || stayed;
    return stayed ? indexMessages::documentStayed : std::string_view();
}

}  // namespace tavrel
