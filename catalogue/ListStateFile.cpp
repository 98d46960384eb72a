#include "catalogue/ListStateFile.h"
#include "platform/FileWrite.h"
#include "platform/ProgramPath.h"
#include "platform/TextFile.h"

#include <unistd.h>

namespace tavrel {

namespace {

constexpr std::string_view separatorLine = "###############################\n";
constexpr std::string_view separatorMark = "########";

}  // namespace

ListStateFile::ListStateFile(std::string_view tempFolder, std::string_view catalogue)
    : path_(composePath(tempFolder, fileName, pathCapacity)), catalogue_(catalogue)
{
}

void ListStateFile::saveListState(const std::vector<std::string>& visible, const std::vector<std::string>& hidden) const
{
    if (!path_)
        return;
    std::string text;
    for (const std::string& item : visible)
        text.append(item).append("\n");
    text.append(separatorLine);
    for (const std::string& item : hidden)
        text.append(item).append("\n");

    // Removing first and then creating exclusively never writes through a
    // link someone left in a shared TEMP folder, nor into another's file.
    const std::string native = nativePath(*path_, catalogue_);
    // A scratch file that keeps only how the tree was shown is not synced.
    ::unlink(native.c_str());
    std::optional<TemporaryFile> file = TemporaryFile::create(onlyTheName(native), 0600);
    if (file && file->write(toDiskText(text), TemporaryFile::Flush::Later))
        file->keep();
}

std::optional<TreeLists> ListStateFile::restoreListState() const
{
    if (!path_)
        return std::nullopt;
    const std::string native = nativePathForReading(*path_, catalogue_);
    // Only a file of the user's own is taken: one that another user left in
    // a shared TEMP folder is passed over as if it were not there.
    std::optional<TextReader> reader = TextReader::openFile(native, {.ownedByUser = true});
    if (!reader)
        return std::nullopt;

    // The file is the program's own, so a line longer than a read piece is
    // joined again rather than split into two items.
    TreeLists lists;
    bool separatorSeen = false;
    std::string piece;
    std::string line;
    while (reader->readLine(piece)) {
        line += piece;
        if (line.back() != '\n' && !reader->atEnd())
            continue;
        const std::string_view text = withoutLineFeed(line);
        if (!separatorSeen && text.starts_with(separatorMark))
            separatorSeen = true;
        else
            (separatorSeen ? lists.hidden : lists.visible).emplace_back(text);
        line.clear();
    }
    ::unlink(native.c_str());
    if (!separatorSeen || lists.visible.size() != lists.hidden.size())
        return std::nullopt;
    return lists;
}

}  // namespace tavrel
