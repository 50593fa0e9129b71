/*
 * Builds the resource file in memory from the settings and the free lines of the settings file,
 * then swaps it in for the old one, which becomes the backup. WriteResourceFile does the work and
 * returns the reason for a failure; RegisterResourceFile turns the outcome into a message.
 */
#include "ResourceFile.h"

#include "Globals.h"
#include "SettingsFile.h"
#include "common/TextFile.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

QString inParentOfApplicationFolder(const QString &name)
{
    // cleanPath folds the "..": with the application in "/opt/app" the name "chasenrc" gives
    // "/opt/chasenrc".
    return QDir::cleanPath(Globals::applicationFolder() + QStringLiteral("/../") + name);
}

} // namespace

QString resourceFilePath()
{
    return inParentOfApplicationFolder(QStringLiteral("chasenrc"));
}

QString resourceBackupPath()
{
    return inParentOfApplicationFolder(QStringLiteral("chasenrc.bak"));
}

bool composeResourceFile(const Settings &s, const QList<QByteArray> &freeBlock, QByteArray &bytes,
                         QString *error)
{
    QStringList blocks{QStringLiteral("(文法ファイル"), QLatin1Char('\t') + s.gDicDir, QStringLiteral(")"),
                       QStringLiteral("(PATDIC")};
    for (const QString &dictionary : s.gChaDic) {
        if (!dictionary.isEmpty())
            blocks << QLatin1Char('\t') + dictionary;
    }
    // The empty last element makes join end with a line break, so the first free line does not run
    // on after the bracket.
    blocks << QStringLiteral(")") << QString();
    if (!encodeForFile(blocks.join(QLatin1Char('\n')), bytes, error))
        return false;
    // As in Sorvanta.ini: the free lines are copied as bytes, never decoded and coded again.
    for (const QByteArray &line : freeBlock)
        bytes += line + "\r\n";
    return true;
}

bool WriteResourceFile(QString *error)
{
    QString reason;
    // Captures reason by reference, so it reports whatever the failing step has just stored there.
    auto fail = [&](const QString &path) {
        if (error)
            *error = path + QStringLiteral(": ") + reason;
        return false;
    };
    // Everything that can be refused is done before the old file is touched.
    QList<QByteArray> block;
    if (!readResourceSection(block, &reason)) {
        if (error)
            *error = reason; // it names the settings file
        return false;
    }
    const QString rc = resourceFilePath();
    const QString bak = resourceBackupPath();
    QByteArray bytes;
    if (!composeResourceFile(Globals::settings(), block, bytes, &reason))
        return fail(rc);
    QFile backup(bak);
    // QFile::rename does not overwrite an existing file, so an older backup has to go first.
    if (backup.exists() && !backup.remove()) {
        reason = backup.errorString();
        return fail(bak);
    }
    QFile previous(rc);
    // On the first run there is no previous file, and the step is skipped.
    if (previous.exists() && !previous.rename(bak)) {
        reason = previous.errorString();
        return fail(rc);
    }
    if (!writeFileBytes(rc, bytes, &reason))
        return fail(rc);
    return true;
}

void RegisterResourceFile()
{
    QString error;
    if (!WriteResourceFile(&error)) {
        ui::MsgBox(QStringLiteral("リソースファイルを登録できませんでした。\r\n") + error, ui::Buttons::OK,
                   ui::Icon::Exclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("リソースファイル登録 終了"), ui::Buttons::OK, ui::Icon::Information);
}
