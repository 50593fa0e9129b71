// Running outside programs: results, cancel, start failures, redirection, PathKind.
#include "ScriptedToolkit.h"
#include "common/ProcessRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// The first argument picks what the child does ("exit", "sleep", "chatter", "spawn-sleep", "echo",
// "record" or "signal") and the rest are its operands. FIXTURE_CHILD has to expand to a string
// literal, since QStringLiteral accepts nothing else.
Command child(const QStringList &args)
{
    Command c;
    c.program = QStringLiteral(FIXTURE_CHILD);
    c.arguments = args;
    return c;
}

// A file that is missing and one that is still empty both give an empty array. The polling timers
// rely on this: empty means "not written yet, look again".
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// User plus system time of this process alone: RUSAGE_SELF leaves children out, so what a child
// burns is not counted. Microseconds are added as a fraction, so 1 s and 250000 µs give 1.25.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

// The runner reports through globals (gRunState, gRunExitCode and the like) that outlive a test. A
// test that needs a known state therefore runs a short program first instead of trusting what the
// test before it left.
class tst_ProcessRunner : public QObject {
    Q_OBJECT
private slots:
    void programThatEndsAtOnceReturnsOne();
    void cancelEndsTheChildAndWhatItStarted();
    void cancelWithNothingRunningDoesNothing();
    void runAskedForDuringAWaitIsRefused();
    void severalProgramsRunTogether();
    void cancelEndsEveryProgramOfAWait();
    void missingProgramRaisesAndKeepsTheRunState();
    void argumentsAndFilesArriveUnchanged();
    void outputReplaceAndAppend();
    void waitingLeavesTheProcessorIdle();
    void standardErrorIsKeptUpToItsBound();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // for each row. Renaming one of a pair without the other breaks the link.
    void programEndedByASignalIsToldByIt_data();
    void programEndedByASignalIsToldByIt();
    void errorOutputExcerpt_data();
    void errorOutputExcerpt();
    void pathKind_data();
    void pathKind();

private:
    // Tests read its busy flag and busySets counter to see what a run did to the busy pointer.
    ScriptedToolkit m_ui;
    // One folder serves the whole class, so a file left by one test is there for the next. The pid
    // files need names of their own: a stale one would make a poll cancel too early.
    QTemporaryDir m_dir;
};

// The returned 1 means that the program ended by itself, not that it succeeded: the child leaves
// with 3, the state is still 1, and the 3 is found in gRunExitCode.
void tst_ProcessRunner::programThatEndsAtOnceReturnsOne()
{
    QCOMPARE(RunAndWait(child({QStringLiteral("exit"), QStringLiteral("3")})), qint16(1));
    QCOMPARE(gRunState, qint16(1));
    QCOMPARE(gRunExitCode, 3);
    QVERIFY(!m_ui.busy);
    // The busy flag would also be false had it never been set, so the counter shows that it was
    // raised during the run.
    QVERIFY(m_ui.busySets > 0);
}

void tst_ProcessRunner::cancelEndsTheChildAndWhatItStarted()
{
    const QString pidFile = m_dir.filePath(QStringLiteral("grandchild.pid"));
    qint16 state = 0;
    // Queued before the run starts, but fired only once events are processed, which first happens
    // inside RunAndWait below.
    QTimer::singleShot(0, [&] {
        // Cancel once the grandchild is known, as a Cancel button pressed during the wait would.
        auto poll = new QTimer;
        // The timer pointer is captured by value because the local variable holding it is gone
        // when the timer fires. The references are to locals of the test, which live until
        // RunAndWait has returned.
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (!readAll(pidFile).isEmpty()) {
                // The timer is inside its own timeout signal here, so it is deleted later from the
                // event loop. A plain delete would destroy the sender while it is still emitting.
                poll->deleteLater();
                CancelRun();
            }
        });
        poll->start(20);
    });
    QElapsedTimer clock;
    clock.start();
    state = RunAndWait(child({QStringLiteral("spawn-sleep"), pidFile}));
    QCOMPARE(state, qint16(2));
    QCOMPARE(gRunState, qint16(2));
    // The child would sleep for thirty seconds, so an end before twenty can only come from the
    // cancel.
    QVERIFY(clock.elapsed() < 20000);
    const pid_t grandchild = readAll(pidFile).trimmed().toInt();
    // toInt() gives 0 for an empty or unreadable file, and kill(0, 0) would ask about the test's
    // own process group, which exists. The pid must be known to be positive before the next check
    // means anything.
    QVERIFY(grandchild > 0);
    // Signal 0 delivers nothing and only asks whether the process exists. The check is repeated
    // for a while because a killed process keeps its pid until it is reaped, which may be after
    // the run has returned.
    QTRY_VERIFY(::kill(grandchild, 0) != 0); // gone with its group
}

