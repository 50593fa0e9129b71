#include "OpenSave.h"

#include "DocumentTable.h"
#include "EditorWindows.h"
#include "common/AnsiFunc.h"
#include "frmEditor1.h"
#include "ui/FileDialog.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>

void OpenFileCommand()
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return;
    ui::FileDialog &dialog = shell->commonDialog();
    // The dialog is shared, so the filter and name of its last use are replaced first.
    dialog.Filter = kTextFileFilter;
    dialog.FileName.clear();
    if (!dialog.ShowOpen())
        return;
    OpenDocument(dialog.FileName);
    for (ui::ShellCommand c : {ui::ShellCommand::ToolbarCut, ui::ShellCommand::ToolbarCopy, ui::ShellCommand::ToolbarPaste})
        shell->setCommandEnabled(c, true);
}

void OpenDocument(const QString &path)
{
    QFile probe(path);
    // Tested before a slot is taken, so an unreadable file leaves no empty window and no busy
    // state.
    if (!probe.open(QIODevice::ReadOnly)) {
        ui::MsgBox(path + QStringLiteral(" ﾌｧｲﾙを開けません。"));
        return;
    }
    ui::setBusy(true);
    // A file already open gets its window brought forward, not a second one. The path must match
    // exactly.
    const qint16 open = FindDocument(path);
    if (open == 0) {
        CreateEditorWindow(AllocDocSlot(), path, true);
    } else if (frmEditor1 *w = editorOf(open)) {
        if (ui::Shell *shell = ui::shell())
            shell->activateChildWindow(w);
        w->raise();
    }
    probe.close();
    ui::setBusy(false);
}

QString AskSaveFileName(const QString &proposal)
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return QString();
    ui::FileDialog &dialog = shell->commonDialog();
    dialog.Filter = kTextFileFilter;
    dialog.FileName = proposal;
    if (!dialog.ShowSave())
        return QString();
    return dialog.FileName;
}

namespace {

WindowSaver &windowSaver()
{
    static WindowSaver saver;
    return saver;
}

} // namespace

void setWindowSaver(WindowSaver saver)
{
    windowSaver() = std::move(saver);
}

bool AskToSaveBeforeClosing(frmEditor1 *window)
{
    const qint16 slot = window->slot();
    if (slot < 1 || std::size_t(slot) >= gDocs.size())
        return true;
    const DocState &doc = gDocs[std::size_t(slot)];
    if (!doc.TextChanged && !doc.ResultChanged)
        return true;
    const QString caption = window->windowTitle();
    const ui::Answer answer =
        ui::MsgBox(caption + QStringLiteral("は変更されています。\n\r変更を保存しますか ?"), ui::Buttons::YesNoCancel,
                   ui::Icon::Exclamation, QStringLiteral("SORVANTA"));
    if (answer == ui::Answer::Cancel)
        return false;
    if (answer == ui::Answer::Yes) {
        const QString target = AnsiLeftB(caption, 4) == QStringLiteral("無題")
                                   ? AskSaveFileName(QStringLiteral("untitled.txt"))
                                   : caption;
        // Closing after a save that failed, or that was never made because the name
        // dialog was cancelled, would drop the edits: the window stays open with them.
        return !target.isEmpty() && windowSaver() && windowSaver()(window, target);
    }
    return true;
}
