// A main window started in a temporary application folder, with the scripted toolkit, for
// tests that drive the real widgets offscreen.
#pragma once

#include "ScriptedToolkit.h"
#include "TestFolder.h"
#include "Widgets.h"
#include "analysis/ResultModel.h"
#include "app/frmMain.h"
#include "documents/DocumentTable.h"
#include "documents/EditorWindows.h"
#include "documents/RawOutputView.h"
#include "documents/frmEditor1.h"
#include "settings/Globals.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

class Workbench {
public:
    Workbench() : main(std::make_unique<frmMain>())
    {
        main->Form_Load();
        QApplication::processEvents();
    }
    ~Workbench()
    {
        main.reset();
        QApplication::processEvents();
    }

    // New from the File menu; the window it made.
    frmEditor1 *newDocument()
    {
        main->mnuFileItem_Click(0);
        QApplication::processEvents();
        return main->activeEditor();
    }
    // A new window with `text` analysed by the current parser.
    frmEditor1 *analysed(const QString &text)
    {
        frmEditor1 *w = newDocument();
        w->RichTextBox1->setPlainText(text);
        w->cmdECommand[1]->click();
        return w;
    }
    // The analyzer root to use, with its trailing separator, and the cbf in its bin/.
    static void useRoot(const QString &root)
    {
        Settings &s = Globals::settings();
        s.gEnginePath[0] = root + QStringLiteral("bin/cbf");
        s.gEnginePath[2] = root;
    }
    void closeSlot(qint16 slot)
    {
        if (frmEditor1 *w = editorOf(slot))
            w->close();
        closeDeferred();
    }
    QStringList openCaptions() const
    {
        QStringList captions;
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            captions << w->windowTitle();
        captions.sort();
        return captions;
    }

    TestFolder folder; // before the window: it is the application folder while it lives
    ScriptedToolkit ui;
    std::unique_ptr<frmMain> main;
};

// The result list's context menu opened on a row by a right click or, with `keyboard`, by the
// menu key on the current row; a row of -1 clicks below the rows.
inline QMenu *openListMenu(frmEditor1 *w, int row, bool keyboard = false)
{
    QTableView *list = w->ListView1;
    list->resize(600, 300);
    QApplication::processEvents();
    if (keyboard) {
        list->setCurrentIndex(w->ListItems->index(row, 0));
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
        QApplication::sendEvent(list, &key);
    } else {
        if (row >= 0)
            list->scrollTo(w->ListItems->index(row, 0));
        const QRect cell = row >= 0 ? list->visualRect(w->ListItems->index(row, 0))
                                    : QRect(list->visualRect(w->ListItems->index(w->ListItems->rowCount() - 1, 0))
                                                .bottomLeft() + QPoint(2, 20), QSize(1, 1));
        QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &click);
    }
    const QList<QMenu *> menus = list->findChildren<QMenu *>();
    return menus.isEmpty() ? nullptr : menus.constLast();
}

// The command `text` of the list's context menu opened by a right click on a row.
inline QAction *listCommand(frmEditor1 *w, int row, const QString &text)
{
    if (QMenu *menu = openListMenu(w, row))
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}
