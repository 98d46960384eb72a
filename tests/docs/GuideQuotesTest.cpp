// A code block of a guide whose first line names a file ("// docs/...",
// "# tests/...") quotes that file: the rest of its lines stand in the file,
// one after another, as they are. A block without such a line is prose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Quote {
    std::size_t line;  // in the guide, of the block's first line
    std::string file;  // relative to the source folder
    std::vector<std::string> lines;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::optional<std::string> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file a block's first line names, or nothing.
std::optional<std::string> quotedFile(const std::string& first)
{
    for (const std::string prefix : { "// ", "# " }) {
        if (first.starts_with(prefix)) {
            const std::string name = first.substr(prefix.size());
            if (name.find('/') != std::string::npos && name.find(' ') == std::string::npos)
                return name;
        }
    }
    return std::nullopt;
}

std::vector<Quote> quotesOf(const std::vector<std::string>& guide)
{
    std::vector<Quote> quotes;
    for (std::size_t i = 0; i < guide.size(); ++i) {
        if (!guide[i].starts_with("```") || guide[i].size() == 3 || i + 1 >= guide.size())
            continue;
        const std::optional<std::string> file = quotedFile(guide[i + 1]);
        std::size_t end = i + 1;
        while (end < guide.size() && guide[end] != "```")
            ++end;
        if (file)
            quotes.push_back({ i + 2, *file, { guide.begin() + static_cast<std::ptrdiff_t>(i + 2),
                                               guide.begin() + static_cast<std::ptrdiff_t>(end) } });
        i = end;
    }
    return quotes;
}

bool standsIn(const std::vector<std::string>& quoted, const std::vector<std::string>& file)
{
    if (quoted.empty())
        return false;
    for (std::size_t at = 0; at + quoted.size() <= file.size(); ++at) {
        if (std::equal(quoted.begin(), quoted.end(), file.begin() + static_cast<std::ptrdiff_t>(at)))
            return true;
    }
    return false;
}

TEST(GuideQuotes, QuoteTheirFilesAsTheyStand)
{
    const fs::path source = TAVREL_SOURCE_DIR;
    for (const char* guideName : { "docs/window-layer.md", "docs/architecture.md" }) {
        SCOPED_TRACE(guideName);
        const std::optional<std::string> guide = readAll(source / guideName);
        ASSERT_TRUE(guide);
        for (const Quote& quote : quotesOf(linesOf(*guide))) {
            const std::optional<std::string> file = readAll(source / quote.file);
            ASSERT_TRUE(file) << guideName << ":" << quote.line << ": " << quote.file << " cannot be read";
            EXPECT_TRUE(standsIn(quote.lines, linesOf(*file)))
                << guideName << ":" << quote.line << ": the quote no longer stands in " << quote.file;
        }
    }
}

// The check itself: a changed line, or lines out of their order, is no quote.
TEST(GuideQuotes, AQuoteMustMatchLineForLineAndInOrder)
{
    const std::vector<std::string> file = { "a", "b", "c" };
    EXPECT_TRUE(standsIn({ "b", "c" }, file));
    EXPECT_FALSE(standsIn({ "b", "c " }, file));
    EXPECT_FALSE(standsIn({ "c", "b" }, file));
    EXPECT_FALSE(standsIn({ "a", "c" }, file));
    const std::vector<Quote> quotes =
        quotesOf({ "text", "```cpp", "// docs/examples/A.h", "line", "```", "```cpp", "not a quote", "```" });
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0].file, "docs/examples/A.h");
    EXPECT_EQ(quotes[0].lines, std::vector<std::string>{ "line" });
}

}  // namespace
