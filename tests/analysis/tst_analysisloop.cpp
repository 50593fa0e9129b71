// The analysis loop end to end: open a Shift-JIS text, run the analyzer through the menu,
// read its output into both views, save text and result; and every way it can go wrong.
#include "Workbench.h"
#include "loop/AnalysisRun.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/ResultModel.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "documents/OpenSave.h"
#include "documents/SourceFiller.h"
#include "documents/SourceText.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "ui/StatusProgress.h"
#include "settings/frmEnv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTableView>

#include <sys/mount.h>
#include <sched.h>

namespace {

// A file that cannot be opened gives a telling text instead of an empty array, so that the
// comparison fails with its cause in the output and cannot match an empty result.
QByteArray golden(const char *name)
{
    QFile f(QStringLiteral(ANALYSIS_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
}

// Chopping one character is enough for that CR LF, because pane text holds a line end as a single
// "\n".
QString rawPaneText()
{
    return toPaneText(fromShiftJis(golden("raw.expected"))).chopped(1); // the file ends in an extra CR LF
}

} // namespace

// Each test queues the user's side first (answers to message boxes in `ui.answers`, paths for file
// dialogs in `ui.files`), then triggers a menu item or button, and afterwards reads what was
// recorded in `ui.messages` and `ui.dialogs`. A slot ending in `_data` supplies the rows for the
// slot of the same name. What a test leaves queued or changed in the environment must not reach
// the next one, which is the work of init and cleanup.
class tst_AnalysisLoop : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row, not just around every test function,
    // so each row starts with a new workbench and a freshly filled folder.
    void init();
    void cleanup();

    void openRunAndSave_data();
    void openRunAndSave();
    void solutionsAreAskedFor();
    void plainFileNamedLib_data();
    void plainFileNamedLib();
    void staleOutputNeverCounts();
    void missingAnalyzerAsksToRetry();
    void foreignFolderIsNeverWritten_data();
    void foreignFolderIsNeverWritten();
    void relativePathsLieBelowTheApplicationFolder();
    void analyzerFailureIsTold_data();
    void analyzerFailureIsTold();
    void analyzerWarningIsToldAfterTheResult();
    void fullDiskForTheInputIsTold();
    void solutionCountNotANumber_data();
    void solutionCountNotANumber();
    void textShiftJisLacksStopsTheRun();
    void chasenIsNotStarted();
    void runKeepsItsWindow();
    void closeQuestion_data();
    void closeQuestion();
    void cancelWhileTheMainWindowClosesKeepsItRunning();
    void openingFiles();
    void damagedBytesSurviveOpenAndSave();
    void resultPathAsked_data();
    void resultPathAsked();
    void saveFailureIsReportedAtTheEnd();
    void everyFailedFileIsReported();
    void selectedRowsAreCopied_data();
    void selectedRowsAreCopied();
    void aCorpusOfRowsIsNotCopied();
    void savedResultIsNotEmptiedUnasked_data();
    void savedResultIsNotEmptiedUnasked();
    void refusedTextLeavesTheResultFile();
    void failedSaveKeepsTheWindowOpen_data();
    void failedSaveKeepsTheWindowOpen();
    void saveAsRenamesTheDocument();
    void paneTextLeavesExactly_data();
    void paneTextLeavesExactly();
    void stoppedRunKeepsTheViews_data();
    void stoppedRunKeepsTheViews();
    void outputAboveTheLimitIsReadWhenAgreed();
    void longTextFillsItsPaneInPieces();
    void dialogsOpenWhereTheLastFileWasChosen();

private:
    frmEditor1 *openSample();
    // Takes the same way as the menu, so the checks and messages are those a user meets. It
    // returns once the run is over, which lets the tests look at the views on the next line; the
    // event loop keeps turning meanwhile, so timers set before the call fire during the run.
    void run() { m_wb->main->mnuProjectItem_Click(2); }
    QString file(const QString &name) const { return m_wb->folder.file(name); }

    // Owned by the fixture: made in init, deleted and set back to null in cleanup.
    Workbench *m_wb = nullptr;
};

void tst_AnalysisLoop::init()
{
    m_wb = new Workbench;
    // An analyzer root as a parser build leaves it: the program in bin, a profile in lib.
    QDir(m_wb->folder.path()).mkpath(QStringLiteral("bf/lib"));
    QDir(m_wb->folder.path()).mkpath(QStringLiteral("bf/bin"));
    // A copy is placed inside the root's own bin because the program has to lie there:
    // foreignFolderIsNeverWritten has a row in which the fixture's original path is refused for
    // this root.
    QFile::copy(QStringLiteral(FIXTURE_CBF), file(QStringLiteral("bf/bin/cbf")));
    m_wb->folder.write(QStringLiteral("bf/lib/profile"), "# profile\r\n");
    Settings &s = Globals::settings();
    // Index 0 is the program and index 2 the root folder, written with its closing slash. The two
    // have to agree, so a test that changes one of them alone is provoking a refusal.
    s.gEnginePath[0] = file(QStringLiteral("bf/bin/cbf"));
    s.gEnginePath[2] = file(QStringLiteral("bf/"));
    m_wb->folder.write(QStringLiteral("sample.txt"), golden("sample.txt"));
}

void tst_AnalysisLoop::cleanup()
{
    // The variables belong to the test process and are inherited by every analyzer it starts. They
    // are cleared here and not at the end of a test, because a failing QVERIFY or QCOMPARE returns
    // from the test at once and would skip any clearing there.
    qunsetenv("FIXTURE_CBF_SLEEP_MS");
    qunsetenv("FIXTURE_CBF_FAIL");
    qunsetenv("FIXTURE_CBF_FLOOD_MB");
    qunsetenv("FIXTURE_CBF_WARN");
    delete m_wb;
    m_wb = nullptr;
}

// The path is queued before the menu item is chosen, since Open asks the scripted file dialog
// during the call. The result is whatever editor is active afterwards, so a file that is already
// open gives back its existing window.
frmEditor1 *tst_AnalysisLoop::openSample()
{
    m_wb->ui.files << file(QStringLiteral("sample.txt"));
    m_wb->main->mnuFileItem_Click(1);
    return m_wb->main->activeEditor();
}

// The first four columns go into gSaveType, gSepareter, gAnlydSaveType and gCSVSet1 in that order;
// the last two name the files that hold the expected bytes.
void tst_AnalysisLoop::openRunAndSave_data()
{
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("textGolden");
    QTest::addColumn<QString>("resultGolden"); // empty: no result file
    QTest::newRow("two files, tab") << true << "" << true << "タブ区切り(9)" << "sample.txt" << "tab.expected";
    QTest::newRow("two files, quoted comma") << true << "" << true << "ﾀﾞﾌﾞﾙｸｫｰﾄとｶﾝﾏ(\",\")" << "sample.txt"
                                            << "quoted.expected";
    // A delimiter that is not one of the named choices is used as typed, so the semicolon itself
    // is expected between the columns.
    QTest::newRow("two files, typed delimiter") << true << "" << true << ";" << "sample.txt" << "semicolon.expected";
    QTest::newRow("two files, output untouched") << true << "" << false << "タブ区切り(9)" << "sample.txt"
                                                << "raw.expected";
    // With one file the result follows the text in the same file, after the separator. That is why
    // the text's expected file differs from sample.txt here and no result file is named.
    QTest::newRow("one file, separator line") << false << "**********ここから解析結果" << true << "タブ区切り(9)"
                                             << "onefile.expected" << "";
    QTest::newRow("one file, empty line, blanks") << false << "改行ｺｰﾄﾞ(LfCr)" << true << "ｽﾍﾟｰｽ区切り(32)"
                                                 << "onefile-emptyline.expected" << "";
}

// Goes once through the whole path: open, run, look at both views, Save As, then Save. The save
// settings are set after the run, so a difference between rows can come from saving alone.
void tst_AnalysisLoop::openRunAndSave()
{
    QFETCH(bool, separate);
    QFETCH(QString, separator);
    QFETCH(bool, rows);
    QFETCH(QString, delimiter);
    QFETCH(QString, textGolden);
    QFETCH(QString, resultGolden);

    frmEditor1 *w = openSample();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), file(QStringLiteral("sample.txt")));
    // The pane holds "\n" for each line end of the file. The CR LF pairs have to come back on the
    // way out, which the byte comparisons of temp.txt and the saved file check.
    QCOMPARE(w->RichTextBox1->toPlainText(), QStringLiteral("今日は良い天気。\nab\n"));
    QCOMPARE(m_wb->ui.dialogs.value(0).filter, kTextFileFilter);

    run();
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messages.value(0).text));
    // The fixture program records how it was started: the first line is its working folder, each
    // further line one argument.
    const QStringList args = QString::fromUtf8(QByteArray(m_wb->folder.read(QStringLiteral("bf/lib/fixture_cbf.args")))).split(u'\n');
    // The canonical path is needed because a process sees its working folder with links resolved,
    // while the workbench folder may be reached through a link.
    QCOMPARE(args.value(0), QDir(file(QStringLiteral("bf/lib"))).canonicalPath());
    // Both file names are relative. They mean files in lib because the analyzer is started with
    // lib as its working folder, so a run from another folder would read and write elsewhere.
    QCOMPARE(args.mid(1, 5), (QStringList{"-j", "-y", "-o", "outtemp.txt", "temp.txt"}));
    QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib/temp.txt")), golden("sample.txt"));
    QCOMPARE(w->RichTextBox2->toPlainText(), rawPaneText());
    QVERIFY(w->ListView1->isVisible() && !w->RichTextBox2->isVisible());
    // Twelve rows is the plain result for the sample with one solution; other tests count from
    // this number. Row 0 carries the cost icon and row 1 is a word with its part of speech in
    // column 1.
    QCOMPARE(w->ListItems->rowCount(), 12);
    QCOMPARE(w->ListItems->cell(1, 1), QStringLiteral("(名詞-一般)"));
    QVERIFY(w->ListItems->hasIcon(0) && !w->ListItems->hasIcon(1));
    // The editor's run button goes off once a result is there. The menu item used by run() is not
    // held back by that: stoppedRunKeepsTheViews runs the same text twice in a row.
    QVERIFY(!w->cmdECommand[1]->isEnabled());
    QVERIFY(gDocs[std::size_t(w->slot())].ResultChanged);
    w->cmdECommand[0]->click(); // the raw output, then the list again
    QVERIFY(w->RichTextBox2->isVisible() && !w->ListView1->isVisible());
    w->cmdECommand[0]->click();

    Settings &s = Globals::settings();
    s.gSaveType = separate;
    s.gSepareter = separator;
    s.gAnlydSaveType = rows;
    s.gCSVSet1 = delimiter;
    m_wb->ui.files << file(QStringLiteral("out.txt"));
    m_wb->main->mnuFileItem_Click(3); // Save As
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messages.value(0).text));
    // Dialog 0 was Open and dialog 1 is Save As, which proposes the document's present name.
    QCOMPARE(m_wb->ui.dialogs.value(1).fileName, file(QStringLiteral("sample.txt")));
    QCOMPARE(m_wb->folder.read(QStringLiteral("out.txt")), golden(qPrintable(textGolden)));
    // The result file's name is derived from the chosen text name: out.txt leads to out.csv beside
    // it. For the one-file rows its absence is checked, since a stray second file would otherwise
    // go unnoticed.
    if (resultGolden.isEmpty())
        QVERIFY(!m_wb->folder.exists(QStringLiteral("out.csv")));
    else
        QCOMPARE(m_wb->folder.read(QStringLiteral("out.csv")), golden(qPrintable(resultGolden)));
    // After Save As the caption, the stored file name and both change flags have to move together;
    // the next Save depends on the caption and the close question on the flags.
    QCOMPARE(w->windowTitle(), file(QStringLiteral("out.txt")));
    QCOMPARE(gDocs[std::size_t(w->slot())].FileName, file(QStringLiteral("out.txt")));
    QVERIFY(!gDocs[std::size_t(w->slot())].TextChanged && !gDocs[std::size_t(w->slot())].ResultChanged);

    // Save now writes under the caption without asking.
    m_wb->main->mnuFileItem_Click(2);
    // Still two dialogs, Open and Save As: the second save added none.
    QCOMPARE(m_wb->ui.dialogs.size(), 2);
    QCOMPARE(m_wb->folder.read(QStringLiteral("out.txt")), golden(qPrintable(textGolden)));
}

