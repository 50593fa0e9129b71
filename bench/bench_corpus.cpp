// The corpus window's counts on generated prose analysed by the real analyzer and the default
// parser: a folder of 50 MB (Shift-JIS) in files of 1 MB, and one window of 2 MB.
//
//   bench_corpus --root BREAKFAST_ROOT [--megabytes N] [benchmark options]
//   bench_corpus --root BREAKFAST_ROOT --list TEXT OUTPUT [--solutions N]
//
// The second form writes the lemma list of TEXT, analysed with -abN, as the window saves it
// (UTF-8): bench/corpus_check.py compares it with a count of its own.
// Before the benchmarks run, the prose is analysed once (the analyses themselves are not
// timed here: bench_analysis_loop times them) and each output is read and taken into the
// corpus as the folder's walk does, one at a time; that step's time and the peak memory are
// printed. Targets, the folder: the frequency list ≤ 2 s after the analyses end, a query ≤ 1 s
// to its first screen and ≤ 3 s to all its hits, collocates ≤ 2 s, 1.5 GB at the peak; one
// window of 2 MB: every list and picture ≤ 0.3 s.
#include "ProcessMemory.h"
#include "analysis/AnalysisOutput.h"
#include "common/ShiftJis.h"
#include "corpus/Concordance.h"
#include "corpus/CorpusCharts.h"
#include "corpus/ListExport.h"
#include "corpus/frmCorpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <cstring>
#include <random>

