// The output-format library on its own: the paragraphs it takes from a
// document file, the letterheads it refuses and why, and the LibreOffice run
// with stand-ins that are missing, hang or fail. What the files hold is
// checked by other readers in readers_test.py.
#include "formats/DocumentFormats.h"
#include "formats/DocumentParagraphs.h"
#include "formats/Letterhead.h"
#include "formats/ZipArchive.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

namespace tavrel::formats {
namespace {

using test::ScratchFolder;

// One document file's bytes and the paragraphs expected from them, in UTF-8.
struct ParagraphCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> paragraphs;
};

// The one blank that the merge puts before a line is taken off again, but a line of nothing but
// blanks is kept whole. A line end always opens another paragraph, so " A\r\n" gives "A" and an
// empty one, and an empty file gives one empty paragraph. Byte 0x81 has no character in
// Windows-1252 and comes through as U+0081.
TEST(DocumentParagraphs, OneALineAsTheWordProcessorShowsThem)
{
    const ParagraphCase cases[] = {
        {"leading_blank_dropped", " First one. Second.\r\n\r\n Next", {"First one. Second.", "", "Next"}},
        {"blank_line_of_blanks_kept", " A   \r\n B", {"A   ", "B"}},
        {"only_blanks_kept_whole", "   \r\n X", {"   ", "X"}},
        {"line_end_at_the_end", " A\r\n", {"A", ""}},
        {"empty_document", "", {""}},
        {"inner_blanks_and_tab_kept", " a  b\tc", {"a  b\tc"}},
        {"line_break_from_a_field", " one\r\ntwo", {"one", "two"}},  // no merge blank before "two"
        {"windows_1252", " \x93Q\x94 \xE9 \x80 \x81", {"\u201CQ\u201D \u00E9 \u20AC \u0081"}},
    };
    for (const ParagraphCase& row : cases) {
        std::string error;
        const auto paragraphs = documentParagraphs(row.bytes, Charset::windows1252, error);
        // ASSERT leaves the test at the first row that is refused, because there would be no
        // paragraphs to compare.
        ASSERT_TRUE(paragraphs) << row.name << ": " << error;
        EXPECT_EQ(*paragraphs, row.paragraphs) << row.name;
    }
}

// In a UTF-8 library the document is UTF-8; an old single-byte line still reads as written.
TEST(DocumentParagraphs, ReadInTheLibrarysSet)
{
    std::string error;
    // The first line is valid UTF-8. In the second, 0xE9 followed by a blank is not, so its bytes
    // are read as Windows-1252; the set is thus not settled once for the whole file. The literal
    // is broken before "d" because the hex escape would otherwise take that letter in as a digit.
    const auto paragraphs = documentParagraphs(" \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n Caf\xE9 \x92", Charset::utf8, error);
    ASSERT_TRUE(paragraphs) << error;
    EXPECT_EQ(*paragraphs, (std::vector<std::string>{"\u0141\u00F3d\u017A", "Caf\u00E9 \u2019"}));
}

TEST(DocumentParagraphs, ControlCharacterIsRefusedByName)
{
    std::string error;
    // One such character refuses the whole document, the good first line included. The message
    // counts lines from 1.
    EXPECT_FALSE(documentParagraphs(" fine\r\n bad\x01here", Charset::windows1252, error));
    EXPECT_EQ(error, "line 2 holds the control character 0x01, which a Word or OpenDocument file cannot hold");
}

// A Word letterhead of the test's own, its body part as given.
std::string wordArchive(const std::string& body, bool withBody = true)
{
    // Without the body part the archive is still a valid zip, so a refusal is about the missing
    // part and not about the container.
    ZipWriter writer;
    writer.add("[Content_Types].xml", "<Types/>");
    if (withBody)
        writer.add("word/document.xml", body);
    return *writer.finish();
}

std::string wordBody(const std::string& paragraphs)
{
    // The text goes in as it is, so callers pass finished XML. The section settings stand last in
    // the body, which is where the test without a marker looks for the insertion.
    return R"(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
           paragraphs + "<w:sectPr/></w:body></w:document>";
}

// Carries a paragraph style and a bold run around the text, as a formatted line in a real
// letterhead would. The text is not escaped.
std::string markerParagraph(const std::string& text)
{
    return R"(<w:p><w:pPr><w:pStyle w:val="Body"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>)" + text + "</w:t></w:r></w:p>";
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    // Only searched for within the message, so the wording around it may change.
    const char* reason;  // what the message says
};

TEST(Letterhead, HostileOrBrokenLetterheadIsRefusedWithItsReason)
{
    std::string bomb;
    {
        ZipWriter writer;
        writer.add("word/document.xml", wordBody(markerParagraph("{{document}}")));
        // One byte past the limit on its own. The body part beside it is a good one with a marker,
        // so the unpacked size is the only reason to refuse.
        writer.add("word/media/image1.png", std::string(zipLimit::unpackedTotal + 1, '\0'));  // a huge image
        bomb = *writer.finish();
    }
    std::string crowded;
    {
        ZipWriter writer;
        // Runs up to and including the limit, which makes one entry too many.
        for (std::size_t i = 0; i <= zipLimit::entries; ++i)
            writer.add("x/" + std::to_string(i), "");
        crowded = *writer.finish();
    }
    // The body part is there and well formed, leaving the second entry's name as the only fault.
    // "word/../../etc" goes down one folder and up two, so it ends above the archive's root.
    const auto withEntry = [](const std::string& name) {
        ZipWriter writer;
        writer.add("word/document.xml", wordBody(""));
        writer.add(name, "owned");
        return *writer.finish();
    };
    const RefusedCase cases[] = {
        {"no_zip", "PK but not really a zip file", "it is not a zip archive"},
        {"unpacks_too_large", bomb, "its entries unpack to more than 64 MiB"},
        {"too_many_entries", crowded, "it holds more than 2000 entries"},
        {"dot_dot_entry", withEntry("word/../../etc/cron.d/x"), "is named outside the archive"},
        {"absolute_entry", withEntry("/etc/passwd"), "is named outside the archive"},
        {"no_body_part", wordArchive("", false), "it holds no word/document.xml"},
        {"malformed_xml", wordArchive("<w:document><w:body>"), "word/document.xml: its XML is malformed"},
        {"not_word", wordArchive("<html/>"), "word/document.xml: it is no Word document body"},
        {"two_markers", wordArchive(wordBody(markerParagraph("{{document}}") + markerParagraph("{{document}}"))),
         "it holds more than one paragraph {{document}}"},
        {"marker_with_text", wordArchive(wordBody(markerParagraph("Dear {{document}}"))),
         "the paragraph \"Dear {{document}}\" holds other text with {{document}}"},
    };
    for (const RefusedCase& row : cases) {
        std::string error;
        EXPECT_FALSE(Letterhead::fromBytes(row.bytes, Letterhead::Kind::docx, error)) << row.name;
        // A refusal alone would prove little, as a broken file can be turned down for the wrong
        // reason; the text ties each row to its own check.
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
    }
}

TEST(Letterhead, MarkerSplitOverRunsTakesItsParagraphsPlace)
{
    // The marker is spread over two runs, "{{docu" and "ment}}", so it can only be found by
    // joining the text of the paragraph's runs.
    const std::string body = wordBody(R"(<w:p><w:r><w:t>Before</w:t></w:r></w:p>)"
                                      R"(<w:p><w:pPr><w:pStyle w:val="Body"/></w:pPr><w:r><w:rPr><w:i/></w:rPr>)"
                                      R"(<w:t>{{docu</w:t></w:r><w:r><w:t>ment}}</w:t></w:r></w:p>)");
    std::string error;
    const auto letterhead = Letterhead::fromBytes(wordArchive(body), Letterhead::Kind::docx, error);
    ASSERT_TRUE(letterhead) << error;
    EXPECT_TRUE(letterhead->hasMarker());
    const auto made = letterhead->make({"a & <b>"}, error);
    ASSERT_TRUE(made) << error;
    const auto archive = ZipReader::open(*made, error);
    ASSERT_TRUE(archive);
    const auto xml = archive->read(*archive->find("word/document.xml"), error);
    ASSERT_TRUE(xml);
    // The new paragraph takes over the marker paragraph's style and the italics of its first run,
    // and the second run is gone. The text is escaped for XML, and xml:space="preserve" keeps
    // blanks at its ends. The neighbours on both sides show that it stands exactly where the
    // marker stood.
    EXPECT_NE(xml->find(R"(<w:t>Before</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val="Body"/></w:pPr><w:r><w:rPr><w:i/></w:rPr>)"
                        R"(<w:t xml:space="preserve">a &amp; &lt;b&gt;</w:t></w:r></w:p><w:sectPr/>)"),
              std::string::npos)
        << *xml;
    EXPECT_EQ(xml->find("{{docu"), std::string::npos);
    // Parts other than the body have to be carried over into the new file.
    EXPECT_NE(archive->find("[Content_Types].xml"), std::nullopt);
}

TEST(Letterhead, WithoutMarkerTheParagraphsGoBeforeTheLastSectionSettings)
{
    std::string error;
    const auto letterhead =
        Letterhead::fromBytes(wordArchive(wordBody("<w:p><w:r><w:t>Head</w:t></w:r></w:p>")), Letterhead::Kind::docx, error);
    ASSERT_TRUE(letterhead) << error;
    EXPECT_FALSE(letterhead->hasMarker());
    // With no marker paragraph there is no formatting to take over, so the expected paragraph has
    // neither style nor run properties.
    const auto made = letterhead->make({"x"}, error);
    const auto archive = ZipReader::open(*made, error);
    const auto xml = archive->read(*archive->find("word/document.xml"), error);
    // The section settings have to remain the last element of the body, so new paragraphs go
    // between the existing text and them.
    EXPECT_NE(xml->find("Head</w:t></w:r></w:p><w:p><w:r><w:t xml:space=\"preserve\">x</w:t></w:r></w:p><w:sectPr/>"),
              std::string::npos)
        << *xml;
}

class HostileLetterhead : public testing::TestWithParam<test::HostileCase> {};

TEST_P(HostileLetterhead, IsRefusedAtOnceAndLeftAsItIs)
{
    const ScratchFolder folder("letterhead");
    const std::filesystem::path path = folder.path() / "office.docx";
    // Without the planted file the load would fail simply because nothing is there, and the test
    // would pass without testing anything.
    ASSERT_TRUE(test::plantHostile(GetParam().kind, path));
    // The load runs under a time limit, since some files could block a reader that just opens
    // them. The error string lives inside the lambda and leaves it only as the returned text.
    const std::string result = test::withinSeconds(5, [&] {
        std::string error;
        return Letterhead::load(path.string(), error) ? std::string("loaded") : error;
    });
    // Any text other than these two is the refusal message.
    EXPECT_NE(result, "loaded");
    EXPECT_NE(result, "hung");
    // A refusal must not remove, replace or use up what lies at the path.
    EXPECT_TRUE(test::stillPlanted(GetParam().kind, path));
}

INSTANTIATE_TEST_SUITE_P(Letterhead, HostileLetterhead, testing::ValuesIn(test::hostileCases), test::hostileCaseName);

// A stand-in for soffice: a shell script of the test's own.
std::string standIn(const ScratchFolder& folder, const std::string& body)
{
    const std::string path = folder.write("soffice", "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(PdfConversion, MissingHangingOrFailingConverterSaysWhy)
{
    const ScratchFolder folder("converter");
    const std::vector<ConversionInput> inputs{{"a.docx", "PK"}};
    std::string error;

    EXPECT_FALSE(convertToPdf({.program = folder.path().string() + "/nowhere/soffice"}, inputs, error));
    // For a missing program the message names the package to install.
    EXPECT_NE(error.find("libreoffice-writer-nogui"), std::string::npos) << error;

    // The limit is the start time plus a share for each document, here 300 ms + 1 x 0 ms.
    PdfConverter hanging{.program = standIn(folder, "sleep 60"),
                         .startLimit = std::chrono::milliseconds(300),
                         .perDocument = std::chrono::milliseconds(0)};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(convertToPdf(hanging, inputs, error));
    // Far above the 300 ms limit to allow for a slow machine, yet well below the 60 seconds of the
    // sleep, so passing means that the converter was not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_NE(error.find("did not finish within"), std::string::npos) << error;

    EXPECT_FALSE(convertToPdf({.program = standIn(folder, "exit 3")}, inputs, error));
    EXPECT_NE(error.find("failed with status 3"), std::string::npos) << error;

    // A status of 0 is not taken as success: the expected file has to be there as well.
    EXPECT_FALSE(convertToPdf({.program = standIn(folder, "exit 0")}, inputs, error));
    EXPECT_EQ(error, "LibreOffice made no PDF of a.docx");
}

TEST(DocumentFormats, FormatListIsReadOrRefused)
{
    std::string error;
    // Case and surrounding blanks do not matter, and the second "docx" is dropped while the order
    // of first mention stays. The extra parentheses keep the macro from splitting at the comma.
    EXPECT_EQ(parseFormats(" DOCX , pdf,docx", error), (std::vector{Format::docx, Format::pdf}));
    // An empty list is a valid answer and differs from a refusal, which returns no vector at all.
    EXPECT_EQ(parseFormats("", error), std::vector<Format>{});
    // One unknown name refuses the whole list, even after a good one.
    EXPECT_FALSE(parseFormats("docx,rtf", error));
    EXPECT_EQ(error, "\"rtf\" is no format (wri, docx, odt or pdf)");
}

TEST(DocumentFormats, MissingConverterFailsBeforeAnythingIsMade)
{
    std::string error;
    FormatSettings settings;
    // Only the PDF needs the converter, but its absence already fails prepare, so no DOCX is made
    // either.
    settings.formats = {Format::docx, Format::pdf};
    settings.converter.program = "/nonexistent/soffice";
    EXPECT_FALSE(DocumentMaker::prepare(settings, error));
    EXPECT_NE(error.find("libreoffice-writer-nogui"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavrel::formats
