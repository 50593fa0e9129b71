// The project's user dictionary: user.dic in a folder the user chooses once (kept in
// Sorvanta.ini), the words added from the result list appended to it, and the project file
// naming it so that the next build compiles it.
#pragma once

#include "project/ProjectFile.h"

#include <QString>

inline const QString kUserDictionaryName = QStringLiteral("user.dic");

// user.dic in `folder`.
QString userDictionaryPath(const QString &folder);

// Appends one entry line to the dictionary, creating it on first use, in the file's own
// encoding (Shift-JIS, or UTF-8 for a dictionary kept in UTF-8) and line ends (CR LF for a new
// file); the bytes already there stay as they are. False, with the path and the reason, when
// it cannot be written: the file is then unchanged.
bool appendToUserDictionary(const QString &path, const QString &entryLine, QString *error);

// Why a user dictionary cannot live in `folder`: inside the analyzer root's lib or Backup,
// which every build moves; empty when it can.
QString userDictionaryFolderProblem(const QString &folder, const QString &analyzerRoot);

// The project with the dictionary at level 3 under its folder (level 2) under the first
// root (level 1, made when there is none); false when a folder node of that text holds it
// already, under whichever root. Every other node stays as it was, in its place.
bool addUserDictionary(ProjectFileContent &project, const QString &folder, const QString &fileName);
