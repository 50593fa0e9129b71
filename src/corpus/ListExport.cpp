/*
 * Turns the rows of the three lists into lines of text fields and writes them out. For each list
 * one function gives the header and another the fields of a row, under the same conditions, so
 * that headings and values stay in step. delimitedText joins both into one string, which
 * writeDelimitedText then encodes and saves.
 */
#include "ListExport.h"

#include "common/TextFile.h"

#include <QFileInfo>

QString delimitedText(const QStringList &header, const std::vector<QStringList> &rows)
{
    QString text = header.join(u'\t') + QStringLiteral("\r\n");
    for (const QStringList &row : rows) {
        text += row.join(u'\t');
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool writeDelimitedText(const QString &path, const QString &text, ExportEncoding encoding, QString *error)
{
    if (encoding == ExportEncoding::ShiftJis)
        return writeEncodedText(path, {QStringView(text)}, error);
    // toUtf8 writes no byte-order mark, so its three bytes are put in front here.
    return writeFileBytes(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), error);
}

namespace {

// Fixed notation with a point whatever the system's locale: 12.345 with 1 decimal becomes 12.3.
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString fieldName(UnitField field)
{
    switch (field) {
    case UnitField::Surface: return QStringLiteral("表層形");
    case UnitField::Base: return QStringLiteral("基本形");
    case UnitField::Reading: return QStringLiteral("読み");
    case UnitField::Pos: return QStringLiteral("品詞");
    }
    return QString();
}

} // namespace

// Base with its part of speech at depth 2 gives 基本形＋品詞（2 階層）. Without the part of speech the depth
// is dropped, since it changes nothing then.
QString unitName(const CountUnit &unit)
{
    const QString depth = unit.posDepth > 0 ? QStringLiteral("（%1 階層）").arg(unit.posDepth) : QString();
    if (unit.field == UnitField::Pos)
        return fieldName(unit.field) + depth;
    return fieldName(unit.field) + (unit.withPos ? QStringLiteral("＋品詞") + depth : QString());
}

QStringList frequencyHeader(const FrequencyList &list, bool corpus)
{
    QStringList h{QStringLiteral("順位"), fieldName(list.unit.field)};
    // withPos is true by default, so the field is tested too: a list by Pos has its part of speech
    // in the unit's column already. frequencyFields must test the same, or the columns shift.
    if (list.unit.withPos && list.unit.field != UnitField::Pos)
        h << QStringLiteral("品詞");
    h << QStringLiteral("頻度") << QStringLiteral("100万語あたり");
    if (corpus)
        h << QStringLiteral("ファイル数");
    return h;
}

QStringList frequencyFields(const CorpusWords &words, const FrequencyList &list, const FrequencyRow &row, bool corpus)
{
    QStringList f{QString::number(row.rank), list.wordText(words, row).toString()};
    if (list.unit.withPos && list.unit.field != UnitField::Pos)
        f << list.posText(words, row).toString();
    f << QString::number(row.count) << number(list.perMillion(row), 1);
    if (corpus)
        f << QString::number(row.files);
    return f;
}

QStringList concordanceHeader(bool corpus)
{
    QStringList h;
    if (corpus)
        h << QStringLiteral("ファイル");
    h << QStringLiteral("文") << QStringLiteral("左文脈") << QStringLiteral("キー") << QStringLiteral("右文脈");
    return h;
}

QStringList concordanceFields(const CorpusWords &words, const ConcordanceHit &hit, int context, bool corpus)
{
    const quint32 s = words.sentenceOf(hit.token);
    const CorpusFile &file = words.files[words.sentences[s].file];
    QStringList f;
    if (corpus)
        f << QFileInfo(file.name).fileName();
    // Sentences are numbered through the whole corpus but shown from 1 in each file: sentence 130
    // in a file that starts at 120 is shown as 11.
    f << QString::number(s - file.firstSentence + 1) << leftContext(words, hit, context) << keyText(words, hit)
      << rightContext(words, hit, context);
    return f;
}

QStringList collocateHeader(const FrequencyList &list)
{
    QStringList h{fieldName(list.unit.field)};
    if (list.unit.withPos && list.unit.field != UnitField::Pos)
        h << QStringLiteral("品詞");
    h << QStringLiteral("共起頻度") << QStringLiteral("全体の頻度") << QStringLiteral("MI") << QStringLiteral("対数尤度");
    return h;
}

QStringList collocateFields(const CorpusWords &words, const FrequencyList &list, const Collocate &c)
{
    // c.row is an index into the rows of the list the collocates were made with, so that same list
    // must be passed.
    const FrequencyRow &row = list.rows[c.row];
    QStringList f{list.wordText(words, row).toString()};
    if (list.unit.withPos && list.unit.field != UnitField::Pos)
        f << list.posText(words, row).toString();
    f << QString::number(c.together) << QString::number(c.total) << number(c.mi, 3) << number(c.ll, 3);
    return f;
}
