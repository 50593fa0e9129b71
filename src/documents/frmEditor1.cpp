/*
 * Builds an editor window and turns its widgets' signals and events into updates of the shared
 * tables gDocs, gEditors and gCurrentDoc and of the shell's command states. The constructor
 * creates the children hidden, connects them and then filters events of the client area, both
 * panes and the list, so resizes, focus and shortcut keys arrive through eventFilter and the rest
 * through signals. Tag ties the window to its slot: until it is set, slot() gives 0 and the change
 * handlers leave the tables alone. Closing asks first, lets the base class close, and then
 * Form_Unload gives the slot back.
 */
#include "frmEditor1.h"

#include "DocumentTable.h"
#include "EditorWindows.h"
#include "OpenSave.h"
#include "PaneGeometry.h"
#include "RawOutputView.h"
#include "ResultListMenu.h"
#include "SplitterBar.h"
#include "analysis/ResultModel.h"
#include "analysis/SaveFormat.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>

namespace {

constexpr quint32 kBackColor = 0x00C0C0C0;
constexpr quint32 kDraggedBarColor = 0x00404040;

QPlainTextEdit *makePane(QWidget *parent)
{
    auto *pane = new QPlainTextEdit(parent);
    pane->setFont(ui::proportionalGothic(9));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setVisible(false);
    return pane;
}

} // namespace

QColor frmEditor1::backColor()
{
    return ui::vbColor(kBackColor);
}

frmEditor1::frmEditor1(QWidget *parent) : QMdiSubWindow(parent)
{
    // Deletion after an accepted close is deferred to the event loop, so Form_Unload can still use
    // the members once the base class has handled the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("無題"));
    m_client = new QWidget;
    // Without this the client would not paint the Window colour set in its palette below.
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, backColor());
    m_client->setPalette(pal);
    setWidget(m_client);

    // Created back to front: source pane, result pane, result list, bar, buttons.
    RichTextBox1 = makePane(m_client);
    RichTextBox2 = new RawOutputView(m_client);
    RichTextBox2->setFont(ui::proportionalGothic(9));
    RichTextBox2->setVisible(false);
    // A table view keeps nothing per row (a tree view lays out every row it is given), so a
    // list of millions of rows is shown at once; it is dressed as a list in report form.
    ListView1 = new QTableView(m_client);
    ListView1->setFont(ui::proportionalGothic(9));
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->setVisible(false);
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Read from the list's own font, so the font must be set first. With the fixed resize mode all
    // rows share this height and none has to be measured.
    ListView1->verticalHeader()->setDefaultSectionSize(QFontMetrics(ListView1->font()).height() + 4);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListItems = new ResultModel(ListView1);
    ListView1->setModel(ListItems);
    // Needs ListView1 in place, since the menu's filter is installed on the list and its viewport.
    installResultListMenu(this);
    ListView1->setVisible(false);
    Picture1 = new SplitterBar(m_client);
    Picture1->resize(10, ui::twipsToPixels(panes::kBarHeight));
    Picture1->setVisible(false);
    const QString captions[2] = {QStringLiteral("表示切り替え"), QStringLiteral("ﾊﾟｰｻﾞｰ実行")};
    const int tops[2] = {panes::kToggleButtonTop, panes::kRunButtonTop};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(captions[i], m_client);
        b->setGeometry(0, ui::twipsToPixels(tops[i]), ui::twipsToPixels(panes::kButtonWidth),
                       ui::twipsToPixels(panes::kButtonHeight));
        b->setVisible(false);
        // The index is captured by value and picks the action in cmdECommand_Click, so captions,
        // tops and that method must keep the same order: 0 toggles the view, 1 runs the parser.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdECommand_Click(i); });
        cmdECommand[std::size_t(i)] = b;
    }
    cmdECommand[1]->setEnabled(false);

    connect(RichTextBox1, &QPlainTextEdit::textChanged, this, &frmEditor1::RichTextBox1_Change);
    connect(RichTextBox2, &RawOutputView::textChanged, this, &frmEditor1::RichTextBox2_Change);
    connect(ListView1, &QTableView::clicked, this, [this](const QModelIndex &i) { ListView1_ItemClick(i.row()); });
    connect(Picture1, &SplitterBar::pressed, this, &frmEditor1::Picture1_MouseDown);
    connect(Picture1, &SplitterBar::moved, this, &frmEditor1::Picture1_MouseMove);
    connect(Picture1, &SplitterBar::released, this, &frmEditor1::Picture1_MouseUp);
    m_client->installEventFilter(this);
    RichTextBox1->installEventFilter(this);
    RichTextBox2->installEventFilter(this);
    // Qt calls the filter installed last first, so this window sees the list's keys before the
    // menu's filter does. Ctrl+C is therefore handled in eventFilter and does not reach the menu's
    // own コピー shortcut, which would build a whole menu to do the same.
    ListView1->installEventFilter(this);
    Form_Load();
}

