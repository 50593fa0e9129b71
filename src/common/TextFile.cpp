#include "TextFile.h"

#include "ShiftJis.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool hasNonAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool isJapaneseText(char32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF)     // CJK punctuation, hiragana, katakana
           || (c >= 0x4E00 && c <= 0x9FFF)  // CJK ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width and half-width forms
           || (c >= 0x2000 && c <= 0x26FF); // general punctuation, symbols
}

// Valid UTF-8 that also decodes cleanly as CP932 is taken as UTF-8 only when all of its
// non-ASCII characters are Japanese text: a Shift-JIS file seldom forms such UTF-8.
bool looksLikeUtf8(const QByteArray &bytes, const cp932::DecodeStats &asCp932)
{
    if (!hasNonAscii(bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return false;
    if (!asCp932.ok())
        return true;
    for (char32_t c : text.toUcs4())
        if (c >= 0x80 && !isJapaneseText(c))
            return false;
    return true;
}

} // namespace

bool readFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

TextFileContent decodeFileText(const QByteArray &bytes)
{
    TextFileContent content;
    content.text = fromShiftJis(bytes, &content.invalid);
    if (looksLikeUtf8(bytes, content.invalid)) {
        content.text = QString::fromUtf8(bytes);
        content.encoding = TextEncoding::Utf8;
        content.invalid = cp932::DecodeStats();
    }
    return content;
}

bool readTextFile(const QString &path, TextFileContent &content, QString *error)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    content = decodeFileText(bytes);
    return true;
}

QString toCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    QChar previous;
    for (QChar c : text) {
        if (c == u'\n' && previous != u'\r')
            out += u'\r';
        out += c;
        previous = c;
    }
    return out;
}

bool encodeForFile(const QString &text, QByteArray &bytes, QString *error)
{
    return encodeText(toCrLf(text), bytes, error);
}

bool encodeText(const QString &crlf, QByteArray &bytes, QString *error)
{
    cp932::EncodeStats stats;
    bytes = toShiftJis(crlf, &stats);
    if (stats.ok())
        return true;
    bytes.clear();
    if (error) {
        const qsizetype at = static_cast<qsizetype>(stats.firstUnmappable);
        const qsizetype line = QStringView(crlf).left(at).count(u'\n') + 1;
        const char32_t c = stats.firstUnmappableChar;
        *error = QStringLiteral("%1 行目の文字「%2」(U+%3) は Shift-JIS で表せないため、保存しませんでした。")
                     .arg(line)
                     .arg(QString::fromUcs4(&c, 1))
                     .arg(QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'));
    }
    return false;
}

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // A full disk shows as a short write that Qt does not report as an error: errno tells.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const int reason = errno;
        if (error) {
            if (reason == ENOSPC)
                *error = QStringLiteral("ディスクの空きが足りません。");
            else if (file.error() == QFileDevice::NoError && reason != 0)
                *error = QString::fromLocal8Bit(std::strerror(reason));
            else
                *error = file.errorString();
        }
        return false; // the temporary file is discarded, the old file stays whole
    }
    return true;
}

bool writeTextFile(const QString &path, const QString &text, QString *error)
{
    QByteArray bytes;
    return encodeForFile(text, bytes, error) && writeFileBytes(path, bytes, error);
}
