#include "TextFile.h"

#include "ShiftJis.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unistd.h>

namespace {

bool hasNonAscii(const QByteArray &bytes)
{
    // Where char is signed, bytes from 0x80 up are negative, and without the cast the comparison
    // would miss them.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Accented Latin, Greek and Cyrillic letters lie outside these ranges. A single one makes
// looksLikeUtf8 keep CP932 when the bytes are also clean CP932.
bool isJapaneseText(char32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF)     // CJK punctuation, hiragana, katakana
           || (c >= 0x4E00 && c <= 0x9FFF)  // CJK ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width and half-width forms
           || (c >= 0x2000 && c <= 0x26FF); // general punctuation, symbols
}

// True when the bytes are well-formed UTF-8. Stops at the first fault, which in a
// Shift-JIS text comes within its first few characters.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        char32_t c = 0;
        // 0x80..0xBF can only continue a character, 0xC0 and 0xC1 would begin overlong forms, and
        // 0xF5 and above would pass U+10FFFF, so none of them is accepted as a first byte.
        if (b >= 0xC2 && b <= 0xDF) {
            follow = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            follow = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            follow = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // i + follow is the index of the character's last byte. It has to be checked before the
        // loop below reads that far.
        if (i + follow >= n) // cut short at the end
            return false;
        for (int k = 1; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((follow == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (follow == 3 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        i += follow + 1;
    }
    return true;
}

// Valid UTF-8 that also decodes cleanly as CP932 is taken as UTF-8 only when all of its
// non-ASCII characters are Japanese text: a Shift-JIS file seldom forms such UTF-8.
bool looksLikeUtf8(const QByteArray &bytes, const cp932::DecodeStats &asCp932)
{
    // Plain ASCII stops here, so its CP932 decoding stands.
    if (!hasNonAscii(bytes) || !isValidUtf8(bytes))
        return false;
    if (!asCp932.ok())
        return true;
    // The bytes C3 A9 are U+00E9 in UTF-8 but also two half-width katakana in CP932. Since U+00E9
    // is not Japanese text, such a file stays CP932. toUcs4 joins surrogate pairs, so whole
    // characters are tested.
    const QString text = QString::fromUtf8(bytes);
    for (char32_t c : text.toUcs4())
        if (c >= 0x80 && !isJapaneseText(c))
            return false;
    return true;
}

} // namespace

QString megabytesText(qint64 bytes)
{
    return QString::number(double(bytes) / double(1 << 20), 'f', bytes < (10 << 20) ? 1 : 0);
}

namespace {

// `size` < 0: more than the limit, by how much unknown.
QString tooLongReason(qint64 size, qint64 limit)
{
    if (size < 0)
        return QStringLiteral("ファイルが読み込む上限の %1 MB を超えています。").arg(megabytesText(limit));
    return QStringLiteral("ファイルが %1 MB あり、読み込む上限の %2 MB を超えています。").arg(megabytesText(size), megabytesText(limit));
}

} // namespace

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool readFileBytes(const QString &path, QByteArray &bytes, QString *error, qint64 limit)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Opened without waiting, so that a FIFO is seen for what it is rather than waited on
    // for a writer; only then is it known what the path names.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(qt_error_string(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(folder ? QStringLiteral("ファイルではなくフォルダーです。")
                           : QStringLiteral("普通のファイルではありません（名前付きパイプや装置のファイルは読みません）。"));
    }
    if (limit >= 0 && st.st_size > limit) {
        ::close(fd);
        return fail(tooLongReason(st.st_size, limit));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    // A file may be longer than its size said (one that grows, or one of /proc), so the
    // limit holds for what is read too.
    bytes = limit >= 0 ? file.read(limit + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (limit >= 0 && bytes.size() > limit) {
        bytes.clear();
        return fail(tooLongReason(-1, limit));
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
        // The counts came from the CP932 attempt and say nothing about the UTF-8 text.
        content.invalid = cp932::DecodeStats();
    }
    return content;
}

bool readTextFile(const QString &path, TextFileContent &content, QString *error, qint64 limit)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error, limit))
        return false;
    content = decodeFileText(bytes);
    return true;
}

