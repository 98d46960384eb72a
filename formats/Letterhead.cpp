/*
 * Turns a .docx or .odt file into a frame that document paragraphs are put into. Loading finds the
 * body part in the archive, looks for the marker paragraph, and keeps the serialised body as the
 * text before and after the insertion place, with ready opening and closing tags that copy the
 * marker's look. Making a document then joins strings and copies the other archive entries from
 * the kept bytes, without parsing the XML again. Preparation has to be complete before the first
 * document is made; making one changes nothing in the letterhead, so one letterhead serves many
 * documents.
 */
#include "formats/Letterhead.h"

#include "formats/DocumentParagraphs.h"
#include "formats/PlainTemplates.h"
#include "formats/ZipArchive.h"
#include "platform/TextFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tavrel::formats {

namespace {

constexpr const char* wordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* officeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* textNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
// Stands for the paragraphs in the serialised body part until it is split there.
constexpr std::string_view placeholder = "<!--tavrel-document-paragraphs-->";

// The largest letterhead file taken in: an office's template with its logo is
// well under a megabyte.
constexpr std::size_t letterheadSizeLimit = std::size_t{16} << 20;

// A body part this small is stored as it is: setting up a deflate stream
// costs a batch more than the few kilobytes it would save.
constexpr std::size_t smallPart = std::size_t{64} << 10;

// The prefix the root element declares for a namespace ("w"), or nothing.
std::optional<std::string> prefixOf(const pugi::xml_node& root, const char* uri)
{
    // Only declarations on the root that bind a prefix count: xmlns:w gives "w", while a default
    // namespace gives nothing, and the callers then refuse the file.
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        const std::string_view name = attribute.name();
        if (name.starts_with("xmlns:") && std::string_view(attribute.value()) == uri)
            return std::string(name.substr(6));
    }
    return std::nullopt;
}

std::string serialised(const pugi::xml_node& node)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, which could turn into text of the document.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::string serialisedDocument(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text of a paragraph's text elements (Word's w:t), or of every text node
// under it (OpenDocument).
std::string textOf(const pugi::xml_node& paragraph, const std::string& textElement)
{
    // A word processor may split the marker over several runs or spans, so the pieces are joined
    // before they are compared. For Word, only text directly inside the named element counts,
    // which leaves out field codes and deleted text, as they sit in other elements.
    std::string text;
    struct Collect : pugi::xml_tree_walker {
        const std::string& element;
        std::string& text;
        Collect(const std::string& e, std::string& t) : element(e), text(t) {}
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
                if (element.empty() || element == node.parent().name())
                    text += node.value();
            }
            return true;
        }
    } collect(textElement, text);
    const_cast<pugi::xml_node&>(paragraph).traverse(collect);
    return text;
}

// The paragraph whose only text is the marker, after checking that no other
// paragraph holds it.
std::optional<pugi::xml_node> findMarker(const pugi::xml_node& root, const std::vector<std::string>& paragraphNames,
                                         const std::string& textElement, std::string& error)
{
    // The result has three cases: a node; nothing with an error, for a marker with other text
    // beside it or a second marker; and nothing with an empty error, when the letterhead has no
    // marker. The callers tell the last two apart by the error alone.
    std::optional<pugi::xml_node> marker;
    struct Walk : pugi::xml_tree_walker {
        const std::vector<std::string>& names;
        const std::string& textElement;
        std::vector<pugi::xml_node> found;
        Walk(const std::vector<std::string>& n, const std::string& t) : names(n), textElement(t) {}
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_element && std::find(names.begin(), names.end(), node.name()) != names.end())
                found.push_back(node);
            return true;
        }
    } walk(paragraphNames, textElement);
    const_cast<pugi::xml_node&>(root).traverse(walk);
    for (const pugi::xml_node& paragraph : walk.found) {
        const std::string text = textOf(paragraph, textElement);
        if (text.find(documentMarker) == std::string::npos)
            continue;
        // Blanks and line breaks around the marker are allowed, but any other text is refused,
        // since it would vanish with the marker paragraph.
        if (trimmed(text) != documentMarker) {
            error = "the paragraph \"" + std::string(trimmed(text)).substr(0, 60) + "\" holds other text with " +
                    std::string(documentMarker);
            return std::nullopt;
        }
        // A marker paragraph inside another paragraph's one (a text box) is
        // found twice by the walk; it is still one paragraph.
        if (marker && *marker != paragraph) {
            error = "it holds more than one paragraph " + std::string(documentMarker);
            return std::nullopt;
        }
        marker = paragraph;
    }
    if (!marker)
        error.clear();
    return marker;
}

