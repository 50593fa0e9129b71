// Sorvanta.ini: the reader's rules and quirks, the writer's fixed order, the backup.
#include "ScriptedToolkit.h"
#include "TestFolder.h"
#include "common/ShiftJis.h"
#include "settings/Globals.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <unistd.h>

namespace {

// The file a mode-2 write of the defaults produces, byte for byte.
QByteArray defaultsFile()
{
    // The block ends with the [chasenrc] header, so a test adds free lines simply by appending
    // bytes to this result. Empty dictionary slots and the default user dictionary folder have no
    // line here, and gAnsNum keeps its four leading blanks.
    return toShiftJis(u"[engine]\r\nbreakfast\r\n[project]\r\ndicdir=\r\n[options]\r\nbreakfast=\r\nxxxxxxxxx=\r\n"
                      u"bfpath=\r\noptions1=\r\noptions2=\r\nformat=\r\noption-j=\r\noption-r=\r\nresource=\r\n"
                      u"gSaveType=True\r\ngSepareter=**********ここから解析結果\r\ngAnlydSaveType=True\r\n"
                      u"gCSVSet0=csv\r\ngCSVSet1=タブ区切り(9)\r\ngAnsNum=    0\r\n[chasenrc]\r\n");
}

// Lets a data row name the setting it checks and compares it as text; booleans go through
// BoolToText, so a row expects "True" or "False". Some names are keys of the file ("bfpath" is
// gEnginePath[2]), others are members; the digit in gChaDic2 is the zero-based slot, which the
// file calls chadic3.
QString fieldValue(const Settings &s, const QString &field)
{
    // The lambdas hold s by reference, so the map is built anew for each call and must not outlive
    // it.
    const std::map<QString, std::function<QString()>> fields{
        {"gParser", [&] { return s.gParser; }},
        {"gDicDir", [&] { return s.gDicDir; }},
        {"gChaDic2", [&] { return s.gChaDic[2]; }},
        {"gChaDic0", [&] { return s.gChaDic[0]; }},
        {"breakfast", [&] { return s.gEnginePath[0]; }},
        {"bfpath", [&] { return s.gEnginePath[2]; }},
        {"format", [&] { return s.gFormat; }},
        {"gSaveType", [&] { return BoolToText(s.gSaveType); }},
        {"gSepareter", [&] { return s.gSepareter; }},
        {"gCSVSet0", [&] { return s.gCSVSet0; }},
        {"gAnsNum", [&] { return s.gAnsNum; }},
    };
    // at() throws for a name the map lacks, so a misspelt field in a row fails the test instead of
    // comparing an empty string.
    return fields.at(field)();
}

} // namespace

// The tests share two pieces of state, the global settings and the message list in m_ui, and
// init() resets both. Tests that go to disk create their TestFolder before calling
// LoadSaveSettings or LoadResourceSection, because Sorvanta.ini is looked for there.
class tst_SettingsFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // settings left by the one before.
    void init()
    {
        Globals::settings() = Settings::defaults();
        m_ui.messages.clear(); // a failed test leaves its messages behind
    }

    void writeThenReadRestoresEveryField();
    void writesTheDefaultsInFixedOrder();
    void writeKeepsThePreviousFileAsBackup();
    void chaDicSurvivesStartsAndWrites_data();
    void chaDicSurvivesStartsAndWrites();
    void writeStopsWhenTheFileCannotBeRead_data();
    void writeStopsWhenTheFileCannotBeRead();
    void freeLinesSurviveStartsAndWrites_data();
    void freeLinesSurviveStartsAndWrites();
    void writeRefusesWhatShiftJisCannotHold();
    void readingRules_data();
    void readingRules();
    void readFailuresAreShownTitledSorvanta();
    void textToBool_data();
    void textToBool();
    void resourceSection_data();
    void resourceSection();
    void otherModesDoNothing();

private:
    // Lives as long as the test object, not one test, so messages pile up across calls; a test
    // that expects a count after an earlier message has to clear the list first.
    ScriptedToolkit m_ui;
};