void tst_AnalysisLoop::solutionsAreAskedFor()
{
    // The count is read leniently: leading blanks are skipped and the fraction is cut off, so "
    // 2.7" becomes 2 and the analyzer gets -ab2. Text without a number is refused instead, see
    // solutionCountNotANumber.
    Globals::settings().gAnsNum = QStringLiteral("   2.7");
    frmEditor1 *w = openSample();
    run();
    const QByteArray args = m_wb->folder.read(QStringLiteral("bf/lib/fixture_cbf.args"));
    // The line ends around the option make this a match of the whole argument; without them -ab20
    // or -ab2.7 would pass as well.
    QVERIFY(args.contains("\n-ab2\n"));
    // Two solutions for each sentence double the 12 rows of the plain run.
    QCOMPARE(w->ListItems->rowCount(), 24);
    QCOMPARE(w->ListItems->cell(9, 0), QStringLiteral("accumulated cost = 200"));

}

void tst_AnalysisLoop::plainFileNamedLib_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK moves it aside") << true;
    QTest::newRow("Cancel stops") << false;
}

void tst_AnalysisLoop::plainFileNamedLib()
{
    QFETCH(bool, ok);
    // The folder made by init has to go first, because a file cannot be created under the name of
    // an existing folder.
    QDir(file(QStringLiteral("bf/lib"))).removeRecursively();
    m_wb->folder.write(QStringLiteral("bf/lib"), "not a folder");
    frmEditor1 *w = openSample();
    m_wb->ui.answers << (ok ? ui::Answer::OK : ui::Answer::Cancel);
    run();
    // value(0) gives a default message when none was shown, so a missing question ends in a failed
    // comparison and not in an index out of range. The reference keeps that copy alive to the end
    // of the function.
    const ui::Message &ask = m_wb->ui.messages.value(0);
    QCOMPARE(ask.text, file(QStringLiteral("bf/lib")) +
                           QStringLiteral(" ﾌｫﾙﾀﾞが作成できません。\r\n'lib'ファイルを'lib.bak'にリネームします"));
    QCOMPARE(ask.buttons, ui::Buttons::OKCancel);
    QCOMPARE(ask.title, QStringLiteral("Sorvanta"));
    if (ok) {
        QCOMPARE(m_wb->ui.messages.size(), 1);
        QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib.bak")), QByteArray("not a folder"));
        // The new lib is empty, without the profile that init had written, and the run still goes
        // through: an empty lib is accepted as an analyzer's.
        QVERIFY(QFileInfo(file(QStringLiteral("bf/lib"))).isDir());
        QCOMPARE(w->ListItems->rowCount(), 12);
    } else {
        QCOMPARE(m_wb->ui.messages.size(), 2);
        // After Cancel a second message tells that the run was stopped, and the plain file keeps
        // its name and content.
        QCOMPARE(m_wb->ui.messages[1].text, QStringLiteral("処理を中断します。"));
        QCOMPARE(m_wb->ui.messages[1].icon, ui::Icon::Exclamation);
        QCOMPARE(m_wb->folder.read(QStringLiteral("bf/lib")), QByteArray("not a folder"));
        QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib.bak")));
        QCOMPARE(w->ListItems->rowCount(), 0);
        QVERIFY(w->RichTextBox2->toPlainText().isEmpty());
    }
}

void tst_AnalysisLoop::staleOutputNeverCounts()
{
    // Left over as if by an earlier run. The program set below exits with 0 and writes nothing, so
    // if the old file were still there after the run, its line would be read as the new result.
    m_wb->folder.write(QStringLiteral("bf/lib/outtemp.txt"), "old (x) y z w\r\n");
    Globals::settings().gEnginePath[0] = file(QStringLiteral("bf/bin/silent"));
    m_wb->folder.write(QStringLiteral("bf/bin/silent"), "#!/bin/sh\nexit 0\n");
    // A file written by the test has no execute permission. Without this the start itself would
    // fail and the test would no longer be about a program that ends well without output.
    QFile::setPermissions(file(QStringLiteral("bf/bin/silent")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    frmEditor1 *w = openSample();
    // A known text in the result pane makes it visible whether a failed run touched the view; an
    // empty pane would look the same either way.
    w->RichTextBox2->setPlainText(QStringLiteral("前の結果"));
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text, QStringLiteral("解析に失敗しました｡ﾊﾟｰｻﾞｰが破損している可能性があります。"));
    // The title is the command line as it was run, with the full path of the program.
    QCOMPARE(m_wb->ui.messages[0].title, file(QStringLiteral("bf/bin/silent")) + QStringLiteral(" -j -y -o outtemp.txt temp.txt"));
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::None);
    QCOMPARE(w->RichTextBox2->toPlainText(), QStringLiteral("前の結果"));
    QCOMPARE(w->ListItems->rowCount(), 0);
}

