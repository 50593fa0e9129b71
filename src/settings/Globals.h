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

// A path from the settings (the analyzer's program and root, the rule source) as it is to be
// used: a relative one lies below the application folder, so that a copied or moved
// installation uses its own analyzer; an absolute or empty one stays as it is, and so does a
// trailing separator. The settings keep the text as written.
QString resolvePath(const QString &path);

} // namespace Globals
