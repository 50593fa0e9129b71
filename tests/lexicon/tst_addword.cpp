// "辞書に登録…" through the widgets, on an analyzer root of the test's own with the real tools
// and the tiny rule set: the list's context menu on a row, the form's proposal, each bad
// input refused with nothing on disk changed, and the loop: a word the parser splits added,
// the parser rebuilt and the window's text analysed again; a build that fails leaves the
// previous parser and the list as they were.
#include "ResultRows.h"
#include "Workbench.h"
#include "build/ParserBuild.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "documents/ResultListMenu.h"
#include "lexicon/UserDictionary.h"
#include "lexicon/frmAddWord.h"
#include "project/ProjectFile.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sched.h>
#include <sys/mount.h>

namespace {

// BREAKFAST_BIN and BREAKFAST_DATA must be string literals defined by the build, since the second
// is joined to "/tiny/" as an adjacent literal. kTiny keeps its closing slash because file names
// are appended to it directly.
const QString kBin = QStringLiteral(BREAKFAST_BIN);
const QString kTiny = QStringLiteral(BREAKFAST_DATA "/tiny/");
const QStringList kTools{"cbf", "nkcmplc2", "nkrc2pct", "nkpct2sm", "nkrp2pos", "nkj2tsv", "nktxt2bn", "srtbnr", "trcrtid", "nkrc2prf"};
const QString kSentence = QStringLiteral("朝食です。");

// Every plain file below a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The keys are bare file names and subfolders are not entered. Comparing two snapshots shows a
    // file added, removed or changed at the top level, but nothing one level down.
    QMap<QString, QByteArray> files;
    QByteArray bytes;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        readFileBytes(f.absoluteFilePath(), bytes, nullptr);
        files.insert(f.fileName(), bytes);
    }
    return files;
}

} // namespace

// Each test works on a fresh Workbench whose root init() fills with the tools, a project file and
// a parser really built from them. The tests then act as the user does: open the list's menu on a
// row, trigger its first action, type into the form and click cmdOK. Dialog answers are laid out
// beforehand in m_wb->ui.files and m_wb->ui.answers, and what the window said is read back from
// m_wb->ui.messages and m_wb->ui.dialogs. Both have to be set before the click that needs them.
class tst_AddWord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuOnARowProposesIt_data();
    void menuOnARowProposesIt();
    void badInputIsRefusedAndNothingChanges_data();
    void badInputIsRefusedAndNothingChanges();
    void addedWordIsOneMorphemeAfterTheRebuild();
    void failingBuildKeepsThePreviousParser();
    void okAgainAfterTheProjectFailedAddsTheWordOnce();

private:
    // Ends with a slash, unlike userFolder(), and callers append relative paths to it as they are.
    // Both helpers use m_wb, so they work only between init() and cleanup().
    QString root() const { return m_wb->folder.file(QStringLiteral("bf/")); }
    QString userFolder() const { return m_wb->folder.file(QStringLiteral("words")); }
    // The form for the row of the window's list that starts with `start`.
    frmAddWord *formFor(frmEditor1 *w, const QString &start);

    QTemporaryDir m_dataHome; // the desktop trash of the tests
    // Made anew in init() and deleted in cleanup(), so no root, setting file or queued answer is
    // carried from one data row to the next.
    Workbench *m_wb = nullptr;
};

void tst_AddWord::initTestCase()
{
    // The desktop trash lies below XDG_DATA_HOME, so this has to be set before the first test can
    // move anything there. Otherwise the files would land in the trash of whoever runs the tests.
    qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
}

