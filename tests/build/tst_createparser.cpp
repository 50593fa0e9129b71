// The parser build form: its lists from the project file, the category boxes, the elapsed
// time, Cancel before and during a build, a build it refuses, and the whole loop with the
// real tools: a project defined through the project form, built here, and analysed.
#include "ResultRows.h"
#include "Workbench.h"
#include "build/frmCreateParser.h"
#include "common/ShiftJis.h"
#include "project/ProjectFile.h"
#include "project/frmProject.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>

namespace {

// BREAKFAST_BIN and BREAKFAST_DATA must be string literals, as QStringLiteral accepts nothing
// else. kBin has no closing slash and so goes through QDir::filePath, while kTiny has one and
// takes a file name directly.
const QString kBin = QStringLiteral(BREAKFAST_BIN);
const QString kTiny = QStringLiteral(BREAKFAST_DATA "/tiny/");
// installTools walks this list, so a tool missing here is missing from the root's bin, and a slow
// tool is replaced only if its name matches an entry exactly.
const QStringList kTools{"cbf", "nkcmplc2", "nkrc2pct", "nkpct2sm", "nkrp2pos", "nkj2tsv", "nktxt2bn", "srtbnr", "trcrtid", "nkrc2prf"};

// A list's rows as "name|folder|picture".
QStringList rows(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // The picture number is kept as data on column 0. A row that was given none reads as 0, so
        // it shows up in a comparison instead of being skipped.
        out << item->text(0) + u'|' + item->text(1) + u'|' +
                   QString::number(item->data(0, frmCreateParser::PictureRole).toInt());
    }
    return out;
}

// Turns "text:level" lines into project nodes, so the data tables can show a whole project tree in
// one list.
QList<ProjectNode> nodesOf(const QStringList &lines)
{
    QList<ProjectNode> nodes;
    for (const QString &line : lines) {
        // The last colon is the separator, so a folder name may hold colons of its own. "/d/B:2"
        // becomes the text "/d/B" with level 2.
        const qsizetype colon = line.lastIndexOf(u':');
        nodes.append({line.left(colon), qint16(line.mid(colon + 1).toInt())});
    }
    return nodes;
}

} // namespace

class tst_CreateParser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void elapsedTime_data();
    void elapsedTime();
    void listsFromTheProjectFile_data();
    void listsFromTheProjectFile();
    void categoryBoxes();
    void projectMenuAndProjectFormOpenTheForm();
    void cancelBeforeABuildJustCloses();
    void refusedBuildLeavesTheFormReady_data();
    void refusedBuildLeavesTheFormReady();
    void cancelDuringTheDictionaryStage_data();
    void cancelDuringTheDictionaryStage();
    void analysisDuringABuildIsRefused();
    void analysisWhileTheCommandLineBuilds();
    void backupThatCannotBeTrashed_data();
    void backupThatCannotBeTrashed();
    void projectFormBuildAndAnalysis();

private:
    // Reads m_wb, so this and root() work only between init() and the end of cleanup().
    QString file(const QString &name) const { return m_wb->folder.file(name); }
    // The closing slash belongs to the value: callers append "bin/" or "Backup" without a
    // separator.
    QString root() const { return file(QStringLiteral("bf/")); }
    // The stand-in tools in the root's bin; `slowTool` waits half a minute instead of working.
    void installTools(const QString &slowTool = {}) const;
    void writeProject(const QStringList &rules, const QStringList &nodes) const;
    // The rule files of the tiny grammar and a copy of its dictionary, below the test folder.
    QStringList tinyRules() const;
    // The project form on the tiny rules with `dictionary` added, stored, and Yes to the build.
    void storeProjectWithYes(const QString &dictionary);
    // The rows of an analysis of `text` through a new editor window, as "a b c d e".
    QStringList analyse(const QString &text);

    QTemporaryDir m_dataHome; // the desktop trash of the tests
    // Owned by the test object: made in init(), deleted in cleanup() and null between tests.
    Workbench *m_wb = nullptr;
};

