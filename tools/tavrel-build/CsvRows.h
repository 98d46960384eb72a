#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads RFC 4180 CSV: fields separated by commas, records by line breaks,
// quoted fields that may hold commas, doubled quotes and line breaks. Blanks
// around a field are part of it; empty lines between records are passed
// over; a UTF-8 byte order mark before the first record is dropped, and a
// line break inside a quoted field comes back as a line feed. Nothing, with
// the line in error, when a quote is out of place or never closed.
std::optional<std::vector<CsvRow>> readCsvRows(std::string_view bytes, CsvError& error);

// The most bytes a table may have: a million rows of a long script's answers.
constexpr std::size_t tableSizeLimit = std::size_t{512} << 20;

// A table file's bytes; nothing, with the reason in error, when it is
// missing, unreadable, not a plain file (a FIFO would wait for a writer for
// ever, a device never end) or larger than tableSizeLimit.
std::optional<std::string> readTableFile(const std::string& path, std::string& error);

}  // namespace tavrel::build
