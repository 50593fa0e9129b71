// Saving the active editor window's text and analysis result.
#pragma once

#include <QString>

void SaveTextAndResult(const QString &path);
