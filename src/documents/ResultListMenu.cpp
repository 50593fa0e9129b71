#include "ResultListMenu.h"

#include "frmEditor1.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <memory>

namespace {

// Opens the menu where the list is asked for one: at the pointer for a click, below the
// current row for the keyboard.
class MenuFilter : public QObject {
public:
    explicit MenuFilter(frmEditor1 *editor) : QObject(editor), m_editor(editor) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_editor && watched == m_editor->ListView1)
            return runShortcut(static_cast<QKeyEvent *>(event));
        if (event->type() != QEvent::ContextMenu || !m_editor)
            return false;
        auto *e = static_cast<QContextMenuEvent *>(event);
        QTableView *list = m_editor->ListView1;
        int row = -1;
        QPoint at;
        if (e->reason() == QContextMenuEvent::Mouse) {
            const QPoint inViewport = watched == list->viewport() ? e->pos() : list->viewport()->mapFrom(list, e->pos());
            const QModelIndex index = list->indexAt(inViewport);
            if (index.isValid()) {
                // A click inside the selection keeps it, to be copied whole.
                if (!list->selectionModel()->isRowSelected(index.row(), QModelIndex()))
                    list->setCurrentIndex(index);
                row = index.row();
            }
            at = e->globalPos();
        } else {
            const QModelIndex index = list->currentIndex();
            row = index.isValid() ? index.row() : -1;
            const QRect r = index.isValid() ? list->visualRect(index) : QRect();
            at = list->viewport()->mapToGlobal(index.isValid() ? r.bottomLeft() : QPoint(0, 0));
        }
        QMenu *menu = resultListMenu(m_editor, row);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
        return true;
    }

private:
    // A key with Ctrl or Alt, or a function key, that is the shortcut of a room's command
    // enabled for the current row runs that command.
    bool runShortcut(QKeyEvent *key)
    {
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        if (!functionKey && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QKeySequence pressed(key->keyCombination());
        const QModelIndex current = m_editor->ListView1->currentIndex();
        // The menu the row would show, so that its commands and their states are the menu's own.
        const std::unique_ptr<QMenu> menu(resultListMenu(m_editor, current.isValid() ? current.row() : -1));
        for (QAction *action : menu->actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
                action->trigger();
                return true;
            }
        return false;
    }

    QPointer<frmEditor1> m_editor;
};

} // namespace

void installResultListMenu(frmEditor1 *editor)
{
    auto *filter = new MenuFilter(editor);
    editor->ListView1->installEventFilter(filter);
    editor->ListView1->viewport()->installEventFilter(filter);
}

namespace {

std::vector<ResultListCommand> &commands()
{
    static std::vector<ResultListCommand> list;
    return list;
}

} // namespace

void setResultListCommands(std::vector<ResultListCommand> list)
{
    commands() = std::move(list);
}

QMenu *resultListMenu(frmEditor1 *editor, int row)
{
    auto *menu = new QMenu(editor->ListView1);
    for (const ResultListCommand &command : commands())
        command(menu, editor, row);
    QAction *copy = menu->addAction(QStringLiteral("コピー"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(editor->ListView1->selectionModel()->hasSelection());
    const QPointer<frmEditor1> target = editor;
    QObject::connect(copy, &QAction::triggered, editor, [target] {
        if (target)
            target->copySelectedRows();
    });
    return menu;
}
