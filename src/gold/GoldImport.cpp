/*
 * Recognises an analysis in one of three foreign formats and rewrites it line by line in the gold
 * layout. Each word line is first taken apart into common fields, whatever its format, and then
 * built by morphemeLine. Lines that cannot be converted are collected as problems beside the
 * output, so the caller must look at them before using it.
 */
#include "GoldImport.h"

#include "GoldFile.h"

#include "RowCorrection.h"

#include <QList>

namespace {

const QString kUnknown = QStringLiteral("未定義語");

// Empty fields are kept, so an index always means the same column: "a,,b" gives three fields, and
// an empty line gives one empty field. The fields are views into the line.
QList<QStringView> splitBy(QStringView line, QChar separator)
{
    QList<QStringView> fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf(separator, from);
        fields << line.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            return fields;
        from = at + 1;
    }
}

// These formats write * for an absent value, which becomes an empty string here.
QString star(QStringView field)
{
    return field.isEmpty() || field == u"*" ? QString() : field.toString();
}

// "pos:type:form", the type and form left out when the word does not conjugate.
QString withConjugation(const QString &pos, QStringView type, QStringView form)
{
    // Type 一段 with form * gives 動詞:一段:*, while a type of * gives 動詞 alone, whatever the form.
    if (star(type).isEmpty())
        return pos;
    return pos + u':' + type.toString() + u':' + (star(form).isEmpty() ? QStringLiteral("*") : form.toString());
}

bool isEos(QStringView line)
{
    return line == u"EOS";
}

// One morpheme line of the given format as our line; false with the reason when it cannot be.
bool convertLine(QStringView line, ImportFormat format, QString &out, QString &why)
{
    CorrectedFields w;
    QString unknownClass = QStringLiteral("(その他)");
    if (format == ImportFormat::ChaSen) {
        const QList<QStringView> f = splitBy(line, u'\t');
        if (f.size() < 4 || f[0].isEmpty()) {
            why = QStringLiteral("タブで区切られた欄が足りません");
            return false;
        }
        w.surface = f[0].toString();
        w.reading = star(f[1]);
        w.base = star(f[2]);
        w.pronunciation = w.reading;
        const QString pos = f[3].trimmed().toString();
        // value() gives an empty view for columns 4 and 5 when the line ends before them, which
        // counts as no conjugation.
        w.partOfSpeech = pos == QStringLiteral("未知語") ? kUnknown
                                                         : withConjugation(pos, f.value(4).trimmed(), f.value(5).trimmed());
    } else if (format == ImportFormat::MeCab) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0) {
            why = QStringLiteral("表層形のあとにタブがありません");
            return false;
        }
        // The surface is cut off at the tab before the commas are split, so a word that is itself
        // a comma does not shift the features.
        const QList<QStringView> f = splitBy(line.mid(tab + 1), u',');
        if (f.size() < 7) {
            why = QStringLiteral("素性が %1 個しかありません（品詞から原形までの7個が要ります）").arg(f.size());
            return false;
        }
        w.surface = line.left(tab).toString();
        QStringList levels;
        // 名詞,固有名詞,*,* becomes 名詞-固有名詞. Four stars and no conjugation leave the part of speech
        // empty, which is refused below.
        for (int i = 0; i < 4; ++i)
            if (!star(f[i]).isEmpty())
                levels << f[i].toString();
        w.partOfSpeech = withConjugation(levels.join(u'-'), f[4], f[5]);
        w.base = star(f[6]);
        w.reading = f.size() > 7 ? star(f[7]) : QString();
        w.pronunciation = f.size() > 8 ? star(f[8]) : QString();
    } else if (format == ImportFormat::Juman) {
        const QList<QStringView> f = splitBy(line, u' ');
        if (f.size() < 11 || f[0].isEmpty()) {
            why = QStringLiteral("空白で区切られた欄が足りません");
            return false;
        }
        w.surface = f[0].toString();
        w.reading = star(f[1]);
        w.base = star(f[2]);
        w.pronunciation = w.reading;
        if (f[3] == kUnknown) {
            w.partOfSpeech = kUnknown;
            unknownClass = u'(' + f[5].toString() + u')';
        } else {
            const QString pos = star(f[5]).isEmpty() ? f[3].toString() : f[3].toString() + u'-' + f[5].toString();
            w.partOfSpeech = withConjugation(pos, f[7], f[9]);
        }
    } else {
        why = QStringLiteral("形式が分かりません");
        return false;
    }
    if (w.partOfSpeech.isEmpty() || w.partOfSpeech.contains(u' ') || w.partOfSpeech.contains(u')')) {
        why = QStringLiteral("品詞「%1」は使えません").arg(w.partOfSpeech);
        return false;
    }
    for (const QString &field : {w.surface, w.reading, w.base, w.pronunciation})
        if (field.contains(u' ')) {
            why = QStringLiteral("空白を含む欄は使えません");
            return false;
        }
    out = morphemeLine(w, unknownClass);
    return true;
}

} // namespace

ImportFormat detectFormat(QStringView text)
{
    int looked = 0;
    qsizetype from = 0;
    // Looks at up to 50 lines that may be words, and the first that fits a format decides. The
    // counts agree with convertLine: six commas make seven features, three tabs four columns, ten
    // blanks eleven.
    while (from < text.size() && looked < 50) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(from, end - from);
        // Steps over one character, so CR LF leaves an empty line behind, which is skipped and not
        // counted.
        from = end + 1;
        if (line.isEmpty() || isEos(line) || line.startsWith(u"@ "))
            continue;
        ++looked;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0 && line.mid(tab + 1).count(u',') >= 6)
            return ImportFormat::MeCab;
        if (tab > 0 && line.count(u'\t') >= 3)
            return ImportFormat::ChaSen;
        if (tab < 0 && line.count(u' ') >= 10)
            return ImportFormat::Juman;
    }
    return ImportFormat::Unknown;
}

QString formatName(ImportFormat format)
{
    switch (format) {
    case ImportFormat::ChaSen: return QStringLiteral("ChaSen");
    case ImportFormat::MeCab: return QStringLiteral("MeCab");
    case ImportFormat::Juman: return QStringLiteral("JUMAN");
    default: return QStringLiteral("不明");
    }
}

ImportedAnalysis importAnalysis(QStringView text, ImportFormat format)
{
    ImportedAnalysis result;
    bool open = false; // a cost line written for the sentence being read
    qsizetype from = 0, lineNumber = 0;
    QString converted, why;
    while (from < text.size()) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(from, end - from);
        ++lineNumber;
        // CR LF is stepped over as one line end here, because lineNumber is shown to the user and
        // must count it once.
        from = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (line.isEmpty())
            continue;
        if (isEos(line)) {
            open = false;
            continue;
        }
        if (format == ImportFormat::Juman && line.startsWith(u"@ "))
            continue; // another reading of the word before
        // A line that fails is noted and the reading goes on, so the user gets the problems
        // together. It opens no sentence and adds no word.
        if (!convertLine(line, format, converted, why)) {
            result.problems << QStringLiteral("第%1行: %2（%3）").arg(lineNumber).arg(why, line.left(40).toString());
            continue;
        }
        // The cost line waits for the first converted word, so repeated EOS lines make no empty
        // sentence: word, EOS, EOS, word gives two cost lines.
        if (!open) {
            result.output += kNoCostLine + QStringLiteral("\r\n");
            ++result.sentences;
            open = true;
        }
        result.output += converted + QStringLiteral("\r\n");
        ++result.words;
    }
    return result;
}
