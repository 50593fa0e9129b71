// A main window started in a temporary application folder, with the scripted toolkit, for
// tests that drive the real widgets offscreen.
#pragma once

#include "ScriptedToolkit.h"
#include "TestFolder.h"
#include "Widgets.h"
#include "app/frmMain.h"
#include "documents/DocumentTable.h"
#include "documents/EditorWindows.h"
#include "documents/RawOutputView.h"
#include "documents/frmEditor1.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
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
