// The main window: a multiple-document frame whose client area holds the editor windows,
// with the menu bar, the toolbar and the status bar that route every command.
#pragma once

#include "ui/FileDialog.h"
#include "ui/Shell.h"

#include <QMainWindow>
#include <array>

class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class frmEditor1;

class frmMain : public QMainWindow, public ui::Shell {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The one main window of the run.
    static frmMain *instance();

    // Shows the window and prepares the global state; false when the program must end.
    bool Form_Load();

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The active child window (also while a top-level dialog has the focus), or null.
    QMdiSubWindow *activeChild() const;
    // The active child window when it is an editor window, or null.
    frmEditor1 *activeEditor() const;

    ui::FileDialog CMDialog1;

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuFind = nullptr;
    QMenu *mnuProject = nullptr;
    QMenu *mnuEnv = nullptr;
    QMenu *mnuRepository = nullptr;
    QMenu *mnuParser = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHelp = nullptr;
    std::array<QAction *, 9> mnuFileItem{};
    std::array<QAction *, 8> mnuEditItem{};
    std::array<QAction *, 2> mnuFindItem{};
    std::array<QAction *, 3> mnuProjectItem{};
    std::array<QAction *, 5> mnuEnvItem{};
    std::array<QAction *, 4> mnuRepositoryItem{};
    std::array<QAction *, 2> mnuParserItem{};
    std::array<QAction *, 1> mnuHelpItem{};
    std::array<QAction *, 3> nmuHelpItem{}; // 1 separator, 2 version information
    QToolBar *Toolbar1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // The toolbar button of a key ("New", "Open", "Save", "Cut", "Copy", "Paste", "Find").
    QAction *toolbarButton(const QString &key) const;
    QString statusText() const;

    // Opening a top-level menu: its status text; File and Edit also re-evaluate their items.
    void mnuFile_Click();
    void mnuEdit_Click();
    void menuOpened(QMenu *menu);

    void mnuFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuFindItem_Click(int index);
    void mnuProjectItem_Click(int index);
    void mnuEnvItem_Click(int index);
    void mnuRepositoryItem_Click(int index);
    void mnuParserItem_Click(int index);
    void mnuHelpItem_Click(int index);
    void nmuHelpItem_Click(int index);
    void Toolbar1_ButtonClick(const QString &key);

    // The check marks of the parser menu from gParser, as reading the settings leaves them.
    void showParserInMenu();

    // The shell the windows below see.
    QWidget *window() override { return this; }
    void bringToFront() override;
    void addChildWindow(QMdiSubWindow *child) override;
    void activateChildWindow(QMdiSubWindow *child) override;
    QMdiSubWindow *activeChildWindow() const override { return activeChild(); }
    QSize clientAreaSize() const override;
    ui::FileDialog &commonDialog() override { return CMDialog1; }
    void setCommandEnabled(ui::ShellCommand command, bool enabled) override;
    void setCommandVisible(ui::ShellCommand command, bool visible) override;
    bool ownsShortcut(const QKeyEvent *event) const override;
    void projectCommand(int index) override { mnuProjectItem_Click(index); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QAction *commandAction(ui::ShellCommand command) const;
    void makeRoomFor(QMdiSubWindow *child);
    void createMenus();
    void createToolbar();
    void rebuildWindowMenu();
    void updateCaption();
    QString caption() const;
    void FileSave();
    void FileSaveAs();
    void Form_QueryUnload();
    bool closeChildWindows();
    void Form_Unload();
    // The commands that start runs, off while an outside program runs and back as they were.
    void holdRunCommands(bool held);

    QMdiArea *m_mdiArea = nullptr;
    bool m_runsHeld = false;
    bool m_runParserAfterRuns = false; // what ﾊﾟｰｻﾞ実行 is to be when the runs end
    QLabel *m_statusPanel = nullptr;
};
