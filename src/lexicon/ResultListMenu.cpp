/*
 * Gives an editor's result list its context menu. One event filter on the list and its viewport
 * turns a mouse click or the context-menu key into a row number and a screen position, and
 * resultListMenu builds the commands for that row. The triggered actions run later, so they hold
 * guarded pointers and a copy of the row and do not read the list again.
 */
#include "ResultListMenu.h"

#include "EntryProposal.h"
#include "analysis/ResultModel.h"
#include "comparison/ParserPair.h"
#include "comparison/frmCompare.h"
#include "documents/frmEditor1.h"
#include "frmAddWord.h"
#include "settings/Globals.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

// Copies the cells, so the menu works on the row as it was when opened, even if the list is
// refilled meanwhile. The row must be 0 or more; resultListMenu passes no other.
ResultRow rowOf(const frmEditor1 *editor, int row)
{
    ResultRow cells;
    for (int c = 0; c < ResultModel::kColumns; ++c)
        cells[std::size_t(c)] = editor->ListItems->cell(row, c);
    return cells;
}

// Opens the menu where the list is asked for one: at the pointer for a click, below the
// current row for the keyboard.
class MenuFilter : public QObject {
public:
    explicit MenuFilter(frmEditor1 *editor) : QObject(editor), m_editor(editor) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu || !m_editor)
            return false;
        auto *e = static_cast<QContextMenuEvent *>(event);
        QTableView *list = m_editor->ListView1;
        int row = -1;
        QPoint at;
        if (e->reason() == QContextMenuEvent::Mouse) {
            // The filter sits on two widgets, so the position may be in either one's coordinates,
            // while indexAt expects the viewport's. Under a header 25 pixels high, y 30 in the
            // list is y 5 in the viewport.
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
            // With no current row the menu opens at the viewport's top left corner, and the row
            // stays -1.
            const QRect r = index.isValid() ? list->visualRect(index) : QRect();
            at = list->viewport()->mapToGlobal(index.isValid() ? r.bottomLeft() : QPoint(0, 0));
        }
        QMenu *menu = resultListMenu(m_editor, row);
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
        return true;
    }

private:
    QPointer<frmEditor1> m_editor;
};

} // namespace

void installResultListMenu(frmEditor1 *editor)
{
    auto *filter = new MenuFilter(editor);
    editor->ListView1->installEventFilter(filter);
    editor->ListView1->viewport()->installEventFilter(filter);
}

QMenu *resultListMenu(frmEditor1 *editor, int row)
{
    auto *menu = new QMenu(editor->ListView1);
    // Row -1 gives empty cells, which isWordRow then judges like any others.
    const ResultRow cells = row >= 0 ? rowOf(editor, row) : ResultRow{};
    QAction *add = menu->addAction(QStringLiteral("辞書に登録…"));
    add->setEnabled(isWordRow(cells));
    const QPointer<frmEditor1> target = editor;
    QObject::connect(add, &QAction::triggered, editor, [target, cells] {
        if (target)
            frmAddWord::showFor(target, cells);
    });
    QAction *copy = menu->addAction(QStringLiteral("コピー"));
    copy->setShortcut(QKeySequence::Copy);
    // Depends on the selection, not on the row. The filter makes a clicked row current before it
    // calls this function, so that has already taken effect here.
    copy->setEnabled(editor->ListView1->selectionModel()->hasSelection());
    QObject::connect(copy, &QAction::triggered, editor, [target] {
        if (target)
            target->copySelectedRows();
    });
    QAction *compare = menu->addAction(QStringLiteral("解析結果の比較"));
    // Only after a build is there a previous parser to compare with.
    compare->setEnabled(ParserPair::hasPrevious(Globals::resolvePath(Globals::settings().gEnginePath[2])));
    QObject::connect(compare, &QAction::triggered, editor, [target] {
        if (target)
            frmCompare::compareEditor(target);
    });
    return menu;
}
