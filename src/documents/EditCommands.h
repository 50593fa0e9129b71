// Cut, copy, paste, delete and select all on the focused text control of the active window.
#pragma once

class QWidget;
class frmEditor1;

void EditCut(QWidget *focused);
void EditCopy(QWidget *focused);
void EditPaste(QWidget *focused);
// Deletes the selection, or the one character after the caret; nothing at the end.
void EditDelete(QWidget *focused);
// Selects the whole source pane of the editor window, wherever the focus is.
void EditSelectAll(frmEditor1 *editor);
