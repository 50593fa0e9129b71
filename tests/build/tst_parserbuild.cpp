// The parser build with the real build tools on a tiny grammar and dictionary: the project as
// the build form reads it, a build that installs a working parser, the profile byte for byte,
// the refusals, a tool that fails and a cancel, both leaving the previous parser working.
#include "TestFolder.h"
#include "build/ParserBuild.h"
#include "common/ProcessRunner.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "project/ProjectFile.h"
#include "settings/RootLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace {

// BREAKFAST_BIN and BREAKFAST_DATA are defined by the build as quoted strings. kBin has no slash
// at its end, so a name is joined to it with one; kRules ends in a slash and takes a file name
// directly.
const QString kBin = QStringLiteral(BREAKFAST_BIN);
const QString kRules = QStringLiteral(BREAKFAST_DATA "/tiny/");
// The analyzer cbf must stay first: theNineToolsRunAsTheStagesGiveThem takes the build tools as
// mid(1). The size of the list also serves as the expected number of files in bin after a build.
const QStringList kPrograms{"cbf",     "nkcmplc2", "nkrc2pct", "nkpct2sm", "nkrp2pos",
                            "nkj2tsv", "nktxt2bn", "srtbnr",   "trcrtid",  "nkrc2prf"};
// What an installed parser adds to lib beside the project file. buildInstallsAWorkingParser
// compares lib with exactly these names, so a new product of the build has to be added here too.
const QStringList kProducts{"pct", "ctb", "sct", "sym", "pos", "sys.dic.bin", "sys.dic.rcd", "sys.dic.idx", "profile"};

// A word the tiny dictionary lacks, added by the tests' own dictionary.
const QString kNewWord = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) (発音 チョーショク) )\r\n");
// The tiny grammar does not define this word class, so nkj2tsv stops at the entry and names its
// line. It must remain a single line, because the expected line numbers are counted from that.
const QString kBrokenEntry = QStringLiteral("(品詞 (名詞 固有名詞)) ((見出し語 (東京 10)))\r\n");

// A file that cannot be opened gives the same empty array as an empty file. Tests that need the
// difference look at the names in a snapshot or ask QFile::exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held, since WriteOnly truncates, and makes the file when it is
// absent. It does not make folders and gives no right to execute, so scripts written with it need
// their permissions set afterwards.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every plain file of a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map keeps its names sorted, so keys() can be compared with a sorted list, and two
    // snapshots are equal only if both names and bytes agree. A folder that does not exist gives
    // an empty map.
    QMap<QString, QByteArray> files;
    // Hidden files count as well, so that a leftover with a dot in front of its name would show in
    // a comparison. Subfolders are passed over.
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(f.fileName(), readAll(f.absoluteFilePath()));
    return files;
}

// What the build showed, in order.
class Recorder : public BuildObserver {
public:
    void step(const QString &caption) override
    {
        // The caption is recorded before the callback runs, so captions already ends with the
        // current step when a test reacts to it.
        captions << caption;
        if (onStep)
            onStep(caption);
    }
    // Only the last picture of a rule row is kept, whereas a dictionary row keeps every picture in
    // the order shown, so a test can check the change from one to the next.
    void ruleRowPicture(int row, int picture) override { rulePictures[row] = picture; }
    void dictionaryRowPicture(int row, int picture) override { dictionaryPictures[row] << picture; }

    QStringList captions;
    QMap<int, int> rulePictures;
    QMap<int, QList<int>> dictionaryPictures;
    std::function<void(const QString &)> onStep;
};

// An analyzer root of its own: the analyzer and the build tools in bin, the tiny dictionary
// with one added word in dic, the project file in lib naming the tiny rule files.
class TestRoot {
public:
    // The folders come first because neither QFile::copy nor writeAll makes them. Nothing is built
    // here: lib holds only the project file until a test calls build().
    TestRoot()
    {
        QDir r(path());
        r.mkpath(QStringLiteral("bin"));
        r.mkpath(QStringLiteral("dic"));
        r.mkpath(QStringLiteral("lib"));
        // The programs are copied, not linked, so a test may rename, replace or delete a tool in
        // its own bin without harming the ones under kBin or another test's root.
        for (const QString &p : kPrograms)
            QFile::copy(kBin + u'/' + p, path() + QStringLiteral("bin/") + p);
        // The dictionary is decoded to text, extended by the new word and encoded again as
        // Shift-JIS. The word therefore stands on the line after the last one of the tiny file.
        writeAll(path() + QStringLiteral("dic/tiny.dic"),
                 toShiftJis(decodeFileText(readAll(kRules + QStringLiteral("tiny.dic"))).text + kNewWord));
        ProjectFileContent content;
        content.date = QStringLiteral("2026/12/21");
        content.ruleSource = kRules;
        content.ruleFiles = {kRules + "chasenrc", kRules + "chasen.grammar", kRules + "chasen.connect",
                             kRules + "chasen.ctypes", kRules + "chasen.cforms"};
        // Each node is a text with its level: 1 the heading, 2 a folder, 3 a dictionary in the
        // folder above it. The folder is given without a slash at its end.
        content.nodes = {{QStringLiteral("辞書ファイル"), 1}, {path() + QStringLiteral("dic"), 2}, {QStringLiteral("tiny.dic"), 3}};
        writeProjectFile(lib() + kProjectFileName, content, nullptr);
    }
    // This path and the folders below it end in a slash, so the tests append file names directly.
    QString path() const { return m_dir.path() + QStringLiteral("/root/"); }
    QString bin() const { return path() + QStringLiteral("bin/"); }
    QString lib() const { return path() + QStringLiteral("lib/"); }
    QString backup() const { return path() + QStringLiteral("Backup/"); }

    // The file is read anew at each call, so a test that rewrites the stored project sees its
    // change in the next project().
    ParserProject project() const { return readParserProject(lib() + kProjectFileName); }
    // A project with a second dictionary holding `entries`.
    ParserProject projectWith(const QString &name, const QString &entries) const
    {
        // The second dictionary is written into dic but added only to the project returned, behind
        // tiny.dic; the stored project file does not name it. A later build() without arguments
        // therefore leaves it out.
        writeAll(path() + QStringLiteral("dic/") + name, toShiftJis(entries));
        ParserProject p = project();
        p.dictionaries.append({name, path() + QStringLiteral("dic")});
        return p;
    }

    // The two categories end up in the profile's line for unregistered numerals. An empty confirm
    // is enough wherever the trash works, because the build asks only when it cannot move the old
    // Backup there.
    BuildOutcome build(const ParserProject &project, Recorder &recorder, const QString &category0 = QStringLiteral("名詞"),
                       const QString &category1 = QStringLiteral("数詞"),
                       const std::function<bool(const QString &)> &confirm = {}) const
    {
        return runParserBuild(path(), project, category0, category1, recorder, confirm);
    }
    // A build with the project as stored; empty when built, else what went wrong.
    QString build() const
    {
        Recorder r;
        const BuildOutcome outcome = build(project(), r);
        // Made for QCOMPARE(root.build(), QString()), which then prints the build's own message on
        // failure. The prefix keeps the result from being empty even if the build gave no message.
        return outcome.result == BuildResult::Built ? QString() : QStringLiteral("not built: ") + outcome.message;
    }

