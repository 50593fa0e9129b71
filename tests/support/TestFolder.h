// A temporary folder that serves as the application folder of a test.
#pragma once

#include "settings/Globals.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestFolder {
public:
    TestFolder() { Globals::setApplicationFolder(m_dir.path()); }
    ~TestFolder() { Globals::setApplicationFolder(QString()); }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &name) const { return QFile::exists(file(name)); }
    // Makes `name` something that is no plain file: kind "fifo" a FIFO no one writes to,
    // "device" a link to /dev/zero, "folder" a folder. (Never read it with read().)
    bool layNonFile(const QString &name, const QString &kind) const
    {
        QDir().mkpath(QFileInfo(file(name)).path());
        if (kind == QLatin1String("fifo"))
            return ::mkfifo(QFile::encodeName(file(name)).constData(), 0600) == 0;
        if (kind == QLatin1String("device"))
            return QFile::link(QStringLiteral("/dev/zero"), file(name));
        return kind == QLatin1String("folder") && QDir().mkpath(file(name));
    }
    // Makes files holding "x" (and, for names with a trailing "/", folders) below the folder.
    void lay(const QStringList &entries) const
    {
        for (const QString &e : entries) {
            if (e.endsWith(u'/')) {
                QDir().mkpath(file(e));
            } else {
                QDir().mkpath(QFileInfo(file(e)).path());
                write(e, "x");
            }
        }
    }

private:
    QTemporaryDir m_dir;
};
