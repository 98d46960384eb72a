#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Charset.h"

namespace tavrel {

// The most bytes a reader takes in. No file the product ships or the program
// writes comes near them; they keep a huge or endless file from filling the
// memory.
namespace readLimit {
inline constexpr std::size_t productFile = std::size_t{16} << 20;  // the profile, catalogue, lists, scripts, help, list.tmp, answers
inline constexpr std::size_t document = std::size_t{128} << 20;    // a document on disk: 64 MiB of text in CR LF
}  // namespace readLimit

struct ReadRules {
    std::size_t sizeLimit = readLimit::productFile;
    // For scratch files in a shared folder: a link or a file of another user
    // is refused, since someone else could have put it there.
    bool ownedByUser = false;
};

// Why a file gave nothing.
enum class ReadRefusal {
    none,
    cannotOpen,
    notARegularFile,  // a FIFO, a device, a folder
    tooLarge,
    notOwnedByUser,
    readFailed,
};

// A few words for a tool's message: "not a regular file".
const char* refusalText(ReadRefusal refusal);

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

    // Reads a whole file by the rules of readFileBytes; nothing when it
    // cannot be opened or read, or is refused.
    static std::optional<TextReader> openFile(const std::string& nativePath, const ReadRules& rules = {},
                                              ReadRefusal* refusal = nullptr);

    // Makes a product file's text (a build script) the text of a library
    // written in `charset`, before any line is read. For UTF-8, a file that
    // is not valid UTF-8 is Windows-1252 and is converted, and its pieces
    // count 131 characters rather than bytes, so that its lines split where
    // they do in a single-byte library. For Windows-1252, a UTF-8 file
    // beyond ASCII is converted when the set can write all of it; otherwise
    // its bytes stay as they are.
    void convertTo(Charset charset);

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
    // The line feeds before every stride of the text, so that a line number
    // costs a count over one stride at the most, not over the whole file.
    static constexpr std::size_t lineCountStride = 128;
    void countLineFeeds();

    std::string text_;
    std::vector<std::size_t> feedsBefore_{0};
    std::size_t pos_ = 0;
    bool utf8Pieces_ = false;  // a piece counts UTF-8 characters
};

// A file opened by the rules of readFileBytes and read a piece at a time, for
// a file that need not be held whole (a table of a million rows). It is
// opened without blocking, so a FIFO or a device is refused at once instead
// of hanging the reader; the size limit holds for the bytes read, so a file
// that grows while it is read stops at the limit too.
class FileByteStream {
public:
    static constexpr std::size_t pieceSize = std::size_t{1} << 16;

    // Nothing when the file cannot be opened (errno then says why), is not a
    // regular file or is larger than the rules allow.
    static std::optional<FileByteStream> open(const std::string& nativePath, const ReadRules& rules = {},
                                              ReadRefusal* refusal = nullptr);
    FileByteStream(FileByteStream&& other) noexcept;
    FileByteStream& operator=(FileByteStream&& other) noexcept;
    ~FileByteStream();

    // Appends the next piece of at most pieceSize bytes; false at the end of
    // the file, or when it cannot be read on or passes the size limit, which
    // refusal() then says (for readFailed, errno says why).
    bool readPiece(std::string& bytes);
    ReadRefusal refusal() const { return refusal_; }
    // The size the file had when it was opened.
    std::size_t openedSize() const { return openedSize_; }
    // Back to the file's first byte, to read it again.
    void rewind();

private:
    FileByteStream(int fd, std::size_t sizeLimit, std::size_t openedSize)
        : fd_(fd), sizeLimit_(sizeLimit), openedSize_(openedSize)
    {
    }

    int fd_ = -1;
    std::size_t sizeLimit_ = 0;
    std::size_t openedSize_ = 0;
    std::size_t read_ = 0;
    ReadRefusal refusal_ = ReadRefusal::none;
};

// A whole file's bytes as they are, read through FileByteStream; nothing when
// it cannot be opened or read, when it is not a regular file or is larger than
// the rules allow. Every file the program reads, other than the document
// index, comes through here or through FileByteStream.
std::optional<std::string> readFileBytes(const std::string& nativePath, const ReadRules& rules = {},
                                         ReadRefusal* refusal = nullptr);

// The text as it goes on disk: every line feed written as a carriage return
// and a line feed.
std::string toDiskText(std::string_view text);

// Removes a trailing line feed, if there is one.
inline std::string_view withoutLineFeed(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return line;
}

}  // namespace tavrel
