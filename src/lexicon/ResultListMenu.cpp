#include "ResultListMenu.h"

#include "comparison/ParserPair.h"
#include "comparison/frmCompare.h"
#include "documents/frmEditor1.h"
#include "settings/Globals.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>

void installResultListMenu(frmEditor1 *editor)
{
    QTableView *list = editor->ListView1;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, editor, [editor, list](const QPoint &at) {
        auto *menu = new QMenu(list);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *compare = menu->addAction(QStringLiteral("解析結果の比較"));
        // Only after a build is there a previous parser to compare with.
        compare->setEnabled(ParserPair::hasPrevious(Globals::resolvePath(Globals::settings().gEnginePath[2])));
        const QPointer<frmEditor1> target = editor;
        QObject::connect(compare, &QAction::triggered, editor, [target] {
            if (target)
                frmCompare::compareEditor(target);
        });
        menu->popup(list->viewport()->mapToGlobal(at));
    });
}
