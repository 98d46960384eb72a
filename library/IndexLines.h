#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// One entry line of the document index. Every line is one entry whatever its
// length, so the index is not read in the 131-character pieces of other text
// files.
struct IndexLine {
    std::string_view bytes;  // as on disk, with its line break, for copying unchanged
    std::string_view text;   // without the line break

    std::string_view fileName() const { return text.substr(0, text.find(' ')); }
    std::string_view description() const;
};

// The index file's bytes that hold whole lines: a Ctrl-Z ends the text (and
// its last line) as on reading; without one, a last line without its line
// break is an append that was cut short, never an entry.
std::string_view completeLines(std::string_view fileBytes);

// The entries among the index file's bytes (see completeLines).
std::vector<IndexLine> indexLines(std::string_view fileBytes);

// A file name taken from the index names a file in the documents folder only:
// the index is a file anyone can edit.
bool isPlainFileName(std::string_view name);

// The number a new document gets from the index's lines before the documents
// folder is looked at: 1 for an empty index, else the newest entry's number
// plus 1, else (a hand-edited newest line) one more than the largest number
// any line's file name begins with, else 1.
std::int64_t nextDocumentNumber(const std::vector<IndexLine>& lines);

// A description as its index line holds it: a line break would split the
// entry in two, a Ctrl-Z would end the index for every reader, and a zero
// byte would make the whole index unreadable; each becomes a blank.
std::string asOneLine(std::string_view description);

// "<number>.wri <description>" and a line feed, the description as one line.
std::string entryLine(std::int64_t number, std::string_view description);

// The index's text as a line is appended after it: a last line that a
// Ctrl-Z ended gets its line break back when the Ctrl-Z goes.
std::string withLineEnd(std::string_view text);

// The index path with its file name's first "." onward replaced by ".tmp"
// (appended when the name has no "."). Only the file name is looked at, since
// native folders often hold a "." (~/.config); an index named like its own
// temporary file gets ".tmp" appended instead of being removed over itself.
std::string temporaryIndexPath(std::string_view indexPath);

}  // namespace tavrel
