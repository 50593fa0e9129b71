/*
 * Gives the settings record its starting values and turns the output limit, kept as text, into
 * bytes.
 */
#include "Settings.h"

Settings Settings::defaults()
{
    Settings s;
    s.gAnsNum = QStringLiteral("    0");
    // A 50 MB text analysed with one solution gives about 700 MB of output.
    s.gOutputLimitMB = QStringLiteral("1024");
    s.gParser = QStringLiteral("breakfast");
    s.gSaveType = true;
    s.gSepareter = QStringLiteral("**********ここから解析結果");
    s.gAnlydSaveType = true;
    s.gCSVSet0 = QStringLiteral("csv");
    s.gCSVSet1 = QStringLiteral("タブ区切り(9)");
    return s;
}

qint64 Settings::outputLimitBytes() const
{
    bool ok = false;
    const qint64 mb = gOutputLimitMB.trimmed().toLongLong(&ok);
    // Under 2^40 megabytes the shift below stays under 2^60 and cannot overflow; "0", "-5" or
    // "abc" falls back to 1024, giving 1073741824 bytes.
    const qint64 limit = ok && mb > 0 && mb < (qint64(1) << 40) ? mb : defaults().gOutputLimitMB.toLongLong();
    return limit << 20;
}
