// A temporary folder that serves as the application folder of a test.
#pragma once

#include "settings/Globals.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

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
