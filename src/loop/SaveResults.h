// Saving an editor window's text and analysis result, as the save-format settings choose:
// one file with a separator line, or the text and a result file beside it.
#pragma once

#include <QString>

class frmEditor1;

// Writes the text file first; as soon as it is written the window's caption and its name in
// the document table become the path. A failing step is passed over and every file that was
// not written is reported at the end. True, with the change flags cleared, only when
// everything was written; a path that another window shows is refused.
bool SaveTextAndResult(frmEditor1 *window, const QString &path);
