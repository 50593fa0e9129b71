// Start-up and shut-down of the main window: restoring, reading and writing Sorvanta.ini.
#include "ScriptedToolkit.h"
#include "TestFolder.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "ui/Translation.h"
#include "common/ShiftJis.h"
#include "documents/DocumentTable.h"
#include "documents/SearchState.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"
#include "settings/SettingsFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QMdiArea>
#include <QTest>

// Checks what a start and a close of the application leave on disk and in the global state. The
// start-up cases lay out files in a TestFolder, run RunStartupSteps alone or a whole frmMain, and
// then look at the files and at Globals::settings(). Settings, document table and current folder
// belong to the whole process, so a start has to reset what came before, and one case checks just
// that. All cases share the message list of m_ui. The last case stands apart: it loads Qt's
// translation and reads button texts.
class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    void withNoSettingsFileRunsOnDefaults();
    void restoresFromTheBackupByMovingIt();
    void restoresFromTheDefaultFileByCopyingIt();
    void backupNameMustMatchExactly();
    void aCopiedApplicationFolderUsesItsOwnRoot();
    void makesAReadOnlySettingsFileWritable();
    void preparesTheGlobalState();
    void mainWindowShowsAndClosingWritesTheSettings();
    void buildCutShortIsPutRightAtStart_data();
    void buildCutShortIsPutRightAtStart();
    void qtTextsSpeakJapanese_data();
    void qtTextsSpeakJapanese();

private:
    ScriptedToolkit m_ui;
};

void tst_Startup::withNoSettingsFileRunsOnDefaults()
{
    TestFolder folder;
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    // The start itself writes no settings file; it appears only with the write below.
    QVERIFY(!folder.exists("Sorvanta.ini"));
    QCOMPARE(Globals::settings().gAnsNum, QStringLiteral("    0"));
    LoadSaveSettings(kSettingsWrite); // the close creates it, with no backup
    QVERIFY(folder.exists("Sorvanta.ini"));
    QVERIFY(!folder.exists("Sorvanta.bak"));
}

void tst_Startup::restoresFromTheBackupByMovingIt()
{
    TestFolder folder;
    // Both sources are present with different paths, so gEnginePath[2] tells which one was used:
    // the backup goes before the default file.
    folder.write("Sorvanta.bak", "[options]\r\nbfpath=/from/bak/\r\n[chasenrc]\r\n");
    folder.write("Sorvanta.ini.def", "[options]\r\nbfpath=/from/def/\r\n[chasenrc]\r\n");
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    QVERIFY(folder.exists("Sorvanta.ini"));
    QVERIFY(!folder.exists("Sorvanta.bak"));
    QCOMPARE(Globals::settings().gEnginePath[2], QStringLiteral("/from/bak/"));
}

void tst_Startup::restoresFromTheDefaultFileByCopyingIt()
{
    TestFolder folder;
    const QByteArray def("[engine]\r\nchasen\r\n[options]\r\nbfpath=/from/def/\r\n[chasenrc]\r\n");
    folder.write("Sorvanta.ini.def", def);
    // A copy that took over the read-only permission could not be written at the close, hence the
    // isWritable check at the end.
    QFile::setPermissions(folder.file("Sorvanta.ini.def"), QFileDevice::ReadOwner);
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    QCOMPARE(folder.read("Sorvanta.ini"), def);
    // Unlike the backup, the default file has to stay, unchanged, for later restores.
    QCOMPARE(folder.read("Sorvanta.ini.def"), def);
    QCOMPARE(Globals::settings().gEnginePath[2], QStringLiteral("/from/def/"));
    QCOMPARE(Globals::settings().gParser, QStringLiteral("chasen"));
    QVERIFY(QFileInfo(folder.file("Sorvanta.ini")).isWritable());
}

void tst_Startup::backupNameMustMatchExactly()
{
    TestFolder folder;
    // Only the case of the first letter differs from the real name. The start must treat this as
    // no backup at all: no settings file appears and the path stays empty.
    folder.write("sorvanta.bak", "[options]\r\nbfpath=/wrong/case/\r\n[chasenrc]\r\n");
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    QVERIFY(!folder.exists("Sorvanta.ini"));
    QCOMPARE(Globals::settings().gEnginePath[2], QString());
}