// Blanks in text are kept as they are, and the declaration stays.
bool parsePart(std::string_view xml, pugi::xml_document& document, std::string& error)
{
    // The default options leave comments out of the tree, so a comment already in the part cannot
    // be mistaken for the placeholder put in later. Such comments are therefore missing from the
    // made files.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration);
    if (!parsed)
        error = std::string("its XML is malformed (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
    return static_cast<bool>(parsed);
}

bool hasKind(const std::string& path, std::string_view extension)
{
    // A path that is nothing but the extension is refused. The extension must be passed in small
    // letters, for only the path's characters are lowered: "A.DOCX" fits ".docx".
    if (path.size() <= extension.size())
        return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(path[path.size() - extension.size() + i])) != extension[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<Letterhead> Letterhead::load(const std::string& nativePath, std::string& error)
{
    std::optional<Kind> kind;
    if (hasKind(nativePath, ".docx"))
        kind = Kind::docx;
    else if (hasKind(nativePath, ".odt"))
        kind = Kind::odt;
    if (!kind) {
        error = "it is neither a .docx nor an .odt file";
        return std::nullopt;
    }
    ReadRefusal refusal = ReadRefusal::none;
    std::optional<std::string> bytes = readFileBytes(nativePath, {.sizeLimit = letterheadSizeLimit}, &refusal);
    if (!bytes) {
        // The limit is written out in this text, so the two have to change together: 16 << 20
        // bytes are 16 MiB.
        error = refusal == ReadRefusal::tooLarge ? "it is larger than 16 MiB" : refusalText(refusal);
        return std::nullopt;
    }
    return fromBytes(std::move(*bytes), *kind, error);
}

std::optional<Letterhead> Letterhead::fromBytes(std::string bytes, Kind kind, std::string& error)
{
    Letterhead letterhead;
    letterhead.kind_ = kind;
    // The bytes go into the letterhead because make opens the same bytes again, and the entry
    // number kept below is only right for them.
    letterhead.bytes_ = std::move(bytes);
    const std::optional<ZipReader> archive = ZipReader::open(letterhead.bytes_, error);
    if (!archive)
        return std::nullopt;
    const char* bodyPart = kind == Kind::docx ? "word/document.xml" : "content.xml";
    const std::optional<std::size_t> entry = archive->find(bodyPart);
    if (!entry) {
        error = std::string("it holds no ") + bodyPart;
        return std::nullopt;
    }
    letterhead.bodyEntry_ = *entry;
    const std::optional<std::string> xml = archive->read(*entry, error);
    if (!xml)
        return std::nullopt;
    pugi::xml_document document;
    const bool prepared = parsePart(*xml, document, error) &&
                          (kind == Kind::docx ? letterhead.prepareWord(document, error)
                                              : letterhead.prepareOpenDocument(document, error));
    if (!prepared) {
        error = std::string(bodyPart) + ": " + error;
        return std::nullopt;
    }
    return letterhead;
}

bool Letterhead::prepareWord(pugi::xml_document& document, std::string& error)
{
    const pugi::xml_node root = document.document_element();
    const std::optional<std::string> prefix = prefixOf(root, wordNamespace);
    if (!prefix || root.name() != *prefix + ":document" || !root.child((*prefix + ":body").c_str())) {
        error = "it is no Word document body";
        return false;
    }
    const std::string w = *prefix;
    prefix_ = w;
    pugi::xml_node body = root.child((w + ":body").c_str());
    const std::optional<pugi::xml_node> marker = findMarker(root, {w + ":p"}, w + ":t", error);
    if (!marker && !error.empty())
        return false;

    std::string paragraphProperties, lastParagraphProperties, runProperties;
    pugi::xml_node insertBefore;
    if (marker) {
        hasMarker_ = true;
        if (pugi::xml_node properties = marker->child((w + ":pPr").c_str())) {
            // Taken before the section settings are removed, so the order matters: with an
            // alignment and a section break in the properties, the last paragraph keeps both and
            // the others only the alignment.
            lastParagraphProperties = serialised(properties);
            // Section settings end a section: only the last paragraph carries them.
            properties.remove_child((w + ":sectPr").c_str());
            paragraphProperties = serialised(properties);
        }
        // The first run directly in the marker paragraph that has a text element decides the look,
        // even if it has no properties of its own; later runs are not asked.
        for (const pugi::xml_node& run : marker->children((w + ":r").c_str())) {
            if (run.child((w + ":t").c_str())) {
                if (const pugi::xml_node properties = run.child((w + ":rPr").c_str()))
                    runProperties = serialised(properties);
                break;
            }
        }
        insertBefore = *marker;
    } else {
        // Section settings at the end of the body must stay its last element, so the paragraphs go
        // before them; without such settings they go at the very end.
        const pugi::xml_node last = body.last_child();
        if (last && std::string_view(last.name()) == w + ":sectPr")
            insertBefore = last;
    }
    keepAround(document, insertBefore ? body.insert_child_before(pugi::node_comment, insertBefore)
                                      : body.append_child(pugi::node_comment),
               marker);
    // Word expects the paragraph properties first in the paragraph and the run properties first in
    // the run. The text element is left to appendParagraphs, which has to close and reopen it at
    // tabs.
    paragraphStart_ = "<" + w + ":p>" + paragraphProperties + "<" + w + ":r>" + runProperties;
    lastParagraphStart_ = "<" + w + ":p>" + lastParagraphProperties + "<" + w + ":r>" + runProperties;
    paragraphEnd_ = "</" + w + ":r></" + w + ":p>";
    return true;
}

bool Letterhead::prepareOpenDocument(pugi::xml_document& document, std::string& error)
{
    const pugi::xml_node root = document.document_element();
    const std::optional<std::string> office = prefixOf(root, officeNamespace);
    const std::optional<std::string> text = prefixOf(root, textNamespace);
    pugi::xml_node body;
    if (office && text)
        body = root.child((*office + ":body").c_str()).child((*office + ":text").c_str());
    if (!body) {
        error = "it is no OpenDocument text body";
        return false;
    }
    const std::string t = *text;
    prefix_ = t;
    // A heading may hold the marker too. The empty element name makes every text node count, as
    // text may sit in the paragraph itself or in nested spans.
    const std::optional<pugi::xml_node> marker = findMarker(root, {t + ":p", t + ":h"}, "", error);
    if (!marker && !error.empty())
        return false;

    // The paragraphs take the marker paragraph's attributes (its style) and
    // the style of the span that held its text.
    std::string start = "<" + t + ":p";
    std::string end = "</" + t + ":p>";
    if (marker) {
        hasMarker_ = true;
        for (const pugi::xml_attribute& attribute : marker->attributes()) {
            const std::string_view name = attribute.name();
            // The attributes are repeated on every paragraph, where an identifier would no longer
            // be unique. An outline level belongs to headings, and these are written as plain
            // paragraphs.
            if (name == t + ":outline-level" || name.ends_with(":id"))
                continue;
            start += " " + std::string(name) + "=\"";
            // Pugixml hands out the value with its entities resolved, so an ampersand arrives bare
            // and has to be escaped again.
            appendEscaped(start, attribute.value());
            start += "\"";
        }
        start += ">";
        // The first span holding text gives the character style. With a marker of style P1 and a
        // span of style T1, each paragraph opens with a text:p of P1 and a text:span of T1, and
        // the closing tags follow in reverse, span first.
        if (const pugi::xml_node span = marker->find_node([&](const pugi::xml_node& node) {
                return std::string_view(node.name()) == t + ":span" && !textOf(node, "").empty();
            });
            span && span.attribute((t + ":style-name").c_str())) {
            start += "<" + t + ":span " + t + ":style-name=\"";
            appendEscaped(start, span.attribute((t + ":style-name").c_str()).value());
            start += "\">";
            end = "</" + t + ":span>" + end;
        }
    } else {
        start += ">";
    }
    keepAround(document,
               marker ? marker->parent().insert_child_before(pugi::node_comment, *marker)
                      : body.append_child(pugi::node_comment),
               marker);
    paragraphStart_ = lastParagraphStart_ = start;
    paragraphEnd_ = end;
    return true;
}

// The body part as text on either side of `place` (a comment put where the
// paragraphs go), the marker paragraph taken out.
void Letterhead::keepAround(pugi::xml_document& document, pugi::xml_node place,
                            const std::optional<pugi::xml_node>& marker)
{
    // Pugixml writes the comment signs itself, so the value is the placeholder without them: from
    // character 4, 33 - 7 = 26 characters. Serialised, it reads exactly like the constant again.
    place.set_value(std::string(placeholder.substr(4, placeholder.size() - 7)).c_str());
    if (marker)
        marker->parent().remove_child(*marker);
    const std::string text = serialisedDocument(document);
    const std::size_t at = text.find(placeholder);
    before_ = text.substr(0, at);
    after_ = text.substr(at + placeholder.size());
}

void Letterhead::appendParagraphs(std::string& out, const std::vector<std::string>& paragraphs) const
{
    const std::string& p = prefix_;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const std::string_view text = paragraphs[i];
        // A single paragraph counts as the last one and so carries the section settings.
        out += i + 1 == paragraphs.size() ? lastParagraphStart_ : paragraphStart_;
        if (kind_ == Kind::docx) {
            // Without "preserve" Word drops blanks at the ends of the text. A tab needs an element
            // of its own between two text elements, so "a", a tab and "b" become text, tab, text,
            // all in one run.
            const std::string open = "<" + p + ":t xml:space=\"preserve\">";
            out += open;
            for (const char c : text) {
                if (c == '\t')
                    out += "</" + p + ":t><" + p + ":tab/>" + open;
                else
                    appendEscaped(out, std::string_view(&c, 1));
            }
            out += "</" + p + ":t>";
        } else {
            // OpenDocument folds blanks: each one at the start or after another
            // is written as a space element, so every blank stays.
            bool afterBlank = true;
            for (const char c : text) {
                if (c == ' ' && afterBlank) {
                    out += "<" + p + ":s/>";
                } else if (c == '\t') {
                    out += "<" + p + ":tab/>";
                } else {
                    appendEscaped(out, std::string_view(&c, 1));
                }
                // A tab counts as a blank too, so a blank right after it becomes an element.
                afterBlank = c == ' ' || c == '\t';
            }
        }
        out += paragraphEnd_;
    }
}

std::optional<std::string> Letterhead::make(const std::vector<std::string>& paragraphs, std::string& error) const
{
    std::string body;
    // Only an estimate that spares reallocations; escapes and tabs may take the text past it, and
    // the string then grows as usual.
    std::size_t size = before_.size() + after_.size();
    for (const std::string& paragraph : paragraphs)
        size += paragraph.size() + paragraphStart_.size() + paragraphEnd_.size() + 24;
    body.reserve(size);
    body += before_;
    appendParagraphs(body, paragraphs);
    body += after_;

    const std::optional<ZipReader> archive = ZipReader::open(bytes_, error);
    if (!archive)
        return std::nullopt;
    ZipWriter writer;
    // Entries keep the letterhead's order. The body is replaced, and in an .odt file the mimetype
    // is written anew and uncompressed, as the format wants it, so the result is typed as a text
    // document whatever the letterhead's own entry said. The rest is copied.
    for (std::size_t i = 0; i < archive->entryCount(); ++i) {
        const std::string& name = archive->nameAt(i);
        bool added = false;
        if (i == bodyEntry_)
            added = writer.add(name, body, body.size() < smallPart ? ZipWriter::Packing::stored : ZipWriter::Packing::deflated);
        else if (kind_ == Kind::odt && name == "mimetype")
            added = writer.add(name, "application/vnd.oasis.opendocument.text", ZipWriter::Packing::stored);
        else
            added = writer.copy(*archive, i);
        if (!added) {
            error = "its entry " + name + " cannot be copied";
            return std::nullopt;
        }
    }
    std::optional<std::string> bytes = writer.finish();
    if (!bytes)
        error = "the archive cannot be written";
    return bytes;
}

const Letterhead& Letterhead::plain(Kind kind, PaperSize paper)
{
    static const auto make = [](Kind k, PaperSize size) {
        std::string error;
        std::optional<Letterhead> made = fromBytes(plainTemplate(k == Kind::docx, size == PaperSize::letter), k, error);
        return std::move(*made);
    };
    // All four are built on the first call, whichever is asked for, and shared from then on. C++
    // runs this setup once even when several threads arrive together, and the references stay good
    // until the program ends.
    static const Letterhead docxA4 = make(Kind::docx, PaperSize::a4);
    static const Letterhead docxLetter = make(Kind::docx, PaperSize::letter);
    static const Letterhead odtA4 = make(Kind::odt, PaperSize::a4);
    static const Letterhead odtLetter = make(Kind::odt, PaperSize::letter);
    if (kind == Kind::docx)
        return paper == PaperSize::a4 ? docxA4 : docxLetter;
    return paper == PaperSize::a4 ? odtA4 : odtLetter;
}

}  // namespace tavrel::formats