void tst_ProcessRunner::severalProgramsRunTogether()
{
    // Each answers in its own slot, in order.
    QList<RunResult> results;
    // The middle program can finish well before the two sleepers around it, so results filled in
    // order of ending would put its code 1 first instead of second.
    const qint16 state = RunAllAndWait({child({QStringLiteral("sleep"), QStringLiteral("1")}),
                                        child({QStringLiteral("chatter"), QStringLiteral("100")}),
                                        child({QStringLiteral("sleep"), QStringLiteral("1")})},
                                       &results);
    QCOMPARE(state, qint16(1));
    QCOMPARE(results.size(), 3);
    QCOMPARE((QList<qint32>{results[0].exitCode, results[1].exitCode, results[2].exitCode}), (QList<qint32>{0, 1, 0}));
    QVERIFY(results[0].errorOutput.isEmpty());
    QVERIFY(results[1].errorOutput.startsWith("line 1\n"));
    // The global code is the failing program's, although the last slot holds 0. Code that looks at
    // gRunExitCode alone still learns that one of the three failed.
    QCOMPARE(gRunExitCode, 1);
    QVERIFY(!m_ui.busy);

    // One that cannot start: none is left running, and the run state is as it was.
    gRunState = 1;
    Command missing = child({});
    missing.program = m_dir.filePath(QStringLiteral("no-such-program"));
    // The sleeper is a valid command and stands ahead of the missing one, so the failure has to be
    // handled with a startable program already in the list. The exception leaves no state to
    // return, which is why gRunState is checked separately.
    QVERIFY_THROWS_EXCEPTION(RunError, RunAllAndWait({child({QStringLiteral("sleep"), QStringLiteral("30")}), missing}, &results));
    QCOMPARE(gRunState, qint16(1));
}

void tst_ProcessRunner::cancelEndsEveryProgramOfAWait()
{
    // Both children have started their grandchildren before the cancel: they run at once (one
    // after the other, the second would start only after the first's thirty seconds).
    const QString first = m_dir.filePath(QStringLiteral("first.pid")), second = m_dir.filePath(QStringLiteral("second.pid"));
    QTimer::singleShot(0, [&] {
        auto poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            // Cancelling after only one file is written could end the second child before it has a
            // grandchild, and the loop at the end would then find no pid to check.
            if (!readAll(first).isEmpty() && !readAll(second).isEmpty()) {
                poll->deleteLater();
                CancelRun();
            }
        });
        poll->start(20);
    });
    QElapsedTimer clock;
    clock.start();
    QList<RunResult> results;
    const qint16 state =
        RunAllAndWait({child({QStringLiteral("spawn-sleep"), first}), child({QStringLiteral("spawn-sleep"), second})}, &results);
    QCOMPARE(state, qint16(2));
    QVERIFY(clock.elapsed() < 20000);
    // A cancel that reached only the first program's group would pass for the first pid and fail
    // for the second.
    for (const QString &pidFile : {first, second}) {
        const pid_t grandchild = readAll(pidFile).trimmed().toInt();
        QVERIFY(grandchild > 0);
        QTRY_VERIFY(::kill(grandchild, 0) != 0); // gone with its group
    }
}

