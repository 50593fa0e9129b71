#include "OpenSave.h"

#include "DocumentTable.h"
#include "EditorWindows.h"
#include "analysis/SaveResults.h"
#include "app/frmMain.h"
#include "common/AnsiFunc.h"
#include "frmEditor1.h"
#include "ui/Toolkit.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>

void OpenFileCommand()
{
    frmMain *main = frmMain::instance();
    if (!main)
        return;
    main->CMDialog1.Filter = kTextFileFilter;
    main->CMDialog1.FileName.clear();
    if (!main->CMDialog1.ShowOpen())
        return;
    OpenDocument(main->CMDialog1.FileName);
    for (const char *key : {"Cut", "Copy", "Paste"})
        main->toolbarButton(QLatin1String(key))->setEnabled(true);
}

void OpenDocument(const QString &path)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        ui::MsgBox(path + QStringLiteral(" ﾌｧｲﾙを開けません。"));
        return;
    }
    ui::setBusy(true);
    const qint16 open = FindDocument(path);
    if (open == 0) {
        CreateEditorWindow(AllocDocSlot(), path, true);
    } else if (frmEditor1 *w = editorOf(open)) {
        if (frmMain *main = frmMain::instance())
            main->mdiArea()->setActiveSubWindow(w);
        w->raise();
    }
    probe.close();
    ui::setBusy(false);
}

QString AskSaveFileName(const QString &proposal)
{
    frmMain *main = frmMain::instance();
    if (!main)
        return QString();
    main->CMDialog1.Filter = kTextFileFilter;
    main->CMDialog1.FileName = proposal;
    if (!main->CMDialog1.ShowSave())
        return QString();
    return main->CMDialog1.FileName;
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
        return !target.isEmpty() && SaveTextAndResult(window, target);
    }
    return true;
}
