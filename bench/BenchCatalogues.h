#pragma once

#include <string>

// Catalogues for the benchmarks, built in memory.

// `categories` top-level categories of `listsEach` document lists each; a
// category has `categoryNotes` description lines (two at most), a list
// `listNotes` (four at most). `lines` grows by the lines written. Keep the
// descriptions this short: a line too long for a string's own buffer costs
// a heap block and doubles the figures.
inline std::string categoriesOfLists(int categories, int listsEach, int categoryNotes, int listNotes, int& lines)
{
    static constexpr const char* categoryTexts[] = { "~About it.\r\n", "~More.\r\n" };
    static constexpr const char* listTexts[] = { "~One.\r\n", "~Two.\r\n", "~Three.\r\n", "~Four.\r\n" };
    const auto notes = [&lines](std::string& text, const char* const* texts, int count) {
        for (int i = 0; i < count; ++i)
            text += texts[i];
        lines += count;
    };
    std::string text;
    for (int top = 1; top <= categories; ++top) {
        text += std::to_string(top) + ";I; 1 -<Category " + std::to_string(top) + ">\r\n";
        ++lines;
        notes(text, categoryTexts, categoryNotes);
        for (int child = 1; child <= listsEach; ++child) {
            text += std::to_string(top) + ";" + std::to_string(child) + ";D; 2   -<List>;\\lists\\l.lst\r\n";
            ++lines;
            notes(text, listTexts, listNotes);
        }
    }
    return text;
}

// Description lines added until the catalogue holds `target` lines.
inline void padTo(std::string& text, int& lines, int target)
{
    for (; lines < target; ++lines)
        text += "~Padding.\r\n";
}

// A catalogue of exactly 10,000 lines whose last top-level node has 99
// children. The children come at the end of the file and change their marker
// from one to the next, so every sibling is found only by the second of its
// two scans: the slowest catalogue a node of 99 children can be opened in.
inline constexpr int benchCatalogueLines = 10000;

inline std::string categoryBenchCatalogue()
{
    int lines = 0;
    std::string text = categoriesOfLists(40, 60, 1, 3, lines);
    text += "41;I; 1-<The big one>\r\n";
    ++lines;
    padTo(text, lines, benchCatalogueLines - 99);
    for (int child = 1; child <= 99; ++child) {
        const char* marker = child % 2 ? "I" : "D";
        text += "41;" + std::to_string(child) + ";" + marker + "; 2  -<Child " + std::to_string(child) + ">\r\n";
    }
    return text;
}
