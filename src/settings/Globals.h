// State that lives for the whole run: the settings record and the application folder.
#pragma once

#include "Settings.h"

#include <QString>

namespace Globals {

Settings &settings();

// The folder of the running executable, where Sorvanta.ini lives; tests point it elsewhere.
QString applicationFolder();
void setApplicationFolder(const QString &folder);

// A file name inside the application folder.
QString appFile(const QString &name);

} // namespace Globals