void tst_CreateParser::initTestCase()
{
    // The desktop trash lies below XDG_DATA_HOME, so an old Backup folder that a build throws away
    // lands in the temporary folder and not in the account's trash. The variable holds for the
    // whole process, so a test that changes it must put it back.
    qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
}

void tst_CreateParser::init()
{
    // The Workbench comes first because root() takes its path from it.
    m_wb = new Workbench;
    m_wb->folder.lay({QStringLiteral("bf/lib/"), QStringLiteral("bf/bin/")});
    Workbench::useRoot(root());
}

void tst_CreateParser::cleanup()
{
    // A failed check returns from its test at once and can leave the form open. The handler is
    // called directly, which works whatever state the button is in; click() does nothing on a
    // disabled one.
    if (frmCreateParser *form = frmCreateParser::openForm())
        form->cmdCancel_Click();
    // A closed form still exists until closeDeferred() has run, so this must come before the
    // Workbench is deleted.
    closeDeferred();
    delete m_wb;
    m_wb = nullptr;
}

void tst_CreateParser::installTools(const QString &slowTool) const
{
    for (const QString &tool : kTools) {
        const QString to = root() + QStringLiteral("bin/") + tool;
        if (tool == slowTool) {
            m_wb->folder.write(QStringLiteral("bf/bin/") + tool, "#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 30\n");
            QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner);
        } else {
            QVERIFY(QFile::copy(QDir(kBin).filePath(tool), to));
        }
    }
}

// Stores a project without going through the project form. It goes to projectFilePath(), which
// follows the root set in init(). An empty rule or a path without a folder is stored as given,
// which lets tests set up projects the build refuses.
void tst_CreateParser::writeProject(const QStringList &rules, const QStringList &nodes) const
{
    ProjectFileContent content;
    content.date = QStringLiteral("2026/12/21");
    content.ruleSource = QStringLiteral("/r/");
    // value() gives an empty text past the end of the list, so a shorter list leaves the remaining
    // rule files empty.
    for (int i = 0; i < 5; ++i)
        content.ruleFiles[std::size_t(i)] = rules.value(i);
    content.nodes = nodesOf(nodes);
    QString error;
    QVERIFY2(writeProjectFile(projectFilePath(), content, &error), qPrintable(error));
}

QStringList tst_CreateParser::tinyRules() const
{
    QDir().mkpath(file(QStringLiteral("rules")));
    QStringList paths;
    // The order matters: the position here is the index in the project's ruleFiles. A test that
    // spoils entry 4 spoils chasen.cforms.
    for (const char *name : {"chasenrc", "chasen.grammar", "chasen.connect", "chasen.ctypes", "chasen.cforms"}) {
        paths << file(QStringLiteral("rules/") + QLatin1String(name));
        QFile::copy(kTiny + QLatin1String(name), paths.last());
    }
    QDir().mkpath(file(QStringLiteral("dics")));
    // A copy, because one test appends a word to it and the source data must stay as it is for the
    // others.
    QFile::copy(kTiny + QStringLiteral("tiny.dic"), file(QStringLiteral("dics/tiny.dic")));
    return paths;
}

// Works on top of a project already stored: a second call adds its dictionary to the first one,
// and the build form then lists two.
void tst_CreateParser::storeProjectWithYes(const QString &dictionary)
{
    frmProject *project = frmProject::showForm();
    project->txtFile[0]->setText(file(QStringLiteral("rules/")));
    // The file dialog's result has to be waiting before Command1 asks for it, just as the Yes
    // below has to be waiting before cmdOK asks about the build.
    m_wb->ui.files << dictionary;
    project->Command1->click();
    m_wb->ui.answers << ui::Answer::Yes;
    project->cmdOK[0]->click();
    closeDeferred();
}

