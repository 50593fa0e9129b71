// The project form, its file and its dictionary tree: what it reads, shows, adds, removes and
// stores.
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "project/DictionaryTree.h"
#include "project/ProjectFile.h"
#include "project/RuleSource.h"
#include "project/frmDirectoryOpen.h"
#include "project/frmProject.h"
#include "settings/Globals.h"
#include "ui/StatusProgress.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so the comparison in
// the caller fails with a readable difference.
QByteArray golden(const char *name)
{
    QFile f(QStringLiteral(PROJECT_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
}

// The tree as the widget shows it: one line a node, indented by depth, with its level.
QStringList shown(const QTreeWidget *tree)
{
    // Depth and level are separate facts: the indent comes from counting parents, the number from
    // Qt::UserRole. A placeholder sits at depth 1 with level 4 and prints as "  なし:4", a
    // dictionary at depth 2 as "    a.dic:3".
    QStringList lines;
    // The iterator takes a non-const tree; the cast serves only that, as the loop only reads. It
    // visits parents before children, so the lines come in the order a user sees them.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // Data that is not there converts to 0, so a node that was never given a level would show
        // as ":0" and not be mistaken for a real one.
        lines << QString(depth * 2, u' ') + (*it)->text(0) + u':' + QString::number((*it)->data(0, Qt::UserRole).toInt());
    }
    return lines;
}

// The item of `text` below the root `root`.
QTreeWidgetItem *itemOf(const QTreeWidget *tree, const QString &root, const QString &text)
{
    // Returns the first match in display order. The climb to the top node tells apart equal texts
    // under different roots, and the last condition keeps the root itself from matching its own
    // name.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        QTreeWidgetItem *top = *it;
        while (top->parent())
            top = top->parent();
        if ((*it)->text(0) == text && top->text(0) == root && *it != top)
            return *it;
    }
    // With no match the caller gets null, and setCurrentItem(nullptr) would then select nothing,
    // so a following 削除 would leave the tree as it was and the next tree check would fail.
    return nullptr;
}

// Lets the tests spell file contents as ordinary literals and lay them in the encoding that the
// form's files use.
QByteArray sjis(const QString &text)
{
    return toShiftJis(text);
}

} // namespace

// The tests act as the user through m_wb's queues: paths in ui.files answer the file dialog,
// ui.answers the questions, and ui.messages holds what was said. An answer has to be queued before
// the click that needs it, because the click runs the whole dialogue before it returns.
class tst_ProjectForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void quotedItems_data();
    void quotedItems();
    void brokenProjectFiles_data();
    void brokenProjectFiles();
    void projectFileByteForByte();
    void unreadableProjectFileIsRefused_data();
    void unreadableProjectFileIsRefused();

    void sortOrder_data();
    void sortOrder();
    void newProjectShowsThePlaceholder();
    void twoFoldersUnderOneRootRoundTrip();
    void duplicateGetsLevel4AndIsPromoted_data();
    void duplicateGetsLevel4AndIsPromoted();
    void placeholderComesBackWithTheLastFolder();
    void addRefusesOtherFilesAndBrokenIndexes_data();
    void addRefusesOtherFilesAndBrokenIndexes();
    void addKeepsWhatItTakes_data();
    void namesTheProjectFileCannotHoldAreRefused_data();
    void namesTheProjectFileCannotHoldAreRefused();
    void addKeepsWhatItTakes();
    void ruleFolderDetection_data();
    void ruleFolderDetection();
    void relativeRuleSourceIsStoredAsChecked_data();
    void relativeRuleSourceIsStoredAsChecked();
    void rifByOkAndByBrowse_data();
    void rifByOkAndByBrowse();
    void failuresKeepTheFormOpen_data();
    void failuresKeepTheFormOpen();
    void registerHidesTheForm();
    void folderButtonPreparesTheChooser();
    void enterInTheRuleFieldDoesNothing();
    void menuAndMissingAnalyzerOpenTheForm();
    void defaultRootShowsItsProject();
    void removalPromotesTheFirstCopyLeft_data();
    void removalPromotesTheFirstCopyLeft();
    void largeSetKeepsTheWindowLive_data();
    void largeSetKeepsTheWindowLive();

private:
    // Absolute path of a name below the test's own folder. A trailing slash in the name matters
    // for folders, since the form compares and stores rule folders with it.
    QString file(const QString &name) const { return m_wb->folder.file(name); }
    void lay(const QStringList &entries) const { m_wb->folder.lay(entries); }
    // The form's "追加" with the file the dialog returns.
    void add(frmProject *form, const QString &path)
    {
        // Queued first, since the click opens the dialog at once. An empty path stands for a
        // cancelled dialog.
        m_wb->ui.files << path;
        form->Command1->click();
    }
    // The stored project decoded to text, so that tests can split it at CR LF and compare whole
    // lines.
    QString projectText() const { return fromShiftJis(m_wb->folder.read(QStringLiteral("bf/lib/Dictionaries.ini"))); }
    // Made in init() and deleted in cleanup(), so it lives for one test function or one data row.
    Workbench *m_wb = nullptr;
};

// Runs before every data row too, so each starts with no project file, an empty lib folder and a
// rule folder that passes the check at OK.
void tst_ProjectForm::init()
{
    // The workbench has to exist before lay() and file(), which both go through its folder.
    m_wb = new Workbench;
    lay({QStringLiteral("bf/lib/"), QStringLiteral("bf/bin/"), QStringLiteral("rules/chasenrc")});
    Settings &s = Globals::settings();
    // Entry 2 is the analyzer's root; the project file is looked for in lib/ below it. The
    // trailing slash belongs to the value.
    s.gEnginePath[2] = file(QStringLiteral("bf/"));
    s.gDicDir = file(QStringLiteral("rules/"));
}

// Qt Test runs this also when a check has returned from the test early, so a form left open by a
// failed row does not reach the next one.
void tst_ProjectForm::cleanup()
{
    // Index 1 is the cancel button, which closes without storing anything.
    if (frmProject *form = frmProject::openForm())
        form->cmdOK_Click(1);
    // The closed form is deleted by a deferred event, which no event loop is running here to
    // deliver. It has to be gone before the workbench it worked with is deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_wb;
    m_wb = nullptr;
}

// The rows pin down the line format: a comma separates only outside quotes, blanks around an
// unquoted item are dropped, and whatever stands between a closing quote and the next comma is
// ignored.
void tst_ProjectForm::quotedItems_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<qint16>("number"); // item 1 as a number
    QTest::newRow("text and level") << "\"辞書ファイル\",1" << QStringList{"辞書ファイル", "1"} << qint16(1);
    QTest::newRow("comma inside quotes") << "\"基本,追加.dif\",1" << QStringList{"基本,追加.dif", "1"} << qint16(1);
    QTest::newRow("unquoted items, blanks around") << "  plain text , 3 " << QStringList{"plain text", "3"} << qint16(3);
    QTest::newRow("blank before a quote") << " \"b\" ,2" << QStringList{"b", "2"} << qint16(2);
    QTest::newRow("missing number") << "\"なし\"" << QStringList{"なし"} << qint16(0);
    // A trailing comma makes a second, empty item, where the row above has only one item. Both
    // read as number 0.
    QTest::newRow("empty number") << "\"なし\"," << QStringList{"なし", ""} << qint16(0);
    QTest::newRow("not a number") << "\"x\",four" << QStringList{"x", "four"} << qint16(0);
    // The largest qint16 is 32767. An item above it counts as no number and gives 0; cutting 99999
    // to 16 bits would give -31073 instead.
    QTest::newRow("number out of range") << "\"x\",99999" << QStringList{"x", "99999"} << qint16(0);
    QTest::newRow("text after the closing quote") << "\"x\"junk,4" << QStringList{"x", "4"} << qint16(4);
    // An open quote takes the rest of the line, comma included, as one item.
    QTest::newRow("quote left open") << "\"open, still" << QStringList{"open, still"} << qint16(0);
    // An empty line still has one item, the empty string, so reading item 0 of a line is possible
    // for any line.
    QTest::newRow("empty line") << "" << QStringList{""} << qint16(0);
    QTest::newRow("only a comma") << "," << QStringList{"", ""} << qint16(0);
    QTest::newRow("empty quotes") << "\"\",2" << QStringList{"", "2"} << qint16(2);
}

