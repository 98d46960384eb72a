#pragma once

#include <QByteArray>
#include <QString>

// A document as the builder writes it: single-byte text with carriage-return
// and line-feed line ends and no line end after its last line. The editor works
// on text with plain line feeds; this keeps what is needed to write the file
// back exactly as it came.
struct DocumentFormat {
    QByteArray lineEnd = "\r\n";
    bool utf8 = true;  // otherwise every byte is one Latin-1 character
};

struct DocumentText {
    QString text;  // lines separated by '\n'
    DocumentFormat format;
};

// Files written by the builder hold whatever bytes the answers held; text that
// is not valid UTF-8 is read byte for byte as Latin-1 so that saving gives the
// same bytes back.
DocumentText decodeDocument(const QByteArray& bytes);
QByteArray encodeDocument(const QString& text, const DocumentFormat& format);

// Whole-file reading and writing; an error text names the file and the cause.
// Only a regular file is read, and a save replaces the file whole, never
// writing through a link at its name.
bool readDocumentFile(const QString& path, DocumentText& document, QString& error);
bool writeDocumentFile(const QString& path, const QString& text, const DocumentFormat& format, QString& error);
