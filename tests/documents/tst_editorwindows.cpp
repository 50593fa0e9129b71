// The document table and the editor windows inside the main window: slots, captions, change
// flags, the main window's item states, the pane layout and the splitter drag.
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "documents/SplitterBar.h"
#include "settings/Globals.h"
#include "ui/Units.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QTableView>

// Qt Test runs these private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name. The tables gDocs and gEditors, gCurrentDoc and the settings
// are globals, so each test sets up a main window of its own and counts slots from an empty table.
class tst_EditorWindows : public QObject {
    Q_OBJECT
private slots:
    void slotsAreAllocatedAndReused_data();
    void slotsAreAllocatedAndReused();
    void growthKeepsEarlierWindowsWorking();
    void findDocumentIsExact();
    void openedWindowIsTheActiveOne_data();
    void openedWindowIsTheActiveOne();
    void changeFlags();
    void itemStatesFollowTheWindows();
    void fileMenuFollowsTheActiveChild();
    void editMenuFollowsTheFocusedControl();
    void togglesSwitchesAndStatusTexts();
    void parserMenuFollowsTheSettingsFile();
    void windowMenuListsTheChildren();
    void captionFollowsTheActiveWindow();
    void exitBringsTheWindowAskedAboutToTheFront();
    void toggleViewShowsOneOfTheTwo();
    void creationLaysOutThePanes();
    void splitterDragAndDrop();
    void narrowWindowStopsTheLayoutQuietly();
};

// Each row: a sequence of "N" (New) and "Cs" (close slot s), the captions left open and the
// upper bound of the table.
void tst_EditorWindows::slotsAreAllocatedAndReused_data()
{
    // Column names and types must match the QFETCH calls of the test, since rows are looked up by
    // name at run time.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<int>("upper");
    QTest::newRow("first New takes slot 1") << "N" << QStringList{"無題：1"} << 1;
    QTest::newRow("second New grows the table") << "N N" << QStringList{"無題：1", "無題：2"} << 2;
    // Closing slot 1 leaves a gap that the third New fills, so the upper bound stays at 2.
    QTest::newRow("closed slot 1 is reused") << "N N C1 N" << QStringList{"無題：1", "無題：2"} << 2;
    // Slots 2 and 3 are both free at the last step; taking 2 shows that the lowest number wins,
    // not the one closed first. The upper bound stays 3 because closing does not shrink the table.
    QTest::newRow("lowest free slot first") << "N N N C3 C2 N" << QStringList{"無題：1", "無題：2"} << 3;
    // The third New refills slot 1; the fourth finds slots 1 and 2 in use and adds slot 3.
    QTest::newRow("growth by one when all are in use") << "N N C1 N N" << QStringList{"無題：1", "無題：2", "無題：3"} << 3;
    QTest::newRow("all closed") << "N N C1 C2" << QStringList{} << 2;
}

void tst_EditorWindows::slotsAreAllocatedAndReused()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, open);
    QFETCH(int, upper);
    Workbench wb;
    // The tables outlive a Workbench, so this makes sure no document of the previous row is still
    // open.
    QVERIFY(!AnyDocOpen());
    // Steps must be parted by exactly one space: split keeps empty parts, and an empty step would
    // go to the close branch as slot 0. For "C2", mid(1) gives "2".
    for (const QString &step : steps.split(u' ')) {
        if (step == QLatin1String("N"))
            wb.newDocument();
        else
            wb.closeSlot(qint16(step.mid(1).toInt()));
    }
    QCOMPARE(wb.openCaptions(), open);
    // Index 0 is no document slot, so the upper bound is the size less one. FindDocument can
    // therefore return 0 for "not found".
    QCOMPARE(int(gDocs.size()) - 1, upper);
    QCOMPARE(gEditors.size(), gDocs.size());
    QCOMPARE(AnyDocOpen(), !open.isEmpty());
    // A free record and a null editor pointer must go together in every slot. The Tag of a live
    // window holds its slot number as decimal text.
    for (std::size_t s = 1; s < gDocs.size(); ++s) {
        QCOMPARE(gDocs[s].Free, gEditors[s].isNull());
        if (gEditors[s])
            QCOMPARE(gEditors[s]->Tag, QString::number(s));
    }
}

