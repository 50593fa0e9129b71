// The second analyzer's resource file, chasenrc in the parent folder of the application
// folder: the grammar block from the rule source, the dictionary block from the dictionary
// slots, then the free block of Sorvanta.ini. The previous file is kept as chasenrc.bak.
#pragma once

#include "Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

QString resourceFilePath();
QString resourceBackupPath();

// The whole file: the two blocks from `s`, then the free block's lines as the bytes they are
// in Sorvanta.ini. False, with the reason, when a path has a character Shift-JIS cannot hold.
bool composeResourceFile(const Settings &s, const QList<QByteArray> &freeBlock, QByteArray &bytes,
                         QString *error);

// Refreshes gChasenrc from Sorvanta.ini, moves an existing resource file to the backup name
// (replacing an older backup) and writes the new one. False, with the reason, when a step
// fails; nothing on disk changes when the settings cannot be read or a path cannot be coded.
bool WriteResourceFile(QString *error);

// The Repository menu's resource file command: writes the file, then reports the failure or
// that it is done.
void RegisterResourceFile();
