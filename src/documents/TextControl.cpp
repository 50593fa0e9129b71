/*
 * Gives one set of text, selection and replace functions over unrelated widget classes by trying a
 * qobject_cast for each class in turn. Line edits and the raw output view answer directly, while
 * both kinds of text pane go through a QTextCursor fetched by paneCursor and put back by
 * setPaneCursor. A null or foreign widget fails each cast and gets an empty, false or zero answer,
 * or no change. A combo box must first be turned into its line edit by editable.
 */
#include "TextControl.h"

#include "PaneText.h"
#include "RawOutputView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <climits>

namespace textcontrol {
namespace {

// The cursor of a text pane, whatever its class.
bool paneCursor(QWidget *w, QTextCursor &cursor)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        // textCursor returns a copy, so moving it does not move the pane's caret until
        // setPaneCursor hands it back.
        cursor = p->textCursor();
        return true;
    }
    if (auto *t = qobject_cast<QTextEdit *>(w)) {
        cursor = t->textCursor();
        return true;
    }
    return false;
}

void setPaneCursor(QWidget *w, const QTextCursor &cursor)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setTextCursor(cursor);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setTextCursor(cursor);
}

} // namespace

QWidget *editable(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control) ||
        qobject_cast<QTextEdit *>(control) || qobject_cast<RawOutputView *>(control))
        return control;
    return nullptr;
}

bool isReadOnly(QWidget *control)
{
    if (auto *l = qobject_cast<QLineEdit *>(control))
        return l->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        return p->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(control))
        return t->isReadOnly();
    // The raw view counts as read-only by its class alone; an unknown widget gives false.
    return qobject_cast<RawOutputView *>(control) != nullptr;
}

QString text(QWidget *control)
{
    if (auto *l = qobject_cast<QLineEdit *>(control))
        return l->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        return documentText(*p->document());
    if (auto *t = qobject_cast<QTextEdit *>(control))
        return documentText(*t->document());
    if (auto *r = qobject_cast<RawOutputView *>(control))
        return r->toPlainText();
    return QString();
}

int selectionStart(QWidget *control)
{
    // QLineEdit gives -1 as the start when nothing is selected, so the caret position is used
    // then.
    if (auto *l = qobject_cast<QLineEdit *>(control))
        return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    if (auto *r = qobject_cast<RawOutputView *>(control))
        return int(r->selectionStart());
    QTextCursor c;
    return paneCursor(control, c) ? c.selectionStart() : 0;
}

int selectionLength(QWidget *control)
{
    if (auto *l = qobject_cast<QLineEdit *>(control))
        return l->hasSelectedText() ? l->selectionLength() : 0;
    // The raw view counts in qsizetype; a longer selection is reported as INT_MAX instead of
    // wrapping.
    if (auto *r = qobject_cast<RawOutputView *>(control))
        return int(std::min<qsizetype>(r->selectionLength(), INT_MAX));
    QTextCursor c;
    return paneCursor(control, c) ? c.selectionEnd() - c.selectionStart() : 0;
}

QString selectedText(QWidget *control)
{
    if (auto *r = qobject_cast<RawOutputView *>(control))
        return r->selectedText();
    QTextCursor c;
    if (paneCursor(control, c))
        return cursorText(c);
    // Line edits end up here, as does an unknown widget, for which mid works on an empty string.
    return text(control).mid(selectionStart(control), selectionLength(control));
}

void select(QWidget *control, int start, int length)
{
    if (auto *l = qobject_cast<QLineEdit *>(control)) {
        l->setSelection(start, length);
        return;
    }
    if (auto *r = qobject_cast<RawOutputView *>(control)) {
        r->select(start, length);
        return;
    }
    QTextCursor c;
    if (!paneCursor(control, c))
        return;
    // The anchor goes to start and the caret to the end: start 3 and length 4 select characters 3
    // to 6, and length 0 only places the caret.
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setPaneCursor(control, c);
}

void replaceSelection(QWidget *control, const QString &replacement)
{
    if (auto *l = qobject_cast<QLineEdit *>(control)) {
        // insert replaces the selection, or adds at the caret when there is none.
        l->insert(replacement);
        return;
    }
    QTextCursor c;
    // The raw view has no cursor here, so it is left unchanged.
    if (!paneCursor(control, c))
        return;
    c.insertText(replacement);
    setPaneCursor(control, c);
}

} // namespace textcontrol

bool IsTextControl(QWidget *control, int kind)
{
    if (kind != 1 || !control)
        return false;
    return qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control) ||
           qobject_cast<QTextEdit *>(control) || qobject_cast<RawOutputView *>(control);
}