// Adding slots enlarges both tables while older windows are open; those windows must still reach
// their own records afterwards.
void tst_EditorWindows::growthKeepsEarlierWindowsWorking()
{
    Workbench wb;
    frmEditor1 *first = wb.newDocument();
    wb.newDocument();
    wb.newDocument();
    QCOMPARE(editorOf(1), first);
    QVERIFY(!gDocs[1].TextChanged);
    // The edit goes through the first window's change handling after the table has grown twice.
    // The flag has to land in record 1 and leave its neighbour alone.
    first->RichTextBox1->insertPlainText(QStringLiteral("まだ動く"));
    QVERIFY(gDocs[1].TextChanged);
    QVERIFY(!gDocs[2].TextChanged);
}

void tst_EditorWindows::findDocumentIsExact()
{
    Workbench wb;
    const QString path = wb.folder.file("Text.txt");
    wb.folder.write("Text.txt", toShiftJis(u"本文\r\n"));
    // The slot is reserved first because the window is created for a given slot number; the same
    // number is what FindDocument must return.
    const qint16 slot = AllocDocSlot();
    CreateEditorWindow(slot, path, true);
    QCOMPARE(FindDocument(path), slot);
    // A name differing only in case, or by one trailing space, is another document, even where the
    // file system would treat the two as the same.
    QCOMPARE(FindDocument(wb.folder.file("text.txt")), qint16(0));
    QCOMPARE(FindDocument(path + QLatin1Char(' ')), qint16(0));
    wb.closeSlot(slot);
    QCOMPARE(gDocs[std::size_t(slot)].FileName, path); // kept by the freed slot
    // Since the freed record still holds the path, the lookup has to skip free slots; otherwise
    // opening the file again would lead to a window that no longer exists.
    QCOMPARE(FindDocument(path), qint16(0));
}

void tst_EditorWindows::openedWindowIsTheActiveOne_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("File menu") << false;
    QTest::newRow("toolbar") << true;
}

// The open dialog leaves the main window inactive while the new window is made; when the
// main window is activated again, the new window must stay the active one in front.
void tst_EditorWindows::openedWindowIsTheActiveOne()
{
    QFETCH(bool, toolbar);
    Workbench wb;
    wb.folder.write("A.txt", "first\r\n");
    wb.folder.write("B.txt", "second\r\n");
    // Must be set before the first open, so that the scripted dialogs take the activation away
    // from the main window as real ones do.
    wb.ui.dialogsTakeActivation = true;
    QApplication::setActiveWindow(wb.main.get());
    // Queues the path for the dialog to hand back, then opens by the route of the current row.
    // Activating the main window and running the events afterwards lets any late activation change
    // happen before the checks.
    auto open = [&](const char *name) {
        wb.ui.files << wb.folder.file(QLatin1String(name));
        if (toolbar)
            wb.main->Toolbar1_ButtonClick(QStringLiteral("Open"));
        else
            wb.main->mnuFileItem_Click(1);
        QApplication::setActiveWindow(wb.main.get());
        QApplication::processEvents();
    };
    open("A.txt");
    open("B.txt");
    frmEditor1 *b = editorOf(FindDocument(wb.folder.file("B.txt")));
    QVERIFY(b);
    QCOMPARE(wb.main->activeEditor(), b);
    QCOMPARE(gCurrentDoc, b->slot());
    // StackingOrder lists the windows from bottom to top, so the last one is in front.
    QCOMPARE(wb.main->mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast(), b);
    QCOMPARE(QApplication::focusWidget(), b->RichTextBox1);

    open("A.txt"); // already open: its window comes to the front and stays there
    frmEditor1 *a = editorOf(FindDocument(wb.folder.file("A.txt")));
    QCOMPARE(wb.main->activeEditor(), a);
    QCOMPARE(gCurrentDoc, a->slot());
    QCOMPARE(wb.main->mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast(), a);
}

