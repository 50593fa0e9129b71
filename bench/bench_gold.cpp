// Scoring against a gold standard, with the real analyzer and the default parser.
//   bench_gold ROOT [MB] [RUNS]
// ROOT holds the default parser in lib. A corpus of MB megabytes (default 50) of generated
// prose is written in files of 2 MB, each with a gold beside it: the parser's own analysis
// with every 名詞-サ変接続 made 名詞-一般, so that most sentences differ and every file's
// comparison is kept, as a poor parser's would be. Prints, best of RUNS (default 3):
//   - the analysis alone (the analyzer over every file, one after another) and the whole
//     folder score (analysis, reading, checking, scoring), and their difference (target
//     at most 2 s), with the peak memory of the scoring (target 1.5 GB);
//   - the longest the event loop waited during the folder score (target 100 ms);
//   - a 2 MB window's score as 正解と比較 computes it, its analysis in memory: the gold read,
//     both checked against the text, scored (target 0.3 s).
//   bench_gold --score TEXT CHASEN PARSER
// prints the counts of the score of the analyzer's output PARSER of the Shift-JIS TEXT against
// ChaSen's output CHASEN of it taken as the gold, for bench/gold_check.py to check.
#include "ProcessMemory.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "gold/CorpusScore.h"
#include "gold/GoldFile.h"
#include "gold/GoldImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

QString sentence(int i)
{
    static const QStringList subjects{"今日の天気", "私の友達", "この町の図書館", "新しい先生", "駅前の店", "古い手紙"};
    static const QStringList middles{"は朝から", "がいつも", "は静かに", "も昨日", "は夕方に", "がなぜか"};
    static const QStringList ends{"雨を待っていた。", "本を読んでいる。", "人を集めました。", "遠くへ出かけた。",
                                  "話を聞いてくれる。", "大きく変わった。", "研究を発表した。"};
    return subjects[i % 6] + middles[(i / 6) % 6] + ends[(i / 36) % 7];
}

bool analyse(const QString &root, const QString &input, const QString &output)
{
    QProcess p;
    p.setWorkingDirectory(root + QStringLiteral("lib"));
    p.start(root + QStringLiteral("bin/cbf"), {"-j", "-y", "-o", output, input});
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

} // namespace

