// 解析結果の比較 in the result list's menu: the window's text analysed by the previous parser
// and the new one, side by side.
#pragma once

class QMenu;
class frmEditor1;

// Adds the command to the menu for a row of the editor's list; enabled only after a build,
// when there is a previous parser to compare with.
void addCompareCommand(QMenu *menu, frmEditor1 *editor, int row);
