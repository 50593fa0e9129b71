// chasenrc beside the application folder: the two blocks and the free lines byte for byte,
// the backup, the failures that leave the files as they were, and the Repository command.
#include "ScriptedToolkit.h"
#include "TestFolder.h"
#include "app/frmMain.h"
#include "common/ShiftJis.h"
#include "settings/Globals.h"
#include "settings/ResourceFile.h"

#include <QAction>
#include <QDir>
#include <QTest>

namespace {

// The settings file up to its free block, as the program writes it.
const QByteArray kSettingsHead =
    "[engine]\r\nbreakfast\r\n[project]\r\ndicdir=\r\n[options]\r\nbfpath=\r\n[chasenrc]\r\n";

// A test folder whose "app" folder is the application folder, so that the resource file
// lands in the test folder and nowhere else.
class ResourceFolder : public TestFolder {
public:
    ResourceFolder()
    {
        QDir().mkpath(file(QStringLiteral("app")));
        Globals::setApplicationFolder(file(QStringLiteral("app")));
    }
};

} // namespace

class tst_ResourceFile : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Globals::settings() = Settings::defaults();
        m_ui.messages.clear(); // a failed test leaves its messages behind
    }

    void writesBothBlocksAndTheFreeLines_data();
    void writesBothBlocksAndTheFreeLines();
    void keepsThePreviousFileAsBackup_data();
    void keepsThePreviousFileAsBackup();
    void failureChangesNothingAndIsReported_data();
    void failureChangesNothingAndIsReported();
    void repositoryCommandReportsCompletion();

private:
    ScriptedToolkit m_ui;
};

void tst_ResourceFile::writesBothBlocksAndTheFreeLines_data()
{
    QTest::addColumn<QString>("dicDir");
    QTest::addColumn<QStringList>("chaDic");
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<QByteArray>("expected");
    const QStringList none{{}, {}, {}, {}, {}};
    QTest::newRow("no settings file, nothing set")
        << QString() << none << QByteArray() << toShiftJis(u"(文法ファイル\r\n\t\r\n)\r\n(PATDIC\r\n)\r\n");
    QTest::newRow("only slot 3, settings without the free block")
        << QStringLiteral("/rules/") << QStringList{{}, {}, {}, QStringLiteral("/d/three.dic"), {}}
        << QByteArray("[engine]\r\nbreakfast\r\n[project]\r\ndicdir=\r\n[options]\r\nbfpath=\r\n[x]\r\n")
        << toShiftJis(u"(文法ファイル\r\n\t/rules/\r\n)\r\n(PATDIC\r\n\t/d/three.dic\r\n)\r\n");
    // The free lines go over as the bytes they are: an empty line, a header, a character
    // CP932 codes twice (NEC row 13 and the NEC-selected IBM rows) and a stray byte.
    QTest::newRow("all five slots, free lines")
        << QStringLiteral("/規則/ipadic/")
        << QStringList{QStringLiteral("/辞書/1.dic"), QStringLiteral("2.dic"), QStringLiteral("/辞書/ｶﾅ.dic"),
                       QStringLiteral("/d/4.dic"), QStringLiteral("/d/5.dic")}
        << kSettingsHead + "(\x87\x90 \xED\x40)\r\n\r\n[project]\r\n(\x80)\r\n"
        << toShiftJis(u"(文法ファイル\r\n\t/規則/ipadic/\r\n)\r\n(PATDIC\r\n\t/辞書/1.dic\r\n\t2.dic\r\n"
                      u"\t/辞書/ｶﾅ.dic\r\n\t/d/4.dic\r\n\t/d/5.dic\r\n)\r\n")
               + "(\x87\x90 \xED\x40)\r\n\r\n[project]\r\n(\x80)\r\n";
}

void tst_ResourceFile::writesBothBlocksAndTheFreeLines()
{
    QFETCH(QString, dicDir);
    QFETCH(QStringList, chaDic);
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, expected);
    ResourceFolder folder;
    if (!settings.isEmpty())
        folder.write("app/Sorvanta.ini", settings);
    Settings &s = Globals::settings();
    s.gDicDir = dicDir;
    for (int i = 0; i < 5; ++i)
        s.gChaDic[std::size_t(i)] = chaDic[i];
    s.gChasenrc = QStringList{QStringLiteral("(stale line)")};

    QString error;
    QVERIFY2(WriteResourceFile(&error), qPrintable(error));
    QCOMPARE(folder.read("chasenrc"), expected);
    // The free block in memory is the one on disk now, not what was held before.
    QVERIFY(!s.gChasenrc.contains(QStringLiteral("(stale line)")));
    QCOMPARE(s.gChasenrc.isEmpty(), !settings.startsWith(kSettingsHead));
}

