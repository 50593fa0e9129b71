// The context menu of an editor window's result list (right click on a row, or the
// context-menu key on the current row). The commands that act on the analysed words belong
// to the rooms above the editor windows (adding a word, comparing parsers): each adds its
// own through the hook here, and the list adds its own コピー after them.
#pragma once

#include <functional>
#include <vector>

class QMenu;
class frmEditor1;

// Gives the editor's result list its context menu; called once where the list is built.
void installResultListMenu(frmEditor1 *editor);

// Adds a room's actions to the menu for a row of the editor's list (-1: none), each enabled
// where it applies. An action with a shortcut (a function key, or a key with Ctrl or Alt) is
// also run by that key on the list's current row.
using ResultListCommand = std::function<void(QMenu *menu, frmEditor1 *editor, int row)>;

// The rooms' commands, in the order they appear; replaces those set before.
void setResultListCommands(std::vector<ResultListCommand> commands);

// The menu for a row of the list (-1: none). The caller shows it and owns it.
QMenu *resultListMenu(frmEditor1 *editor, int row);