QStringList tst_CreateParser::analyse(const QString &text)
{
    frmEditor1 *w = m_wb->analysed(text);
    // The rows are copied out before the window closes, since closeDeferred() destroys the list
    // they come from.
    const QStringList got = rowsOf(*w->ListItems);
    w->close();
    closeDeferred();
    return got;
}

void tst_CreateParser::elapsedTime_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start") << qint64(0) << "000:00";
    QTest::newRow("59 seconds") << qint64(59) << "000:59";
    QTest::newRow("a minute") << qint64(60) << "001:00";
    // The minutes fill three digits and the seconds two: 75 is 1 minute and 15 seconds, so
    // "001:15".
    QTest::newRow("75 seconds") << qint64(75) << "001:15";
    QTest::newRow("an hour and a second") << qint64(3601) << "060:01";
    // Three digits are a minimum and not a limit: 60000 / 60 is 1000 minutes, shown with four
    // digits.
    QTest::newRow("past 999 minutes the minutes grow") << qint64(60000) << "1000:00";
}

void tst_CreateParser::elapsedTime()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, shown);
    QCOMPARE(elapsedText(seconds), shown);
}

void tst_CreateParser::listsFromTheProjectFile_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QStringList>("ruleRows");
    QTest::addColumn<QStringList>("dictionaryRows");
    const QStringList rules{"/r/chasenrc", "/r/chasen.grammar", "/r/chasen.connect", "/r/chasen.ctypes", "/r/chasen.cforms"};
    // The folder is shown without its closing slash, and 3 is the picture of a row that has just
    // been loaded.
    const QStringList ruleRows{"chasenrc|/r|3", "chasen.grammar|/r|3", "chasen.connect|/r|3", "chasen.ctypes|/r|3",
                               "chasen.cforms|/r|3"};
    // Ignoring case, /d/a comes before /d/B, and within /d/a "A.dic" comes before "c.dic". By
    // plain character codes /d/B would lead, because capitals come before small letters.
    QTest::newRow("dictionaries sorted by folder and name, ignoring case")
        << true << rules << QStringList{"辞書ファイル:1", "/d/B:2", "b.dic:3", "/d/a:2", "c.dic:3", "A.dic:3"} << ruleRows
        << QStringList{"A.dic|/d/a|3", "c.dic|/d/a|3", "b.dic|/d/B|3"};
    // The second a.dic carries level 4 instead of 3. Such a node adds no row, so /e has nothing to
    // show.
    QTest::newRow("a duplicate is listed once")
        << true << rules << QStringList{"辞書ファイル:1", "/d:2", "a.dic:3", "/e:2", "a.dic:4"} << ruleRows
        << QStringList{"a.dic|/d|3"};
    QStringList noFolder = rules;
    // Only this entry loses its folder, so the other four rows must close up in their old order.
    noFolder[1] = QStringLiteral("chasen.grammar");
    QStringList fourRows = ruleRows;
    fourRows.removeAt(1);
    QTest::newRow("a rule path without a folder adds no row")
        << true << noFolder << QStringList{"辞書ファイル:1", "なし:4"} << fourRows << QStringList{};
    QTest::newRow("no project file") << false << QStringList{} << QStringList{} << QStringList{} << QStringList{};
}

void tst_CreateParser::listsFromTheProjectFile()
{
    QFETCH(bool, write);
    QFETCH(QStringList, rules);
    QFETCH(QStringList, nodes);
    QFETCH(QStringList, ruleRows);
    QFETCH(QStringList, dictionaryRows);
    // Without a project file the form must still open, with empty lists and, as checked at the
    // end, without a message.
    if (write)
        writeProject(rules, nodes);
    frmCreateParser *form = frmCreateParser::showForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("パーザーの作成"));
    QCOMPARE(rows(form->ListView1), ruleRows);
    QCOMPARE(rows(form->ListView2), dictionaryRows);
    for (QTreeWidget *list : {form->ListView1, form->ListView2}) {
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("A"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("B"));
    }
    QVERIFY(m_wb->ui.messages.isEmpty());
}