    // The analyzer run in lib on one line; its output lines.
    QStringList analyse(const QString &text) const
    {
        // The profile names its files without a folder and has "." first in its search paths, so
        // the analyzer must start in lib to find the parser under test.
        QProcess p;
        p.setWorkingDirectory(lib());
        p.start(bin() + QStringLiteral("cbf"), {QStringLiteral("-y")});
        p.waitForStarted();
        p.write(toShiftJis(text + QStringLiteral("\r\n")));
        // Closing the input tells the analyzer that no more text follows. Without it the analyzer
        // would go on waiting for a line until the 30 seconds below had passed.
        p.closeWriteChannel();
        p.waitForFinished(30000);
        // A failed run comes back as one line such as "exit 1: ..." with the error text, so a test
        // prints the cause and no caller takes it for an analysis.
        if (p.exitCode() != 0)
            return {QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAllStandardError())};
        return fromShiftJis(p.readAllStandardOutput()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // `tool` waits, once started, until releaseTool() (its pid in TOOL.pid): a build held at that step.
    void holdTool(const QString &tool) const
    {
        // The tool is moved to TOOL.real and a script takes its name. The script writes its
        // process number, polls for TOOL.go and then replaces itself by the real tool, which so
        // keeps the same number, arguments and redirected input and output.
        const QString program = bin() + tool;
        QFile::rename(program, program + QStringLiteral(".real"));
        // Half a minute at most, so that a build wrongly let through fails the test rather than hangs it.
        writeAll(program, "#!/bin/sh\necho $$ > \"$0.pid\"\ni=0\n"
                          "while [ ! -e \"$0.go\" ]; do sleep 0.05; i=$((i+1)); [ $i -lt 600 ] || exit 1; done\n"
                          "exec \"$0.real\" \"$@\"\n");
        // A file written by writeAll is not executable, so the script takes over the rights of the
        // tool it stands in for; otherwise the build could not start it.
        QFile::setPermissions(program, QFile::permissions(program + QStringLiteral(".real")));
        // One tool can be held at a time: releaseTool(), restoreTool() and startCommandLineBuild()
        // all find it through this name, so holdTool() must come before them.
        m_held = tool;
    }
    // Only the existence of the file matters to the waiting script, not what is in it.
    void releaseTool() const { writeAll(bin() + m_held + QStringLiteral(".go"), "go"); }
    // The held tool as it was, its waiting copy ended.
    void restoreTool() const
    {
        const QString program = bin() + m_held;
        // Without a pid file this gives 0, as does text that is no number. The check for a
        // positive number is essential, since kill() with 0 would signal the test's own process
        // group.
        const pid_t waiting = readAll(program + QStringLiteral(".pid")).trimmed().toInt();
        if (waiting > 0)
            ::kill(waiting, SIGKILL);
        // The script has to go before the tool gets its name back, because QFile::rename does not
        // replace an existing file.
        QFile::remove(program);
        QFile::rename(program + QStringLiteral(".real"), program);
        // A pid file left behind would make startCommandLineBuild() report the tool as reached at
        // once the next time, and a go file would let a held tool run straight through.
        QFile::remove(program + QStringLiteral(".pid"));
        QFile::remove(program + QStringLiteral(".go"));
    }
    // The command-line build of this root, started; true once it is at the held tool.
    bool startCommandLineBuild(QProcess &build, const QStringList &wrapper = {}) const
    {
        // With a wrapper, its first word becomes the program and the rest come before the builder:
        // {"nice", "-n", "5"} would run nice -n 5 BUILD_PARSER PATH.
        build.start(wrapper.isEmpty() ? QStringLiteral(BUILD_PARSER) : wrapper.first(),
                    wrapper.isEmpty() ? QStringList{path()} : wrapper.mid(1) + QStringList{QStringLiteral(BUILD_PARSER), path()});
        QElapsedTimer clock;
        clock.start();
        // The script's pid file shows that the build has come to the held tool. The loop gives up
        // after 30 seconds or when the build has ended by itself, and both of these return false.
        while (clock.elapsed() < 30000 && build.state() != QProcess::NotRunning) {
            if (QFile::exists(bin() + m_held + QStringLiteral(".pid")))
                return true;
            // This is the pause between two looks, at most 50 ms, and it also lets QProcess notice
            // that the build has ended; without it state() would stay as it was.
            build.waitForReadyRead(50);
        }
        return false;
    }

    bool analysesTheNewWord() const
    {
        // The word reaches the output only by way of the dictionary files in lib, so a match shows
        // that the conversion, the index and the installation all worked, not merely that files
        // are there.
        const QStringList lines = analyse(QStringLiteral("朝食です。"));
        return std::any_of(lines.begin(), lines.end(),
                           [](const QString &line) { return line.startsWith(QStringLiteral("朝食 (名詞-一般) ")); });
    }

private:
    QTemporaryDir m_dir;
    mutable QString m_held;
};

QString captionsOfATinyBuild()
{
    // One conversion caption stands for the one dictionary of the stored project; a build with two
    // would show two. The captions are joined so that a failed comparison prints the whole
    // sequence.
    return QStringList{"パーザーをバックアップ中。", "ctb,pctを作成中", "pctを更新中", "symを作成中", "posを作成中",
                       "sctを作成中", "tiny.dicを変換中", "辞書を整理中", "インデックスを作成中", "profileを作成中",
                       "パーザーが完成しました"}
        .join(u'|');
}

} // namespace

// The tests that build do so in a TestRoot of their own and so don't depend on each other's files.
// What they share is the process environment and the trash below m_home; a test that looks into
// that trash empties it first.
class tst_ParserBuild : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTheProjectAsTheFormLoadsIt_data();
    void readsTheProjectAsTheFormLoadsIt();
    void buildInstallsAWorkingParser();
    void profileOpensWithTheSixteenLines_data();
    void profileOpensWithTheSixteenLines();
    void staleFilesOfAnEarlierBuildAreGone();
    void refusesBeforeTouchingAnything_data();
    void refusesBeforeTouchingAnything();
    void failingToolRestoresThePreviousParser_data();
    void failingToolRestoresThePreviousParser();
    void halfWrittenProductNeverTakesItsName();
    void cancelDuringTheDictionariesRestoresThePreviousParser();
    void backupThatCannotGoToTheTrash_data();
    void backupThatCannotGoToTheTrash();
    void buildCutShortIsPutRight_data();
    void buildCutShortIsPutRight();
    void onlyWorkingParserInBackupIsNeverTrashed();
    void secondBuildOnOneRootIsRefused();
    void buildDuringAnAnalysisIsRefused();
    void readOnlyLibComesBack();
    void backupThatCannotBeMadeSaysWhy();
    void projectWrittenDuringABuildSurvivesItsFailure();
    void theNineToolsRunAsTheStagesGiveThem();
    void commandLineBuild_data();
    void commandLineBuild();
    void commandLineRefusesMoreThan101Dictionaries();

private:
    // Holds the trash for the whole run, as it is removed only with the test object.
    QTemporaryDir m_home;
};

// QtTest runs this before the first test, so no build can reach the account's trash. The
// command-line builds started by the tests inherit the variable as well.
void tst_ParserBuild::initTestCase()
{
    // The trash of this test's own, not the account's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("share"))));
}

