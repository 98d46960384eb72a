/*
 * Reads a file into memory as text with bare line feeds, hands it out by line, and turns such text
 * back into its disk form. Opening checks the file before any byte is taken; pieces are then read
 * until the end or a refusal, and the joined bytes become the reader's text. Reading calls share
 * one position, while line numbers come from a table of line feed counts that must be rebuilt with
 * the text. A charset conversion belongs before the first read, since it leaves that position as
 * it is.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace tavrel {

TextReader::TextReader(std::string_view bytes)
{
    text_.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == endOfFile)
            break;
        // Only a "\r" directly before "\n" goes; a lone one stays in the text.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text_.push_back(c);
    }
    countLineFeeds();
}

// Counted again whenever the text changes, since a conversion moves every
// position after its first character of more than one byte.
void TextReader::countLineFeeds()
{
    // Entry k holds the line feeds in the first k * lineCountStride bytes, so entry 0 is 0. No
    // entry is made for the end of a text whose size is an exact multiple of the stride.
    feedsBefore_.assign(1, 0);
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (i > 0 && i % lineCountStride == 0)
            feedsBefore_.push_back(feeds);
        feeds += text_[i] == '\n' ? 1 : 0;
    }
}

const char* refusalText(ReadRefusal refusal)
{
    switch (refusal) {
    case ReadRefusal::none: return "read";
    case ReadRefusal::cannotOpen: return "cannot be opened";
    case ReadRefusal::notARegularFile: return "not a regular file";
    case ReadRefusal::tooLarge: return "too large";
    case ReadRefusal::notOwnedByUser: return "not the user's own file";
    case ReadRefusal::readFailed: return "cannot be read";
    }
    return "cannot be read";
}

std::optional<FileByteStream> FileByteStream::open(const std::string& nativePath, const ReadRules& rules,
                                                   ReadRefusal* refusal)
{
    ReadRefusal outcome = ReadRefusal::cannotOpen;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before fstat could refuse
    // it. O_NOFOLLOW keeps a link from standing in for the user's own file.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (rules.ownedByUser ? O_NOFOLLOW : 0);
    const int fd = ::open(nativePath.c_str(), flags);
    struct stat info {};
    if (fd >= 0) {
        // Asked of the descriptor, not the path, so the answers hold for the very file that will
        // be read.
        if (::fstat(fd, &info) != 0)
            outcome = ReadRefusal::readFailed;
        else if (!S_ISREG(info.st_mode))
            outcome = ReadRefusal::notARegularFile;
        else if (rules.ownedByUser && info.st_uid != ::geteuid())
            outcome = ReadRefusal::notOwnedByUser;
        else if (static_cast<std::uintmax_t>(info.st_size) > rules.sizeLimit)
            outcome = ReadRefusal::tooLarge;
        else
            outcome = ReadRefusal::none;
        if (outcome != ReadRefusal::none) {
            // close may change errno, which the caller may still want.
            const int why = errno;
            ::close(fd);
            errno = why;
        }
    }
    if (refusal)
        *refusal = outcome;
    if (outcome != ReadRefusal::none)
        return std::nullopt;
    return FileByteStream(fd, rules.sizeLimit, static_cast<std::size_t>(info.st_size));
}

// The assignment tests fd_ before setting it, so the class must give it a negative initial value.
FileByteStream::FileByteStream(FileByteStream&& other) noexcept { *this = std::move(other); }

FileByteStream& FileByteStream::operator=(FileByteStream&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        sizeLimit_ = other.sizeLimit_;
        openedSize_ = other.openedSize_;
        read_ = other.read_;
        refusal_ = other.refusal_;
    }
    return *this;
}

FileByteStream::~FileByteStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// False means the end or a failure; only refusal() tells which. The piece that passes the limit is
// not appended, and a refusal lasts until rewind().
bool FileByteStream::readPiece(std::string& bytes)
{
    if (refusal_ != ReadRefusal::none)
        return false;
    char piece[pieceSize];
    ssize_t n;
    while ((n = ::read(fd_, piece, sizeof piece)) < 0 && errno == EINTR) {
    }
    if (n < 0) {
        refusal_ = ReadRefusal::readFailed;
        return false;
    }
    if (n == 0)
        return false;
    read_ += static_cast<std::size_t>(n);
    // The size is counted again as the bytes come, since the file may grow.
    if (read_ > sizeLimit_) {
        refusal_ = ReadRefusal::tooLarge;
        return false;
    }
    bytes.append(piece, static_cast<std::size_t>(n));
    return true;
}

void FileByteStream::rewind()
{
    ::lseek(fd_, 0, SEEK_SET);
    // Otherwise a second pass would add to the first: 60 bytes read twice would break a limit of
    // 100.
    read_ = 0;
    refusal_ = ReadRefusal::none;
}

std::optional<std::string> readFileBytes(const std::string& nativePath, const ReadRules& rules, ReadRefusal* refusal)
{
    std::optional<FileByteStream> stream = FileByteStream::open(nativePath, rules, refusal);
    if (!stream)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(stream->openedSize());
    while (stream->readPiece(bytes)) {
    }
    if (refusal)
        *refusal = stream->refusal();
    if (stream->refusal() != ReadRefusal::none)
        return std::nullopt;
    return bytes;
}

std::optional<TextReader> TextReader::openFile(const std::string& nativePath, const ReadRules& rules,
                                               ReadRefusal* refusal)
{
    const std::optional<std::string> bytes = readFileBytes(nativePath, rules, refusal);
    if (!bytes)
        return std::nullopt;
    return TextReader(*bytes);
}

void TextReader::convertTo(Charset charset)
{
    const bool utf8 = isValidUtf8(text_);
    if (charset == Charset::utf8) {
        if (!utf8)
            text_ = *encodeText(decodeText(text_, Charset::windows1252), Charset::utf8);
        // From here readLine counts characters instead of bytes.
        utf8Pieces_ = true;
    } else if (utf8) {
        // When a character has no place in the single-byte set, the text stays UTF-8 as a whole.
        if (const std::optional<std::string> single = encodeText(decodeText(text_, Charset::utf8), charset))
            text_ = *single;
    }
    countLineFeeds();
}

// A line of exactly lineCapacity characters comes without its line feed, and the next call gives
// "\n" alone. A piece without "\n" is thus a cut line or the end of the text.
bool TextReader::readLine(std::string& line)
{
    line.clear();
    if (atEnd())
        return false;
    std::size_t end = pos_;
    std::size_t characters = 0;
    while (end < text_.size() && characters < lineCapacity && text_[end] != '\n') {
        ++end;
        while (utf8Pieces_ && end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
            ++end;
        ++characters;
    }
    if (end < text_.size() && characters < lineCapacity)  // the line feed fits in this piece
        ++end;
    line.assign(text_, pos_, end - pos_);
    pos_ = end;
    return true;
}

bool TextReader::readWholeLine(std::string& line)
{
    line.clear();
    if (atEnd())
        return false;
    const std::size_t feed = text_.find('\n', pos_);
    const std::size_t end = feed == std::string::npos ? text_.size() : feed + 1;
    line.assign(text_, pos_, end - pos_);
    pos_ = end;
    return true;
}

std::size_t TextReader::lineNumberAt(Position p) const
{
    p = std::min(p, text_.size());
    // At the end of a text of exactly two strides, p / lineCountStride is 2 but the last entry is
    // 1; the count then runs over that whole stride.
    const std::size_t stride = std::min(p / lineCountStride, feedsBefore_.size() - 1);
    const auto from = text_.begin() + static_cast<std::ptrdiff_t>(stride * lineCountStride);
    const auto to = text_.begin() + static_cast<std::ptrdiff_t>(p);
    return 1 + feedsBefore_[stride] + static_cast<std::size_t>(std::count(from, to, '\n'));
}

std::size_t TextReader::lineCount() const
{
    const std::size_t feeds = lineNumberAt(text_.size()) - 1;
    // An unfinished last line counts too: "a\nb" and "a\nb\n" both give 2, an empty text 0.
    return text_.empty() || text_.back() == '\n' ? feeds : feeds + 1;
}

// Every "\n" gains a "\r", even after one already there; the TextReader constructor takes just
// that one off again.
std::string toDiskText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

}  // namespace tavrel