void tst_SettingsFile::writeThenReadRestoresEveryField()
{
    TestFolder folder;
    // A reference to the global object: assigning to s, even a whole Settings value, changes what
    // LoadSaveSettings works on.
    Settings &s = Globals::settings();
    s.gParser = QStringLiteral("chasen");
    s.gDicDir = QStringLiteral("/home/言語/rules/");
    s.gChaDic = {QStringLiteral("a.dic"), {}, {}, QStringLiteral("/辞書/d.dic"), {}};
    s.gEnginePath = {QStringLiteral("/opt/bf/bin/cbf"), QStringLiteral("/opt/other"), QStringLiteral("/opt/bf/")};
    s.gOptions = {QStringLiteral("-b"), QStringLiteral("-F"), QStringLiteral("-j"), QStringLiteral("-r")};
    // The doubled backslashes put a backslash and a letter into the value, not a tab or line
    // break, so the format stays on one line of the file. It also holds an equals sign, which must
    // not cut the value short.
    s.gFormat = QStringLiteral("%m\\t%y=%P-\\n");
    s.gResource = QStringLiteral("/opt/bf/rc");
    s.gAnsNum = QStringLiteral("    3");
    s.gSaveType = false;
    s.gSepareter = QStringLiteral("== 結果 ==");
    s.gAnlydSaveType = false;
    s.gCSVSet0 = QStringLiteral("tsv");
    s.gCSVSet1 = QStringLiteral("ｶﾝﾏ区切り(,)");
    s.gUserDictionaryFolder = QStringLiteral("/home/言語/ユーザー辞書");
    // This has to be a copy, since s is reset and read into below.
    const Settings written = s;
    LoadSaveSettings(kSettingsWrite);
    QVERIFY(m_ui.messages.isEmpty());

    // Back to the defaults before reading, so a setting that the writer or the reader dropped
    // would show its default and fail its comparison.
    s = Settings::defaults();
    // Slot 4 was empty when the file was written. The marker tells a slot the reader left alone
    // from one it cleared, which an empty string could not.
    s.gChaDic[4] = QStringLiteral("kept.dic");
    LoadSaveSettings(kSettingsRead);
    QVERIFY(m_ui.messages.isEmpty());
    QCOMPARE(s.gParser, written.gParser);
    QCOMPARE(s.gDicDir, written.gDicDir);
    QCOMPARE(s.gEnginePath, written.gEnginePath);
    QCOMPARE(s.gOptions, written.gOptions);
    QCOMPARE(s.gFormat, written.gFormat);
    QCOMPARE(s.gResource, written.gResource);
    QCOMPARE(s.gAnsNum, written.gAnsNum);
    QCOMPARE(s.gSaveType, written.gSaveType);
    QCOMPARE(s.gSepareter, written.gSepareter);
    QCOMPARE(s.gAnlydSaveType, written.gAnlydSaveType);
    QCOMPARE(s.gCSVSet0, written.gCSVSet0);
    QCOMPARE(s.gCSVSet1, written.gCSVSet1);
    QCOMPARE(s.gUserDictionaryFolder, written.gUserDictionaryFolder);
    // An empty slot writes no line, so the reader leaves that slot as it was.
    QCOMPARE(s.gChaDic, (std::array<QString, 5>{QStringLiteral("a.dic"), {}, {}, QStringLiteral("/辞書/d.dic"),
                                                  QStringLiteral("kept.dic")}));
}

// With no settings file in the folder the write still goes through: a missing file is not a
// failure, and there is nothing to back up.
void tst_SettingsFile::writesTheDefaultsInFixedOrder()
{
    TestFolder folder;
    LoadSaveSettings(kSettingsWrite);
    QCOMPARE(folder.read("Sorvanta.ini"), defaultsFile());
    QVERIFY(!folder.exists("Sorvanta.bak"));
}

void tst_SettingsFile::writeKeepsThePreviousFileAsBackup()
{
    TestFolder folder;
    // defaultsFile() ends with the [chasenrc] header, so the empty line, the bracketed line and
    // "kept" all belong to the free block.
    const QByteArray previous = defaultsFile() + toShiftJis(u"\r\n[見出し]\r\nkept\r\n");
    folder.write("Sorvanta.ini", previous);
    // An older backup must be replaced by the previous file, not kept and not added to.
    folder.write("Sorvanta.bak", "stale");
    // One changed setting makes the new file differ from the backup, so the checks can tell which
    // content went where.
    Globals::settings().gCSVSet0 = QStringLiteral("res");
    LoadSaveSettings(kSettingsWrite);
    QCOMPARE(folder.read("Sorvanta.bak"), previous);
    const QByteArray now = folder.read("Sorvanta.ini");
    QVERIFY(now.contains("gCSVSet0=res\r\n"));
    // The free lines of [chasenrc], empty and bracketed ones too, are carried through.
    QVERIFY(now.endsWith(toShiftJis(u"[chasenrc]\r\n\r\n[見出し]\r\nkept\r\n")));
}

