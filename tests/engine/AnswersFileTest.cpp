// The one reader of answers files, which New from answers and tavrel-build
// both read with, and the writer it must agree with.
#include "engine/GivenAnswers.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tavrel;

// The answer lines read, "NAME=VALUE@LINE" each, or the fault, "LINE: TEXT".
std::vector<std::string> readBack(std::string_view bytes)
{
    AnswersFileFault fault;
    const std::optional<GivenAnswers> answers = GivenAnswers::parse(bytes, fault);
    if (!answers)
        return {std::to_string(fault.line) + ": " + fault.text};
    std::vector<std::string> lines;
    for (const AnswersFileLine& line : answers->fileLines())
        lines.push_back(line.name + "=" + line.value + "@" + std::to_string(line.line));
    return lines;
}

using Lines = std::vector<std::string>;
const std::string carriageReturn = "the answer for \"@1\" holds a carriage return, which no question dialog can take; "
                                   "an answer is one line";

TEST(AnswersFile, LineRules)
{
    struct Row {
        const char* name;
        std::string bytes;
        Lines read;
    } rows[] = {
        {"split at the first equals", "@1=a=b\n", {"@1=a=b@1"}},
        {"the first line for a name counts", "@1=first\n@1=second\n", {"@1=first@1"}},
        {"comments and empty lines give nothing", "; any note\n\n;\n@1=x\n", {"@1=x@4"}},
        {"CR LF ends a line", "@1=a\r\n@2=b\r\n", {"@1=a@1", "@2=b@2"}},
        {"no line end at the end", "@1=a", {"@1=a@1"}},
        {"values taken as they stand", "@1= a \n@2=;x\n@3==\n@4=[1]\n@5=\n",
         {"@1= a @1", "@2=;x@2", "@3==@3", "@4=[1]@4", "@5=@5"}},
        {"a typed option's text is a name of its own", "#a,#b[2]=typed\n#a,#b=2\n", {"#a,#b[2]=typed@1", "#a,#b=2@2"}},
        {"a Ctrl-Z as the last byte marks the end", "@1=a\r\n\x1a", {"@1=a@1"}},
        {"no equals", "@1=a\nno equals\n", {"2: an answer line needs the form NAME=VALUE"}},
        // A lone CR would be a line break to another reader, and its rest an answer of its own.
        {"a lone carriage return", "@2=b\n@1=fee\r#Court=Yes\n", {"2: " + carriageReturn}},
        {"a carriage return before CR LF", "@1=a\r\r\n", {"1: " + carriageReturn}},
        {"a carriage return at the end without a line feed", "@1=a\r", {"1: " + carriageReturn}},
        {"a carriage return in the name", "@2=b\n\n@1\r=a\n", {"3: the answer for \"@1\r\" holds a carriage return, "
                                                               "which no question dialog can take; an answer is one line"}},
        // A Ctrl-Z before the end would end the file there and drop the rest.
        {"a Ctrl-Z inside a value", "@1=fee\x1a\n#Court=Yes\n", {"1: the answer for \"@1\" holds a Ctrl-Z, which no "
                                                                 "question dialog can take; an answer is one line"}},
        {"a Ctrl-Z before the last line", "@1=a\n\x1a\n", {"2: an answer line needs the form NAME=VALUE"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(readBack(row.bytes), row.read) << row.name;
}

TEST(AnswersFile, CommentsAndKeyedLines)
{
    AnswersFileFault fault;
    const std::optional<GivenAnswers> answers =
        GivenAnswers::parse("; Script: \\x.bld\r\n; Title: A = B\r\n\r\n; any note\r\n@1=a=b\r\n@1=second\r\n", fault);
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->title(), "A = B");
    EXPECT_EQ(answers->find("@1", QK_TEXT)->value, "a=b") << "split at the first '='; the first line counts";
    EXPECT_FALSE(GivenAnswers::parse("@1=a\nno equals\n", fault));
    EXPECT_EQ(fault.line, 2u);
    EXPECT_EQ(answers->charset(), std::nullopt) << "a file that names no set";

    // The set the file names comes back in the file written from it.
    for (const char* set : {"windows-1252", "utf-8"}) {
        const std::string text = "; Script: s\n; Title: t\n; Fingerprint: f\n; Charset: " + std::string(set) + "\n@1=x\n";
        const std::optional<GivenAnswers> named = GivenAnswers::parse(text, fault);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->charset(), charsetNamed(set));
        EXPECT_EQ(named->answersText("s", "t", "f"), text);
    }

    // A comment is taken as it stands; a typed text counts for its answer wherever it stands.
    const std::optional<GivenAnswers> typed =
        GivenAnswers::parse("; Title: A\rB\n#a,#b[2]=first\n#a,#b=2\n#a,#b[2]=second\n", fault);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->title(), "A\rB");
    ASSERT_NE(typed->find("#a,#b", QK_CHOICE2), nullptr);
    EXPECT_EQ(*typed->find("#a,#b", QK_CHOICE2)->keyedFor(2), "first");
    EXPECT_EQ(typed->find("#a,#b", QK_CHOICE2)->line, 3u);
}

