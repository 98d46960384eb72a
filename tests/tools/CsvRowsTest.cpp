// The CSV reader of tavrel-build --batch: RFC 4180 records, the line each
// begins on, and the quotes it refuses.

#include "tools/tavrel-build/CsvRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tavrel::build;

struct CsvCase {
    const char* name;
    std::string bytes;
    std::vector<CsvRow> rows;
    // An empty text marks a file that must be read, and only then are rows compared; a refused
    // case leaves rows empty.
    CsvError error = {};  // line and a part of the text, when the file is refused

    // GoogleTest finds this friend by the argument's type and prints the case by name instead of
    // dumping the struct's bytes.
    friend void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }
};

class Csv : public testing::TestWithParam<CsvCase> {};

TEST_P(Csv, ReadsRecordsAndTheirLines)
{
    const CsvCase& c = GetParam();
    CsvError error;
    const auto rows = readCsvRows(c.bytes, error);
    if (!c.error.text.empty()) {
        ASSERT_FALSE(rows) << "refused";
        EXPECT_EQ(error.line, c.error.line);
        // The line must match exactly but the message only has to contain the given part, so its
        // other words can change freely.
        EXPECT_NE(error.text.find(c.error.text), std::string::npos) << error.text;
        return;
    }
    ASSERT_TRUE(rows) << error.line << ": " << error.text;
    // Equal sizes are asserted first because the loop indexes c.rows by the position in the rows
    // read.
    ASSERT_EQ(rows->size(), c.rows.size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        EXPECT_EQ((*rows)[i].line, c.rows[i].line) << "row " << i;
        EXPECT_EQ((*rows)[i].fields, c.rows[i].fields) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rfc4180, Csv, testing::Values(
    CsvCase{"plain", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    CsvCase{"crlf_and_no_line_end_at_the_end", "a,b\r\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    CsvCase{"quoted_commas_and_doubled_quotes", "\"^a,^b\",x\n\"1,2\",\"say \"\"hi\"\"\"\n",
            {{1, {"^a,^b", "x"}}, {2, {"1,2", "say \"hi\""}}}},
    CsvCase{"line_breaks_inside_quotes_count_for_the_next_row", "a\n\"one\r\ntwo\nthree\"\nnext\n",
            {{1, {"a"}}, {2, {"one\ntwo\nthree"}}, {5, {"next"}}}},
    CsvCase{"blanks_are_kept_and_empty_fields_stay", "a,b,c\n  x , ,\n", {{1, {"a", "b", "c"}}, {2, {"  x ", " ", ""}}}},
    CsvCase{"empty_lines_between_records_are_passed_over", "a\n\n\r\nb\n", {{1, {"a"}}, {4, {"b"}}}},
    CsvCase{"byte_order_mark_dropped", "\xEF\xBB\xBF@1\nx\n", {{1, {"@1"}}, {2, {"x"}}}},
    CsvCase{"empty_file", "", {}},
    CsvCase{"quote_never_closed", "a\n\"open,\nstill\n", {}, {3, "never closed (it begins on line 2)"}},
    CsvCase{"text_after_a_closing_quote", "a\n\"x\"y\n", {}, {2, "follows a closing quote"}},
    CsvCase{"quote_inside_an_unquoted_field", "a\nx\"y\n", {}, {2, "a quote stands inside"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
