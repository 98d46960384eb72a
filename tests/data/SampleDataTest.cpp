// Checks that the sample product hangs together: every catalogue entry leads
// to a list that exists, every listed script exists and has a question part
// that ends, and no line is longer than the program reads in one piece.

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tavrel::TextReader;
using tavrel::withoutLineFeed;

namespace {

const fs::path dataDir = fs::path(TAVREL_SOURCE_DIR) / "data";

struct Line {
    int number;
    std::string text;  // without its line feed
};

// The file's lines as the program reads them. A piece that comes without its
// line feed before the end of the file means the line was too long.
std::vector<Line> readLines(const fs::path& path)
{
    std::vector<Line> lines;
    auto reader = TextReader::openFile(path.string());
    EXPECT_TRUE(reader) << path;
    if (!reader)
        return lines;
    std::string piece;
    int number = 0;
    while (reader->readLine(piece)) {
        ++number;
        EXPECT_TRUE(piece.ends_with('\n') || reader->atEnd())
            << path.filename() << ":" << number << ": line longer than 130 characters";
        lines.push_back({number, std::string(withoutLineFeed(piece))});
    }
    return lines;
}

std::string firstWord(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

// Catalogue paths are written the old way, "\lists\leases.lst", from the
// folder that holds the catalogue.
fs::path dataPath(const std::string& programPath)
{
    std::string native = programPath;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return dataDir / native.substr(native.starts_with('/') ? 1 : 0);
}

struct CatalogueNode {
    std::vector<int> numbers;
    char marker;
    std::string listPath;  // "D" nodes only
};

std::map<std::vector<int>, CatalogueNode> catalogueNodes()
{
    std::map<std::vector<int>, CatalogueNode> nodes;
    for (const Line& line : readLines(dataDir / "catalogue.cat")) {
        if (line.text.starts_with('~'))
            continue;
        SCOPED_TRACE("catalogue.cat:" + std::to_string(line.number));
        const std::string key = firstWord(line.text);
        EXPECT_LE(key.size(), 31u);
        CatalogueNode node{};
        bool wellFormed = true;
        std::size_t at = 0;
        while (wellFormed && at < key.size()) {
            const std::size_t semicolon = key.find(';', at);
            const std::string field = key.substr(at, semicolon - at);
            at = semicolon == std::string::npos ? key.size() : semicolon + 1;
            if (semicolon != std::string::npos && (field == "I" || field == "D")) {
                node.marker = field[0];
                break;
            }
            wellFormed = semicolon != std::string::npos && !field.empty() && field[0] != '0' && field.size() <= 2
                         && field.find_first_not_of("0123456789") == std::string::npos;
            if (wellFormed)
                node.numbers.push_back(std::stoi(field));
        }
        if (!wellFormed || node.marker == 0 || at != key.size()) {
            ADD_FAILURE() << "not a key of numbers and one marker: " << key;
            continue;
        }
        EXPECT_NE(line.text.find('<'), std::string::npos) << "no display part: " << line.text;
        const std::size_t backslash = line.text.find('\\');
        if (node.marker == 'D') {
            EXPECT_NE(backslash, std::string::npos) << "no list path: " << line.text;
            if (backslash != std::string::npos)
                node.listPath = line.text.substr(backslash);
        } else {
            EXPECT_EQ(backslash, std::string::npos) << line.text;
        }
        EXPECT_TRUE(nodes.emplace(node.numbers, node).second) << "key twice: " << key;
    }
    return nodes;
}

TEST(SampleCatalogue, EveryNodeIsReachableAndEveryListExists)
{
    const auto nodes = catalogueNodes();
    int topLevel = 0;
    for (const auto& [numbers, node] : nodes) {
        SCOPED_TRACE(testing::PrintToString(numbers));
        // A node shows only if its parent opens into it and its elder
        // siblings come before it without a gap.
        if (numbers.size() == 1) {
            EXPECT_EQ(node.marker, 'I') << "a top-level list is never shown";
            ++topLevel;
        } else {
            const std::vector<int> parent(numbers.begin(), numbers.end() - 1);
            ASSERT_TRUE(nodes.contains(parent));
            EXPECT_EQ(nodes.at(parent).marker, 'I');
        }
        if (numbers.back() > 1) {
            std::vector<int> elder = numbers;
            --elder.back();
            EXPECT_TRUE(nodes.contains(elder)) << "gap before this node";
        }
        if (node.marker == 'D') {
            EXPECT_TRUE(fs::is_regular_file(dataPath(node.listPath))) << node.listPath;
        } else {
            std::vector<int> firstChild = numbers;
            firstChild.push_back(1);
            EXPECT_TRUE(nodes.contains(firstChild)) << "a category with nothing in it";
        }
    }
    EXPECT_GE(topLevel, 3);
}

// Every document list with its entries, and every script they name.
TEST(SampleLists, EveryEntryNamesAScriptBesideTheList)
{
    std::set<fs::path> listed;
    for (const auto& [numbers, node] : catalogueNodes()) {
        if (node.marker != 'D')
            continue;
        const fs::path list = dataPath(node.listPath);
        for (const Line& line : readLines(list)) {
            if (line.text.starts_with('~'))
                continue;
            SCOPED_TRACE(list.filename().string() + ":" + std::to_string(line.number));
            const std::string file = firstWord(line.text);
            ASSERT_NE(file.find('.'), std::string::npos) << "not a document: " << line.text;
            EXPECT_NE(line.text.find(' '), std::string::npos) << "no title: " << line.text;
            // The dialog keeps the entry, "@" and the list's path as one text.
            EXPECT_LE(line.text.size() + 1 + node.listPath.size(), 131u);
            if (file == "9999.xxx")
                continue;
            EXPECT_TRUE(fs::is_regular_file(list.parent_path() / file)) << file;
            listed.insert(list.parent_path() / file);
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(dataDir / "lists")) {
        if (entry.path().extension() != ".bld")
            continue;
        EXPECT_TRUE(listed.contains(entry.path())) << "in no list: " << entry.path();
    }
    EXPECT_GE(listed.size(), 8u);
}

TEST(SampleScripts, EveryQuestionPartEnds)
{
    for (const auto& entry : fs::recursive_directory_iterator(dataDir / "lists")) {
        if (entry.path().extension() != ".bld")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto lines = readLines(entry.path());
        const auto end = std::find_if(lines.begin(), lines.end(),
                                      [](const Line& l) { return l.text.starts_with("#end control"); });
        ASSERT_NE(end, lines.end()) << "no \"#end control\"";
        EXPECT_NE(end + 1, lines.end()) << "no template after the questions";
    }
}

TEST(SampleHelp, BothHelpFilesAreThere)
{
    for (const char* name : {"contents.hlp", "extavrel.hlp"}) {
        SCOPED_TRACE(name);
        const auto lines = readLines(dataDir / "help" / name);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text, "<html>");
    }
}

}  // namespace