void tst_CreateParser::categoryBoxes()
{
    frmCreateParser *form = frmCreateParser::showForm();
    // The first text of each list is also the one shown when the form opens.
    const QList<QStringList> items{{"名詞", "算用系数量語基"}, {"数詞", "算用系数"}};
    for (int i = 0; i < 2; ++i) {
        QComboBox *box = form->cmbCtg[std::size_t(i)];
        QStringList got;
        for (int k = 0; k < box->count(); ++k)
            got << box->itemText(k);
        QCOMPARE(got, items[i]);
        QCOMPARE(box->currentText(), items[i][0]);
        QVERIFY(box->isEditable());
        // An editable box comes with a completer that extends typed text to a listed item. Without
        // it, a category that merely begins like a listed one stays as typed.
        QVERIFY(!box->completer());
    }
    QCOMPARE(form->lblOP[0]->text(), QStringLiteral("形態品詞："));
    QCOMPARE(form->lblOP[1]->text(), QStringLiteral("品詞細分類："));

    // Focus selects the whole text, also after the click that gave it.
    QApplication::setActiveWindow(m_wb->main.get());
    QLineEdit *edit = form->cmbCtg[1]->lineEdit();
    // Placing the cursor drops a selection left from before, so the selection checked below must
    // come from the click.
    edit->setCursorPosition(1);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    // Lets events queued by the click run before focus and selection are read.
    QApplication::processEvents();
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("数詞"));
}

void tst_CreateParser::projectMenuAndProjectFormOpenTheForm()
{
    m_wb->main->mnuProjectItem_Click(1);
    frmCreateParser *form = frmCreateParser::openForm();
    QVERIFY(form);
    QVERIFY(m_wb->main->mdiArea()->subWindowList().contains(form));
    QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A second use of the menu must find the open form and not make another.
    m_wb->main->mnuProjectItem_Click(1);
    QCOMPARE(frmCreateParser::openForm(), form);
    form->cmdCancel->click();
    closeDeferred();
    QVERIFY(!frmCreateParser::openForm());

    // Yes after storing a project opens it with the project just stored.
    tinyRules();
    storeProjectWithYes(file(QStringLiteral("dics/tiny.dic")));
    QCOMPARE(m_wb->ui.messageTexts(), QStringList{"引き続きパーザーの作成を行いますか？"});
    QVERIFY(!frmProject::openForm());
    form = frmCreateParser::openForm();
    QVERIFY(form);
    // The project form was given just the folder, so this row shows that it found the rule files
    // there and stored them.
    QCOMPARE(rows(form->ListView1).first(), "chasenrc|" + file(QStringLiteral("rules")) + "|3");
    QCOMPARE(rows(form->ListView2), QStringList{"tiny.dic|" + file(QStringLiteral("dics")) + "|3"});
}