// Qt Test calls this before each data row, not just once per function, so each row starts from a
// newly built parser.
void tst_AddWord::init()
{
    m_wb = new Workbench;
    // The folders have to exist before the copies below, because QFile::copy does not create the
    // folder of its target.
    m_wb->folder.lay({QStringLiteral("bf/lib/"), QStringLiteral("bf/bin/"), QStringLiteral("bf/dic/"), QStringLiteral("words/")});
    for (const QString &tool : kTools)
        QVERIFY(QFile::copy(QDir(kBin).filePath(tool), root() + QStringLiteral("bin/") + tool));
    QVERIFY(QFile::copy(kTiny + QStringLiteral("tiny.dic"), root() + QStringLiteral("dic/tiny.dic")));
    ProjectFileContent project;
    project.date = QStringLiteral("2026/12/21");
    project.ruleSource = kTiny;
    // The rule files are named where they lie in the test data. Only the dictionary is copied, so
    // that it belongs to the root and the project can name it there.
    project.ruleFiles = {kTiny + "chasenrc", kTiny + "chasen.grammar", kTiny + "chasen.connect", kTiny + "chasen.ctypes",
                         kTiny + "chasen.cforms"};
    // The number is the depth in the tree: the dictionary root at 1, a folder at 2, a file of that
    // folder at 3.
    project.nodes = {{QStringLiteral("辞書ファイル"), 1}, {root() + QStringLiteral("dic"), 2}, {QStringLiteral("tiny.dic"), 3}};
    QVERIFY(writeProjectFile(root() + QStringLiteral("lib/") + kProjectFileName, project, nullptr));
    Workbench::useRoot(root());
    BuildObserver quiet;
    // The project is read back from the file just written, so that file must be in place first.
    // Without this build there would be no parser to analyse the sentences, and none for a later
    // build to replace.
    const BuildOutcome built = runParserBuild(root(), readParserProject(root() + QStringLiteral("lib/") + kProjectFileName),
                                              kDefaultCategory0, kDefaultCategory1, quiet, {});
    QVERIFY2(built.result == BuildResult::Built, qPrintable(built.message));
}

void tst_AddWord::cleanup()
{
    // Refused input leaves its form open. It is closed while the workbench still exists, so that
    // the next row does not find it through openForm().
    if (frmAddWord *form = frmAddWord::openForm())
        form->close();
    closeDeferred();
    delete m_wb;
    m_wb = nullptr;
}

// Takes the user's way to the form. It returns null when no row starts with the text or no menu
// opens, so callers verify the result before using it. Starts such as "朝 " end in a blank so that
// a row for 朝食 does not match.
frmAddWord *tst_AddWord::formFor(frmEditor1 *w, const QString &start)
{
    const int row = rowStarting(*w->ListItems, start);
    if (row < 0)
        return nullptr;
    QMenu *menu = openListMenu(w, row);
    if (!menu)
        return nullptr;
    // menuOnARowProposesIt checks that the first action is the one for adding a word. A disabled
    // action does nothing when triggered, and the result is then whatever form is open, or null.
    menu->actions().constFirst()->trigger();
    menu->close();
    closeDeferred();
    return frmAddWord::openForm();
}

void tst_AddWord::menuOnARowProposesIt_data()
{
    QTest::addColumn<QString>("row"); // the start of the row; empty: below the rows
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<QStringList>("form"); // headword, reading, pronunciation, part of speech, type, cost; empty: disabled

    QTest::newRow("right click on a noun") << "天気 " << false << QStringList{"天気", "テンキ", "テンキ", "名詞-一般", "", "100"};
    QTest::newRow("menu key on a verb in 連用タ接続")
        << "書い " << true << QStringList{"書く", "カク", "カク", "動詞-自立", "五段・カ行", "200"};
    QTest::newRow("right click on an unknown word")
        << "ソルヴァンタ " << false << QStringList{"ソルヴァンタ", "ソルヴァンタ", "", "名詞-一般", "", "100"};
    QTest::newRow("right click on an unknown katakana word with a long vowel mark")
        << "ソルヴァーンタ " << false << QStringList{"ソルヴァーンタ", "ソルヴァーンタ", "", "名詞-一般", "", "100"};
    QTest::newRow("right click on the cost line") << "accumulated cost" << false << QStringList();
    QTest::newRow("right click below the rows") << "" << false << QStringList();
}

