/*
 * Answers questions about volumes, folders and file masks, keeping no state between calls. The
 * list from mountedVolumeRoots is in the form that volumeOfPath searches.
 */
#include "DirectoryListing.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <dirent.h>

namespace DirectoryListing {

QStringList mountedVolumeRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || root.isEmpty() || QFileInfo(root).isFile())
            continue;
        roots << root;
    }
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

QString volumeOfPath(const QStringList &roots, const QString &path)
{
    QString best;
    for (const QString &root : roots) {
        if (!path.startsWith(root))
            continue;
        // The character after the root must be a separator, or "/data" would claim "/database/x";
        // the root "/" already ends in one.
        const bool holds = path.size() == root.size() || root.endsWith(u'/') || path.at(root.size()) == u'/';
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

int folderReadError(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    DIR *dir = ::opendir(name.constData());
    // EIO stands in for an errno of 0, so a failed open is not reported as readable.
    if (!dir)
        return errno ? errno : EIO;
    ::closedir(dir);
    return 0;
}

QStringList nameFilters(const QString &mask)
{
    QStringList filters;
    for (QString m : mask.split(u';', Qt::SkipEmptyParts)) {
        m = m.trimmed();
        if (m.isEmpty())
            continue;
        if (m.endsWith(QLatin1String(".*"))) {
            // "chasen*.*" becomes "chasen*" and "chasen*.*".
            filters << m.chopped(2) << m;
        } else {
            filters << m;
        }
    }
    filters.removeDuplicates();
    return filters;
}

} // namespace DirectoryListing
