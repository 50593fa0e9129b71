#include "CorpusScore.h"

#include "GoldFile.h"
#include "common/BackgroundTask.h"
#include "common/TextFile.h"
#include "comparison/CorpusComparison.h"
#include "settings/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList goldTexts(const QString &folder)
{
    QStringList texts;
    for (const QString &file : corpusFiles(folder))
        if (QFileInfo(goldPathOf(file)).isFile())
            texts << file;
    return texts;
}

namespace {

// A text of the folder as read, with its gold: the text for the check and the lines of its
// sentences, the Shift-JIS file the analyzer reads (a UTF-8 text converted).
struct GoldText {
    TextFileContent content;
    std::shared_ptr<AnalysisOutput> gold = std::make_shared<AnalysisOutput>();
    QString input;
    QString error;
    bool ready = false;
};

void readGoldText(const QString &file, const QString &converted, qint64 limit, GoldText &t)
{
    const QString goldPath = goldPathOf(file);
    t.ready = readTextFile(file, t.content, &t.error, limit) &&
              (t.content.encoding == TextEncoding::ShiftJis ||
               writeEncodedText(converted, {QStringView(t.content.text)}, &t.error));
    if (!t.ready)
        return;
    t.input = t.content.encoding == TextEncoding::ShiftJis ? file : converted;
    QString error;
    if (!readGoldFile(goldPath, *t.gold, &error)) {
        t.ready = false;
        t.error = goldPath + QStringLiteral(" を読み込めません。\r\n") + error;
        return;
    }
    const QString problem = spellingProblem(t.content.text, *t.gold, 1);
    if (!problem.isEmpty()) {
        t.ready = false;
        t.error = goldPath + QStringLiteral(" は本文と合いません。\r\n") + problem;
    }
}

} // namespace

namespace {

// Scores the files with the current parser, and with the previous one too when `change` is
// given, which then gets the previous parser's score and the sentences the new one changed.
CorpusScoreOutcome scoreFiles(const ParserPair &parser, const QStringList &files, const QString &workFolder, int solutions,
                              const std::function<void(int done)> &done, const std::atomic<bool> &cancelled,
                              ScoreChange *change)
{
    CorpusScoreOutcome outcome;
    const QString converted = QDir(workFolder).filePath(QStringLiteral("input.txt"));
    const qint64 limit = Globals::settings().outputLimitBytes();
    GoldText current;
    if (!files.isEmpty())
        runInBackground([&] { readGoldText(files[0], converted, limit, current); });
    for (int i = 0; i < files.size(); ++i) {
        if (cancelled) {
            outcome.result = PairResult::Cancelled;
            return outcome;
        }
        const QString &file = files[i];
        if (!current.ready) {
            outcome.message = file + QStringLiteral("\r\n") + current.error;
            return outcome;
        }
        const PairOutcome run = change ? parser.analyse(current.input, workFolder, solutions)
                                       : parser.analyseCurrent(current.input, workFolder, solutions);
        if (run.result != PairResult::Done) {
            outcome.result = run.result;
            outcome.message = file + QStringLiteral("\r\n") + run.message;
            return outcome;
        }
        // This file's score and the reading of the next in one step beside the window.
        ScoredText scored, previous;
        GoldText following;
        runInBackground([&] {
            scored = scoreText(file, current.content.text, current.gold, run.next, solutions);
            if (change) {
                previous = scoreText(file, current.content.text, current.gold, run.previous, solutions);
                sentenceChanges(previous.compared.get(), scored.compared.get(), change->sentences);
            }
            if (i + 1 < files.size())
                readGoldText(files[i + 1], converted, limit, following);
        });
        current = std::move(following);
        outcome.score.add(scored.score);
        if (change)
            change->before.add(previous.score);
        if (scored.score.differingSentences > 0)
            outcome.differing.push_back(std::move(scored.compared));
        if (done)
            done(i + 1);
    }
    QFile::remove(converted);
    outcome.result = cancelled ? PairResult::Cancelled : PairResult::Done;
    return outcome;
}

} // namespace

CorpusScoreOutcome scoreCorpus(const ParserPair &parser, const QStringList &files, const QString &workFolder, int solutions,
                               const std::function<void(int done)> &done, const std::atomic<bool> &cancelled)
{
    return scoreFiles(parser, files, workFolder, solutions, done, cancelled, nullptr);
}

CorpusScoreOutcome scoreCorpusChange(const ParserPair &pair, const QStringList &files, const QString &workFolder,
                                     int solutions, const std::function<void(int done)> &done,
                                     const std::atomic<bool> &cancelled, ScoreChange &change)
{
    change = ScoreChange();
    return scoreFiles(pair, files, workFolder, solutions, done, cancelled, &change);
}