// The short run puts the state at 1. Had the late cancel been recorded, the state would read 2, as
// it does after a real cancel.
void tst_ProcessRunner::cancelWithNothingRunningDoesNothing()
{
    RunAndWait(child({QStringLiteral("exit"), QStringLiteral("0")}));
    CancelRun();
    QCOMPARE(gRunState, qint16(1));
}

void tst_ProcessRunner::runAskedForDuringAWaitIsRefused()
{
    // A button the wait keeps live starts another run: it is refused, and the cancel that
    // follows is the waiting run's, which ends at once.
    QString refusal;
    bool nestedRan = false;
    // The callback runs inside the outer RunAndWait, 100 ms into its wait, so the inner call
    // really is nested and does not simply come first.
    QTimer::singleShot(100, [&] {
        // The exception is caught within the callback, because Qt does not support exceptions that
        // leave a slot and pass through its event loop.
        try {
            RunAndWait(child({QStringLiteral("exit"), QStringLiteral("0")}));
            nestedRan = true;
        } catch (const RunError &e) {
            refusal = e.message();
        }
        // A failing QVERIFY returns from the lambda only, not from the test. CancelRun() would
        // then be skipped and the outer run would last its full thirty seconds.
        QVERIFY(m_ui.busy); // the refused run left the waiting run's pointer alone
        CancelRun();
    });
    QElapsedTimer clock;
    clock.start();
    const qint16 state = RunAndWait(child({QStringLiteral("sleep"), QStringLiteral("30")}));
    // Separates a cancelled run from one that merely slept to its end, which the state alone would
    // not explain in the test log.
    QVERIFY2(clock.elapsed() < 20000, "the waiting run was not cancelled");
    QVERIFY(!nestedRan);
    QCOMPARE(refusal, QStringLiteral("実行中の外部プログラムが終わるまで、ほかのプログラムは始められません。"));
    QCOMPARE(state, qint16(2));
    QVERIFY(!runnerBusy());
    // The next run is not taken for cancelled.
    QCOMPARE(RunAndWait(child({QStringLiteral("exit"), QStringLiteral("0")})), qint16(1));
}

void tst_ProcessRunner::missingProgramRaisesAndKeepsTheRunState()
{
    RunAndWait(child({QStringLiteral("exit"), QStringLiteral("0")}));
    // Kept for comparison at the end: a start that fails must not replace the process number of
    // the last run that did start.
    const qint64 process = gRunProcess;
    Command missing;
    missing.program = m_dir.filePath(QStringLiteral("no-such-program"));
    QVERIFY_THROWS_EXCEPTION(RunError, RunAndWait(missing));
    // A command with no program name at all is an error of the same type, not a run that ends at
    // once.
    QVERIFY_THROWS_EXCEPTION(RunError, RunAndWait(Command{}));
    // A program that is there with a standard input that is not: the reason named is the
    // input's, not the program's.
    Command noInput = child({QStringLiteral("exit"), QStringLiteral("0")});
    // The folder "gone" is never created, so opening the input fails although the program itself
    // could start.
    noInput.inputFile = m_dir.filePath(QStringLiteral("gone/user.dic"));
    // Written out by hand because the throw macro checks only the type, and here the message
    // matters too: it must begin with the input's path.
    try {
        RunAndWait(noInput);
        QFAIL("the run started without its input");
    } catch (const RunError &e) {
        QVERIFY2(e.message().startsWith(noInput.inputFile + QStringLiteral(" を開けません: ")), qPrintable(e.message()));
    }
    // Checked after three failed starts in a row: state, process number and busy pointer are all
    // as the first, successful run left them.
    QCOMPARE(gRunState, qint16(1));
    QCOMPARE(gRunProcess, process);
    QVERIFY(!m_ui.busy);
}

