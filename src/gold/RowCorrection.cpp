/*
 * Corrections work on whole lines of the analyzer's layout. A line is taken apart by
 * morphemeFields, changed as CorrectedFields, written again by morphemeLine and put in by
 * replaceRows, which builds and indexes a new text and carries the change marks over. joinedLine
 * and splitFields assume that canJoinWithNext or canSplit has already been asked, as they do not
 * test the row themselves. The choices for the form come from a function installed at run time and
 * shared by the whole process.
 */
#include "RowCorrection.h"

#include "GoldScore.h"

#include <QHash>

namespace {

const QString kUnknown = QStringLiteral("未定義語");
const QLatin1String kCostPrefix("accumulated cost =");

// An empty field would shift the ones after it when the line is read back by blanks; the star
// holds its place.
QString orStar(const QString &field)
{
    return field.isEmpty() ? QStringLiteral("*") : field;
}

// A field as the form shows it: "*" is an empty field.
QString shown(QStringView field)
{
    return field == u"*" ? QString() : field.toString();
}

// The field, or the surface where the word has none.
QString orSurface(QStringView field, QStringView surface)
{
    return field.isEmpty() || field == u"*" ? surface.toString() : field.toString();
}

// Row lines include the cost lines as well as the words, so being in range is not enough.
bool isWordRow(const AnalysisOutput &analysis, qsizetype row)
{
    return row >= 0 && row < qsizetype(analysis.rowLines.size()) && !analysis.rowLine(row).startsWith(kCostPrefix);
}

// The character class of an unknown word's line: "(カタカナ)" of "ソルヴァンタ 未定義語 (カタカナ)".
QString unknownClassOf(QStringView line)
{
    // A line of a known word, or one without a class, gives the general class.
    const qsizetype at = line.indexOf(kUnknown);
    const QStringView rest = at < 0 ? QStringView() : line.mid(at + kUnknown.size()).trimmed();
    return rest.isEmpty() ? QStringLiteral("(その他)") : rest.toString();
}

PartOfSpeechSource &source()
{
    // Built on first use, so a source can be installed whatever the order in which static objects
    // are set up.
    static PartOfSpeechSource s;
    return s;
}

} // namespace

QString morphemeLine(const CorrectedFields &w, const QString &unknownClass)
{
    if (w.partOfSpeech == kUnknown)
        return w.surface + u' ' + kUnknown + u' ' + unknownClass;
    return w.surface + QStringLiteral(" (") + w.partOfSpeech + QStringLiteral(") ") + orStar(w.reading) + u' ' + orStar(w.base) +
           u' ' + orStar(w.pronunciation);
}

CorrectedFields wordFieldsOf(QStringView line)
{
    const MorphemeFields f = morphemeFields(line);
    return CorrectedFields{f.surface.toString(), f.partOfSpeech.toString(), shown(f.reading), shown(f.base), shown(f.pronunciation)};
}

// `row` and `count` must name existing rows, with `count` at least 1, since the last row's line is
// read without a check.
CorrectedAnalysis replaceRows(const AnalysisOutput &analysis, const std::vector<bool> &changed, qsizetype row,
                              qsizetype count, const QStringList &lines)
{
    const QString &text = analysis.text;
    const qsizetype start = analysis.rowLines[size_t(row)];
    const QStringView last = analysis.rowLine(row + count - 1);
    // rowLine gives a view into the same text, so the pointer difference is its offset; the line's
    // own ending is then skipped, because each new line brings CR LF.
    qsizetype after = qsizetype(last.data() - text.constData()) + last.size();
    if (after < text.size() && text[after] == u'\r')
        ++after;
    if (after < text.size() && text[after] == u'\n')
        ++after;
    QString corrected;
    corrected.reserve(text.size() + 64);
    corrected.append(QStringView(text).left(start));
    for (const QString &line : lines)
        corrected.append(line).append(QStringLiteral("\r\n"));
    corrected.append(QStringView(text).mid(after));

    CorrectedAnalysis c;
    c.output = indexOutput(std::move(corrected));
    c.row = row;
    c.changed.assign(c.output->rowLines.size(), false);
    // Indexes beyond the old marks read as unchanged, which is what lets `changed` be empty.
    auto wasChanged = [&changed](qsizetype i) { return i >= 0 && size_t(i) < changed.size() && changed[size_t(i)]; };
    for (qsizetype i = 0; i < row && size_t(i) < c.changed.size(); ++i)
        c.changed[size_t(i)] = wasChanged(i);
    for (qsizetype i = 0; i < lines.size() && size_t(row + i) < c.changed.size(); ++i)
        c.changed[size_t(row + i)] = true;
    // Rows after the correction move by the difference in line count. Splitting row 3 gives a
    // shift of 1, so new row 5 takes the mark of old row 4; joining rows 3 and 4 gives -1, so new
    // row 4 takes that of old row 5.
    const qsizetype shift = lines.size() - count;
    for (size_t i = size_t(row + lines.size()); i < c.changed.size(); ++i)
        c.changed[i] = wasChanged(qsizetype(i) - shift);
    return c;
}

