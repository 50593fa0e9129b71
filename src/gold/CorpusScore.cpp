#include "CorpusScore.h"

#include "GoldFile.h"
#include "common/BackgroundTask.h"
#include "common/TextFile.h"
#include "comparison/CorpusComparison.h"
#include "settings/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>
#include <future>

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

// The part of a text's comparison that the list of differing sentences shows: the sentences
// of the differing pairings alone, copied into small analyses of both sides and compared
// again, with their lines. A folder's outputs are many times its size; this keeps a little
// of each.
std::shared_ptr<const ComparedText> differingPart(const ComparedText &t)
{
    const AnalysisComparison &c = t.comparison;
    QString gold, parser;
    std::vector<qsizetype> lines;
    auto copy = [](QString &to, const ComparisonSide &side, qsizetype first, qsizetype count) {
        for (qsizetype s = first; s < first + count; ++s) {
            const ComparedSentence &cs = side.sentences[size_t(s)];
            to += cs.costLine >= 0 ? side.output->rowLine(cs.costLine) : QStringView(kNoCostLine);
            to += QStringLiteral("\r\n");
            for (qsizetype m = 0; m < cs.morphemes; ++m)
                to.append(side.output->rowLine(cs.firstMorpheme + m)).append(QStringLiteral("\r\n"));
        }
    };
    for (size_t i = 0; i < c.pairings.size(); ++i) {
        const SentencePairing &p = c.pairings[i];
        if (!p.changed)
            continue;
        copy(gold, c.previous, p.previousFirst, p.previousCount);
        copy(parser, c.next, p.nextFirst, p.nextCount);
        lines.push_back(t.lines[i]);
    }
    auto part = std::make_shared<ComparedText>();
    part->name = t.name;
    part->comparison = compareAnalyses(indexOutput(std::move(gold)), 1, indexOutput(std::move(parser)), 1);
    part->lines = std::move(lines);
    // Pairings the copies cut otherwise than the whole (never, as both sides of each are
    // copied whole) would leave lines short: the last one stands for them.
    part->lines.resize(part->comparison.pairings.size(), part->lines.empty() ? 1 : part->lines.back());
    return part;
}

// One file's scoring, done on a thread of its own while the next file is analysed.
struct FileScore {
    GoldScore score, previous;
    std::shared_ptr<const ComparedText> differing;
    std::vector<SentenceChange> changes;
};

FileScore scoreFile(const QString &file, const QString &text, const SharedOutput &gold, const PairOutcome &run,
                    int solutions, bool change)
{
    FileScore f;
    const ScoredText scored = scoreText(file, text, gold, run.next, solutions);
    f.score = scored.score;
    if (change) {
        const ScoredText previous = scoreText(file, text, gold, run.previous, solutions);
        f.previous = previous.score;
        sentenceChanges(previous.compared.get(), scored.compared.get(), f.changes);
    }
    if (scored.score.differingSentences > 0)
        f.differing = differingPart(*scored.compared);
    return f;
}

// Files scored at once at most: each holds two or three analyses of its text meanwhile.
constexpr size_t kScoringAtOnce = 3;

// Scores the files with the current parser, and with the previous one too when `change` is
// given, which then gets the previous parser's score and the sentences the new one changed.
CorpusScoreOutcome scoreFiles(const ParserPair &parser, const QStringList &files, const QString &workFolder, int solutions,
                              const std::function<void(int done)> &done, const std::atomic<bool> &cancelled,
                              ScoreChange *change)
{
    CorpusScoreOutcome outcome;
    // Two files for converted texts: the next one's is written while this one's is analysed.
    const QString converted[2] = {QDir(workFolder).filePath(QStringLiteral("input0.txt")),
                                  QDir(workFolder).filePath(QStringLiteral("input1.txt"))};
    const qint64 limit = Globals::settings().outputLimitBytes();
    std::deque<std::future<FileScore>> scoring;
    // The next file read (with its gold, and checked) while this one is analysed and scored.
    auto readAhead = [&](int i) {
        return std::async(std::launch::async, [file = files[i], to = converted[i % 2], limit] {
            GoldText t;
            readGoldText(file, to, limit, t);
            return t;
        });
    };
    std::future<GoldText> next;
    if (!files.isEmpty())
        next = readAhead(0);
    int finished = 0;
    // Takes the oldest file's score in, waiting for it beside the window.
    auto takeOldest = [&] {
        FileScore f;
        runInBackground([&] { f = scoring.front().get(); });
        scoring.pop_front();
        outcome.score.add(f.score);
        if (change) {
            change->before.add(f.previous);
            change->sentences.insert(change->sentences.end(), f.changes.begin(), f.changes.end());
        }
        if (f.differing)
            outcome.differing.push_back(std::move(f.differing));
        if (done)
            done(++finished);
    };
    // Leaves no scoring running on the data of this call, and no converted text behind.
    auto settle = [&] {
        while (!scoring.empty())
            takeOldest();
        if (next.valid())
            runInBackground([&] { next.wait(); });
        QFile::remove(converted[0]);
        QFile::remove(converted[1]);
    };
    for (int i = 0; i < files.size(); ++i) {
        if (cancelled) {
            settle();
            outcome.result = PairResult::Cancelled;
            return outcome;
        }
        const QString &file = files[i];
        GoldText current;
        runInBackground([&] { current = next.get(); });
        if (i + 1 < files.size())
            next = readAhead(i + 1);
        if (!current.ready) {
            settle();
            outcome.message = file + QStringLiteral("\r\n") + current.error;
            return outcome;
        }
        const PairOutcome run = change ? parser.analyse(current.input, workFolder, solutions)
                                       : parser.analyseCurrent(current.input, workFolder, solutions);
        if (run.result != PairResult::Done) {
            settle();
            outcome.result = run.result;
            outcome.message = file + QStringLiteral("\r\n") + run.message;
            return outcome;
        }
        const QString text = current.content.text;
        const SharedOutput gold = current.gold;
        const bool withPrevious = change != nullptr;
        scoring.push_back(std::async(std::launch::async, [file, text, gold, run, solutions, withPrevious] {
            return scoreFile(file, text, gold, run, solutions, withPrevious);
        }));
        if (scoring.size() >= kScoringAtOnce)
            takeOldest();
    }
    settle();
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
