/*
 * Keeps scores in a text file and tells which gold sentences changed between two parsers. A
 * GoldScore becomes a ScoreRecord through recordOf, appendHistory writes it as one line and
 * readHistory parses it again, so both must agree on the order and number of fields.
 * sentenceChanges is independent of the files: it reduces each comparison to one flag per gold
 * sentence and reports where the flags differ.
 */
#include "ScoreHistory.h"

#include "common/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kSettingFile = QStringLiteral("goldfolder.txt");
const QString kHistoryFile = QStringLiteral("scores.txt");

// A ratio becomes a percentage with two decimals, 0.98761 giving "98.76"; read back it is 0.9876,
// so finer differences are lost in the history.
QString figure(double value)
{
    return QString::number(value * 100.0, 'f', 2);
}

// Per gold sentence: whether the pairing that holds it differs.
std::vector<char> goldSentencesDiffering(const ComparedText &t)
{
    std::vector<char> differing(t.comparison.previous.sentences.size(), 0);
    for (const SentencePairing &p : t.comparison.pairings)
        for (qsizetype s = p.previousFirst; s < p.previousFirst + p.previousCount; ++s)
            differing[size_t(s)] = p.changed;
    return differing;
}

// The line of each gold sentence, from the pairings' lines.
std::vector<qsizetype> goldSentenceLines(const ComparedText &t)
{
    // `t.lines` runs parallel to the pairings, so gold sentences that share a pairing share its
    // line.
    std::vector<qsizetype> lines(t.comparison.previous.sentences.size(), 0);
    for (size_t i = 0; i < t.comparison.pairings.size(); ++i) {
        const SentencePairing &p = t.comparison.pairings[i];
        for (qsizetype s = p.previousFirst; s < p.previousFirst + p.previousCount; ++s)
            lines[size_t(s)] = t.lines[i];
    }
    return lines;
}

} // namespace

QString goldFolderOf(const QString &root)
{
    // A file that cannot be read and an empty one both end as an empty string, the same answer as
    // no folder set.
    TextFileContent content;
    if (!readTextFile(QDir(root).filePath(kSettingFile), content, nullptr, 64 * 1024))
        return QString();
    return splitTextLines(content.text).value(0).trimmed();
}

bool setGoldFolder(const QString &root, const QString &folder, QString *error)
{
    // Kept in a named variable because the writer is given a view of it, which must stay valid
    // during the call.
    const QString line = folder + QStringLiteral("\r\n");
    return writeEncodedText(QDir(root).filePath(kSettingFile), {QStringView(line)}, error);
}

ScoreRecord recordOf(const GoldScore &score, const QString &date, const QString &build)
{
    ScoreRecord r;
    r.date = date;
    r.build = build;
    r.texts = score.texts;
    r.sentences = score.sentences;
    // The gold's word count is the same at all three levels, so taking it from the boundaries
    // loses nothing.
    r.goldWords = score.boundaries.gold;
    r.differing = score.differingSentences;
    r.boundariesF1 = score.boundaries.f1();
    r.firstLevelF1 = score.firstLevel.f1();
    r.wholeF1 = score.wholePartOfSpeech.f1();
    return r;
}

QString parserBuildOf(const QString &parserFolder)
{
    // Without a profile the build is an empty string, and the record can still be written and
    // read.
    const QFileInfo profile(QDir(parserFolder).filePath(QStringLiteral("profile")));
    return profile.isFile() ? profile.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
}

QString historyPath(const QString &goldFolder)
{
    return QDir(goldFolder).filePath(kHistoryFile);
}

QList<ScoreRecord> readHistory(const QString &goldFolder)
{
    QList<ScoreRecord> records;
    TextFileContent content;
    if (!readTextFile(historyPath(goldFolder), content, nullptr, 16 << 20))
        return records;
    for (const QString &line : splitTextLines(content.text)) {
        const QStringList f = line.split(u'\t');
        // The count must be exact: two texts, four counts and three figures. Blank lines fall out
        // here too.
        if (f.size() != 9)
            continue;
        ScoreRecord r;
        bool ok = true, each = true;
        r.date = f[0];
        r.build = f[1];
        // Each conversion overwrites `each`, so `ok` gathers the results; a single bad number
        // drops the whole line.
        r.texts = f[2].toLongLong(&each), ok = ok && each;
        r.sentences = f[3].toLongLong(&each), ok = ok && each;
        r.goldWords = f[4].toLongLong(&each), ok = ok && each;
        r.differing = f[5].toLongLong(&each), ok = ok && each;
        // Figures are stored as percentages and held as ratios, hence the division that undoes the
        // factor in `figure`.
        r.boundariesF1 = f[6].toDouble(&each) / 100.0, ok = ok && each;
        r.firstLevelF1 = f[7].toDouble(&each) / 100.0, ok = ok && each;
        r.wholeF1 = f[8].toDouble(&each) / 100.0, ok = ok && each;
        if (ok)
            records << r;
    }
    return records;
}

bool appendHistory(const QString &goldFolder, const ScoreRecord &r, QString *error)
{
    QString text;
    TextFileContent content;
    if (readTextFile(historyPath(goldFolder), content, nullptr, 16 << 20)) {
        // Line ends are made uniform first, so that the test for a final CR LF holds whichever
        // kind the file had.
        text = toCrLf(content.text);
        // Without this, a last line lacking its ending would run together with the new record, and
        // neither would have nine fields.
        if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
            text += QStringLiteral("\r\n");
    }
    const QStringList fields{r.date,
                             r.build,
                             QString::number(r.texts),
                             QString::number(r.sentences),
                             QString::number(r.goldWords),
                             QString::number(r.differing),
                             figure(r.boundariesF1),
                             figure(r.firstLevelF1),
                             figure(r.wholeF1)};
    text += fields.join(u'\t') + QStringLiteral("\r\n");
    return writeEncodedText(historyPath(goldFolder), {QStringView(text)}, error);
}

void sentenceChanges(const ComparedText *before, const ComparedText *after, std::vector<SentenceChange> &changes)
{
    // Either comparison can supply the text and line of a sentence, as the gold is common to both;
    // the later one is preferred.
    const ComparedText *any = after ? after : before;
    if (!any)
        return;
    // A missing side gives an empty list, and its sentences then count as right: with no `before`,
    // every wrong sentence is reported as broken, and with no `after`, every formerly wrong one as
    // fixed.
    const std::vector<char> was = before ? goldSentencesDiffering(*before) : std::vector<char>();
    const std::vector<char> is = after ? goldSentencesDiffering(*after) : std::vector<char>();
    const std::vector<qsizetype> lines = goldSentenceLines(*any);
    const ComparisonSide &gold = any->comparison.previous;
    for (size_t s = 0; s < gold.sentences.size(); ++s) {
        // The index s is used for both lists, which holds only if both comparisons divide the gold
        // into the same sentences.
        const bool wrongBefore = s < was.size() && was[s], wrongAfter = s < is.size() && is[s];
        if (wrongBefore == wrongAfter)
            continue;
        // Since the two flags differ here, having been wrong before means being right now, so
        // `wrongBefore` serves as `fixed`. Entries are appended, which lets a caller gather
        // several texts in one list.
        changes.push_back(SentenceChange{any->name, lines[s], any->comparison.sentenceText(gold, qsizetype(s), 1), wrongBefore});
    }
}