// Follows the two flags of a record through loading, editing, closing and reuse of the slot. The
// run button is checked alongside because it reacts to the load while TextChanged does not stay
// set.
void tst_EditorWindows::changeFlags()
{
    Workbench wb;
    wb.folder.write("Load.txt", toShiftJis(u"一行目\r\n二行目\r\n"));
    const qint16 slot = AllocDocSlot();
    CreateEditorWindow(slot, wb.folder.file("Load.txt"), true);
    frmEditor1 *w = editorOf(slot);
    // Loading decodes Shift_JIS, and the pane reports each CR LF pair as a single line feed.
    QCOMPARE(w->RichTextBox1->toPlainText(), QStringLiteral("一行目\n二行目\n"));
    QVERIFY(!gDocs[std::size_t(slot)].TextChanged);  // a fresh document is unchanged
    QVERIFY(w->cmdECommand[1]->isEnabled());          // but the load enabled the run button
    QVERIFY(!gDocs[std::size_t(slot)].ResultChanged);
    // The result pane has its own flag, separate from the one for the text above it.
    w->RichTextBox2->setPlainText(QStringLiteral("結果"));
    QVERIFY(gDocs[std::size_t(slot)].ResultChanged);
    w->RichTextBox1->insertPlainText(QStringLiteral("x"));
    QVERIFY(gDocs[std::size_t(slot)].TextChanged);

    // A new untitled window: the run button waits for the first change.
    frmEditor1 *fresh = wb.newDocument();
    QVERIFY(!fresh->cmdECommand[1]->isEnabled());
    fresh->RichTextBox1->insertPlainText(QStringLiteral("a"));
    QVERIFY(fresh->cmdECommand[1]->isEnabled());

    // A reused slot starts unchanged although its last document was closed with changes.
    const qint16 used = fresh->slot();
    wb.ui.answers << ui::Answer::No; // close without saving
    wb.closeSlot(used);
    // Both flags are already clear once the slot is freed, and the check after the reuse shows
    // that creating the window does not set them again.
    QVERIFY(!gDocs[std::size_t(used)].TextChanged && !gDocs[std::size_t(used)].ResultChanged);
    frmEditor1 *again = wb.newDocument();
    QCOMPARE(again->slot(), used);
    QVERIFY(!gDocs[std::size_t(used)].TextChanged && !gDocs[std::size_t(used)].ResultChanged);
}

// Walks the items through no window, one window, several windows and none again. The menu's Find
// and the toolbar's Find are compared separately because they do not always agree.
void tst_EditorWindows::itemStatesFollowTheWindows()
{
    Workbench wb;
    frmMain &m = *wb.main;
    // Order of the list: Find, Find Next, project item 2, then the toolbar's Save and Find.
    auto states = [&] {
        return QList<bool>{m.mnuFindItem[0]->isEnabled(), m.mnuFindItem[1]->isEnabled(),
                           m.mnuProjectItem[2]->isEnabled(), m.toolbarButton("Save")->isEnabled(),
                           m.toolbarButton("Find")->isEnabled()};
    };
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));
    QVERIFY(m.toolbarButton("New")->isEnabled() && m.toolbarButton("Paste")->isEnabled());

    frmEditor1 *one = wb.newDocument();
    // Find is on for a new window although its text is still empty. It goes off only when an edit
    // leaves the text empty, so the next lines insert a letter before clearing.
    QCOMPARE(states(), (QList<bool>{true, true, true, true, true}));
    one->RichTextBox1->insertPlainText(QStringLiteral("a"));
    one->RichTextBox1->clear(); // empty text: Find (menu and toolbar) off, Find Next stays
    QCOMPARE(states(), (QList<bool>{false, true, true, true, false}));
    one->RichTextBox1->insertPlainText(QStringLiteral("b"));
    QCOMPARE(states(), (QList<bool>{true, true, true, true, true}));

    wb.newDocument();
    // Switched on by hand, so the checks below can tell a close that leaves Cut alone from the
    // last close, which turns it off.
    m.toolbarButton("Cut")->setEnabled(true);
    wb.closeSlot(2); // after a close the toolbar's Find follows the editor now active, with text
    QCOMPARE(wb.main->activeEditor(), one);
    QCOMPARE(states(), (QList<bool>{true, true, true, true, true}));
    QVERIFY(m.toolbarButton("Cut")->isEnabled());
    // Slot 2 was freed above, so this window takes it; the later closeSlot(2) refers to this one.
    frmEditor1 *empty = wb.newDocument();
    wb.ui.answers << ui::Answer::No; // its text is dropped
    wb.closeSlot(1); // another window closes: Find follows the active editor, which is empty
    QCOMPARE(wb.main->activeEditor(), empty);
    // Only the toolbar's Find goes off here. The menu's Find keeps its state, as closing a window
    // does not recompute it from the text.
    QCOMPARE(states(), (QList<bool>{true, true, true, true, false}));
    QVERIFY(m.toolbarButton("Cut")->isEnabled());
    wb.closeSlot(2); // the last close turns off the rest
    // The toolbar's Save keeps its state even after the last close.
    QCOMPARE(states(), (QList<bool>{false, false, false, true, false}));
    QVERIFY(!m.toolbarButton("Cut")->isEnabled() && !m.toolbarButton("Copy")->isEnabled());
}