void tst_ProjectForm::quotedItems()
{
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QFETCH(qint16, number);
    QCOMPARE(readQuotedItems(line), items);
    // Asking for item 1 of a line that has only one item is allowed and gives 0, as the "missing
    // number" row shows.
    QCOMPARE(itemNumber(readQuotedItems(line), 1), number);
    // Lines run to CR LF, CR or LF, whichever the file has.
    for (const char *end : {"\r\n", "\n", "\r"}) {
        // The second line shows where the first ended. Were CR LF taken as two ends, there would
        // be three lines; and in the "quote left open" row the open quote must not run on into
        // "z".
        const QList<QStringList> lines = readQuotedItemLines(line + QLatin1String(end) + QStringLiteral("\"z\",1"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], items);
    }
}

// Covers files that end too early or hold nodes in an impossible order. Opening such a file is not
// refused; it is read as far as it makes sense.
void tst_ProjectForm::brokenProjectFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ruleSource");
    QTest::addColumn<QStringList>("tree"); // shown as by the form
    const QString head = QStringLiteral("\"作成日：2026/12/21\"\r\n\"[規則ﾌｧｲﾙ]\"\r\n\"/r/\"\r\n\"/r/a\"\r\n\"/r/b\"\r\n"
                                        "\"/r/c\"\r\n\"/r/d\"\r\n\"/r/e\"\r\n\"[辞書ﾌｧｲﾙ]\"\r\n");
    QTest::newRow("cut in the head") << "\"作成日：1\"\r\n\"[規則ﾌｧｲﾙ]\"\r\n\"/r/\"\r\n\"/r/a\"" << "/r/" << QStringList{};
    QTest::newRow("cut before the rule source") << "\"作成日：1\"\r\n\"[規則ﾌｧｲﾙ]\"" << "" << QStringList{};
    QTest::newRow("cut after a folder")
        << head + "\"辞書ファイル\",1\r\n\"/d\",2\r\n\"a.dic\",3\r\n\"/e\"," << "/r/"
        << QStringList{"辞書ファイル:1", "  /d:2", "    a.dic:3", "    /e:0"}; // a level-0 node goes under the folder
    // The tree stops at the first node that has no place: the root that follows a.dic is not shown
    // either.
    QTest::newRow("a dictionary before any root") << head + "\"a.dic\",3\r\n\"辞書ファイル\",1\r\n" << "/r/" << QStringList{};
    // Level 4 may stand directly below a root, which is how the placeholder is stored, but level 3
    // needs a folder. Reading stops at a.dic, so x.dif does not appear.
    QTest::newRow("a dictionary with no folder to go under")
        << head + "\"辞書ファイル\",1\r\n\"なし\",4\r\n\"a.dic\",3\r\n\"x.dif\",1\r\n" << "/r/"
        << QStringList{"辞書ファイル:1", "  なし:4"};
    QTest::newRow("garbage") << "\x01\x02,,\"\r\n\r\n" << "" << QStringList{};
    // An empty project file gives an empty tree. The placeholder of a new project appears only
    // when there is no file.
    QTest::newRow("empty") << "" << "" << QStringList{};
    QTest::newRow("no final line end") << head + "\"辞書ファイル\",1\r\n\"なし\",4" << "/r/"
                                       << QStringList{"辞書ファイル:1", "  なし:4"};
}

// A short or broken file gives what was read before the break, and the tree what had a place.
void tst_ProjectForm::brokenProjectFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, ruleSource);
    QFETCH(QStringList, tree);
    m_wb->folder.write(QStringLiteral("bf/lib/Dictionaries.ini"), sjis(text));
    // A value that occurs in none of the files, so the field's text shows whether it came from the
    // project file or from here.
    Globals::settings().gDicDir = QStringLiteral("from settings/");
    frmProject *form = frmProject::showForm();
    QCOMPARE(form->txtFile[0]->text(), ruleSource.isEmpty() ? QStringLiteral("from settings/") : ruleSource);
    QCOMPARE(shown(form->TreeView1), tree);
}

// The writer against a file made independently (make-golden.sh), and that file read back.
void tst_ProjectForm::projectFileByteForByte()
{
    // The names are chosen to strain the format: a comma inside a quoted item, kanji folders,
    // half-width katakana that take one byte each in Shift-JIS, and a full-width tilde that has to
    // come back as the same character.
    ProjectFileContent content;
    content.date = QStringLiteral("2026/12/21");
    content.ruleSource = QStringLiteral("/opt/bf/rules/");
    content.ruleFiles = ruleFilesOf(content.ruleSource, RuleDialect::Chasen);
    // The level 4 stands here although no other node has the same folder and name: writer and
    // reader carry levels as they are given and do not work them out again.
    content.nodes = {{"基本,追加.dif", 1}, {"/home/言語/dic/x", 2}, {"名詞.dic", 4},
                     {"辞書ファイル", 1},  {"/home/言語/dic/a", 2}, {"名詞.dic", 3},
                     {"動詞.dic", 3},      {"/home/言語/dic/b", 2}, {"ｶﾀｶﾅ～.dic", 3}};
    const QString path = file(QStringLiteral("written.ini"));
    QString error;
    QVERIFY2(writeProjectFile(path, content, &error), qPrintable(error));
    QCOMPARE(m_wb->folder.read(QStringLiteral("written.ini")), golden("Dictionaries.golden"));

    // The reader gets the independent file, not the one just written, so a mistake shared by
    // writer and reader cannot cancel itself out.
    m_wb->folder.write(QStringLiteral("golden.ini"), golden("Dictionaries.golden"));
    ProjectFileContent read;
    bool hasRules = false;
    QVERIFY(readProjectFile(file(QStringLiteral("golden.ini")), read, &hasRules, &error));
    QVERIFY(hasRules);
    QCOMPARE(read.date, content.date);
    QCOMPARE(read.ruleSource, content.ruleSource);
    QCOMPARE(read.ruleFiles, content.ruleFiles);
    QCOMPARE(read.nodes, content.nodes);
    // Building the tree and flattening it again keeps the order of the file. Sorting would move
    // 辞書ファイル ahead of 基本,追加.dif and 動詞.dic ahead of 名詞.dic.
    QCOMPARE(flattenTree(treeFromNodes(read.nodes)), content.nodes);
}

// Three of the rows give a word instead of contents, which layNonFile() turns into something other
// than a plain file at the project's path.
void tst_ProjectForm::unreadableProjectFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file; or "fifo", "device", "folder": no plain file
    QTest::addColumn<QString>("reason");   // a part of the message
    const QString project = QStringLiteral("\"作成日：2026/12/21\"\r\n\"[規則ﾌｧｲﾙ]\"\r\n\"/r/\"\r\n\"/r/a\"\r\n\"/r/b\"\r\n"
                                           "\"/r/c\"\r\n\"/r/d\"\r\n\"/r/e\"\r\n\"[辞書ﾌｧｲﾙ]\"\r\n\"辞書ファイル\",1\r\n"
                                           "\"/d\",2\r\n\"名詞.dic\",3\r\n");
    QTest::newRow("UTF-8") << project.toUtf8() << "UTF-8";
    // 0x81 begins a two-byte character in Shift-JIS, and the quote after it (0x22) cannot be its
    // second byte. One such place refuses the whole file, though the lines before it decode.
    QTest::newRow("bytes Shift-JIS cannot decode") << sjis(project) + "\"\x81\",3\r\n" << "Shift-JIS として読めない";
    // Reading a FIFO that nobody writes to would block, and /dev/zero never ends, so the kind of
    // file has to be found out before any reading.
    QTest::newRow("a FIFO") << QByteArray("fifo") << "普通のファイルではありません";
    QTest::newRow("a link to /dev/zero") << QByteArray("device") << "普通のファイルではありません";
    QTest::newRow("a folder") << QByteArray("folder") << "フォルダー";
}