// The character 𠮷 lies outside the Shift-JIS repertoire. The write must find this out before it
// moves or replaces anything: the old file keeps its bytes, no backup appears, and the message
// shows the character that could not be coded.
void tst_SettingsFile::writeRefusesWhatShiftJisCannotHold()
{
    TestFolder folder;
    folder.write("Sorvanta.ini", defaultsFile());
    Globals::settings().gDicDir = QStringLiteral("/home/𠮷/");
    LoadSaveSettings(kSettingsWrite);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].title, QStringLiteral("Sorvanta"));
    QVERIFY(m_ui.messages[0].text.contains(QStringLiteral("𠮷")));
    QCOMPARE(folder.read("Sorvanta.ini"), defaultsFile());
    QVERIFY(!folder.exists("Sorvanta.bak"));
    m_ui.messages.clear();
}

// The dictionary slots are written as chadic lines right after the dicdir line and read back
// unchanged however often the workbench starts and writes.
void tst_SettingsFile::chaDicSurvivesStartsAndWrites_data()
{
    QTest::addColumn<QStringList>("dictionaries");
    // The exact bytes expected between the dicdir line and the [options] header. Slots count from
    // 0 and keys from 1, so the third entry is written as chadic3, and empty slots are skipped
    // without renumbering the others.
    QTest::addColumn<QByteArray>("projectLines");
    QTest::newRow("all five") << QStringList{"/d/1.dic", "/d/2.dic", "/d/3.dic", "/d/4.dic", "/d/5.dic"}
                              << QByteArray("chadic1=/d/1.dic\r\nchadic2=/d/2.dic\r\nchadic3=/d/3.dic\r\n"
                                            "chadic4=/d/4.dic\r\nchadic5=/d/5.dic\r\n");
    QTest::newRow("only the third") << QStringList{"", "", "/d/3.dic", "", ""}
                                    << QByteArray("chadic3=/d/3.dic\r\n");
    // The last path contains a blank and an equals sign, which have to come back as part of the
    // value.
    QTest::newRow("Shift-JIS paths, first and last")
        << QStringList{"/辞書/一.dic", "", "", "", "/辞書/五 =.dic"}
        << toShiftJis(u"chadic1=/辞書/一.dic\r\nchadic5=/辞書/五 =.dic\r\n");
    QTest::newRow("none") << QStringList{"", "", "", "", ""} << QByteArray();
}

void tst_SettingsFile::chaDicSurvivesStartsAndWrites()
{
    QFETCH(QStringList, dictionaries);
    QFETCH(QByteArray, projectLines);
    TestFolder folder;
    folder.write("Sorvanta.ini", defaultsFile());
    Settings &s = Globals::settings();
    for (std::size_t i = 0; i < s.gChaDic.size(); ++i)
        s.gChaDic[i] = dictionaries[int(i)];
    const std::array<QString, 5> written = s.gChaDic;
    // The second round writes what the first one read, so a line that was doubled, lost or shifted
    // to another slot on the way would show up.
    for (int round = 1; round <= 2; ++round) {
        LoadSaveSettings(kSettingsWrite);
        // Matching from [project] through to [options] as one run fixes the place of the lines and
        // also rules out extra ones; with no dictionaries, dicdir= must be followed directly by
        // [options].
        QVERIFY(folder.read("Sorvanta.ini").contains("[project]\r\ndicdir=\r\n" + projectLines + "[options]\r\n"));
        // Clears the slots first, so that the values compared below can have come only from the
        // file.
        s = Settings::defaults();
        LoadSaveSettings(kSettingsRead);
        QCOMPARE(s.gChaDic, written);
    }
    QVERIFY(m_ui.messages.isEmpty());
}

// A settings file that exists but cannot be read stops the write before anything on disk
// changes: otherwise its [chasenrc] lines would be lost.
void tst_SettingsFile::writeStopsWhenTheFileCannotBeRead_data()
{
    // "folder" puts a directory where the settings file belongs; "unreadable" makes a real file
    // without read permission.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("backup");
    QTest::newRow("a folder") << QStringLiteral("folder") << false;
    QTest::newRow("a folder, with a backup") << QStringLiteral("folder") << true;
    QTest::newRow("no read permission, with a backup") << QStringLiteral("unreadable") << true;
}

