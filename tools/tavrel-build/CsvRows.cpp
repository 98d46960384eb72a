#include "tools/tavrel-build/CsvRows.h"

#include <csv.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tavrel::build {

namespace {

// Lines are cut at line feeds, so a lone "\r" can only be the table's last line. A line of blanks
// does not match: it is a record with one field.
bool isLineBreakOnly(std::string_view line) { return line == "\n" || line == "\r\n" || line == "\r"; }

// Blanks are part of a field (RFC 4180); libcsv would trim them.
int noBlanks(unsigned char) { return 0; }

}  // namespace

// libcsv (Debian's libcsv3) parses; this collects its fields and rows and
// keeps the line each row begins on, which libcsv does not count.
struct CsvReader::Collector {
    // Finished records wait here; next() feeds more lines only while this is empty.
    std::deque<CsvRow> rows;
    // next() sets its line before the parse, so rowEnd() passes on line and fields together.
    CsvRow row;
    // Stays true while a quoted field runs over several lines, so that an empty line inside the
    // quotes is fed to the parser and not skipped.
    bool inRow = false;
    std::size_t line = 0;  // the line being fed

    // libcsv's buffer is reused after the callback, so the field is copied. "a\r\nb" is kept as
    // "a\nb"; a carriage return without a line feed stays.
    static void field(void* bytes, std::size_t size, void* data)
    {
        auto& self = *static_cast<Collector*>(data);
        std::string text(static_cast<const char*>(bytes), size);
        // A line break inside a quoted field is one line feed, whatever the file uses.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        self.row.fields.push_back(std::move(text));
    }
    static void rowEnd(int, void* data)
    {
        auto& self = *static_cast<Collector*>(data);
        self.rows.push_back(std::move(self.row));
        // A moved-from row has no promised content, so the next record starts from a new one.
        self.row = CsvRow{};
        self.inRow = false;
    }
};

// The bytes are copied into bytes_, so the caller's view need not outlive the reader.
CsvReader::CsvReader(std::string_view bytes) : bytes_(bytes) { start(); }

CsvReader::CsvReader(FileByteStream file, std::string path) : file_(std::move(file)), path_(std::move(path))
{
    start();
}

// The member defaults (no parser, fd_ -1) leave the assignment nothing to release.
CsvReader::CsvReader(CsvReader&& other) noexcept { *this = std::move(other); }

