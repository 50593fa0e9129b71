// The find commands on the source pane of the active editor window.
#pragma once

// Prefills the find dialog with the selection or the last search text and shows it.
void OpenFindDialog();
// Repeats the last search, or opens the dialog when there is no search text.
void FindNextCommand();
// Searches the source pane once, from the caret, in the direction and case last chosen.
void FindText();