// Here the program exists but the root points to a folder that does not. The same question is
// asked as for a missing program.
void tst_AnalysisLoop::missingAnalyzerAsksToRetry()
{
    const QString root = Globals::settings().gEnginePath[2];
    Globals::settings().gEnginePath[2] = file(QStringLiteral("elsewhere/"));
    frmEditor1 *w = openSample();
    // Retry once the user has fixed the root while the message waits.
    m_wb->ui.onMessage = [&](const ui::Message &m) {
        // The hook runs while the question is open, before its answer counts. Retry then has to
        // read the settings anew: with the old root kept from before the question, a second
        // message would follow and the count below would be 2.
        if (m.buttons == ui::Buttons::RetryCancel)
            Globals::settings().gEnginePath[2] = root;
    };
    m_wb->ui.answers << ui::Answer::Retry;
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text, QStringLiteral("BreakFast(cbf.exe)が存在しません。"));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::RetryCancel);
    QCOMPARE(w->ListItems->rowCount(), 12);

    // A missing program asks the same; Cancel ends the run.
    m_wb->ui.onMessage = nullptr;
    Globals::settings().gEnginePath[0] = file(QStringLiteral("bf/bin/missing"));
    w->RichTextBox1->insertPlainText(QStringLiteral("x"));
    m_wb->ui.answers << ui::Answer::Cancel;
    run();
    // The list of messages goes on from the first half of the test, so the second question is at
    // index 1.
    QCOMPARE(m_wb->ui.messages.size(), 2);
    QCOMPARE(m_wb->ui.messages[1].text, QStringLiteral("BreakFast(cbf.exe)が存在しません。"));
}

// Roots that are no analyzer's: the message names the problem and the folder stays as it was.
void tst_AnalysisLoop::foreignFolderIsNeverWritten_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("libEntries"); // a trailing "/" makes a folder
    QTest::addColumn<QString>("named");           // what the message must name
    // The lib folder holds what other software put there. One entry has the very name the analyzer
    // writes its output under, so a run that only looked for unknown names while deleting
    // outtemp.txt would be caught.
    QTest::newRow("the folder above /usr/local/bin") << "usr/local/" << "usr/local/bin/cbf"
                                                     << QStringList{"python3.11/", "libfoo.so.1", "outtemp.txt"}
                                                     << "libfoo.so.1";
    // The fixture's absolute path is used as it is and no copy is made; the root itself is the
    // good one from init, so the program's place is the sole reason for the refusal.
    QTest::newRow("a program outside the root's bin") << "bf/" << FIXTURE_CBF << QStringList{} << FIXTURE_CBF;
}

void tst_AnalysisLoop::foreignFolderIsNeverWritten()
{
    QFETCH(QString, root);
    QFETCH(QString, program);
    QFETCH(QStringList, libEntries);
    QFETCH(QString, named);
    const QString rootPath = file(root);
    const QString programPath = QDir::isAbsolutePath(program) ? program : file(program);
    QDir().mkpath(rootPath + QStringLiteral("lib"));
    if (!QDir::isAbsolutePath(program)) {
        QDir().mkpath(QFileInfo(programPath).path());
        QFile::copy(QStringLiteral(FIXTURE_CBF), programPath);
    }
    for (const QString &entry : libEntries) {
        if (entry.endsWith(u'/'))
            QDir().mkpath(rootPath + QStringLiteral("lib/") + entry);
        else
            m_wb->folder.write(root + QStringLiteral("lib/") + entry, "someone else's");
    }
    Settings &s = Globals::settings();
    s.gEnginePath[0] = programPath;
    s.gEnginePath[2] = rootPath;
    const QDir lib(rootPath + QStringLiteral("lib"));
    // Hidden entries are listed too, so that even a dot file created in passing would show as a
    // difference.
    const auto listing = [&] { return lib.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };
    const QStringList before = listing();
    frmEditor1 *w = openSample();
    w->RichTextBox2->setPlainText(QStringLiteral("前の結果"));
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    // The message has to be exactly the reason the root check gives. As that alone would accept
    // any wording, the next line asks for the offending name as well.
    QCOMPARE(m_wb->ui.messages[0].text, checkAnalyzerRoot(rootPath, programPath).reason);
    QVERIFY(m_wb->ui.messages[0].text.contains(named));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::OK);
    QCOMPARE(listing(), before);
    // The listing compares names; the content of outtemp.txt needs a look of its own, because an
    // overwritten file keeps its name.
    if (libEntries.contains(QStringLiteral("outtemp.txt")))
        QCOMPARE(m_wb->folder.read(root + QStringLiteral("lib/outtemp.txt")), QByteArray("someone else's"));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/temp.txt")));
    QCOMPARE(w->RichTextBox2->toPlainText(), QStringLiteral("前の結果"));
    QCOMPARE(w->ListItems->rowCount(), 0);
}

// The shipped settings name the bundled analyzer relative to the application folder.
void tst_AnalysisLoop::relativePathsLieBelowTheApplicationFolder()
{
    Settings &s = Globals::settings();
    s.gEnginePath[0] = QStringLiteral("bf/bin/cbf");
    s.gEnginePath[2] = QStringLiteral("bf/");
    frmEditor1 *w = openSample();
    for (int round = 0; round < 2; ++round) { // the second starts in lib, where the first left it
        // The record is emptied before each round, so that what is read below was written by this
        // round's analyzer and not by the one before.
        m_wb->folder.write(QStringLiteral("bf/lib/fixture_cbf.args"), "");
        w->RichTextBox1->insertPlainText(QStringLiteral("x"));
        run();
        QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messages.value(0).text));
        const QByteArray args = m_wb->folder.read(QStringLiteral("bf/lib/fixture_cbf.args"));
        // In the second round the process already stands in bf/lib. Resolved from there,
        // bf/bin/cbf would be looked for in bf/lib/bf/bin, so the paths have to be resolved
        // against the application folder each time.
        QVERIFY(args.startsWith(QDir(file(QStringLiteral("bf/lib"))).canonicalPath().toUtf8() + '\n'));
        // Each round adds one "x" to the text, and each "x" adds one row: 12 + 1 = 13 in the first
        // round, 14 in the second.
        QCOMPARE(w->ListItems->rowCount(), 13 + round);
    }
    QCOMPARE(s.gEnginePath[0], QStringLiteral("bf/bin/cbf")); // kept as written
}

void tst_AnalysisLoop::analyzerFailureIsTold_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("said");
    QStringList damaged;
    for (int n = 1; n <= 8; ++n)
        damaged << QStringLiteral("cbf: sys.dic.idx: 壊れています (%1)").arg(n);
    damaged << QStringLiteral("…（途中の 6 行は省略）") << QStringLiteral("cbf: sys.dic.idx: 壊れています (15)");
    QTest::newRow("damaged parser: its first lines and its last") << "damaged" << damaged.join(QStringLiteral("\r\n"));
    QTest::newRow("full disk") << "disk-full" << "cbf: outtemp.txt: 書き込めません（ディスクに空きがありません）";
    // A crashed program may have said nothing itself, so the text names the signal by number and
    // name.
    QTest::newRow("ended by a signal") << "crash" << "解析プログラムがシグナル 11 (SIGSEGV) で終了しました。";
}

void tst_AnalysisLoop::analyzerFailureIsTold()
{
    QFETCH(QString, failure);
    QFETCH(QString, said);
    // Set before the run because the analyzer takes its environment from this process when it is
    // started.
    qputenv("FIXTURE_CBF_FAIL", failure.toUtf8());
    frmEditor1 *w = openSample();
    w->RichTextBox2->setPlainText(QStringLiteral("前の結果"));
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    // The fixed sentence comes first, then an empty line, then what the analyzer said. In
    // staleOutputNeverCounts, where the program is silent, the sentence stands alone.
    QCOMPARE(m_wb->ui.messages[0].text,
             QStringLiteral("解析に失敗しました｡ﾊﾟｰｻﾞｰが破損している可能性があります。\r\n\r\n") + said);
    QCOMPARE(m_wb->ui.messages[0].title, file(QStringLiteral("bf/bin/cbf")) + QStringLiteral(" -j -y -o outtemp.txt temp.txt"));
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::None);
    QCOMPARE(w->RichTextBox2->toPlainText(), QStringLiteral("前の結果"));
}

// A run that succeeds with a remark is not a failure: both views are filled, and the remark is
// told under another sentence and with the information icon, where failures have none.
void tst_AnalysisLoop::analyzerWarningIsToldAfterTheResult()
{
    qputenv("FIXTURE_CBF_WARN", QStringLiteral("cbf: temp.txt:1: 文を解析できなかったので、文全体を一つの未定義語として出力しました").toUtf8());
    frmEditor1 *w = openSample();
    run();
    QVERIFY(!w->RichTextBox2->toPlainText().isEmpty());
    QVERIFY(w->ListItems->rowCount() > 0);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text,
             QStringLiteral("解析は終わりましたが、解析プログラムから次の注意がありました。\r\n\r\n"
                            "cbf: temp.txt:1: 文を解析できなかったので、文全体を一つの未定義語として出力しました"));
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::Information);
}