void tst_AddWord::menuOnARowProposesIt()
{
    QFETCH(QString, row);
    QFETCH(bool, keyboard);
    QFETCH(QStringList, form);

    // One text serves all rows of data: it holds the noun, the verb form and both unknown words
    // that they look up.
    frmEditor1 *w = m_wb->analysed(QStringLiteral("今日は天気です。手紙を書いた。ソルヴァンタ\nソルヴァーンタ"));
    // A row of -1 means the click falls below the rows. rowStarting() also gives a negative number
    // for a row it cannot find, so the next check tells the intended case from a failed search.
    const int at = row.isEmpty() ? -1 : rowStarting(*w->ListItems, row);
    QVERIFY2(row.isEmpty() || at >= 0, qPrintable(rowsOf(*w->ListItems).join(u'\n')));
    QMenu *menu = openListMenu(w, at, keyboard);
    QVERIFY(menu);
    // value(0) gives null for an empty menu, where constFirst() would be undefined, so the check
    // after it can report the failure.
    QAction *add = menu->actions().value(0);
    QVERIFY(add);
    QCOMPARE(add->text(), QStringLiteral("辞書に登録…"));
    QCOMPARE(add->isEnabled(), !form.isEmpty());
    if (form.isEmpty())
        return;
    add->trigger();
    menu->close();
    closeDeferred();
    frmAddWord *f = frmAddWord::openForm();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    // The extra parentheses are needed because the preprocessor would otherwise take the commas
    // inside the braces as separators of macro arguments.
    QCOMPARE((QStringList{f->txtHeadword->text(), f->txtReading->text(), f->txtPron->text(), f->cmbPos->currentText(),
                          f->cmbType->currentText(), f->txtCost->text()}),
             form);
    // Type and form can be chosen only for a word that conjugates: 書く comes with 五段・カ行 and has
    // both enabled, while 天気 has an empty type and both disabled.
    QCOMPARE(f->cmbType->isEnabled(), !form[4].isEmpty());
    QCOMPARE(f->cmbForm->isEnabled(), !form[4].isEmpty());
    QCOMPARE(f->lblCostDefault->text(), QStringLiteral("（既定値 %1）").arg(form[5]));
    QVERIFY(m_wb->ui.messages.isEmpty());
}

void tst_AddWord::badInputIsRefusedAndNothingChanges_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("userDic"); // "folder": user.dic stands there as a folder
    QTest::addColumn<QString>("message"); // how it starts; empty: no message (the folder choice cancelled)

    QTest::newRow("empty headword") << "" << "チョウショク" << "100" << "" << "見出し語を入力してください。";
    QTest::newRow("empty reading") << "朝食" << "" << "100" << "" << "読みを入力してください。";
    // This character lies outside the basic plane and takes two UTF-16 units, yet the message must
    // name it as one character with one code point.
    QTest::newRow("headword outside Shift-JIS")
        << "𠮷食" << "ヨシショク" << "100" << "" << "見出し語の「𠮷」(U+20BB7) は Shift-JIS にない文字です。";
    QTest::newRow("cost above the bound") << "朝食" << "チョウショク" << "70000" << ""
                                          << "コストは 0 から 65535 までの整数で入力してください。";
    QTest::newRow("cost not a number") << "朝食" << "チョウショク" << "百" << ""
                                       << "コストは 0 から 65535 までの整数で入力してください。";
    QTest::newRow("user dictionary that cannot be written")
        << "朝食" << "チョウショク" << "100" << "folder" << "ユーザー辞書に登録できませんでした。\r\n" + QStringLiteral("%1");
    QTest::newRow("no folder chosen") << "朝食" << "チョウショク" << "100" << "cancel" << "";
    QTest::newRow("a build of another process holds the root")
        << "朝食" << "チョウショク" << "100" << "build" << "%3 ではパーザーの作成が進んでいます。";
    QTest::newRow("a folder inside the analyzer's lib, which every build moves")
        << "朝食" << "チョウショク" << "100" << "in lib" << "%2\r\nこのフォルダーは解析プログラムの lib フォルダーの中にあり";
}