// The counts of the score, one figure after another, as gold_check.py computes them.
int printScore(const QString &textPath, const QString &chasenPath, const QString &parserPath)
{
    TextFileContent text, chasen;
    QString error;
    auto parsed = std::make_shared<AnalysisOutput>();
    if (!readTextFile(textPath, text, &error) || !readTextFile(chasenPath, chasen, &error) ||
        readOutputFile(parserPath, *parsed, nullptr, &error) != OutputReadResult::Read) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const ImportedAnalysis imported = importAnalysis(chasen.text, ImportFormat::ChaSen);
    const SharedOutput gold = indexOutput(imported.output);
    for (const QString &problem : {imported.problems.join(u'\n'), spellingProblem(text.text, *gold, 1),
                                   spellingProblem(text.text, *parsed, 0)})
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 1;
        }
    const GoldScore s = scoreText(textPath, text.text, gold, parsed, 0).score;
    std::printf("gold %lld parser %lld boundaries %lld first-level %lld whole %lld reading %lld base %lld\n",
                (long long)s.boundaries.gold, (long long)s.boundaries.parser, (long long)s.boundaries.correct,
                (long long)s.firstLevel.correct, (long long)s.wholePartOfSpeech.correct, (long long)s.readingAgrees,
                (long long)s.baseAgrees);
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--score")
        return printScore(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_gold ROOT [MB] [RUNS]\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int megabytes = argc > 2 ? std::max(2, atoi(argv[2])) : 50;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    const ParserPair parser(root, root + QStringLiteral("bin/cbf"));
    if (!parser.currentProblem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.currentProblem()));
        return 1;
    }
    QTemporaryDir corpus, work;
    int n = 0;
    const int fileCount = megabytes / 2;
    for (int f = 0; f < fileCount; ++f) {
        QString text;
        while (text.size() < 1024 * 1024) // two bytes a character: 2 MB of Shift-JIS
            text += sentence(n++) + QStringLiteral("\r\n");
        const QString path = QDir(corpus.path()).filePath(QStringLiteral("%1.txt").arg(f, 3, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(toShiftJis(text)) < 0)
            return 1;
        file.close();
        const QString goldPath = goldPathOf(path);
        QString error;
        TextFileContent gold;
        if (!analyse(root, path, goldPath) || !readTextFile(goldPath, gold, &error))
            return 1;
        gold.text.replace(QStringLiteral("(名詞-サ変接続)"), QStringLiteral("(名詞-一般)"));
        if (!writeEncodedText(goldPath, {QStringView(gold.text)}, &error))
            return 1;
    }
    const QStringList files = goldTexts(corpus.path());
    std::printf("corpus: %d files of 2 MB, %d sentences\n", int(files.size()), n);

    std::vector<double> alone, whole, windows, gaps;
    long peakKiB = 0;
    GoldScore score;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (const QString &file : files)
            if (!analyse(root, file, QDir(work.path()).filePath(QStringLiteral("alone.txt"))))
                return 1;
        alone.push_back(double(t.nsecsElapsed()) / 1e9);

        // The event loop's longest wait while the folder is scored, as a 5 ms timer sees it.
        QElapsedTimer tick;
        double gap = 0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            gap = std::max(gap, double(tick.nsecsElapsed()) / 1e6);
            tick.restart();
        });
        resetPeak();
        const long before = statusKiB("VmRSS:");
        t.restart();
        tick.start();
        timer.start();
        const std::atomic<bool> cancelled{false};
        const CorpusScoreOutcome outcome = scoreCorpus(parser, files, work.path(), 0, {}, cancelled);
        timer.stop();
        whole.push_back(double(t.nsecsElapsed()) / 1e9);
        gaps.push_back(gap);
        peakKiB = std::max(peakKiB, statusKiB("VmHWM:") - before);
        if (outcome.result != PairResult::Done) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
            return 1;
        }
        score = outcome.score;

        // One 2 MB window: its text and analysis in memory, its gold on disk.
        TextFileContent text;
        QString error;
        auto parsed = std::make_shared<AnalysisOutput>();
        if (!readTextFile(files[0], text, &error) || !analyse(root, files[0], QDir(work.path()).filePath("w.txt")) ||
            readOutputFile(QDir(work.path()).filePath("w.txt"), *parsed, nullptr, &error) != OutputReadResult::Read)
            return 1;
        t.restart();
        ScoredText scored;
        const bool spelt = scoreWindow(files[0], text.text, goldPathOf(files[0]), parsed, 0, scored, &error) ==
                           WindowScoreResult::Scored;
        windows.push_back(double(t.nsecsElapsed()) / 1e9);
        if (!spelt || scored.score.boundaries.gold == 0)
            return 1;
    }
    const double a = *std::min_element(alone.begin(), alone.end()), w = *std::min_element(whole.begin(), whole.end());
    std::printf("score: %lld gold words, boundaries F1 %.4f, whole part of speech F1 %.4f, %lld of %lld sentences differ\n",
                (long long)score.boundaries.gold, score.boundaries.f1(), score.wholePartOfSpeech.f1(),
                (long long)score.differingSentences, (long long)score.sentences);
    std::printf("the analysis alone:     best %.2f s\n", a);
    std::printf("the whole folder score: best %.2f s (analysis + %.2f s; target at most + 2 s)\n", w, w - a);
    std::printf("peak memory of the folder score: %.0f MB above the start (target 1,536 MB)\n", double(peakKiB) / 1024.0);
    std::printf("longest wait of the event loop: %.0f ms (target 100 ms)\n", *std::max_element(gaps.begin(), gaps.end()));
    std::printf("a 2 MB window scored: best %.3f s (target 0.3 s)\n", *std::min_element(windows.begin(), windows.end()));
    return 0;
}
