// What the version box shows apart from its widgets: the version as the build gives it and
// the machine's system-information tool.
#pragma once

#include <QString>
#include <QStringList>

// "バージョン major.minor.revision" from a build version such as "0.1" or "1.2.3.4": missing
// numbers count as 0, a fourth is not shown.
QString versionText(const QString &buildVersion);

// The full path of the first system-information tool found on `searchPaths` (the PATH when
// empty), or an empty text when the machine has none.
QString systemInfoTool(const QStringList &searchPaths = {});