void tst_SettingsFile::writeStopsWhenTheFileCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, backup);
    TestFolder folder;
    const QByteArray content = defaultsFile() + "(kept line)\r\n";
    if (kind == u"folder") {
        // The folder inside keeps the directory from being empty, so a plain remove cannot delete
        // it. Were the directory renamed to the backup instead, the check for "inside" further
        // down would fail.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Sorvanta.ini/inside")));
    } else {
        // Permission bits do not stop the superuser from reading, so the failure cannot be
        // produced then; the skip ends this row and leaves the folder rows running.
        if (geteuid() == 0)
            QSKIP("the superuser reads any file");
        folder.write("Sorvanta.ini", content);
        // Write permission stays, so reading is what fails here, not writing.
        QVERIFY(QFile::setPermissions(folder.file("Sorvanta.ini"), QFileDevice::WriteOwner));
    }
    if (backup)
        folder.write("Sorvanta.bak", "previous backup");
    // Had the write gone through, this value would make the file differ from the content laid down
    // above.
    Globals::settings().gCSVSet0 = QStringLiteral("res");

    LoadSaveSettings(kSettingsWrite);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].title, QStringLiteral("Sorvanta"));
    QCOMPARE(m_ui.messages[0].buttons, ui::Buttons::OK);
    QVERIFY(m_ui.messages[0].text.contains(folder.file("Sorvanta.ini")));
    m_ui.messages.clear();
    if (kind == u"folder") {
        QVERIFY(QFileInfo(folder.file("Sorvanta.ini/inside")).isDir());
    } else {
        // Read permission has to come back before the test itself can read the file and compare
        // it.
        QFile::setPermissions(folder.file("Sorvanta.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(folder.read("Sorvanta.ini"), content);
    }
    QCOMPARE(folder.exists("Sorvanta.bak"), backup);
    if (backup)
        QCOMPARE(folder.read("Sorvanta.bak"), QByteArray("previous backup"));
}

// The lines after "[chasenrc]" are the user's free block, not settings, even where they look
// like sections or keys; each start and write keeps them byte for byte.
void tst_SettingsFile::freeLinesSurviveStartsAndWrites_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("options header and a key") << QByteArray("[options]\r\nbfpath=/elsewhere/\r\n(end)\r\n");
    QTest::newRow("project header and keys") << QByteArray("[project]\r\ndicdir=/x/\r\nchadic1=/x.dic\r\n[y]\r\n");
    QTest::newRow("engine header and a value") << QByteArray("[engine]\r\nchasen\r\n(end)\r\n");
    // Taken as settings, this block would make the read fail, because the file would end inside an
    // options section.
    QTest::newRow("a block ending inside an options header") << QByteArray("(a)\r\n[options]\r\nformat=%m\r\n");
    // Likewise a failure if it were parsed, since 9 is not a valid slot number.
    QTest::newRow("a bad chadic number") << QByteArray("[project]\r\nchadic9=/x.dic\r\n[y]\r\n");
    QTest::newRow("an empty line and a chasenrc header") << QByteArray("(a)\r\n\r\n[chasenrc]\r\n\r\n(b)\r\n");
    // Bytes that CP932 decodes to a character with a second code (NEC-selected IBM
    // extensions, NEC row 13), and a byte that starts no character.
    QTest::newRow("duplicate codes and a stray byte") << QByteArray("(\xED\x40 \x87\x90 \xEE\xF9)\r\n(\x80)\r\n");
}

void tst_SettingsFile::freeLinesSurviveStartsAndWrites()
{
    QFETCH(QByteArray, block);
    TestFolder folder;
    folder.write("Sorvanta.ini", defaultsFile() + block);
    Settings &s = Globals::settings();
    for (int round = 1; round <= 2; ++round) {
        s = Settings::defaults();
        // The file holds the same engine name as the defaults, so without this marker a reader
        // that skipped [engine] would pass unnoticed.
        s.gParser = QStringLiteral("-");
        LoadSaveSettings(kSettingsRead);
        QVERIFY(m_ui.messages.isEmpty());
        QCOMPARE(s.gParser, QStringLiteral("breakfast"));
        // The fields from here to gFormat are ones that keys in the blocks would set if the reader
        // went on past [chasenrc].
        QCOMPARE(s.gDicDir, QString());
        QCOMPARE(s.gChaDic, (std::array<QString, 5>{}));
        QCOMPARE(s.gEnginePath[2], QString());
        QCOMPARE(s.gFormat, QString());
        LoadSaveSettings(kSettingsWrite);
        QVERIFY(m_ui.messages.isEmpty());
        // Compares bytes, not text: decoding the block and coding it again could swap a duplicate
        // code for its twin and would still look the same as characters.
        QCOMPARE(folder.read("Sorvanta.ini"), defaultsFile() + block);
    }
}