// A file as large as a reader takes, of names all different, is read in
// one pass: a reader that looked back over the names read for each line
// would pass the time limit of a test over it.
TEST(AnswersFile, AFileOfManyNamesIsReadInOnePass)
{
    std::string bytes;
    constexpr std::size_t lines = 200000;
    for (std::size_t n = 1; n <= lines; ++n)
        bytes += "; @" + std::to_string(n) + " text=Q\n@" + std::to_string(n) + "=x\n#a" + std::to_string(n) + "[2]=t\n";
    AnswersFileFault fault;
    const std::optional<GivenAnswers> answers = GivenAnswers::parse(bytes, fault);
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->size(), lines);
    EXPECT_EQ(answers->fileLines().size(), 2 * lines);
    EXPECT_EQ(answers->inOrder().back().prompt, "Q");
    EXPECT_EQ(answers->inOrder().back().line, 3 * lines - 1);
}

// Every answer a dialog can store comes back from the file the writer makes
// byte for byte, with its prompt and labels, in either character set: the
// reader converts nothing.
TEST(AnswersFile, WhatTheWriterKeepsTheReaderReadsBack)
{
    std::string everyTypable;
    for (int c = 1; c < 256; ++c) {
        if (c != '\n' && c != '\r' && c != 0x1a)
            everyTypable += static_cast<char>(c);
    }
    const std::string values[] = {
        "=", "a=b", ";x", "; @1 text=not a note", " lead", "trail ", " ", "[", "[2]=x", "",
        "O\x92" "Brien \x96 caf\xE9 \x80",                       // Windows-1252
        "\xC3\xA9 is not \xE9",                                  // Windows-1252 bytes that are valid UTF-8
        "Zo\xC3\xAB \xC5\x81ukasiewicz \xE2\x82\xAC \xF0\x9F\x98\x80",  // UTF-8
        everyTypable.substr(0, 131), everyTypable.substr(131),
    };
    GivenAnswers given;
    int n = 1;
    for (const std::string& value : values) {
        GivenAnswer answer;
        answer.name = "@" + std::to_string(n);
        answer.kind = QK_TEXT;
        answer.form = "text";
        answer.prompt = value;
        answer.value = value;
        given.record(answer);
        GivenAnswer choice;
        choice.name = "#a" + std::to_string(n) + ",#b";
        choice.kind = QK_CHOICE2;
        choice.form = "choice";
        choice.value = "2";
        choice.labels = {{2, "KEY IN VALUE " + value}};
        choice.keyed = {{2, value}};
        given.record(choice);
        ++n;
    }
    const std::string text = given.answersText("\\s.bld", "Lease", "0123456789abcdef");
    for (const std::string& disk : {text, toDiskText(text)}) {
        AnswersFileFault fault;
        const std::optional<GivenAnswers> read = GivenAnswers::parse(disk, fault);
        ASSERT_TRUE(read) << fault.line << ": " << fault.text;
        ASSERT_EQ(read->size(), given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            const GivenAnswer& kept = given.inOrder()[i];
            const GivenAnswer& back = read->inOrder()[i];
            EXPECT_EQ(back.name, kept.name);
            EXPECT_EQ(back.value, kept.value) << kept.name;
            EXPECT_EQ(back.prompt, kept.prompt) << kept.name;
            EXPECT_EQ(back.form, kept.form) << kept.name;
            EXPECT_EQ(back.labels, kept.labels) << kept.name;
            EXPECT_EQ(back.keyed, kept.keyed) << kept.name;
        }
        EXPECT_EQ(read->answersText("\\s.bld", "Lease", "0123456789abcdef"), text);
    }
}

}  // namespace