void tst_ProcessRunner::argumentsAndFilesArriveUnchanged()
{
    // Blanks, both kinds of quotes and a command substitution in one name. If a shell ever saw the
    // path, "touch pwned" would run and leave a file behind.
    const QString folder = m_dir.filePath(QStringLiteral("a folder $(touch pwned) 'q' \"dq\""));
    QVERIFY(QDir().mkpath(folder));
    const QString input = QDir(folder).filePath(QStringLiteral("in put;$(rm -rf x).txt"));
    QFile in(input);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write("line one\nline two\n");
    in.close();
    const QString record = QDir(folder).filePath(QStringLiteral("record `id`.txt"));
    // Operands that a shell would split, unquote, expand or take as redirections and pipes, plus
    // one outside ASCII to show that the encoding survives.
    const QStringList tricky{QStringLiteral("with blank"), QStringLiteral("\"quoted\""), QStringLiteral("$(touch pwned)"),
                             QStringLiteral("a>b<c|d&e"), QStringLiteral("漢字")};
    Command c = child(QStringList{QStringLiteral("record"), record} + tricky);
    c.workingFolder = folder;
    c.inputFile = input;
    QCOMPARE(RunAndWait(c), qint16(1));
    const QStringList lines = QString::fromUtf8(readAll(record)).split(u'\n');
    // The child tells its folder with symbolic links resolved, so the expected path is resolved
    // too. Otherwise a temporary folder reached through a link would fail the comparison.
    QCOMPARE(lines.value(0), QDir(folder).canonicalPath());
    QCOMPARE(lines.mid(1, tricky.size()), tricky);
    QCOMPARE(lines.value(1 + int(tricky.size())), QStringLiteral("--stdin--"));
    QCOMPARE(lines.mid(2 + int(tricky.size())).join(u'\n'), QStringLiteral("line one\nline two\n"));
    // Looked for in the run's working folder and in the test's own, since a shell could have been
    // started in either.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
}

void tst_ProcessRunner::outputReplaceAndAppend()
{
    const QString out = m_dir.filePath(QStringLiteral("out put $(x).txt"));
    Command c = child({QStringLiteral("echo"), QStringLiteral("first")});
    c.outputFile = out;
    // The file does not exist yet, so this run also shows that the output file is created.
    RunAndWait(c);
    c.arguments = QStringList{QStringLiteral("echo"), QStringLiteral("second")};
    c.appendOutput = true;
    RunAndWait(c);
    QCOMPARE(readAll(out), QByteArray("first\nsecond\n"));
    // The third run must empty the file first: "third" has to stand alone, with nothing of the two
    // earlier lines after it.
    c.appendOutput = false;
    c.arguments = QStringList{QStringLiteral("echo"), QStringLiteral("third")};
    RunAndWait(c);
    QCOMPARE(readAll(out), QByteArray("third\n"));
}

void tst_ProcessRunner::waitingLeavesTheProcessorIdle()
{
    const double before = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    RunAndWait(child({QStringLiteral("sleep"), QStringLiteral("1")}));
    const double wall = double(clock.elapsed()) / 1000.0;
    const double used = cpuSeconds() - before;
    // Ten percent below the second asked for, so that coarse timers do not fail the test, yet long
    // enough to show that the call did wait.
    QVERIFY(wall >= 0.9);
    // A busy poll would use the whole second.
    QVERIFY2(used < 0.5 * wall, qPrintable(QStringLiteral("%1 s of processor in %2 s").arg(used).arg(wall)));
}

