// The comparison of the previous parser with the new one, through the real windows: the
// result list's context menu, the comparison window, its folder mode, and the parser pair's
// refusals. The two parsers are built from the tiny rule set, the new one with one word more.
#include "BreakfastFixture.h"
#include "TwoParsers.h"
#include "Workbench.h"
#include "analysis/ResultModel.h"
#include "comparison/ComparisonListModel.h"
#include "comparison/CorpusComparison.h"
#include "comparison/ParserPair.h"
#include "comparison/frmCompare.h"
#include "settings/RootLock.h"
#include "common/ShiftJis.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QApplication>
#include <QTest>

#include <optional>

namespace {

const QString kText = QStringLiteral("今日は天気です。\n朝食です。\n手紙を書く。\n");

// Every file below `folder` with its bytes: what a refusal must leave as it was.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map is ordered by path, so two snapshots compare equal whatever order the directory was
    // walked in. A file that was added, removed or rewritten makes them differ; an empty folder
    // leaves no trace here.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, breakfast::readAll(path));
    }
    return files;
}

// The comparison windows open in the main window.
QList<frmCompare *> comparisonWindows(Workbench &wb)
{
    // The cast gives null for the editor windows, which are subwindows of the same area, and so
    // passes over them.
    QList<frmCompare *> found;
    for (QMdiSubWindow *w : wb.main->mdiArea()->subWindowList())
        if (auto *c = qobject_cast<frmCompare *>(w))
            found << c;
    return found;
}

QStringList listLines(const QListWidget *list)
{
    // One string per item in the order shown, so a test can compare positions as well as texts.
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QStringList shownRows(const frmCompare *w)
{
    // A row reads "mark|place|sentence". The mark of an unchanged sentence is empty, so its row
    // begins with the bar, as in "|1行|今日は天気です。".
    QStringList rows;
    const ComparisonListModel *m = w->sentences();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << QStringList{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(), m->index(r, 2).data().toString()}
                    .join(u'|');
    return rows;
}

} // namespace

// QtTest calls init() and cleanup() around each test function, and around each row of a
// data-driven one. A test may therefore damage the parser folders freely: the next one starts with
// a new workbench and a newly built pair.
class tst_CompareWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theChangedSentenceIsListedFromTheResultList();
    void menuItemIsOffWithoutAPreviousParser();
    void parserPairRefuses_data();
    void parserPairRefuses();
    void corpusFolderListsTheChangedLines();
    void corpusCheckCanBeCancelled();
    void corpusCheckReadsOnlyPlainFilesWithinTheLimit_data();
    void corpusCheckReadsOnlyPlainFilesWithinTheLimit();
    void folderButtonComparesACorpus();
    void smallMainWindowShowsTheCountsWhole();

private:
    // The path ends in a slash, so callers append "lib" or "bin/cbf" directly. It lies in the
    // workbench's folder and can be asked for only while m_wb exists.
    QString root() const { return m_wb->folder.file(QStringLiteral("bf/")); }
    // A new editor window with `text`, analysed.
    // The result list's context menu, as a right click on its first row opens it.
    void writeCorpus(const QStringList &texts);

    // Owned by the test: made in init() and deleted in cleanup().
    Workbench *m_wb = nullptr;
    // Built inside root(), so it is made after m_wb and released before it.
    std::unique_ptr<TwoParsers> m_parsers;
};

void tst_CompareWindow::init()
{
    // The workbench comes first because root() reads its folder. The program is then pointed at
    // that root, and last the two parsers are built in it.
    m_wb = new Workbench;
    Settings &s = Globals::settings();
    Workbench::useRoot(root());
    s.gAnsNum = QStringLiteral("0");
    m_parsers = std::make_unique<TwoParsers>(root());
    QVERIFY(m_parsers->built());
}

void tst_CompareWindow::cleanup()
{
    // The reverse of init(): what is still deferred is dealt with while the main window exists,
    // then the parsers go, then the workbench whose folder holds them.
    closeDeferred();
    m_parsers.reset();
    delete m_wb;
    m_wb = nullptr;
}

