// Opening text files into editor windows, asking for the name to save under, and the
// question asked when a changed editor window closes.
#pragma once

#include <QString>

#include <functional>

class frmEditor1;

// How a window's text and result are saved under a path (true when all was written). The
// room that saves windows lies above the editor windows: the main window installs it, and
// the question asked when a window closes saves through it.
using WindowSaver = std::function<bool(frmEditor1 *window, const QString &path)>;
void setWindowSaver(WindowSaver saver);

inline const QString kTextFileFilter = QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ (*.*)|*.*|");

// Asks for a text file to open and opens it.
void OpenFileCommand();

// Opens the file into a new editor window, or brings the window that shows it to the front.
void OpenDocument(const QString &path);

// The save dialog with a proposed name; the chosen path, or empty when cancelled.
QString AskSaveFileName(const QString &proposal);

// Before a changed window closes: save it (Yes), drop the changes (No) or keep it open
// (Cancel). True when the window may close; a Yes whose save did not complete keeps it open.
bool AskToSaveBeforeClosing(frmEditor1 *window);
