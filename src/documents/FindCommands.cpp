#include "FindCommands.h"

#include "EditorWindows.h"
#include "RawOutputView.h"
#include "SearchState.h"
#include "SourceFiller.h"
#include "TextControl.h"
#include "TextSearch.h"
#include "common/AnsiFunc.h"
#include "frmEditor1.h"
#include "frmFind.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>

namespace {
frmEditor1 *activeEditor()
{
    return activeEditorWindow();
}

// The raw result pane when it is shown and was the last of the window's panes to have the
// focus: the linguist then searches the output. Otherwise null, and the source pane is
// searched.
RawOutputView *searchedOutput(frmEditor1 *editor)
{
    RawOutputView *raw = editor->RichTextBox2;
    return raw->isVisible() && editor->focusWidget() == raw ? raw : nullptr;
}

void notFound()
{
    ui::MsgBox(QStringLiteral("文字列 \"") + gSearchText + QStringLiteral("\" が見つかりません。"), ui::Buttons::OK,
               ui::Icon::None, QStringLiteral("検索"));
}

// The same search in the raw result pane, whose positions are those of the output text.
void findInOutput(RawOutputView *raw)
{
    const qsizetype selStart = raw->selectionStart();
    const bool downward = gSearchDirection == kSearchDown;
    const qsizetype offset = (downward && !gSearchFresh && selStart == gSearchLastStart) ? 1 : 0;
    const qsizetype found = raw->find(gSearchText, selStart + offset, downward, gSearchCaseSensitive);
    if (found >= 0)
        raw->select(found, gSearchText.size());
    else
        notFound();
    gSearchLastStart = raw->selectionStart();
}
} // namespace

void OpenFindDialog()
{
    frmEditor1 *editor = activeEditor();
    if (!editor)
        return;
    RawOutputView *raw = searchedOutput(editor);
    const QString selected = raw ? raw->selectedText() : textcontrol::selectedText(editor->RichTextBox1);
    frmFind *dialog = frmFind::instance(true);
    dialog->Text1->setText(selected.isEmpty() ? gSearchText : selected);
    dialog->Text1_Change();
    gSearchFresh = true;
    if (gSearchCaseSensitive)
        dialog->chkCase->setChecked(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void FindNextCommand()
{
    if (!activeEditor())
        return;
    if (AnsiLenB(gSearchText) == 0)
        OpenFindDialog();
    else
        FindText();
}

void FindText()
{
    frmEditor1 *editor = activeEditor();
    if (!editor)
        return;
    QWidget *searched = nullptr;
    if (RawOutputView *raw = searchedOutput(editor)) {
        findInOutput(raw);
        searched = raw;
    } else {
        QPlainTextEdit *pane = editor->RichTextBox1;
        SourceFiller::finishFilling(pane); // the whole text is searched
        const int selStart = textcontrol::selectionStart(pane);
        // From the caret itself. A repeated search steps past the match it has just selected:
        // downwards by one position; upwards a match must start before the caret, which
        // already leaves that match out.
        const bool downward = gSearchDirection == kSearchDown;
        const int offset = (downward && !gSearchFresh && selStart == gSearchLastStart) ? 1 : 0;
        const int found = searchPosition(pane->toPlainText(), gSearchText, selStart + offset, downward,
                                         gSearchCaseSensitive);
        if (found > 0)
            textcontrol::select(pane, found - 1, int(gSearchText.size()));
        else
            notFound();
        gSearchLastStart = textcontrol::selectionStart(pane);
        searched = pane;
    }
    gSearchFresh = false;
    // The focus goes to the pane in the main window, out of the find dialog, which stays
    // open above it: F3 and typing then act on the text at once.
    if (ui::Shell *shell = ui::shell()) {
        shell->bringToFront();
        shell->activateChildWindow(editor);
    }
    searched->setFocus();
}
