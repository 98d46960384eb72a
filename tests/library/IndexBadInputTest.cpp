// Index files no save writes: 100,000 lines, lines of 10,000 characters,
// bytes of no text. Every operation still works on them line by line.

#include "IndexFixture.h"
#include "library/IndexLines.h"

#include <cstdint>

namespace tavrel::indextest {
namespace {

using namespace std::string_literals;

TEST_F(IndexTest, HundredThousandLines)
{
    std::string bytes;
    for (int n = 1; n <= 100000; ++n)
        bytes += std::to_string(n) + ".wri Document " + std::to_string(n) + "\r\n";
    writeIndex(bytes);
    const auto listed = index_.listDocumentDescriptions();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 100000u);
    EXPECT_EQ(listed->back(), "Document 100000");
    EXPECT_EQ(pathAt(index_, 99999), documentPath("100000.wri"));
    EXPECT_EQ(index_.saveDocument("New", "").failure, "");
    EXPECT_EQ(pathAt(index_), documentPath("100001.wri"));

    ASSERT_TRUE(removeAt(index_, 50000));
    const std::string removed = "50001.wri Document 50001\r\n";
    std::string expected = bytes + "100001.wri New\r\n";
    expected.erase(expected.find(removed), removed.size());
    EXPECT_EQ(indexBytes(), expected);
}

struct OddLineCase {
    const char* name;
    friend void PrintTo(const OddLineCase& row, std::ostream* os) { *os << row.name; }
    std::string index;
    std::vector<std::string> listed;
    std::optional<std::string> newest;  // the newest entry's file name
    std::string next;                   // the file name the next save gets
    std::size_t messages = 0;
};

class OddIndexLines : public IndexTest, public testing::WithParamInterface<OddLineCase> {};

TEST_P(OddIndexLines, AreEntriesOfTheirOwn)
{
    writeIndex(GetParam().index);
    EXPECT_EQ(index_.listDocumentDescriptions(), GetParam().listed);
    EXPECT_EQ(pathAt(index_),
              GetParam().newest ? std::optional(documentPath(*GetParam().newest)) : std::nullopt);
    EXPECT_EQ(index_.saveDocument("New", "").failure, "");
    EXPECT_EQ(pathAt(index_), documentPath(GetParam().next));
    EXPECT_EQ(reporter_.shown.size(), GetParam().messages);
}

const std::string longText(10000, 'd');

INSTANTIATE_TEST_SUITE_P(Cases, OddIndexLines, testing::Values(
    OddLineCase{"ten_thousand_characters", "1.wri " + longText + "\r\n", {longText}, "1.wri", "2.wri"},
    // Its path does not fit, which the look-up reports; the next save starts from 1.
    OddLineCase{"ten_thousand_character_file_name", longText + " x\r\n", {"x"}, std::nullopt, "1.wri", 1},
    OddLineCase{"garbage", "\xff\xfe\x01\r\n\x80 \x81\r\r\n\n", {"", "\x81\r", ""}, std::nullopt, "1.wri"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTest, LargestNumberTakenIsNotCountedPast)
{
    // After 9223372036854775807 no number is left; the save fails rather than
    // counting on past the largest one.
    writeIndex("9223372036854775806.wri a\r\n");
    EXPECT_EQ(index_.saveDocument("Last", "").failure, "");
    EXPECT_EQ(pathAt(index_), documentPath("9223372036854775807.wri"));
    std::ofstream(root_ / "docs" / "9223372036854775807.wri") << "the last document\n";
    const std::string before = indexBytes();
    EXPECT_EQ(index_.saveDocument("One more", "").failure, indexMessages::unableToUpdate);
    EXPECT_EQ(indexBytes(), before);
}

}  // namespace
}  // namespace tavrel::indextest
