#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/Charset.h"

// A document as the builder writes it: text in its library's set with
// carriage-return and line-feed line ends and no line end after its last
// line. The editor works on text with plain line feeds; this keeps what is
// needed to write the file back exactly as it came.
struct DocumentFormat {
    QByteArray lineEnd = "\r\n";
    tavrel::Charset charset = tavrel::Charset::windows1252;
};

struct DocumentText {
    QString text;  // lines separated by '\n'
    DocumentFormat format;
};

// A file that holds UTF-8 beyond ASCII is UTF-8; one that is not valid UTF-8
// (or begins with a byte-order mark) is Windows-1252, read byte for byte so
// that saving gives the same bytes back; one of ASCII alone is in either set,
// and is taken to be in `asciiSet`, its library's.
DocumentText decodeDocument(const QByteArray& bytes, tavrel::Charset asciiSet = tavrel::Charset::windows1252);
// The file's bytes; nothing when the text holds a character the format's set
// cannot write (see firstUnwritable).
std::optional<QByteArray> encodeDocument(const QString& text, const DocumentFormat& format);
// The first character of the text the set cannot write, if any.
std::optional<char32_t> firstUnwritable(const QString& text, tavrel::Charset charset);

// Whole-file reading and writing; an error text names the file and the cause.
// Only a regular file is read, and a save replaces the file whole, never
// writing through a link at its name.
bool readDocumentFile(const QString& path, DocumentText& document, QString& error,
                      tavrel::Charset asciiSet = tavrel::Charset::windows1252);
bool writeDocumentFile(const QString& path, const QString& text, const DocumentFormat& format, QString& error);
