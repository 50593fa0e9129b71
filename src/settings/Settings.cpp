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
