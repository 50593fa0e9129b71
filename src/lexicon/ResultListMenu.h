// The context menu of an editor window's result list (right click on a row, or the
// context-menu key on the current row): the commands that act on the analysed words.
#pragma once

class QMenu;
class frmEditor1;

// Gives the editor's result list its context menu; called once where the list is built.
void installResultListMenu(frmEditor1 *editor);

// The menu for a row of the list (-1: none), with each command enabled where it applies.
// The caller shows it and owns it.
QMenu *resultListMenu(frmEditor1 *editor, int row);