void tst_ParserBuild::readsTheProjectAsTheFormLoadsIt_data()
{
    QTest::addColumn<QString>("file");     // the project file's text; empty: no file
    QTest::addColumn<int>("ruleRows");
    QTest::addColumn<QString>("dictionaries"); // name@folder, in build order
    QTest::addColumn<bool>("complete");

    // A complete head: date, rule folder, five rule files and the heading of the dictionaries. The
    // rows below add their dictionary lines to it or cut and change it.
    const QString head = QStringLiteral("\"作成日：2026/12/21\"\r\n\"[規則ﾌｧｲﾙ]\"\r\n\"/r/\"\r\n\"/r/rc\"\r\n\"/r/g\"\r\n"
                                        "\"/r/c\"\r\n\"/r/k\"\r\n\"/r/f\"\r\n\"[辞書ﾌｧｲﾙ]\"\r\n");
    // /d/A and /d/a count as one folder, which gives x, Y, y and z before the y.dic of /d/b. Y.dic
    // and y.DIC have the same key, so the one that stands first in the file stays first.
    QTest::newRow("sorted by folder and name ignoring case, equal keys in file order")
        << head + "\"辞書ファイル\",1\r\n\"/d/b\",2\r\n\"y.dic\",3\r\n\"/d/A\",2\r\n\"z.dic\",3\r\n\"Y.dic\",3\r\n"
                  "\"/d/a\",2\r\n\"x.dic\",3\r\n\"y.DIC\",3\r\n"
        << 5 << "x.dic@/d/a|Y.dic@/d/A|y.DIC@/d/a|z.dic@/d/A|y.dic@/d/b" << true;
    // Folder and name are joined without a separator: "/d/aba.dic" sorts before "/d/ac.dic"
    // because b comes before c. Comparing the folders first would put /d/a in front.
    QTest::newRow("folder and name compared as one text")
        << head + "\"/d/ab\",2\r\n\"a.dic\",3\r\n\"/d/a\",2\r\n\"c.dic\",3\r\n"
        << 5 << "a.dic@/d/ab|c.dic@/d/a" << true;
    // The level 0 line adds nothing and does not end the folder either: b.dic, which follows it,
    // still belongs to /d.
    QTest::newRow("a second copy (level 4), roots and the placeholder passed over")
        << head + "\"辞書ファイル\",1\r\n\"/d\",2\r\n\"a.dic\",3\r\n\"a.dic\",4\r\n\"(なし)\",0\r\n\"b.dic\",3\r\n"
        << 5 << "a.dic@/d|b.dic@/d" << true;
    QTest::newRow("no dictionaries") << head << 5 << "" << true;
    // The second rule file becomes a bare "g", so four of the five lines count as rows, yet the
    // reading goes on to the dictionaries and the project is complete.
    QTest::newRow("a rule path without a separator adds no row")
        << QString(head).replace(QStringLiteral("\"/r/g\""), QStringLiteral("\"g\"")) + "\"/d\",2\r\n\"a.dic\",3\r\n"
        << 4 << "a.dic@/d" << true;
    // The names run from 000.dic to 100.dic. The leading zeros make their order as text the same
    // as their order as numbers, so the expected list can be counted up in the same way.
    QString many = head + "\"/d\",2\r\n";
    for (int i = 0; i < 101; ++i)
        many += QStringLiteral("\"%1.dic\",3\r\n").arg(i, 3, 10, QLatin1Char('0'));
    QString expected;
    for (int i = 0; i < 101; ++i)
        expected += QStringLiteral("%1%2.dic@/d").arg(i ? "|" : "").arg(i, 3, 10, QLatin1Char('0'));
    QTest::newRow("101 dictionaries") << many << 5 << expected << true;
    // One dictionary more does not cut the list to 101; it empties it and marks the project
    // incomplete, so a build cannot quietly go ahead with some of the dictionaries.
    QTest::newRow("a 102nd dictionary leaves the list empty") << many + "\"extra.dic\",3\r\n" << 5 << "" << false;
    // The text is cut just before "/r/c", which leaves /r/rc and /r/g: two rows, and a project
    // marked incomplete.
    QTest::newRow("a file ending within the rule files keeps the rows read")
        << head.left(head.indexOf(QStringLiteral("\"/r/c\""))) << 2 << "" << false;
    // The broken line for b.dic also drops a.dic, although that one was read properly before it.
    QTest::newRow("a dictionary without its level") << head + "\"/d\",2\r\n\"a.dic\",3\r\n\"b.dic\"\r\n" << 5 << ""
                                                    << false;
    QTest::newRow("no project file") << QString() << 0 << "" << false;
}

void tst_ParserBuild::readsTheProjectAsTheFormLoadsIt()
{
    QFETCH(QString, file);
    QFETCH(int, ruleRows);
    QFETCH(QString, dictionaries);
    QFETCH(bool, complete);
    TestFolder folder;
    // An empty text writes no file at all, so the reader is given a path where nothing exists.
    if (!file.isEmpty())
        folder.write(kProjectFileName, toShiftJis(file));
    const ParserProject project = readParserProject(folder.file(kProjectFileName));
    QCOMPARE(project.ruleRows, ruleRows);
    QStringList got;
    for (const auto &[name, dir] : project.dictionaries)
        got << name + u'@' + dir;
    QCOMPARE(got.join(u'|'), dictionaries);
    QCOMPARE(project.complete, complete);
    // Only a full set of five is sure to have /r/g as its second file; the row with the bare "g"
    // and the ones that end early do not.
    if (ruleRows == 5)
        QCOMPARE(project.rules[1], QStringLiteral("/r/g"));
}

