/*
 * Turns the bytes of a document file into text with plain line feeds, and such text back into
 * bytes. Reading fetches the whole file, then decodes it, noting its line end and character set in
 * a DocumentFormat. The caller keeps that format and hands it back on saving, so the text goes out
 * in the same set and with the same line ends. Reading and writing report failure by returning
 * false with a message for the user.
 */
#include "DocumentFile.h"

#include "platform/FileWrite.h"
#include "platform/ui/QtCharacters.h"
#include "platform/TextFile.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstring>

using tavrel::ui::fromCharacters;
using tavrel::ui::toCharacters;

// An empty file counts as ASCII here: it gets `asciiSet` and keeps the default carriage-return and
// line-feed line end.
DocumentText decodeDocument(const QByteArray& bytes, tavrel::Charset asciiSet)
{
    DocumentText document;
    // A file with line feeds but not one carriage return before them was made
    // elsewhere; it keeps its own line ends.
    if (bytes.contains('\n') && !bytes.contains("\r\n"))
        document.format.lineEnd = "\n";

    QByteArray lines = bytes;
    lines.replace("\r\n", "\n");

    const std::string_view view(lines.constData(), static_cast<std::size_t>(lines.size()));
    // Where char is signed, the byte 0xE9 would compare as -23 and pass for ASCII without the
    // cast.
    const bool ascii = std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A byte-order mark would be dropped silently; Windows-1252 keeps its bytes.
    const bool utf8 = !lines.startsWith("\xEF\xBB\xBF") && tavrel::isValidUtf8(view);
    // ASCII is tested first because it is valid UTF-8 too, and `asciiSet` would otherwise never be
    // used. An é stored as C3 A9 gives UTF-8; stored as a lone E9 it gives Windows-1252.
    document.format.charset = ascii ? asciiSet : utf8 ? tavrel::Charset::utf8 : tavrel::Charset::windows1252;
    document.text = fromCharacters(tavrel::decodeText(view, document.format.charset));
    return document;
}

std::optional<char32_t> firstUnwritable(const QString& text, tavrel::Charset charset)
{
    return tavrel::firstUnwritable(toCharacters(text), charset);
}

std::optional<QByteArray> encodeDocument(const QString& text, const DocumentFormat& format)
{
    const std::optional<std::string> encoded = tavrel::encodeText(toCharacters(text), format.charset);
    if (!encoded)
        return std::nullopt;
    QByteArray bytes(encoded->data(), static_cast<qsizetype>(encoded->size()));
    if (format.lineEnd != "\n")
        bytes.replace("\n", format.lineEnd);
    return bytes;
}

bool readDocumentFile(const QString& path, DocumentText& document, QString& error, tavrel::Charset asciiSet)
{
    // On a refusal `document` stays as the caller passed it. The message reads errno, so no call
    // that may change it belongs between the read and that use.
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
    document = decodeDocument(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())), asciiSet);
    return true;
}

bool writeDocumentFile(const QString& path, const QString& text, const DocumentFormat& format, QString& error)
{
    // Encoding is finished before the file is touched, so a character the set cannot write leaves
    // the file on disk as it was.
    const std::optional<QByteArray> bytes = encodeDocument(text, format);
    if (!bytes) {
        // The window asks before it gets here; nothing is ever written in place of a character.
        error = QStringLiteral("Cannot save %1: %2").arg(path, QString::fromStdString(tavrel::unwritableNote(
                                                                    *firstUnwritable(text, format.charset), format.charset)));
        return false;
    }
    std::string why;
    if (!tavrel::replaceFile(QFile::encodeName(path).toStdString(), std::string_view(bytes->constData(), bytes->size()),
                             why)) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, QString::fromLocal8Bit(why.c_str()));
        return false;
    }
    return true;
}
