/*
 * Runs the main window: it builds the menus and the toolbar, hosts the child windows in an MDI
 * area and passes commands on to the modules that carry them out. Toolbar buttons go through the
 * menu handlers, which choose by an item's position, so the item lists and the numbers in the
 * handlers have to stay in step. Other code switches commands through ShellCommand values, and the
 * run command is held back while the process runner is busy. The constructor makes the widgets,
 * Form_Load then shows the window and runs the start-up steps, and closeEvent writes the settings
 * before it closes the children.
 */
#include "frmMain.h"

#include "Startup.h"
#include "frmAbout.h"
#include "lexicon/AddWordCommand.h"
#include "loop/AnalysisRun.h"
#include "loop/SaveResults.h"
#include "build/ParserBuild.h"
#include "build/frmCreateParser.h"
#include "comparison/CompareCommand.h"
#include "corpus/CorpusCommand.h"
#include "gold/GoldCommands.h"
#include "gold/RowCorrection.h"
#include "gold/frmScoreChange.h"
#include "lexicon/ParserCatalogue.h"
#include "common/AnsiFunc.h"
#include "common/ProcessRunner.h"
#include "documents/DocumentTable.h"
#include "documents/EditCommands.h"
#include "documents/EditorWindows.h"
#include "documents/FindCommands.h"
#include "documents/OpenSave.h"
#include "documents/ResultListMenu.h"
#include "documents/TextControl.h"
#include "documents/frmEditor1.h"
#include "project/frmProject.h"
#include "project/frmRepository1.h"
#include "project/frmRepository2.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/ResourceFile.h"
#include "settings/RootLock.h"
#include "settings/SettingsFile.h"
#include "settings/frmEnv.h"
#include "settings/frmEnv2.h"
#include "ui/Toolkit.h"
#include "ui/Icons.h"
#include "ui/StatusProgress.h"
#include "ui/Units.h"
#include "ui/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {
// Set by the constructor and cleared by the destructor, so instance() gives null before and after
// the window's life.
frmMain *s_instance = nullptr;

constexpr int kWidthTwips = 11445;
constexpr int kHeightTwips = 8310;
constexpr quint32 kBackColor = 0x0080FFFF;

// In the toolbar's order, null being a separator. The same strings serve as icon names, object
// names, tooltips and the keys that Toolbar1_ButtonClick compares.
const char *const kToolbarKeys[] = {"New", "Open", "Save", nullptr, "Cut", "Copy", "Paste", nullptr, "Find"};

bool startsUntitled(const QString &caption)
{
    // The length of 4 covers 無題 at two bytes a character, so a caption such as "無題1" counts as
    // untitled too.
    return AnsiLeftB(caption, 4) == QStringLiteral("無題");
}
} // namespace

namespace {

// The result list's commands of the rooms above the editor windows, in the menu's order.
void installResultListCommands()
{
    setResultListCommands({addAddWordCommand, addCompareCommand, addCorpusCommands, addCorrectionCommands, addGoldCommands});
    // After a rebuild the new parser may be scored against the project's gold folder.
    setParserBuiltListener([] { frmScoreChange::offerAfterBuild(); });
    // The correction form offers the current parser's parts of speech, as the add-word form reads them.
    setPartOfSpeechSource([](PartOfSpeechChoices &choices, QString *error) {
        // Loaded afresh on each call, so the choices follow the lib folder as it is then. Nothing
        // is added to them when loading fails.
        ParserCatalogue catalogue;
        if (!ParserCatalogue::load(analyzerRoot() + QStringLiteral("lib"), catalogue,
                                   error))
            return false;
        for (const CataloguePos &pos : catalogue.partsOfSpeech) {
            choices.partsOfSpeech << pos.path;
            // The types of a part of speech are indexes into catalogue.types; they are turned into
            // names because the catalogue ends with this call.
            for (int t : pos.types)
                choices.typesOf[pos.path] << catalogue.types[t].name;
        }
        for (const CatalogueType &type : catalogue.types)
            for (const CatalogueForm &form : type.forms)
                choices.formsOf[type.name] << form.name;
        return true;
    });
}

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
    ui::installShell(this);
    setWindowSaver(SaveTextAndResult);
    installResultListCommands();
    setWindowTitle(QStringLiteral("SORVANTA"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(ui::vbColor(kBackColor));
    // A child window larger than the client area can be scrolled into view.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A dialog activated above a maximised editor keeps its own size, and the editor stays
    // maximised behind it.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A closed child window hands the activation back to the one active before it, not to
    // the first one made.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);
    // Qt also sends this signal with null when no child is active any more; the cast then gives
    // null and only the caption is brought up to date.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (auto *editor = qobject_cast<frmEditor1 *>(w))
            editor->Form_Activate();
        updateCaption();
    });
    createMenus();
    createToolbar();
    StatusBar1 = statusBar();
    m_statusPanel = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_statusPanel, 1);
    StatusBar1->addPermanentWidget(new ui::StatusProgress(this, StatusBar1));
    // Comes after createMenus because holdRunCommands works on the run item made there.
    setRunnerBusyListener([this](bool busy) { holdRunCommands(busy); });
}