void tst_ResourceFile::keepsThePreviousFileAsBackup_data()
{
    QTest::addColumn<QByteArray>("previous"); // empty: none
    QTest::addColumn<QByteArray>("olderBackup");
    QTest::addColumn<QByteArray>("backupAfter");
    const QByteArray none, old("old\r\n"), older("older\r\n");
    QTest::newRow("no previous file, no backup made") << none << none << none;
    QTest::newRow("the previous file becomes the backup") << old << none << old;
    QTest::newRow("an older backup is replaced") << old << older << old;
    QTest::newRow("a lone older backup is deleted") << none << older << none;
}

void tst_ResourceFile::keepsThePreviousFileAsBackup()
{
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, olderBackup);
    QFETCH(QByteArray, backupAfter);
    ResourceFolder folder;
    if (!previous.isEmpty())
        folder.write("chasenrc", previous);
    if (!olderBackup.isEmpty())
        folder.write("chasenrc.bak", olderBackup);
    QString error;
    QVERIFY2(WriteResourceFile(&error), qPrintable(error));
    QVERIFY(folder.read("chasenrc").startsWith(toShiftJis(u"(文法ファイル\r\n")));
    QCOMPARE(folder.exists("chasenrc.bak"), !backupAfter.isEmpty());
    QCOMPARE(folder.read("chasenrc.bak"), backupAfter);
}

// Each failure stops the command before the completion message; the ones found before the
// old file is moved leave both files as they were.
void tst_ResourceFile::failureChangesNothingAndIsReported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named"); // the path the message names, below the test folder
    QTest::newRow("the settings file cannot be read")
        << QStringLiteral("settings") << QStringLiteral("app/Sorvanta.ini");
    QTest::newRow("a rule path Shift-JIS cannot hold") << QStringLiteral("coding") << QStringLiteral("chasenrc");
    QTest::newRow("the backup cannot be removed") << QStringLiteral("backup") << QStringLiteral("chasenrc.bak");
}

void tst_ResourceFile::failureChangesNothingAndIsReported()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);
    ResourceFolder folder;
    folder.write("chasenrc", "old\r\n");
    if (fault == u"settings")
        folder.lay({QStringLiteral("app/Sorvanta.ini/inside")});
    else if (fault == u"coding")
        Globals::settings().gDicDir = QStringLiteral("/규칙/");
    else
        folder.lay({QStringLiteral("chasenrc.bak/inside")});

    RegisterResourceFile();
    QCOMPARE(m_ui.messages.size(), 1);
    const ui::Message &m = m_ui.messages[0];
    QVERIFY2(m.text.contains(folder.file(named)), qPrintable(m.text));
    QVERIFY(!m.text.contains(QStringLiteral("終了")));
    QCOMPARE(m.icon, ui::Icon::Exclamation);
    QCOMPARE(m.title, QStringLiteral("Sorvanta"));
    QCOMPARE(folder.read("chasenrc"), QByteArray("old\r\n"));
    QCOMPARE(folder.exists("chasenrc.bak"), fault == u"backup");
}

// The menu item is disabled as shipped; its handler writes the file and then says so.
void tst_ResourceFile::repositoryCommandReportsCompletion()
{
    ResourceFolder folder;
    Globals::settings().gChaDic[0] = QStringLiteral("/d/a.dic");
    frmMain main;
    QVERIFY(!main.mnuRepositoryItem[2]->isEnabled());
    main.mnuRepositoryItem_Click(2);
    QCOMPARE(folder.read("chasenrc"),
             toShiftJis(u"(文法ファイル\r\n\t\r\n)\r\n(PATDIC\r\n\t/d/a.dic\r\n)\r\n"));
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].text, QStringLiteral("リソースファイル登録 終了"));
    QCOMPARE(m_ui.messages[0].icon, ui::Icon::Information);
    QCOMPARE(m_ui.messages[0].buttons, ui::Buttons::OK);
    QCOMPARE(m_ui.messages[0].title, QStringLiteral("Sorvanta"));
}

QTEST_MAIN(tst_ResourceFile)
#include "tst_resourcefile.moc"
