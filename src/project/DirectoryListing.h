// What the directory chooser knows without widgets: the mounted volumes that stand for
// drives, the volume that holds a path, whether a volume can be read, and which file names a
// mask such as "JUMAN*.*" lets through.
#pragma once

#include <QString>
#include <QStringList>

namespace DirectoryListing {

// The root paths of the mounted volumes, sorted, without duplicates; a file mounted on its
// own (a bind-mounted /etc/hosts) is no volume a folder tree can stand on.
QStringList mountedVolumeRoots();

// The volume of `roots` that holds the absolute path `path`: the longest root that is the
// path itself or a folder above it. Empty when none does.
QString volumeOfPath(const QStringList &roots, const QString &path);

// 0 when the folder can be read, else the error number of the failing access.
int folderReadError(const QString &folder);

// The name filters for QDir of a mask as the common dialog reads it: ';' separates masks,
// letter case is not told apart (QDir's default), and a mask ending in ".*" also takes names
// that have no extension, so that "*.*" lists every file and "chasen*.*" lists chasenrc.
QStringList nameFilters(const QString &mask);

} // namespace DirectoryListing