// A project file that is there and cannot be read as one is told of, and the form, whose OK
// would store an empty project over it, does not open.
void tst_ProjectForm::unreadableProjectFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("bf/lib/Dictionaries.ini");
    // layNonFile() returns true when it knew the word and laid the thing itself; otherwise the
    // bytes are the contents to write.
    const bool plain = !m_wb->folder.layNonFile(name, QString::fromLatin1(bytes));
    if (plain)
        m_wb->folder.write(name, bytes);
    // The second try must be refused in the same way: the first one leaves neither a form nor a
    // state in which the next opening would pass or stay silent.
    for (int time = 0; time < 2; ++time) {
        m_wb->main->mnuProjectItem_Click(0);
        QVERIFY(!frmProject::openForm());
        QCOMPARE(m_wb->ui.messages.size(), time + 1);
        const QString said = m_wb->ui.messages.last().text;
        // The message begins with the full path, then gives the reason, so the user can find the
        // file to repair.
        QVERIFY2(said.startsWith(file(name)) && said.contains(reason), qPrintable(said));
        QCOMPARE(m_wb->ui.messages.last().icon, ui::Icon::Exclamation);
    }
    // The refused file is still there byte for byte; something that was no plain file has not been
    // replaced by one.
    if (plain)
        QCOMPARE(m_wb->folder.read(name), bytes);
    else
        QVERIFY(!QFileInfo(file(name)).isFile());
}

// A key has the form root|folder|file. For dictionaries added directly the root in the key is
// written with "・・" before it, which decides where that root sorts among the indexes.
void tst_ProjectForm::sortOrder_data()
{
    QTest::addColumn<QStringList>("keys");   // in the order added
    QTest::addColumn<QStringList>("sorted"); // the keys in sorted order, a "#n" telling equal keys apart
    QTest::newRow("code points, no case folding") << QStringList{"b", "B", "a", "A"} << QStringList{"A", "B", "a", "b"};
    // 𠮷 is U+20BB7, stored in UTF-16 as the pair D842 DFB7. Comparing 16-bit units would put D842
    // before FF5E; comparing code points puts it after.
    QTest::newRow("beyond the BMP after U+FF5E") << QStringList{"𠮷", "～"} << QStringList{"～", "𠮷"};
    QTest::newRow("equal keys keep their order") << QStringList{"k#1", "a", "k#2", "k#3"} << QStringList{"a", "k#1", "k#2", "k#3"};
    // "・" is U+30FB, above the ASCII letters and below the kanji 基 (U+57FA). So the direct root
    // comes before 基本.dif and, in the next row, after set.dif.
    QTest::newRow("direct root before a kanji-named index")
        << QStringList{"基本.dif|/d|a.dic", "・・辞書ファイル|/d|a.dic"} << QStringList{"・・辞書ファイル|/d|a.dic", "基本.dif|/d|a.dic"};
    QTest::newRow("direct root after an ASCII-named index")
        << QStringList{"・・辞書ファイル|/d|a.dic", "set.dif|/d|a.dic"} << QStringList{"set.dif|/d|a.dic", "・・辞書ファイル|/d|a.dic"};
}

// Stable, in plain code-point order; "#n" is no part of the key.
void tst_ProjectForm::sortOrder()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, sorted);
    // "k#1" and "k#2" both get the key "k"; the full text goes into FileText, which the sort must
    // carry along without comparing it.
    DicEntries entries;
    for (const QString &k : keys)
        entries << DicEntry{k.section(u'#', 0, 0), QString(), QString(), k, 3};
    SortTVItems(entries);
    QStringList got;
    for (const DicEntry &e : entries)
        got << e.FileText;
    QCOMPARE(got, sorted);
}

// Without a project file the rule source comes from the settings, and the tree gets its root with
// the level-4 placeholder below it.
void tst_ProjectForm::newProjectShowsThePlaceholder()
{
    frmProject *form = frmProject::showForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ定義"));
    QCOMPARE(form->txtFile[0]->text(), file(QStringLiteral("rules/")));
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  なし:4"}));
    // The root starts expanded; otherwise the user would see only 辞書ファイル and no sign that nothing
    // is in it yet.
    QVERIFY(form->TreeView1->topLevelItem(0)->isExpanded());

    // The first dictionary takes the placeholder's place.
    add(form, QStringLiteral("/d/a.dic"));
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  /d:2", "    a.dic:3"}));
}

void tst_ProjectForm::twoFoldersUnderOneRootRoundTrip()
{
    // /r/b is added first but shown second, because each 追加 sorts the tree again: folders below
    // their root, then files below their folder.
    frmProject *form = frmProject::showForm();
    add(form, QStringLiteral("/r/b/動詞.dic"));
    add(form, QStringLiteral("/r/a/名詞.dic"));
    add(form, QStringLiteral("/r/a/形容詞.dic"));
    const QStringList tree{"辞書ファイル:1", "  /r/a:2", "    名詞.dic:3", "    形容詞.dic:3", "  /r/b:2", "    動詞.dic:3"};
    QCOMPARE(shown(form->TreeView1), tree);

    // No to the question whether to build now. The project is stored all the same, and a second
    // message says that the dictionaries are not in force until a build.
    m_wb->ui.answers << ui::Answer::No;
    form->cmdOK[0]->click();
    // OK only schedules the form's deletion; delivering the event here lets openForm() show that
    // the form is gone and showForm() below make a new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmProject::openForm());
    QCOMPARE(m_wb->ui.messageTexts(), (QStringList{"引き続きパーザーの作成を行いますか？", "パーザーの作成をするまで、辞書は無効です。"}));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(m_wb->ui.messages[1].icon, ui::Icon::Information);

    const QStringList lines = projectText().split(QStringLiteral("\r\n"));
    // Dated as the Japanese short date whatever the locale (C.UTF-8 here).
    QCOMPARE(lines[0], QStringLiteral("\"作成日：%1\"").arg(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))));
    // Nine head lines come first, so index 9 is the first node. The empty string at the end is
    // what split() leaves after the last CR LF: the final line is terminated too.
    QCOMPARE(lines.mid(9), (QStringList{"\"辞書ファイル\",1", "\"/r/a\",2", "\"名詞.dic\",3", "\"形容詞.dic\",3",
                                        "\"/r/b\",2", "\"動詞.dic\",3", ""}));

    // A new form, so this tree can come only from the file.
    form = frmProject::showForm();
    QCOMPARE(shown(form->TreeView1), tree);
}

// In the second row set.dif sorts above 辞書ファイル, yet its copy is the one that gets level 4: the
// order of adding decides which copy is the normal one, not the place in the tree.
void tst_ProjectForm::duplicateGetsLevel4AndIsPromoted_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("firstRoot");
    QTest::addColumn<QString>("secondRoot");
    QTest::newRow(".dic twice") << "/d/a.dic" << "/d/a.dic" << "辞書ファイル" << "辞書ファイル";
    QTest::newRow(".dic, then in a .dif") << "/d/a.dic" << "set.dif" << "辞書ファイル" << "set.dif";
    QTest::newRow("in a .dif, then .dic") << "set.dif" << "/d/a.dic" << "set.dif" << "辞書ファイル";
}

