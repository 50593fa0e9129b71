/*
 * Holds the settings record and the application folder for the whole run, and resolves file names
 * against that folder.
 */
#include "Globals.h"

#include <QCoreApplication>
#include <QDir>

namespace Globals {
namespace {
QString s_applicationFolder;
}

Settings &settings()
{
    static Settings s;
    return s;
}

QString applicationFolder()
{
    // An empty override means the executable's own folder, so setting an empty string undoes an
    // earlier override.
    if (s_applicationFolder.isEmpty())
        return QCoreApplication::applicationDirPath();
    return s_applicationFolder;
}

void setApplicationFolder(const QString &folder)
{
    s_applicationFolder = folder;
}

QString appFile(const QString &name)
{
    return QDir(applicationFolder()).filePath(name);
}

QString resolvePath(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(applicationFolder()).filePath(path);
}

} // namespace Globals