// The input file on a disk with no room left: a file system of a few pages, mounted in a
// mount namespace of this test's own.
void tst_AnalysisLoop::fullDiskForTheInputIsTold()
{
    // mount takes the path as bytes in the file system's encoding, hence encodeName and not a
    // QString.
    const QByteArray lib = QFile::encodeName(file(QStringLiteral("bf/lib")));
    // The order matters. unshare gives this process its own mount table, and the private remount
    // of "/" keeps later mounts from spreading to other namespaces; only then is the tmpfs laid
    // over lib. The first step that fails ends the chain and skips the test, as happens when the
    // user lacks the privilege to mount.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", lib.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("no mount namespace of our own here");
    // The new file system hides everything that init put in lib, so the profile is written once
    // more. It also takes some of the little room there is.
    m_wb->folder.write(QStringLiteral("bf/lib/profile"), "# profile\r\n");
    frmEditor1 *w = m_wb->newDocument();
    // Two bytes for each character in Shift-JIS make 80000 bytes, against the 16384 bytes the file
    // system holds.
    w->RichTextBox1->setPlainText(QString(40000, u'あ'));
    run();
    ::umount(lib.constData());
    // The unmount comes before the checks because a failing check returns from the function, which
    // would leave the mount over the folder that cleanup has to remove.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.contains(QStringLiteral("ディスクの空きが足りません。")),
             qPrintable(m_wb->ui.messages[0].text));
    QVERIFY(w->RichTextBox2->toPlainText().isEmpty());
}

void tst_AnalysisLoop::solutionCountNotANumber_data()
{
    QTest::addColumn<QString>("ansNum");
    QTest::newRow("a word") << "many";
    QTest::newRow("blank") << "    ";
    QTest::newRow("empty") << "";
}

// Named for what it is, and the environment dialog, where the count is set, is opened.
void tst_AnalysisLoop::solutionCountNotANumber()
{
    QFETCH(QString, ansNum);
    // Set before the run and passed on unchanged: the message quotes the value between the
    // brackets exactly as it stands, blanks included, and for the empty row the brackets are
    // empty.
    Globals::settings().gAnsNum = ansNum;
    frmEditor1 *w = openSample();
    w->RichTextBox2->setPlainText(QStringLiteral("前の結果"));
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text,
             QStringLiteral("曖昧解の数「") + ansNum + QStringLiteral("」は数ではありません。環境設定で直してください。"));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::OK);
    // Checked before the next line uses the pointer, since openDialog gives null when no dialog is
    // open. Field 4 then shows the same unusable value, ready to be corrected.
    QVERIFY(frmEnv::openDialog());
    QCOMPARE(frmEnv::openDialog()->txtE[4]->text(), ansNum);
    // No input file means that the count was checked before anything was written for the analyzer.
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/temp.txt")));
    QCOMPARE(w->RichTextBox2->toPlainText(), QStringLiteral("前の結果"));
    QCOMPARE(w->ListItems->rowCount(), 0);
}

void tst_AnalysisLoop::textShiftJisLacksStopsTheRun()
{
    frmEditor1 *w = m_wb->newDocument();
    // The character on the second line has no code in Shift-JIS. The message has to name both the
    // character and its line, counted from 1.
    w->RichTextBox1->setPlainText(QStringLiteral("一行目\n𠮷野家"));
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("𠮷")));
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("2 行目")));
    // Neither the input file nor the fixture's record exists, so the text was refused before a
    // file was written and the program was not started.
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/temp.txt")));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/fixture_cbf.args")));
    QVERIFY(w->RichTextBox2->toPlainText().isEmpty());
}

void tst_AnalysisLoop::chasenIsNotStarted()
{
    frmEditor1 *w = openSample();
    // Changed after the file was opened: the button is still on at that point, and the refusal
    // comes from the click itself.
    Globals::settings().gParser = QStringLiteral("chasen");
    QVERIFY(w->cmdECommand[1]->isEnabled());
    w->cmdECommand[1]->click();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("ChaSen")));
    // The click switches the button off, although no run took place.
    QVERIFY(!w->cmdECommand[1]->isEnabled());
    QVERIFY(!m_wb->folder.exists(QStringLiteral("bf/lib/temp.txt")));
}

void tst_AnalysisLoop::runKeepsItsWindow()
{
    frmEditor1 *target = openSample();
    frmEditor1 *other = m_wb->newDocument();
    // newDocument had made the other window active, and a run works on the active one.
    m_wb->main->mdiArea()->setActiveSubWindow(target);
    qputenv("FIXTURE_CBF_SLEEP_MS", "400");
    // At 100 ms the analyzer is still asleep, as it waits 400 ms, so the other window becomes
    // active in the middle of the run. The result must go to the window the run was started from,
    // not to the one active when it ends.
    QTimer::singleShot(100, [&] { m_wb->main->mdiArea()->setActiveSubWindow(other); });
    run();
    QCOMPARE(m_wb->main->activeEditor(), other);
    QCOMPARE(target->ListItems->rowCount(), 12);
    QCOMPARE(other->ListItems->rowCount(), 0);
    QVERIFY(other->RichTextBox2->toPlainText().isEmpty());
}

// Each row: how the document was changed, the answer, the answers to the save dialog, and
// what must follow.
void tst_AnalysisLoop::closeQuestion_data()
{
    QTest::addColumn<QString>("document"); // "untitled" or "named"
    QTest::addColumn<QString>("change");   // "none", "text" or "result"
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs"); // the save dialog's answer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("written"); // the file that must now hold the text, or ""
    QTest::newRow("unchanged closes at once") << "named" << "none" << int(ui::Answer::Yes) << "" << false << true << "";
    QTest::newRow("a changed result is asked about") << "named" << "result" << int(ui::Answer::No) << "" << true
                                                     << true << "";
    QTest::newRow("Yes on a named document saves under its caption")
        << "named" << "text" << int(ui::Answer::Yes) << "" << true << true << "sample.txt";
    QTest::newRow("Yes on an untitled document asks for a name")
        << "untitled" << "text" << int(ui::Answer::Yes) << "new.txt" << true << true << "new.txt";
    QTest::newRow("a cancelled save dialog keeps the window") << "untitled" << "text" << int(ui::Answer::Yes) << ""
                                                              << true << false << "";
    QTest::newRow("Cancel keeps the window") << "named" << "text" << int(ui::Answer::Cancel) << "" << true << false
                                             << "";
}

void tst_AnalysisLoop::closeQuestion()
{
    QFETCH(QString, document);
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(QString, written);
    frmEditor1 *w = document == QLatin1String("named") ? openSample() : m_wb->newDocument();
    // Taken before closing, because the window may be gone afterwards. The slot number is kept
    // below for the same reason, and the checks after closing use these two and not `w`.
    const QString caption = w->windowTitle();
    if (change == QLatin1String("text"))
        w->RichTextBox1->setPlainText(QStringLiteral("書き換え"));
    else if (change == QLatin1String("result"))
        run();
    m_wb->ui.answers << ui::Answer(answer);
    // An empty path stands for a cancelled file dialog. It is queued for every row, whether a
    // dialog is expected or not.
    m_wb->ui.files << (saveAs.isEmpty() ? QString() : file(saveAs));
    // Counted after the document was opened and run, so that only dialogs caused by closing make a
    // difference.
    const int dialogsBefore = int(m_wb->ui.dialogs.size());
    const qint16 slot = w->slot();
    m_wb->closeSlot(slot);

    // A successful run shows no message, so even in the "result" row the first message in the list
    // is the close question.
    QCOMPARE(!m_wb->ui.messages.isEmpty(), asked);
    if (asked) {
        const ui::Message &m = m_wb->ui.messages[0];
        QCOMPARE(m.text, caption + QStringLiteral("は変更されています。\n\r変更を保存しますか ?"));
        QCOMPARE(m.buttons, ui::Buttons::YesNoCancel);
        QCOMPARE(m.icon, ui::Icon::Exclamation);
        QCOMPARE(m.title, QStringLiteral("SORVANTA"));
    }
    // The close question's Yes proposes "untitled.txt" for a document without a name. A named one
    // is saved under its caption, and then the number of dialogs stays as it was.
    if (document == QLatin1String("untitled") && answer == int(ui::Answer::Yes))
        QCOMPARE(m_wb->ui.dialogs.value(dialogsBefore).fileName, QStringLiteral("untitled.txt"));
    else
        QCOMPARE(int(m_wb->ui.dialogs.size()), dialogsBefore);
    QCOMPARE(gDocs[std::size_t(slot)].Free, closed);
    // The pane text has no line end of its own; the save adds the final CR LF.
    if (!written.isEmpty())
        QCOMPARE(m_wb->folder.read(written), toShiftJis(u"書き換え\r\n"));
    else if (document == QLatin1String("named"))
        QCOMPARE(m_wb->folder.read(QStringLiteral("sample.txt")), golden("sample.txt"));
}