void tst_CompareWindow::writeCorpus(const QStringList &texts)
{
    // The texts become 1.txt, 2.txt and so on in the order given, written as Shift-JIS. The tests
    // rely on these names: the second text is the one reported as "2.txt".
    QDir().mkpath(m_wb->folder.file(QStringLiteral("corpus")));
    for (int i = 0; i < texts.size(); ++i)
        m_wb->folder.write(QStringLiteral("corpus/%1.txt").arg(i + 1), toShiftJis(texts[i]));
    // A file with another ending, which corpusFiles() has to leave out; the file counts in the
    // tests do not include it.
    m_wb->folder.write(QStringLiteral("corpus/notes.doc"), "not a text");
}

void tst_CompareWindow::theChangedSentenceIsListedFromTheResultList()
{
    frmEditor1 *w = m_wb->analysed(kText);
    QVERIFY(w->ListItems->rowCount() > 0);
    // Read after the analysis and before the comparison. The comparison analyses the text again
    // with both parsers, and this exchange file of the editor must not be overwritten by that.
    const QByteArray exchange = m_wb->folder.read(QStringLiteral("bf/lib/outtemp.txt"));
    const QStringList libBefore = QDir(root() + QStringLiteral("lib")).entryList(QDir::Files);
    QAction *item = listCommand(w, 0, QStringLiteral("解析結果の比較"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    item->trigger();
    closeDeferred();
    // value(0) gives an empty message for an empty list. The description can be evaluated even
    // when the check holds, and then an index of 0 would be out of range.
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messages.value(0).text));

    const QList<frmCompare *> windows = comparisonWindows(*m_wb);
    QCOMPARE(windows.size(), 1);
    frmCompare *c = windows[0];
    // The window opens with the changed sentences only, so the two equal ones are absent until the
    // box is clicked below.
    QCOMPARE(shownRows(c), QStringList{"変更|2行|朝食です。"});
    // The total of 12 is the new parser's: 5 morphemes in the first sentence, 3 in the second (朝食,
    // です, 。) and 4 in the third. The change itself is two morphemes before, 朝 and 食, against one
    // now.
    QCOMPARE(c->lblCounts->text(), QStringLiteral("変更された文: 1 / 3　変更された形態素: 以前 2 / 新 1（新の形態素 12）"));
    // The chosen sentence side by side: the two unknown characters, the one new word.
    const QStringList previous = listLines(c->lstPrevious), next = listLines(c->lstNext);
    // 朝, 食, です and 。: one line more than the three of the new parser.
    QCOMPARE(previous.size(), 4);
    QVERIFY2(previous[0].startsWith(QStringLiteral("◆ 朝 ")) && previous[1].startsWith(QStringLiteral("◆ 食 ")),
             qPrintable(previous.join(u'\n')));
    // ◆ marks a morpheme that the other side does not have; a common one gets a full-width blank
    // in its place, so the columns stay aligned.
    QCOMPARE(next.value(0), QStringLiteral("◆ 朝食 (名詞-一般) チョウショク 朝食 チョーショク"));
    QVERIFY(next.value(1).startsWith(QStringLiteral("　 です ")));

    // All the sentences: the changed one first.
    c->chkChangedOnly->click();
    const QStringList all = shownRows(c);
    QCOMPARE(all.size(), 3);
    // The changed sentence moves to the top although it is second in the text; the others follow
    // in text order.
    QCOMPARE(all[0], QStringLiteral("変更|2行|朝食です。"));
    QCOMPARE(all.mid(1), (QStringList{"|1行|今日は天気です。", "|3行|手紙を書く。"}));

    // The window's exchange files and both parsers' folders are as they were.
    QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib/outtemp.txt")), exchange);
    QCOMPARE(QDir(root() + QStringLiteral("lib")).entryList(QDir::Files), libBefore);
    // Backup gains only the analyzer's own record of the parser it checked.
    QCOMPARE(QDir(root() + QStringLiteral("Backup")).entryList(QDir::Files).join(u' '),
             QStringLiteral("ctb parser.verified pct pos profile sct sym sys.dic.bin sys.dic.idx sys.dic.rcd"));
}

