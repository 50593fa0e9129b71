// Creating editor windows for slots of the document table, and laying out their panes.
#pragma once

#include <QString>

class frmEditor1;

// A new untitled document in the lowest free slot.
void NewDocument();

// Builds and shows the window of `slot`; with `load`, the caption is the path of the file
// to show in the source pane. A step that fails is passed over; creation never stops half-way.
void CreateEditorWindow(qint16 slot, const QString &caption, bool load);

// The result list in report form with columns "A" to "E", each a sixth of its width.
void SetupResultColumns(qint16 slot);

// Centres both buttons in the right-hand column and shows them.
void PlaceEditorButtons(qint16 slot);

// The layout on every resize; stops quietly at a placement that cannot be made.
void LayoutEditorWindow(qint16 slot);

// The layout after the splitter bar was dropped at `top` twips.
void ApplySplitterPosition(qint16 slot, int top);

// The editor window of a slot, or null.
frmEditor1 *editorOf(qint16 slot);

// The main window's active child window when it is an editor window, or null.
frmEditor1 *activeEditorWindow();

// While an outside program runs (an analysis, a parser build) every editor's "ﾊﾟｰｻﾞｰ実行" is
// off; when the runs end each comes back as it was, or on when its text changed meanwhile.
void holdRunButtons(bool held);
// "ﾊﾟｰｻﾞｰ実行" of a window on again (its text changed), or once the runs end.
void allowRunButton(frmEditor1 *w);