// Each row: a small file, the field it should set and to what, and whether reading fails.
void tst_SettingsFile::readingRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fails");
    // Shortens the table: fails is left out where reading should succeed. Most files end in "[x]"
    // because a section needs a following header to close it; without one the read fails.
    auto row = [](const char *name, const QString &file, const char *field, const QString &value, bool fails = false) {
        QTest::newRow(name) << file << QString::fromLatin1(field) << value << fails;
    };
    row("engine line", "[engine]\r\nchasen\r\nend", "gParser", "chasen");
    // No line follows the header, so gParser keeps its default; the next row shows that a value on
    // the last line does count.
    row("engine as the last line is never examined", "x\r\n[engine]", "gParser", "breakfast");
    row("engine value as the last line", "[engine]\r\nchasen", "gParser", "chasen");
    row("header with a capital letter is an ordinary line", "[Engine]\r\nchasen\r\nend", "gParser", "breakfast");
    row("header with a leading blank is an ordinary line", " [options]\r\nbfpath=/r/\r\n[x]", "bfpath", "");
    row("key matched case-sensitively", "[options]\r\nBreakfast=/x\r\n[x]", "breakfast", "");
    // The key is matched by its nine letters, the tenth character is dropped whatever it is, and
    // the rest, "/bin/cbf", is the value.
    row("byte after the key skipped unchecked", "[options]\r\nbreakfast#/bin/cbf\r\n[x]", "breakfast", "/bin/cbf");
    row("key alone gives an empty value", "[options]\r\nbreakfast\r\n[x]", "breakfast", "");
    row("value taken verbatim, no trimming", "[options]\r\ngCSVSet0= csv \r\n[x]", "gCSVSet0", " csv ");
    row("value containing an equals sign", "[options]\r\ngSepareter=a=b\r\n[x]", "gSepareter", "a=b");
    row("Shift-JIS value", QStringLiteral("[options]\r\ngSepareter=結果\r\n[x]"), "gSepareter", QStringLiteral("結果"));
    row("gSaveType TRUE", "[options]\r\ngSaveType=TRUE\r\n[x]", "gSaveType", "True");
    // The text is searched for "true" in any case, so a longer word that contains it counts as
    // true, while "1" does not.
    row("gSaveType untrue", "[options]\r\ngSaveType=untrue\r\n[x]", "gSaveType", "True");
    row("gSaveType 1", "[options]\r\ngSaveType=1\r\n[x]", "gSaveType", "False");
    row("gSaveType empty", "[options]\r\ngSaveType=\r\n[x]", "gSaveType", "False");
    row("gAnsNum keeps its blanks", "[options]\r\ngAnsNum=  2\r\n[x]", "gAnsNum", "  2");
    row("later value replaces earlier", "[options]\r\nformat=a\r\n[project]\r\n[options]\r\nformat=b\r\n[x]", "format", "b");
    row("dicdir", "[project]\r\ndicdir=/rules/\r\n[x]", "gDicDir", "/rules/");
    row("chadic3", "[project]\r\nchadic3=/d/a.dic\r\n[x]", "gChaDic2", "/d/a.dic");
    row("chadic9 fails", "[project]\r\nchadic9=/d/a.dic\r\n[x]", "gChaDic2", "", true);
    row("chadic without digit fails", "[project]\r\nchadic\r\n[x]", "gChaDic0", "", true);
    // Reading stops at the bad number but does not undo what it has taken: slot 0 keeps "/k"
    // although the call fails.
    row("chadic before a failing one is kept", "[project]\r\nchadic1=/k\r\nchadic0=/z\r\n[x]", "gChaDic0", "/k", true);
    row("end inside options fails, keys before taken", "[options]\r\nbfpath=/r/\r\nformat=%m", "format", "%m", true);
    row("end inside project fails", "[project]\r\ndicdir=/r/", "gDicDir", "/r/", true);
    row("a header right after a header ends the section", "[options]\r\n[x]\r\n[project]", "bfpath", "");
    row("empty file fails", "", "gParser", "breakfast", true);
    row("LF line ends", "[options]\nbfpath=/r/\n[x]\n", "bfpath", "/r/");
    row("an empty line inside a section is ignored", "[options]\r\n\r\nbfpath=/r/\r\n[x]", "bfpath", "/r/");
    row("nothing after chasenrc is read", "[chasenrc]\r\n[options]\r\nbfpath=/r/\r\n[x]", "bfpath", "");
    // Unlike the end of the file two groups above, the [chasenrc] header closes the section
    // properly even as the last line, so this read succeeds.
    row("chasenrc ends a section", "[project]\r\ndicdir=/r/\r\n[chasenrc]", "gDicDir", "/r/");
    row("chasenrc right after engine is no engine value", "[engine]\r\n[chasenrc]\r\nchasen", "gParser", "breakfast");
    row("a chasenrc line with a blank is an ordinary line", " [chasenrc]\r\n[options]\r\nbfpath=/r/\r\n[x]", "bfpath", "/r/");
}

