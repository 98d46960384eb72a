/*
 * Makes the document files of the formats set in the profile from merged text.
 * profileFormatSettings gathers the settings, and DocumentMaker::prepare checks letterhead and
 * converter before a document is made. The maker then splits each text into paragraphs, puts them
 * on the letterhead or a plain one, and has PDFs converted from a docx or odt file. The wri format
 * can be named but is left out here, so a list of wri alone yields no files. Failures come back as
 * nothing, with the reason in the error text.
 */
#include "formats/DocumentFormats.h"

#include "platform/LibraryCharset.h"

#include "formats/DocumentParagraphs.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>

namespace tavrel::formats {

// These are also the names parseFormats accepts, so a further format needs a case here and a place
// in the list there.
const char* extensionOf(Format format)
{
    switch (format) {
    case Format::wri: return "wri";
    case Format::docx: return "docx";
    case Format::odt: return "odt";
    case Format::pdf: return "pdf";
    }
    return "wri";
}

std::optional<std::vector<Format>> parseFormats(std::string_view list, std::string& error)
{
    std::vector<Format> formats;
    std::size_t start = 0;
    // The test is <= so that an empty piece at the very end is still visited; after the last
    // piece, start is one past the size and the loop ends.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        std::string name;
        for (const char c : list.substr(start, end - start)) {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a char above 127 can have.
            if (c != ' ' && c != '\t')
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        start = end + 1;
        // Empty pieces are passed over, so "Docx, pdf,,docx" gives docx and pdf, and an empty list
        // gives no formats without being an error.
        if (name.empty())
            continue;
        std::optional<Format> format;
        for (const Format f : {Format::wri, Format::docx, Format::odt, Format::pdf}) {
            if (name == extensionOf(f))
                format = f;
        }
        if (!format) {
            error = "\"" + name + "\" is no format (wri, docx, odt or pdf)";
            return std::nullopt;
        }
        // Keeps the first place of a format named twice. makeMany relies on the order and would
        // make a repeated format's file again.
        if (std::find(formats.begin(), formats.end(), *format) == formats.end())
            formats.push_back(*format);
    }
    return formats;
}

std::optional<FormatSettings> profileFormatSettings(std::string_view catalogue, std::string& message)
{
    FormatSettings settings;
    std::string why;
    const std::optional<std::vector<Format>> named =
        parseFormats(readSetting(settings::formatsKey, settings::formatsCapacity), why);
    if (!named) {
        message = "TAVREL: The value of FORMATS in <ntavrel.ini> will not do: " + why;
        return std::nullopt;
    }
    settings.formats = *named;
    // Without a letterhead the path stays empty, which prepare takes as the sign to use the plain
    // one.
    if (const std::string letterhead = readSetting(settings::letterheadKey, settings::letterheadCapacity);
        !letterhead.empty())
        settings.letterheadPath = nativePathForReading(letterhead, catalogue);
    std::string paper = readSetting(settings::paperKey, settings::paperCapacity);
    for (char& c : paper)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any value but "letter", a misspelt or empty one included, means A4 and raises no message.
    settings.paper = paper == "letter" ? PaperSize::letter : PaperSize::a4;
    settings.converter.program = readSetting(settings::converterKey, settings::converterCapacity);
    settings.charset = libraryCharset().value_or(Charset::windows1252);
    return settings;
}

// Settles beforehand what would otherwise fail amid the documents: the letterhead loads, no named
// format needs the other kind, and a converter is found if a PDF is wanted.
std::optional<DocumentMaker> DocumentMaker::prepare(const FormatSettings& settings, std::string& error)
{
    DocumentMaker maker(settings);
    if (!settings.letterheadPath.empty()) {
        std::string why;
        maker.letterhead_ = Letterhead::load(settings.letterheadPath, why);
        if (!maker.letterhead_) {
            error = "the letterhead " + settings.letterheadPath + " cannot be used: " + why;
            return std::nullopt;
        }
        // A docx letterhead rules out odt and an odt one rules out docx; wri and pdf go with
        // either, as the PDF's source follows the letterhead.
        const bool wantsOther = std::find(settings.formats.begin(), settings.formats.end(),
                                          maker.letterhead_->kind() == Letterhead::Kind::docx ? Format::odt
                                                                                             : Format::docx) !=
                                settings.formats.end();
        if (wantsOther) {
            error = "the letterhead " + settings.letterheadPath + " is a ." + maker.letterhead_->extension() +
                    " file and cannot make the other kind of document";
            return std::nullopt;
        }
    }
    if (maker.makesPdf() && !findConverter(settings.converter.program, error))
        return std::nullopt;
    return maker;
}

bool DocumentMaker::makesPdf() const
{
    return std::find(settings_.formats.begin(), settings_.formats.end(), Format::pdf) != settings_.formats.end();
}

const Letterhead& DocumentMaker::letterheadFor(Letterhead::Kind kind) const
{
    // A loaded letterhead is returned whatever kind is asked for, so callers depend on prepare
    // having refused formats of the other kind. The reference to it lasts no longer than the
    // maker.
    return letterhead_ ? *letterhead_ : Letterhead::plain(kind, settings_.paper);
}

std::optional<std::string> DocumentMaker::makeOne(std::string_view document, Format format, std::string& error) const
{
    std::string why;
    const std::optional<std::vector<std::string>> paragraphs = documentParagraphs(document, settings_.charset, why);
    if (!paragraphs) {
        error = "the document cannot be made a Word or OpenDocument file: its " + why;
        return std::nullopt;
    }
    return makeFromParagraphs(*paragraphs, format, error);
}

std::optional<std::string> DocumentMaker::makeFromParagraphs(const std::vector<std::string>& paragraphs, Format format,
                                                             std::string& error) const
{
    std::string why;
    if (format == Format::pdf) {
        // The source is odt or docx and never pdf, so the call below goes one level deep. It has
        // already set the error when it fails.
        const Format source =
            letterhead_ && letterhead_->kind() == Letterhead::Kind::odt ? Format::odt : Format::docx;
        std::optional<std::string> bytes = makeFromParagraphs(paragraphs, source, error);
        if (!bytes)
            return std::nullopt;
        std::optional<std::vector<std::string>> pdf =
            convertToPdf(settings_.converter, {{std::string("document.") + extensionOf(source), std::move(*bytes)}}, why);
        if (!pdf) {
            error = "no PDF is made: " + why;
            return std::nullopt;
        }
        return std::move(pdf->front());
    }
    // Everything but odt is made as docx here, wri too, which is why makeMany passes over wri
    // before it calls.
    const Letterhead& letterhead = letterheadFor(format == Format::odt ? Letterhead::Kind::odt : Letterhead::Kind::docx);
    std::optional<std::string> bytes = letterhead.make(paragraphs, why);
    if (!bytes)
        error = "the document cannot be made on the letterhead: " + why;
    return bytes;
}

// Gives one list of files for each document, in the documents' order, or nothing at all when a
// single one fails. When a PDF is wanted, names must have an entry for every document.
std::optional<std::vector<std::vector<MadeFile>>> DocumentMaker::makeMany(const std::vector<std::string_view>& documents,
                                                                          const std::vector<std::string>& names,
                                                                          std::string& error) const
{
    std::vector<std::vector<MadeFile>> made(documents.size());
    // A PDF is made of the letterhead's own kind of file, a Word one without.
    const Format pdfSource =
        letterhead_ && letterhead_->kind() == Letterhead::Kind::odt ? Format::odt : Format::docx;
    std::vector<ConversionInput> conversions;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        std::optional<std::string> source;
        for (const Format format : settings_.formats) {
            if (format == Format::wri || format == Format::pdf)
                continue;
            std::optional<std::string> bytes = makeOne(documents[i], format, error);
            if (!bytes)
                return std::nullopt;
            // Copied before the bytes are moved away, so that the PDF's source need not be made a
            // second time.
            if (format == pdfSource)
                source = *bytes;
            made[i].push_back({extensionOf(format), std::move(*bytes)});
        }
        if (makesPdf()) {
            // Reached without a source when its format isn't named, as with "pdf" alone; the file
            // is then made for the conversion and not handed out.
            if (!source && !(source = makeOne(documents[i], pdfSource, error)))
                return std::nullopt;
            // All sources are collected and converted in one call after the loop; the results are
            // matched to the documents by position.
            conversions.push_back({names[i] + "." + extensionOf(pdfSource), std::move(*source)});
        }
    }
    if (!conversions.empty()) {
        std::string why;
        std::optional<std::vector<std::string>> pdfs = convertToPdf(settings_.converter, conversions, why);
        if (!pdfs) {
            error = "no PDF is made: " + why;
            return std::nullopt;
        }
        for (std::size_t i = 0; i < documents.size(); ++i) {
            MadeFile pdf{"pdf", std::move((*pdfs)[i])};
            // Kept in the order the formats are named.
            const auto at = std::find(settings_.formats.begin(), settings_.formats.end(), Format::pdf);
            // Counts the formats before pdf that have a file in the list, which wri has not. For
            // "docx,wri,pdf,odt" the list holds docx and odt, the position is 1, and the PDF goes
            // between them.
            std::size_t position = 0;
            for (auto f = settings_.formats.begin(); f != at; ++f)
                position += *f != Format::wri;
            made[i].insert(made[i].begin() + static_cast<long>(position), std::move(pdf));
        }
    }
    return made;
}

std::optional<std::vector<MadeFile>> DocumentMaker::make(std::string_view document, std::string& error) const
{
    std::optional<std::vector<std::vector<MadeFile>>> made = makeMany({document}, {"document"}, error);
    if (!made)
        return std::nullopt;
    // One document went in, so on success there is exactly one list to take.
    return std::move(made->front());
}

}  // namespace tavrel::formats
