#pragma once

#include "catalogue/CatalogueLine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The longest stored text the category dialog keeps for one tree item.
inline constexpr std::size_t storedTextCapacity = 131;

// Any first word with a "." is a document's file name.
inline bool isDocumentEntry(std::string_view storedText)
{
    return firstWord(storedText).find('.') != std::string_view::npos;
}

// The file name of a separator entry, which does not stay selected.
inline constexpr std::string_view separatorFileName = "9999.xxx";

// The path of a "D" node's document list: from its line's first "\" to the
// end; empty when the line has none.
std::string_view documentListPath(std::string_view nodeLine);

// The entries of a document list: display texts are eight blanks and the
// title, stored texts the entry line, "@" and `programPath`. Nothing when the
// list cannot be read, or when a stored text would not fit its capacity (a cut
// one would lose the list's path). Paths are the product's, below the folder
// of `catalogue` (ProgramPath.h).
std::optional<TreeLists> readDocumentList(std::string_view programPath, std::string_view catalogue);

// The description lines of a document entry, found by its first 10 characters
// in the list named after its "@"; none when that list cannot be read.
std::vector<std::string> documentDescription(std::string_view storedText, std::string_view catalogue);

}  // namespace tavrel
