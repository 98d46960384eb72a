#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tavrel {

TextReader::TextReader(std::string_view bytes)
{
    text_.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == endOfFile)
            break;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text_.push_back(c);
    }
}

std::optional<std::string> readFileBytes(const std::string& nativePath)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(nativePath.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, n);
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

std::optional<TextReader> TextReader::openFile(const std::string& nativePath)
{
    const std::optional<std::string> bytes = readFileBytes(nativePath);
    if (!bytes)
        return std::nullopt;
    return TextReader(*bytes);
}

bool TextReader::readLine(std::string& line)
{
    line.clear();
    if (atEnd())
        return false;
    const std::size_t limit = std::min(text_.size(), pos_ + lineCapacity);
    std::size_t end = pos_;
    while (end < limit && text_[end] != '\n')
        ++end;
    if (end < limit)  // the line feed fits in this piece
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
    const auto last = text_.begin() + static_cast<std::ptrdiff_t>(std::min(p, text_.size()));
    return 1 + static_cast<std::size_t>(std::count(text_.begin(), last, '\n'));
}

std::size_t TextReader::lineCount() const
{
    const std::size_t feeds = lineNumberAt(text_.size()) - 1;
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

bool TextWriter::write(std::string_view text)
{
    if (!ok_)
        return false;
    const std::string bytes = toDiskText(text);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        ok_ = false;
    return ok_;
}

}  // namespace tavrel