void tst_CompareWindow::menuItemIsOffWithoutAPreviousParser()
{
    // Removed before the analysis and the menu, so the menu is built when there is nothing to
    // compare with.
    QVERIFY(QDir(root() + QStringLiteral("Backup")).removeRecursively());
    frmEditor1 *w = m_wb->analysed(kText);
    QAction *item = listCommand(w, 0, QStringLiteral("解析結果の比較"));
    QVERIFY(item);
    QVERIFY(!item->isEnabled());
    // Asked all the same, it says why.
    QCOMPARE(frmCompare::compareEditor(w), nullptr);
    // The direct call goes past the disabled menu item, so the function has to make the check
    // itself: one message, a null result and no window.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("以前のパーザーがありません")));
    QVERIFY(comparisonWindows(*m_wb).isEmpty());
}

void tst_CompareWindow::parserPairRefuses_data()
{
    // The first word of `damage` says what is done, the rest is the path below the root that it is
    // done to. `said` is a part of the message expected.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said");
    QTest::newRow("no Backup") << "remove Backup" << "以前のパーザーがありません";
    // A Backup folder that lacks its profile is treated like no previous parser at all, while the
    // next row's missing index is reported by its file name.
    QTest::newRow("Backup without its profile") << "remove Backup/profile" << "以前のパーザーがありません";
    QTest::newRow("Backup without its index") << "remove Backup/sys.dic.idx" << "sys.dic.idx がありません";
    // Damage in lib must be blamed on the current parser, not on the previous one.
    QTest::newRow("lib without its tables") << "remove lib/ctb" << "現在のパーザー";
    // The file is there but its content is wrong, so looking for the file's presence is not enough
    // to refuse this pair.
    QTest::newRow("Backup with damaged records") << "spoil Backup/sys.dic.rcd" << "以前のパーザー";
    QTest::newRow("no analyzer") << "remove bin/cbf" << "解析プログラム";
    QTest::newRow("a build of another process holds the root") << "lock root" << "ではパーザーの作成が進んでいます";
}

void tst_CompareWindow::parserPairRefuses()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    // Analysed while everything is whole; the damage comes afterwards, because the analysis needs
    // the parser and the program too.
    frmEditor1 *w = m_wb->analysed(kText);
    // Everything after the first blank: "remove Backup/profile" gives "Backup/profile".
    const QString what = damage.section(u' ', 1);
    // Declared outside the branches so that the lock is held until the function ends. Inside the
    // branch it would be released before the comparison is asked for.
    std::optional<RootLock> build;
    if (damage.startsWith(QStringLiteral("lock")))
        QVERIFY(build.emplace(root(), RootLock::Kind::Exclusive).held());
    else if (damage.startsWith(QStringLiteral("spoil")))
        m_wb->folder.write(QStringLiteral("bf/") + what, "damaged");
    else if (what == QLatin1String("Backup"))
        QVERIFY(QDir(root() + what).removeRecursively());
    else
        QVERIFY(QFile::remove(root() + what));
    // Taken after the damage, so the check at the end sees only what the refused comparison did.
    const QMap<QString, QByteArray> before = snapshot(root());
    // Messages from before the comparison would spoil the count of one below.
    m_wb->ui.messages.clear();

    QCOMPARE(frmCompare::compareEditor(w), nullptr);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.contains(said), qPrintable(m_wb->ui.messages[0].text));
    QVERIFY(comparisonWindows(*m_wb).isEmpty());
    QCOMPARE(snapshot(root()), before);
}

