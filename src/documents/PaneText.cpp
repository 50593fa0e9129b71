/*
 * Copies a document's raw characters out with uniform line breaks, "\n" or, for files, CR LF. The
 * CR LF conversion counts the breaks first, so the result is allocated once at its exact size.
 */
#include "PaneText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isPaneLineBreak(char16_t c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n';
}

QString withNewlines(QString text)
{
    // The parameter is a copy, so rewriting it leaves the caller's string alone.
    for (QChar &c : text)
        if (isPaneLineBreak(c.unicode()))
            c = u'\n';
    return text;
}

} // namespace

QString documentText(const QTextDocument &document)
{
    return withNewlines(document.toRawText());
}

QString documentFileText(const QTextDocument &document)
{
    return fileTextFromRaw(document.toRawText());
}

QString fileTextFromRaw(const QString &raw)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(raw.constData());
    const qsizetype n = raw.size();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < n; ++i)
        breaks += isPaneLineBreak(in[i]);
    if (breaks == 0)
        return raw;
    // Each break grows from one unit to two: three units with one break become four.
    QString out(n + breaks, Qt::Uninitialized);
    char16_t *w = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        if (isPaneLineBreak(in[i])) {
            *w++ = u'\r';
            *w++ = u'\n';
        } else {
            *w++ = in[i];
        }
    }
    return out;
}

QString cursorText(const QTextCursor &cursor)
{
    return withNewlines(cursor.selectedText());
}
