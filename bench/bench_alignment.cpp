// Two analyses of 40,000 sentences aligned sentence by sentence, one sentence in ten cut
// otherwise. Target: well under a second (0.5 s); the alignment is linear in the sentences.
#include "analysis/AnalysisOutput.h"
#include "comparison/AnalysisComparison.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSentences = 40000;

// Builds the text of kSentences analyses, each opening with its own cost line. Odd sentences are
// the same in both versions. Even ones are cut 朝 and 食, except that with `resegmented` those at i
// = 0, 20, 40 and so on have 朝食 as one word. The surface 朝食です。 stays the same, so the two versions
// differ in the cut and not in the text.
QString analysis(bool resegmented)
{
    const QString today = QStringLiteral("accumulated cost = 100\r\n"
                                         "今日 (名詞-一般) キョウ 今日 キョー\r\nは (助詞-係助詞) ハ は ワ\r\n"
                                         "晴れ (名詞-一般) ハレ 晴れ ハレ\r\n。 (記号-句点) 。 。 。\r\n");
    const QString split = QStringLiteral("accumulated cost = 100\r\n朝 未定義語 (漢字)\r\n食 未定義語 (漢字)\r\n"
                                         "です (助動詞) デス です デス\r\n。 (記号-句点) 。 。 。\r\n");
    const QString whole = QStringLiteral("accumulated cost = 100\r\n朝食 (名詞-一般) チョウショク 朝食 チョーショク\r\n"
                                         "です (助動詞) デス です デス\r\n。 (記号-句点) 。 。 。\r\n");
    QString text;
    for (int i = 0; i < kSentences; ++i)
        text += i % 2 ? today : resegmented && i % 20 == 0 ? whole : split;
    return text;
}

void alignCorpus(benchmark::State &state)
{
    // Both outputs are built and indexed before the loop, so the time measured is that of
    // compareAnalyses alone.
    const SharedOutput previous = indexOutput(analysis(false)), next = indexOutput(analysis(true));
    for (auto _ : state) {
        const AnalysisComparison c = compareAnalyses(previous, next, 0);
        // Keeps the compiler from dropping a comparison whose result nothing else reads.
        benchmark::DoNotOptimize(c.changedPairings);
    }
}

} // namespace

BENCHMARK(alignCorpus)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