void tst_CompareWindow::corpusFolderListsTheChangedLines()
{
    // The texts hold 2, 3 and 1 sentences. 朝食 occurs twice, both times in the second, whose empty
    // second line is no sentence but still counts as a line.
    writeCorpus({QStringLiteral("今日は天気です。\r\n手紙を書く。\r\n"),
                 QStringLiteral("手紙を書く。\r\n\r\n今日は朝食です。\r\n朝食です。\r\n"), QStringLiteral("今日は天気です。\r\n")});
    const QStringList files = corpusFiles(m_wb->folder.file(QStringLiteral("corpus")));
    QCOMPARE(files.size(), 3); // the .txt files only
    QTemporaryDir work;
    QList<int> done;
    const std::atomic<bool> cancelled{false};
    const CorpusOutcome outcome = compareCorpus(ParserPair(root(), root() + QStringLiteral("bin/cbf")), files, work.path(), 0,
                                                [&](int n) { done << n; }, cancelled);
    QCOMPARE(int(outcome.result), int(PairResult::Done));
    // The progress function is told how many files are through, once after each file.
    QCOMPARE(done, (QList<int>{1, 2, 3}));
    QCOMPARE(outcome.counts.texts, qsizetype(3));
    // 2 + 3 + 1; the empty line adds nothing.
    QCOMPARE(outcome.counts.sentences, qsizetype(6));
    QCOMPARE(outcome.counts.changedSentences, qsizetype(2));
    // Only a text with a change is kept with its pairings. The other two appear in the counts
    // alone.
    QCOMPARE(outcome.changed.size(), size_t(1));
    const ComparedText &t = *outcome.changed[0];
    QCOMPARE(QFileInfo(t.name).fileName(), QStringLiteral("2.txt"));
    QStringList changed;
    // `lines` runs parallel to the pairings: the same index gives the line in the file where that
    // sentence stands. With the empty line counted these are 3 and 4.
    for (size_t p = 0; p < t.comparison.pairings.size(); ++p)
        if (t.comparison.pairings[p].changed)
            changed << QString::number(t.lines[p]);
    QCOMPARE(changed, (QStringList{"3", "4"}));
    // The intermediate files are removed from the work folder once the comparison is done.
    QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
}

void tst_CompareWindow::corpusCheckCanBeCancelled()
{
    // Three files, so that two are still to do when the flag is set.
    writeCorpus({QStringLiteral("朝食です。\r\n"), QStringLiteral("朝食です。\r\n"), QStringLiteral("朝食です。\r\n")});
    QTemporaryDir work;
    std::atomic<bool> cancelled{false};
    int through = 0;
    const CorpusOutcome outcome =
        compareCorpus(ParserPair(root(), root() + QStringLiteral("bin/cbf")), corpusFiles(m_wb->folder.file(QStringLiteral("corpus"))),
                      work.path(), 0,
                      [&](int n) {
                          // The flag is set from within the progress call, and the comparison has
                          // to look at it before it goes on: had a second file been finished,
                          // `through` would be 2.
                          through = n;
                          cancelled = true; // the user presses 中止 after the first file
                      },
                      cancelled);
    QCOMPARE(int(outcome.result), int(PairResult::Cancelled));
    QCOMPARE(through, 1);
}

void tst_CompareWindow::corpusCheckReadsOnlyPlainFilesWithinTheLimit_data()
{
    QTest::addColumn<QString>("second"); // the corpus's second file
    QTest::addColumn<QString>("said");   // a part of the message that stops the check
    QTest::newRow("a link to /dev/zero") << "link" << "2.txt を読み込めません。";
    QTest::newRow("a text above the limit") << "long text" << "2.txt を読み込めません。";
    // Here the text itself is within the limit and its analysis is not, so the message speaks of
    // the result instead of the file.
    QTest::newRow("an output above the limit") << "long output" << "解析結果が";
}

// A file of the corpus that is no plain file, or would be read past the output limit of the
// settings, stops the check with its name instead of filling the memory.
void tst_CompareWindow::corpusCheckReadsOnlyPlainFilesWithinTheLimit()
{
    QFETCH(QString, second);
    QFETCH(QString, said);
    // The limit is in megabytes and is set before the comparison that has to keep to it.
    Globals::settings().gOutputLimitMB = QStringLiteral("1");
    // A harmless first file, so the check is stopped in the middle of a corpus and must name the
    // second.
    writeCorpus({QStringLiteral("朝食です。\r\n")});
    const QString path = m_wb->folder.file(QStringLiteral("corpus/2.txt"));
    if (second == QLatin1String("link")) {
        // Reading this device never comes to an end, so the file has to be refused before it is
        // read whole.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // 1.2 MB of text, or 120 KB that the analyzer makes into more than a megabyte.
        const QByteArray line = toShiftJis(QStringLiteral("今日は朝食です。\r\n"));
        // Whole lines of 18 bytes, eight characters of two bytes and the line end. 1200 KB gives
        // 68266 lines or 1228788 bytes, above 1 MB (1048576); 120 KB gives 6826 lines, well below
        // it.
        const qsizetype kilobytes = second == QLatin1String("long text") ? 1200 : 120;
        m_wb->folder.write(QStringLiteral("corpus/2.txt"), line.repeated(kilobytes * 1024 / line.size()));
    }
    const QStringList files = corpusFiles(m_wb->folder.file(QStringLiteral("corpus")));
    // The link is listed like a plain file; it is refused when its turn comes, not left out
    // silently.
    QCOMPARE(files.size(), 2);
    QTemporaryDir work;
    const std::atomic<bool> cancelled{false};
    const CorpusOutcome outcome =
        compareCorpus(ParserPair(root(), root() + QStringLiteral("bin/cbf")), files, work.path(), 0, {}, cancelled);
    QCOMPARE(int(outcome.result), int(PairResult::Failed));
    QVERIFY2(outcome.message.contains(said), qPrintable(outcome.message));
    // The two rows about size name the limit in the message. The link is refused for its kind, so
    // its message has no size.
    QVERIFY2(outcome.message.contains(QStringLiteral("1.0 MB")) || second == QLatin1String("link"), qPrintable(outcome.message));
}

