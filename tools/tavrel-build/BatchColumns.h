#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::build {

// The header row of a batch table: each column names a question of the
// script (as the answers file does), a "KEY IN VALUE" text ("NAME[k]"), the
// description column, or a column the run was told to leave out.
struct ColumnRules {
    std::vector<std::string> questionNames;  // every question of the script's question part
    std::vector<std::string> ignored;        // --ignore-column NAME
    bool ignoreExtra = false;                // --extra-columns ignore
    std::optional<std::string> description;  // --description, when it names a column
};

// Takes blanks and tabs off both ends of every header name: " @1" is @1.
void trimHeader(std::vector<std::string>& header);

// The header's columns (by position) that name nothing the rules know,
// in the header's order.
std::vector<std::size_t> unusedColumns(const std::vector<std::string>& header, const ColumnRules& rules);

}  // namespace tavrel::build
