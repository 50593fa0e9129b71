/*
 * Turns the typed number of solutions into an integer and builds the analyzer's command, both as
 * separate arguments and as one line of text.
 */
#include "AnalyzerCommand.h"

#include <cmath>

std::optional<int> solutionCount(const QString &ansNum)
{
    bool ok = false;
    const double value = ansNum.trimmed().toDouble(&ok);
    // Checked before the cast, since converting an out-of-range double to int is undefined; "2.7"
    // gives 2 and "-0.5" gives -1.
    if (!ok || !std::isfinite(value) || value >= 2147483647.0 || value < -2147483648.0)
        return std::nullopt;
    return int(std::floor(value));
}

AnalyzerCommandLine analyzerCommandLine(const QString &program, int solutions, const QString &input,
                                        const QString &output)
{
    AnalyzerCommandLine line;
    line.command.program = program;
    line.command.arguments = QStringList{QStringLiteral("-j"), QStringLiteral("-y")};
    if (solutions != 0)
        line.command.arguments << QStringLiteral("-ab") + QString::number(solutions);
    line.command.arguments << QStringLiteral("-o") << output << input;
    line.text = program + QLatin1Char(' ') + line.command.arguments.join(QLatin1Char(' '));
    return line;
}