void tst_CompareWindow::folderButtonComparesACorpus()
{
    // One sentence and then two, so the counts line must say 1 changed of 3 in 2 files.
    writeCorpus({QStringLiteral("今日は天気です。\r\n"), QStringLiteral("手紙を書く。\r\n朝食です。\r\n")});
    frmEditor1 *w = m_wb->analysed(kText);
    listCommand(w, 0, QStringLiteral("解析結果の比較"))->trigger();
    closeDeferred();
    QCOMPARE(comparisonWindows(*m_wb).size(), 1);
    frmCompare *c = comparisonWindows(*m_wb)[0];

    // The answers that the file dialogs will give are queued here; an empty one stands for a
    // cancelled dialog.
    m_wb->ui.files << QString(); // cancelled: the window keeps what it showed
    c->cmdFolder->click();
    QCOMPARE(shownRows(c), QStringList{"変更|2行|朝食です。"});
    QCOMPARE(m_wb->ui.dialogs.last().mode, ui::FileDialogMode::Folder);

    m_wb->ui.files << m_wb->folder.file(QStringLiteral("corpus"));
    c->cmdFolder->click();
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messages.value(0).text));
    // With several files the place names the file as well as the line, and the editor's rows are
    // replaced, not added to.
    QCOMPARE(shownRows(c), QStringList{"変更|2.txt : 2行|朝食です。"});
    QVERIFY2(c->lblCounts->text().startsWith(QStringLiteral("ファイル: 2　変更された文: 1 / 3")), qPrintable(c->lblCounts->text()));
    QCOMPARE(listLines(c->lstNext).value(0), QStringLiteral("◆ 朝食 (名詞-一般) チョウショク 朝食 チョーショク"));
    QVERIFY(c->windowTitle().endsWith(QStringLiteral("corpus")));
}

// In a small main window the comparison lies within the client area, and the counts line
// wraps instead of being cut.
void tst_CompareWindow::smallMainWindowShowsTheCountsWhole()
{
    // Made small before the comparison window opens, since its size and place are fitted to the
    // area at that time.
    m_wb->main->resize(480, 400);
    frmEditor1 *w = m_wb->analysed(kText);
    QAction *item = listCommand(w, 0, QStringLiteral("解析結果の比較"));
    QVERIFY(item);
    item->trigger();
    closeDeferred();
    const QList<frmCompare *> windows = comparisonWindows(*m_wb);
    QCOMPARE(windows.size(), 1);
    frmCompare *c = windows[0];
    // Lets the pending layout and resize events run, so the sizes read below are the final ones.
    QApplication::processEvents();
    // A subwindow's geometry is in the coordinates of the area's viewport, so the rectangle to
    // hold it begins at 0,0.
    QVERIFY2(QRect(QPoint(0, 0), m_wb->main->mdiArea()->viewport()->size()).contains(c->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height())));
    QLabel *counts = c->lblCounts;
    QVERIFY(counts->isVisible());
    // heightForWidth() is the height the wrapped text needs at the label's present width; with
    // less, its last line would be cut.
    QVERIFY2(counts->height() >= counts->heightForWidth(counts->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(counts->height()).arg(counts->heightForWidth(counts->width()))));
    QVERIFY(counts->text().contains(QStringLiteral("（新の形態素 ")));
}

// The windows need a full QApplication, which this macro creates. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_CompareWindow)
#include "tst_comparewindow.moc"