frmMain::~frmMain()
{
    // Closing the child windows as the main window goes still activates and renames them: the
    // caption is no longer kept then.
    for (QMdiSubWindow *child : m_mdiArea->findChildren<QMdiSubWindow *>())
        child->disconnect(this);
    m_mdiArea->disconnect(this);
    // If another main window has registered itself since, the pointer is no longer ours to clear.
    if (s_instance == this)
        s_instance = nullptr;
    if (ui::shell() == this)
        ui::installShell(nullptr);
    // The window may go while a run is still held: the buttons are released here, since the
    // listener removed below can no longer do it.
    if (m_runsHeld)
        holdRunButtons(false);
    // The listener captured this window and must not be called after it is gone.
    setRunnerBusyListener({});
}

void frmMain::bringToFront()
{
    raise();
    activateWindow();
}

void frmMain::addChildWindow(QMdiSubWindow *child)
{
    m_mdiArea->addSubWindow(child);
    // The caption names the active child while it is maximised, whichever was maximised,
    // restored or renamed last.
    connect(child, &QMdiSubWindow::windowStateChanged, this, &frmMain::updateCaption);
    connect(child, &QWidget::windowTitleChanged, this, &frmMain::updateCaption);
    // Queued, so that the caption is worked out after the child's destruction has finished and not
    // in the middle of it.
    connect(child, &QObject::destroyed, this, &frmMain::updateCaption, Qt::QueuedConnection);
    // A second look from the event loop: caption() depends on both the child's state and which
    // child is active, and either may still change after this signal.
    connect(child, &QMdiSubWindow::windowStateChanged, this, [this] { QTimer::singleShot(0, this, &frmMain::updateCaption); });
}

QString frmMain::caption() const
{
    // The constructor sets the title before it makes the MDI area, and that already leads here
    // through changeEvent, hence the null check.
    const QMdiSubWindow *active = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
    return active && active->isMaximized() ? QStringLiteral("SORVANTA - [%1]").arg(active->windowTitle())
                                           : QStringLiteral("SORVANTA");
}

void frmMain::updateCaption()
{
    // Setting the title raises another WindowTitleChange, which comes back here through
    // changeEvent; the comparison is what ends that circle.
    if (windowTitle() != caption())
        setWindowTitle(caption());
}

void frmMain::changeEvent(QEvent *event)
{
    // A maximised child writes a caption of its own into the main window, and keeps the one
    // it found to put back: the caption is ours again at once.
    if (event->type() == QEvent::WindowTitleChange)
        updateCaption();
    QMainWindow::changeEvent(event);
}

void frmMain::activateChildWindow(QMdiSubWindow *child)
{
    // Activated first, because makeRoomFor goes by the state and geometry the child has once it is
    // in front.
    m_mdiArea->setActiveSubWindow(child);
    makeRoomFor(child);
}