// The last word of a sentence is followed by the next one's cost line or by the end, and either
// makes this false.
bool canJoinWithNext(const AnalysisOutput &analysis, qsizetype row)
{
    return isWordRow(analysis, row) && isWordRow(analysis, row + 1);
}

QString joinedLine(QStringView first, QStringView second)
{
    const MorphemeFields a = morphemeFields(first), b = morphemeFields(second);
    CorrectedFields w;
    w.surface = a.surface.toString() + b.surface.toString();
    w.partOfSpeech = (!a.unknown ? a.partOfSpeech : !b.unknown ? b.partOfSpeech : QStringView(kUnknown)).toString();
    w.reading = orSurface(a.reading, a.surface) + orSurface(b.reading, b.surface);
    // Only the second word's inflection matters for the base form: 勉強 joined with し of base する
    // gives 勉強する.
    w.base = a.surface.toString() + orSurface(b.base, b.surface);
    w.pronunciation = orSurface(a.pronunciation, a.surface) + orSurface(b.pronunciation, b.surface);
    // The class is written only when both words are unknown, and is then the first one's.
    return morphemeLine(w, unknownClassOf(first));
}

bool canSplit(const AnalysisOutput &analysis, qsizetype row)
{
    return isWordRow(analysis, row) && morphemeSurface(analysis.rowLine(row)).size() > 1;
}

std::pair<CorrectedFields, CorrectedFields> splitFields(QStringView line, qsizetype at)
{
    const MorphemeFields f = morphemeFields(line);
    CorrectedFields one, two;
    one.surface = f.surface.left(at).toString();
    two.surface = f.surface.mid(at).toString();
    one.partOfSpeech = two.partOfSpeech = f.partOfSpeech.toString();
    // Equal length is taken as one reading character for each surface character. A "*" never
    // passes, as a word that can be split has at least two characters.
    if (f.reading.size() == f.surface.size()) {
        one.reading = f.reading.left(at).toString();
        two.reading = f.reading.mid(at).toString();
    }
    if (f.pronunciation.size() == f.surface.size()) {
        one.pronunciation = f.pronunciation.left(at).toString();
        two.pronunciation = f.pronunciation.mid(at).toString();
    }
    one.base = one.surface;
    // 食べ with base 食べる split at 1 leaves べる for the second word; a base that does not begin with
    // the first part, or has nothing after it, is replaced by the second surface.
    two.base = f.base.startsWith(one.surface) && f.base.size() > at ? f.base.mid(at).toString() : two.surface;
    return {one, two};
}

void setPartOfSpeechSource(PartOfSpeechSource s)
{
    source() = std::move(s);
}

bool partOfSpeechChoices(PartOfSpeechChoices &choices, QString *error)
{
    // Emptied before anything can fail, so choices of an earlier parser do not linger.
    choices = PartOfSpeechChoices();
    if (!source()) {
        if (error)
            *error = QStringLiteral("パーザーの品詞の一覧がありません。");
        return false;
    }
    return source()(choices, error);
}