void tst_CreateParser::cancelBeforeABuildJustCloses()
{
    installTools();
    writeProject(tinyRules(), {"辞書ファイル:1", file(QStringLiteral("dics")) + ":2", "tiny.dic:3"});
    frmCreateParser *form = frmCreateParser::showForm();
    QCOMPARE(form->cmdCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(form->lblMessage->text(), QStringLiteral("辞書のｺﾝﾊﾟｲﾙはかなりの時間を要します。"));
    QVERIFY(form->lblTime[0]->isHidden() && form->lblTime[1]->isHidden());
    QVERIFY(!form->Timer1->isActive());
    QCOMPARE(form->Timer1->interval(), 1000);
    // Set by hand so that the check below proves Cancel clears the busy state; otherwise it would
    // be clear from the start.
    ui::setBusy(true);
    form->cmdCancel->click();
    closeDeferred();
    QVERIFY(!frmCreateParser::openForm());
    QVERIFY(!m_wb->ui.busy);
    QVERIFY(m_wb->ui.messages.isEmpty());
    // A build makes the Backup folder early, so its absence shows that none was begun.
    QVERIFY(!QFileInfo::exists(root() + QStringLiteral("Backup")));
    QVERIFY(QFileInfo::exists(projectFilePath()));
}

void tst_CreateParser::refusedBuildLeavesTheFormReady_data()
{
    QTest::addColumn<int>("ruleRows");
    QTest::addColumn<int>("dictionaries"); // copies of tiny.dic in the project, each once
    QTest::addColumn<QString>("said");     // a part of the message
    QTest::newRow("four rule rows") << 4 << 1 << "規則ファイルが5つそろっていません";
    QTest::newRow("102 dictionaries") << 5 << 102 << "パーザーの作成に使える辞書は 101 までです";
}

void tst_CreateParser::refusedBuildLeavesTheFormReady()
{
    QFETCH(int, ruleRows);
    QFETCH(int, dictionaries);
    QFETCH(QString, said);
    installTools();
    QStringList rules = tinyRules();
    if (ruleRows == 4)
        rules[4] = QStringLiteral("chasen.cforms"); // no folder: the rule list gets four rows
    QStringList nodes{"辞書ファイル:1", file(QStringLiteral("dics")) + ":2", "tiny.dic:3"};
    for (int i = 1; i < dictionaries; ++i) {
        QFile::copy(file(QStringLiteral("dics/tiny.dic")), file(QStringLiteral("dics/tiny%1.dic").arg(i)));
        nodes << QStringLiteral("tiny%1.dic:3").arg(i);
    }
    writeProject(rules, nodes);
    frmCreateParser *form = frmCreateParser::showForm();
    QCOMPARE(form->ListView1->topLevelItemCount(), ruleRows);
    QCOMPARE(form->ListView2->topLevelItemCount(), dictionaries > 101 ? 0 : dictionaries);
    form->cmdCreate->click();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.contains(said), qPrintable(m_wb->ui.messages[0].text));
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::Exclamation);
    QVERIFY(frmCreateParser::openForm() == form);
    QVERIFY(form->cmdCreate->isEnabled());
    QCOMPARE(form->cmdCancel->text(), QStringLiteral("Cancel"));
    QVERIFY(form->lblTime[0]->isHidden());
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(!m_wb->ui.busy);
    QVERIFY(!QFileInfo::exists(root() + QStringLiteral("Backup")));
}

void tst_CreateParser::cancelDuringTheDictionaryStage_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("the close box: No goes on, Yes cancels") << true;
}

