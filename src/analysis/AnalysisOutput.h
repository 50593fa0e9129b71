// The analyzer's output as the workbench holds it: decoded once, with the lines of the raw
// view and the lines that become rows of the result list found in the same pass. The raw
// view and the result list share this one copy; nothing else keeps the text.
#pragma once

#include "common/Cp932.h"

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

struct AnalysisOutput {
    QString text; // as decoded, line ends as they stand
    // Where every line of the raw view starts: CR LF, a lone CR and a lone LF each end one,
    // as in a text pane. An output that ends with a line end has an empty last line.
    std::vector<quint32> viewLines;
    // Where every line that gives a row of the result list starts: such a line ends at CR or
    // CR LF (a lone LF stays inside it) and is not empty.
    std::vector<quint32> rowLines;
    cp932::DecodeStats invalid;
    // Line ends that are a lone CR or a lone LF rather than CR LF.
    qsizetype otherLineEnds = 0;

    // The text with every line end as CR LF, as a pane would write it; the text itself,
    // shared and not copied, when all its line ends already are.
    QString fileText() const;

    // The text of raw-view line `i` and of row line `i`, without their line ends.
    QStringView viewLine(qsizetype i) const;
    QStringView rowLine(qsizetype i) const;
};

using SharedOutput = std::shared_ptr<const AnalysisOutput>;

// Finds the lines of a decoded text; for small outputs and tests.
SharedOutput indexOutput(QString text);

// Progress and cancel of a read that runs on another thread.
struct OutputReadControl {
    std::atomic<qint64> bytesDone{0};
    std::atomic<qint64> bytesTotal{0};
    std::atomic<bool> cancel{false};
};

// The largest output the views can index: offsets are 32 bits.
constexpr qint64 kMaxOutputUnits = 0xFFFFFFF0;

enum class OutputReadResult { Read, Cancelled, Failed };

// Reads and decodes an output file in pieces, indexing as it goes. Safe to run on a worker
// thread: it touches nothing but its arguments. The file's bytes are mapped, never copied
// whole, so memory holds the decoded text and its index only.
// `pieceBytes` is how much is decoded between two looks at the cancel flag.
OutputReadResult readOutputFile(const QString &path, AnalysisOutput &out, OutputReadControl *control,
                                QString *error, qsizetype pieceBytes = 4 << 20);
