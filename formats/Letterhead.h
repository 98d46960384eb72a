#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace tavrel::formats {

// The text a letterhead's paragraph holds, alone, to say where the document goes.
inline constexpr std::string_view documentMarker = "{{document}}";

enum class PaperSize { a4, letter };

// An office's Word (.docx) or OpenDocument (.odt) template, ready to take
// documents: every part of it is copied as it is packed, except the body part
// (word/document.xml, content.xml), where the document's paragraphs take the
// place of the one paragraph whose only text is the marker, in its
// paragraph and character formatting. Without a marker they go at the end of
// the body (before a Word body's last section settings).
class Letterhead {
public:
    enum class Kind { docx, odt };

    // Reads the file (a regular file, by the program's reading rules) and
    // checks it; nothing, with the reason in `error`, when it will not do.
    static std::optional<Letterhead> load(const std::string& nativePath, std::string& error);
    // The same for a letterhead's bytes.
    static std::optional<Letterhead> fromBytes(std::string bytes, Kind kind, std::string& error);
    // The clean document used without a letterhead: the paper size, margins
    // of 2.5 cm, one serif font and the page number in the footer.
    static const Letterhead& plain(Kind kind, PaperSize paper);

    Kind kind() const { return kind_; }
    const char* extension() const { return kind_ == Kind::docx ? "docx" : "odt"; }
    bool hasMarker() const { return hasMarker_; }

    // The document file made of the letterhead and the paragraphs (UTF-8);
    // nothing when the archive cannot be written.
    std::optional<std::string> make(const std::vector<std::string>& paragraphs, std::string& error) const;

private:
    Letterhead() = default;
    bool prepareWord(pugi::xml_document& document, std::string& error);
    bool prepareOpenDocument(pugi::xml_document& document, std::string& error);
    void keepAround(pugi::xml_document& document, pugi::xml_node place, const std::optional<pugi::xml_node>& marker);
    void appendParagraphs(std::string& out, const std::vector<std::string>& paragraphs) const;

    Kind kind_ = Kind::docx;
    std::string bytes_;
    std::size_t bodyEntry_ = 0;
    std::string before_, after_;  // the body part around the paragraphs
    bool hasMarker_ = false;
    // Word: the paragraph and run properties; OpenDocument: the opening tags.
    std::string prefix_;          // the namespace prefix of the body's elements
    std::string paragraphStart_;  // up to the run's text
    std::string lastParagraphStart_;  // with the section settings a Word marker held
    std::string paragraphEnd_;
};

}  // namespace tavrel::formats