void tst_ProcessRunner::standardErrorIsKeptUpToItsBound()
{
    // Far more than a pipe holds: a child whose standard error nobody reads would block.
    QElapsedTimer clock;
    clock.start();
    // The operand is a size, not a count of lines: with 10 the child stops after two lines of 7
    // bytes, 14 in all, the first whole line past the count.
    QCOMPARE(RunAndWait(child({QStringLiteral("chatter"), QStringLiteral("4000000")})), qint16(1));
    QCOMPARE(gRunExitCode, 1);
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(gRunErrorOutput.size(), kRunErrorKept);
    QVERIFY(gRunErrorOutput.startsWith("line 1\nline 2\n"));

    // Each run keeps its own; a quiet one leaves nothing from the last.
    RunAndWait(child({QStringLiteral("chatter"), QStringLiteral("10")}));
    QCOMPARE(gRunErrorOutput, QByteArray("line 1\nline 2\n"));
    RunAndWait(child({QStringLiteral("exit"), QStringLiteral("0")}));
    QVERIFY(gRunErrorOutput.isEmpty());
}

void tst_ProcessRunner::programEndedByASignalIsToldByIt_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitSignal");
    QTest::addColumn<QString>("told");
    QTest::newRow("killed") << QStringList{"signal", "9"} << 9 << "シグナル 9 (SIGKILL)";
    QTest::newRow("crashed") << QStringList{"signal", "11"} << 11 << "シグナル 11 (SIGSEGV)";
    QTest::newRow("terminated") << QStringList{"signal", "15"} << 15 << "シグナル 15 (SIGTERM)";
    // An exit signal of 0 stands for a program that ended by itself, and the text then gives the
    // exit code instead.
    QTest::newRow("an exit code") << QStringList{"exit", "3"} << 0 << "終了コード 3";
}

void tst_ProcessRunner::programEndedByASignalIsToldByIt()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitSignal);
    QFETCH(QString, told);
    QList<RunResult> results;
    QCOMPARE(RunAllAndWait({child(args)}, &results), qint16(1));
    // value(0) gives a default result for an empty list, so a missing slot fails the comparison
    // instead of stopping the test program.
    QCOMPARE(results.value(0).exitSignal, exitSignal);
    QCOMPARE(gRunExitSignal, exitSignal);
    // A program ended by a signal still has a non-zero exit code, so a caller that tests only the
    // code does not take it for a success.
    QVERIFY(gRunExitCode != 0);
    QCOMPARE(exitText(gRunExitCode, gRunExitSignal), told);
    // The next run that ends by itself leaves no signal behind.
    RunAndWait(child({QStringLiteral("exit"), QStringLiteral("0")}));
    QCOMPARE(gRunExitSignal, 0);
}

