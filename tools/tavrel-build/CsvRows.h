#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace tavrel::build {

// One record of a CSV file and the file line it begins on.
struct CsvRow {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

struct CsvError {
    std::size_t line = 0;
    std::string text;
};

// The most bytes a table may have: a million rows of a long script's answers.
constexpr std::size_t tableSizeLimit = std::size_t{512} << 20;

// Reads RFC 4180 CSV one record at a time: fields separated by commas,
// records by line breaks, quoted fields that may hold commas, doubled quotes
// and line breaks. Blanks around a field are part of it; empty lines between
// records are passed over; a UTF-8 byte order mark before the first record is
// dropped, and a line break inside a quoted field comes back as a line feed.
// A quote out of place or never closed ends the reading with the line in
// error. Only the record being read is held, so a table of any length takes
// the memory of its longest record.
class CsvReader {
public:
    // A table in memory.
    explicit CsvReader(std::string_view bytes);
    // A table file, opened and read a piece at a time by the platform's file
    // reader, so that a FIFO without a writer cannot hold the run; nothing,
    // with the reason in error, when it is missing, unreadable, not a plain
    // file (a FIFO would wait for a writer for ever, a device never end) or
    // larger than tableSizeLimit.
    static std::optional<CsvReader> openFile(const std::string& path, std::string& error);
    CsvReader(CsvReader&&) noexcept;
    CsvReader& operator=(CsvReader&&) noexcept;
    ~CsvReader();

    // The next record; false at the end of the table or at an error, which
    // failure() then holds.
    bool next(CsvRow& row);
    const std::optional<CsvError>& failure() const { return failure_; }
    // Back to the first record, to read the table again.
    void rewind();

private:
    CsvReader(FileByteStream file, std::string path);
    bool fill();
    std::size_t lineEnd();
    void start();

    std::optional<FileByteStream> file_;  // nothing: the bytes are in memory
    std::string path_;
    std::string buffer_;  // bytes read, parsed up to begin_
    std::size_t begin_ = 0;
    bool atEnd_ = false;
    bool finished_ = false;
    std::string bytes_;  // a table in memory
    std::unique_ptr<csv_parser> parser_;
    struct Collector;
    std::unique_ptr<Collector> collector_;
    std::optional<CsvError> failure_;
};

// Every record of a table in memory; nothing, with the line in error, when
// the reader refuses it.
std::optional<std::vector<CsvRow>> readCsvRows(std::string_view bytes, CsvError& error);

}  // namespace tavrel::build