void tst_CreateParser::cancelDuringTheDictionaryStage()
{
    QFETCH(bool, byCloseBox);
    // The converter of the dictionaries is the slow one, so the build stays in that stage long
    // enough to be stopped there.
    installTools(QStringLiteral("nkj2tsv"));
    writeProject(tinyRules(), {"辞書ファイル:1", file(QStringLiteral("dics")) + ":2", "tiny.dic:3"});
    m_wb->folder.write(QStringLiteral("bf/lib/profile"), "the previous parser");
    // A QPointer becomes null when the form is destroyed, so it can still be asked about
    // afterwards.
    QPointer<frmCreateParser> form = frmCreateParser::showForm();

    // Once the dictionary's tool runs and the time shown has counted, the user stops the build.
    bool wentOn = false;
    // The click on cmdCreate below does not return while the build runs, so the user's part is
    // played by this timer, which fires in the events handled during the build.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        // A time other than 000:00 needs at least one tick of the form's one-second timer, which
        // proves that the form stays alive while a tool runs.
        if (!form->lblMessage->text().endsWith(QStringLiteral("を変換中")) || form->lblTime[0]->text() == QStringLiteral("000:00"))
            return;
        // Stopped before acting, so that no later tick presses Cancel or closes the form again.
        watch.stop();
        if (byCloseBox) {
            m_wb->ui.answers << ui::Answer::No;
            form->close();
            // After No the build must be running still and the form visible. The result is kept
            // for a check after the click, because a failed check in here would leave only the
            // lambda.
            wentOn = form && form->isBuilding() && form->isVisible();
            m_wb->ui.answers << ui::Answer::Yes;
            form->close();
        } else {
            form->cmdCancel->click();
        }
    });
    watch.start();
    QElapsedTimer clock;
    clock.start();
    form->cmdCreate->click();
    // The slow tool sleeps for 30 seconds, so a return within 20 means that it was ended and did
    // not run out.
    QVERIFY2(clock.elapsed() < 20000, "the running tool was not ended");
    QVERIFY(form);
    QCOMPARE(form->lblMessage->text(), QStringLiteral("tiny.dicを変換中"));
    closeDeferred();
    QVERIFY(!form);
    QVERIFY(!m_wb->ui.busy);

    const QList<ui::Message> &said = m_wb->ui.messages;
    // The close box asks twice, once for No and once for Yes, and then comes the closing message:
    // three. Cancel asks nothing, which leaves that message alone.
    QCOMPARE(said.size(), byCloseBox ? 3 : 1);
    if (byCloseBox) {
        QVERIFY(wentOn);
        QCOMPARE(said[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(said[1].text, said[0].text);
    }
    QCOMPARE(said.last().icon, ui::Icon::Exclamation);
    // The profile had been put away for the build, so finding it here means that the old parser
    // came back.
    QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib/profile")), QByteArray("the previous parser"));
}

void tst_CreateParser::analysisDuringABuildIsRefused()
{
    installTools(QStringLiteral("nkj2tsv"));
    writeProject(tinyRules(), {"辞書ファイル:1", file(QStringLiteral("dics")) + ":2", "tiny.dic:3"});
    m_wb->folder.write(QStringLiteral("bf/lib/profile"), "the previous parser");
    frmEditor1 *w = m_wb->newDocument();
    w->RichTextBox1->setPlainText(QStringLiteral("今日は"));
    QVERIFY(w->cmdECommand[1]->isEnabled());
    frmCreateParser *form = frmCreateParser::showForm();

    // While the dictionary's tool runs, the commands that start an analysis are off, and one
    // asked for all the same (a shortcut, a button pressed) is refused; then the build's own
    // Cancel still stops it.
    bool runOff = false, menuOff = false;
    QStringList told;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!form->lblMessage->text().endsWith(QStringLiteral("を変換中")))
            return;
        watch.stop();
        runOff = !w->cmdECommand[1]->isEnabled();
        menuOff = !m_wb->main->mnuProjectItem[2]->isEnabled();
        w->RichTextBox1->setPlainText(QStringLiteral("今日は晴れ")); // a change during the build
        QVERIFY(!w->cmdECommand[1]->isEnabled());
        m_wb->main->activateChildWindow(w);
        w->cmdECommand_Click(1);
        m_wb->main->mnuProjectItem_Click(2);
        told = m_wb->ui.messageTexts();
        form->cmdCancel->click();
    });
    watch.start();
    QElapsedTimer clock;
    clock.start();
    form->cmdCreate->click();
    QVERIFY2(clock.elapsed() < 20000, "the build's Cancel was not heard");
    QVERIFY(runOff);
    QVERIFY(menuOff);
    QCOMPARE(told, QStringList(2, QStringLiteral("パーザーの作成が終わるまで、解析は始められません。")));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/temp.txt")));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/fixture_cbf.args")));
    QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib/profile")), QByteArray("the previous parser"));
    // After the build the commands are back, the run button on since its text changed.
    QVERIFY(w->cmdECommand[1]->isEnabled());
    QVERIFY(m_wb->main->mnuProjectItem[2]->isEnabled());
}