qint16 frmEditor1::slot() const
{
    bool ok = false;
    const int s = Tag.toInt(&ok);
    // An empty or non-numeric Tag gives 0, which the change and unload handlers reject with s > 0.
    return ok ? qint16(s) : qint16(0);
}

int frmEditor1::innerWidthTwips() const
{
    return ui::pixelsToTwips(m_client->width());
}

int frmEditor1::innerHeightTwips() const
{
    return ui::pixelsToTwips(m_client->height());
}

void frmEditor1::Form_Load()
{
    if (ui::Shell *shell = ui::shell()) {
        for (ui::ShellCommand c : {ui::ShellCommand::ToolbarSave, ui::ShellCommand::ToolbarFind, ui::ShellCommand::MenuFind,
                                   ui::ShellCommand::MenuFindNext, ui::ShellCommand::MenuRunParser})
            shell->setCommandEnabled(c, true);
    }
    ListView1->setToolTip(QString());
}

void frmEditor1::Form_Activate()
{
    Form_GotFocus();
    ListItems->setSmallIcon(ui::costIcon());
}

void frmEditor1::Form_GotFocus()
{
    // A window that has no slot yet must not overwrite gCurrentDoc with 0.
    if (!Tag.isEmpty())
        gCurrentDoc = slot();
}

void frmEditor1::Form_Resize()
{
    if (Tag.isEmpty())
        return;
    const qint16 s = slot();
    // Resizes also arrive while the window is still being set up; the layout is left alone until
    // the slot's LayoutReady is set.
    if (std::size_t(s) < gDocs.size() && gDocs[std::size_t(s)].LayoutReady)
        LayoutEditorWindow(s);
}

void frmEditor1::RichTextBox1_Change()
{
    const qint16 s = slot();
    if (s > 0 && std::size_t(s) < gDocs.size())
        gDocs[std::size_t(s)].TextChanged = true;
    if (ui::Shell *shell = ui::shell()) {
        const bool hasText = !RichTextBox1->document()->isEmpty();
        shell->setCommandEnabled(ui::ShellCommand::ToolbarFind, hasText);
        shell->setCommandEnabled(ui::ShellCommand::MenuFind, hasText);
    }
    allowRunButton(this);
}

void frmEditor1::RichTextBox2_Change()
{
    const qint16 s = slot();
    if (s > 0 && std::size_t(s) < gDocs.size())
        gDocs[std::size_t(s)].ResultChanged = true;
}

void frmEditor1::ListView1_ItemClick(int row)
{
    ListView1->setToolTip(ListItems->cell(row, 0));
}

void frmEditor1::cmdECommand_Click(int index)
{
    if (index == 0) {
        // The second line reads the state the first has just set, so the order matters. With the
        // list shown, the raw pane appears and the list is then hidden; with the list hidden, the
        // raw pane is hidden and the list appears.
        RichTextBox2->setVisible(ListView1->isVisible());
        ListView1->setVisible(!RichTextBox2->isVisible());
    } else if (index == 1) {
        if (ui::Shell *shell = ui::shell())
            shell->projectCommand(2);
    }
}

void frmEditor1::Picture1_MouseDown()
{
    // The three bar handlers act on the window gCurrentDoc names, not on this one, so gCurrentDoc
    // must already name the window whose bar is used.
    frmEditor1 *w = editorOf(gCurrentDoc);
    if (!w)
        return;
    w->Picture1->setColor(ui::vbColor(kDraggedBarColor));
    w->client()->setCursor(Qt::SplitVCursor);
    gSplitterDragging = true;
}

void frmEditor1::Picture1_MouseMove(int yTwips)
{
    frmEditor1 *w = editorOf(gCurrentDoc);
    if (!w)
        return;
    w->client()->setCursor(Qt::SplitVCursor);
    if (gSplitterDragging) {
        // The bar's place is kept in pixels while dragStep works in twips, so it is converted on
        // the way in and back again for the move. Only the bar moves during a drag; the panes wait
        // for the release.
        const int top = w->Picture1->y() * ui::kTwipsPerPixel;
        const int moved = panes::dragStep(top, yTwips, w->innerHeightTwips());
        if (moved != top)
            w->Picture1->move(0, ui::twipsToPixels(moved));
    }
    w->client()->unsetCursor();
}

