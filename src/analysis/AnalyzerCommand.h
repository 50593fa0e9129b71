// The analyzer's command line: the program, "-j -y", "-abN" when more than one solution is
// asked for, and the exchange files "-o outtemp.txt temp.txt" in its working folder.
#pragma once

#include "common/ProcessRunner.h"

#include <QString>
#include <optional>

inline const QString kAnalyzerInput = QStringLiteral("temp.txt");
inline const QString kAnalyzerOutput = QStringLiteral("outtemp.txt");

// The number of solutions as typed ("    0", " 3", "2.7"), rounded down; none when the text
// is not a number.
std::optional<int> solutionCount(const QString &ansNum);

struct AnalyzerCommandLine {
    Command command;
    QString text; // as it would be typed: the program path and its options
};

// `input` and `output` are the exchange files; other ones serve a run that must leave the
// window's alone.
AnalyzerCommandLine analyzerCommandLine(const QString &program, int solutions, const QString &input = kAnalyzerInput,
                                        const QString &output = kAnalyzerOutput);