// The same folder and file name a second time is shown as level 4; removing the first copy
// makes the second a normal dictionary.
void tst_ProjectForm::duplicateGetsLevel4AndIsPromoted()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, firstRoot);
    QFETCH(QString, secondRoot);
    // An index is a heading line followed by pairs of lines, folder then file name. This one holds
    // /d/a.dic, which is also added directly, and /d/b.dic, which is not.
    m_wb->folder.write(QStringLiteral("set.dif"),
                       sjis(QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    2026/12/21\r\n/d\r\na.dic\r\n/d\r\nb.dic\r\n")));
    // Only the index is laid in the test folder. A .dic path is passed on as it is, and the form
    // takes it without this test having created such a file.
    auto path = [this](const QString &p) { return p.endsWith(QLatin1String(".dif")) ? file(p) : p; };
    frmProject *form = frmProject::showForm();
    add(form, path(first));
    add(form, path(second));

    QList<QTreeWidgetItem *> copies;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
        if ((*it)->text(0) == QLatin1String("a.dic"))
            copies << *it;
    // The second copy stays in the tree as a node of its own; it is not merged with the first.
    QCOMPARE(copies.size(), 2);
    // Searches afresh on each call, since items found before an 追加 or 削除 may have been replaced.
    // The count goes up only when text and root both match, because && stops before seen++
    // otherwise.
    auto copyUnder = [form](const QString &root, int nth) -> QTreeWidgetItem * {
        int seen = 0;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
            QTreeWidgetItem *top = *it;
            while (top->parent())
                top = top->parent();
            if ((*it)->text(0) == QLatin1String("a.dic") && top->text(0) == root && seen++ == nth)
                return *it;
        }
        return nullptr;
    };
    // -1 is no level in use, so a missing copy fails the comparison instead of reading through a
    // null item.
    auto levelUnder = [&copyUnder](const QString &root, int nth) {
        const QTreeWidgetItem *item = copyUnder(root, nth);
        return item ? item->data(0, Qt::UserRole).toInt() : -1;
    };
    // Its text greyed as its picture is: the colour of text that is not in use.
    const QColor grey = form->TreeView1->palette().color(QPalette::Disabled, QPalette::Text);
    // Without the isValid() test an item with no colour of its own would answer with the default
    // brush, which is black, and would pass as greyed under a palette whose disabled text is
    // black.
    auto greyed = [&](const QString &root, int nth) {
        const QTreeWidgetItem *item = copyUnder(root, nth);
        return item && item->data(0, Qt::ForegroundRole).isValid() && item->foreground(0).color() == grey;
    };
    // With both copies under one root the second is number 1 there; under different roots each is
    // number 0 of its own.
    const bool sameRoot = firstRoot == secondRoot;
    QCOMPARE(levelUnder(firstRoot, 0), 3);
    QCOMPARE(levelUnder(secondRoot, sameRoot ? 1 : 0), 4);
    QVERIFY(!greyed(firstRoot, 0));
    QVERIFY(greyed(secondRoot, sameRoot ? 1 : 0));

    // Remove the level-3 copy.
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
        if ((*it)->text(0) == QLatin1String("a.dic") && (*it)->data(0, Qt::UserRole).toInt() == 3) {
            // Leaving the loop straight after selecting matters, as the click below deletes the
            // item that the iterator stands on.
            form->TreeView1->setCurrentItem(*it);
            break;
        }
    }
    form->Command2->click();
    // Index 0 fits both cases: under a shared root the second copy has moved up to first place.
    // Its grey must go together with its level.
    QCOMPARE(levelUnder(secondRoot, 0), 3);
    QVERIFY(!greyed(secondRoot, 0));
    int left = 0;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
        left += (*it)->text(0) == QLatin1String("a.dic");
    QCOMPARE(left, 1);
    // b.dic came once and stays a normal dictionary.
    if (first.endsWith(QLatin1String(".dif")) || second.endsWith(QLatin1String(".dif")))
        QCOMPARE(itemOf(form->TreeView1, QStringLiteral("set.dif"), QStringLiteral("b.dic"))->data(0, Qt::UserRole).toInt(), 3);
}

void tst_ProjectForm::placeholderComesBackWithTheLastFolder()
{
    frmProject *form = frmProject::showForm();
    add(form, QStringLiteral("/d/a.dic"));
    form->TreeView1->setCurrentItem(itemOf(form->TreeView1, QStringLiteral("辞書ファイル"), QStringLiteral("a.dic")));
    form->Command2->click();
    // The folder stays without its dictionary.
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  /d:2"}));
    // The empty folder is removed as a node in its own right. Only with this last folder gone does
    // the placeholder return.
    form->TreeView1->setCurrentItem(itemOf(form->TreeView1, QStringLiteral("辞書ファイル"), QStringLiteral("/d")));
    form->Command2->click();
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  なし:4"}));
    // Removing the root itself brings it back with the placeholder.
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(0));
    form->Command2->click();
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  なし:4"}));
    // Nothing selected: nothing happens.
    add(form, QStringLiteral("/d/a.dic"));
    // After an 追加 some item may be current, so the selection is cleared on purpose before 削除 is
    // tried.
    form->TreeView1->setCurrentItem(nullptr);
    form->Command2->click();
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  /d:2", "    a.dic:3"}));
}

// An index is taken whole or not at all. Some refusals are silent, such as a missing heading or a
// cancelled dialog; the others name the file or the reason.
void tst_ProjectForm::addRefusesOtherFilesAndBrokenIndexes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("neither .dic nor .dif") << "words.txt" << QByteArray("x")
                                           << "ﾌｧｲﾙが不正である可能性があります\r\n処理を中止します";
    QTest::newRow("index without its header") << "plain.dif" << sjis("辞書\r\n/d\r\na.dic\r\n") << "";
    // Three lines follow the heading: one full pair and a folder without its file. The full pair
    // is not taken either.
    QTest::newRow("index with an odd line count")
        << "odd.dif" << sjis("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    1\r\n/d\r\na.dic\r\n/d\r\n") << "odd.dif";
    QTest::newRow("index that cannot be read") << "missing.dif" << QByteArray() << "missing.dif";
    // The heading would be right in Shift-JIS; only the encoding of the file is wrong, and the
    // message has to say so.
    QTest::newRow("index in UTF-8")
        << "utf8.dif" << QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    1\r\n/辞書\r\nb.dic\r\n").toUtf8() << "UTF-8";
    QTest::newRow("index that is a FIFO") << "fifo.dif" << QByteArray("fifo") << "普通のファイルではありません";
    QTest::newRow("cancelled") << "" << QByteArray() << "";
    // The check is for the extension with its dot, not for the last three letters.
    QTest::newRow("name ending in dic without the dot") << "userdic" << QByteArray("x")
                                                        << "ﾌｧｲﾙが不正である可能性があります\r\n処理を中止します";
    QTest::newRow("index naming a file that is no dictionary")
        << "other.dif" << sjis("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    1\r\n/d\r\nb.dic\r\n/d\r\nuserdic\r\n") << "/d/userdic";
}

// A file that is no dictionary leaves the tree as it was, also the nodes that hold no
// dictionary (which a rebuild of the tree would drop).
void tst_ProjectForm::addRefusesOtherFilesAndBrokenIndexes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // An empty array leaves the file out, which is what the "missing.dif" row needs; the three
    // words for things that are no plain file go to layNonFile().
    if (!bytes.isEmpty() && !m_wb->folder.layNonFile(name, QString::fromLatin1(bytes)))
        m_wb->folder.write(name, bytes);
    frmProject *form = frmProject::showForm();
    // Sets up the node that would give a rebuild away: /e gets a dictionary and loses it again,
    // and stays as a bare folder.
    add(form, QStringLiteral("/d/a.dic"));
    add(form, QStringLiteral("/e/b.dic"));
    form->TreeView1->setCurrentItem(itemOf(form->TreeView1, QStringLiteral("辞書ファイル"), QStringLiteral("b.dic")));
    form->Command2->click();
    const QStringList before = shown(form->TreeView1);
    QCOMPARE(before, (QStringList{"辞書ファイル:1", "  /d:2", "    a.dic:3", "  /e:2"}));
    // The refused 追加. The check after it compares the whole tree, /e included.
    add(form, name.isEmpty() ? QString() : file(name));
    QCOMPARE(shown(form->TreeView1), before);
    if (message.isEmpty()) {
        QCOMPARE(m_wb->ui.messages.size(), 0);
    } else {
        QCOMPARE(m_wb->ui.messages.size(), 1);
        QVERIFY2(m_wb->ui.messages[0].text.contains(message), qPrintable(m_wb->ui.messages[0].text));
    }
    QCOMPARE(m_wb->ui.dialogs.last().filter, QStringLiteral("辞書･辞書ｲﾝﾃﾞｯｸｽ|*.dic;*.dif|すべてのﾌｧｲﾙ|*.*|"));
}

// Each row ends with a plain .dic, because the second 追加 is the one that takes the tree apart and
// puts it together again.
void tst_ProjectForm::addKeepsWhatItTakes_data()
{
    QTest::addColumn<QStringList>("added"); // paths, in the order added; a .dif is laid in the test folder
    QTest::addColumn<QStringList>("tree");
    // The extension is recognised in either case, but the name is shown as given. "A" sorts before
    // "b" by code point.
    QTest::newRow("upper-case extension") << QStringList{"/d/A.DIC", "/d/b.dic"}
                                          << QStringList{"辞書ファイル:1", "  /d:2", "    A.DIC:3", "    b.dic:3"};
    // /x.dic is a folder although its name looks like a dictionary's, and must come through the
    // rebuild as level 2 with a.dic still below it.
    QTest::newRow("a folder named like a dictionary")
        << QStringList{"/x.dic/a.dic", "/d/b.dic"} << QStringList{"辞書ファイル:1", "  /d:2", "    b.dic:3", "  /x.dic:2", "    a.dic:3"};
    QTest::newRow("an index's upper-case entries")
        << QStringList{"set.DIF", "/d/b.dic"} << QStringList{"set.DIF:1", "  /s:2", "    N.DIC:3", "辞書ファイル:1", "  /d:2", "    b.dic:3"};
    // The tree joins a node's path with "|": a root named with one keeps its whole name.
    QTest::newRow("an index named with the path separator")
        << QStringList{"x|y.dif", "/d/b.dic", "/d/c.dic"}
        << QStringList{"x|y.dif:1", "  /s:2", "    N.DIC:3", "辞書ファイル:1", "  /d:2", "    b.dic:3", "    c.dic:3"};
}

