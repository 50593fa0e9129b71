// Saving an editor window's text and analysis result, as the save-format settings choose:
// one file with a separator line, or the text and a result file beside it.
#pragma once

#include <QString>

class frmEditor1;

// Writes the text file first and sets the window's caption to its path as soon as it is
// written; a failing step is passed over and the last failure reported at the end. The
// change flags are cleared only when everything was written.
void SaveTextAndResult(frmEditor1 *window, const QString &path);
