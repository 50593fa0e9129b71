#include "EditCommands.h"

#include "SourceFiller.h"
#include "TextControl.h"
#include "frmEditor1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTableView>

void EditCut(QWidget *focused)
{
    QWidget *c = textcontrol::editable(focused);
    if (!c || textcontrol::isReadOnly(c))
        return;
    QGuiApplication::clipboard()->setText(textcontrol::selectedText(c));
    textcontrol::replaceSelection(c, QString());
}

void EditCopy(QWidget *focused)
{
    if (QWidget *c = textcontrol::editable(focused)) {
        QGuiApplication::clipboard()->setText(textcontrol::selectedText(c));
        return;
    }
    // The result list copies its selected rows.
    for (QWidget *w = focused; w; w = w->parentWidget())
        if (auto *editor = qobject_cast<frmEditor1 *>(w)) {
            if (focused == editor->ListView1 || editor->ListView1->isAncestorOf(focused))
                editor->copySelectedRows();
            return;
        }
}

void EditPaste(QWidget *focused)
{
    QWidget *c = textcontrol::editable(focused);
    if (c && !textcontrol::isReadOnly(c))
        textcontrol::replaceSelection(c, QGuiApplication::clipboard()->text());
}

void EditDelete(QWidget *focused)
{
    QWidget *c = textcontrol::editable(focused);
    if (!c || textcontrol::isReadOnly(c))
        return;
    const int start = textcontrol::selectionStart(c);
    const QString text = textcontrol::text(c);
    // The caret is at the end with nothing selected, so no character follows it.
    if (start >= text.size())
        return;
    if (textcontrol::selectionLength(c) == 0) {
        // A line break inside the panes is one character, so CR LF goes in one step; a CR
        // that stands before an LF in a text box is taken with it.
        const bool crLf = text.at(start) == u'\r' && start + 1 < text.size() && text.at(start + 1) == u'\n';
        // Selecting the character first lets the one replacement below serve both cases. In "a",
        // CR, LF, "b" with the caret at 1, two characters go.
        textcontrol::select(c, start, crLf ? 2 : 1);
    }
    textcontrol::replaceSelection(c, QString());
}

void EditSelectAll(frmEditor1 *editor)
{
    if (!editor)
        return;
    QPlainTextEdit *pane = editor->RichTextBox1;
    // Otherwise only the text filled in so far would be selected.
    SourceFiller::finishFilling(pane);
    textcontrol::select(pane, 0, int(pane->toPlainText().size()));
}