// What 追加 takes stays in the tree through the next 追加, which rebuilds it.
void tst_ProjectForm::addKeepsWhatItTakes()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, tree);
    frmProject *form = frmProject::showForm();
    for (const QString &path : added) {
        // Folds the case of the extension, as the set.DIF row needs: such a path is an index to be
        // laid in the test folder, not a path to hand on as it stands.
        if (!isDictionaryIndexName(path)) {
            add(form, path);
            continue;
        }
        // One pair is enough. N.DIC in capitals also checks that an index's entries are recognised
        // whatever their case.
        m_wb->folder.write(path, sjis(QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    1\r\n/s\r\nN.DIC\r\n")));
        add(form, file(path));
    }
    QCOMPARE(shown(form->TreeView1), tree);
    QVERIFY(m_wb->ui.messages.isEmpty());
}

// Items are quoted in the file with no way to escape a quote. The line "/d"q",2 would be read back
// as the folder /d, since text after the closing quote is dropped, and a CR or LF inside a name
// would cut its line in two.
void tst_ProjectForm::namesTheProjectFileCannotHoldAreRefused_data()
{
    QTest::addColumn<QString>("added");      // a dictionary or an index (laid in the test folder) for 追加
    QTest::addColumn<QString>("ruleFolder"); // below the test folder, holding a chasenrc, for OK
    QTest::addColumn<QString>("named");      // a part of the message
    QTest::newRow("dictionary folder with a double quote") << "/d\"q/a.dic" << "" << "「/d\"q/a.dic」";
    // The message spells the line feed as <LF>, since the character itself would only break the
    // text and not show the user what is wrong with the name.
    QTest::newRow("dictionary folder with a line feed") << "/d\nq/a.dic" << "" << "「/d<LF>q/a.dic」";
    QTest::newRow("dictionary name with a CR") << "/d/a\rb.dic" << "" << "「/d/a<CR>b.dic」";
    QTest::newRow("index name with a double quote") << "s\"et.dif" << "" << "「s\"et.dif」";
    // The index's first pair, /d and a.dic, is fine; the second refuses the index as a whole, and
    // the message names that entry and not the index.
    QTest::newRow("index naming a folder with a double quote") << "set.dif" << "" << "「/d\"q/b.dic」";
    QTest::newRow("rule folder with a double quote") << "" << "ru\"les" << "ru\"les/」";
}

// A name that would be read back from the project file as another is refused by name, at
// 追加 and at OK, before anything is written.
void tst_ProjectForm::namesTheProjectFileCannotHoldAreRefused()
{
    QFETCH(QString, added);
    QFETCH(QString, ruleFolder);
    QFETCH(QString, named);
    const QByteArray index = sjis(QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    1\r\n/d\r\na.dic\r\n/d\"q\r\nb.dic\r\n"));
    m_wb->folder.write(QStringLiteral("set.dif"), index);
    // Cut off before the second pair, so the contents are acceptable and only the quote in the
    // index's own name is left to refuse.
    m_wb->folder.write(QStringLiteral("s\"et.dif"), index.left(index.indexOf("/d\"q")));
    if (!ruleFolder.isEmpty())
        lay({ruleFolder + QStringLiteral("/chasenrc")});
    frmProject *form = frmProject::showForm();
    add(form, QStringLiteral("/d/a.dic"));
    // Taken after one good 追加, so the refusal is checked against a tree that has something to
    // lose.
    const QStringList before = shown(form->TreeView1);
    if (!added.isEmpty())
        add(form, added.endsWith(QLatin1String(".dif")) ? file(added) : added);
    QCOMPARE(shown(form->TreeView1), before);
    if (!ruleFolder.isEmpty()) {
        form->txtFile[0]->setText(file(ruleFolder));
        form->cmdOK[0]->click();
        QCOMPARE(frmProject::openForm(), form);
    }
    // Exactly one message: at OK the refusal comes before the question about building, which would
    // have been a second one.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.contains(named), qPrintable(m_wb->ui.messages[0].text));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/Dictionaries.ini")));
    // The refused rule folder must not reach the settings either, or the next opening would offer
    // it.
    QCOMPARE(Globals::settings().gDicDir, file(QStringLiteral("rules/")));
}

// What decides is a plain, visible file whose whole name is jumanrc or chasenrc in any case.
// Suffixes, a bare "rc", a folder of that name or the grammar file alone do not count.
void tst_ProjectForm::ruleFolderDetection_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("dialect"); // "JUMAN", "chasen" or "" for neither
    QTest::newRow("JUMAN") << QStringList{"jumanrc", "JUMAN.grammar"} << "JUMAN";
    QTest::newRow("JUMAN, upper-case rc") << QStringList{"JUMANRC"} << "JUMAN";
    QTest::newRow("ChaSen") << QStringList{"chasenrc", "chasen.grammar"} << "chasen";
    QTest::newRow("ChaSen, mixed-case rc") << QStringList{"ChaSenRC"} << "chasen";
    QTest::newRow("neither") << QStringList{"chasenrc.bak", "rc", "JUMAN.grammar"} << "";
    QTest::newRow("rc as a folder") << QStringList{"jumanrc/"} << "";
    QTest::newRow("hidden rc") << QStringList{".chasenrc"} << "";
    // With both present the result depends on the file system's listing order, so the test works
    // out the expected dialect at run time.
    QTest::newRow("both") << QStringList{"jumanrc", "chasenrc"} << "listing";
}

// The first rc file the listing returns decides the names; the typed folder gets its trailing
// separator in the field, in the settings and on line 3.
void tst_ProjectForm::ruleFolderDetection()
{
    QFETCH(QStringList, files);
    QFETCH(QString, dialect);
    QStringList entries;
    for (const QString &f : files)
        entries << QStringLiteral("typed/") + f;
    lay(entries);
    const QString folder = file(QStringLiteral("typed"));
    if (dialect == QLatin1String("listing")) {
        // Whatever order the folder listing has, the first rc in it wins.
        const QStringList listed = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
        const qsizetype j = listed.indexOf(QStringLiteral("jumanrc"));
        const qsizetype c = listed.indexOf(QStringLiteral("chasenrc"));
        dialect = j < c ? QStringLiteral("JUMAN") : QStringLiteral("chasen");
    }
    frmProject *form = frmProject::showForm();
    // Typed without the slash at the end; the expected lines below have it.
    form->txtFile[0]->setText(folder);
    // Not used in the rows without an rc file: there the form stops at its error message and never
    // gets to ask about building.
    m_wb->ui.answers << ui::Answer::No;
    form->cmdOK[0]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (dialect.isEmpty()) {
        QCOMPARE(m_wb->ui.messageTexts(), QStringList{"規則ﾌｧｲﾙの指定に問題があります"});
        QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::OK);
        QCOMPARE(m_wb->ui.messages[0].title, QStringLiteral("Sorvanta"));
        QVERIFY(frmProject::openForm());
        QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/Dictionaries.ini")));
        QCOMPARE(Globals::settings().gDicDir, file(QStringLiteral("rules/")));
        return;
    }
    const QString f = folder + u'/';
    const bool juman = dialect == QLatin1String("JUMAN");
    // The five names follow from the dialect and not from what the folder holds: a folder with
    // nothing but an rc file still gets all five lines.
    const QStringList names = juman ? QStringList{"jumanrc", "JUMAN.grammar", "JUMAN.connect", "JUMAN.kankei", "JUMAN.katuyou"}
                                    : QStringList{"chasenrc", "chasen.grammar", "chasen.connect", "chasen.ctypes", "chasen.cforms"};
    QStringList expected{"\"[規則ﾌｧｲﾙ]\"", u'"' + f + u'"'};
    for (const QString &n : names)
        expected << u'"' + f + n + u'"';
    expected << QStringLiteral("\"[辞書ﾌｧｲﾙ]\"");
    const QStringList lines = projectText().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(1, 8), expected);
    QVERIFY(lines[0].startsWith(QStringLiteral("\"作成日：")));
    QCOMPARE(Globals::settings().gDicDir, f);
    QVERIFY(!frmProject::openForm());
    // The settings file was written with the new rule source.
    QVERIFY(fromShiftJis(m_wb->folder.read(QStringLiteral("Sorvanta.ini"))).contains(f));
}