void tst_EditorWindows::fileMenuFollowsTheActiveChild()
{
    Workbench wb;
    frmMain &m = *wb.main;
    auto saveItems = [&] {
        return QList<bool>{m.mnuFileItem[2]->isEnabled(), m.mnuFileItem[3]->isEnabled(),
                           m.mnuFileItem[5]->isEnabled(), m.mnuFileItem[7]->isEnabled()};
    };
    // The items are worked out when the menu opens, so menuOpened has to be called again after
    // each change of the active child before they are read.
    m.menuOpened(m.mnuFile);
    QCOMPARE(saveItems(), (QList<bool>{false, false, false, false}));
    frmEditor1 *editor = wb.newDocument();
    // A plain widget in the area plays the part of a child that is not an editor. An open editor
    // behind it is not enough to enable the four items.
    auto *dialog = m.mdiArea()->addSubWindow(new QWidget);
    dialog->show();
    m.mdiArea()->setActiveSubWindow(dialog);
    m.menuOpened(m.mnuFile);
    QCOMPARE(saveItems(), (QList<bool>{false, false, false, false}));
    m.mdiArea()->setActiveSubWindow(editor);
    m.menuOpened(m.mnuFile);
    QCOMPARE(saveItems(), (QList<bool>{true, true, true, true}));
    QVERIFY(m.mnuFileItem[0]->isEnabled() && m.mnuFileItem[1]->isEnabled() && m.mnuFileItem[8]->isEnabled());

    // Print and close-editor do nothing; Save and Save As with a non-editor active do nothing.
    m.mnuFileItem_Click(5);
    m.mnuFileItem_Click(7);
    m.mdiArea()->setActiveSubWindow(dialog);
    m.mnuFileItem_Click(2);
    m.mnuFileItem_Click(3);
    // Both children, the editor and the plain one, are still there.
    QCOMPARE(wb.openCaptions().size(), 2);
    QVERIFY(wb.ui.messages.isEmpty() && wb.ui.dialogs.isEmpty());
}

