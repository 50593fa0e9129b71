// The corpus check of 解析結果の比較 on 10,000 sentences against the two analyses alone.
//   bench_comparison ROOT [RUNS]
// ROOT holds the default parser in lib and the previous one in Backup (bench/comparison_speed.sh
// makes one). The corpus is generated prose, ten files of 1,000 sentences; one sentence in
// seven holds the word the new parser knows. Prints best and median of RUNS (default 5) for
// the analyzer alone (both parsers over every file) and for the whole comparison.
#include "comparison/CorpusComparison.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "common/ShiftJis.h"

namespace {

QString sentence(int i)
{
    static const QStringList subjects{"今日の天気", "私の友達", "この町の図書館", "新しい先生", "駅前の店", "古い手紙"};
    static const QStringList middles{"は朝から", "がいつも", "は静かに", "も昨日", "は夕方に", "がなぜか"};
    static const QStringList ends{"雨を待っていた。", "本を読んでいる。", "人を集めました。", "遠くへ出かけた。",
                                  "話を聞いてくれる。", "大きく変わった。"};
    // Takes i = 3, 10, 17 and so on, 1,429 of the 10,000 sentences. For i = 10, middles[4] and
    // ends[1] give 形態素解析は夕方に本を読んでいる。
    if (i % 7 == 3)
        return QStringLiteral("形態素解析") + middles[i % 6] + ends[(i / 6) % 6];
    // Reads i as base-6 digits, the subject being the lowest: i = 40 gives subjects[4], middles[0]
    // and ends[1], 駅前の店は朝から本を読んでいる。 The 216 combinations repeat from there on.
    return subjects[i % 6] + middles[(i / 6) % 6] + ends[(i / 36) % 6];
}

// Sorts its own copy, so the caller's order stays. `v` must not be empty; of an even count it
// gives the upper of the two middle values, v[2] of four.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_comparison ROOT [RUNS]\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    // A RUNS that is zero, negative or not a number becomes 1, so median and min_element below
    // have at least one time to work on.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const ParserPair pair(root, root + QStringLiteral("bin/cbf"));
    if (!pair.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(pair.problem()));
        return 1;
    }
    QTemporaryDir corpus, work;
    // Runs on across the files: file f holds sentences f * 1000 to f * 1000 + 999.
    int n = 0;
    for (int f = 0; f < 10; ++f) {
        QString text;
        for (int s = 0; s < 1000; ++s)
            text += sentence(n++) + QStringLiteral("\r\n");
        // Two digits with a leading zero, 00.txt to 09.txt. The file closes at the end of each
        // pass, so its bytes are written out before an analyzer reads it.
        QFile file(QDir(corpus.path()).filePath(QStringLiteral("%1.txt").arg(f, 2, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(toShiftJis(text)) < 0)
            return 1;
    }
    const QStringList files = corpusFiles(corpus.path());

    std::vector<double> alone, whole;
    qsizetype changed = 0, sentences = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (const QString &file : files) {
            // The two processes for a file differ only in their working directory, and both write
            // to alone.txt.
            for (const QString &folder : {pair.previousFolder(), pair.currentFolder()}) {
                QProcess p;
                p.setWorkingDirectory(folder);
                p.start(root + QStringLiteral("bin/cbf"),
                        {"-j", "-y", "-o", QDir(work.path()).filePath(QStringLiteral("alone.txt")), file});
                // Waits without a limit; the default would give up after 30 seconds.
                p.waitForFinished(-1);
                if (p.exitCode() != 0)
                    return 1;
            }
        }
        alone.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        // Nothing sets it, so the comparison is never asked to stop early.
        const std::atomic<bool> cancelled{false};
        const CorpusOutcome outcome = compareCorpus(pair, files, work.path(), 0, {}, cancelled);
        whole.push_back(double(t.nsecsElapsed()) / 1e6);
        if (outcome.result != PairResult::Done) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
            return 1;
        }
        // Overwritten by each run, so the report shows the counts of the last one.
        changed = outcome.counts.changedSentences;
        sentences = outcome.counts.sentences;
    }
    const double a = *std::min_element(alone.begin(), alone.end()), w = *std::min_element(whole.begin(), whole.end());
    std::printf("corpus: %lld sentences in %lld files, %lld changed\n", (long long)sentences, (long long)files.size(),
                (long long)changed);
    std::printf("the two analyses alone: best %.0f ms, median %.0f ms\n", a, median(alone));
    std::printf("the whole comparison:   best %.0f ms, median %.0f ms\n", w, median(whole));
    // Sets the fastest runs against each other: 600 ms over 500 ms prints 1.20.
    std::printf("comparison / analyses (best): %.2f (target at most 1.20)\n", w / a);
    return 0;
}