void tst_AnalysisLoop::cancelWhileTheMainWindowClosesKeepsItRunning()
{
    frmEditor1 *w = openSample();
    w->RichTextBox1->insertPlainText(QStringLiteral("未保存"));
    // A value found nowhere else marks this state of the settings, so that it can be recognised in
    // the file.
    Globals::settings().gCSVSet0 = QStringLiteral("before-question");
    bool settingsWritten = false;
    // The file is read at the moment the question appears. A look after close() could not tell
    // whether the settings were written before the question or after the answer.
    m_wb->ui.onMessage = [&](const ui::Message &) {
        settingsWritten = m_wb->folder.read(QStringLiteral("Sorvanta.ini")).contains("gCSVSet0=before-question");
    };
    m_wb->ui.answers << ui::Answer::Cancel;
    // close() returns false when the window refuses the close event, which is how the Cancel has
    // to arrive here.
    QVERIFY(!m_wb->main->close());
    QVERIFY(settingsWritten); // written before the question, whatever the answer
    QVERIFY(m_wb->main->isVisible());
    QVERIFY(!gDocs[std::size_t(w->slot())].Free);
    QVERIFY(w->RichTextBox1->toPlainText().startsWith(QStringLiteral("未保存")));
}

void tst_AnalysisLoop::openingFiles()
{
    frmMain &m = *m_wb->main;
    // Switched off by hand to tell two cases apart: a cancelled dialog leaves the buttons off,
    // while choosing a file switches them on even if that file then cannot be opened.
    for (const char *key : {"Cut", "Copy", "Paste"})
        m.toolbarButton(QLatin1String(key))->setEnabled(false);
    m_wb->ui.files << QString(); // cancelled
    m.mnuFileItem_Click(1);
    QVERIFY(m_wb->openCaptions().isEmpty());
    QVERIFY(!m.toolbarButton(QStringLiteral("Paste"))->isEnabled());

    m_wb->ui.files << file(QStringLiteral("missing.txt"));
    m.mnuFileItem_Click(1);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text, file(QStringLiteral("missing.txt")) + QStringLiteral(" ﾌｧｲﾙを開けません。"));
    QCOMPARE(m_wb->ui.messages[0].title, QStringLiteral("Sorvanta"));
    // A file that cannot be opened leaves no empty window behind.
    QVERIFY(m_wb->openCaptions().isEmpty());
    for (const char *key : {"Cut", "Copy", "Paste"})
        QVERIFY(m.toolbarButton(QLatin1String(key))->isEnabled());

    frmEditor1 *w = openSample();
    w->RichTextBox1->insertPlainText(QStringLiteral("編集中"));
    m_wb->newDocument();
    frmEditor1 *again = openSample(); // the same path: the same window, to the front, unchanged
    QCOMPARE(again, w);
    QVERIFY(w->RichTextBox1->toPlainText().startsWith(QStringLiteral("編集中")));
    QVERIFY(gDocs[std::size_t(w->slot())].TextChanged);
    // The sample's window and the new document: opening the sample again added none.
    QCOMPARE(m_wb->openCaptions().size(), 2);

    // Paths are compared with upper and lower case distinct, as they are on a case-sensitive file
    // system, where this is a second file beside sample.txt.
    m_wb->folder.write(QStringLiteral("SAMPLE.txt"), golden("sample.txt"));
    OpenDocument(file(QStringLiteral("SAMPLE.txt"))); // another name, another window
    QCOMPARE(m_wb->openCaptions().size(), 3);

    m_wb->folder.write(QStringLiteral("utf8.txt"), QStringLiteral("今日は良い天気です。\n").toUtf8());
    // Drops the message about the missing file, so that the count below is about the UTF-8 file
    // alone.
    m_wb->ui.messages.clear();
    OpenDocument(file(QStringLiteral("utf8.txt")));
    QCOMPARE(m_wb->main->activeEditor()->RichTextBox1->toPlainText(), QStringLiteral("今日は良い天気です。\n"));
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("UTF-8")));
    // Reading a file in another encoding is told to the user but does not count as an edit, so
    // closing the window straight away would ask nothing.
    QVERIFY(!gDocs[std::size_t(m_wb->main->activeEditor()->slot())].TextChanged);
}

void tst_AnalysisLoop::damagedBytesSurviveOpenAndSave()
{
    // The first character takes bytes 1 and 2, so the stray 0x80 is byte 3, the position the
    // message has to name.
    const QByteArray damaged("\x8A\xBF\x80\x8E\x9A\r\n", 7); // 漢, a byte that is no character, 字
    m_wb->folder.write(QStringLiteral("damaged.txt"), damaged);
    OpenDocument(file(QStringLiteral("damaged.txt")));
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("3 バイト目")));
    m_wb->main->mnuFileItem_Click(2); // Save under its own name
    // The stray byte has to survive as itself. Had it been replaced by a substitute character on
    // opening, this save would write something else in its place.
    QCOMPARE(m_wb->folder.read(QStringLiteral("damaged.txt")), damaged);
}

void tst_AnalysisLoop::resultPathAsked_data()
{
    QTest::addColumn<QString>("textName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("filter");
    // With the extension txt the derived result path would be out.txt itself. The first pattern of
    // the filter follows the text's extension; csv stands second, even though the setting says
    // txt.
    QTest::newRow("extension txt would write over the text")
        << "out.txt" << "txt" << "ﾃﾞﾌｫﾙﾄ(*.txt;*.csv)|*.txt;*.csv|全てのﾌｧｲﾙ(*.*)|*.*|";
    QTest::newRow("a dat path asks") << "out.dat" << "csv" << "ﾃﾞﾌｫﾙﾄ(*.dat;*.csv)|*.dat;*.csv|全てのﾌｧｲﾙ(*.*)|*.*|";
}

void tst_AnalysisLoop::resultPathAsked()
{
    QFETCH(QString, textName);
    QFETCH(QString, extension);
    QFETCH(QString, filter);
    frmEditor1 *w = openSample();
    run();
    Globals::settings().gCSVSet0 = extension;
    // One Save As uses up two answers, first for the text and then for the result; the empty one
    // cancels the second dialog. Together with Open that makes the three dialogs counted below.
    m_wb->ui.files << file(textName) << QString(); // the text name, then cancel the result name
    m_wb->main->mnuFileItem_Click(3);
    QCOMPARE(m_wb->ui.dialogs.size(), 3);
    QCOMPARE(m_wb->ui.dialogs[2].filter, filter);
    QCOMPARE(m_wb->folder.read(textName), golden("sample.txt"));
    // The cancel concerns the result alone: the text has been written and the document has taken
    // its new name.
    QCOMPARE(w->windowTitle(), file(textName));
    QVERIFY(gDocs[std::size_t(w->slot())].ResultChanged); // no result file: still changed
    QVERIFY(m_wb->ui.messages.isEmpty());

    m_wb->ui.files << file(textName) << file(QStringLiteral("chosen.res"));
    m_wb->main->mnuFileItem_Click(3);
    // A name chosen in the dialog is used as it is, with its own extension and not the one from
    // the settings.
    QCOMPARE(m_wb->folder.read(QStringLiteral("chosen.res")), golden("tab.expected"));
    QVERIFY(!gDocs[std::size_t(w->slot())].ResultChanged);
}

void tst_AnalysisLoop::saveFailureIsReportedAtTheEnd()
{
    frmEditor1 *w = openSample();
    run();
    // A folder in the file's place makes the write fail for any user, whereas removed permissions
    // would not stop a test that runs as root.
    QDir(m_wb->folder.path()).mkdir(QStringLiteral("out.csv")); // the result cannot be written
    m_wb->ui.files << file(QStringLiteral("out.txt"));
    m_wb->main->mnuFileItem_Click(3);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::Exclamation);
    QCOMPARE(m_wb->ui.messages[0].title, QStringLiteral("Sorvanta"));
    QVERIFY(m_wb->ui.messages[0].text.contains(file(QStringLiteral("out.csv"))));
    QCOMPARE(m_wb->folder.read(QStringLiteral("out.txt")), golden("sample.txt")); // written first
    QCOMPARE(w->windowTitle(), file(QStringLiteral("out.txt")));
    // The two flags are kept apart: the text was saved and the document renamed, but the result
    // still counts as unsaved.
    QVERIFY(gDocs[std::size_t(w->slot())].ResultChanged);

    // Untitled: Save goes through Save As with "Untitled.txt"; a cancel saves nothing.
    m_wb->newDocument()->RichTextBox1->setPlainText(QStringLiteral("新しい"));
    m_wb->ui.files << QString();
    m_wb->main->mnuFileItem_Click(2);
    QCOMPARE(m_wb->ui.dialogs.last().fileName, QStringLiteral("Untitled.txt"));
    // The one message is the earlier failure; the cancelled dialog added none.
    QCOMPARE(m_wb->ui.messages.size(), 1);
}