// The Edit items depend on which control has the focus and on what it holds: items 2 and 3 need a
// selection, item 5 a text control, item 7 some text. The toolbar's Cut and Copy match items 2 and
// 3.
void tst_EditorWindows::editMenuFollowsTheFocusedControl()
{
    Workbench wb;
    frmMain &m = *wb.main;
    auto editItems = [&] {
        return QList<bool>{m.mnuEditItem[2]->isEnabled(), m.mnuEditItem[3]->isEnabled(),
                           m.mnuEditItem[5]->isEnabled(), m.mnuEditItem[7]->isEnabled(),
                           m.toolbarButton("Cut")->isEnabled(), m.toolbarButton("Copy")->isEnabled()};
    };
    m.menuOpened(m.mnuEdit);
    QCOMPARE(editItems(), (QList<bool>{false, false, false, false, false, false}));
    // Item 4 stays on with or without a text control.
    QVERIFY(m.mnuEditItem[4]->isEnabled());
    QVERIFY(!m.mnuEditItem[0]->isEnabled());

    frmEditor1 *w = wb.newDocument();
    w->RichTextBox1->setFocus();
    m.menuOpened(m.mnuEdit);
    QCOMPARE(editItems(), (QList<bool>{false, false, true, false, false, false})); // empty pane
    w->RichTextBox1->insertPlainText(QStringLiteral("形態素"));
    m.menuOpened(m.mnuEdit);
    QCOMPARE(editItems(), (QList<bool>{false, false, true, true, false, false}));
    // textCursor() returns a copy, so the selection takes effect only through setTextCursor.
    // Positions 0 to 2 select the first two of the three characters.
    QTextCursor c = w->RichTextBox1->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    w->RichTextBox1->setTextCursor(c);
    m.menuOpened(m.mnuEdit);
    QCOMPARE(editItems(), (QList<bool>{true, true, true, true, true, true}));
    // The focus on a button: no text control, so all stay off.
    w->cmdECommand[0]->setFocus();
    m.menuOpened(m.mnuEdit);
    QCOMPARE(editItems(), (QList<bool>{false, false, false, false, false, false}));
    QVERIFY(m.mnuEditItem[4]->isEnabled());
}

void tst_EditorWindows::togglesSwitchesAndStatusTexts()
{
    Workbench wb;
    frmMain &m = *wb.main;
    // isVisibleTo asks whether the bar would show inside the main window, whatever the state of
    // the main window itself.
    QVERIFY(m.mnuEnvItem[3]->isChecked() && m.Toolbar1->isVisibleTo(&m));
    m.mnuEnvItem[3]->trigger();
    QVERIFY(!m.mnuEnvItem[3]->isChecked() && !m.Toolbar1->isVisibleTo(&m));
    m.mnuEnvItem[3]->trigger();
    QVERIFY(m.mnuEnvItem[3]->isChecked() && m.Toolbar1->isVisibleTo(&m));
    // Calls the handler directly, whereas trigger() flips the mark of a checkable action before
    // its handler runs. Mark and bar have to agree on both paths.
    m.mnuEnvItem_Click(4);
    QVERIFY(!m.mnuEnvItem[4]->isChecked() && !m.StatusBar1->isVisibleTo(&m));
    m.mnuEnvItem_Click(4);
    QVERIFY(m.StatusBar1->isVisibleTo(&m));

    // A value that fits neither item, so the comparison below proves that choosing the item writes
    // the setting.
    Globals::settings().gParser = QStringLiteral("other");
    // Triggering a checked, checkable action would normally clear its mark; the item has to keep
    // it.
    m.mnuParserItem[1]->trigger(); // already checked: stays checked
    QVERIFY(m.mnuParserItem[1]->isChecked() && !m.mnuParserItem[0]->isChecked());
    QCOMPARE(Globals::settings().gParser, QStringLiteral("breakfast"));
    QVERIFY(!m.mnuParserItem[0]->isEnabled());

    const std::pair<QMenu *, const char *> texts[] = {
        {m.mnuFile, "ﾌｧｲﾙ"}, {m.mnuEdit, "編集"}, {m.mnuFind, "検索"}, {m.mnuProject, "ﾌﾟﾛｼﾞｪｸﾄ"},
        {m.mnuEnv, "環境"}, {m.mnuRepository, "ﾘﾎﾟｼﾞﾄﾘ"}, {m.mnuParser, "ﾊﾟｰｻﾞ切替"}, {m.mnuWindow, "ｳｨﾝﾄﾞｳ"},
        {m.mnuHelp, "ﾍﾙﾌﾟ"}};
    for (const auto &[menu, text] : texts) {
        m.menuOpened(menu);
        // The table holds UTF-8 bytes, hence fromUtf8 before comparing.
        QCOMPARE(m.statusText(), QString::fromUtf8(text));
    }
    // Help was the last menu opened in the loop, so its text must still be there.
    m.mnuFileItem_Click(5); // a command changes no status text
    QCOMPARE(m.statusText(), QStringLiteral("ﾍﾙﾌﾟ"));
    QVERIFY(!m.mnuRepositoryItem[2]->isEnabled() && !m.mnuRepositoryItem[3]->isEnabled());
}