// The base is the application folder, which in these tests is the test folder, as the expected
// paths made with file() show.
void tst_ProjectForm::relativeRuleSourceIsStoredAsChecked_data()
{
    QTest::addColumn<QString>("typed");  // below the application folder
    QTest::addColumn<QString>("stored"); // as the project file and the settings hold it
    QTest::addColumn<QString>("rcFile"); // line 4
    QTest::newRow("folder") << "rules" << "rules/" << "rules/chasenrc";
    // The dots are resolved, so ./x/../rules/ is stored as rules/ below the application folder,
    // with the slash that marks a folder.
    QTest::newRow("folder with a separator and dots") << "./x/../rules/" << "rules/" << "rules/chasenrc";
    // The path of the index is made absolute, while the rule files listed in it are already
    // absolute and are copied as they are.
    QTest::newRow("rule index") << "idx/set.rif" << "idx/set.rif" << "/j/jumanrc";
}

// A rule source typed relative to the application folder is checked there, and stored as the
// path it was checked at, so that the build finds the rule files from its own folder.
void tst_ProjectForm::relativeRuleSourceIsStoredAsChecked()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, rcFile);
    // x/ is laid so that ./x/../rules/ names an existing folder whether it is shortened as text or
    // followed on disk.
    lay({QStringLiteral("idx/"), QStringLiteral("x/")});
    m_wb->folder.write(QStringLiteral("idx/set.rif"),
                       sjis(QStringLiteral("Sorvanta 規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ   1\r\n/j/jumanrc\r\n/j/JUMAN.grammar\r\n"
                                           "/j/JUMAN.connect\r\n/j/JUMAN.kankei\r\n/j/JUMAN.katuyou\r\n\r\n\r\n")));
    frmProject *form = frmProject::showForm();
    form->txtFile[0]->setText(typed);
    m_wb->ui.answers << ui::Answer::No;
    form->cmdOK[0]->click();
    // The question about building and the note after No: the source was accepted and the project
    // stored.
    QCOMPARE(m_wb->ui.messages.size(), 2);
    const QString absolute = file(stored);
    const QStringList lines = projectText().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(2, 2), (QStringList{u'"' + absolute + u'"', u'"' + (rcFile.startsWith(u'/') ? rcFile : file(rcFile)) + u'"'}));
    QCOMPARE(Globals::settings().gDicDir, absolute);
}

// The three rows differ only in the case of the extension. OK has to give the same result for each
// of them; only the browse button tells them apart.
void tst_ProjectForm::rifByOkAndByBrowse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("browseTakesTheFile");
    QTest::newRow("rif") << "set.rif" << true;
    QTest::newRow("RIF") << "set.RIF" << false;
    QTest::newRow("Rif") << "set.Rif" << false;
}

// OK folds the case of "rif" and reads the index; "参照" does not and takes the file's folder.
void tst_ProjectForm::rifByOkAndByBrowse()
{
    QFETCH(QString, name);
    QFETCH(bool, browseTakesTheFile);
    QDir().mkpath(file(QStringLiteral("idx")));
    // The blank before /j/JUMAN.grammar is deliberate: the stored line has the path without it.
    // The two folders, /j and /k, show that each entry is taken by itself and not built from a
    // common folder.
    m_wb->folder.write(QStringLiteral("idx/") + name,
                       sjis(QStringLiteral("Sorvanta 規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ   2026/12/21\r\n/j/jumanrc\r\n /j/JUMAN.grammar\r\n"
                                           "/j/JUMAN.connect\r\n/k/JUMAN.kankei\r\n/k/JUMAN.katuyou\r\n\r\n\r\n")));
    const QString path = file(QStringLiteral("idx/") + name);
    frmProject *form = frmProject::showForm();

    m_wb->ui.files << path;
    form->cmdRef->click();
    QCOMPARE(m_wb->ui.dialogs.last().filter, QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.rif)|*.rif|すべてのﾌｧｲﾙ|*.*|"));
    QCOMPARE(form->txtFile[0]->text(), browseTakesTheFile ? path : file(QStringLiteral("idx/")));
    // A cancelled dialog leaves the field alone.
    m_wb->ui.files << QString();
    form->cmdRef->click();
    QCOMPARE(form->txtFile[0]->text(), browseTakesTheFile ? path : file(QStringLiteral("idx/")));

    // Set by hand, because for set.RIF and set.Rif the browse button left only the folder in the
    // field.
    form->txtFile[0]->setText(path);
    m_wb->ui.answers << ui::Answer::No;
    form->cmdOK[0]->click();
    const QStringList lines = projectText().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(2, 6), (QStringList{u'"' + path + u'"', "\"/j/jumanrc\"", "\"/j/JUMAN.grammar\"", "\"/j/JUMAN.connect\"",
                                          "\"/k/JUMAN.kankei\"", "\"/k/JUMAN.katuyou\""}));
    QCOMPARE(Globals::settings().gDicDir, path);
}

// The cases fail at different stages: reading the rule index, judging its contents, and finding a
// place to write the project to.
void tst_ProjectForm::failuresKeepTheFormOpen_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("rif");
    QTest::addColumn<bool>("removeLib");
    QTest::addColumn<QString>("message");
    QTest::newRow("index that cannot be read") << "none.rif" << QByteArray() << false << "規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙが読めません。";
    // Seven lines have to follow the heading, as in the accepted indexes: five rule files and two
    // that may be empty. Here only six do.
    QTest::newRow("index with six items")
        << "short.rif" << QByteArray("head\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n") << false << "規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙの項目が足りません";
    // The rule folder itself is good, so the missing lib folder is found only when the project is
    // to be stored.
    QTest::newRow("no lib folder") << "rules/" << QByteArray() << true << "ﾌｫﾙﾀﾞがありません。";
    QTest::newRow("index in UTF-8")
        << "utf8.rif"
        << QStringLiteral("Sorvanta 規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ   1\r\n/規則/jumanrc\r\n/r/g\r\n/r/c\r\n/r/k\r\n/r/f\r\n\r\n\r\n").toUtf8()
        << false << "UTF-8";
    QTest::newRow("index that is a FIFO") << "fifo.rif" << QByteArray("fifo") << false << "普通のファイルではありません";
}

// A rule index that cannot serve, or no lib folder: the user is told, nothing is written and
// the form stays open with what was entered.
void tst_ProjectForm::failuresKeepTheFormOpen()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, rif);
    QFETCH(bool, removeLib);
    QFETCH(QString, message);
    // For none.rif the bytes are empty and nothing is laid, so the path leads nowhere.
    if (!rif.isEmpty() && !m_wb->folder.layNonFile(source, QString::fromLatin1(rif)))
        m_wb->folder.write(source, rif);
    if (removeLib)
        QDir(file(QStringLiteral("bf/lib"))).removeRecursively();
    frmProject *form = frmProject::showForm();
    add(form, QStringLiteral("/d/a.dic"));
    form->txtFile[0]->setText(file(source));
    form->cmdOK[0]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.contains(message), qPrintable(m_wb->ui.messages[0].text));
    QCOMPARE(frmProject::openForm(), form);
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/Dictionaries.ini")));
    // The settings take the new source only after success, so a failed OK leaves the old rule
    // folder in force.
    QCOMPARE(Globals::settings().gDicDir, file(QStringLiteral("rules/")));
    QCOMPARE(shown(form->TreeView1), (QStringList{"辞書ファイル:1", "  /d:2", "    a.dic:3"}));
}

