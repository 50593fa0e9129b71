// A million-line analyzer output (about 40 MB of Shift-JIS): read into the result model, and
// saved as tab-delimited rows. Targets: the fill within 1.0 s and 200 MB above the resident
// memory before it; the save within 0.5 s.
#include "analysis/AnalysisOutput.h"
#include "analysis/OutputReader.h"
#include "analysis/ResultModel.h"
#include "analysis/SaveFormat.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int kLines = 1000000;

// Output in the analyzer's layout: cost lines, morphemes with their fields, unknown words.
const QByteArray &output()
{
    static const QByteArray bytes = [] {
        const QString lines[] = {
            QStringLiteral("accumulated cost = 12345"),
            QStringLiteral("今日 (名詞-副詞可能) きょう 今日 キョウ"),
            QStringLiteral("は (助詞-係助詞) は は ワ"),
            QStringLiteral("良い (形容詞-自立:形容詞・アウオ段:基本形) よい 良い ヨイ"),
            QStringLiteral("天気 (名詞-一般) てんき 天気 テンキ"),
            QStringLiteral("です (助動詞:特殊・デス:基本形) です です デス"),
            QStringLiteral("Sorvanta 未定義語 (アルファベット)"),
            QStringLiteral("。 (記号-句点) 。 。 。"),
        };
        QString text;
        for (int i = 0; i < kLines; ++i) {
            text += lines[i % 8];
            text += QStringLiteral("\r\n");
        }
        return toShiftJis(text);
    }();
    return bytes;
}

void readIntoModel(benchmark::State &state)
{
    const QByteArray &bytes = output();
    long growth = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKiB("VmRSS:");
        ResultModel model;
        model.setOutput(indexOutput(fromShiftJis(bytes)));
        growth = std::max(growth, statusKiB("VmHWM:") - before);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["output_MB"] = double(bytes.size()) / 1e6;
    state.counters["peak_growth_MB"] = double(growth) / 1024.0;
}

void saveAsTabRows(benchmark::State &state)
{
    ResultModel model;
    model.setOutput(indexOutput(fromShiftJis(output())));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.csv"));
    for (auto _ : state) {
        QByteArray bytes;
        encodeText(resultRowsText(model, QStringLiteral("タブ区切り(9)")) + QStringLiteral("\r\n"), bytes, nullptr);
        writeFileBytes(path, bytes, nullptr);
    }
}

} // namespace

BENCHMARK(readIntoModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(saveAsTabRows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    output(); // built before anything is measured
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
