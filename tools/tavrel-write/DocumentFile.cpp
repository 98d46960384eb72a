#include "DocumentFile.h"

#include "platform/FileReplace.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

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
    tavrel::ReadRefusal refusal = tavrel::ReadRefusal::none;
    const std::optional<std::string> bytes =
        tavrel::readFileBytes(QFile::encodeName(path).toStdString(), {.sizeLimit = tavrel::readLimit::document}, &refusal);
    if (!bytes) {
        // A file that does not open says why, as the system tells it.
        const QString why = refusal == tavrel::ReadRefusal::cannotOpen ? QString::fromLocal8Bit(std::strerror(errno))
                                                                       : QString::fromLatin1(tavrel::refusalText(refusal));
        error = QStringLiteral("Cannot open %1: %2").arg(path, why);
        return false;
    }
    document = decodeDocument(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    return true;
}

bool writeDocumentFile(const QString& path, const QString& text, const DocumentFormat& format, QString& error)
{
    const QByteArray bytes = encodeDocument(text, format);
    std::string why;
    if (!tavrel::replaceFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()),
                             why)) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, QString::fromLocal8Bit(why.c_str()));
        return false;
    }
    return true;
}