void tst_AnalysisLoop::everyFailedFileIsReported()
{
    frmEditor1 *w = openSample();
    run();
    QDir folder(m_wb->folder.path());
    folder.mkdir(QStringLiteral("both.txt")); // neither file can be written
    folder.mkdir(QStringLiteral("both.csv"));
    m_wb->ui.files << file(QStringLiteral("both.txt"));
    m_wb->main->mnuFileItem_Click(3);
    // Both failures are gathered into a single message, the text's first and the result's after
    // it, so a second failure is not lost behind the first.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    const QString text = m_wb->ui.messages[0].text;
    QVERIFY2(text.contains(file(QStringLiteral("both.txt"))), qPrintable(text));
    QVERIFY2(text.contains(file(QStringLiteral("both.csv"))), qPrintable(text));
    QVERIFY(text.indexOf(file(QStringLiteral("both.txt"))) < text.indexOf(file(QStringLiteral("both.csv"))));
    QVERIFY(gDocs[std::size_t(w->slot())].ResultChanged);
}

// Rows 1 and 3 of the list selected (a click, then a Ctrl+click), then copied each way the
// list offers: all give both rows, in list order, as the tab-delimited save writes them.
void tst_AnalysisLoop::selectedRowsAreCopied_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+C in the list") << "key";
    QTest::newRow("the list's menu, opened on a selected row") << "menu";
    QTest::newRow("the Edit menu's copy with the list focused") << "edit menu";
}

void tst_AnalysisLoop::selectedRowsAreCopied()
{
    QFETCH(QString, how);
    frmEditor1 *w = openSample();
    run();
    QTableView *list = w->ListView1;
    // Guards the clicks below, which need a row 3.
    QVERIFY(w->ListItems->rowCount() > 3);
    list->resize(600, 300);
    list->setFocus();
    // Lets the resize and the focus change take effect, because the clicks are aimed at
    // coordinates computed from the laid-out list.
    QApplication::processEvents();
    auto click = [&](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(w->ListItems->index(row, 1)).center());
    };
    // Clicked in the order 3, 1 on purpose: the copy must give 1, 3, so copying in the order of
    // selection would fail.
    click(3, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    // A known content shows when a copy did nothing; otherwise the text of an earlier row of this
    // test could still be there and pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    if (how == QLatin1String("key")) {
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    } else if (how == QLatin1String("menu")) {
        QAction *copy = listCommand(w, 3, QStringLiteral("コピー"));
        QVERIFY(copy);
        QVERIFY(copy->isEnabled());
        copy->trigger();
    } else {
        m_wb->main->mnuEditItem_Click(3);
    }
    QString expected;
    // Built from the model's cells, not from a stored file: the columns joined by tabs, with CR LF
    // after each row, the last one included.
    for (int row : {1, 3}) {
        QStringList cells;
        for (int c = 0; c < ResultModel::kColumns; ++c)
            cells << w->ListItems->cell(row, c);
        expected += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

// More rows than the clipboard should carry: told, and the clipboard left as it was.
void tst_AnalysisLoop::aCorpusOfRowsIsNotCopied()
{
    frmEditor1 *w = m_wb->newDocument();
    QString text;
    for (int i = 0; i < 1000001; ++i)
        text += QStringLiteral("w (x) y\r\n");
    // The output goes straight into the model, without an analyzer run; moving the text spares a
    // copy of several megabytes.
    w->ListItems->setOutput(indexOutput(std::move(text)));
    // The rows need not all be there at once, so the check waits up to 20 seconds while the event
    // loop turns. Selecting earlier would take just the rows present so far and could stay below
    // the limit.
    QTRY_COMPARE_WITH_TIMEOUT(w->ListItems->rowCount(), 1000001, 20000);
    w->ListView1->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    w->copySelectedRows();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.startsWith(QStringLiteral("選んだ行が多すぎるため（1000001 行）、コピーしませんでした。")),
             qPrintable(m_wb->ui.messages[0].text));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// A text opened with its analysis saved beside it, then saved without running the analyzer.
// Each row: what the result file held, the answer to the question (none: no question), and
// what the result file must hold after the save.
void tst_AnalysisLoop::savedResultIsNotEmptiedUnasked_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("after");
    // An expected analysis row. The literal is UTF-8 and becomes Shift-JIS where the file is
    // written and compared.
    const QByteArray rows("今日\tキョウ\t今日\t名詞-副詞可能\t\t\r\n");
    QTest::newRow("kept when the user says no") << rows << "no" << rows;
    // An empty list is saved as a single CR LF, which is what an emptied result file holds. A file
    // in that state has nothing to lose, hence no question in the next row.
    QTest::newRow("emptied when the user agrees") << rows << "yes" << QByteArray("\r\n");
    QTest::newRow("an empty result file, no question") << QByteArray("\r\n") << "" << QByteArray("\r\n");
    // An empty `saved` means that no file is put there. The save then creates one, holding the
    // bare CR LF.
    QTest::newRow("no result file, no question") << QByteArray() << "" << QByteArray("\r\n");
}

void tst_AnalysisLoop::savedResultIsNotEmptiedUnasked()
{
    QFETCH(QByteArray, saved);
    QFETCH(QString, answer);
    QFETCH(QByteArray, after);
    if (!saved.isEmpty())
        m_wb->folder.write(QStringLiteral("sample.csv"), toShiftJis(QString::fromUtf8(saved)));
    frmEditor1 *w = openSample();
    w->RichTextBox1->setPlainText(QStringLiteral("今日は。"));
    if (!answer.isEmpty())
        m_wb->ui.answers << (answer == QLatin1String("yes") ? ui::Answer::Yes : ui::Answer::No);
    m_wb->main->mnuFileItem_Click(2);
    // The text is saved whatever the answer; the question is about the result file alone.
    QCOMPARE(m_wb->folder.read(QStringLiteral("sample.txt")), toShiftJis(u"今日は。\r\n"));
    QCOMPARE(m_wb->folder.read(QStringLiteral("sample.csv")), toShiftJis(QString::fromUtf8(after)));
    if (answer.isEmpty()) {
        QVERIFY(m_wb->ui.messages.isEmpty());
        return;
    }
    // Checked before the first message is used, since an index into an empty list would end the
    // whole test program.
    QVERIFY(m_wb->ui.messages.size() >= 1);
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::YesNo);
    QVERIFY(m_wb->ui.messages[0].text.contains(file(QStringLiteral("sample.csv"))));
    if (answer == QLatin1String("no")) {
        QCOMPARE(m_wb->ui.messages.size(), 2); // what was done with the file is told
        QVERIFY(m_wb->ui.messages[1].text.contains(QStringLiteral("以前の解析結果のまま残しました")));
    } else {
        QCOMPARE(m_wb->ui.messages.size(), 1);
    }
    QVERIFY(!gDocs[std::size_t(w->slot())].TextChanged);
}

// A text that cannot be saved leaves the result file beside it as it was, so that the pair on
// disk still belongs together, and the message says so.
void tst_AnalysisLoop::refusedTextLeavesTheResultFile()
{
    frmEditor1 *w = openSample();
    run();
    // This save makes the pair that has to stay together: the sample and its analysis.
    m_wb->main->mnuFileItem_Click(2);
    const QByteArray text = m_wb->folder.read(QStringLiteral("sample.txt"));
    const QByteArray rows = m_wb->folder.read(QStringLiteral("sample.csv"));
    // More than the two bytes of a bare CR LF, so the file holds real rows and the comparison
    // below has something to protect.
    QVERIFY(rows.size() > 2);
    // Run first without the unsupported character, because the run would refuse it too and the
    // list would keep the old analysis. The character is put in front afterwards, and then the
    // save has a new result in hand but a text it cannot write.
    w->RichTextBox1->setPlainText(QStringLiteral("野家で食べた。"));
    run(); // the list now holds another text's analysis
    w->RichTextBox1->moveCursor(QTextCursor::Start);
    w->RichTextBox1->insertPlainText(QStringLiteral("𠮷"));
    m_wb->ui.messages.clear();
    m_wb->main->mnuFileItem_Click(2);
    QCOMPARE(m_wb->folder.read(QStringLiteral("sample.txt")), text);
    // The new rows belong to the refused text. Written beside the old text, they would make a pair
    // that does not match.
    QCOMPARE(m_wb->folder.read(QStringLiteral("sample.csv")), rows);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    const QString message = m_wb->ui.messages[0].text;
    QVERIFY2(message.contains(QStringLiteral("𠮷")), qPrintable(message));
    QVERIFY2(message.contains(file(QStringLiteral("sample.csv")) + QStringLiteral("\r\n原文を保存できなかったため、結果ﾌｧｲﾙも保存しませんでした。")),
             qPrintable(message));
    QVERIFY(gDocs[std::size_t(w->slot())].TextChanged);
}

