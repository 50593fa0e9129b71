// A dialog that is a child window of the main window: fixed size, a title and a close box,
// its controls on a client area of the dialog's back colour.
#pragma once

#include "Shell.h"

#include <QMdiSubWindow>
#include <QPointer>

class ChildDialog : public QMdiSubWindow {
    Q_OBJECT
protected:
    ChildDialog(const QString &caption, quint32 backColor);
    QWidget *client() const { return m_client; }

private:
    QWidget *m_client = nullptr;
};

// Shows the one dialog of its kind in the main window, loading it when it is not open.
template <class T> T *showChildDialog(QPointer<T> &open)
{
    ui::Shell *shell = ui::shell();
    if (!open) {
        open = new T;
        // A dialog that placed itself on load keeps that place; the area would otherwise
        // put it where it places new windows.
        const bool placed = open->testAttribute(Qt::WA_Moved);
        const QPoint place = open->pos();
        if (shell)
            shell->addChildWindow(open);
        if (placed)
            open->move(place);
    }
    open->show();
    if (shell)
        shell->activateChildWindow(open);
    return open;
}

namespace ui {

// Shows a new child window of the main window (a comparison, a count, a score) at the top left
// of its client area and within it, however small the main window is, and activates it.
void showChildWindow(QMdiSubWindow *window);

} // namespace ui