void tst_AddWord::badInputIsRefusedAndNothingChanges()
{
    QFETCH(QString, headword);
    QFETCH(QString, reading);
    QFETCH(QString, cost);
    QFETCH(QString, userDic);
    QFETCH(QString, message);

    // A folder cannot be opened for writing as a file even by root, so the failure does not depend
    // on who runs the test.
    if (userDic == QLatin1String("folder"))
        QVERIFY(QDir(userFolder()).mkdir(kUserDictionaryName));
    const QString inLib = root() + QStringLiteral("lib/words");
    if (userDic == QLatin1String("in lib"))
        QVERIFY(QDir().mkpath(inLib));
    // arg() replaces the lowest-numbered marker it finds, whichever that is. Without this
    // condition it would put the dictionary's path in place of the %2 or %3 of another row, which
    // is why those go through replace().
    if (message.contains(QLatin1String("%1")))
        message = message.arg(userDictionaryPath(userFolder()));
    if (message.contains(QLatin1String("%2")))
        message.replace(QLatin1String("%2"), inLib);
    message.replace(QLatin1String("%3"), root());
    // Declared at function level so that a lock taken below is still held during the click and the
    // checks. It stays empty in the other rows.
    std::optional<RootLock> build;
    frmEditor1 *w = m_wb->analysed(kSentence);
    frmAddWord *f = formFor(w, QStringLiteral("朝 "));
    QVERIFY(f);
    typeInto(f->txtHeadword, headword);
    typeInto(f->txtReading, reading);
    typeInto(f->txtCost, cost);
    // Taken after the analysis and the opening of the form, so that only what the click on cmdOK
    // changes can make a difference.
    const QMap<QString, QByteArray> lib = snapshot(root() + QStringLiteral("lib"));
    const QMap<QString, QByteArray> app = snapshot(m_wb->folder.path());
    // With "cancel" no folder is queued, which is how the choice of a folder comes back without
    // one.
    if (userDic != QLatin1String("cancel"))
        m_wb->ui.files = QStringList{userDic == QLatin1String("in lib") ? inLib : userFolder()};
    m_wb->ui.messages.clear();
    // The test itself takes the lock here, in the part of the other process. It does so only after
    // the sentence has been analysed and the form filled.
    if (userDic == QLatin1String("build"))
        QVERIFY(build.emplace(root(), RootLock::Kind::Exclusive).held());
    f->cmdOK->click();
    closeDeferred();

    QCOMPARE(m_wb->ui.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(m_wb->ui.messages.constFirst().text.startsWith(message), qPrintable(m_wb->ui.messages.constFirst().text));
    QCOMPARE(frmAddWord::openForm(), f); // the form stays, to be corrected
    // isFile() rather than exists(), because in the "folder" row something named user.dic does
    // stand there. The next line is needed as well, since the snapshot of lib does not look into
    // lib/words.
    QVERIFY(!QFileInfo(userDictionaryPath(userFolder())).isFile());
    QVERIFY(!QFileInfo(userDictionaryPath(inLib)).exists());
    QCOMPARE(snapshot(root() + QStringLiteral("lib")), lib);
    QCOMPARE(snapshot(m_wb->folder.path()), app); // Sorvanta.ini has not gained the folder
    QVERIFY(Globals::settings().gUserDictionaryFolder.isEmpty());
}

void tst_AddWord::addedWordIsOneMorphemeAfterTheRebuild()
{
    frmEditor1 *w = m_wb->analysed(kSentence);
    // The tiny dictionary lacks the word: the parser splits it into two unknown characters.
    QVERIFY2(rowStarting(*w->ListItems, QStringLiteral("朝 未定義")) >= 0 &&
                 rowStarting(*w->ListItems, QStringLiteral("食 未定義")) >= 0,
             qPrintable(rowsOf(*w->ListItems).join(u'\n')));
    frmAddWord *f = formFor(w, QStringLiteral("朝 "));
    QVERIFY(f);
    QCOMPARE(f->txtHeadword->text(), QStringLiteral("朝"));
    // The part of speech and the cost are left as proposed, which is where (名詞 一般) and the 100 in
    // the entry checked below come from.
    QCOMPARE(f->cmbPos->currentText(), QStringLiteral("名詞-一般"));
    typeInto(f->txtHeadword, QStringLiteral("朝食"));
    typeInto(f->txtReading, QStringLiteral("チョウショク"));
    typeInto(f->txtPron, QStringLiteral("チョーショク"));
    // The folder answers the file dialog and Yes answers the question about rebuilding. That
    // question has to be the only message, so a build that succeeds adds none.
    m_wb->ui.files = QStringList{userFolder()};
    m_wb->ui.answers = {ui::Answer::Yes};
    f->cmdOK->click();
    closeDeferred();

    QCOMPARE(m_wb->ui.dialogs.size(), 1);
    QCOMPARE(m_wb->ui.dialogs.constFirst().mode, ui::FileDialogMode::Folder);
    QCOMPARE(m_wb->ui.messageTexts(), QStringList{QStringLiteral("辞書に登録しました。今すぐパーザーを作り直しますか？")});
    QVERIFY(!frmAddWord::openForm());
    QByteArray dic;
    QVERIFY(readFileBytes(userDictionaryPath(userFolder()), dic, nullptr));
    QCOMPARE(fromShiftJis(dic),
             QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) (発音 チョーショク) )\r\n"));
    QCOMPARE(Globals::settings().gUserDictionaryFolder, userFolder());
    // The line breaks on both sides make sure the setting is a whole line, with nothing after the
    // folder's name.
    QVERIFY(fromShiftJis(m_wb->folder.read(QStringLiteral("Sorvanta.ini")))
                .contains(QStringLiteral("\r\ngUserDictionaryFolder=") + userFolder() + QStringLiteral("\r\n")));
    const ParserProject project = readParserProject(root() + QStringLiteral("lib/") + kProjectFileName);
    // The pair holds the file name first and the folder second.
    QCOMPARE(project.dictionaries.count({kUserDictionaryName, userFolder()}), 1);
    QVERIFY(QFileInfo::exists(root() + QStringLiteral("Backup/profile")));

    // The window's own list, analysed again by the new parser.
    QCOMPARE(rowsOf(*w->ListItems).mid(1),
             (QStringList{QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク"),
                          QStringLiteral("です (助動詞:特殊・デス:基本形) デス です デス"),
                          QStringLiteral("。 (記号-句点) 。 。 。")}));

    // A second word goes into the same dictionary, and the project names it still once.
    frmAddWord *again = formFor(w, QStringLiteral("です "));
    QVERIFY(again);
    again->cmdOK->click();
    closeDeferred();
    QCOMPARE(m_wb->ui.dialogs.size(), 1); // the folder is not asked for again
    QVERIFY(readFileBytes(userDictionaryPath(userFolder()), dic, nullptr));
    // Each entry ends with one CR LF, so two of them mean two entries.
    QCOMPARE(fromShiftJis(dic).count(QStringLiteral("\r\n")), 2);
    QCOMPARE(readParserProject(root() + QStringLiteral("lib/") + kProjectFileName).dictionaries.count({kUserDictionaryName, userFolder()}),
             1);
}

