/*
 * Writes, reads and checks the gold file of a text, and scores a window's analysis against it. The
 * spelling check and the written pieces both take their sentences from sentencesOf, so they agree
 * for the same number of solutions. Scoring goes ahead only when both analyses spell the text.
 */
#include "GoldFile.h"

#include "common/TextFile.h"
#include "comparison/AnalysisComparison.h"

#include <QDir>
#include <QFileInfo>
#include <thread>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kNoCost = kNoCostLine + QStringLiteral("\r\n");

bool passedOver(QChar ch)
{
    return ch == u'\r' || ch == u'\n' || ch == u' ' || ch == u'\t';
}

// "第3行の5文字目" for a position of `text` (lines and characters from 1).
QString placeOf(QStringView text, qsizetype at)
{
    qsizetype line = 1, lineStart = 0;
    for (qsizetype i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    return QStringLiteral("第%1行の%2文字目").arg(line).arg(at - lineStart + 1);
}

// Up to ten characters of the text from `at`, within its line: what the user looks for.
QString excerptAt(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && end - at < 10 && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.mid(at, end - at).toString();
}

} // namespace

QString goldPathOf(const QString &textPath)
{
    const QFileInfo info(textPath);
    // completeBaseName drops just the last ending: a.b.txt gives a.b.gold.
    const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(info.path()).filePath(name + QStringLiteral(".gold"));
}

QString spellingProblem(QStringView text, const AnalysisOutput &analysis, int solutions)
{
    // The deleter does nothing: the pointer merely lends the caller's analysis to sentencesOf, so
    // `side` must not outlive that analysis.
    const ComparisonSide side = sentencesOf(std::shared_ptr<const AnalysisOutput>(&analysis, [](const AnalysisOutput *) {}),
                                            solutions);
    qsizetype at = 0; // in the text
    for (const ComparedSentence &s : side.sentences) {
        for (qsizetype m = 0; m < s.morphemes; ++m) {
            const QStringView surface = morphemeSurface(analysis.rowLine(s.firstMorpheme + m));
            for (qsizetype k = 0; k < surface.size(); ++k) {
                // A blank or line end is skipped only while it differs from the character wanted,
                // so the text "a b" is spelt by the surfaces a and b, and also by one surface "a
                // b".
                while (at < text.size() && text[at] != surface[k] && passedOver(text[at]))
                    ++at;
                if (at == text.size())
                    return QStringLiteral("正解の語「%1」が本文にありません。本文はその前で終わっています。").arg(surface);
                if (text[at] != surface[k])
                    return QStringLiteral("正解の語「%1」が本文の%2「%3」と合いません。")
                        .arg(surface, placeOf(text, at), excerptAt(text, at));
                ++at;
            }
        }
    }
    // Blanks and line ends after the last word make no difference; other leftover text does.
    while (at < text.size() && passedOver(text[at]))
        ++at;
    if (at < text.size())
        return QStringLiteral("本文の%1「%2」からあとが正解にありません。").arg(placeOf(text, at), excerptAt(text, at));
    return QString();
}

QList<QStringView> goldPieces(const AnalysisOutput &analysis, int solutions)
{
    const ComparisonSide side = sentencesOf(std::shared_ptr<const AnalysisOutput>(&analysis, [](const AnalysisOutput *) {}),
                                            solutions);
    // The pieces are views, so the caller must keep the analysis alive while using them. Line ends
    // and the substitute cost line point to constants of this file.
    QList<QStringView> pieces;
    for (const ComparedSentence &s : side.sentences) {
        // A sentence without its cost line (morphemes before the first one) gets one.
        if (s.costLine >= 0)
            pieces << analysis.rowLine(s.costLine) << kLineEnd;
        else
            pieces << kNoCost;
        for (qsizetype m = 0; m < s.morphemes; ++m)
            pieces << analysis.rowLine(s.firstMorpheme + m) << kLineEnd;
    }
    return pieces;
}

bool writeGoldFile(const QString &path, const AnalysisOutput &analysis, int solutions, QString *error)
{
    return writeEncodedText(path, goldPieces(analysis, solutions), error);
}

bool readGoldFile(const QString &path, AnalysisOutput &gold, QString *error)
{
    return readOutputFile(path, gold, nullptr, error) == OutputReadResult::Read;
}

WindowScoreResult scoreWindow(const QString &name, const QString &text, const QString &goldPath, const SharedOutput &parser,
                              int solutions, ScoredText &scored, QString *error)
{
    QString parserProblem;
    // Checks the parser's output while this thread reads the gold. parserProblem belongs to the
    // other thread until join(), which stands before the returns because destroying a joinable
    // thread ends the program.
    std::thread check([&] { parserProblem = spellingProblem(text, *parser, solutions); });
    auto gold = std::make_shared<AnalysisOutput>();
    QString readError, goldProblem;
    const bool read = readGoldFile(goldPath, *gold, &readError);
    if (read)
        goldProblem = spellingProblem(text, *gold, 1);
    check.join();
    if (!read) {
        if (error)
            *error = readError;
        return WindowScoreResult::GoldUnreadable;
    }
    // When both are misspelt, the gold's problem is the one reported.
    if (!goldProblem.isEmpty() || !parserProblem.isEmpty()) {
        if (error)
            *error = goldProblem.isEmpty() ? parserProblem : goldProblem;
        return goldProblem.isEmpty() ? WindowScoreResult::ParserMisspelt : WindowScoreResult::GoldMisspelt;
    }
    scored = scoreText(name, text, std::move(gold), parser, solutions);
    return WindowScoreResult::Scored;
}
