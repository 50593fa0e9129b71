#include "AboutInfo.h"

#include <QStandardPaths>

namespace {

// Desktop tools that show the machine's hardware and system, the closest first; the
// system monitors of the common desktops at the end.
const char *const kSystemInfoTools[] = {
    "hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor", "mate-system-monitor",
    "plasma-systemmonitor", "xfce4-taskmanager", "lxtask",
};

} // namespace

QString versionText(const QString &buildVersion)
{
    QStringList numbers = buildVersion.split(QLatin1Char('.'));
    numbers.resize(3);
    for (QString &n : numbers) {
        if (n.isEmpty())
            n = QStringLiteral("0");
    }
    return QStringLiteral("バージョン ") + numbers.join(QLatin1Char('.'));
}

QString systemInfoTool(const QStringList &searchPaths)
{
    for (const char *name : kSystemInfoTools) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name), searchPaths);
        if (!path.isEmpty())
            return path;
    }
    return {};
}