// Uses no Workbench, because the settings file has to be in place before Form_Load reads it. The
// form is declared last and so is destroyed first, while the toolkit and the folder still exist.
void tst_EditorWindows::parserMenuFollowsTheSettingsFile()
{
    TestFolder folder;
    folder.write("Sorvanta.ini", "[engine]\r\nchasen\r\n[chasenrc]\r\n");
    ScriptedToolkit ui;
    frmMain m;
    QVERIFY(m.Form_Load());
    QVERIFY(m.mnuParserItem[0]->isChecked());
    QVERIFY(!m.mnuParserItem[1]->isChecked());
}

void tst_EditorWindows::windowMenuListsTheChildren()
{
    Workbench wb;
    frmEditor1 *one = wb.newDocument();
    frmEditor1 *two = wb.newDocument();
    frmEditor1 *hidden = wb.newDocument();
    hidden->hide(); // as a form hides itself while a dialog it opened is shown
    wb.main->mdiArea()->setActiveSubWindow(one);
    wb.main->menuOpened(wb.main->mnuWindow);
    const QList<QAction *> items = wb.main->mnuWindow->actions();
    // Two layout commands, a separator and the two visible windows; the hidden third one is left
    // out.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0]->text(), QStringLiteral("重ねて表示(&C)"));
    QCOMPARE(items[1]->text(), QStringLiteral("並べて表示(&T)"));
    QVERIFY(items[2]->isSeparator());
    // endsWith allows for text in front of the caption in the entry.
    QVERIFY(items[3]->text().endsWith(QStringLiteral("無題：1")) && items[3]->isChecked());
    QVERIFY(items[4]->text().endsWith(QStringLiteral("無題：2")) && !items[4]->isChecked());
    // Choosing an entry activates its window, and gCurrentDoc has to follow.
    items[4]->trigger();
    QCOMPARE(wb.main->activeEditor()->Tag, QStringLiteral("2"));
    QCOMPARE(gCurrentDoc, qint16(2));

    // Tile lays the windows side by side, none over another.
    wb.main->mdiArea()->resize(800, 600);
    items[1]->trigger();
    QVERIFY(!one->geometry().intersects(two->geometry()));
    // Cascade lays them over one another, each a step below the one before.
    items[0]->trigger();
    QVERIFY(one->geometry().intersects(two->geometry()));
    QVERIFY(one->y() != two->y());
}

// With several maximised windows, the main window's caption names the active one, and only
// while it is maximised.
void tst_EditorWindows::captionFollowsTheActiveWindow()
{
    Workbench wb;
    frmEditor1 *one = wb.newDocument();
    frmEditor1 *two = wb.newDocument();
    frmEditor1 *three = wb.newDocument();
    // Runs pending events before reading the title, so that window state changes have reached the
    // main window.
    auto caption = [&] {
        QApplication::processEvents();
        return wb.main->windowTitle();
    };
    three->showMaximized();
    QCOMPARE(caption(), QStringLiteral("SORVANTA - [無題：3]"));
    wb.main->mdiArea()->setActiveSubWindow(two);
    two->showMaximized();
    QCOMPARE(caption(), QStringLiteral("SORVANTA - [無題：2]"));
    // Window 3 was left maximised, so activating it is enough to bring its name back.
    wb.main->mdiArea()->setActiveSubWindow(three);
    QCOMPARE(caption(), QStringLiteral("SORVANTA - [無題：3]"));
    three->showNormal();
    QCOMPARE(caption(), QStringLiteral("SORVANTA"));
    wb.main->mdiArea()->setActiveSubWindow(one);
    one->showMaximized();
    // A new title given to a window that is already maximised, as when a file gets a new name,
    // must reach the main caption too.
    one->setWindowTitle(QStringLiteral("/tmp/新しい名前.txt"));
    QCOMPARE(caption(), QStringLiteral("SORVANTA - [/tmp/新しい名前.txt]"));
}