void tst_AddWord::failingBuildKeepsThePreviousParser()
{
    frmEditor1 *w = m_wb->analysed(kSentence);
    const QStringList before = rowsOf(*w->ListItems);
    const QString tool = root() + QStringLiteral("bin/nktxt2bn");
    QFile::remove(tool);
    // The script takes the place of one build tool: it writes a message to standard error and ends
    // with exit code 1. The message has to turn up in what the window tells the user.
    m_wb->folder.write(QStringLiteral("bf/bin/nktxt2bn"), "#!/bin/sh\necho 'nktxt2bn: sym: 記号表ではありません' >&2\nexit 1\n");
    // Without the execute permission the script could not be started, and the build would fail
    // without the message looked for below.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    const QMap<QString, QByteArray> parser = snapshot(root() + QStringLiteral("lib"));

    frmAddWord *f = formFor(w, QStringLiteral("朝 "));
    QVERIFY(f);
    typeInto(f->txtHeadword, QStringLiteral("朝食"));
    typeInto(f->txtReading, QStringLiteral("チョウショク"));
    m_wb->ui.files = QStringList{userFolder()};
    m_wb->ui.answers = {ui::Answer::Yes};
    f->cmdOK->click();
    closeDeferred();

    const QStringList texts = m_wb->ui.messageTexts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[1].contains(QStringLiteral("nktxt2bn: sym: 記号表ではありません")), qPrintable(texts[1]));
    // The previous parser is back in lib, with the project naming the new dictionary.
    QMap<QString, QByteArray> now = snapshot(root() + QStringLiteral("lib"));
    QMap<QString, QByteArray> then = parser;
    // take() removes the project file from both maps while comparing it: it must differ, since it
    // now names user.dic. Everything left except parser.verified must be equal byte for byte.
    QVERIFY(now.take(kProjectFileName) != then.take(kProjectFileName));
    now.remove(QStringLiteral("parser.verified"));
    then.remove(QStringLiteral("parser.verified"));
    // Comparing the names first catches files added or lost. The loop then compares contents one
    // by one so that a failure names the file.
    QCOMPARE(now.keys(), then.keys());
    for (const QString &name : then.keys())
        QVERIFY2(now[name] == then[name], qPrintable(name));
    QCOMPARE(rowsOf(*w->ListItems), before);
    QVERIFY(QFileInfo(userDictionaryPath(userFolder())).isFile()); // the word stays, for the next build
}

