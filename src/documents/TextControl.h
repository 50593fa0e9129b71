// One view of the controls that hold editable text (text boxes, the text panes, the edit
// field of a combo box): their text, selection and caret, in characters of their text.
#pragma once

#include <QString>

class QWidget;

namespace textcontrol {

// The control itself, or the edit field of a combo box; null when it holds no text.
QWidget *editable(QWidget *control);

// A control whose text the user may read and copy but not change (the raw result pane).
bool isReadOnly(QWidget *control);

QString text(QWidget *control);
int selectionStart(QWidget *control);
int selectionLength(QWidget *control);
QString selectedText(QWidget *control);
void select(QWidget *control, int start, int length);
void replaceSelection(QWidget *control, const QString &replacement);

} // namespace textcontrol

// True when kind is 1 and the control is a text box or a text pane.
bool IsTextControl(QWidget *control, int kind);
