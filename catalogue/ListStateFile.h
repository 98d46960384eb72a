#pragma once

#include "catalogue/CatalogueLine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The scratch file "list.tmp" in which the category dialog keeps its two lists
// from a choice to its next opening.
class ListStateFile {
public:
    static constexpr std::size_t pathCapacity = 79;
    static constexpr std::string_view fileName = "list.tmp";

    // `tempFolder` is the TEMP setting; an empty one gives "\list.tmp", below
    // the folder of `catalogue` (ProgramPath.h). A folder too long for the
    // path names no file: nothing is saved or restored.
    ListStateFile(std::string_view tempFolder, std::string_view catalogue);

    const std::optional<std::string>& programPath() const { return path_; }

    // Written owner-only and never through a symbolic link; a file that cannot
    // be written is passed over silently, and a half-written one removed.
    void saveListState(const std::vector<std::string>& visible, const std::vector<std::string>& hidden) const;

    // The saved lists, and the file is deleted. Nothing when there is no file
    // of the user's own (a link or another's file is left alone),
    // or when it is damaged (no separator line, or halves of different
    // lengths, which would pair titles with the wrong scripts); a damaged file
    // is deleted as well.
    std::optional<TreeLists> restoreListState() const;

private:
    std::optional<std::string> path_;
    std::string catalogue_;
};

}  // namespace tavrel