void frmEditor1::Picture1_MouseUp()
{
    frmEditor1 *w = editorOf(gCurrentDoc);
    // A release with no drag under way must not lay the panes out again.
    if (!w || !gSplitterDragging)
        return;
    ApplySplitterPosition(gCurrentDoc, w->Picture1->y() * ui::kTwipsPerPixel);
    w->Picture1->setColor(backColor());
    gSplitterDragging = false;
    w->client()->unsetCursor();
}

bool frmEditor1::Form_QueryUnload()
{
    return AskToSaveBeforeClosing(this);
}

void frmEditor1::closeEvent(QCloseEvent *event)
{
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    // The base class must run first: it passes the activation on, which Form_Unload relies on when
    // it asks for the active editor.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        Form_Unload();
}

void frmEditor1::Form_Unload()
{
    // A second close can arrive before the deferred deletion. By then the slot may belong to
    // another window, whose flags must not be reset.
    if (m_unloaded)
        return;
    m_unloaded = true;
    const qint16 s = slot();
    if (s > 0 && std::size_t(s) < gDocs.size()) {
        // The window is going away: a New right after this must make a window of its own.
        if (gEditors[std::size_t(s)] == this)
            gEditors[std::size_t(s)] = nullptr;
        gDocs[std::size_t(s)].Free = true;
        gDocs[std::size_t(s)].TextChanged = false;
        gDocs[std::size_t(s)].ResultChanged = false;
    }
    ui::Shell *shell = ui::shell();
    if (!shell)
        return;
    // The toolbar's Find follows the editor that is active now: the area has already handed
    // the activation on when the closing window was the active one.
    frmEditor1 *active = activeEditorWindow();
    const bool activeHasText = active && active != this && !active->RichTextBox1->document()->isEmpty();
    shell->setCommandEnabled(ui::ShellCommand::ToolbarFind, activeHasText);
    // Asked only after the slot is marked Free above. ToolbarFind is absent from the list because
    // it has just been set.
    if (!AnyDocOpen()) {
        for (ui::ShellCommand c : {ui::ShellCommand::ToolbarCut, ui::ShellCommand::ToolbarCopy, ui::ShellCommand::MenuFind,
                                   ui::ShellCommand::MenuFindNext, ui::ShellCommand::MenuRunParser})
            shell->setCommandEnabled(c, false);
    }
}

void frmEditor1::copySelectedRows()
{
    // A corpus's millions of rows would take the clipboard seconds and gigabytes: those go to
    // a file through the save instead.
    constexpr qint64 kMostCopiedRows = 1000000;
    QList<std::pair<int, int>> ranges;
    qint64 rows = 0;
    for (const QItemSelectionRange &r : ListView1->selectionModel()->selection()) {
        ranges.append({r.top(), r.bottom()});
        // Both ends of a range are inclusive: rows 3 to 5 count as 5 - 3 + 1 = 3. Several ranges
        // occur when separate rows are picked with Ctrl.
        rows += r.bottom() - r.top() + 1;
    }
    if (ranges.isEmpty())
        return;
    // Checked before any text is built, so a refused selection costs only the count. Exactly
    // 1000000 rows are still copied, and on refusal the clipboard keeps what it held.
    if (rows > kMostCopiedRows) {
        ui::MsgBox(QStringLiteral("選んだ行が多すぎるため（%1 行）、コピーしませんでした。コピーできるのは %2 行までです。"
                                  "すべての行は名前を付けて保存で結果ﾌｧｲﾙに書き出せます。")
                       .arg(rows)
                       .arg(kMostCopiedRows),
                   ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    QGuiApplication::clipboard()->setText(copiedRowsText(*ListItems, ranges));
}

bool frmEditor1::eventFilter(QObject *watched, QEvent *event)
{
    // The client is watched rather than the window itself because the layout measures the client's
    // inner size, without the frame.
    if (watched == m_client && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if (event->type() == QEvent::ShortcutOverride && (watched == RichTextBox1 || watched == RichTextBox2)) {
        // The main window's enabled Edit and Find items take their keys before the pane does;
        // with the item disabled the pane handles the key itself.
        ui::Shell *shell = ui::shell();
        if (shell && shell->ownsShortcut(static_cast<QKeyEvent *>(event))) {
            // An accepted ShortcutOverride would reach the pane as an ordinary key press. Ignoring
            // it and stopping it here keeps the pane from claiming the key, so the main window's
            // shortcut fires.
            event->ignore();
            return true;
        }
    } else if (watched == ListView1 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
               static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        // Ctrl+C in the list copies its rows, whatever the main window's Copy item says.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            copySelectedRows();
        return true;
    } else if (event->type() == QEvent::FocusIn && (watched == RichTextBox1 || watched == RichTextBox2)) {
        Form_GotFocus();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