// The command-line build of the workbench's root holds it: an analysis is refused and writes
// nothing into lib. Killed, the build leaves the working parser in Backup; the next analysis
// puts it back, says so, and analyses with it.
void tst_CreateParser::analysisWhileTheCommandLineBuilds()
{
    installTools();
    writeProject(tinyRules(), {"辞書ファイル:1", file(QStringLiteral("dics")) + ":2", "tiny.dic:3"});
    QCOMPARE(QProcess::execute(QStringLiteral(BUILD_PARSER), {root()}), 0);
    const QString tool = root() + QStringLiteral("bin/nkj2tsv");
    QVERIFY(QFile::remove(tool));
    m_wb->folder.write(QStringLiteral("bf/bin/nkj2tsv"), "#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 30\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    QProcess build;
    build.start(QStringLiteral(BUILD_PARSER), {root()});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tool + QStringLiteral(".pid")), 30000);

    frmEditor1 *w = m_wb->newDocument();
    w->RichTextBox1->setPlainText(QStringLiteral("今日は"));
    w->cmdECommand[1]->click();
    QCOMPARE(m_wb->ui.messageTexts(),
             QStringList{QDir::toNativeSeparators(root()) +
                         QStringLiteral(" ではパーザーの作成が進んでいます。作成が終わってから解析してください。")});
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/temp.txt")));
    QCOMPARE(w->ListItems->rowCount(), 0);

    ::kill(pid_t(build.processId()), SIGKILL);
    QVERIFY(build.waitForFinished());
    ::kill(pid_t(m_wb->folder.read(QStringLiteral("bf/bin/nkj2tsv.pid")).trimmed().toInt()), SIGKILL);
    m_wb->ui.messages.clear();
    w->cmdECommand[1]->click();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.startsWith(QStringLiteral("前回のパーザーの作成が途中で終わっていました。")),
             qPrintable(m_wb->ui.messages[0].text));
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::Information);
    QVERIFY(w->ListItems->rowCount() > 0); // analysed with the parser put back
    QVERIFY(m_wb->folder.exists(QStringLiteral("bf/lib/profile")));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/") + kBuildMarkName));
}

void tst_CreateParser::backupThatCannotBeTrashed_data()
{
    QTest::addColumn<ui::Answer>("answer");
    QTest::newRow("No keeps the backup and the parser") << ui::Answer::No;
    QTest::newRow("Yes deletes the backup and builds") << ui::Answer::Yes;
}