void tst_Startup::aCopiedApplicationFolderUsesItsOwnRoot()
{
    // The default settings of this build, in another application folder with a root of its own.
    TestFolder folder;
    QFile shipped(QStringLiteral(SHIPPED_DEFAULTS));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    folder.write("Sorvanta.ini.def", shipped.readAll());
    QDir(folder.path()).mkpath("breakfast-root/bin");
    QDir(folder.path()).mkpath("breakfast-root/lib");
    // Empty files are enough here: checkAnalyzerRoot below accepts the root and gives an empty
    // reason.
    folder.write("breakfast-root/bin/cbf", "");
    folder.write("breakfast-root/lib/profile", "");
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    const Settings &s = Globals::settings();
    // The settings hold paths relative to the application folder, such as breakfast-root/, and
    // resolvePath makes them absolute. Entry 0 is the analyzer program and entry 2 its root.
    const QString program = Globals::resolvePath(s.gEnginePath[0]);
    const QString root = Globals::resolvePath(s.gEnginePath[2]);
    QCOMPARE(program, folder.file("breakfast-root/bin/cbf"));
    QCOMPARE(root, folder.file("breakfast-root/"));
    // This case lays out no rules folder; only the resolved name is compared.
    QCOMPARE(Globals::resolvePath(s.gDicDir), folder.file("breakfast-root/rules/"));
    QCOMPARE(checkAnalyzerRoot(root, program).reason, QString());
    // Written back as it was read: still the folder's own after the next start.
    LoadSaveSettings(kSettingsWrite);
    QVERIFY(folder.read("Sorvanta.ini").contains("bfpath=breakfast-root/\r\n"));
}

