// 頻度表 and 用例を表示 in the result list's menu: the window's analysis counted, or every
// occurrence of the row's word, in a corpus window.
#pragma once

class QMenu;
class frmEditor1;

// Adds both commands for a row of the editor's list; enabled once the window holds an
// analysis, 用例を表示 on a row.
void addCorpusCommands(QMenu *menu, frmEditor1 *editor, int row);
