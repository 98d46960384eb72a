#include "DocumentFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

DocumentText decodeDocument(const QByteArray& bytes)
{
    DocumentText document;
    // A file with line feeds but not one carriage return before them was made
    // elsewhere; it keeps its own line ends.
    if (bytes.contains('\n') && !bytes.contains("\r\n"))
        document.format.lineEnd = "\n";

    QByteArray lines = bytes;
    lines.replace("\r\n", "\n");

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(lines);
    if (utf8.hasError()) {
        document.format.utf8 = false;
        text = QString::fromLatin1(lines);
    } else if (text.startsWith(QChar::ByteOrderMark)) {
        // A byte-order mark would be dropped silently; Latin-1 keeps its bytes.
        document.format.utf8 = false;
        text = QString::fromLatin1(lines);
    }
    document.text = text;
    return document;
}

QByteArray encodeDocument(const QString& text, const DocumentFormat& format)
{
    QByteArray bytes = format.utf8 ? text.toUtf8() : text.toLatin1();
    if (format.lineEnd != "\n")
        bytes.replace("\n", format.lineEnd);
    return bytes;
}

bool readDocumentFile(const QString& path, DocumentText& document, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    document = decodeDocument(bytes);
    return true;
}

bool writeDocumentFile(const QString& path, const QString& text, const DocumentFormat& format, QString& error)
{
    // Written beside the old file and renamed over it, so a failed save never
    // leaves half a document behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = encodeDocument(text, format);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
