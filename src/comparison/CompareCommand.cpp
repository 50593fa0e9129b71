/*
 * Adds a menu entry that opens the comparison for an editor.
 */
#include "CompareCommand.h"

#include "ParserPair.h"
#include "documents/frmEditor1.h"
#include "frmCompare.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"

#include <QMenu>
#include <QPointer>

void addCompareCommand(QMenu *menu, frmEditor1 *editor, int)
{
    QAction *compare = menu->addAction(QStringLiteral("解析結果の比較"));
    compare->setEnabled(ParserPair::hasPrevious(analyzerRoot()));
    // Becomes null if the editor is destroyed, so the handler does not use a dead window.
    const QPointer<frmEditor1> target = editor;
    QObject::connect(compare, &QAction::triggered, editor, [target] {
        if (target)
            frmCompare::compareEditor(target);
    });
}