void tst_ParserBuild::buildInstallsAWorkingParser()
{
    TestRoot root;
    // An earlier build that stopped before installing left its records and a temporary pct.
    QVERIFY(writeAll(root.bin() + QStringLiteral("sys.dic.bin"), "stale records"));
    // The build appends its records to sys.dic.bin, so a stale one left in place would end up in
    // the new dictionary. The count of the files in bin further down shows that both leftovers are
    // gone.
    QVERIFY(writeAll(root.bin() + QStringLiteral("TempPct"), "stale"));
    const QByteArray project = readAll(root.lib() + kProjectFileName);
    Recorder recorder;
    const BuildOutcome outcome = root.build(root.project(), recorder);
    QVERIFY2(outcome.result == BuildResult::Built, qPrintable(outcome.message));
    QCOMPARE(recorder.captions.join(u'|'), captionsOfATinyBuild());

    QStringList installed = kProducts;
    installed << kProjectFileName;
    installed.sort();
    // The comparison is exact in both directions: a missing product fails it, and so does a
    // working file left in lib.
    QCOMPARE(QStringList(snapshot(root.lib()).keys()), installed);
    QCOMPARE(readAll(root.lib() + kProjectFileName), project);
    QCOMPARE(readAll(root.lib() + QStringLiteral("sct")), QByteArray("# \r\n"));
    QStringList left = snapshot(root.bin()).keys();
    // Nothing but the programs may remain in bin, neither the stale files from above nor this
    // build's own working files.
    QCOMPARE(left.size(), kPrograms.size());
    // Rows count from 1. All five rule rows end with picture 3, and the one dictionary row shows
    // picture 2 and then picture 1.
    QCOMPARE(recorder.rulePictures, (QMap<int, int>{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    QCOMPARE(recorder.dictionaryPictures, (QMap<int, QList<int>>{{1, {2, 1}}}));
    QVERIFY2(root.analysesTheNewWord(), qPrintable(root.analyse(QStringLiteral("朝食です。")).join(u'\n')));
}

void tst_ParserBuild::profileOpensWithTheSixteenLines_data()
{
    QTest::addColumn<QString>("category0");
    QTest::addColumn<QString>("category1");
    QTest::addColumn<QString>("line14");
    QTest::newRow("the boxes' first texts") << "名詞" << "数詞" << "未登録数詞コード: 名詞/数詞.*/*";
    QTest::newRow("typed texts") << "算用系数量語基" << "算用系数" << "未登録数詞コード: 算用系数量語基/算用系数.*/*";
    QTest::newRow("empty boxes") << "" << "" << "未登録数詞コード: /.*/*";
}

void tst_ParserBuild::profileOpensWithTheSixteenLines()
{
    QFETCH(QString, category0);
    QFETCH(QString, category1);
    QFETCH(QString, line14);
    // Thirteen fixed lines, then the one with the categories, then two more fixed ones. They are
    // compared as bytes, so the CR LF ends and the Id line must stay exactly as they are.
    const QString head = QStringLiteral(
        "# Breakfast profile generated by nkjmkprf.bat\r\n"
        "#\r\n"
        "# $Id: nkjmkprf.bat.in,v 1.19 1997/03/17 00:52:27 quorvel Exp quorvel $\r\n"
        "#\r\n"
        "辞書検索パス: .;C:\\bf;C:\\Temp\\4.0.4\\lib\r\n"
        "ライブラリ検索パス: .;C:\\bf;C:\\Temp\\4.0.4\\lib\r\n"
        "辞書ファイル名: sys.dic\r\n"
        "接続表ファイル名: ctb\r\n"
        "接続表修正情報ファイル名: sct\r\n"
        "記号表ファイル名: sym\r\n"
        "品詞定義ファイル名: pos\r\n"
        "品詞接続情報対応表ファイル名: pct\r\n"
        "未登録語コード: 未定義語/*.*/*\r\n") +
                         line14 + QStringLiteral("\r\n品詞接続情報対応表の読み込み: yes\r\n形態素コストの動的計算: no\r\n");
    QCOMPARE(profileHead(category0, category1), head);

    TestRoot root;
    Recorder recorder;
    QCOMPARE(int(root.build(root.project(), recorder, category0, category1).result), int(BuildResult::Built));
    // The rest of the profile is the output of nkrc2prf for the same chasenrc. Running the tool
    // here gives the expected bytes without keeping a copy of them in the test.
    QProcess tool;
    tool.start(root.bin() + QStringLiteral("nkrc2prf"), {kRules + QStringLiteral("chasenrc")});
    QVERIFY(tool.waitForFinished());
    const QByteArray tail = tool.readAllStandardOutput();
    // Had the tool printed nothing, the comparison below would pass with a profile that holds only
    // the head.
    QVERIFY(!tail.isEmpty());
    QCOMPARE(readAll(root.lib() + QStringLiteral("profile")), toShiftJis(head) + tail);
    QVERIFY(root.analysesTheNewWord());
}

void tst_ParserBuild::staleFilesOfAnEarlierBuildAreGone()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    // What an interrupted installation and the user left in lib.
    QVERIFY(writeAll(root.lib() + QStringLiteral("nkj2tsv.tmp"), "stale"));
    // Where case counts in file names, PROFILE and profile can lie side by side, so the old one
    // would outlast a build that merely wrote its products over those in lib.
    QVERIFY(QFile::rename(root.lib() + QStringLiteral("profile"), root.lib() + QStringLiteral("PROFILE")));
    QVERIFY(writeAll(root.lib() + QStringLiteral("notes.txt"), "the linguist's notes"));
    Recorder recorder;
    QCOMPARE(int(root.build(root.project(), recorder).result), int(BuildResult::Built));
    const QMap<QString, QByteArray> lib = snapshot(root.lib());
    // The build moves the old lib aside as a whole and does not clear it file by file, so names it
    // knows nothing about leave lib as well.
    QVERIFY(!lib.contains(QStringLiteral("nkj2tsv.tmp")));
    QVERIFY(!lib.contains(QStringLiteral("PROFILE")));
    QVERIFY(lib.value(QStringLiteral("profile")).startsWith("# Breakfast profile"));
    // The other files lie with the previous parser in Backup.
    QCOMPARE(readAll(root.backup() + QStringLiteral("notes.txt")), QByteArray("the linguist's notes"));
    QVERIFY(QFile::exists(root.backup() + QStringLiteral("PROFILE")));
    QVERIFY(root.analysesTheNewWord());
}

void tst_ParserBuild::refusesBeforeTouchingAnything_data()
{
    // Each row spoils one thing in a project that otherwise builds, so the reason in the message
    // can only come from that one.
    QTest::addColumn<int>("ruleRows");
    QTest::addColumn<QString>("missingRule");
    QTest::addColumn<bool>("noDictionary");
    QTest::addColumn<bool>("utf8Project"); // the stored project file rewritten in UTF-8, and read again
    QTest::addColumn<QString>("reason");
    QTest::newRow("four rule rows") << 4 << "" << false << false << "規則ファイルが5つそろっていません";
    QTest::newRow("a rule file missing") << 5 << "chasen.nothing" << false << false << "chasen.nothing が見つかりません";
    QTest::newRow("no dictionary") << 5 << "" << true << false << "辞書が登録されていません";
    QTest::newRow("a project file in UTF-8") << 5 << "" << false << true << "UTF-8 で書かれています";
}

void tst_ParserBuild::refusesBeforeTouchingAnything()
{
    QFETCH(int, ruleRows);
    QFETCH(QString, missingRule);
    QFETCH(bool, noDictionary);
    QFETCH(bool, utf8Project);
    QFETCH(QString, reason);
    TestRoot root;
    QCOMPARE(root.build(), QString());
    // The first build left a Backup. It is removed so that the check at the end can tell that the
    // refused build made none.
    QVERIFY(QDir(root.backup()).removeRecursively());
    if (utf8Project)
        QVERIFY(writeAll(root.lib() + kProjectFileName, fromShiftJis(readAll(root.lib() + kProjectFileName)).toUtf8()));
    const QMap<QString, QByteArray> before = snapshot(root.lib());
    ParserProject project = root.project();
    project.ruleRows = ruleRows;
    // Only the path in the project changes, to a name that is not in the rules folder; the rule
    // files shared by all tests stay as they are.
    if (!missingRule.isEmpty())
        project.rules[2] = kRules + missingRule;
    if (noDictionary)
        project.dictionaries.clear();
    Recorder recorder;
    const BuildOutcome outcome = root.build(project, recorder);
    QCOMPARE(int(outcome.result), int(BuildResult::Refused));
    QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
    // No caption at all means that the refusal came before the first step, the one that moves lib
    // to Backup.
    QVERIFY(recorder.captions.isEmpty());
    QVERIFY(!QFile::exists(root.backup()));
    QCOMPARE(snapshot(root.lib()), before);
}

void tst_ParserBuild::failingToolRestoresThePreviousParser_data()
{
    QTest::addColumn<QString>("dictionary"); // a second dictionary's entries, or none
    QTest::addColumn<QString>("tool");       // a tool replaced by a script, or none
    QTest::addColumn<QByteArray>("script");  // empty: the tool removed
    QTest::addColumn<QString>("lastCaption");
    QTest::addColumn<QStringList>("said");
    // The broken entry is the only line of broken.dic, hence the ":1:" in the message. tiny.dic is
    // converted before it, so the failure comes in the middle of the conversions.
    QTest::newRow("a dictionary with a syntax error")
        << kBrokenEntry << "" << QByteArray() << "broken.dicを変換中"
        << QStringList{"辞書 broken.dic の変換", "nkj2tsv", "終了コード 1",
                       "/broken.dic:1: 品詞 名詞-固有名詞 は定義されていません"};
    // The script ends with the status of echo, which is 0. The build can notice the failure only
    // by looking at sys.dic.rcd, and it has to pass on what the tool wrote to its error output.
    QTest::newRow("a tool that ends well but makes nothing")
        << "" << "srtbnr" << QByteArray("#!/bin/sh\necho sorted nothing >&2\n") << "辞書を整理中"
        << QStringList{"辞書の変換", "srtbnr", "sys.dic.rcd", "sorted nothing"};
    QTest::newRow("a tool ended by a signal")
        << "" << "nkpct2sm" << QByteArray("#!/bin/sh\nkill -KILL $$\n") << "symを作成中"
        << QStringList{"接続表と記号表の作成で nkpct2sm がシグナル 9 (SIGKILL) で終了しました。"};
    // A tool with an empty script is deleted and not replaced, so starting it fails.
    QTest::newRow("a tool that is not there")
        << "" << "nkrp2pos" << QByteArray() << "posを作成中" << QStringList{"接続表と記号表の作成", "nkrp2pos"};
}

void tst_ParserBuild::failingToolRestoresThePreviousParser()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, tool);
    QFETCH(QByteArray, script);
    QFETCH(QString, lastCaption);
    QFETCH(QStringList, said);
    TestRoot root;
    QCOMPARE(root.build(), QString());
    const QMap<QString, QByteArray> before = snapshot(root.lib());
    if (!tool.isEmpty()) {
        const QString program = root.bin() + tool;
        // The rights are read before the tool is removed, because the script written in its place
        // needs them to be started.
        const QFile::Permissions permissions = QFile::permissions(program);
        QVERIFY(QFile::remove(program));
        if (!script.isEmpty()) {
            QVERIFY(writeAll(program, script));
            QFile::setPermissions(program, permissions);
        }
    }
    Recorder recorder;
    const BuildOutcome outcome =
        root.build(dictionary.isEmpty() ? root.project() : root.projectWith(QStringLiteral("broken.dic"), dictionary), recorder);
    QCOMPARE(int(outcome.result), int(BuildResult::Failed));
    for (const QString &part : said + QStringList{QStringLiteral("以前のパーザーに戻しました")})
        QVERIFY2(outcome.message.contains(part), qPrintable(outcome.message));
    // The last caption tells at which stage the build stopped; no later stage may have begun.
    QCOMPARE(recorder.captions.last(), lastCaption);
    QCOMPARE(snapshot(root.lib()), before);
    // The restore takes the parser out of Backup again and leaves no copy there. The Backup of the
    // first build had already gone to the trash when this build began.
    QVERIFY(!QFile::exists(root.backup()));
    QVERIFY(root.analysesTheNewWord());
}