void tst_CreateParser::backupThatCannotBeTrashed()
{
    QFETCH(ui::Answer, answer);
    installTools();
    writeProject(tinyRules(), {"辞書ファイル:1", file(QStringLiteral("dics")) + ":2", "tiny.dic:3"});
    m_wb->folder.write(QStringLiteral("bf/lib/profile"), "the previous parser");
    m_wb->folder.lay({QStringLiteral("bf/Backup/older"), QStringLiteral("no-data-folder")});
    // A data folder that cannot be made: there is no trash to move the old backup to.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", file(QStringLiteral("no-data-folder")).toLocal8Bit());
    // The guard also runs when a failed check returns early; otherwise the tests that follow would
    // have no trash either.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });

    frmCreateParser *form = frmCreateParser::showForm();
    m_wb->ui.answers << answer;
    form->cmdCreate->click();
    const QList<ui::Message> &said = m_wb->ui.messages;
    QVERIFY(!said.isEmpty());
    QCOMPARE(said[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(said[0].icon, ui::Icon::Question);
    // Holds for both answers: once the build has started, even a No about the backup leaves a form
    // that can only be left.
    QCOMPARE(form->cmdCancel->text(), QStringLiteral("Exit"));
    QVERIFY(!m_wb->ui.busy);
    if (answer == ui::Answer::No) {
        // The question, then the message that the build was given up.
        QCOMPARE(said.size(), 2);
        QCOMPARE(said[1].icon, ui::Icon::Exclamation);
        QVERIFY(QFileInfo::exists(root() + QStringLiteral("Backup/older")));
        QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib/profile")), QByteArray("the previous parser"));
    } else {
        QCOMPARE(said.size(), 1);
        QCOMPARE(form->lblMessage->text(), QStringLiteral("パーザーが完成しました"));
        QVERIFY(!QFileInfo::exists(root() + QStringLiteral("Backup/older")));
        // The old backup is gone and the parser that was in lib has taken its place.
        QCOMPARE(m_wb->folder.read(QStringLiteral("bf/Backup/profile")), QByteArray("the previous parser"));
    }
}

void tst_CreateParser::projectFormBuildAndAnalysis()
{
    installTools();
    const QStringList rules = tinyRules();
    // The word the linguist adds to the dictionary; without it the analyzer does not know it.
    {
        QFile dic(file(QStringLiteral("dics/tiny.dic")));
        QVERIFY(dic.open(QIODevice::Append));
        dic.write(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) (発音 チョーショク) )\n").toUtf8());
    }
    const QString word = QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク");

    // The project through the project form, whose Yes opens the build form.
    storeProjectWithYes(file(QStringLiteral("dics/tiny.dic")));
    QCOMPARE(m_wb->ui.messageTexts(), QStringList{"引き続きパーザーの作成を行いますか？"});
    frmCreateParser *form = frmCreateParser::openForm();
    QVERIFY(form);
    QCOMPARE(rows(form->ListView2), QStringList{"tiny.dic|" + file(QStringLiteral("dics")) + "|3"});
    QCOMPARE(form->ListView1->topLevelItemCount(), 5);

    form->cmbCtg[0]->setEditText(QStringLiteral("算用系数量語基"));
    form->cmdCreate->click();
    QCOMPARE(m_wb->ui.messageTexts(), QStringList{"引き続きパーザーの作成を行いますか？"});
    QCOMPARE(form->lblMessage->text(), QStringLiteral("パーザーが完成しました"));
    QCOMPARE(form->cmdCancel->text(), QStringLiteral("Exit"));
    QVERIFY(!form->cmdCreate->isEnabled());
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(form->lblTime[0]->isVisible());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{3}:[0-5][0-9]$")).match(form->lblTime[0]->text()).hasMatch());
    QVERIFY(!m_wb->ui.busy);
    for (const QString &row : rows(form->ListView1))
        QVERIFY2(row.endsWith(QStringLiteral("|3")), qPrintable(row));
    QCOMPARE(rows(form->ListView2), QStringList{"tiny.dic|" + file(QStringLiteral("dics")) + "|1"});
    const QStringList profile = fromShiftJis(m_wb->folder.read(QStringLiteral("bf/lib/profile"))).split(QStringLiteral("\r\n"));
    QVERIFY(profile.contains(QStringLiteral("未登録数詞コード: 算用系数量語基/数詞.*/*")));

    QVERIFY(analyse(QStringLiteral("朝食を書いた。")).contains(word));
    form->cmdCancel->click();
    closeDeferred();
    QVERIFY(!frmCreateParser::openForm());

    // A dictionary with a syntax error: the tool's message, and the parser of the last build still works.
    m_wb->folder.write(QStringLiteral("dics/broken.dic"), QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (壊れ 100))\n").toUtf8());
    m_wb->ui.messages.clear();
    storeProjectWithYes(file(QStringLiteral("dics/broken.dic")));
    form = frmCreateParser::openForm();
    QVERIFY(form);
    QCOMPARE(form->ListView2->topLevelItemCount(), 2);
    form->cmdCreate->click();
    QCOMPARE(m_wb->ui.messages.size(), 2);
    const ui::Message &failed = m_wb->ui.messages[1];
    QCOMPARE(failed.icon, ui::Icon::Exclamation);
    QVERIFY2(failed.text.contains(QStringLiteral("nkj2tsv: ") + file(QStringLiteral("dics/broken.dic")) +
                                  QStringLiteral(":1: 「(」に対応する「)」がありません")),
             qPrintable(failed.text));
    QCOMPARE(form->cmdCancel->text(), QStringLiteral("Exit"));
    QVERIFY(!m_wb->ui.busy);
    QVERIFY(analyse(QStringLiteral("朝食を書いた。")).contains(word));
}

// The forms are widgets, so this needs the main function that makes a QApplication.
QTEST_MAIN(tst_CreateParser)
#include "tst_createparser.moc"
