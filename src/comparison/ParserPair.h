// The two parsers a comparison runs: the previous one, which a parser build moved to
// ROOT/Backup, and the current one in ROOT/lib. The one analyzer program runs both, each
// started in its parser's folder (where it finds the parser through ./profile) with the
// analysis run's options, on input and output files of the comparison's own in a folder
// apart, so that the window's lib/temp.txt and lib/outtemp.txt and both parser folders are
// left as they are.
#pragma once

#include "analysis/AnalysisOutput.h"

#include <QString>

enum class PairResult { Done, Cancelled, Failed };

struct PairOutcome {
    PairResult result = PairResult::Failed;
    SharedOutput previous, next;
    QString message; // for the user, when it failed
};

class ParserPair {
public:
    // `root` ends in a separator; `program` is the analyzer the settings name.
    ParserPair(QString root, QString program);

    QString previousFolder() const;
    QString currentFolder() const;

    // True when a build has left a previous parser: ROOT/Backup/profile is there.
    static bool hasPrevious(const QString &root);

    // Empty when both parsers can run; else what stops the comparison, for the user.
    QString problem() const;
    // The same for the current parser alone.
    QString currentProblem() const;

    // Analyses the Shift-JIS text file `input` with both parsers into `workFolder`, then reads
    // both outputs. Runs the program through the process runner: a CancelRun() meanwhile
    // gives Cancelled. Call it from the window's thread.
    PairOutcome analyse(const QString &input, const QString &workFolder, int solutions) const;
    // The same with the current parser alone (into `next`); needs no previous parser.
    PairOutcome analyseCurrent(const QString &input, const QString &workFolder, int solutions) const;

private:
    PairOutcome analyseWith(bool previousToo, const QString &input, const QString &workFolder, int solutions) const;

    QString m_root, m_program;
};