// Closing the main window with two changed windows behind the active one: each is in front,
// and active, while its question is asked.
void tst_EditorWindows::exitBringsTheWindowAskedAboutToTheFront()
{
    Workbench wb;
    frmEditor1 *one = wb.newDocument();
    frmEditor1 *two = wb.newDocument();
    wb.newDocument();
    one->RichTextBox1->setPlainText(QStringLiteral("一つ目"));
    two->RichTextBox1->setPlainText(QStringLiteral("二つ目"));
    QStringList asked;
    // Runs while the question is open, the only moment at which the order of the windows can be
    // observed. "behind" is recorded if the active window is not also the front one, which makes
    // the final comparison fail.
    wb.ui.onMessage = [&](const ui::Message &) {
        QMdiSubWindow *active = wb.main->mdiArea()->activeSubWindow();
        const QList<QMdiSubWindow *> stacked = wb.main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        asked << (active && !stacked.isEmpty() && stacked.last() == active ? active->windowTitle() : QStringLiteral("behind"));
    };
    // No drops the first window's text and lets the exit go on; Cancel at the second stops it, so
    // close() returns false. The third window is unchanged and leads to no question.
    wb.ui.answers = {ui::Answer::No, ui::Answer::Cancel};
    QVERIFY(!wb.main->close());
    QCOMPARE(asked, (QStringList{QStringLiteral("無題：1"), QStringLiteral("無題：2")}));
}

void tst_EditorWindows::toggleViewShowsOneOfTheTwo()
{
    Workbench wb;
    frmEditor1 *w = wb.newDocument();
    QVERIFY(w->RichTextBox2->isVisible() && !w->ListView1->isVisible());
    w->cmdECommand[0]->click();
    QVERIFY(!w->RichTextBox2->isVisible() && w->ListView1->isVisible());
    w->cmdECommand[0]->click();
    QVERIFY(w->RichTextBox2->isVisible() && !w->ListView1->isVisible());
    // After an analysis shows the list, a resize makes the pane visible behind it.
    w->cmdECommand[0]->click();
    w->resize(w->width() - 30, w->height() - 30);
    // Calls the layout directly, so the result does not depend on when the resize event arrives.
    LayoutEditorWindow(w->slot());
    QVERIFY(w->RichTextBox2->isVisible() && w->ListView1->isVisible());
    // The visible list decides the direction of the toggle, so with both panes showing a click
    // hides the list.
    w->cmdECommand[0]->click(); // the list goes, the raw pane stays
    QVERIFY(w->RichTextBox2->isVisible() && !w->ListView1->isVisible());
}

void tst_EditorWindows::creationLaysOutThePanes()
{
    Workbench wb;
    frmEditor1 *w = wb.newDocument();
    QVERIFY(w->isMaximized());
    const int W = w->client()->width(), H = w->client()->height();
    // A strip of 1575 twips at the right is kept for the buttons: 105 pixels at 15 twips each.
    const int paneWidth = ui::twipsToPixels(w->innerWidthTwips() - 1575);
    QCOMPARE(w->RichTextBox1->geometry(), QRect(0, 0, paneWidth, ui::twipsToPixels(H * 15 / 2)));
    QCOMPARE(w->Picture1->y(), w->RichTextBox1->height());
    QCOMPARE(w->Picture1->height(), 2);
    QVERIFY(w->RichTextBox1->isVisible() && w->Picture1->isVisible() && w->RichTextBox2->isVisible());
    // The left edge is W * 15 - 1455 twips, or W - 97 pixels. With W = 800 the button runs from
    // 703 to 792 and leaves 8 pixels at the right, the same as above it.
    QCOMPARE(w->cmdECommand[0]->geometry(), QRect(ui::twipsToPixels(W * 15 - 1575 + 120), 8, 89, 25));
    QCOMPARE(w->cmdECommand[1]->y(), 40);
    QCOMPARE(w->cmdECommand[0]->text(), QStringLiteral("表示切り替え"));
    QCOMPARE(w->cmdECommand[1]->text(), QStringLiteral("ﾊﾟｰｻﾞｰ実行"));
    QCOMPARE(w->ListView1->model()->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(w->ListView1->model()->headerData(c, Qt::Horizontal).toString(), QString(QChar(u'A' + c)));
        // Five columns of a sixth each leave one sixth of the list's width free.
        QCOMPARE(w->ListView1->columnWidth(c), w->ListView1->width() / 6);
    }
    QVERIFY(gDocs[1].LayoutReady);
}