// Each row: what makes the save fail, and whether the window itself or the main window is
// closed. Either way the window must stay with its text and change flags.
void tst_AnalysisLoop::failedSaveKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("failure"); // "character" or "unwritable"
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("a character Shift-JIS lacks, window closed") << "character" << false;
    QTest::newRow("a character Shift-JIS lacks, main window closed") << "character" << true;
    QTest::newRow("a file that cannot be written, window closed") << "unwritable" << false;
    QTest::newRow("a file that cannot be written, main window closed") << "unwritable" << true;
}

void tst_AnalysisLoop::failedSaveKeepsTheWindowOpen()
{
    QFETCH(QString, failure);
    QFETCH(bool, mainWindow);
    frmEditor1 *w = m_wb->newDocument();
    const QString edited = failure == QLatin1String("character") ? QStringLiteral("한국어の文") : QStringLiteral("書いた文");
    w->RichTextBox1->setPlainText(edited);
    QString target = file(QStringLiteral("saved.txt"));
    if (failure == QLatin1String("unwritable")) {
        // A folder under the chosen name makes the file unwritable, as in
        // saveFailureIsReportedAtTheEnd.
        QDir(m_wb->folder.path()).mkdir(QStringLiteral("saved.txt"));
    }
    m_wb->ui.answers << ui::Answer::Yes; // save before closing
    // The document is untitled, so Yes leads to a save dialog, which takes this path.
    m_wb->ui.files << target;
    const qint16 slot = w->slot();
    if (mainWindow)
        QVERIFY(!m_wb->main->close());
    else
        m_wb->closeSlot(slot);

    QVERIFY(!gDocs[std::size_t(slot)].Free);
    // Compares pointers before the window is used: the slot must still belong to the same editor,
    // and only then may its text be read.
    QCOMPARE(editorOf(slot), w);
    QCOMPARE(w->RichTextBox1->toPlainText(), edited);
    QVERIFY(gDocs[std::size_t(slot)].TextChanged);
    QVERIFY(m_wb->main->isVisible());
    QCOMPARE(m_wb->ui.messages.size(), 2); // the question, then what went wrong
    QVERIFY(m_wb->ui.messages[1].text.contains(target));
    if (failure == QLatin1String("character"))
        QVERIFY(m_wb->ui.messages[1].text.contains(QStringLiteral("한")));
}

void tst_AnalysisLoop::saveAsRenamesTheDocument()
{
    frmEditor1 *w = openSample();
    w->RichTextBox1->setPlainText(QStringLiteral("新しい名前の文"));
    m_wb->ui.files << file(QStringLiteral("b.txt"));
    m_wb->main->mnuFileItem_Click(3);
    QCOMPARE(gDocs[std::size_t(w->slot())].FileName, file(QStringLiteral("b.txt")));

    OpenDocument(file(QStringLiteral("b.txt"))); // the window that now shows b.txt
    QCOMPARE(m_wb->main->activeEditor(), w);
    OpenDocument(file(QStringLiteral("sample.txt"))); // the old name opens again, as it is on disk
    frmEditor1 *a = m_wb->main->activeEditor();
    QVERIFY(a != w);
    // The pane holds "\n" where the file has CR LF, so the expected bytes are brought to the
    // pane's form first.
    QCOMPARE(toShiftJis(a->RichTextBox1->toPlainText()), golden("sample.txt").replace("\r\n", "\n"));
    QCOMPARE(m_wb->openCaptions().size(), 2);

    // Saving a.txt's window under b.txt, which the other window shows, is refused.
    m_wb->ui.messages.clear();
    // The path passes the dialog and is refused afterwards. Otherwise two windows would show one
    // file, and the later save would overwrite the other's text.
    m_wb->ui.files << file(QStringLiteral("b.txt"));
    m_wb->main->mnuFileItem_Click(3);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.contains(file(QStringLiteral("b.txt"))));
    QCOMPARE(m_wb->folder.read(QStringLiteral("b.txt")), toShiftJis(u"新しい名前の文\r\n"));
    // The refused window keeps its old name, and b.txt on disk keeps the other window's text.
    QCOMPARE(gDocs[std::size_t(a->slot())].FileName, file(QStringLiteral("sample.txt")));
}

// Each row: the text of a file, and what the save, the analyzer's input and the clipboard
// must then hold (an empty expectation: refused, naming the character).
void tst_AnalysisLoop::paneTextLeavesExactly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("refused");
    // The bytes are UTF-8 for a no-break space between two kana. QPlainTextEdit's toPlainText
    // gives a no-break space as an ordinary blank, so a save built on it would change the text
    // without a word; refusing it shows that the pane's real characters are used.
    QTest::newRow("a no-break space is refused, not made a blank")
        << QByteArray("\xe3\x81\x82\xc2\xa0\xe3\x81\x82\n") << QByteArray() << "U+00A0";
    // The literal is split before "end" because a hex escape takes every hex digit that follows,
    // and the "e" would become part of \x40. The bytes 81 40 are the full-width blank, which has
    // to stay distinct from the ordinary one.
    QTest::newRow("lines and blanks stay as they are")
        << QByteArray("\x8d\xa1 \x93\xfa\r\n\r\n\x81\x40" "end\r\n") << QByteArray("\x8d\xa1 \x93\xfa\r\n\r\n\x81\x40" "end\r\n") << "";
}

