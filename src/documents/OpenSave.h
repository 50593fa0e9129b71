// Opening text files into editor windows and asking for the name to save under.
#pragma once

#include <QString>

// Asks for a text file to open and opens it.
void OpenFileCommand();

// The save dialog with a proposed name; the chosen path, or empty when cancelled.
QString AskSaveFileName(const QString &proposal);