void tst_SettingsFile::readingRules()
{
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, fails);
    // A local object, so these rows exercise the parser without touching the global settings or
    // the disk.
    Settings s = Settings::defaults();
    QString error;
    QCOMPARE(!parseSettings(toShiftJis(file), s, &error), fails);
    QCOMPARE(error.isEmpty(), !fails);
    // Checked for failing rows too, because values taken before the failure must remain.
    QCOMPARE(fieldValue(s, field), value);
}

void tst_SettingsFile::readFailuresAreShownTitledSorvanta()
{
    TestFolder folder;
    folder.write("Sorvanta.ini", "[options]\r\nbfpath=/r/");
    LoadSaveSettings(kSettingsRead);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].title, QStringLiteral("Sorvanta"));
    QCOMPARE(m_ui.messages[0].buttons, ui::Buttons::OK);
    // The message does not mean the settings are untouched: the key read before the file broke off
    // is already in the global object.
    QCOMPARE(Globals::settings().gEnginePath[2], QStringLiteral("/r/"));
    m_ui.messages.clear();

    QFile::remove(folder.file("Sorvanta.ini"));
    // Reading reports a missing file, whereas writing accepts one.
    LoadSaveSettings(kSettingsRead); // cannot be opened
    QCOMPARE(m_ui.messages.size(), 1);
    m_ui.messages.clear();
}

void tst_SettingsFile::textToBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("True") << QStringLiteral("True") << true;
    QTest::newRow("TRUE") << QStringLiteral("TRUE") << true;
    QTest::newRow("untrue") << QStringLiteral("untrue") << true;
    QTest::newRow("at the end") << QStringLiteral("xxtRuE") << true;
    QTest::newRow("False") << QStringLiteral("False") << false;
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("tru") << QStringLiteral("tru") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_SettingsFile::textToBool()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(TextToBool(text), value);
}

void tst_SettingsFile::resourceSection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    // The empty line between the two entries is kept as an empty string, but the line end after
    // "[y]" does not add a fourth entry.
    QTest::newRow("lines after the header") << QByteArray("[x]\r\n[chasenrc]\r\n(a b)\r\n\r\n[y]\r\n")
                                            << QStringList{"(a b)", "", "[y]"};
    QTest::newRow("header as the last line") << QByteArray("[chasenrc]\r\n") << QStringList{};
    QTest::newRow("header with a leading blank") << QByteArray(" [chasenrc]\r\n(a)\r\n") << QStringList{};
    QTest::newRow("no header") << QByteArray("[engine]\r\nbreakfast\r\n") << QStringList{};
}

void tst_SettingsFile::resourceSection()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    TestFolder folder;
    folder.write("Sorvanta.ini", file);
    // The old content must go even where the file has no usable header; the rows expecting an
    // empty list depend on this.
    Globals::settings().gChasenrc = QStringList{QStringLiteral("stale")};
    LoadResourceSection();
    QCOMPARE(Globals::settings().gChasenrc, lines);
}

void tst_SettingsFile::otherModesDoNothing()
{
    TestFolder folder;
    LoadSaveSettings(0);
    LoadSaveSettings(3);
    QVERIFY(!folder.exists("Sorvanta.ini"));
    // An empty list also shows that neither call tried to read, since reading in a folder without
    // Sorvanta.ini gives a message.
    QVERIFY(m_ui.messages.isEmpty());
}

// Starts a QCoreApplication without a GUI, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