// "登録" hands the level-3 dictionaries, folder then file, to the register dialog and hides
// the form, which keeps its tree.
void tst_ProjectForm::registerHidesTheForm()
{
    m_wb->folder.write(QStringLiteral("set.dif"),
                       sjis(QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    1\r\n/d\r\na.dic\r\n/e\r\nb.dic\r\n")));
    frmProject *form = frmProject::showForm();
    add(form, QStringLiteral("/d/a.dic"));
    add(form, file(QStringLiteral("set.dif")));
    const QStringList before = shown(form->TreeView1);
    // "set.dif" sorts before "・・辞書ファイル"; its a.dic is the copy (level 4) and is left out.
    QCOMPARE(dictionaryIndexLines(form->tree()), (QStringList{"/e", "b.dic", "/d", "a.dic"}));
    form->Command3->click();
    QVERIFY(!form->isVisible());
    // Hidden, not closed: openForm() still finds the form.
    QCOMPARE(frmProject::openForm(), form);
    // showForm() brings back the same object. A new form would read the project file, and the tree
    // built here was never stored there.
    QCOMPARE(frmProject::showForm(), form);
    QVERIFY(form->isVisible());
    QCOMPARE(shown(form->TreeView1), before);
}

// "▼" starts an empty field at the analyzer's root, gives the chooser its masks and Tag "0",
// and takes the chosen folder into the field.
void tst_ProjectForm::folderButtonPreparesTheChooser()
{
    frmProject *form = frmProject::showForm();
    // The root is filled in only when the field is empty, so the field is cleared of the folder
    // that came from the settings.
    form->txtFile[0]->clear();
    form->Command4[0]->click();
    QCOMPARE(form->txtFile[0]->text(), file(QStringLiteral("bf/")));
    frmDirectoryOpen *chooser = frmDirectoryOpen::instance(false);
    QVERIFY(chooser);
    QCOMPARE(chooser->Tag, QStringLiteral("0"));
    QStringList masks;
    for (int i = 0; i < chooser->cmbMask->count(); ++i)
        masks << chooser->cmbMask->itemText(i);
    QCOMPARE(masks, (QStringList{"JUMAN*.*", "chasen*.*", "*.*"}));
    QCOMPARE(chooser->cmbMask->currentText(), QStringLiteral("JUMAN*.*"));

    // Stands for the user choosing a folder. The number 0 matches the chooser's Tag and the index
    // of the text field; the path goes in as it is, and the slash is added only at OK.
    emit chooser->pathChosen(0, file(QStringLiteral("rules")));
    QCOMPARE(form->txtFile[0]->text(), file(QStringLiteral("rules")));
    // A second "▼" keeps one list of masks and one connection.
    form->Command4[0]->click();
    QCOMPARE(chooser->cmbMask->count(), 3);
    form->txtFile[0]->clear();
    emit chooser->pathChosen(0, QStringLiteral("/once"));
    QCOMPARE(form->txtFile[0]->text(), QStringLiteral("/once"));
    chooser->close();
}

void tst_ProjectForm::enterInTheRuleFieldDoesNothing()
{
    // The path typed below has no rule files, so if Enter pressed OK the form would answer with
    // its error message. An empty message list therefore proves that nothing was pressed.
    frmProject *form = frmProject::showForm();
    QLineEdit *field = form->txtFile[0];
    field->setText(QStringLiteral("/some/path"));
    field->setCursorPosition(0);
    field->setFocus();
    QFocusEvent focusIn(QEvent::FocusIn); // offscreen, the focus may never arrive by itself
    QApplication::sendEvent(field, &focusIn);
    // The cursor was put at 0 before, so gaining the focus has moved it to the end of the text.
    QCOMPARE(field->cursorPosition(), int(field->text().size()));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), QStringLiteral("/some/path"));
    QCOMPARE(m_wb->ui.messages.size(), 0);
    QCOMPARE(frmProject::openForm(), form);
}

// Project menu item 0, and Cancel on the missing analyzer, open the form.
void tst_ProjectForm::menuAndMissingAnalyzerOpenTheForm()
{
    m_wb->main->mnuProjectItem_Click(0);
    frmProject *form = frmProject::openForm();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // The cancel button closes the form, and no project file appears although the form was open on
    // a new project.
    form->cmdOK[1]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmProject::openForm());
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/Dictionaries.ini")));

    // Entry 0 is the path of the analyzer program. A path to nothing makes the menu item below
    // report it, and Cancel on that message leads to the project form.
    Globals::settings().gEnginePath[0] = file(QStringLiteral("bf/bin/missing"));
    m_wb->newDocument();
    m_wb->ui.answers << ui::Answer::Cancel;
    m_wb->main->mnuProjectItem_Click(2);
    QCOMPARE(m_wb->ui.messageTexts(), QStringList{"BreakFast(cbf.exe)が存在しません。"});
    QVERIFY(frmProject::openForm());
}

// The project the set-up builds reads back into its rule folder and its dictionaries.
void tst_ProjectForm::defaultRootShowsItsProject()
{
    const QString root = QStringLiteral(DEFAULT_ROOT "/");
    // This root is made outside the tests, so its absence skips the test and does not count as a
    // failure.
    if (!QFileInfo::exists(root + QStringLiteral("lib/Dictionaries.ini")))
        QSKIP("the default parser is not built (scripts/setup.sh builds it)");
    Globals::settings().gEnginePath[2] = root;
    // With the settings' rule folder empty, the text in the field can come only from the project
    // file.
    Globals::settings().gDicDir.clear();
    frmProject *form = frmProject::showForm();
    // Both sides are normalised first, because the stored path may differ in dots or slashes and
    // still name the same folder.
    QCOMPARE(QDir::cleanPath(form->txtFile[0]->text()) + u'/', QDir::cleanPath(root + QStringLiteral("rules")) + u'/');
    QCOMPARE(detectRuleDialect(form->txtFile[0]->text()), RuleDialect::Chasen);

    QStringList dictionaries = QDir(root + QStringLiteral("dic")).entryList({QStringLiteral("*.dic")}, QDir::Files);
    // An empty folder would leave only root and folder to compare, and the test would say nothing
    // about dictionaries.
    QVERIFY(!dictionaries.isEmpty());
    QStringList expected{QStringLiteral("辞書ファイル:1"), QStringLiteral("  ") + QDir::cleanPath(root + QStringLiteral("dic")) + QStringLiteral(":2")};
    // Opening a project keeps the order of its file, which for this root ignores case. Only 追加
    // sorts by code point.
    std::sort(dictionaries.begin(), dictionaries.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &d : dictionaries)
        expected << QStringLiteral("    ") + d + QStringLiteral(":3");
    QCOMPARE(shown(form->TreeView1), expected);
}

void tst_ProjectForm::removalPromotesTheFirstCopyLeft_data()
{
    QTest::addColumn<QStringList>("nodes");   // the project file's tree: text:level, a blank per depth
    QTest::addColumn<QString>("removed");     // the node selected for 削除, as shown
    QTest::addColumn<QStringList>("left");
    // /d/x.dic is here three times and /d/y.dic twice. /e/x.dic is a dictionary of its own because
    // its folder differs, so it keeps level 3 in every row.
    const QStringList twoRoots{"a.dif:1", "  /d:2", "    x.dic:3", "    x.dic:4", "    y.dic:3",
                               "辞書ファイル:1", "  /d:2", "    x.dic:4", "    y.dic:4", "  /e:2", "    x.dic:3"};
    // The root's dictionaries go last first: its second x.dic promotes its first, which then
    // goes and promotes the copy in the other root; y.dic's copy is promoted once.
    QTest::newRow("a root whose copies are below it and elsewhere")
        << twoRoots << "a.dif:1" << QStringList{"辞書ファイル:1", "  /d:2", "    x.dic:3", "    y.dic:3", "  /e:2", "    x.dic:3"};
    // Takes the /d of a.dif, the first line that matches. a.dif stays as a root with nothing below
    // it: the placeholder is only for 辞書ファイル, as the last row shows.
    QTest::newRow("a folder") << twoRoots << "  /d:2"
                              << QStringList{"a.dif:1", "辞書ファイル:1", "  /d:2", "    x.dic:3", "    y.dic:3", "  /e:2", "    x.dic:3"};
    // A copy is the same text below a folder of the same text, whatever the root.
    QTest::newRow("one dictionary") << twoRoots << "    x.dic:3"
                                    << QStringList{"a.dif:1", "  /d:2", "    x.dic:3", "    y.dic:3", "辞書ファイル:1", "  /d:2",
                                                   "    x.dic:4", "    y.dic:4", "  /e:2", "    x.dic:3"};
    // Both effects at once: 辞書ファイル gets its placeholder back, and the copy under b.dif, whose
    // level-3 original went with the folder, becomes the normal one.
    QTest::newRow("the last folder of 辞書ファイル")
        << QStringList{"辞書ファイル:1", "  /e:2", "    x.dic:3", "b.dif:1", "  /e:2", "    x.dic:4"} << "  /e:2"
        << QStringList{"辞書ファイル:1", "  なし:4", "b.dif:1", "  /e:2", "    x.dic:3"};
}