void tst_ParserBuild::halfWrittenProductNeverTakesItsName()
{
    // A tool whose standard output is its product stops halfway, as on a full disk.
    TestRoot root;
    const QString program = root.bin() + QStringLiteral("trcrtid");
    const QFile::Permissions permissions = QFile::permissions(program);
    QVERIFY(QFile::remove(program));
    // Some output arrives before the tool fails, so there is a partial product on disk when the
    // build learns of the error from the exit status.
    QVERIFY(writeAll(program, "#!/bin/sh\nprintf 'half a table'\necho 'trcrtid: standard output: No space left on device' >&2\nexit 1\n"));
    QFile::setPermissions(program, permissions);
    Recorder recorder;
    const BuildOutcome outcome = root.build(root.project(), recorder);
    QCOMPARE(int(outcome.result), int(BuildResult::Failed));
    QVERIFY2(outcome.message.contains(QStringLiteral("No space left on device")), qPrintable(outcome.message));
    // Output is collected under a name ending in .part and gets its real name only after success.
    // Neither name may be left in bin, and nothing of it may reach lib.
    QVERIFY(!QFile::exists(root.bin() + QStringLiteral("sys.dic.idx")));
    QVERIFY(!QFile::exists(root.bin() + QStringLiteral("sys.dic.idx.part")));
    QVERIFY(!QFile::exists(root.lib() + QStringLiteral("sys.dic.idx")));
}

void tst_ParserBuild::cancelDuringTheDictionariesRestoresThePreviousParser()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    const QMap<QString, QByteArray> before = snapshot(root.lib());
    // A converter slow enough to be cancelled for certain.
    const QString converter = root.bin() + QStringLiteral("nkj2tsv");
    QVERIFY(QFile::rename(converter, converter + QStringLiteral(".real")));
    // The sleep is far longer than the time allowed below, so a build that waited for the
    // converter instead of ending it would be found out.
    QVERIFY(writeAll(converter, "#!/bin/sh\nsleep 30\nexec \"$0.real\" \"$@\"\n"));
    QFile::setPermissions(converter, QFile::permissions(converter + QStringLiteral(".real")));

    Recorder recorder;
    // The cancel comes from a timer 200 ms after the caption, when the converter should be
    // running. It is delivered only because the build goes on handling events while it waits for a
    // tool.
    recorder.onStep = [](const QString &caption) {
        if (caption.endsWith(QStringLiteral("を変換中")))
            QTimer::singleShot(200, [] { CancelRun(); });
    };
    QElapsedTimer clock;
    clock.start();
    const BuildOutcome outcome = root.build(root.project(), recorder);
    QVERIFY2(clock.elapsed() < 10000, "the converter was not ended");
    QCOMPARE(int(outcome.result), int(BuildResult::Cancelled));
    QVERIFY2(outcome.message.contains(QStringLiteral("以前のパーザーに戻しました")), qPrintable(outcome.message));
    QCOMPARE(recorder.captions.last(), QStringLiteral("tiny.dicを変換中"));
    QCOMPARE(snapshot(root.lib()), before);
    QVERIFY(root.analysesTheNewWord());
}

void tst_ParserBuild::backupThatCannotGoToTheTrash_data()
{
    // When the trash works, the answer in agree is not used, as nobody is asked. The result is
    // passed as an int, which QFETCH can handle without registering the enum.
    QTest::addColumn<bool>("trashWorks");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<int>("result");
    QTest::newRow("to the trash, nobody asked") << true << false << int(BuildResult::Built);
    QTest::newRow("no trash, deleting refused") << false << false << int(BuildResult::Cancelled);
    QTest::newRow("no trash, deleting agreed") << false << true << int(BuildResult::Built);
}

