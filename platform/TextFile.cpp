/*
 * Loads a file within given limits and hands its text out line by line. readFileBytes opens and
 * checks the file, then the constructor turns the bytes into text_ and notes line feed counts on
 * the way. Reading moves pos_ forward through text_; convertTo replaces text_ but leaves pos_
 * alone, which is why it has to come before the first read. toDiskText goes the other way, from
 * line feeds to CR LF pairs.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace tavrel {

TextReader::TextReader(std::string_view bytes)
{
    text_.reserve(bytes.size());
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == endOfFile)
            break;
        // Only the carriage return directly before the line feed is dropped: "a\r\r\nb" is kept as
        // "a\r\nb".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        // Entry k holds the line feeds among the first k * 128 kept characters. Entry 0 exists
        // from the start, so nothing is added while the text is empty.
        if (!text_.empty() && text_.size() % lineCountStride == 0)
            feedsBefore_.push_back(feeds);
        text_.push_back(c);
        feeds += c == '\n' ? 1 : 0;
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

namespace {

ReadRefusal readOpenFile(int fd, const ReadRules& rules, std::string& bytes)
{
    struct stat info;
    // Asking the descriptor rather than the path makes these checks apply to the very file that is
    // read below.
    if (::fstat(fd, &info) != 0)
        return ReadRefusal::readFailed;
    if (!S_ISREG(info.st_mode))
        return ReadRefusal::notARegularFile;
    if (rules.ownedByUser && info.st_uid != ::geteuid())
        return ReadRefusal::notOwnedByUser;
    if (static_cast<std::uintmax_t>(info.st_size) > rules.sizeLimit)
        return ReadRefusal::tooLarge;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    // The size is read again as the bytes come, since the file may grow.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadRefusal::readFailed;
        if (n == 0)
            return ReadRefusal::none;
        // Tested before appending, so bytes never grows past sizeLimit.
        if (bytes.size() + static_cast<std::size_t>(n) > rules.sizeLimit)
            return ReadRefusal::tooLarge;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::optional<std::string> readFileBytes(const std::string& nativePath, const ReadRules& rules, ReadRefusal* refusal)
{
    ReadRefusal outcome = ReadRefusal::cannotOpen;
    std::string bytes;
    // With ownedByUser, a symbolic link as the last part of the path makes open fail, so it is
    // reported as cannotOpen and not as notOwnedByUser.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (rules.ownedByUser ? O_NOFOLLOW : 0);
    if (const int fd = ::open(nativePath.c_str(), flags); fd >= 0) {
        outcome = readOpenFile(fd, rules, bytes);
        ::close(fd);
    }
    if (refusal)
        *refusal = outcome;
    if (outcome != ReadRefusal::none)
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
        utf8Pieces_ = true;
    } else if (utf8) {
        if (const std::optional<std::string> single = encodeText(decodeText(text_, Charset::utf8), charset))
            text_ = *single;
    }
}

bool TextReader::readLine(std::string& line)
{
    line.clear();
    if (atEnd())
        return false;
    std::size_t end = pos_;
    std::size_t characters = 0;
    while (end < text_.size() && characters < lineCapacity && text_[end] != '\n') {
        ++end;
        // UTF-8 continuation bytes (10xxxxxx) go with the character they belong to, so a two-byte
        // character counts once and is not split between pieces.
        while (utf8Pieces_ && end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
            ++end;
        ++characters;
    }
    // A line of 130 characters comes back whole with its line feed; one of 131 fills the piece,
    // and its line feed follows as a piece of its own.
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
    // A text of exactly 128 characters has only entry 0, so p = 128 gives stride 1, is held to 0,
    // and all 128 characters are counted.
    const std::size_t stride = std::min(p / lineCountStride, feedsBefore_.size() - 1);
    const auto from = text_.begin() + static_cast<std::ptrdiff_t>(stride * lineCountStride);
    const auto to = text_.begin() + static_cast<std::ptrdiff_t>(p);
    return 1 + feedsBefore_[stride] + static_cast<std::size_t>(std::count(from, to, '\n'));
}

std::size_t TextReader::lineCount() const
{
    const std::size_t feeds = lineNumberAt(text_.size()) - 1;
    // "a\n" has one line and "a\nb" two; an empty text has none.
    return text_.empty() || text_.back() == '\n' ? feeds : feeds + 1;
}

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
