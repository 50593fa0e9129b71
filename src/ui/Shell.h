// What the windows and commands below the main window may ask of it: where child windows
// go, the one common file dialog, the active child window, the main window's menu items and
// toolbar buttons they switch on and off, and its Project commands. The main window is the
// one implementation; nothing below it knows its class, as an MDI child in Qt's MDI example
// knows nothing of its main window.
#pragma once

class QKeyEvent;
class QMdiSubWindow;
class QSize;
class QWidget;

namespace ui {

class FileDialog;

// The main window's items that other windows switch: toolbar buttons by their key, menu
// items by their place.
enum class ShellCommand {
    ToolbarSave,
    ToolbarFind,
    ToolbarCut,
    ToolbarCopy,
    ToolbarPaste,
    MenuFind,      // 検索(&F)
    MenuFindNext,  // 次を検索(&N)
    MenuRunParser, // ﾊﾟｰｻﾞ実行(&P)
};

class Shell {
public:
    virtual ~Shell() = default;

    // The main window itself, owner of the windows that stand apart from it (find dialog,
    // directory chooser).
    virtual QWidget *window() = 0;
    // Brings the main window to the front and gives it the focus.
    virtual void bringToFront() = 0;

    // Child windows inside the main window's client area.
    virtual void addChildWindow(QMdiSubWindow *child) = 0;
    virtual void activateChildWindow(QMdiSubWindow *child) = 0;
    // The active child window (also while a window outside has the focus), or null.
    virtual QMdiSubWindow *activeChildWindow() const = 0;
    virtual QSize clientAreaSize() const = 0;

    // The common file dialog every form shares: set its filter, show it, read its choice.
    virtual FileDialog &commonDialog() = 0;

    virtual void setCommandEnabled(ShellCommand command, bool enabled) = 0;
    virtual void setCommandVisible(ShellCommand command, bool visible) = 0;
    // True when the key is the shortcut of an enabled Edit or Find item, which then takes it
    // before the focused text pane does.
    virtual bool ownsShortcut(const QKeyEvent *event) const = 0;

    // An item of the Project menu, as if chosen (the editor's run button chooses item 2).
    virtual void projectCommand(int index) = 0;
};

// The main window of the run, or null where there is none (a form tried alone).
Shell *shell();
void installShell(Shell *shell);

} // namespace ui
