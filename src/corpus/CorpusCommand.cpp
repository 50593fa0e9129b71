/*
 * Adds two entries to a menu that open the corpus window for an editor, on the frequency page or
 * on the concordance of a row.
 */
#include "CorpusCommand.h"

#include "analysis/ResultModel.h"
#include "documents/frmEditor1.h"
#include "frmCorpus.h"

#include <QMenu>
#include <QPointer>

void addCorpusCommands(QMenu *menu, frmEditor1 *editor, int row)
{
    // A negative row means none; row is copied into the action, so it stays the one the menu was
    // built for.
    const bool analysed = editor->ListItems->rowTotal() > 0;
    const QPointer<frmEditor1> target = editor;
    QAction *frequency = menu->addAction(QStringLiteral("頻度表"));
    frequency->setEnabled(analysed);
    QObject::connect(frequency, &QAction::triggered, editor, [target] {
        if (target)
            frmCorpus::openForEditor(target, frmCorpus::FrequencyPage);
    });
    QAction *hits = menu->addAction(QStringLiteral("用例を表示"));
    hits->setEnabled(analysed && row >= 0);
    QObject::connect(hits, &QAction::triggered, editor, [target, row] {
        if (target)
            frmCorpus::openForEditor(target, frmCorpus::ConcordancePage, row);
    });
}
