#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// Reads text the way the old C runtime's text mode did: a carriage return
// directly before a line feed is dropped, a Ctrl-Z ends the file, and a line is
// read in pieces of at most 131 characters including its line feed, each piece
// coming back as a line of its own. Bytes are passed through unconverted.
class TextReader {
public:
    static constexpr std::size_t lineCapacity = 131;
    static constexpr char endOfFile = 26;  // Ctrl-Z

    // The position of the next line, for stepping back after a look-ahead.
    using Position = std::size_t;

    TextReader() = default;
    explicit TextReader(std::string_view bytes);

    // Reads a whole file; nothing when it cannot be opened or read.
    static std::optional<TextReader> openFile(const std::string& nativePath);

    // The next line with its line feed (if it had one within the piece);
    // false at the end of the file.
    bool readLine(std::string& line);

    // The next line whatever its length, without splitting it into pieces;
    // for formats of our own that are not bound by the old line limit.
    bool readWholeLine(std::string& line);

    // The number (from 1) of the file line that holds the given position,
    // for messages that name a line.
    std::size_t lineNumberAt(Position p) const;
    // The number of file lines; a last line without a line feed counts.
    std::size_t lineCount() const;

    Position mark() const { return pos_; }
    void reset(Position p) { pos_ = p; }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Writes text with every line feed written as a carriage return and a line
// feed. The first failed write makes every later one fail too, so a caller can
// check once at the end.
class TextWriter {
public:
    explicit TextWriter(std::FILE* file) : file_(file) {}

    bool write(std::string_view text);
    bool ok() const { return ok_; }

private:
    std::FILE* file_;
    bool ok_ = true;
};

// A whole file's bytes as they are; nothing when it cannot be opened or read
// (a folder opens but fails at its first read).
std::optional<std::string> readFileBytes(const std::string& nativePath);

// The bytes a TextWriter would put on disk for the given text.
std::string toDiskText(std::string_view text);

// Removes a trailing line feed, if there is one.
inline std::string_view withoutLineFeed(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return line;
}

}  // namespace tavrel
