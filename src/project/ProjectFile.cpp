/*
 * Converts between the project file's text and ProjectFileContent, and supplies the Shift-JIS
 * reading and the name checks that the index files share. Reading goes from bytes to decoded text,
 * then to quoted items per line, then to the fields found by their section markers. Writing first
 * tests the texts that will be quoted, because the format has no escape for a quote or line break,
 * and then composes, encodes and saves. A refused read leaves the caller's content as it was.
 */
#include "ProjectFile.h"

#include "common/TextFile.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"

#include <QDate>
#include <QLocale>

namespace {

// Only the ASCII space and the tab count; a full-width space stays part of an item.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Adds the quotes without escaping anything, so the text must already satisfy fitsQuotedItem.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

QStringList readQuotedItems(const QString &line)
{
    QStringList items;
    const qsizetype n = line.size();
    qsizetype i = 0;
    // Each turn reads one item and stops on a comma or at the end. The line "a,b"x, 2 gives the
    // items a,b and 2: the x after the closing quote is skipped. A comma at the very end leads to
    // one more turn and so to a last empty item.
    for (;;) {
        while (i < n && isBlank(line[i]))
            ++i;
        QString item;
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0) {
                item = line.mid(i + 1);
                i = n;
            } else {
                item = line.mid(i + 1, close - i - 1);
                i = close + 1;
                while (i < n && line[i] != u',')
                    ++i;
            }
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? n : comma;
            qsizetype last = end;
            // Stops at i, so an item with nothing in it becomes empty rather than reaching back
            // over the previous comma.
            while (last > i && isBlank(line[last - 1]))
                --last;
            item = line.mid(i, last - i);
            i = end;
        }
        items << item;
        if (i >= n)
            break;
        ++i; // the comma
    }
    return items;
}

QList<QStringList> readQuotedItemLines(const QString &text)
{
    QList<QStringList> lines;
    for (const QString &line : splitTextLines(text))
        lines << readQuotedItems(line);
    return lines;
}

qint16 itemNumber(const QStringList &items, int index)
{
    bool ok = false;
    const int value = items.value(index).trimmed().toInt(&ok);
    // The range is tested before narrowing: 40000 reads as 0 instead of wrapping to -25536.
    return ok && value >= -32768 && value <= 32767 ? qint16(value) : qint16(0);
}

QString composeProjectFile(const ProjectFileContent &content)
{
    QString text;
    auto line = [&text](const QString &l) { text += l + QStringLiteral("\r\n"); };
    line(quoted(QStringLiteral("作成日：") + content.date));
    line(quoted(kRuleSection));
    line(quoted(content.ruleSource));
    for (const QString &path : content.ruleFiles)
        line(quoted(path));
    line(quoted(kDictionarySection));
    for (const ProjectNode &node : content.nodes)
        line(quoted(node.text) + u',' + QString::number(node.level));
    return text;
}

ProjectFileContent parseProjectFile(const QString &text, bool *hasRuleSection)
{
    ProjectFileContent content;
    if (hasRuleSection)
        *hasRuleSection = false;
    const QList<QStringList> lines = readQuotedItemLines(text);
    static const QString datePrefix = QStringLiteral("作成日：");
    if (!lines.isEmpty() && lines.first().value(0).startsWith(datePrefix))
        content.date = lines.first().value(0).mid(datePrefix.size());

    // The head is read item by item, across line ends, up to the dictionary section.
    qsizetype line = 0;
    QStringList head;
    // Only the first item of a line is compared with the section name. Without that section the
    // loop runs to the end and everything counts as head.
    for (; line < lines.size(); ++line) {
        if (lines[line].value(0) == kDictionarySection)
            break;
        head << lines[line];
    }
    const qsizetype rules = head.indexOf(kRuleSection);
    if (rules >= 0 && rules + 1 < head.size()) {
        if (hasRuleSection)
            *hasRuleSection = true;
        content.ruleSource = head[rules + 1];
        // Rows the head is too short for stay empty.
        for (qsizetype k = 0; k < 5 && rules + 2 + k < head.size(); ++k)
            content.ruleFiles[std::size_t(k)] = head[rules + 2 + k];
    }
    // Steps past the section line first; if the section was not found, line is already at the end
    // and no node is read.
    for (++line; line < lines.size(); ++line) {
        const QStringList &items = lines[line];
        // A line holding just "" is passed over as well, while "",0 has two items and makes a node
        // with an empty text.
        if (items.size() == 1 && items.first().isEmpty())
            continue; // an empty line holds no node
        content.nodes << ProjectNode{items.value(0), itemNumber(items, 1)};
    }
    return content;
}

bool fitsQuotedItem(const QString &text)
{
    return !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n');
}

QString unwritableNameMessage(const QString &name, const QString &fileKind, const QString &characters)
{
    QString shown = name;
    shown.replace(u'\r', QStringLiteral("<CR>")).replace(u'\n', QStringLiteral("<LF>"));
    // The three-argument arg fills all places in one pass, so a name that itself contains %2 is
    // shown as it is.
    return QStringLiteral("「%1」には %2に書けない文字（%3）があります。名前を変えてください。")
        .arg(shown, fileKind, characters);
}

bool writeProjectFile(const QString &path, const ProjectFileContent &content, QString *error)
{
    QStringList texts{content.ruleSource};
    for (const QString &file : content.ruleFiles)
        texts << file;
    for (const ProjectNode &node : content.nodes)
        texts << node.text;
    for (const QString &text : texts) {
        if (!fitsQuotedItem(text)) {
            if (error)
                *error = unwritableNameMessage(text, kProjectFileKind, kQuotedItemBreakers) + kNothingWritten;
            return false;
        }
    }
    QByteArray bytes;
    return encodeText(composeProjectFile(content), bytes, error) && writeFileBytes(path, bytes, error);
}

bool readProjectFile(const QString &path, ProjectFileContent &content, bool *hasRuleSection, QString *error)
{
    QString text;
    if (!readShiftJisFile(path, text, error))
        return false;
    // Reached only after a good read: on failure neither content nor hasRuleSection is written, so
    // the caller must give the flag a starting value.
    content = parseProjectFile(text, hasRuleSection);
    return true;
}

bool readShiftJisFile(const QString &path, QString &text, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (!readFileBytes(path, bytes, &reason, kMostProjectFileBytes)) {
        if (error)
            *error = path + QStringLiteral(" ﾌｧｲﾙを開けません。\r\n") + reason;
        return false;
    }
    // These files are Shift-JIS: a UTF-8 one read as such would give other paths than it holds.
    const TextFileContent content = decodeFileText(bytes);
    if (content.encoding == TextEncoding::Utf8) {
        if (error)
            *error = path + QStringLiteral(" ﾌｧｲﾙは UTF-8 で書かれています。Shift-JIS のﾌｧｲﾙだけを読みます。");
        return false;
    }
    if (!content.invalid.ok()) {
        // firstInvalid counts from 0 and the message from 1: offset 0 is reported as byte 1.
        if (error)
            *error = path + QStringLiteral(" ﾌｧｲﾙに Shift-JIS として読めないﾊﾞｲﾄがあります（") +
                     QString::number(content.invalid.firstInvalid + 1) + QStringLiteral(" ﾊﾞｲﾄ目）。");
        return false;
    }
    // Assigned last, so text keeps its old value on every failure above.
    text = content.text;
    return true;
}

QString projectFilePath()
{
    // Joined without adding a separator, so this relies on analyzerRoot ending in one.
    return analyzerRoot() + QStringLiteral("lib/") + kProjectFileName;
}