// 削除 promotes, for each dictionary it takes away, the first copy of it that stays.
void tst_ProjectForm::removalPromotesTheFirstCopyLeft()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, removed);
    QFETCH(QStringList, left);
    QString text = QStringLiteral("\"作成日：2026/12/21\"\r\n\"[規則ﾌｧｲﾙ]\"\r\n\"/r/\"\r\n\"/r/a\"\r\n\"/r/b\"\r\n"
                                  "\"/r/c\"\r\n\"/r/d\"\r\n\"/r/e\"\r\n\"[辞書ﾌｧｲﾙ]\"\r\n");
    // Turns a shown line back into a file line: "    x.dic:4" loses its blanks and becomes
    // "x.dic",4 with the text quoted.
    for (const QString &n : nodes)
        text += u'"' + n.trimmed().section(u':', 0, 0) + QStringLiteral("\",") + n.section(u':', 1) + QStringLiteral("\r\n");
    m_wb->folder.write(QStringLiteral("bf/lib/Dictionaries.ini"), sjis(text));
    frmProject *form = frmProject::showForm();
    // Levels and order come in exactly as stored, so the comparison after 削除 shows only what the
    // removal did.
    QCOMPARE(shown(form->TreeView1), nodes);
    // shown() and the iterator walk the tree in the same order, so the line number is also the
    // number of steps to the item. With equal lines the first one is taken.
    const int at = int(shown(form->TreeView1).indexOf(removed));
    QTreeWidgetItemIterator it(form->TreeView1);
    it += at;
    form->TreeView1->setCurrentItem(*it);
    form->Command2->click();
    QCOMPARE(shown(form->TreeView1), left);
}

void tst_ProjectForm::largeSetKeepsTheWindowLive_data()
{
    QTest::addColumn<bool>("opening"); // the project file holds the set, else 追加 of its index
    QTest::addColumn<bool>("cancel");  // 中止 while it is read
    QTest::newRow("追加 of an index") << false << false;
    QTest::newRow("追加 stopped") << false << true;
    QTest::newRow("opening a project") << true << false;
    QTest::newRow("opening stopped") << true << true;
}

// A set of many thousand dictionaries is read while the window stays live: the status bar
// shows what is being done, the form takes no input meanwhile and refuses to close, a
// second 追加 or opening is refused, and 中止 leaves the tree (or the project file) as it was.
void tst_ProjectForm::largeSetKeepsTheWindowLive()
{
    QFETCH(bool, opening);
    QFETCH(bool, cancel);
    // 60 folders of 1000 dictionaries each, enough that reading them has to give way to the event
    // loop at least once.
    constexpr int kDictionaries = 60000;
    QString index = QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    2027/01/02\r\n");
    QString project = QStringLiteral("\"作成日：2027/01/02\"\r\n\"[規則ﾌｧｲﾙ]\"\r\n\"/r/\"\r\n\"/r/a\"\r\n\"/r/b\"\r\n"
                                     "\"/r/c\"\r\n\"/r/d\"\r\n\"/r/e\"\r\n\"[辞書ﾌｧｲﾙ]\"\r\n\"big.dif\",1\r\n");
    for (int i = 0; i < kDictionaries; ++i) {
        // Dictionary 59999 is /辞書/59 and 名詞999.dic. The names repeat from folder to folder, but
        // the pair of folder and name is unique, so no copy gets level 4.
        const QString folder = QStringLiteral("/辞書/%1").arg(i / 1000);
        const QString name = QStringLiteral("名詞%1.dic").arg(i % 1000);
        index += folder + QStringLiteral("\r\n") + name + QStringLiteral("\r\n");
        // The index repeats the folder for each dictionary, the project file names it once, before
        // its first.
        if (i % 1000 == 0)
            project += u'"' + folder + QStringLiteral("\",2\r\n");
        project += u'"' + name + QStringLiteral("\",3\r\n");
    }
    m_wb->folder.write(QStringLiteral("big.dif"), sjis(index));
    if (opening)
        m_wb->folder.write(QStringLiteral("bf/lib/Dictionaries.ini"), sjis(project));
    // Compared again after a stop. In the 追加 rows no project file was laid, and none must have
    // appeared.
    const QByteArray projectBefore = m_wb->folder.read(QStringLiteral("bf/lib/Dictionaries.ini"));

    // When opening, there is no form until showForm() has returned, and the lambda below relies on
    // that null to tell the two cases apart.
    frmProject *form = opening ? nullptr : frmProject::showForm();
    const QStringList before = form ? shown(form->TreeView1) : QStringList();
    // Each member starts with the value that fails its check, so a timer that never fires cannot
    // pass for good behaviour.
    struct Seen {
        bool during = false, progress = false, formTookInput = true, closed = true, again = true;
        QString text;
    } seen;
    QTimer during; // fires only if the event loop runs while the set is read
    during.setSingleShot(true);
    connect(&during, &QTimer::timeout, this, [&] {
        seen.during = true;
        ui::StatusProgress *progress = ui::StatusProgress::instance();
        seen.progress = progress && progress->isActive();
        seen.text = progress ? progress->text() : QString();
        if (form) {
            seen.formTookInput = form->isEnabled();
            seen.closed = form->close();
            m_wb->ui.files << file(QStringLiteral("big.dif"));
            // The slot is called directly, because click() on a button of a disabled form does
            // nothing and the refusal in the slot itself would go untested.
            form->Command1_Click(); // a second 追加 while the first runs
            // The dialog takes its path from the queue, so a path still waiting there means that
            // the dialog was not opened.
            seen.again = m_wb->ui.files.isEmpty(); // the dialog was asked again
            // The unused path is taken out again, or a later dialog would receive it.
            m_wb->ui.files.clear();
        } else {
            // Opening from within an opening has to give null and not a second, half-read form.
            seen.again = frmProject::showForm() != nullptr;
        }
        if (cancel)
            progress->cancel();
    });
    // An interval of 0 fires at the first turn of the event loop, and the only loop that can run
    // is the one inside the calls below, which return when the set is read or stopped.
    during.start(0);
    if (opening) {
        form = frmProject::showForm();
    } else {
        add(form, file(QStringLiteral("big.dif")));
    }
    QVERIFY2(seen.during, "the window did not stay live");
    QVERIFY(seen.progress);
    QCOMPARE(seen.text, opening ? QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙを読み込んでいます…") : QStringLiteral("辞書を追加しています…"));
    QVERIFY(!seen.again);
    if (!opening) {
        QVERIFY(!seen.formTookInput);
        QVERIFY(!seen.closed);
        // The close() tried during the reading had no delayed effect: the same form is still there
        // and takes input again.
        QCOMPARE(frmProject::openForm(), form);
        QVERIFY(form->isEnabled());
    }
    // The progress display ends in each row, whether the set was read or stopped; otherwise the
    // next long task would find it busy.
    QVERIFY(!ui::StatusProgress::instance()->isActive());
    // Stopping is the user's own wish, and refusing a second 追加 is silent, so none of the rows
    // gives a message.
    QVERIFY(m_wb->ui.messages.isEmpty());
    if (cancel) {
        if (opening)
            QVERIFY(!form); // a project not read to its end is not opened, and not stored over
        else
            QCOMPARE(shown(form->TreeView1), before);
        QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib/Dictionaries.ini")), projectBefore);
        return;
    }
    QVERIFY(form);
    const QStringList tree = shown(form->TreeView1);
    // One root, 60 folders and the dictionaries make 60061 nodes. 追加 went into a new project,
    // which still has 辞書ファイル and its placeholder, so there are 60063.
    QCOMPARE(tree.size(), 1 + 60 + kDictionaries + (opening ? 0 : 2));
    // Also after 追加, because "b" sorts before the "・・" of the direct root.
    QCOMPARE(tree.first(), QStringLiteral("big.dif:1"));
    // Each folder ends with its 名詞999.dic at level 3; 60 of them show that no folder was cut short
    // and none was taken for a copy.
    QCOMPARE(tree.count(QStringLiteral("    名詞999.dic:3")), 60);
}

QTEST_MAIN(tst_ProjectForm)
#include "tst_projectform.moc"
