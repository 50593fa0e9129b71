// Sorvanta.ini: read by position and key prefix, line by line; written whole in fixed order.
#pragma once

#include "Settings.h"

#include <QByteArray>
#include <QString>

enum : qint16 { kSettingsRead = 1, kSettingsWrite = 2 };

// Mode 1 reads Sorvanta.ini into the settings record, mode 2 writes the record to it (the
// old file becoming Sorvanta.bak); any other mode does nothing. Failures are shown in a
// message box titled "Sorvanta".
void LoadSaveSettings(qint16 SettingsMode);

bool TextToBool(const QString &text);
QString BoolToText(bool value);

// Replaces gChasenrc with the lines after "[chasenrc]" in the file as stored on disk (none
// when there is no file). When the file is there but cannot be read, leaves gChasenrc as it
// was and returns false with the reason.
bool LoadResourceSection(QString *error = nullptr);
// LoadResourceSection that also hands back the block's lines as the bytes they are on disk,
// for writers that copy the block into another file.
bool readResourceSection(QList<QByteArray> &block, QString *error);

QString settingsFilePath();
QString settingsBackupPath();

// The file's lines as the reader sees them: split at CR LF, CR or LF, with no empty line
// after a final line end.
QList<QByteArray> splitFileLines(const QByteArray &bytes);

// Reads settings from the file's bytes into `s`, up to the free block's header. Stops at the
// first failure, keeping what was taken before it, and returns false with the reason.
bool parseSettings(const QByteArray &bytes, Settings &s, QString *error);

// The whole file as mode 2 writes it, the free block copied as its bytes; false, with the
// reason, when a value has a character Shift-JIS cannot hold.
bool composeSettings(const Settings &s, const QList<QByteArray> &freeBlock, QByteArray &bytes, QString *error);
