#pragma once

#include "platform/Charset.h"

#include "formats/Letterhead.h"
#include "formats/PdfConversion.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::formats {

// The files a document can be saved as, beside or instead of its .wri file.
enum class Format { wri, docx, odt, pdf };

const char* extensionOf(Format format);
// Every extension a document's companion files may have: what a removal takes.
inline constexpr const char* companionExtensions[] = {"docx", "odt", "pdf"};

// "docx,pdf" (blanks and letter case ignored) as formats, each once, in the
// order named; nothing, with the reason, for a name that is none of them.
std::optional<std::vector<Format>> parseFormats(std::string_view list, std::string& error);

// What makes a document's files: the formats, the letterhead (a native path,
// empty for the plain document), the paper of the plain document and the
// converter for PDF.
struct FormatSettings {
    std::vector<Format> formats;
    std::string letterheadPath;
    PaperSize paper = PaperSize::a4;
    PdfConverter converter;
    Charset charset = Charset::windows1252;  // the set the document's .wri bytes are in
};

// How the profile says a document's other files are made: FORMATS,
// LETTERHEAD (a path by the program's path rules), PAPER and SOFFICE.
// Nothing, with the text to show, when FORMATS names no format we know.
std::optional<FormatSettings> profileFormatSettings(std::string_view catalogue, std::string& message);

// One file made for a document: its extension and its bytes.
struct MadeFile {
    std::string extension;
    std::string bytes;
};

// Makes a document's Word, OpenDocument and PDF files from its .wri bytes.
// The letterhead is read and checked once, when the maker is made.
class DocumentMaker {
public:
    // Nothing, with a message that names the letterhead, when it will not do.
    static std::optional<DocumentMaker> prepare(const FormatSettings& settings, std::string& error);

    const std::vector<Format>& formats() const { return settings_.formats; }
    bool makesPdf() const;

    // The files of every format but wri, in the order of the formats. The
    // PDF files of many documents are made in one LibreOffice run; the
    // names give the base name of each document's files ("row-0001").
    std::optional<std::vector<std::vector<MadeFile>>> makeMany(const std::vector<std::string_view>& documents,
                                                               const std::vector<std::string>& names,
                                                               std::string& error) const;
    std::optional<std::vector<MadeFile>> make(std::string_view document, std::string& error) const;

    // The Word or OpenDocument file alone (the format named), for exports.
    std::optional<std::string> makeOne(std::string_view document, Format format, std::string& error) const;
    // One file of the format (docx, odt or pdf) from paragraphs in UTF-8.
    std::optional<std::string> makeFromParagraphs(const std::vector<std::string>& paragraphs, Format format,
                                                  std::string& error) const;

private:
    DocumentMaker(FormatSettings settings) : settings_(std::move(settings)) {}
    const Letterhead& letterheadFor(Letterhead::Kind kind) const;

    FormatSettings settings_;
    std::optional<Letterhead> letterhead_;
};

}  // namespace tavrel::formats