void tst_ParserBuild::backupThatCannotGoToTheTrash()
{
    QFETCH(bool, trashWorks);
    QFETCH(bool, agree);
    QFETCH(int, result);
    TestRoot root;
    QCOMPARE(root.build(), QString());
    // This file marks the old Backup, so the checks can tell whether it went to the trash, was
    // deleted or stayed where it was.
    QVERIFY(writeAll(root.backup() + QStringLiteral("older.txt"), "the parser before last"));
    const QMap<QString, QByteArray> before = snapshot(root.lib());

    QTemporaryDir home;
    // A data folder below a plain file cannot be made: no trash at all.
    QVERIFY(writeAll(home.filePath(QStringLiteral("file")), "x"));
    const QByteArray dataHome = QFile::encodeName(home.filePath(trashWorks ? QStringLiteral("share") : QStringLiteral("file/share")));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Set only now, so the first build above still used the usual trash. It is put back before any
    // check, because a failed QCOMPARE leaves the function at once and later tests would inherit
    // the folder.
    qputenv("XDG_DATA_HOME", dataHome);
    QStringList asked;
    Recorder recorder;
    const BuildOutcome outcome = root.build(root.project(), recorder, QStringLiteral("名詞"), QStringLiteral("数詞"),
                                            [&](const QString &reason) {
                                                asked << reason;
                                                return agree;
                                            });
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(int(outcome.result), result);
    QCOMPARE(asked.size(), trashWorks ? 0 : 1);
    // The desktop standard keeps trashed files in Trash/files below the data folder, so the old
    // Backup appears there as a folder with its contents.
    if (trashWorks)
        QCOMPARE(readAll(home.filePath(QStringLiteral("share/Trash/files/Backup/older.txt"))),
                 QByteArray("the parser before last"));
    if (result == int(BuildResult::Built)) {
        // The new Backup is the lib from before this build, file for file, and older.txt is no
        // longer in it.
        QCOMPARE(snapshot(root.backup()), before);
        QVERIFY(root.analysesTheNewWord());
    } else {
        QCOMPARE(snapshot(root.lib()), before);
        QCOMPARE(readAll(root.backup() + QStringLiteral("older.txt")), QByteArray("the parser before last"));
        // The refusal ends the build during its first step, while the old Backup and the parser in
        // lib are both still in place.
        QVERIFY(recorder.captions == QStringList{QStringLiteral("パーザーをバックアップ中。")});
    }
}

void tst_ParserBuild::buildCutShortIsPutRight_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("the next start") << "start";
    QTest::newRow("the next build, which fails") << "failing build";
    QTest::newRow("the next build") << "build";
    QTest::newRow("the next command-line build") << "command line";
}

// The command-line build killed while it converts the dictionary: lib holds only the project
// file and the working parser lies in Backup. Whatever comes next puts it back into lib and
// says so; the working parser never goes to the trash.
void tst_ParserBuild::buildCutShortIsPutRight()
{
    QFETCH(QString, next);
    TestRoot root;
    QCOMPARE(root.build(), QString());
    // Without the Backup of the first build, the one seen further down can only be the work of the
    // killed build.
    QVERIFY(QDir(root.backup()).removeRecursively());
    const QMap<QString, QByteArray> working = snapshot(root.lib());
    root.holdTool(QStringLiteral("nkj2tsv"));
    QProcess killed;
    QVERIFY(root.startCommandLineBuild(killed));
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished());
    // Killing the build does not end the tool it had started, so the waiting script is ended here
    // and the real converter gets its name back before the next build needs it.
    root.restoreTool();
    QCOMPARE(QStringList(snapshot(root.lib()).keys()), QStringList{kProjectFileName});
    QCOMPARE(snapshot(root.backup()), working);

    const QString trash = m_home.filePath(QStringLiteral("share/Trash/files"));
    // Other tests use the same trash. It is emptied so that a Backup found in it later could only
    // have been put there by this recovery.
    QDir(trash).removeRecursively();
    QString told;
    if (next == QLatin1String("start")) {
        told = putRightUnfinishedBuildIfIdle(root.path());
    } else if (next == QLatin1String("command line")) {
        QProcess build;
        build.start(QStringLiteral(BUILD_PARSER), {root.path()});
        QVERIFY(build.waitForFinished(60000));
        QCOMPARE(build.exitCode(), 0);
        // The command-line build writes its notice to the error output even when it succeeds, so
        // text there does not mean failure; the exit code does.
        told = QString::fromUtf8(build.readAllStandardError()).trimmed();
    } else {
        Recorder recorder;
        const BuildOutcome outcome =
            root.build(next == QLatin1String("build") ? root.project()
                                                      : root.projectWith(QStringLiteral("broken.dic"), kBrokenEntry),
                       recorder);
        // The recovery is told in notice, apart from message, because it took place whether the
        // build that followed succeeded or failed.
        told = outcome.notice;
        QCOMPARE(int(outcome.result), int(next == QLatin1String("build") ? BuildResult::Built : BuildResult::Failed));
        if (outcome.result == BuildResult::Failed)
            QVERIFY2(outcome.message.endsWith(QStringLiteral("\n以前のパーザーに戻しました。")), qPrintable(outcome.message));
    }
    // All four ways must give the same notice: that the last build ended halfway, and where the
    // previous parser was put back.
    QVERIFY2(told.contains(QStringLiteral("前回のパーザーの作成が途中で終わっていました。")) &&
                 told.contains(QStringLiteral("以前のパーザーを ")) && told.endsWith(QStringLiteral("に戻しました。")),
             qPrintable(told));
    // After a successful build lib holds newly made files, so only the two ways that build nothing
    // new can be compared with the old parser byte for byte.
    if (next == QLatin1String("start") || next == QLatin1String("failing build"))
        QCOMPARE(snapshot(root.lib()), working);
    QVERIFY(root.analysesTheNewWord());
    QVERIFY(!QFile::exists(root.path() + kBuildMarkName));
    QVERIFY(!QFileInfo::exists(trash + QStringLiteral("/Backup")));
    // Put right once: the next start has nothing more to say.
    QCOMPARE(putRightUnfinishedBuildIfIdle(root.path()), QString());
}

// lib lost its parser files (by hand, no build's mark) while Backup holds a working parser: a
// failing build neither trashes Backup nor calls lib's remains the previous parser.
void tst_ParserBuild::onlyWorkingParserInBackupIsNeverTrashed()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    // The second build is needed: the first moved away a lib that held only the project file, and
    // only now does Backup contain a whole parser.
    QCOMPARE(root.build(), QString());
    const QMap<QString, QByteArray> working = snapshot(root.backup());
    // The project file stays, so lib looks like one in which no parser has been built yet.
    for (const QString &product : kProducts)
        QVERIFY(QFile::remove(root.lib() + product));
    const QString trash = m_home.filePath(QStringLiteral("share/Trash/files"));
    QDir(trash).removeRecursively();
    Recorder recorder;
    // The parser is first put back from Backup into lib, as the notice says. Only then does the
    // broken dictionary make the build fail, and the restore returns that same parser.
    const BuildOutcome outcome = root.build(root.projectWith(QStringLiteral("broken.dic"), kBrokenEntry), recorder);
    QCOMPARE(int(outcome.result), int(BuildResult::Failed));
    QVERIFY2(outcome.notice.contains(QStringLiteral("にあった以前のパーザーを ")), qPrintable(outcome.notice));
    QVERIFY2(outcome.message.endsWith(QStringLiteral("\n以前のパーザーに戻しました。")), qPrintable(outcome.message));
    QCOMPARE(snapshot(root.lib()), working);
    QVERIFY(root.analysesTheNewWord());
    QVERIFY(!QFileInfo::exists(trash + QStringLiteral("/Backup")));
}

