// 辞書に登録… in the result list's menu: the row's word proposed in the add-word form.
#pragma once

class QMenu;
class frmEditor1;

// Adds the command to the menu for a row of the editor's list (-1: none); enabled on a
// word's row only.
void addAddWordCommand(QMenu *menu, frmEditor1 *editor, int row);
