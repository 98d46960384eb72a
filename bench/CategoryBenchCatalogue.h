#pragma once

#include <string>

// A catalogue of exactly 10,000 lines whose last top-level node has 99
// children. The children come at the end of the file and change their marker
// from one to the next, so every sibling is found only by the second of its
// two scans: the slowest catalogue a node of 99 children can be opened in.
inline constexpr int benchCatalogueLines = 10000;

inline std::string categoryBenchCatalogue()
{
    std::string text;
    int lines = 0;
    for (int top = 1; top <= 40; ++top) {
        text += std::to_string(top) + ";I; 1-<Category " + std::to_string(top) + ">\r\n~About it.\r\n";
        lines += 2;
        for (int child = 1; child <= 60; ++child) {
            text += std::to_string(top) + ";" + std::to_string(child) + ";D; 2  -<List>;\\lists\\l.lst\r\n";
            text += "~One.\r\n~Two.\r\n~Three.\r\n";
            lines += 4;
        }
    }
    text += "41;I; 1-<The big one>\r\n";
    ++lines;
    const int padding = benchCatalogueLines - lines - 99;
    for (int i = 0; i < padding; ++i)
        text += "~Padding.\r\n";
    for (int child = 1; child <= 99; ++child) {
        const char* marker = child % 2 ? "I" : "D";
        text += "41;" + std::to_string(child) + ";" + marker + "; 2  -<Child " + std::to_string(child) + ">\r\n";
    }
    return text;
}