// Two builds on one root: the second is refused while the first runs and touches nothing; the
// first, let go on, builds a whole parser; then the root is free again.
void tst_ParserBuild::secondBuildOnOneRootIsRefused()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    root.holdTool(QStringLiteral("nkj2tsv"));
    QProcess first;
    QVERIFY(root.startCommandLineBuild(first));
    // Taken while the first build stands at the converter, so Backup holds the previous parser and
    // lib is still without one. The refused build must leave this half-done state alone.
    const QMap<QString, QByteArray> backup = snapshot(root.backup()), lib = snapshot(root.lib());

    Recorder recorder;
    const BuildOutcome second = root.build(root.project(), recorder);
    QCOMPARE(int(second.result), int(BuildResult::Refused));
    QVERIFY2(second.message.contains(QStringLiteral("では別のパーザーの作成が進んでいます。")), qPrintable(second.message));
    QVERIFY(recorder.captions.isEmpty());
    QVERIFY(RootLock(root.path(), RootLock::Kind::Shared).busy()); // an analysis is refused too
    QCOMPARE(snapshot(root.backup()), backup);
    QCOMPARE(snapshot(root.lib()), lib);
    // Its files in bin are its own: nothing of the first build's is in bin itself.
    QCOMPARE(snapshot(root.bin()).size(), kPrograms.size() + 2);

    root.releaseTool();
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    // Only after the first build has ended, because restoreTool() kills the process in the pid
    // file, and that is the converter itself once it has been let go.
    root.restoreTool();
    QVERIFY(root.analysesTheNewWord());
    QVERIFY(!RootLock(root.path(), RootLock::Kind::Shared).busy());
    QCOMPARE(root.build(), QString());
    QVERIFY(root.analysesTheNewWord());
}

// The project form's OK stores Dictionaries.ini while a build runs in another process; the
// build then fails, and the previous parser comes back with the project as it was stored last,
// not as the build found it.
void tst_ParserBuild::projectWrittenDuringABuildSurvivesItsFailure()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    root.holdTool(QStringLiteral("nkj2tsv"));
    QProcess build;
    QVERIFY(root.startCommandLineBuild(build));
    ProjectFileContent stored;
    QString error;
    QVERIFY(readProjectFile(root.lib() + kProjectFileName, stored, nullptr, &error));
    // A new date and one more dictionary make the stored file differ from the one the build found,
    // so the two can be told apart after the restore.
    stored.date = QStringLiteral("2027/01/02");
    stored.nodes.append({QStringLiteral("added.dic"), 3});
    QVERIFY2(writeProjectFile(root.lib() + kProjectFileName, stored, &error), qPrintable(error));
    const QByteArray written = readAll(root.lib() + kProjectFileName);
    // The held tool fails once let go.
    const QString real = root.bin() + QStringLiteral("nkj2tsv.real");
    const QFile::Permissions permissions = QFile::permissions(real);
    // The held script looks up TOOL.real only when it is let go, so exchanging that file now makes
    // the waiting step fail. The right tool is kept as .kept.
    QVERIFY(QFile::rename(real, real + QStringLiteral(".kept")));
    QVERIFY(writeAll(real, "#!/bin/sh\necho broken >&2\nexit 1\n"));
    QFile::setPermissions(real, permissions);
    root.releaseTool();
    QVERIFY(build.waitForFinished(60000));
    QVERIFY(build.exitCode() != 0);
    // The right converter must be back under .real before restoreTool() runs, because that gives
    // whatever lies there the tool's name.
    QVERIFY(QFile::remove(real));
    QVERIFY(QFile::rename(real + QStringLiteral(".kept"), real));
    root.restoreTool();
    QCOMPARE(readAll(root.lib() + kProjectFileName), written);
    QVERIFY(root.analysesTheNewWord());
}

// Each of the nine tools replaced by a script that records how it was started (its arguments,
// its standard input and output, whether the output is appended) before it runs the tool:
// the build starts them in the stages' order with the stages' command lines.
void tst_ParserBuild::theNineToolsRunAsTheStagesGiveThem()
{
    TestRoot root;
    // The log lies in the root itself, outside bin and lib, where the build clears and moves
    // files.
    const QString log = root.path() + QStringLiteral("started.log");
    for (const QString &tool : kPrograms.mid(1)) {
        const QString program = root.bin() + tool;
        const QFile::Permissions permissions = QFile::permissions(program);
        QVERIFY(QFile::rename(program, program + QStringLiteral(".real")));
        // The descriptors are looked up in /proc, and only regular files are noted, not pipes. The
        // append flag is the octal bit 02000: flags 0102001 give ">>", flags 0100001 give ">". The
        // ending .part is cut off so that the line shows the product's own name.
        QVERIFY(writeAll(program, "#!/bin/sh\n"
                                  "line=\"$(basename \"$0\") $*\"\n"
                                  "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1)\n"
                                  "[ -f \"$in\" ] && line=\"$line < $(basename \"$in\")\"\n"
                                  "flags=$(sed -n 's/^flags:[[:space:]]*//p' /proc/$$/fdinfo/1)\n"
                                  "to='>'; [ $((0$flags & 02000)) -eq 0 ] || to='>>'\n"
                                  "[ -f \"$out\" ] && line=\"$line $to $(basename \"$out\" .part)\"\n"
                                  "echo \"$line\" >> '" + QFile::encodeName(log) + "'\n"
                                  "exec \"$0.real\" \"$@\"\n"));
        QFile::setPermissions(program, permissions);
    }
    QCOMPARE(root.build(), QString());
    // The rules folder is shortened to R/ in the log, so the expected lines do not depend on where
    // the test data lies.
    const QString r = QStringLiteral(BREAKFAST_DATA "/tiny/");
    // The order matters, as later tools read what earlier ones made. Two outputs are appended:
    // sys.dic.bin, which gathers the records of the dictionaries, and profile, whose head is
    // already written when nkrc2prf starts.
    QStringList expected{
        "nkcmplc2 R/chasen.grammar R/chasen.ctypes R/chasen.cforms R/chasen.connect ctb pct",
        "nkrc2pct R/chasenrc pct > tmppct",
        "nkpct2sm pct > sym",
        "nkrp2pos R/chasenrc pct > pos",
        "nkj2tsv R/chasen.cforms pct < tiny.dic > nkj2tsv.tmp",
        "nktxt2bn -k -w -0 -S sym -y -p 2 < nkj2tsv.tmp >> sys.dic.bin",
        "srtbnr -u sys.dic.bin > sys.dic.rcd",
        "trcrtid -q -S -H 7 -b 1 -c 2 < sys.dic.rcd > sys.dic.idx",
        "nkrc2prf R/chasenrc >> profile",
    };
    const QString started = QString::fromUtf8(readAll(log)).replace(r, QStringLiteral("R/"));
    QCOMPARE(started.split(u'\n', Qt::SkipEmptyParts), expected);
}

// An analysis (of this workbench or another) shares the root's lock while the analyzer runs in
// lib: a build then is refused, touching nothing, and goes ahead once the analysis has ended.
void tst_ParserBuild::buildDuringAnAnalysisIsRefused()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    const QMap<QString, QByteArray> lib = snapshot(root.lib()), backup = snapshot(root.backup());
    {
        // The lock lasts until the end of this block. The block is needed, because the build after
        // it would be refused like the one inside while the lock is held.
        const RootLock analysis(root.path(), RootLock::Kind::Shared);
        QVERIFY(analysis.held());
        QVERIFY(RootLock(root.path(), RootLock::Kind::Shared).held()); // analyses share it
        Recorder recorder;
        const BuildOutcome outcome = root.build(root.project(), recorder);
        QCOMPARE(int(outcome.result), int(BuildResult::Refused));
        QVERIFY2(outcome.message.endsWith(QStringLiteral(" のパーザーで解析が進んでいます。それが終わってから作成してください。")),
                 qPrintable(outcome.message));
        QVERIFY(recorder.captions.isEmpty());
        QCOMPARE(snapshot(root.lib()), lib);
        QCOMPARE(snapshot(root.backup()), backup);
    }
    QCOMPARE(root.build(), QString());
}