namespace {

// Prose of plain sentences, the same on every run: the analysis loop's benchmark's patterns,
// with one noun in three made of two kanji of two hundred, so that the corpus holds tens of
// thousands of words as a real one does, not a few dozen.
QByteArray prose(qint64 bytes, unsigned seed)
{
    const QStringList nouns = QStringLiteral("今日 天気 学校 先生 学生 本 図書館 電車 駅 会社 仕事 言葉 日本語 辞書 文章 "
                                             "研究 結果 問題 方法 時間 友達 家族 映画 音楽 料理 季節 春 夏 秋 冬 山 川 海 町 道")
                                  .split(u' ');
    const QStringList verbs = QStringLiteral("行きます 見ました 読みます 書いた 話します 考えている 使います 作った 調べます 始めました")
                                  .split(u' ');
    const QStringList adjectives = QStringLiteral("良い 新しい 古い 大きい 小さい 美しい 難しい 面白い 静かな 便利な").split(u' ');
    const QStringList patterns = {QStringLiteral("NはANです。"), QStringLiteral("NでNをV。"), QStringLiteral("ANがNにV。"),
                                  QStringLiteral("私はNのNについてV。"), QStringLiteral("昨日、NとNをV。")};
    const QString kanji = QStringLiteral("日一国会人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業内相方四定"
                                         "今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理調体化田当八六約主題下首"
                                         "意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総加山思家話世受区領多県続進正安設保改数"
                                         "記院女初北午指権心界支第産結百派点教報済書府活原先共得解名交資予川向際査勝面委告軍文反元重近千考判認"
                                         "画海参売利組知案道信策集在件団別物側任引使求所次水半品昨論計死官増係感特情投示変打男基私各始島直両朝");
    std::mt19937 random(seed);
    auto pickOne = [&](const QStringList &list) { return list[int(random() % list.size())]; };
    auto pick = [&](const QStringList &list) {
        if (&list == &nouns && random() % 3 == 0)
            return QString(kanji[int(random() % kanji.size())]) + kanji[int(random() % kanji.size())];
        return pickOne(list);
    };
    QString text;
    qint64 size = 0;
    while (size < bytes) {
        QString line;
        for (int k = 0, n = 2 + int(random() % 4); k < n; ++k) {
            for (QChar c : pick(patterns)) {
                if (c == u'N')
                    line += pick(nouns);
                else if (c == u'A')
                    line += pick(adjectives);
                else if (c == u'V')
                    line += pick(verbs);
                else
                    line += c;
            }
        }
        size += line.size() * 2 + 2;
        text += line;
        text += QStringLiteral("\r\n");
    }
    return toShiftJis(text);
}

struct Corpus {
    std::shared_ptr<CorpusWords> words = std::make_shared<CorpusWords>();
    std::shared_ptr<FrequencyList> list;
    std::vector<ConcordanceHit> hits; // of the query
};

Corpus g_folder, g_window;
const QString kQuery = QStringLiteral("[品詞=名詞] [基本形=を]");

// Analyses `files` texts of `megabytes` each with the root's parser and takes every output
// into `corpus`, one at a time. False when the analyzer fails.
bool analyse(const QString &root, int files, double megabytes, Corpus &corpus, const char *name)
{
    QTemporaryDir work;
    double digest = 0.0;
    for (int f = 0; f < files; ++f) {
        const QString input = QDir(work.path()).filePath(QStringLiteral("input.txt"));
        const QString output = QDir(work.path()).filePath(QStringLiteral("output.txt"));
        QFile in(input);
        if (!in.open(QIODevice::WriteOnly) || in.write(prose(qint64(megabytes * 1e6), unsigned(f + 1))) < 0)
            return false;
        in.close();
        QProcess cbf;
        cbf.setWorkingDirectory(root + QStringLiteral("lib"));
        cbf.start(root + QStringLiteral("bin/cbf"), {QStringLiteral("-j"), QStringLiteral("-y"), QStringLiteral("-o"), output, input});
        if (!cbf.waitForFinished(-1) || cbf.exitCode() != 0) {
            std::fprintf(stderr, "cbf failed: %s\n", cbf.readAllStandardError().constData());
            return false;
        }
        QElapsedTimer t;
        t.start();
        AnalysisOutput out;
        QString error;
        if (readOutputFile(output, out, nullptr, &error) != OutputReadResult::Read)
            return false;
        corpus.words->addOutput(QStringLiteral("%1.txt").arg(f), out, 0);
        digest += double(t.nsecsElapsed()) / 1e9;
    }
    QElapsedTimer t;
    t.start();
    corpus.list = std::make_shared<FrequencyList>(countUnits(*corpus.words, CountUnit{}));
    const double count = double(t.nsecsElapsed()) / 1e9;
    ConcordanceQuery query;
    QString error;
    parseQuery(kQuery, query, &error);
    corpus.hits = findHits(*corpus.words, query);
    std::printf("%s: %d files, %zu morphemes, %zu sentences, %zu lemmas, %zu hits of %s; each output read and taken in: "
                "%.2f s in all (beside the analyses, one file at a time), the last %.3f s; the lemma list %.3f s; "
                "peak %ld MB\n",
                name, files, corpus.words->tokens.size(), corpus.words->sentences.size(), corpus.list->rows.size(),
                corpus.hits.size(), qPrintable(kQuery), digest, digest / files, count, statusKiB("VmHWM:") / 1024);
    return true;
}

void frequencyList(benchmark::State &state, Corpus *c, CountUnit unit)
{
    for (auto _ : state) {
        FrequencyList list = countUnits(*c->words, unit, PosFilter{{QStringLiteral("記号")}});
        benchmark::DoNotOptimize(list.rows.data());
    }
}

void queryHits(benchmark::State &state, Corpus *c)
{
    ConcordanceQuery query;
    QString error;
    parseQuery(kQuery, query, &error);
    for (auto _ : state) {
        std::vector<ConcordanceHit> hits = findHits(*c->words, query);
        benchmark::DoNotOptimize(hits.data());
    }
}

void rowOfTheList(benchmark::State &state, Corpus *c)
{
    for (auto _ : state) {
        std::vector<ConcordanceHit> hits = rowHits(*c->list, 0);
        benchmark::DoNotOptimize(hits.data());
    }
}

void sortedByRight(benchmark::State &state, Corpus *c)
{
    for (auto _ : state) {
        std::vector<ConcordanceHit> hits = c->hits;
        sortHits(*c->words, hits, HitSort::Right1);
        benchmark::DoNotOptimize(hits.data());
    }
}

// The first screen: the hits found, then the forty lines a window shows made.
void firstScreen(benchmark::State &state, Corpus *c)
{
    ConcordanceQuery query;
    QString error;
    parseQuery(kQuery, query, &error);
    for (auto _ : state) {
        std::vector<ConcordanceHit> hits = findHits(*c->words, query);
        QString shown;
        for (std::size_t i = 0; i < std::min<std::size_t>(40, hits.size()); ++i)
            shown += leftContext(*c->words, hits[i], 8) + keyText(*c->words, hits[i]) + rightContext(*c->words, hits[i], 8);
        benchmark::DoNotOptimize(shown.data());
    }
}

void collocates(benchmark::State &state, Corpus *c)
{
    for (auto _ : state) {
        CollocateTable table = findCollocates(*c->words, *c->list, c->hits, 5);
        benchmark::DoNotOptimize(table.rows.data());
    }
}

// What the pictures draw: the parts of speech at the top level, the rank-frequency points and
// the places of the hits.
void pictures(benchmark::State &state, Corpus *c)
{
    for (auto _ : state) {
        FrequencyList pos = countUnits(*c->words, CountUnit{UnitField::Pos, false, 1});
        auto points = rankFrequencyPoints(*c->list);
        auto places = hitPlaces(*c->words, c->hits);
        benchmark::DoNotOptimize(pos.rows.data());
        benchmark::DoNotOptimize(points.data());
        benchmark::DoNotOptimize(places.data());
    }
}

// One window of 2 MB taken in from its output, as 頻度表 does.
void windowTakenIn(benchmark::State &state, const AnalysisOutput *out)
{
    for (auto _ : state) {
        CorpusWords words;
        words.addOutput(QStringLiteral("window"), *out, 0);
        benchmark::DoNotOptimize(words.tokens.data());
    }
}

// The longest pause between two turns of the event loop while it runs.
class Watchdog : public QObject {
public:
    Watchdog()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The corpus window over the folder, offscreen, driven as a linguist drives it: each step's
// time and the longest the event loop waited meanwhile.
void driveWindow(Corpus &c)
{
    Watchdog dog;
    QElapsedTimer t;
    auto step = [&](const char *what, const std::function<void()> &act) {
        // The step starts from a turn of the event loop, as a click does.
        QTimer::singleShot(0, [&] {
            dog.start();
            t.start();
            act();
            QApplication::processEvents(); // what it leaves to paint
            const double seconds = double(t.nsecsElapsed()) / 1e9;
            std::printf("window over the folder: %-40s %6.3f s, the event loop blocked at most %lld ms\n", what, seconds,
                        (long long)dog.stop());
            QApplication::exit();
        });
        QApplication::exec();
    };
    frmCorpus *w = nullptr;
    step("opened (the lemma list)", [&] {
        w = frmCorpus::openForWords(c.words, QStringLiteral("folder"), true);
        w->resize(1000, 660);
    });
    step("surfaces counted", [&] {
        w->cboUnit->setCurrentIndex(0);
        w->recount();
    });
    step("a query, its hits and collocates", [&] {
        w->txtQuery->setText(kQuery);
        w->cmdSearch_Click();
    });
    step("sorted by the word to the right", [&] {
        w->cboSort->setCurrentIndex(5);
        w->cboSort_Click();
    });
    step("collocates, ten each side", [&] { w->spnSpan->setValue(10); });
    step("the parts of speech drawn", [&] { w->tabPages->setCurrentIndex(frmCorpus::ChartPage); });
    for (int kind : {1, 2})
        step(kind == 1 ? "rank and frequency drawn" : "the hits' places drawn", [&, kind] {
            w->charts->cboKind->setCurrentIndex(kind);
            w->charts->redraw();
        });
    delete w;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString root, listInput, listOutput;
    int solutions = 0;
    double megabytes = 50;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--root") && i + 1 < argc)
            root = QDir(QString::fromLocal8Bit(argv[++i])).absolutePath() + u'/';
        else if (!std::strcmp(argv[i], "--list") && i + 2 < argc) {
            listInput = QString::fromLocal8Bit(argv[++i]);
            listOutput = QString::fromLocal8Bit(argv[++i]);
        } else if (!std::strcmp(argv[i], "--solutions") && i + 1 < argc)
            solutions = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc)
            megabytes = std::atof(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (root.isEmpty()) {
        std::fprintf(stderr, "usage: bench_corpus --root BREAKFAST_ROOT [--megabytes N] [benchmark options]\n");
        return 2;
    }
    if (!listInput.isEmpty()) {
        QTemporaryDir work;
        const QString output = QDir(work.path()).filePath(QStringLiteral("output.txt"));
        QStringList arguments{QStringLiteral("-j"), QStringLiteral("-y")};
        if (solutions > 1)
            arguments << QStringLiteral("-ab%1").arg(solutions);
        QProcess cbf;
        cbf.setWorkingDirectory(root + QStringLiteral("lib"));
        cbf.start(root + QStringLiteral("bin/cbf"), arguments << QStringLiteral("-o") << output << QFileInfo(listInput).absoluteFilePath());
        AnalysisOutput out;
        QString error;
        if (!cbf.waitForFinished(-1) || cbf.exitCode() != 0 || readOutputFile(output, out, nullptr, &error) != OutputReadResult::Read)
            return 1;
        CorpusWords words;
        words.addOutput(listInput, out, solutions);
        const FrequencyList list = countUnits(words, CountUnit{});
        std::vector<QStringList> rows;
        for (const FrequencyRow &row : list.rows)
            rows.push_back(frequencyFields(words, list, row, false));
        return writeDelimitedText(listOutput, delimitedText(frequencyHeader(list, false), rows), ExportEncoding::Utf8WithBom, &error)
                   ? 0
                   : 1;
    }
    resetPeak();
    const long before = statusKiB("VmRSS:");
    if (!analyse(root, int(megabytes), 1.0, g_folder, "folder"))
        return 1;
    std::printf("folder: memory held after the walk %ld MB above the start\n", (statusKiB("VmRSS:") - before) / 1024);
    driveWindow(g_folder);
    if (!analyse(root, 1, 2.0, g_window, "window"))
        return 1;
    // The window's output, kept for the benchmark of taking it in.
    QTemporaryDir work;
    const QString input = QDir(work.path()).filePath(QStringLiteral("input.txt"));
    const QString output = QDir(work.path()).filePath(QStringLiteral("output.txt"));
    QFile in(input);
    if (!in.open(QIODevice::WriteOnly) || in.write(prose(2000000, 1)) < 0)
        return 1;
    in.close();
    QProcess cbf;
    cbf.setWorkingDirectory(root + QStringLiteral("lib"));
    cbf.start(root + QStringLiteral("bin/cbf"), {QStringLiteral("-j"), QStringLiteral("-y"), QStringLiteral("-o"), output, input});
    cbf.waitForFinished(-1);
    static AnalysisOutput windowOutput;
    QString error;
    readOutputFile(output, windowOutput, nullptr, &error);

    for (auto [name, corpus] : {std::pair{"folder", &g_folder}, std::pair{"window", &g_window}}) {
        const std::string n = name;
        benchmark::RegisterBenchmark((n + "/frequency_list_lemmas").c_str(), frequencyList, corpus, CountUnit{})
->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/frequency_list_surfaces").c_str(), frequencyList, corpus,
                                     CountUnit{UnitField::Surface, false, 0})->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/query_first_screen").c_str(), firstScreen, corpus)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/query_all_hits").c_str(), queryHits, corpus)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/hits_of_the_first_row").c_str(), rowOfTheList, corpus)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/hits_sorted_by_right_neighbour").c_str(), sortedByRight, corpus)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/collocates_span_5").c_str(), collocates, corpus)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/pictures").c_str(), pictures, corpus)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("window/taken_in_from_its_output", windowTakenIn, &windowOutput)->Unit(benchmark::kMillisecond);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak memory of the whole run: %ld MB\n", statusKiB("VmHWM:") / 1024);
    return 0;
}
