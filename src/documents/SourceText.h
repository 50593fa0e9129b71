// The text of the source pane and the files it comes from: inside the pane a line break is
// one character, in files it is CR LF.
#pragma once

#include <QString>

class frmEditor1;

// CR LF becomes one line break; other characters stay as they are.
QString toPaneText(const QString &fileText);

// Loads the file into the window's source pane. Returns false, leaving the pane empty, when
// the file cannot be read.
bool loadSourceText(frmEditor1 *window, const QString &path);
