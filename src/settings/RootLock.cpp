#include "RootLock.h"

#include "common/ShiftJis.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

int openLockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no write
    return fd;
}

// What lib holds that is not carried over when Backup comes back: the parser files of the
// build that was cut short, its intermediate file, the analyzer's record of the parser it
// checked, and the exchange files of an analysis run on the broken parser.
bool leftBehind(const QString &name)
{
    static const QStringList names = parserFileNames() + QStringList{QStringLiteral("nkj2tsv.tmp"),
                                                                     QStringLiteral("parser.verified"),
                                                                     QStringLiteral("temp.txt"),
                                                                     QStringLiteral("outtemp.txt")};
    return names.contains(name, Qt::CaseInsensitive);
}

bool sameBytes(const QString &a, const QString &b)
{
    QByteArray x, y;
    return readFileBytes(a, x, nullptr) && readFileBytes(b, y, nullptr) && x == y;
}

const QString kProjectFile = QStringLiteral("Dictionaries.ini");

} // namespace

RootLock::RootLock(const QString &root, Kind kind)
{
    const int fd = openLockFile(root + kRootLockName);
    if (fd < 0) {
        m_reason = systemReason(errno);
        return;
    }
    if (::flock(fd, (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        m_fd = fd;
        return;
    }
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) {
        m_reason = systemReason(error);
        return;
    }
    m_busy = true;
    m_busyWithABuild = true;
    if (kind == Kind::Exclusive) {
        // Analyses share the lock: when a shared one can be had, no build holds it.
        const int probe = openLockFile(root + kRootLockName);
        if (probe >= 0 && ::flock(probe, LOCK_SH | LOCK_NB) == 0)
            m_busyWithABuild = false;
        if (probe >= 0)
            ::close(probe);
    }
}

RootLock::~RootLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}

const QStringList &parserFileNames()
{
    static const QStringList names{QStringLiteral("pct"),         QStringLiteral("ctb"),         QStringLiteral("sct"),
                                   QStringLiteral("sym"),         QStringLiteral("pos"),         QStringLiteral("sys.dic.bin"),
                                   QStringLiteral("sys.dic.rcd"), QStringLiteral("sys.dic.idx"), QStringLiteral("profile")};
    return names;
}

bool holdsWholeParser(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : parserFileNames()) {
        const QFileInfo file(dir.filePath(name));
        if (!file.isFile() || file.size() <= 0)
            return false;
    }
    return true;
}

bool setBuildMark(const QString &root, QString *error)
{
    return writeFileBytes(root + kBuildMarkName,
                          toShiftJis(QStringLiteral("パーザーの作成中です。作成が途中で終わったときは、次の起動、解析"
                                                    "または作成が、Backup にある以前のパーザーを lib に戻します。\r\n")),
                          error);
}

void clearBuildMark(const QString &root)
{
    QFile::remove(root + kBuildMarkName);
}

bool hasBuildMark(const QString &root)
{
    return QFileInfo::exists(root + kBuildMarkName);
}

bool putBackupIntoLib(const QString &root, QString *error)
{
    const QString lib = root + QStringLiteral("lib"), backup = root + QStringLiteral("Backup"),
                  aside = root + QStringLiteral("lib.unfinished");
    const QByteArray libName = QFile::encodeName(lib), backupName = QFile::encodeName(backup),
                     asideName = QFile::encodeName(aside);
    const bool hadLib = QFileInfo::exists(lib);
    // Whole folders are renamed: that needs no right to write in either of them, so a
    // read-only lib comes back as well as any.
    if (hadLib) {
        if (QFileInfo::exists(aside))
            QDir(aside).removeRecursively();
        if (::rename(libName.constData(), asideName.constData()) != 0) {
            if (error)
                *error = systemReason(errno);
            return false;
        }
    }
    if (::rename(backupName.constData(), libName.constData()) != 0) {
        if (error)
            *error = systemReason(errno);
        if (hadLib)
            ::rename(asideName.constData(), libName.constData());
        return false;
    }
    if (!hadLib)
        return true;
    // What lib held besides the broken parser comes along; the project file is the one the
    // user stored, the rest is kept where Backup has no file of that name.
    bool carried = true;
    const QDir from(aside), to(lib);
    for (const QFileInfo &entry : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName(), target = to.filePath(name);
        if (leftBehind(name))
            continue;
        if (QFileInfo::exists(target)) {
            if (name.compare(kProjectFile, Qt::CaseInsensitive) != 0 || sameBytes(entry.absoluteFilePath(), target))
                continue;
            QFile::remove(target);
        }
        carried = QFile::rename(entry.absoluteFilePath(), target) && carried;
    }
    if (carried)
        QDir(aside).removeRecursively();
    return true;
}

QString putRightUnfinishedBuild(const QString &root)
{
    if (!hasBuildMark(root))
        return {};
    const QString lib = root + QStringLiteral("lib"), backup = root + QStringLiteral("Backup");
    const QString cutShort = QStringLiteral("前回のパーザーの作成が途中で終わっていました。");
    if (holdsWholeParser(lib)) { // cut short before lib was moved, or once the new parser was in
        clearBuildMark(root);
        return {};
    }
    const bool libThere = QFileInfo::exists(lib);
    if (!QFileInfo(backup).isDir() || (libThere && !holdsWholeParser(backup))) {
        clearBuildMark(root);
        return cutShort + QStringLiteral("%1 にも %2 にもそろったパーザーがありません。パーザーを作成し直してください。")
                              .arg(native(lib), native(backup));
    }
    QString error;
    if (!putBackupIntoLib(root, &error))
        return cutShort + QStringLiteral("%1 にある以前のパーザーを %2 に戻せませんでした。\r\n%3\r\n%2 にはそろったパーザーがありません。")
                              .arg(native(backup), native(lib), error);
    clearBuildMark(root);
    if (!holdsWholeParser(lib))
        return cutShort + QStringLiteral("%1 を %2 に戻しましたが、そろったパーザーはありません。パーザーを作成してください。")
                              .arg(native(backup), native(lib));
    return cutShort + QStringLiteral("%1 にあった以前のパーザーを %2 に戻しました。").arg(native(backup), native(lib));
}

QString putRightUnfinishedBuildIfIdle(const QString &root)
{
    if (!hasBuildMark(root))
        return {};
    const RootLock lock(root, RootLock::Kind::Exclusive);
    if (!lock.held())
        return {};
    return putRightUnfinishedBuild(root);
}
