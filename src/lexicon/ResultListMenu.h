// The context menu of an editor window's result list (a right click on a row, or the
// context-menu key): the commands that start from the analysis shown there.
#pragma once

class frmEditor1;

// Gives the editor's result list its context menu; called once, where the list is made.
void installResultListMenu(frmEditor1 *editor);