void tst_ProcessRunner::errorOutputExcerpt_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("excerpt");
    QTest::newRow("nothing said") << QByteArray() << 10 << 2048 << QString();
    // A line holding only a blank counts as blank at the end, and a line end that is already CR LF
    // is not doubled.
    QTest::newRow("line ends become CR LF, trailing blank lines go")
        << QByteArray("cbf: profile: missing\r\nsecond\n\n \n") << 10 << 2048 << "cbf: profile: missing\r\nsecond";
    // With room for two lines there is neither a note about what was left out nor the last line,
    // unlike the rows below with more room.
    QTest::newRow("first lines only") << QByteArray("1\n2\n3\n4\n") << 2 << 2048 << "1\r\n2";
    QTest::newRow("Shift-JIS text") << QByteArray("\x8E\xAB\x8F\x91\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n")
                                    << 10 << 2048 << "辞書がありません";
    QTest::newRow("UTF-8 text") << QStringLiteral("辞書がありません\n").toUtf8() << 10 << 2048 << "辞書がありません";
    // The analyzer's warnings as it writes them, in UTF-8.
    QByteArray warnings;
    for (int i = 1; i <= 10; ++i)
        warnings += QStringLiteral("cbf: temp.txt:%1: 解が 1 通りしかありません（指定は 2 通り）\n").arg(i).toUtf8();
    warnings += QStringLiteral("cbf: temp.txt: ほかに同じような警告が 2935 件あります\n").toUtf8();
    QStringList shown;
    for (int i = 1; i <= 8; ++i)
        shown << QStringLiteral("cbf: temp.txt:%1: 解が 1 通りしかありません（指定は 2 通り）").arg(i);
    // Eleven lines for a limit of ten: the first eight, the note and the last line fill the ten,
    // and the note counts 11 - 8 - 1 = 2 lines left out.
    QTest::newRow("the summing-up last line kept, the lines left out counted")
        << warnings << 10 << 2048
        << shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n…（途中の 2 行は省略）\r\ncbf: temp.txt: ほかに同じような警告が 2935 件あります");
    // A tool's message quoting what the user wrote, a character beyond Japanese text included.
    const QString quoting = QStringLiteral("nkj2tsv: /home/u/dic/café.dic:3: 文字「é」(U+00E9) は Shift-JIS で表せません（「café」）。"
                                           "パーザーの表は Shift-JIS なので、別の書き方にしてください");
    QTest::newRow("a tool's UTF-8 message quoting a character Shift-JIS lacks")
        << (quoting + QStringLiteral("\n")).toUtf8() << 10 << 2048 << quoting;
    // In Shift-JIS the note takes 23 bytes, "last" 4 and the two line ends 4, which leaves 35 - 31
    // = 4 bytes for the first line: "aaaa". The note counts "b" and "c" but not the shortened
    // line.
    QTest::newRow("the last line kept when the bytes run out first")
        << QByteArray("aaaaaaaaaa\nb\nc\nlast\n") << 3 << 35 << QStringLiteral("aaaa\r\n…（途中の 2 行は省略）\r\nlast");
    // "ab" takes 2 bytes and each kanji 2. After "ab辞" 4 are used, and the next character would
    // make 6, so the cut falls at 4, not in the middle of a character at 5.
    QTest::newRow("cut in bytes of Shift-JIS, between characters")
        << QStringLiteral("ab辞書が").toUtf8() << 10 << 5 << "ab辞";
}

void tst_ProcessRunner::errorOutputExcerpt()
{
    QFETCH(QByteArray, output);
    QFETCH(int, maxLines);
    QFETCH(int, maxBytes);
    QFETCH(QString, excerpt);
    // The :: is needed: inside the class the plain name means this slot, which hides the free
    // function under test.
    QCOMPARE(::errorOutputExcerpt(output, maxLines, maxBytes), excerpt);
}

void tst_ProcessRunner::pathKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("missing") << QStringLiteral("missing") << 0;
    QTest::newRow("folder") << QStringLiteral("lib") << 1;
    QTest::newRow("folder with trailing separator") << QStringLiteral("lib/") << 1;
    QTest::newRow("plain file") << QStringLiteral("plain") << 2;
    // The system itself refuses "plain/" as a path to a file, so the answer 2 depends on the
    // separator being dropped before the lookup.
    QTest::newRow("plain file with trailing separator") << QStringLiteral("plain/") << 2;
    QTest::newRow("read-only file") << QStringLiteral("readonly") << 2;
    // Something that exists but is neither a folder nor a plain file has a kind of its own, so
    // callers can avoid opening it.
    QTest::newRow("fifo") << QStringLiteral("fifo") << 3;
    QTest::newRow("empty path") << QString() << 0;
}

void tst_ProcessRunner::pathKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // The items are set up again for each row in the same folder. From the second row on they are
    // already there, and it does not matter if a call fails for that reason, so the results are
    // not checked.
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("lib"));
    for (const char *file : {"plain", "readonly"}) {
        QFile f(dir.filePath(QLatin1String(file)));
        f.open(QIODevice::WriteOnly);
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("readonly")), QFileDevice::ReadOwner);
    ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600);
    // An empty name is passed as it is. filePath() of an empty name gives the folder itself, which
    // would answer 1 instead of 0.
    QCOMPARE(int(PathKind(name.isEmpty() ? name : dir.filePath(name))), kind);
}

// A QCoreApplication is enough: the timers and waits need an event loop but no display.
QTEST_GUILESS_MAIN(tst_ProcessRunner)
#include "tst_processrunner.moc"
