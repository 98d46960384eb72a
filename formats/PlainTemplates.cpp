/*
 * Builds a nearly empty word-processor document from the XML text held here. plainTemplate picks
 * the Word or the OpenDocument set of parts, fills in the page size where it matters and packs
 * them with ZipWriter, returning the archive's bytes. Both sets hold one body paragraph with the
 * marker {{document}} and a centred page number in the footer. The parts refer to one another by
 * file name, relation id and style name, so a name changed in one must be changed in the others.
 */
#include "formats/PlainTemplates.h"

#include "formats/ZipArchive.h"

namespace tavrel::formats {

namespace {

// The serif font the desktop has (fonts-dejavu-core); a reader without it
// takes its own serif face.
constexpr const char* font = "DejaVu Serif";

// The two defaults go by extension; the overrides give the main document, styles and footer their
// own types. A part added in plainTemplate with a type of its own needs a line here. Part names
// begin with a slash here, but the zip entry names do not.
constexpr const char* wordContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/word/footer1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>)"
    R"(</Types>)";

// Where a reader starts: this relation leads it to the main document, with the target relative to
// the root of the archive.
constexpr const char* wordPackageRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Targets are relative to the word folder. wordDocument refers to the footer by the id rId2, so
// the two must agree; the styles are found by their relation type and no id is repeated elsewhere.
constexpr const char* wordDocumentRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/>)"
    R"(</Relationships>)";

// Begins with a space because it is pasted straight after an element name such as "<w:styles". The
// r prefix is needed for the r:id in wordDocument.
constexpr const char* wordNamespaces =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// Font sizes count half points, so 24 is 12 points. With the "auto" rule, line spacing counts
// 240ths of a line: 276 / 240 = 1.15 lines. Footer builds on Normal and adds only the centring.
std::string wordStyles()
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles)") + wordNamespaces +
           R"(><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=")" + font + R"(" w:hAnsi=")" + font +
           R"(" w:cs=")" + font + R"("/><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr></w:rPrDefault>)"
           R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="276" w:lineRule="auto"/></w:pPr></w:pPrDefault>)"
           R"(</w:docDefaults><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
           R"(<w:style w:type="paragraph" w:styleId="Footer"><w:name w:val="footer"/><w:basedOn w:val="Normal"/>)"
           R"(<w:pPr><w:jc w:val="center"/></w:pPr></w:style></w:styles>)";
}

// The "1" is the field's stored result; a reader puts the real number in its place when it lays
// out the page. Centring comes from the Footer style in wordStyles.
std::string wordFooter()
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:ftr)") + wordNamespaces +
           R"(><w:p><w:pPr><w:pStyle w:val="Footer"/></w:pPr><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r>)"
           R"(</w:fldSimple></w:p></w:ftr>)";
}

// Page sizes in twentieths of a point; 2.5 cm is 1417 of them.
std::string wordDocument(bool letter)
{
    // Letter is 8.5 by 11 inches at 1440 units an inch: 12240 by 15840. A4 is 210 by 297 mm: 210 /
    // 25.4 * 1440 = 11905.5, rounded to 11906, and likewise 16838.
    const char* size = letter ? R"(w:w="12240" w:h="15840")" : R"(w:w="11906" w:h="16838")";
    // The section properties must be the last child of the body, where they hold for the final
    // section, here the whole document. The footer distance of 709 is about 1.25 cm, half the
    // margin.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document)") + wordNamespaces +
           R"(><w:body><w:p><w:pPr><w:pStyle w:val="Normal"/></w:pPr><w:r><w:t>{{document}}</w:t></w:r></w:p>)"
           R"(<w:sectPr><w:footerReference w:type="default" r:id="rId2"/><w:pgSz )" + size +
           R"(/><w:pgMar w:top="1417" w:right="1417" w:bottom="1417" w:left="1417" w:header="709" w:footer="709" w:gutter="0"/>)"
           R"(</w:sectPr></w:body></w:document>)";
}

// Also starts with a space, to follow a root element's name. The office:version attribute rides
// along, so content.xml and styles.xml state the same version, which the manifest repeats.
constexpr const char* openDocumentNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3")";