void frmMain::makeRoomFor(QMdiSubWindow *child)
{
    // The client area shows no scroll bars while an editor is maximised, so a dialog that
    // reaches past it (the environment dialog is taller than the start size leaves) would
    // keep its buttons out of reach: the main window grows to show it whole, as far as the
    // screen allows.
    if (!child || child->isMaximized() || isMaximized() || isFullScreen())
        return;
    const QRect wanted = child->geometry();
    const QSize area = m_mdiArea->viewport()->size();
    // right() is the last column inside the rectangle, hence the 1: a child at x = 100 and 500
    // wide has right() 599 and needs 600, which is 40 more than an area 560 wide offers. A child
    // that fits gives 0.
    const int dx = std::max(0, wanted.right() + 1 - area.width());
    const int dy = std::max(0, wanted.bottom() + 1 - area.height());
    if (dx == 0 && dy == 0)
        return;
    QSize grown = size() + QSize(dx, dy);
    if (const QScreen *screen = this->screen()) {
        // The screen's limit applies to the window with its frame, while resize() takes the size
        // without it, so the frame's share is taken off first.
        const QSize frame = frameGeometry().size() - size();
        grown = grown.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(grown);
    if (const QScreen *screen = this->screen()) {
        // Kept on the screen: moved up and left as far as the growth needs.
        QRect frame = frameGeometry();
        const QRect avail = screen->availableGeometry();
        // The smaller of the two edges moves the window left or up only when it reaches past the
        // screen; one that fits stays where it is.
        frame.moveRight(std::min(frame.right(), avail.right()));
        frame.moveBottom(std::min(frame.bottom(), avail.bottom()));
        move(frame.topLeft());
    }
}

QSize frmMain::clientAreaSize() const
{
    return m_mdiArea->viewport()->size();
}

QAction *frmMain::commandAction(ui::ShellCommand command) const
{
    // The menu indexes are positions in the lists of createMenus, so an item inserted there before
    // one of these shifts its number. A value without a case gives null, which the callers check
    // for.
    switch (command) {
    case ui::ShellCommand::ToolbarSave: return toolbarButton(QStringLiteral("Save"));
    case ui::ShellCommand::ToolbarFind: return toolbarButton(QStringLiteral("Find"));
    case ui::ShellCommand::ToolbarCut: return toolbarButton(QStringLiteral("Cut"));
    case ui::ShellCommand::ToolbarCopy: return toolbarButton(QStringLiteral("Copy"));
    case ui::ShellCommand::ToolbarPaste: return toolbarButton(QStringLiteral("Paste"));
    case ui::ShellCommand::MenuFind: return mnuFindItem[0];
    case ui::ShellCommand::MenuFindNext: return mnuFindItem[1];
    case ui::ShellCommand::MenuRunParser: return mnuProjectItem[2];
    }
    return nullptr;
}

void frmMain::setCommandEnabled(ui::ShellCommand command, bool enabled)
{
    // During a run the wish is only noted, and holdRunCommands applies it at the end. Enabling the
    // item at once would offer a further run while one is still going.
    if (m_runsHeld && command == ui::ShellCommand::MenuRunParser) {
        m_runParserAfterRuns = enabled;
        return;
    }
    if (QAction *a = commandAction(command))
        a->setEnabled(enabled);
}

void frmMain::holdRunCommands(bool held)
{
    QAction *run = mnuProjectItem[2];
    // Only the first hold notes the state: a repeated one would read the item that the first has
    // disabled, and the command would stay off after the run.
    if (held && !m_runsHeld)
        m_runParserAfterRuns = run->isEnabled();
    m_runsHeld = held;
    // The item returns to the state it had before the hold or to the one asked for meanwhile.
    // Enabled, held, setCommandEnabled(false), released: it stays disabled.
    run->setEnabled(!held && m_runParserAfterRuns);
    holdRunButtons(held);
}

void frmMain::setCommandVisible(ui::ShellCommand command, bool visible)
{
    if (QAction *a = commandAction(command))
        a->setVisible(visible);
}

frmMain *frmMain::instance()
{
    return s_instance;
}

void frmMain::createMenus()
{
    struct Item {
        const char *caption; // "-" is a separator
        QKeySequence shortcut;
    };
    auto addMenu = [this](const char *title, QMenu *&menu) {
        // Assigned before the connect below, whose lambda copies the pointer's value at that
        // moment.
        menu = menuBar()->addMenu(QString::fromUtf8(title));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuOpened(menu); });
    };
    // Fills `items` in list order and hands the same index to the handler. Separators take an
    // index too, so the array behind `items` needs room for them as well.
    auto addItems = [this](QMenu *menu, QAction **items, std::initializer_list<Item> list, auto handler) {
        int index = 0;
        for (const Item &item : list) {
            QAction *a = nullptr;
            // A separator is stored but gets no connection, so the handlers are never called with
            // its index.
            if (qstrcmp(item.caption, "-") == 0) {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(QString::fromUtf8(item.caption));
                a->setShortcut(item.shortcut);
                // A checkable item's mark is the handler's to set, not the toolkit's.
                connect(a, &QAction::triggered, this, [this, a, handler, index] {
                    // Qt has already flipped the mark when triggered arrives. Flipping it back
                    // lets the handler start from the state before the click; setChecked() does
                    // not raise triggered again.
                    if (a->isCheckable())
                        a->setChecked(!a->isChecked());
                    (this->*handler)(index);
                });
            }
            items[index++] = a;
        }
    };

    addMenu("ﾌｧｲﾙ(&F)", mnuFile);
    addItems(mnuFile, mnuFileItem.data(),
             {{"新規作成(&N)", {}}, {"開く(&O)...", {}}, {"上書き保存(&S)", {}}, {"名前を付けて保存(&A)...", {}},
              {"-", {}}, {"印刷(&P)", {}}, {"-", {}}, {"ｴﾃﾞｨﾀを閉じる(&C)", {}}, {"Sorvantaの終了(&X)", {}}},
             &frmMain::mnuFileItem_Click);

    addMenu("編集(&E)", mnuEdit);
    addItems(mnuEdit, mnuEditItem.data(),
             {{"元に戻す(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z)},
              {"-", {}},
              {"切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X)},
              {"ｺﾋﾟｰ(&C)", QKeySequence(Qt::CTRL | Qt::Key_C)},
              {"貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V)},
              {"削除(&L)", QKeySequence(Qt::Key_Delete)},
              {"-", {}},
              {"すべて選択(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)}},
             &frmMain::mnuEditItem_Click);
    mnuEditItem[0]->setEnabled(false);

    addMenu("検索(&S)", mnuFind);
    addItems(mnuFind, mnuFindItem.data(), {{"検索(&F)", {}}, {"次を検索(&N)", QKeySequence(Qt::Key_F3)}},
             &frmMain::mnuFindItem_Click);
    mnuFindItem[0]->setEnabled(false);
    mnuFindItem[1]->setEnabled(false);

    addMenu("ﾌﾟﾛｼﾞｪｸﾄ(&P)", mnuProject);
    addItems(mnuProject, mnuProjectItem.data(), {{"ﾌﾟﾛｼﾞｪｸﾄ定義(&D)", {}}, {"ﾊﾟｰｻﾞ作成(&C)", {}}, {"ﾊﾟｰｻﾞ実行(&P)", {}}},
             &frmMain::mnuProjectItem_Click);
    mnuProjectItem[2]->setEnabled(false);

    addMenu("環境(&V)", mnuEnv);
    addItems(mnuEnv, mnuEnvItem.data(),
             {{"環境変数設定(&V)", {}}, {"環境変数設定2(&W)", {}}, {"-", {}}, {"ﾂｰﾙﾊﾞｰ表示(&T)", {}}, {"ｽﾃｰﾀｽ表示(&S)", {}}},
             &frmMain::mnuEnvItem_Click);
    // Items 3 and 4 show or hide the toolbar and the status bar. Both bars start visible, so both
    // marks start set.
    for (int i : {3, 4}) {
        mnuEnvItem[std::size_t(i)]->setCheckable(true);
        mnuEnvItem[std::size_t(i)]->setChecked(true);
    }

    addMenu("ﾘﾎﾟｼﾞﾄﾘ(&R)", mnuRepository);
    addItems(mnuRepository, mnuRepositoryItem.data(),
             {{"規則ﾌｧｲﾙ登録(&R)", {}}, {"辞書ﾌｧｲﾙ登録(&D)", {}}, {"ﾘｿｰｽﾌｧｲﾙ登録(&J)", {}}, {"ﾊﾟｰｻﾞｰ管理(&P)", {}}},
             &frmMain::mnuRepositoryItem_Click);
    mnuRepositoryItem[2]->setEnabled(false);
    mnuRepositoryItem[3]->setEnabled(false);

    addMenu("ﾊﾟｰｻﾞ切替(&C)", mnuParser);
    addItems(mnuParser, mnuParserItem.data(), {{"chasen", {}}, {"breakfast", {}}}, &frmMain::mnuParserItem_Click);
    // No action group ties these two together: showParserInMenu and mnuParserItem_Click set both
    // marks themselves so that one of them is on.
    for (QAction *a : mnuParserItem)
        a->setCheckable(true);
    mnuParserItem[0]->setEnabled(false);
    mnuParserItem[1]->setChecked(true);

    addMenu("ｳｨﾝﾄﾞｳ(&W)", mnuWindow);

    addMenu("ﾍﾙﾌﾟ(&H)", mnuHelp);
    addItems(mnuHelp, mnuHelpItem.data(), {{"ﾍﾙﾌﾟ", {}}}, &frmMain::mnuHelpItem_Click);
    // Entries 1 and 2 go on from mnuHelpItem's 0, and 2 is the index that nmuHelpItem_Click
    // answers to.
    nmuHelpItem[1] = mnuHelp->addSeparator();
    nmuHelpItem[2] = mnuHelp->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
    connect(nmuHelpItem[2], &QAction::triggered, this, [this] { nmuHelpItem_Click(2); });
}

void frmMain::createToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    for (const char *key : kToolbarKeys) {
        if (!key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString k = QLatin1String(key);
        QAction *a = Toolbar1->addAction(ui::toolbarIcon(k), QString());
        a->setObjectName(k);
        // This is the value toolbarButton searches by; the action's text is left empty.
        a->setData(k);
        a->setToolTip(k);
        connect(a, &QAction::triggered, this, [this, k] { Toolbar1_ButtonClick(k); });
    }
    // At start only what needs no document is enabled; Paste stays usable throughout.
    for (const char *key : {"Save", "Cut", "Copy", "Find"})
        toolbarButton(QLatin1String(key))->setEnabled(false);
}

QAction *frmMain::toolbarButton(const QString &key) const
{
    // A separator carries no data, so it reads as an empty text and matches none of the keys. An
    // unknown key gives null, and several callers use the result unchecked, so the keys they pass
    // must be in kToolbarKeys.
    for (QAction *a : Toolbar1->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

QString frmMain::statusText() const
{
    return m_statusPanel->text();
}

QMdiSubWindow *frmMain::activeChild() const
{
    // Unlike activeSubWindow(), this still names the child while the main window itself is not the
    // active one, for instance while a separate dialog has the focus.
    return m_mdiArea->currentSubWindow();
}

frmEditor1 *frmMain::activeEditor() const
{
    return qobject_cast<frmEditor1 *>(activeChild());
}

// Returns false when the start-up steps fail, after showing their message; the work that follows
// them is then left out.
bool frmMain::Form_Load()
{
    QRect outer(0, 0, ui::twipsToPixels(kWidthTwips), ui::twipsToPixels(kHeightTwips));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        outer.moveCenter(screen->availableGeometry().center());
    ui::setOuterGeometry(this, outer);
    show();

    QString fatal;
    if (!RunStartupSteps(&fatal)) {
        ui::MsgBox(fatal);
        return false;
    }
    // Has to follow RunStartupSteps, which reads the settings: before that gParser would not yet
    // hold the saved choice.
    showParserInMenu();
    // A parser build cut short (the workbench killed during it) left the working parser in
    // Backup: it goes back into lib before anything runs.
    const QString putRight = putRightUnfinishedBuildIfIdle(analyzerRoot());
    if (!putRight.isEmpty())
        ui::MsgBox(putRight, ui::Buttons::OK, ui::Icon::Information);
    return true;
}

void frmMain::showParserInMenu()
{
    // Any value other than "chasen", an empty one included, ticks the second item, so exactly one
    // mark is set.
    const bool chasen = Globals::settings().gParser == QLatin1String("chasen");
    mnuParserItem[0]->setChecked(chasen);
    mnuParserItem[1]->setChecked(!chasen);
}

void frmMain::menuOpened(QMenu *menu)
{
    // The table holds pointers to members and not the menus themselves, so it can be static and
    // still be applied to the window at hand.
    static const std::pair<QMenu *frmMain::*, const char *> statusTexts[] = {
        {&frmMain::mnuFile, "ﾌｧｲﾙ"},         {&frmMain::mnuEdit, "編集"},         {&frmMain::mnuFind, "検索"},
        {&frmMain::mnuProject, "ﾌﾟﾛｼﾞｪｸﾄ"},  {&frmMain::mnuEnv, "環境"},         {&frmMain::mnuRepository, "ﾘﾎﾟｼﾞﾄﾘ"},
        {&frmMain::mnuParser, "ﾊﾟｰｻﾞ切替"},  {&frmMain::mnuWindow, "ｳｨﾝﾄﾞｳ"},    {&frmMain::mnuHelp, "ﾍﾙﾌﾟ"},
    };
    for (const auto &[member, text] : statusTexts)
        if (this->*member == menu)
            m_statusPanel->setText(QString::fromUtf8(text));
    // This runs on aboutToShow, so the items get their states just before the user sees them.
    if (menu == mnuFile)
        mnuFile_Click();
    else if (menu == mnuEdit)
        mnuEdit_Click();
    else if (menu == mnuWindow)
        rebuildWindowMenu();
}

void frmMain::mnuFile_Click()
{
    const bool editor = activeEditor() != nullptr;
    // Save, save as, print and close need an editor in front. The missing 4 and 6 are separators.
    for (int i : {2, 3, 5, 7})
        mnuFileItem[std::size_t(i)]->setEnabled(editor);
}

void frmMain::mnuEdit_Click()
{
    // Everything is switched off first and comes back only where its condition holds, so each
    // early return below leaves cut, copy, delete and select all disabled. Paste, item 4, is not
    // touched.
    for (int i : {2, 3, 5, 7})
        mnuEditItem[std::size_t(i)]->setEnabled(false);
    toolbarButton(QStringLiteral("Cut"))->setEnabled(false);
    toolbarButton(QStringLiteral("Copy"))->setEnabled(false);
    if (!AnyDocOpen())
        return;
    QMdiSubWindow *child = activeChild();
    // The child remembers which of its controls had the focus, even though the open menu has the
    // keyboard now.
    QWidget *focused = child ? child->focusWidget() : nullptr;
    if (!IsTextControl(focused, 1))
        return;
    const bool selected = textcontrol::selectionLength(focused) > 0;
    mnuEditItem[2]->setEnabled(selected);
    mnuEditItem[3]->setEnabled(selected);
    toolbarButton(QStringLiteral("Cut"))->setEnabled(selected);
    toolbarButton(QStringLiteral("Copy"))->setEnabled(selected);
    // Needs only a text control with the focus, not a selection as cut and copy do.
    mnuEditItem[5]->setEnabled(true);
    frmEditor1 *editor = activeEditor();
    // Select all depends on the editor's text box, not on the focused control. The active child
    // may be a window other than an editor, hence the null check.
    mnuEditItem[7]->setEnabled(editor && !editor->RichTextBox1->document()->isEmpty());
}

void frmMain::rebuildWindowMenu()
{
    // The list is made anew at each opening because its actions hold plain pointers to windows,
    // which may have been closed since the last time. clear() also deletes the old actions, as the
    // menu owns them.
    mnuWindow->clear();
    // A form hidden while a dialog it opened is shown is out of reach: it is not listed.
    QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](QMdiSubWindow *w) { return w->isHidden(); }),
                  windows.end());
    QAction *cascade = mnuWindow->addAction(QStringLiteral("重ねて表示(&C)"));
    QAction *tile = mnuWindow->addAction(QStringLiteral("並べて表示(&T)"));
    cascade->setEnabled(!windows.isEmpty());
    tile->setEnabled(!windows.isEmpty());
    connect(cascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    connect(tile, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
    if (!windows.isEmpty())
        mnuWindow->addSeparator();
    QMdiSubWindow *active = activeChild();
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        // Numbers start at 1 and the & makes the first digit the access key, so "&2" answers to 2,
        // while "&10" answers to 1. The title is put in last, so a "%1" inside it stays as it is.
        QAction *a = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == active);
        connect(a, &QAction::triggered, this, [this, w] { m_mdiArea->setActiveSubWindow(w); });
    }
}

void frmMain::mnuFileItem_Click(int index)
{
    // Separators count, so with those at 4 and 6 the exit item is 8. Its close() goes through
    // closeEvent and can still be cancelled there.
    switch (index) {
    case 0: NewDocument(); break;
    case 1: OpenFileCommand(); break;
    case 2: FileSave(); break;
    case 3: FileSaveAs(); break;
    case 8: close(); break;
    default: break; // printing and closing the editor do nothing
    }
}

void frmMain::FileSave()
{
    if (!activeEditor())
        return;
    frmEditor1 *current = editorOf(gCurrentDoc);
    if (current && startsUntitled(current->windowTitle())) {
        FileSaveAs();
        return;
    }
    // A saved document's caption is its path: SaveTextAndResult sets it once the text file is
    // written.
    const QString path = activeChild()->windowTitle();
    if (!path.isEmpty())
        SaveTextAndResult(activeEditor(), path);
}

void frmMain::FileSaveAs()
{
    if (!activeEditor())
        return;
    const QString caption = activeChild()->windowTitle();
    // An untitled caption is no file name, so the dialog gets a plain one to start from. An empty
    // answer saves nothing.
    const QString answer = AskSaveFileName(startsUntitled(caption) ? QStringLiteral("Untitled.txt") : caption);
    if (!answer.isEmpty())
        SaveTextAndResult(activeEditor(), answer);
}

void frmMain::mnuEditItem_Click(int index)
{
    if (!AnyDocOpen())
        return;
    QMdiSubWindow *child = activeChild();
    // Cut, copy, paste and delete act on the control that has the focus within the active child;
    // select all is given the editor instead.
    QWidget *focused = child ? child->focusWidget() : nullptr;
    switch (index) {
    case 2: EditCut(focused); break;
    case 3: EditCopy(focused); break;
    case 4: EditPaste(focused); break;
    case 5: EditDelete(focused); break;
    case 7: EditSelectAll(activeEditor()); break;
    default: break;
    }
}

void frmMain::mnuFindItem_Click(int index)
{
    if (index == 0)
        OpenFindDialog();
    else if (index == 1)
        FindNextCommand();
}

void frmMain::mnuProjectItem_Click(int index)
{
    if (index == 0)
        frmProject::showForm();
    else if (index == 1)
        frmCreateParser::showForm();
    else if (index == 2)
        RunAnalysis();
}

void frmMain::mnuEnvItem_Click(int index)
{
    if (index == 0)
        frmEnv::showDialog();
    else if (index == 1)
        frmEnv2::showDialog();
    if (index == 3 || index == 4) {
        QAction *item = mnuEnvItem[std::size_t(index)];
        // addItems has put the mark back to what it was before the click, so it is flipped here
        // and then decides the visibility: a ticked toolbar item loses its mark and the bar is
        // hidden.
        item->setChecked(!item->isChecked());
        if (index == 3)
            Toolbar1->setVisible(item->isChecked());
        else
            StatusBar1->setVisible(item->isChecked());
    }
}

void frmMain::mnuRepositoryItem_Click(int index)
{
    if (index == 0)
        frmRepository1::showForm();
    else if (index == 1)
        frmRepository2::showForm();
    else if (index == 2)
        RegisterResourceFile();
}

void frmMain::mnuParserItem_Click(int index)
{
    // The caption itself becomes the setting's value, and showParserInMenu compares it with
    // "chasen", so these two captions cannot be reworded without changing what the setting holds.
    Globals::settings().gParser = mnuParserItem[std::size_t(index)]->text();
    mnuParserItem[std::size_t(index)]->setChecked(true);
    // 1 - index is the other item of the pair: 0 gives 1 and 1 gives 0. This works for two parsers
    // only.
    mnuParserItem[std::size_t(1 - index)]->setChecked(false);
}

void frmMain::mnuHelpItem_Click(int)
{
}

void frmMain::nmuHelpItem_Click(int index)
{
    if (index == 2)
        frmAbout::showBox();
}

void frmMain::Toolbar1_ButtonClick(const QString &key)
{
    // The numbers are menu positions: Paste is 4 because undo is 0 and a separator takes 1.
    if (key == QLatin1String("New"))
        mnuFileItem_Click(0);
    else if (key == QLatin1String("Open"))
        mnuFileItem_Click(1);
    else if (key == QLatin1String("Save"))
        mnuFileItem_Click(2);
    else if (key == QLatin1String("Cut"))
        mnuEditItem_Click(2);
    else if (key == QLatin1String("Copy"))
        mnuEditItem_Click(3);
    else if (key == QLatin1String("Paste"))
        mnuEditItem_Click(4);
    else if (key == QLatin1String("Find"))
        mnuFindItem_Click(0);
}

bool frmMain::ownsShortcut(const QKeyEvent *event) const
{
    // The whole combination has to match, modifiers included: Ctrl+X counts, Ctrl+Shift+X does
    // not. A disabled item claims no key, and undo is not among the items looked at.
    const QKeySequence pressed(event->keyCombination());
    for (QAction *a : {mnuEditItem[2], mnuEditItem[3], mnuEditItem[4], mnuEditItem[5], mnuEditItem[7], mnuFindItem[1]})
        if (a->isEnabled() && a->shortcut() == pressed)
            return true;
    return false;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    if (!closeChildWindows()) {
        event->ignore(); // an editor window's save question was cancelled: keep running
        return;
    }
    event->accept();
    Form_Unload();
}

void frmMain::Form_QueryUnload()
{
    // Written before any editor window is asked, whatever the user answers there.
    LoadSaveSettings(kSettingsWrite);
}

bool frmMain::closeChildWindows()
{
    // subWindowList() returns a list of its own, so children that close during the loop do not
    // disturb it.
    for (QMdiSubWindow *w : m_mdiArea->subWindowList()) {
        // The window that may ask about its changes is the one in front while it asks.
        if (w->isVisible()) {
            m_mdiArea->setActiveSubWindow(w);
            w->raise();
        }
        // The first refusal ends the loop: children closed before it stay closed, those after it
        // are not asked.
        if (!w->close())
            return false;
    }
    return true;
}

void frmMain::Form_Unload()
{
    // Reached only after every child has accepted its closing. The application is ended only if no
    // document counts as open at that point.
    if (!AnyDocOpen()) {
        // Also the windows that are not children of the main window (find dialog, choosers).
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    }
}
