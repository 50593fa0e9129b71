/*
 * Turns index files into lists of lines and back, with Shift-JIS decoding and encoding left to the
 * text file helpers. Both readers get their lines from readLines, clear their outputs first, and
 * hand over pairs or rows only after the number of lines or items has been checked. Writing runs
 * the other way: the lines are tested, joined under the header and date, encoded as a whole, and
 * only then sent to disk.
 */
#include "IndexFiles.h"

#include "ProjectFile.h"
#include "common/TextFile.h"

#include <QDate>

namespace IndexFiles {

namespace {

bool readLines(const QString &path, QStringList *lines, QString *error)
{
    QString text;
    if (!readShiftJisFile(path, text, error))
        return false;
    *lines = splitTextLines(text);
    return true;
}

} // namespace

QString today()
{
    // The Japanese short date whatever the process's locale: the set-up script writes the
    // same, and a file made under one locale reads the same under another.
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}

QString withExtension(const QString &name, const QString &extension)
{
    if (name.right(extension.size()) == extension)
        return name;
    return name + u'.' + extension;
}

QString unwritableLine(const QString &header, const QStringList &lines)
{
    // The header text alone picks the checks: anything but exactly kRuleIndexHeader gets the
    // dictionary checks, which let commas and leading blanks through.
    const bool rules = header == kRuleIndexHeader;
    for (const QString &line : lines) {
        // readRuleIndex splits at commas and skips leading blanks, so a row "a,b" would come back
        // as two rows and push the later ones down by one.
        if (rules && (line.contains(u',') || line.startsWith(u' ') || !fitsQuotedItem(line)))
            return unwritableNameMessage(line, QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ"), QStringLiteral(",、先頭の空白、") + kQuotedItemBreakers);
        if (!rules && !fitsQuotedItem(line))
            return unwritableNameMessage(line, QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ"), kQuotedItemBreakers);
    }
    return QString();
}

bool write(const QString &path, const QString &header, const QString &date, const QStringList &lines,
           QString *error)
{
    const QString refused = unwritableLine(header, lines);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused + kNothingWritten;
        return false;
    }
    QString text = header + date + QStringLiteral("\r\n");
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    QByteArray bytes;
    // The && keeps writeFileBytes from running when the text cannot be encoded.
    return encodeText(text, bytes, error) && writeFileBytes(path, bytes, error);
}

QStringList dictionaryLines(const QList<Dictionary> &dictionaries)
{
    QStringList lines;
    lines.reserve(dictionaries.size() * 2);
    for (const Dictionary &d : dictionaries)
        lines << d.folder << d.file;
    return lines;
}

bool readDictionaryIndex(const QString &path, QString *header, QList<Dictionary> *dictionaries, QString *error)
{
    dictionaries->clear();
    header->clear();
    QStringList lines;
    if (!readLines(path, &lines, error))
        return false;
    // A file without lines is a success with an empty header and no pairs, so a caller that needs
    // a real index file has to look at the header.
    if (lines.isEmpty())
        return true;
    *header = lines.takeFirst();
    // By now the header is set and stays set on failure; five lines after it, for example, are two
    // pairs and a folder without a file.
    if (lines.size() % 2 != 0) {
        if (error)
            *error = path + QStringLiteral("\r\n辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙの行数が合いません（ﾃﾞｨﾚｸﾄﾘとﾌｧｲﾙ名の行が対になっていません）。"
                                           "読み込みを中止しました。");
        return false;
    }
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        dictionaries->append({lines[i], lines[i + 1]});
    return true;
}

bool readRuleIndex(const QString &path, QStringList *rows, QString *error)
{
    rows->clear();
    QStringList lines;
    if (!readLines(path, &lines, error))
        return false;
    QStringList items;
    // Starts at 1 to pass over the header. An empty line still yields one empty item, which is how
    // empty rows keep their place.
    for (qsizetype i = 1; i < lines.size() && items.size() < kRuleRows; ++i) {
        for (QString item : lines[i].split(u',')) {
            qsizetype blanks = 0;
            while (blanks < item.size() && item[blanks] == u' ')
                ++blanks;
            items << item.mid(blanks);
        }
    }
    if (items.size() < kRuleRows) {
        if (error)
            *error = path + QStringLiteral("\r\n規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙの項目が足りません（7 項目必要です）。");
        return false;
    }
    // The count is tested between lines only, so a line with commas can overshoot: six items and
    // then "a,b" make eight, and the eighth is dropped here.
    items.resize(kRuleRows);
    *rows = items;
    return true;
}

} // namespace IndexFiles