// CR LF, a lone CR and a lone LF each end a line. A line end at the close of the text adds no
// empty line: "a\r\n\r\nb" gives "a", "" and "b", "a\n" gives "a", and an empty text gives no
// lines.
QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines << text.mid(start, end - start);
        if (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QString toCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    QChar previous;
    for (QChar c : text) {
        // An LF that already follows a CR is left alone, so converting twice changes nothing. A
        // lone CR stays as it is.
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

namespace {

// The code is padded to at least four hex digits, so 0xA5 shows as U+00A5.
QString unmappableMessage(qsizetype line, char32_t c)
{
    return QStringLiteral("%1 行目の文字「%2」(U+%3) は Shift-JIS で表せないため、保存しませんでした。")
        .arg(line)
        .arg(QString::fromUcs4(&c, 1))
        .arg(QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'));
}

// Why a save file could not be written. A full disk shows as a short write that Qt does not
// report as an error: errno tells.
QString saveFileError(const QSaveFile &file, int reason)
{
    if (reason == ENOSPC)
        return QStringLiteral("ディスクの空きが足りません。");
    if (file.error() == QFileDevice::NoError && reason != 0)
        return systemReason(reason);
    return file.errorString();
}

// Puts the save file in the old file's place only once every byte has reached the disk. Qt's
// commit() says true although data still in its buffer could not be written (a full disk),
// and would then put an empty or short file in the old one's place: flush and sync first.
bool commitSaveFile(QSaveFile &file, QString *error)
{
    errno = 0;
    const bool written = file.flush() && ::fsync(file.handle()) == 0;
    const int reason = errno;
    if (!written) {
        if (error)
            *error = saveFileError(file, reason != 0 ? reason : EIO);
        file.cancelWriting();
        return false; // the old file stays whole
    }
    errno = 0;
    if (!file.commit()) {
        if (error)
            *error = saveFileError(file, errno);
        return false;
    }
    return true;
}

} // namespace

bool encodeText(const QString &crlf, QByteArray &bytes, QString *error)
{
    cp932::EncodeStats stats;
    bytes = toShiftJis(crlf, &stats);
    if (stats.ok())
        return true;
    // The encoded bytes hold '?' in place of the missing characters and must not reach a file.
    bytes.clear();
    if (error) {
        const qsizetype at = static_cast<qsizetype>(stats.firstUnmappable);
        *error = unmappableMessage(QStringView(crlf).left(at).count(u'\n') + 1, stats.firstUnmappableChar);
    }
    return false;
}

bool writeEncodedText(const QString &path, const QList<QStringView> &pieces, QString *error)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = saveFileError(file, errno);
        return false;
    }
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray buffer(2 * kChunk, Qt::Uninitialized);
    qsizetype lines = 1; // the line the next chunk begins in
    for (const QStringView &piece : pieces) {
        for (qsizetype at = 0; at < piece.size();) {
            qsizetype n = std::min(kChunk, piece.size() - at);
            if (at + n < piece.size() && QChar::isHighSurrogate(piece[at + n - 1].unicode()))
                --n; // a pair stays whole
            const QStringView chunk = piece.mid(at, n);
            cp932::EncodeStats stats;
            const std::size_t bytes = cp932::encodeInto(reinterpret_cast<const char16_t *>(chunk.data()),
                                                        std::size_t(n), buffer.data(), stats);
            if (!stats.ok()) {
                if (error)
                    *error = unmappableMessage(lines + chunk.left(qsizetype(stats.firstUnmappable)).count(u'\n'),
                                               stats.firstUnmappableChar);
                file.cancelWriting();
                return false; // the old file stays whole
            }
            errno = 0;
            if (file.write(buffer.constData(), qint64(bytes)) != qint64(bytes)) {
                if (error)
                    *error = saveFileError(file, errno);
                file.cancelWriting();
                return false;
            }
            lines += chunk.count(u'\n');
            at += n;
        }
    }
    return commitSaveFile(file, error);
}

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = saveFileError(file, errno);
        file.cancelWriting();
        return false; // the temporary file is discarded, the old file stays whole
    }
    return commitSaveFile(file, error);
}

