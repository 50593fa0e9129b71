/*
 * Derives the analyzer's root folder from a program path and converts the solution count between
 * its stored text and the spinner's number.
 */
#include "EnvOptions.h"

#include <cmath>

QString breakFastFolderFromProgram(const QString &programPath)
{
    int seen = 0;
    for (qsizetype i = programPath.size() - 1; i >= 0; --i) {
        if (programPath.at(i) == u'/' && ++seen == 2)
            return programPath.left(i + 1);
    }
    return QString();
}

std::optional<int> spinnerValueFor(const QString &ansNum)
{
    bool ok = false;
    // Trimming lets the padded text of countBoxText be read back: "    7" gives 7.
    const double value = ansNum.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Truncated before the range check, so "10.9" gives 10 while "11" gives nothing.
    const double whole = std::trunc(value);
    if (whole < 0 || whole > 10)
        return std::nullopt;
    return int(whole);
}

QString countBoxText(int value)
{
    return QStringLiteral("    ") + QString::number(value);
}
