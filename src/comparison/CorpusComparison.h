// A corpus check: every text file of a folder analysed by the previous parser and the new one,
// file after file, and the files whose analysis changed kept with their comparison.
#pragma once

#include "ComparedTexts.h"
#include "ParserPair.h"

#include <QStringList>
#include <atomic>
#include <functional>

// The texts of a corpus folder: its regular files ending in ".txt" (in any case), by name.
QStringList corpusFiles(const QString &folder);

struct CorpusWalk {
    PairResult result = PairResult::Failed;
    QString message; // why it stopped, for the user
};

// Goes through `files` one by one in `workFolder`: each is read (a UTF-8 text converted to a
// Shift-JIS file there), analysed by `analyse` on the window's thread (through the process
// runner), then handed to `digest` with its text on another thread while the next file is
// read. `done` is told how many files are through; `cancelled` is looked at between the
// steps, and a CancelRun() ends the running analysis. A file that cannot be read (also one
// that is no plain file, or is longer than the settings' output limit), or holds a character
// CP932 lacks, stops the walk with its name.
CorpusWalk walkCorpus(const QStringList &files, const QString &workFolder,
                      const std::function<PairOutcome(const QString &input)> &analyse,
                      const std::function<void(int index, const QString &text, const PairOutcome &run)> &digest,
                      const std::function<void(int done)> &done, const std::atomic<bool> &cancelled);

struct CorpusOutcome {
    PairResult result = PairResult::Failed;
    std::vector<std::shared_ptr<const ComparedText>> changed; // the files with a changed sentence
    ComparisonCounts counts;
    QString message; // why it failed, for the user
};

// Compares `files` one by one in `workFolder`, as walkCorpus goes through them.
CorpusOutcome compareCorpus(const ParserPair &pair, const QStringList &files, const QString &workFolder, int solutions,
                            const std::function<void(int done)> &done, const std::atomic<bool> &cancelled);
