// One analyzer root, one writer at a time, and a build that was cut short put right.
//
// A parser build holds the root's lock alone for its whole length; an analysis shares it for
// its run, so that a build never moves lib away from under a running analyzer. The lock is an
// flock on a file in the root: the system lets go of it when its holder ends, however it ends,
// so a killed build never blocks the root.
//
// A build also leaves a mark in the root while it lasts. A mark without a build holding the
// lock means the build was cut short (the workbench or the command line killed): lib may hold
// only the project file while the working parser lies in Backup. The next start, analysis or
// build finds the mark and puts the working parser back into lib.
#pragma once

#include <QString>
#include <QStringList>

class RootLock {
public:
    enum class Kind { Shared, Exclusive };
    // Tries once and never waits. `root` ends in a separator.
    RootLock(const QString &root, Kind kind);
    ~RootLock();
    RootLock(const RootLock &) = delete;
    RootLock &operator=(const RootLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Another holds the root: a build (any kind refused), or an analysis (only Exclusive refused).
    bool busy() const { return m_busy; }
    bool busyWithABuild() const { return m_busyWithABuild; }
    // Why the lock was not taken when the root is not busy (no root, a read-only root): the system's reason.
    QString reason() const { return m_reason; }

private:
    int m_fd = -1;
    bool m_busy = false, m_busyWithABuild = false;
    QString m_reason;
};

// The lock file and the mark, in the root.
inline const QString kRootLockName = QStringLiteral("build.lock");
inline const QString kBuildMarkName = QStringLiteral("build.unfinished");

// The nine parser files a build installs into lib, in the order it installs them.
const QStringList &parserFileNames();
// True when `folder` holds the nine parser files, none of them empty.
bool holdsWholeParser(const QString &folder);

// Sets the mark of a build at its start; false with the system's reason when it cannot be written.
bool setBuildMark(const QString &root, QString *error);
void clearBuildMark(const QString &root);
bool hasBuildMark(const QString &root);

// The previous parser back from Backup into lib by renaming the two folders (lib is set aside
// and removed), what lib held besides the parser files carried over (its project file is the one
// the user stored), and Backup gone. False with the system's reason when the folders cannot
// be renamed; then nothing has moved.
bool putBackupIntoLib(const QString &root, QString *error);

// Puts right what a build cut short left, with the root's lock held by the caller: when the
// mark is there and lib does not hold a whole parser while Backup does, Backup goes back into
// lib. Returns what was done, in Japanese for the user; empty when there was nothing to do.
QString putRightUnfinishedBuild(const QString &root);

// The same for a start or an analysis: takes the lock for the while, and does nothing while a
// build holds it (it is not cut short, only running).
QString putRightUnfinishedBuildIfIdle(const QString &root);
