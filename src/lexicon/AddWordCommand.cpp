/*
 * Copies the row's cells while the menu is being built, so the command later opens the form with
 * the word as it stood then, whatever the list shows by that time.
 */
#include "AddWordCommand.h"

#include "EntryProposal.h"
#include "analysis/ResultModel.h"
#include "documents/frmEditor1.h"
#include "frmAddWord.h"

#include <QMenu>
#include <QPointer>

namespace {

ResultRow rowOf(const frmEditor1 *editor, int row)
{
    ResultRow cells;
    for (int c = 0; c < ResultModel::kColumns; ++c)
        cells[std::size_t(c)] = editor->ListItems->cell(row, c);
    return cells;
}

} // namespace

void addAddWordCommand(QMenu *menu, frmEditor1 *editor, int row)
{
    // With no row the cells stay empty, which isWordRow refuses, so the command is shown disabled.
    const ResultRow cells = row >= 0 ? rowOf(editor, row) : ResultRow{};
    QAction *add = menu->addAction(QStringLiteral("辞書に登録…"));
    add->setEnabled(isWordRow(cells));
    const QPointer<frmEditor1> target = editor;
    QObject::connect(add, &QAction::triggered, editor, [target, cells] {
        if (target)
            frmAddWord::showFor(target, cells);
    });
}
