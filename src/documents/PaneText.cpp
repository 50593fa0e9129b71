#include "PaneText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isPaneLineBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n';
}

QString withNewlines(QString text)
{
    for (QChar &c : text)
        if (isPaneLineBreak(c))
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
    const QString raw = document.toRawText();
    qsizetype breaks = 0;
    for (QChar c : raw)
        breaks += isPaneLineBreak(c);
    QString out;
    out.reserve(raw.size() + breaks);
    for (QChar c : raw) {
        if (isPaneLineBreak(c))
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

QString cursorText(const QTextCursor &cursor)
{
    return withNewlines(cursor.selectedText());
}