// Takes the bar through press, move and release, then applies positions directly to reach the
// limits at both ends. Positions passed to ApplySplitterPosition are twips, while widget geometry
// is in pixels.
void tst_EditorWindows::splitterDragAndDrop()
{
    Workbench wb;
    frmEditor1 *w = wb.newDocument();
    QCOMPARE(gCurrentDoc, w->slot());
    const int H = w->innerHeightTwips();
    SplitterBar *bar = w->Picture1;
    const int start = bar->y();

    // A release without a press changes nothing.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 1));
    QCOMPARE(bar->y(), start);

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 1));
    QVERIFY(gSplitterDragging);
    QCOMPARE(bar->palette().color(QPalette::Window), QColor(0x40, 0x40, 0x40));
    // Built by hand to carry the left button as held during the move. The coordinates are relative
    // to the bar, so y = 31 means 31 pixels below its present top.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 31), bar->mapToGlobal(QPointF(5, 31)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    // The pointer's y is added to the bar's top as it is; the press point at y = 1 is not taken
    // off, or the result would be start + 30.
    QCOMPARE(bar->y(), start + 31);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 1));
    QVERIFY(!gSplitterDragging);
    QCOMPARE(bar->palette().color(QPalette::Window), frmEditor1::backColor());
    // The panes take their new sizes from where the bar was left. The release at y = 1 adds
    // nothing, as the height is start + 31 and not start + 32.
    QCOMPARE(w->RichTextBox1->height(), start + 31);
    QCOMPARE(w->RichTextBox2->y(), start + 31 + 2);
    QCOMPARE(w->ListView1->geometry(), w->RichTextBox2->geometry());

    // Dropped near the top it snaps to one bar height.
    ApplySplitterPosition(w->slot(), 50);
    // 50 twips is a little over 3 pixels, yet the bar goes to 2, its own height.
    QCOMPARE(w->RichTextBox1->height(), 2);
    QCOMPARE(bar->y(), 2);
    ApplySplitterPosition(w->slot(), H - 40);
    // H - 40 is too close to the bottom, so the bar is held at H - 60, which is 4 pixels or two
    // bar heights from the edge.
    QCOMPARE(bar->y(), ui::twipsToPixels(H - 60));

    // A resize puts the bar back in the middle.
    w->resize(w->size() + QSize(0, -60));
    // The layout follows from the resize event, which has to be delivered before the height is
    // read.
    QApplication::processEvents();
    QCOMPARE(w->RichTextBox1->height(), ui::twipsToPixels(w->innerHeightTwips() / 2));
}

void tst_EditorWindows::narrowWindowStopsTheLayoutQuietly()
{
    Workbench wb;
    frmEditor1 *w = wb.newDocument();
    // New editor windows start maximised; the sizes below are meant for a normal window.
    w->showNormal();
    w->resize(500, 300);
    QApplication::processEvents();
    // Taken from a valid layout at 500 pixels, to be compared after the window has become too
    // narrow.
    const QRect before = w->RichTextBox1->geometry();
    // 90 pixels are 1350 twips, so taking off the 1575 for the button strip would give the pane a
    // negative width.
    w->resize(90, 300); // inner width below 1575 twips
    QApplication::processEvents();
    QCOMPARE(w->RichTextBox1->geometry(), before); // nothing placed, nothing shown
    QVERIFY(wb.ui.messages.isEmpty());
    // Moving the splitter has to stop at the same limit as a resize does.
    ApplySplitterPosition(w->slot(), 1000);
    QCOMPARE(w->RichTextBox1->geometry(), before);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_EditorWindows)
#include "tst_editorwindows.moc"