// The word is in user.dic but the project could not be written (lib read-only, here a
// read-only bind mount in a mount namespace of the test's own); OK again once lib can be
// written adds the dictionary to the project, and the word stays in user.dic once.
void tst_AddWord::okAgainAfterTheProjectFailedAddsTheWordOnce()
{
    frmEditor1 *w = m_wb->analysed(kSentence);
    frmAddWord *f = formFor(w, QStringLiteral("朝 "));
    QVERIFY(f);
    typeInto(f->txtHeadword, QStringLiteral("朝食"));
    typeInto(f->txtReading, QStringLiteral("チョウショク"));
    m_wb->ui.files = QStringList{userFolder()};

    const QByteArray lib = QFile::encodeName(root() + QStringLiteral("lib"));
    // Static, so the process leaves its mount namespace only once. Making all mounts private is
    // needed because shared ones would still pass the mounts below on to the rest of the system.
    // Without the privilege for this the test is skipped.
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Binding lib onto itself turns it into a mount point of its own, which can then be made
    // read-only without touching the rest of the root.
    if (!ownNamespace || ::mount(lib.constData(), lib.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("no mount namespace of our own here");
    // A first bind mount ignores the read-only flag, so a second call has to remount it. If that
    // fails, the bind is undone before the skip, since a mount point cannot be deleted with the
    // root.
    if (::mount(nullptr, lib.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        ::umount(lib.constData());
        QSKIP("no read-only bind mount here");
    }
    // user.dic lies in words/, outside the read-only lib, so the word is written and only the
    // project fails. The unmount comes before the checks because a failing check returns at once
    // and would leave the mount behind.
    f->cmdOK->click();
    closeDeferred();
    ::umount(lib.constData());
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.startsWith(QStringLiteral("辞書には登録しましたが、プロジェクトに加えられませんでした。")),
             qPrintable(m_wb->ui.messages[0].text));
    QCOMPARE(frmAddWord::openForm(), f);

    m_wb->ui.messages.clear();
    // No keeps the second click from starting a build, so the test looks only at the dictionary
    // and the project.
    m_wb->ui.answers = {ui::Answer::No};
    f->cmdOK->click();
    closeDeferred();
    QCOMPARE(m_wb->ui.messageTexts(), QStringList{QStringLiteral("辞書に登録しました。今すぐパーザーを作り直しますか？")});
    QByteArray dic;
    QVERIFY(readFileBytes(userDictionaryPath(userFolder()), dic, nullptr));
    // One entry after two clicks. It has no 発音 part because the pronunciation was left empty.
    QCOMPARE(fromShiftJis(dic), QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) )\r\n"));
    const ParserProject project = readParserProject(root() + QStringLiteral("lib/") + kProjectFileName);
    QCOMPARE(project.dictionaries.count({kUserDictionaryName, userFolder()}), 1);
}

// Widgets need a QApplication, which this macro creates. The .moc file has to be included after
// the class, because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_AddWord)
#include "tst_addword.moc"
