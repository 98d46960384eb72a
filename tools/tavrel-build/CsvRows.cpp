#include "tools/tavrel-build/CsvRows.h"

#include <csv.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::build {

namespace {

// libcsv (Debian's libcsv3) parses; this collects its fields and rows and
// keeps the line each row begins on, which libcsv does not count.
struct Collector {
    std::vector<CsvRow> rows;
    CsvRow row;
    bool inRow = false;
    std::size_t line = 0;  // the line being fed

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
        self.row = CsvRow{};
        self.inRow = false;
    }
};

bool isLineBreakOnly(std::string_view line) { return line == "\n" || line == "\r\n" || line == "\r"; }

// Blanks are part of a field (RFC 4180); libcsv would trim them.
int noBlanks(unsigned char) { return 0; }

}  // namespace

std::optional<std::string> readTableFile(const std::string& path, std::string& error)
{
    // Opened without waiting, so that a FIFO without a writer cannot hold the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the table " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the table " + path + " is not a plain file";
    } else if (static_cast<std::size_t>(info.st_size) > tableSizeLimit) {
        error = "the table " + path + " is larger than " + std::to_string(tableSizeLimit >> 20) + " MiB";
    } else {
        bytes.emplace();
        char buffer[1 << 16];
        ssize_t n = 0;
        while (bytes->size() <= tableSizeLimit && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                bytes->append(buffer, static_cast<std::size_t>(n));
        if (n < 0 || bytes->size() > tableSizeLimit) {
            error = n < 0 ? "cannot read the table " + path + ": " + std::strerror(errno)
                          : "the table " + path + " grew past " + std::to_string(tableSizeLimit >> 20) + " MiB while it was read";
            bytes.reset();
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<std::vector<CsvRow>> readCsvRows(std::string_view bytes, CsvError& error)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = {0, "out of memory"};
        return std::nullopt;
    }
    csv_set_space_func(&parser, noBlanks);
    Collector collector;
    bool failed = false;
    // Fed one line at a time so that each row knows the line it begins on.
    while (!bytes.empty() && !failed) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        bytes.remove_prefix(line.size());
        ++collector.line;
        if (!collector.inRow) {
            if (isLineBreakOnly(line))
                continue;
            collector.inRow = true;
            collector.row.line = collector.line;
        }
        failed = csv_parse(&parser, line.data(), line.size(), Collector::field, Collector::rowEnd, &collector) != line.size();
    }
    bool unclosed = false;
    if (!failed)
        unclosed = failed = csv_fini(&parser, Collector::field, Collector::rowEnd, &collector) != 0;
    if (failed) {
        error = {collector.line, csv_error(&parser) == CSV_EPARSE
                                     ? (unclosed ? "a quoted field is never closed (it begins on line " +
                                                       std::to_string(collector.row.line) + ")"
                                                 : "a quote stands inside a field that is not quoted, or text follows "
                                                   "a closing quote; write a quote inside a quoted field as \"\"")
                                     : std::string(csv_strerror(csv_error(&parser)))};
        csv_free(&parser);
        return std::nullopt;
    }
    csv_free(&parser);
    return std::move(collector.rows);
}

}  // namespace tavrel::build