void tst_AnalysisLoop::paneTextLeavesExactly()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QFETCH(QString, refused);
    m_wb->folder.write(QStringLiteral("in.txt"), file);
    // The fetched column `file` hides the member function of the same name, hence `this->`.
    OpenDocument(this->file(QStringLiteral("in.txt")));
    frmEditor1 *w = m_wb->main->activeEditor();
    QVERIFY(w);
    // Opening the UTF-8 row brings a message of its own, which is not what is counted here.
    m_wb->ui.messages.clear();
    m_wb->main->mnuFileItem_Click(2);
    if (refused.isEmpty()) {
        QVERIFY(m_wb->ui.messages.isEmpty());
        QCOMPARE(m_wb->folder.read(QStringLiteral("in.txt")), saved);
    } else {
        QCOMPARE(m_wb->ui.messages.size(), 1);
        QVERIFY2(m_wb->ui.messages[0].text.contains(refused), qPrintable(m_wb->ui.messages[0].text));
        // A refused save leaves the file with the bytes it had, in the encoding it had.
        QCOMPARE(m_wb->folder.read(QStringLiteral("in.txt")), file);
    }

    // The analyzer gets the same characters, or none at all.
    m_wb->ui.messages.clear();
    run();
    const QString input = this->file(QStringLiteral("bf/lib/temp.txt"));
    if (refused.isEmpty()) {
        QFile f(input);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The analyzer's input equals the saved file byte for byte, so both are made from the text
        // by the same rules.
        QCOMPARE(f.readAll(), saved);
    } else {
        QVERIFY(!QFile::exists(input));
        QVERIFY(m_wb->ui.messages.value(0).text.contains(refused));
    }

    // Copy puts the pane's own characters on the clipboard.
    w->RichTextBox1->setFocus();
    w->RichTextBox1->selectAll();
    m_wb->main->mnuEditItem_Click(3);
    const QString copied = QGuiApplication::clipboard()->text();
    // The clipboard carries the characters as decoded, with "\n" line ends. The refused row is
    // included: what Shift-JIS cannot hold can still be copied, and the no-break space stays one.
    QCOMPARE(copied, decodeFileText(file).text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Each row: how the run goes wrong and how the user stops it. Whatever happens, the views
// keep the last run's result, the text stays as it is, and the message says what happened.
void tst_AnalysisLoop::stoppedRunKeepsTheViews_data()
{
    QTest::addColumn<QString>("analyzer"); // "hangs" or "floods"
    QTest::addColumn<QString>("stop");     // "Esc", "button" or "decline"
    // Empty for the row that stops by its answer to a question and not by a key or button.
    QTest::addColumn<QString>("when");     // the progress text to stop at
    QTest::addColumn<QString>("told");
    QTest::newRow("a hanging analyzer ended with Esc") << "hangs" << "Esc" << "解析しています…" << "解析を中止しました。";
    QTest::newRow("a hanging analyzer ended with the button") << "hangs" << "button" << "解析しています…"
                                                             << "解析を中止しました。";
    QTest::newRow("the read of a flood cancelled") << "floods" << "Esc" << "解析結果を読み込んでいます…"
                                                   << "解析結果の読み込みを中止しました。";
    QTest::newRow("a flood above the limit declined") << "floods" << "decline" << "" << "解析結果を読み込みませんでした。";
}

void tst_AnalysisLoop::stoppedRunKeepsTheViews()
{
    QFETCH(QString, analyzer);
    QFETCH(QString, stop);
    QFETCH(QString, when);
    QFETCH(QString, told);
    frmEditor1 *w = openSample();
    run(); // the result the views must keep
    const QString raw = w->RichTextBox2->toPlainText();
    const int rows = w->ListItems->rowTotal();
    const QString text = w->RichTextBox1->toPlainText();
    m_wb->ui.messages.clear();
    // A hanging analyzer would sleep for 60 seconds, twice the limit checked below, so a stop that
    // did nothing is told apart from a slow machine.
    if (analyzer == QLatin1String("hangs"))
        qputenv("FIXTURE_CBF_SLEEP_MS", "60000");
    else
        qputenv("FIXTURE_CBF_FLOOD_MB", "48");
    // 48 MB of output against a limit of 8 MB brings the question whether to read it, and No is
    // the answer waiting.
    if (stop == QLatin1String("decline")) {
        Globals::settings().gOutputLimitMB = QStringLiteral("8");
        m_wb->ui.answers << ui::Answer::No;
    }
    // The user stops it as soon as the status bar says what is going on.
    QTimer watch;
    bool stopped = false;
    // Fires every millisecond inside the run's event loop and acts once, guarded by `stopped`.
    // Waiting for the progress text to begin with `when` aims the stop at the right phase: the
    // analyzer at work or the reading of its output.
    connect(&watch, &QTimer::timeout, [&] {
        ui::StatusProgress *progress = ui::StatusProgress::instance();
        if (stopped || when.isEmpty() || !progress->isActive() || !progress->text().startsWith(when))
            return;
        stopped = true;
        if (stop == QLatin1String("Esc"))
            QTest::keyClick(m_wb->main.get(), Qt::Key_Escape);
        else
            progress->findChild<QPushButton *>()->click();
    });
    watch.start(1);
    QElapsedTimer clock;
    clock.start();
    run();
    QVERIFY2(clock.elapsed() < 30000, "the hanging analyzer was waited for");
    QVERIFY2(!m_wb->ui.messages.isEmpty(), "nothing was said");
    QVERIFY2(m_wb->ui.messages.last().text.startsWith(told), qPrintable(m_wb->ui.messages.last().text));
    // The wording about a damaged parser belongs to real failures; a run the user stopped must not
    // be blamed on the analyzer.
    QVERIFY(!m_wb->ui.messages.last().text.contains(QStringLiteral("破損")));
    QCOMPARE(w->RichTextBox2->toPlainText(), raw);
    QCOMPARE(w->ListItems->rowTotal(), rows);
    QCOMPARE(w->RichTextBox1->toPlainText(), text);
    // The indicator has to be ended on the stopped paths too, or the next task would find it still
    // active.
    QVERIFY(!ui::StatusProgress::instance()->isActive());
    QVERIFY(w->cmdECommand[1]->isEnabled()); // it can be tried again at once
    if (analyzer == QLatin1String("hangs"))
        QCOMPARE(gRunState, qint16(2));
    // The workbench is ready for the next run.
    qunsetenv("FIXTURE_CBF_SLEEP_MS");
    qunsetenv("FIXTURE_CBF_FLOOD_MB");
    m_wb->ui.messages.clear();
    // With the variables cleared, a short new text gives its own two rows, so nothing of the
    // stopped run, such as a half-read output or a set cancel, is carried over.
    w->RichTextBox1->setPlainText(QStringLiteral("次"));
    run();
    QVERIFY(m_wb->ui.messages.isEmpty());
    QCOMPARE(w->ListItems->rowTotal(), 2);
}

void tst_AnalysisLoop::outputAboveTheLimitIsReadWhenAgreed()
{
    frmEditor1 *w = openSample();
    // The limit of 1 MB lies below the 3 MB the fixture writes, so the question names both sizes.
    // Yes reads the output in spite of the limit.
    Globals::settings().gOutputLimitMB = QStringLiteral("1");
    qputenv("FIXTURE_CBF_FLOOD_MB", "3");
    m_wb->ui.answers << ui::Answer::Yes;
    run();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::YesNo);
    QVERIFY2(m_wb->ui.messages[0].text.contains(QStringLiteral("3.0 MB")), qPrintable(m_wb->ui.messages[0].text));
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("1.0 MB")));
    QVERIFY(w->ListItems->rowTotal() > 50000);
    QCOMPARE(w->ListItems->cell(7, 0), QStringLiteral("語"));
}

// A corpus shows at once and fills its pane from the event loop; meanwhile it cannot be
// edited, and a save or a run takes the whole text.
void tst_AnalysisLoop::longTextFillsItsPaneInPieces()
{
    QByteArray bytes;
    for (int i = 0; i < 60000; ++i)
        bytes += toShiftJis(QStringLiteral("%1行目の文は良い天気です。\r\n").arg(i));
    m_wb->folder.write(QStringLiteral("corpus.txt"), bytes);
    OpenDocument(file(QStringLiteral("corpus.txt")));
    frmEditor1 *w = m_wb->main->activeEditor();
    // Checked straight after opening, before the event loop has turned again, while most of the
    // text is still to come.
    QVERIFY(SourceFiller::isFilling(w->RichTextBox1));
    QVERIFY(w->RichTextBox1->isReadOnly());
    QVERIFY(w->RichTextBox1->toPlainText().startsWith(QStringLiteral("0行目の文")));
    // Text put in by the filling is not an edit by the user and must not set the change flag,
    // neither now nor when the filling is finished.
    QVERIFY(!gDocs[std::size_t(w->slot())].TextChanged);
    m_wb->main->mnuFileItem_Click(2); // saved whole, as it is on disk
    QVERIFY(m_wb->ui.messages.isEmpty());
    // The pane holds just a part of the text at this moment, so a save that took the pane's
    // content would cut the file short.
    QCOMPARE(m_wb->folder.read(QStringLiteral("corpus.txt")), bytes);

    // Puts another window in front and then returns to the corpus, whose window is already open
    // and comes to the front again.
    OpenDocument(file(QStringLiteral("sample.txt")));
    OpenDocument(file(QStringLiteral("corpus.txt")));
    w = m_wb->main->activeEditor();
    // qWaitFor keeps the event loop turning, which is what moves the filling forward; a plain
    // sleep would wait in vain.
    QVERIFY(QTest::qWaitFor([&] { return !SourceFiller::isFilling(w->RichTextBox1); }, 20000));
    QVERIFY(!w->RichTextBox1->isReadOnly());
    QVERIFY(!gDocs[std::size_t(w->slot())].TextChanged);
    // 60000 lines and one empty block after the last line end.
    QCOMPARE(w->RichTextBox1->document()->blockCount(), 60001);
    // The bytes are copied first because replace changes the array it is called on.
    QCOMPARE(toShiftJis(w->RichTextBox1->toPlainText()), QByteArray(bytes).replace("\r\n", "\n"));
}

// The common dialog opens where the linguist last chose a file, unless the caller names a
// place (a caption with its folder, a start folder).
void tst_AnalysisLoop::dialogsOpenWhereTheLastFileWasChosen()
{
    QDir(m_wb->folder.path()).mkpath(QStringLiteral("texts"));
    m_wb->folder.write(QStringLiteral("texts/a.txt"), "a\r\n");
    m_wb->ui.files << file(QStringLiteral("texts/a.txt"));
    m_wb->main->mnuFileItem_Click(1); // 開く
    QCOMPARE(m_wb->ui.dialogs.last().startFolder, QString()); // nothing chosen yet
    m_wb->newDocument()->RichTextBox1->setPlainText(QStringLiteral("新"));
    // Save As is cancelled here, and the Open after it still starts in the same folder: a cancel
    // does not change the remembered place.
    m_wb->ui.files << QString();
    m_wb->main->mnuFileItem_Click(3); // Save As proposes "Untitled.txt": where a.txt was
    QCOMPARE(m_wb->ui.dialogs.last().fileName, QStringLiteral("Untitled.txt"));
    // "Untitled.txt" comes without a folder, so it says nothing about the place and the folder of
    // the last chosen file is used.
    QCOMPARE(m_wb->ui.dialogs.last().startFolder, file(QStringLiteral("texts")));
    m_wb->ui.files << QString();
    m_wb->main->mnuFileItem_Click(1);
    QCOMPARE(m_wb->ui.dialogs.last().startFolder, file(QStringLiteral("texts")));
}

// Supplies main with a QApplication, which the widgets need, and runs the private slots. The moc
// file is included below because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(tst_AnalysisLoop)
#include "tst_analysisloop.moc"