CsvReader& CsvReader::operator=(CsvReader&& other) noexcept
{
    if (this != &other) {
        if (parser_)
            csv_free(parser_.get());
        file_ = std::move(other.file_);
        other.file_.reset();
        path_ = std::move(other.path_);
        buffer_ = std::move(other.buffer_);
        begin_ = other.begin_;
        atEnd_ = other.atEnd_;
        finished_ = other.finished_;
        bytes_ = std::move(other.bytes_);
        parser_ = std::move(other.parser_);
        collector_ = std::move(other.collector_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

CsvReader::~CsvReader()
{
    if (parser_)
        csv_free(parser_.get());
}

std::optional<CsvReader> CsvReader::openFile(const std::string& path, std::string& error)
{
    ReadRefusal refusal = ReadRefusal::none;
    std::optional<FileByteStream> file = FileByteStream::open(path, {.sizeLimit = tableSizeLimit}, &refusal);
    if (file)
        return CsvReader(std::move(*file), path);
    switch (refusal) {
    case ReadRefusal::cannotOpen:
        error = "cannot read the table " + path + ": " + std::strerror(errno);
        break;
    case ReadRefusal::notARegularFile:
        error = "the table " + path + " is not a plain file";
        break;
    case ReadRefusal::tooLarge:
        error = "the table " + path + " is larger than " + std::to_string(tableSizeLimit >> 20) + " MiB";
        break;
    default:
        error = "cannot read the table " + path + ": it " + refusalText(refusal);
    }
    return std::nullopt;
}

void CsvReader::start()
{
    if (parser_)
        csv_free(parser_.get());
    parser_ = std::make_unique<csv_parser>();
    collector_ = std::make_unique<Collector>();
    failure_.reset();
    buffer_.clear();
    begin_ = 0;
    atEnd_ = finished_ = false;
    if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        parser_.reset();
        failure_ = CsvError{0, "out of memory"};
        return;
    }
    csv_set_space_func(parser_.get(), noBlanks);
    if (!file_) {
        buffer_ = bytes_;
        atEnd_ = true;
    }
}

void CsvReader::rewind()
{
    if (file_)
        file_->rewind();
    start();
}

// Reads the next piece of the file into the buffer; false at its end.
bool CsvReader::fill()
{
    if (atEnd_)
        return false;
    if (file_->readPiece(buffer_))
        return true;
    if (file_->refusal() == ReadRefusal::readFailed)
        failure_ = CsvError{collector_->line, "cannot read the table " + path_ + ": " + std::strerror(errno)};
    else if (file_->refusal() == ReadRefusal::tooLarge)
        failure_ = CsvError{collector_->line, "the table " + path_ + " grew past " +
                                                  std::to_string(tableSizeLimit >> 20) + " MiB while it was read"};
    else
        atEnd_ = true;
    return false;
}

// The end of the next line in the buffer (after its line feed), reading
// more of the file as needed; the buffer's end when the file ends first.
std::size_t CsvReader::lineEnd()
{
    // After a refill only the new bytes are searched. With "ab" in the buffer and "c\nd" added,
    // the search resumes at 2, finds the feed at 3 and returns 4.
    for (std::size_t searched = begin_;;) {
        const std::size_t feed = buffer_.find('\n', searched);
        if (feed != std::string::npos)
            return feed + 1;
        // The bytes parsed already go before more are read.
        buffer_.erase(0, begin_);
        begin_ = 0;
        searched = buffer_.size();
        if (!fill())
            return buffer_.size();
    }
}

bool CsvReader::next(CsvRow& row)
{
    Collector& collector = *collector_;
    // True only before the first line is fed, also after rewind(). A read may bring fewer than
    // three bytes, hence the loop.
    if (collector.line == 0 && begin_ == 0) {
        while (buffer_.size() < 3 && fill()) {
        }
        if (buffer_.starts_with("\xEF\xBB\xBF"))
            begin_ = 3;
    }
    // Fed one line at a time so that each row knows the line it begins on;
    // a line ends at most one row.
    while (collector.rows.empty() && !failure_ && !finished_) {
        const std::size_t end = lineEnd();
        if (failure_)
            break;
        // Nothing is left. A last record without a line break is completed here: for "a,b" the
        // first pass feeds three bytes, the second finds no more, and csv_fini() delivers "b" and
        // the row.
        if (end == begin_) {
            finished_ = true;
            if (csv_fini(parser_.get(), Collector::field, Collector::rowEnd, &collector) != 0)
                failure_ = CsvError{collector.line, "a quoted field is never closed (it begins on line " +
                                                        std::to_string(collector.row.line) + ")"};
            break;
        }
        const std::string_view line(buffer_.data() + begin_, end - begin_);
        begin_ = end;
        ++collector.line;
        if (!collector.inRow) {
            if (isLineBreakOnly(line))
                continue;
            collector.inRow = true;
            collector.row.line = collector.line;
        }
        // libcsv stops at an error and returns fewer bytes than it was given.
        if (csv_parse(parser_.get(), line.data(), line.size(), Collector::field, Collector::rowEnd, &collector) !=
            line.size())
            failure_ = CsvError{collector.line, csv_error(parser_.get()) == CSV_EPARSE
                                                    ? "a quote stands inside a field that is not quoted, or text "
                                                      "follows a closing quote; write a quote inside a quoted field as \"\""
                                                    : std::string(csv_strerror(csv_error(parser_.get())))};
    }
    // A record completed by csv_fini() is still handed out although finished_ is set; the call
    // after it returns false.
    if (collector.rows.empty())
        return false;
    row = std::move(collector.rows.front());
    collector.rows.pop_front();
    return true;
}

// All or nothing: records read before a failure are dropped.
std::optional<std::vector<CsvRow>> readCsvRows(std::string_view bytes, CsvError& error)
{
    CsvReader reader(bytes);
    std::vector<CsvRow> rows;
    for (CsvRow row; reader.next(row);)
        rows.push_back(std::move(row));
    if (reader.failure()) {
        error = *reader.failure();
        return std::nullopt;
    }
    return rows;
}

}  // namespace tavrel::build
