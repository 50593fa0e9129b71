// The CP932 codec on 50 MB of Japanese prose: decoding into a QString and encoding back.
#include "common/ShiftJis.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kTarget = 50 * 1000 * 1000;

const QByteArray &prose()
{
    // Built on the first call and kept, so both benchmarks work on the same corpus.
    static const QByteArray bytes = [] {
        const QString paragraph = QStringLiteral(
            "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
            "所でニャーニャー泣いていた事だけは記憶している。ﾊﾝｶｸｶﾀｶﾅも混じる。ASCII text 2026, too.\r\n"
            "今日は良い天気です。形態素解析の結果を保存します。①②③、～、－、‖。\r\n");
        const QByteArray one = toShiftJis(paragraph);
        QByteArray all;
        // The loop stops at the first whole paragraph at or past kTarget, so it overshoots by less
        // than one.size(); with this room no append has to reallocate.
        all.reserve(kTarget + one.size());
        while (all.size() < kTarget)
            all += one;
        return all;
    }();
    return bytes;
}

void decode(benchmark::State &state)
{
    const QByteArray &bytes = prose();
    for (auto _ : state) {
        QString text = fromShiftJis(bytes);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void encode(benchmark::State &state)
{
    // Decoded ahead of the loop, so only the encoding is timed.
    const QString text = fromShiftJis(prose());
    for (auto _ : state) {
        QByteArray bytes = toShiftJis(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Counted in Shift-JIS bytes, as in decode, and not in the UTF-16 size of the QString, so the
    // two rates can be compared.
    state.SetBytesProcessed(state.iterations() * prose().size());
}

} // namespace

BENCHMARK(decode)->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
