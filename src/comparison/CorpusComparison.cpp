/*
 * Carries a folder's texts through the analysis one at a time. walkCorpus holds the loop and knows
 * nothing of comparison: its caller hands it one function that analyses and one that digests the
 * result. compareCorpus is such a caller, adding up the counts and keeping the comparisons that
 * hold a change. Reading and digesting go through runInBackground, the analysis runs in the
 * calling thread, and one converted file in the work folder serves text after text.
 */
#include "CorpusComparison.h"

#include "common/BackgroundTask.h"
#include "common/TextFile.h"
#include "settings/Globals.h"

#include <QDir>
#include <QFile>

QStringList corpusFiles(const QString &folder)
{
    // Subfolders are not entered. The sorted order fixes the index under which walkCorpus hands
    // each file to its digest.
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.txt")});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString &name : dir.entryList())
        files << dir.filePath(name);
    return files;
}

namespace {

// A file of the corpus as read: its text for the lines of its sentences, and the Shift-JIS
// file the analyzer reads (a UTF-8 text converted).
struct CorpusText {
    TextFileContent content;
    QString input;
    QString error;
    bool ready = false;
};

void readCorpusText(const QString &file, const QString &converted, qint64 limit, CorpusText &t)
{
    // A Shift-JIS file passes at the encoding test and is analysed where it lies; any other text
    // must also be written to `converted` before it counts as ready.
    t.ready = readTextFile(file, t.content, &t.error, limit) &&
              (t.content.encoding == TextEncoding::ShiftJis ||
               writeEncodedText(converted, {QStringView(t.content.text)}, &t.error));
    t.input = t.content.encoding == TextEncoding::ShiftJis ? file : converted;
}

} // namespace

CorpusWalk walkCorpus(const QStringList &files, const QString &workFolder,
                      const std::function<PairOutcome(const QString &input)> &analyse,
                      const std::function<void(int index, const QString &text, const PairOutcome &run)> &digest,
                      const std::function<void(int done)> &done, const std::atomic<bool> &cancelled)
{
    CorpusWalk walk;
    const QString converted = QDir(workFolder).filePath(QStringLiteral("input.txt"));
    // A text is read whole and analysed into an output many times its size: the bound on
    // the output bounds the text too.
    const qint64 limit = Globals::settings().outputLimitBytes();
    CorpusText current;
    if (!files.isEmpty())
        runInBackground([&] { readCorpusText(files[0], converted, limit, current); });
    // With two files the order is: read 0, analyse 0, digest 0, read 1, analyse 1, digest 1.
    // Reading file 1 may overwrite the converted file, because the analysis of file 0 has ended
    // and its digest takes the text from memory.
    for (int i = 0; i < files.size(); ++i) {
        if (cancelled) {
            walk.result = PairResult::Cancelled;
            return walk;
        }
        const QString &file = files[i];
        // A failed read of the next file shows up only here, after the file before it has been
        // digested.
        if (!current.ready) {
            walk.message = file + QStringLiteral(" を読み込めません。\r\n") + current.error;
            return walk;
        }
        const PairOutcome run = analyse(current.input);
        if (run.result != PairResult::Done) {
            walk.result = run.result;
            walk.message = file + QStringLiteral("\r\n") + run.message;
            return walk;
        }
        // This file's digest and the reading of the next in one step beside the window.
        CorpusText following;
        runInBackground([&] {
            digest(i, current.content.text, run);
            if (i + 1 < files.size())
                readCorpusText(files[i + 1], converted, limit, following);
        });
        current = std::move(following);
        if (done)
            done(i + 1);
    }
    QFile::remove(converted);
    // A cancel that arrives during the last digest still gives Cancelled, though every file is
    // through.
    walk.result = cancelled ? PairResult::Cancelled : PairResult::Done;
    return walk;
}

CorpusOutcome compareCorpus(const ParserPair &pair, const QStringList &files, const QString &workFolder, int solutions,
                            const std::function<void(int done)> &done, const std::atomic<bool> &cancelled)
{
    CorpusOutcome outcome;
    const CorpusWalk walk = walkCorpus(
        files, workFolder, [&](const QString &input) { return pair.analyse(input, workFolder, solutions); },
        [&](int i, const QString &text, const PairOutcome &run) {
            std::shared_ptr<ComparedText> compared = compareText(files[i], text, run.previous, run.next, solutions);
            // The counts come before the filter: of 200 files with 3 changed, all 200 are counted
            // and 3 comparisons are kept.
            outcome.counts.add(compared->comparison);
            if (compared->comparison.changedPairings > 0)
                outcome.changed.push_back(std::move(compared));
        },
        done, cancelled);
    outcome.result = walk.result;
    outcome.message = walk.message;
    return outcome;
}