void tst_Startup::makesAReadOnlySettingsFileWritable()
{
    TestFolder folder;
    folder.write("Sorvanta.ini", "[options]\r\nbfpath=/ro/\r\n[chasenrc]\r\n");
    QFile::setPermissions(folder.file("Sorvanta.ini"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    QVERIFY(QFileInfo(folder.file("Sorvanta.ini")).permissions() & QFileDevice::WriteOwner);
    QCOMPARE(Globals::settings().gEnginePath[2], QStringLiteral("/ro/"));
    // The permission bit alone would not prove much, so a changed value is written and looked for
    // in the file.
    Globals::settings().gEnginePath[2] = QStringLiteral("/changed/");
    LoadSaveSettings(kSettingsWrite);
    // A failed write could also show up as a message to the user, so the list must still be empty.
    QVERIFY(m_ui.messages.isEmpty());
    QVERIFY(folder.read("Sorvanta.ini").contains("bfpath=/changed/\r\n"));
}

void tst_Startup::preparesTheGlobalState()
{
    TestFolder folder;
    // Everything the start has to reset is first given a wrong value: five documents, a search
    // direction of 0, a stale file name and another current folder. Without this the checks could
    // pass on values that were right already.
    gDocs.assign(5, DocState{false, true, false, QStringLiteral("x"), true});
    gSearchDirection = 0;
    Globals::settings().gCSVSet0 = QStringLiteral("stale");
    QDir::setCurrent(QDir::rootPath());
    QString fatal;
    QVERIFY(RunStartupSteps(&fatal));
    // The folder may be reached through a symbolic link while the current path is reported
    // resolved, so the expected path is made canonical.
    QCOMPARE(QDir::currentPath(), QDir(folder.path()).canonicalPath());
    // The document and editor tables must come out equally long, whatever size they had: the five
    // entries set above shrink to two.
    QCOMPARE(gDocs.size(), std::size_t(2));
    QCOMPARE(gEditors.size(), std::size_t(2));
    QVERIFY(gDocs[1].Free);
    QVERIFY(!gDocs[1].TextChanged);
    QVERIFY(gDocs[1].FileName.isEmpty());
    QVERIFY(!AnyDocOpen());
    QCOMPARE(gSearchDirection, qint16(kSearchDown));
    // No settings file was laid out, so the values below are the built-in defaults.
    const Settings &s = Globals::settings();
    QCOMPARE(s.gParser, QStringLiteral("breakfast"));
    QCOMPARE(s.gSepareter, QStringLiteral("**********ここから解析結果"));
    QCOMPARE(s.gCSVSet0, QStringLiteral("csv"));
    QCOMPARE(s.gCSVSet1, QStringLiteral("タブ区切り(9)"));
    QVERIFY(s.gSaveType && s.gAnlydSaveType);
    QVERIFY(s.gDicDir.isEmpty() && s.gEnginePath[0].isEmpty());
}

void tst_Startup::mainWindowShowsAndClosingWritesTheSettings()
{
    TestFolder folder;
    {
        // The inner block ends the window's life before the settings file is read below.
        frmMain main;
        QVERIFY(main.Form_Load());
        QVERIFY(main.isVisible());
        QCOMPARE(main.windowTitle(), QStringLiteral("SORVANTA"));
        QCOMPARE(main.mdiArea()->background().color(), QColor(0xFF, 0xFF, 0x80));
        QCOMPARE(main.frameGeometry().size(), QSize(763, 554)); // the outer size, frame included
        // Without a frame both rectangles would be equal and the size check above would say
        // nothing about the outer size.
        QVERIFY(main.frameGeometry() != main.geometry());
        QCOMPARE(main.frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        QCOMPARE(frmMain::instance(), &main);
        // Changed after loading, so finding it in the file proves that the close wrote the current
        // settings and not just the loaded ones.
        Globals::settings().gCSVSet0 = QStringLiteral("out");
        QVERIFY(main.close());
    }
    QVERIFY(folder.read("Sorvanta.ini").contains("gCSVSet0=out\r\n"));
}

void tst_Startup::buildCutShortIsPutRightAtStart_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("a build's mark: Backup comes back into lib") << true;
    QTest::newRow("no mark: nothing is moved") << false;
}

// The workbench killed during a build: lib holds only the project file, the parser lies in
// Backup, and the build's mark is in the root. The next start puts the parser back and says so.
void tst_Startup::buildCutShortIsPutRightAtStart()
{
    QFETCH(bool, marked);
    TestFolder folder;
    // The trailing slash matters: later lines append lib, Backup and the mark's name directly to
    // root.
    const QString root = folder.file(QStringLiteral("bf/"));
    QStringList laid{QStringLiteral("bf/bin/cbf"), QStringLiteral("bf/lib/Dictionaries.ini")};
    for (const QString &name : parserFileNames())
        laid << QStringLiteral("bf/Backup/") + name;
    folder.lay(laid);
    if (marked)
        QVERIFY(setBuildMark(root, nullptr));
    // arg replaces both places of %1 with root, so the program becomes root followed by bin/cbf.
    // The text is stored as Shift-JIS bytes.
    folder.write("Sorvanta.ini", toShiftJis(QStringLiteral("[options]\r\nbreakfast=%1bin/cbf\r\nbfpath=%1\r\n[chasenrc]\r\n").arg(root)));
    {
        frmMain main;
        QVERIFY(main.Form_Load());
        QCOMPARE(m_ui.messages.size(), marked ? 1 : 0);
        if (marked) {
            QVERIFY2(m_ui.messages[0].text.startsWith(QStringLiteral("前回のパーザーの作成が途中で終わっていました。")),
                     qPrintable(m_ui.messages[0].text));
            QCOMPARE(m_ui.messages[0].icon, ui::Icon::Information);
        }
        // The list outlives this case, and others expect it to be empty.
        m_ui.messages.clear();
    }
    QCOMPARE(holdsWholeParser(root + QStringLiteral("lib")), marked);
    // With the mark, Backup must be gone altogether and not just emptied; without it, the folder
    // stays where it was.
    QCOMPARE(QFileInfo::exists(root + QStringLiteral("Backup")), !marked);
    // The project file was in lib before the parser came back and must survive the move.
    QVERIFY(folder.exists(QStringLiteral("bf/lib/Dictionaries.ini")));
    // The mark must be gone after the repair, or the next start would take the build for a broken
    // one again.
    QVERIFY(!QFileInfo::exists(root + kBuildMarkName));
}

// Qt's standard buttons, as the message boxes and the file dialogs show them.
void tst_Startup::qtTextsSpeakJapanese_data()
{
    QTest::addColumn<bool>("fileDialog"); // the button of the open dialog, else of a button box
    // The button travels as an int, a type Qt Test can store as it is, and is cast back to
    // StandardButton in the test.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << false << int(QDialogButtonBox::Yes) << "はい(&Y)";
    QTest::newRow("No") << false << int(QDialogButtonBox::No) << "いいえ(&N)";
    QTest::newRow("Cancel") << false << int(QDialogButtonBox::Cancel) << "キャンセル";
    QTest::newRow("open dialog, Open") << true << int(QDialogButtonBox::Open) << "開く(&O)";
    QTest::newRow("open dialog, Cancel") << true << int(QDialogButtonBox::Cancel) << "キャンセル";
}

void tst_Startup::qtTextsSpeakJapanese()
{
    QFETCH(bool, fileDialog);
    QFETCH(int, button);
    QFETCH(QString, text);
    QTranslator translator;
    QVERIFY(ui::loadQtTranslation(translator));
    // Must come before the dialog or button box is built, because the standard buttons get their
    // texts when they are created.
    QCoreApplication::installTranslator(&translator);
    const auto standard = QDialogButtonBox::StandardButton(button);
    QString shown;
    if (fileDialog) {
        QFileDialog dialog;
        // A native dialog has no Qt button box inside, so findChild would return null and the call
        // on it would crash.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        shown = dialog.findChild<QDialogButtonBox *>()->button(standard)->text();
    } else {
        QDialogButtonBox box{standard};
        shown = box.button(standard)->text();
    }
    // Taken out before the comparison, because QCOMPARE leaves the function at once when it fails
    // and a line after it would be skipped.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, text);
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
