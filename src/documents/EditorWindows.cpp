#include "EditorWindows.h"

#include "DocumentTable.h"
#include "PaneGeometry.h"
#include "RawOutputView.h"
#include "SourceText.h"
#include "SplitterBar.h"
#include "frmEditor1.h"
#include "ui/Shell.h"
#include "ui/Units.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

QWidget *paneWidget(frmEditor1 *w, panes::Pane pane)
{
    switch (pane) {
    case panes::Pane::Source: return w->RichTextBox1;
    case panes::Pane::Bar: return w->Picture1;
    case panes::Pane::ResultPane: return w->RichTextBox2;
    case panes::Pane::ResultList: return w->ListView1;
    }
    return nullptr;
}

void place(QWidget *widget, const panes::Rect &r)
{
    widget->setGeometry(ui::twipsToPixels(r.left), ui::twipsToPixels(r.top), ui::twipsToPixels(r.width),
                        ui::twipsToPixels(r.height));
}

// Applies placements in order; false at the first that cannot be made.
bool applyPlacements(frmEditor1 *w, const std::vector<panes::Placement> &placements)
{
    for (const panes::Placement &p : placements) {
        if (!panes::placeable(p.rect))
            return false;
        QWidget *widget = paneWidget(w, p.pane);
        place(widget, p.rect);
        if (p.show)
            widget->setVisible(true);
    }
    return true;
}

} // namespace

frmEditor1 *activeEditorWindow()
{
    ui::Shell *shell = ui::shell();
    return shell ? qobject_cast<frmEditor1 *>(shell->activeChildWindow()) : nullptr;
}

frmEditor1 *editorOf(qint16 slot)
{
    if (slot < 1 || std::size_t(slot) >= gEditors.size())
        return nullptr;
    return gEditors[std::size_t(slot)].data();
}

namespace {
bool s_runButtonsHeld = false;
// On a held run button: whether it comes back on when the runs end.
const char *const kOnAfterRuns = "onAfterRuns";
} // namespace

void holdRunButtons(bool held)
{
    s_runButtonsHeld = held;
    for (const auto &editor : gEditors) {
        if (!editor)
            continue;
        QPushButton *run = editor->cmdECommand[1];
        if (held) {
            run->setProperty(kOnAfterRuns, run->isEnabled());
            run->setEnabled(false);
        } else {
            if (run->property(kOnAfterRuns).isValid())
                run->setEnabled(run->property(kOnAfterRuns).toBool());
            run->setProperty(kOnAfterRuns, QVariant());
        }
    }
}

void allowRunButton(frmEditor1 *w)
{
    if (s_runButtonsHeld)
        w->cmdECommand[1]->setProperty(kOnAfterRuns, true);
    else
        w->cmdECommand[1]->setEnabled(true);
}

void NewDocument()
{
    const qint16 slot = AllocDocSlot();
    CreateEditorWindow(slot, UntitledCaption(slot), false);
    if (ui::Shell *shell = ui::shell()) {
        for (ui::ShellCommand c : {ui::ShellCommand::ToolbarCut, ui::ShellCommand::ToolbarCopy, ui::ShellCommand::ToolbarPaste})
            shell->setCommandVisible(c, true);
    }
}

void CreateEditorWindow(qint16 slot, const QString &caption, bool load)
{
    ui::Shell *shell = ui::shell();
    // 1. A window of its own (a closed window of a reused slot is made anew).
    frmEditor1 *w = editorOf(slot);
    if (!w) {
        w = new frmEditor1;
        gEditors[std::size_t(slot)] = w;
        if (shell)
            shell->addChildWindow(w);
    }
    // 2. to 4.
    w->Picture1->setColor(frmEditor1::backColor());
    w->Tag = QString::number(slot);
    w->setWindowTitle(caption);
    // 5. to 7.
    if (shell) {
        w->setGeometry(QRect(QPoint(0, 0), shell->clientAreaSize()));
        w->show();
        shell->activateChildWindow(w);
    }
    w->raise();
    w->showMaximized();
    const int W = w->innerWidthTwips();
    const int H = w->innerHeightTwips();
    const int paneWidth = W - panes::kButtonColumnWidth;
    const int half = H / 2;
    // 8.
    if (panes::placeable({0, 0, paneWidth, half}))
        place(w->RichTextBox1, {0, 0, paneWidth, half});
    // 9. The load is a change of the source text (it enables the run button), after which
    //    the fresh document counts as unchanged.
    if (load) {
        loadSourceText(w, caption);
        gDocs[std::size_t(slot)].TextChanged = false;
    }
    // 10. to 13.
    w->RichTextBox1->setVisible(true);
    if (panes::placeable({0, half, paneWidth, panes::kBarHeight})) {
        place(w->Picture1, {0, w->RichTextBox1->height() * ui::kTwipsPerPixel, paneWidth, panes::kBarHeight});
        w->Picture1->setVisible(true);
    }
    const panes::Rect lower{0, half + panes::kBarHeight, paneWidth, half - panes::kBarHeight};
    if (panes::placeable(lower)) {
        place(w->RichTextBox2, lower);
        w->RichTextBox2->setVisible(true);
        place(w->ListView1, lower);
    }
    // 14. to 17.
    SetupResultColumns(slot);
    PlaceEditorButtons(slot);
    gDocs[std::size_t(slot)].FileName = caption;
    gDocs[std::size_t(slot)].LayoutReady = true;
    // The focus goes into the new window. Activated while its panes were still hidden, it
    // holds no focus of its own yet; a main window that is inactive at this moment (a file
    // dialog has just closed) would, when activated again, give the focus back to the
    // previous window's pane, and that window would become the active one again.
    w->RichTextBox1->setFocus();
}

void SetupResultColumns(qint16 slot)
{
    frmEditor1 *w = editorOf(slot);
    if (!w)
        return;
    QHeaderView *header = w->ListView1->horizontalHeader();
    header->setVisible(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    const int sixth = w->ListView1->width() / 6;
    for (int c = 0; c < 5; ++c)
        w->ListView1->setColumnWidth(c, sixth);
}

void PlaceEditorButtons(qint16 slot)
{
    frmEditor1 *w = editorOf(slot);
    if (!w)
        return;
    const int W = w->innerWidthTwips();
    for (QPushButton *b : w->cmdECommand) {
        const int width = b->width() * ui::kTwipsPerPixel;
        b->move(ui::twipsToPixels(panes::buttonLeft(W, width)), b->y());
        b->setVisible(true);
    }
}

void LayoutEditorWindow(qint16 slot)
{
    frmEditor1 *w = editorOf(slot);
    if (!w)
        return;
    w->Picture1->setColor(frmEditor1::backColor());
    if (!applyPlacements(w, panes::resizeLayout(w->innerWidthTwips(), w->innerHeightTwips())))
        return;
    PlaceEditorButtons(slot);
}

void ApplySplitterPosition(qint16 slot, int top)
{
    frmEditor1 *w = editorOf(slot);
    if (!w)
        return;
    applyPlacements(w, panes::splitterLayout(w->innerWidthTwips(), w->innerHeightTwips(), top));
}
