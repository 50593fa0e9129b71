// The main window: a multiple-document frame whose client area holds the editor windows.
#pragma once

#include "ui/FileDialog.h"

#include <QMainWindow>

class QMdiArea;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The one main window of the run.
    static frmMain *instance();

    // Shows the window and prepares the global state; false when the program must end.
    bool Form_Load();

    QMdiArea *mdiArea() const { return m_mdiArea; }
    ui::FileDialog CMDialog1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_QueryUnload();
    bool closeChildWindows();
    void Form_Unload();

    QMdiArea *m_mdiArea = nullptr;
};
