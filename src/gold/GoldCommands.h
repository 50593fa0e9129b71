// Correcting the analysis row by row, and the gold standard, in the result list's menu: 正解として保存 (the window's analysis kept as the
// gold of its text), 正解を開く (the gold shown in the window) and 正解と比較 (the window's
// analysis scored against it).
#pragma once

#include <QString>

class QMenu;
class frmEditor1;

void addGoldCommands(QMenu *menu, frmEditor1 *editor, int row);
// 形態素の訂正..., 次の形態素と結合 and 形態素の分割... for the row.
void addCorrectionCommands(QMenu *menu, frmEditor1 *editor, int row);
// The row and the next made one word, marked as changed; false when they are not two words
// of one sentence.
bool joinWithNext(frmEditor1 *editor, int row);

// The commands themselves; each tells the user what it did or why it did not.
bool saveGold(frmEditor1 *editor);
bool openGold(frmEditor1 *editor);
// ChaSen's, MeCab's or JUMAN's analysis of the window's text, chosen in the common dialog,
// converted and kept as its gold, then shown in the window.
bool importGold(frmEditor1 *editor);

// The file an editor window's text was opened from or saved to; empty for an untitled one.
QString textPathOf(frmEditor1 *editor);
