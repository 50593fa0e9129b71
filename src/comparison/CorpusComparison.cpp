#include "CorpusComparison.h"

#include "common/BackgroundTask.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>

QStringList corpusFiles(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.txt")});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString &name : dir.entryList())
        files << dir.filePath(name);
    return files;
}

CorpusOutcome compareCorpus(const ParserPair &pair, const QStringList &files, const QString &workFolder, int solutions,
                            const std::function<void(int done)> &done, const std::atomic<bool> &cancelled)
{
    CorpusOutcome outcome;
    const QString converted = QDir(workFolder).filePath(QStringLiteral("input.txt"));
    for (int i = 0; i < files.size(); ++i) {
        if (cancelled) {
            outcome.result = PairResult::Cancelled;
            return outcome;
        }
        const QString &file = files[i];
        // Read for the lines of its sentences; a UTF-8 text goes to the analyzer as Shift-JIS.
        TextFileContent content;
        QString error;
        bool ready = false;
        runInBackground([&] {
            QByteArray bytes;
            ready = readTextFile(file, content, &error) &&
                    (content.encoding == TextEncoding::ShiftJis ||
                     (encodeText(content.text, bytes, &error) && writeFileBytes(converted, bytes, &error)));
        });
        if (!ready) {
            outcome.message = file + QStringLiteral(" を読み込めません。\r\n") + error;
            return outcome;
        }
        const PairOutcome run =
            pair.analyse(content.encoding == TextEncoding::ShiftJis ? file : converted, workFolder, solutions);
        if (run.result != PairResult::Done) {
            outcome.result = run.result;
            outcome.message = file + QStringLiteral("\r\n") + run.message;
            return outcome;
        }
        std::shared_ptr<ComparedText> compared;
        runInBackground([&] { compared = compareText(file, content.text, run.previous, run.next, solutions); });
        outcome.counts.add(compared->comparison);
        if (compared->comparison.changedPairings > 0)
            outcome.changed.push_back(std::move(compared));
        if (done)
            done(i + 1);
    }
    QFile::remove(converted);
    outcome.result = cancelled ? PairResult::Cancelled : PairResult::Done;
    return outcome;
}