// lib read-only to the one who builds: the failed build's restore renames folders, which
// needs no right to write in them, and lib holds the working parser again.
void tst_ParserBuild::readOnlyLibComesBack()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    const QMap<QString, QByteArray> working = snapshot(root.lib());
    // Appended to the dictionary file itself and not passed through projectWith(), because the
    // command-line build knows only the stored project.
    QFile broken(root.path() + QStringLiteral("dic/tiny.dic"));
    QVERIFY(broken.open(QIODevice::Append));
    broken.write(toShiftJis(kBrokenEntry));
    broken.close();
    // Without the right to write, nothing can be created or deleted inside lib, so a restore that
    // copied files back into it would fail.
    QVERIFY(QFile::setPermissions(root.lib(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    // Not as root, who may write anywhere: as the owner, in a user namespace of its own.
    QProcess build;
    build.start(QStringLiteral("unshare"), {QStringLiteral("--user"), QStringLiteral("--map-user=1000"),
                                            QStringLiteral("--map-group=1000"), QStringLiteral(BUILD_PARSER), root.path()});
    QVERIFY(build.waitForFinished(60000));
    const QString error = QString::fromUtf8(build.readAllStandardError());
    // A message beginning with "unshare:" comes from the wrapper and not from the build, so the
    // system allows no such namespace and the test has nothing to judge.
    if (error.startsWith(QStringLiteral("unshare:")))
        QSKIP("no user namespace here");
    // The folder that came back is the same one with its rights unchanged. Writing is allowed
    // again before the checks, so that the temporary folder can be removed whatever they find.
    QFile::setPermissions(root.lib(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(build.exitCode(), 1);
    QVERIFY2(error.contains(QStringLiteral("\n以前のパーザーに戻しました。")), qPrintable(error));
    QCOMPARE(snapshot(root.lib()), working);
    QVERIFY(root.analysesTheNewWord());
    QVERIFY(!QFile::exists(root.path() + kBuildMarkName));
}

// lib a read-only mount: it cannot be moved to Backup, and the message says why.
void tst_ParserBuild::backupThatCannotBeMadeSaysWhy()
{
    TestRoot root;
    QCOMPARE(root.build(), QString());
    const QMap<QString, QByteArray> working = snapshot(root.lib());
    const QByteArray lib = QFile::encodeName(root.lib());
    // The process gets its own mount table, made private so that nothing spreads to the system.
    // Binding lib onto itself turns it into a mount point, which cannot be renamed, and a second
    // call is needed to make a bind mount read-only. A step that is not permitted skips the test.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(lib.constData(), lib.constData(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, lib.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        QSKIP("no mount namespace of our own here");
    Recorder recorder;
    const BuildOutcome outcome = root.build(root.project(), recorder);
    ::umount(lib.constData());
    QCOMPARE(int(outcome.result), int(BuildResult::Failed));
    // The reason is the system's own text for EBUSY, the error for renaming a mount point, so the
    // message must end with the real cause and not just a general sentence.
    QVERIFY2(outcome.message.endsWith(QStringLiteral("をバックアップできませんでした。今のパーザーはそのままです。\n") +
                                      QString::fromLocal8Bit(std::strerror(EBUSY))),
             qPrintable(outcome.message));
    QCOMPARE(snapshot(root.lib()), working);
    // The build stopped before lib had moved, so no mark may be left that would make the next
    // start look for a parser to put back.
    QVERIFY(!QFile::exists(root.path() + kBuildMarkName));
    QVERIFY(root.analysesTheNewWord());
}

void tst_ParserBuild::commandLineBuild_data()
{
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastCaption");
    QTest::addColumn<QString>("said");
    QTest::newRow("built") << false << 0 << "パーザーが完成しました" << "";
    // The broken entry follows the tiny dictionary's lines and the new word.
    const int brokenLine = int(readAll(kRules + QStringLiteral("tiny.dic")).count('\n')) + 2;
    QTest::newRow("a dictionary with a syntax error")
        << true << 1 << "tiny.dicを変換中"
        << QStringLiteral("/tiny.dic:%1: 品詞 名詞-固有名詞 は定義されていません").arg(brokenLine);
}

// A project that names more dictionaries than a build takes is refused, saying so, on the
// command line as in the build form, and nothing is touched.
void tst_ParserBuild::commandLineRefusesMoreThan101Dictionaries()
{
    TestRoot root;
    ProjectFileContent content;
    QString error;
    QVERIFY(readProjectFile(root.lib() + kProjectFileName, content, nullptr, &error));
    // With the tiny.dic already stored this makes 102, one more than a build takes. Equal names
    // count separately, so the same file can be named again and again.
    for (int i = 0; i < 101; ++i)
        content.nodes.append({QStringLiteral("tiny.dic"), 3});
    QVERIFY(writeProjectFile(root.lib() + kProjectFileName, content, &error));
    const QByteArray project = readAll(root.lib() + kProjectFileName);
    const ParserProject read = root.project();
    // The reader empties the list when there are too many, so this flag is what tells the case
    // apart from a project without dictionaries, which is refused with another message.
    QVERIFY(read.tooManyDictionaries);
    QVERIFY(read.dictionaries.isEmpty());
    Recorder recorder;
    const BuildOutcome outcome = root.build(read, recorder);
    QCOMPARE(int(outcome.result), int(BuildResult::Refused));
    QCOMPARE(outcome.message, tooManyDictionariesMessage());

    QProcess program;
    program.start(QStringLiteral(BUILD_PARSER), {root.path()});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("パーザーの作成に使える辞書は 101 までです")), qPrintable(said));
    // No parser was ever built in this root, so lib must still hold the project file and nothing
    // else.
    QCOMPARE(QDir(root.lib()).entryList(QDir::Files), QStringList{kProjectFileName});
    QCOMPARE(readAll(root.lib() + kProjectFileName), project);
    QVERIFY(!QFileInfo::exists(root.backup()));
}

void tst_ParserBuild::commandLineBuild()
{
    QFETCH(bool, broken);
    QFETCH(int, exitCode);
    QFETCH(QString, lastCaption);
    QFETCH(QString, said);
    TestRoot root;
    if (broken) {
        // The file is closed at the end of this block, which writes out the appended entry before
        // the build below reads the dictionary.
        QFile dictionary(root.path() + QStringLiteral("dic/tiny.dic"));
        QVERIFY(dictionary.open(QIODevice::Append));
        dictionary.write(toShiftJis(kBrokenEntry));
    }
    QProcess program;
    program.start(QStringLiteral(BUILD_PARSER), {root.path()});
    QVERIFY(program.waitForFinished(60000));
    const QStringList printed = QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), exitCode);
    // value() gives an empty string for the index -1, so a build that printed nothing fails the
    // comparison and does not end the test program.
    QCOMPARE(printed.value(printed.size() - 1), lastCaption);
    QVERIFY2(error.contains(said), qPrintable(error));
    // This root had no parser before, so a failed build has none to bring back and the analysis
    // must fail too.
    QCOMPARE(root.analysesTheNewWord(), !broken);
}

// Gives the tests an application object without a display, which the timer and the processes need.
// The moc file is included after it because the class with Q_OBJECT is declared in a source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_ParserBuild)
#include "tst_parserbuild.moc"
