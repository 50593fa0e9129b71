// The start-up steps that prepare the global state, apart from showing the main window.
#pragma once

#include <QString>

// Makes the application folder the working folder, creates the document table, sets the
// find direction and the settings defaults, restores Sorvanta.ini from Sorvanta.bak or
// Sorvanta.ini.def when it is missing, reads it and makes it writable. Returns false with
// the platform's text when restoring or making writable fails: the program must then end.
bool RunStartupSteps(QString *fatalError);
