/*
 * Checks comparisons that ignore letter case and the cutting of a path down to its folder. One
 * table of text pairs drives the equality, prefix and suffix checks together, so a row shows how
 * the three answers differ for the same pair; a second table pairs paths with folders.
 */
#include "platform/AsciiText.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel {
namespace {

struct CaseRow {
    const char* text;
    const char* other;
    bool equal;
    bool startsWith;
    bool endsWith;
};

// '@' and '`' are 0x40 and 0x60, '[' and '{' 0x5B and 0x7B: they lie 0x20 apart just as 'A' and
// 'a' do, so folding by that bit without a range check fails here.
constexpr CaseRow caseRows[] = {
    { "NTAVREL.INI", "ntavrel.ini", true, true, true },
    { "script.BLD", ".bld", false, false, true },
    { "Section", "sect", false, true, false },
    { "bld", ".bld", false, false, false },  // the other is longer
    { "@", "`", false, false, false },       // the bytes beside the letters do not fold
    { "[", "{", false, false, false },
    { "\xC4", "\xE4", false, false, false },  // nor do bytes past ASCII
    { "", "", true, true, true },
};

TEST(AsciiText, LetterCaseFoldsOnlyForAsciiLetters)
{
    for (const CaseRow& row : caseRows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.other);
        EXPECT_EQ(equalIgnoringCase(row.text, row.other), row.equal);
        EXPECT_EQ(startsWithIgnoringCase(row.text, row.other), row.startsWith);
        EXPECT_EQ(endsWithIgnoringCase(row.text, row.other), row.endsWith);
    }
}

TEST(NativeFolder, IsThePathUpToItsLastSlash)
{
    const struct {
        const char* path;
        const char* folder;
    } rows[] = {
        { "/data/docs/a.wri", "/data/docs" },
        { "/a.wri", "/" },    // a file in the root
        { "a.wri", "." },     // no folder named
        { "docs/a.wri", "docs" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(folderOf(row.path), row.folder) << row.path;
}

}  // namespace
}  // namespace tavrel
