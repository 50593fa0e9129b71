/*
 * Prepares the global state the rest of the program relies on: working folder, document table,
 * find direction and settings. The defaults are set before the settings file is looked for, so the
 * early return without any file still leaves usable settings. A missing file is restored from the
 * backup first and from the shipped default second, and only then read.
 */
#include "Startup.h"

#include "documents/DocumentTable.h"
#include "documents/SearchState.h"
#include "settings/Globals.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

// The name exactly as stored, letter case included.
bool existsExactly(const QString &path)
{
    // Compared with the folder's listing, because on a file system that ignores case exists() is
    // also true for a name in other letters.
    const QFileInfo info(path);
    return info.exists() && info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System).contains(info.fileName());
}

} // namespace

bool RunStartupSteps(QString *fatalError)
{
    QDir::setCurrent(Globals::applicationFolder());
    InitDocumentTable();
    gSearchDirection = kSearchDown;
    Globals::settings() = Settings::defaults();

    const QString ini = settingsFilePath();
    if (!QFile::exists(ini)) {
        const QString bak = settingsBackupPath();
        const QString def = Globals::appFile(QStringLiteral("Sorvanta.ini.def"));
        if (existsExactly(bak)) {
            QFile f(bak);
            // The backup is moved and so used up, while the default file below is copied and
            // stays.
            if (!f.rename(ini)) {
                *fatalError = bak + QStringLiteral(": ") + f.errorString();
                return false;
            }
        } else if (existsExactly(def)) {
            QFile f(def);
            if (!f.copy(ini)) {
                *fatalError = def + QStringLiteral(": ") + f.errorString();
                return false;
            }
        } else {
            return true; // runs on the defaults; the first write creates the file
        }
    }
    LoadSaveSettings(kSettingsRead);

    QFile f(ini);
    if (!f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner)) {
        *fatalError = ini + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}