// The media type of "/" must be the same text as the mimetype entry written in plainTemplate. Each
// further part of the document needs its own line; mimetype and the manifest itself are not
// listed.
constexpr const char* openDocumentManifest =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">)"
    R"(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
    R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
    R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>)"
    R"(</manifest:manifest>)";

// Styles refer to the font by style:name. The family is in single quotes inside the attribute
// because it contains spaces. Both XML parts include this declaration, as each is a document with
// its own root.
std::string openDocumentFonts()
{
    return std::string(R"(<office:font-face-decls><style:font-face style:name=")") + font + R"(" svg:font-family="')" +
           font + R"('" style:font-family-generic="roman"/></office:font-face-decls>)";
}

// Links run by name: the master page "Standard" uses the page layout "Page", and its footer
// paragraph uses the style "Footer". The sections must keep this order: fonts, styles, automatic
// styles, master styles.
std::string openDocumentStyles(bool letter)
{
    // The same sheets as in wordDocument, in centimetres: 8.5 * 2.54 = 21.59 and 11 * 2.54 =
    // 27.94.
    const char* size = letter ? R"(fo:page-width="21.59cm" fo:page-height="27.94cm")"
                              : R"(fo:page-width="21cm" fo:page-height="29.7cm")";
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-styles)") + openDocumentNamespaces +
           ">" + openDocumentFonts() +
           R"(<office:styles><style:default-style style:family="paragraph"><style:text-properties style:font-name=")" +
           font + R"(" fo:font-size="12pt"/></style:default-style>)"
           R"(<style:style style:name="Standard" style:family="paragraph"/>)"
           R"(<style:style style:name="Footer" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>)"
           R"(</office:styles><office:automatic-styles><style:page-layout style:name="Page"><style:page-layout-properties )" +
           size +
           R"( fo:margin-top="2.5cm" fo:margin-bottom="2.5cm" fo:margin-left="2.5cm" fo:margin-right="2.5cm"/>)"
           R"(<style:footer-style><style:header-footer-properties fo:min-height="0cm" fo:margin-top="0.4cm"/></style:footer-style>)"
           R"(</style:page-layout></office:automatic-styles><office:master-styles>)"
           R"(<style:master-page style:name="Standard" style:page-layout-name="Page"><style:footer>)"
           R"(<text:p text:style-name="Footer"><text:page-number text:select-page="current">1</text:page-number></text:p>)"
           R"(</style:footer></style:master-page></office:master-styles></office:document-styles>)";
}

// Takes no page size, since the layout lives in styles.xml, as does the "Standard" paragraph style
// used here.
std::string openDocumentContent()
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content)") + openDocumentNamespaces +
           ">" + openDocumentFonts() +
           R"(<office:body><office:text><text:p text:style-name="Standard">{{document}}</text:p>)"
           R"(</office:text></office:body></office:document-content>)";
}

}  // namespace

std::string plainTemplate(bool docx, bool letter)
{
    // The results of add are not tested one by one: the writer remembers a failure and finish then
    // gives nothing.
    ZipWriter writer;
    if (docx) {
        // These entry names must match the override names and relation targets above.
        writer.add("[Content_Types].xml", wordContentTypes);
        writer.add("_rels/.rels", wordPackageRelations);
        writer.add("word/document.xml", wordDocument(letter));
        writer.add("word/_rels/document.xml.rels", wordDocumentRelations);
        writer.add("word/styles.xml", wordStyles());
        writer.add("word/footer1.xml", wordFooter());
    } else {
        // OpenDocument wants this entry first and uncompressed, so that the file type can be read
        // at a fixed place near the start of the file.
        writer.add("mimetype", "application/vnd.oasis.opendocument.text", ZipWriter::Packing::stored);
        writer.add("META-INF/manifest.xml", openDocumentManifest);
        writer.add("content.xml", openDocumentContent());
        writer.add("styles.xml", openDocumentStyles(letter));
    }
    // An empty string tells the caller that the archive could not be built.
    return writer.finish().value_or(std::string());
}

}  // namespace tavrel::formats
