// The environment dialog and the save-format dialog: what they load, derive and store.
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "settings/AnalyzerRoot.h"
#include "settings/EnvOptions.h"
#include "settings/Globals.h"
#include "settings/frmEnv.h"
#include "settings/frmEnv2.h"
#include "ui/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Drives the two settings dialogs through their real widgets and checks the shared settings, the
// ini file and the recorded message boxes afterwards. Each test gets a fresh Workbench, whose
// temporary folder holds the files that lay() creates and whose ui object answers file dialogs and
// records messages. A typical test sets Globals::settings(), opens a dialog with showDialog(),
// edits it and closes it, then compares the settings and looks for Sorvanta.ini. The path rules
// behind the environment dialog are also tested directly, without a dialog. The last tests check
// how the dialogs share the MDI area with the editors.
class tst_EnvDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so settings or
    // files changed by one row cannot reach the next.
    void init();
    void cleanup();

    void breakFastFolder_data();
    void breakFastFolder();
    void analyzerRoot_data();
    void analyzerRoot();
    void envRefusesAFolderThatIsNoAnalyzers_data();
    void envRefusesAFolderThatIsNoAnalyzers();
    void envLoadsTheStoredFlags_data();
    void envLoadsTheStoredFlags();
    void envStoresAndWritesOnOk();
    void envCancelStoresNothing();
    void envSpinnerAndCountBox();
    void envFocusSelectsTheText();
    void envBrowse();
    void env2Enabling();
    void env2StoresWhatIsTyped();
    void env2KeepsTheKeysAsTyped_data();
    void env2KeepsTheKeysAsTyped();
    void env2ListsAreFilledOncePerOpening();
    void env2CancelStoresNothing();
    void dialogsLeaveTheWorkingEditorAsItWas_data();
    void dialogsLeaveTheWorkingEditorAsItWas();
    void theDialogOpenedLastIsInFront();

private:
    // An entry ending in a slash makes a folder, any other a file: "bf/lib/" is an empty folder,
    // "bf/lib" a file of that name.
    void lay(const QStringList &entries) const { m_wb->folder.lay(entries); }
    Workbench *m_wb = nullptr;
};

void tst_EnvDialogs::init()
{
    m_wb = new Workbench;
}

void tst_EnvDialogs::cleanup()
{
    delete m_wb;
    // The pointer is cleared so that nothing can use the deleted workbench between two tests.
    m_wb = nullptr;
}

// The folder is what remains after cutting the last two path parts, with its closing slash kept.
// "/opt/bf/bin/cbf" loses "cbf" and "bin" and leaves "/opt/bf/". A path with fewer than two
// separators has no such folder and gives an empty string.
void tst_EnvDialogs::breakFastFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("folder");
    QTest::newRow("root, bin and program") << "/opt/bf/bin/cbf" << "/opt/bf/";
    QTest::newRow("deeper") << "/home/言語/bf/bin/cbf" << "/home/言語/bf/";
    QTest::newRow("a single separator") << "/cbf" << "";
    QTest::newRow("relative with one separator") << "bin/cbf" << "";
    QTest::newRow("no separator") << "cbf" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_EnvDialogs::breakFastFolder()
{
    QFETCH(QString, program);
    QFETCH(QString, folder);
    QCOMPARE(breakFastFolderFromProgram(program), folder);
}

void tst_EnvDialogs::analyzerRoot_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("root");    // below the test folder; "" for none
    QTest::addColumn<QString>("program"); // below the test folder
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("named"); // what the reason must name
    // The enum values travel through the table as plain ints, which Qt Test can store and print
    // without registering a type.
    const int none = int(RootProblem::None), missing = int(RootProblem::Missing),
              foreign = int(RootProblem::NotAnalyzerRoot);
    QTest::newRow("a fresh root without lib") << QStringList{"bf/bin/cbf"} << "bf/" << "bf/bin/cbf" << none << "";
    // Here lib holds notes.txt, a name from outside the known set, and is still accepted because
    // profile lies beside it. The rows further down without profile are refused for a single
    // unknown entry.
    QTest::newRow("an installed parser") << QStringList{"bf/bin/cbf", "bf/lib/profile", "bf/lib/notes.txt"} << "bf/"
                                         << "bf/bin/cbf" << none << "";
    // No profile here, so each name in lib must be a known one. The last two entries show that a
    // suffix is accepted behind a known name: outtemp.txt.part and temp.txt.aB3xY9 pass, whereas
    // mine.part in a later row does not.
    QTest::newRow("only the workbench's and the build's files")
        << QStringList{"bf/bin/cbf",         "bf/lib/temp.txt",    "bf/lib/outtemp.txt", "bf/lib/Dictionaries.ini",
                       "bf/lib/ctb",         "bf/lib/pct",         "bf/lib/sct",         "bf/lib/sym",
                       "bf/lib/pos",         "bf/lib/sys.dic.bin", "bf/lib/sys.dic.rcd", "bf/lib/sys.dic.idx",
                       "bf/lib/nkj2tsv.tmp", "bf/lib/outtemp.txt.part", "bf/lib/temp.txt.aB3xY9"}
        << "bf/" << "bf/bin/cbf" << none << "";
    QTest::newRow("an empty lib") << QStringList{"bf/bin/cbf", "bf/lib/"} << "bf/" << "bf/bin/cbf" << none << "";
    QTest::newRow("a file named lib, which the run moves aside") << QStringList{"bf/bin/cbf", "bf/lib"} << "bf/"
                                                                 << "bf/bin/cbf" << none << "";
    // The reason must not be empty, but its wording is left open, since an empty "named" is
    // contained in any string.
    QTest::newRow("no root") << QStringList{} << "" << "bf/bin/cbf" << missing << "";
    QTest::newRow("a root that is not there") << QStringList{} << "bf/" << "bf/bin/cbf" << missing << "bf/";
    QTest::newRow("no program in bin") << QStringList{"bf/bin/"} << "bf/" << "bf/bin/cbf" << missing << "bf/bin/cbf";
    QTest::newRow("the folder above /usr/local/bin")
        << QStringList{"usr/local/bin/cbf", "usr/local/lib/python3.11/", "usr/local/lib/libz.so"} << "usr/local/"
        << "usr/local/bin/cbf" << foreign << "libz.so";
    QTest::newRow("lib with a folder of someone else's") << QStringList{"bf/bin/cbf", "bf/lib/temp.txt", "bf/lib/x/"}
                                                         << "bf/" << "bf/bin/cbf" << foreign << "x";
    QTest::newRow("a look-alike temporary name") << QStringList{"bf/bin/cbf", "bf/lib/mine.part"} << "bf/"
                                                 << "bf/bin/cbf" << foreign << "mine.part";
    // The profile in lib does not help here: the program has to lie directly in the root's bin,
    // and one level too high is refused just as one level too deep is in the next row.
    QTest::newRow("a program outside the root's bin") << QStringList{"bf/cbf", "bf/lib/profile"} << "bf/"
                                                      << "bf/cbf" << foreign << "bf/cbf";
    QTest::newRow("a program below bin") << QStringList{"bf/bin/x/cbf"} << "bf/" << "bf/bin/x/cbf" << foreign
                                         << "bf/bin/x/cbf";
    // The path exists but is a folder, which counts as a missing program and not as a foreign
    // root.
    QTest::newRow("a folder in the program's place") << QStringList{"bf/bin/cbf/"} << "bf/" << "bf/bin/cbf"
                                                     << missing << "bf/bin/cbf";
}

void tst_EnvDialogs::analyzerRoot()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, root);
    QFETCH(QString, program);
    QFETCH(int, problem);
    QFETCH(QString, named);
    lay(layout);
    const RootCheck check =
        checkAnalyzerRoot(root.isEmpty() ? root : m_wb->folder.file(root), m_wb->folder.file(program));
    QCOMPARE(int(check.problem), problem);
    // A reason is given exactly when there is a problem, so callers may show it without a further
    // check.
    QCOMPARE(check.reason.isEmpty(), problem == int(RootProblem::None));
    QVERIFY2(check.reason.contains(named), qPrintable(check.reason));
}

// OK tells what is wrong and keeps the dialog open; nothing is stored or written.
void tst_EnvDialogs::envRefusesAFolderThatIsNoAnalyzers_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("program");
    QTest::newRow("the folder above /usr/local/bin")
        << QStringList{"usr/local/bin/cbf", "usr/local/lib/python3.11/"} << "usr/local/bin/cbf";
    QTest::newRow("a missing program") << QStringList{"bf/bin/"} << "bf/bin/cbf";
}

void tst_EnvDialogs::envRefusesAFolderThatIsNoAnalyzers()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, program);
    lay(layout);
    // A copy, not a reference: settings() returns the live object, and a reference would compare
    // it with itself below.
    const Settings before = Globals::settings();
    frmEnv *d = frmEnv::showDialog();
    const QString path = m_wb->folder.file(program);
    d->txtE[0]->setText(path);
    d->Option1[1]->click();
    d->cmdOK[0]->click();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    // The expected text comes from the same check the dialog relies on, so rewording a reason does
    // not break this test. It does require the dialog to derive the root from the program path in
    // the same way.
    QCOMPARE(m_wb->ui.messages[0].text, checkAnalyzerRoot(breakFastFolderFromProgram(path), path).reason);
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::Exclamation);
    // The same dialog object is still open, with the typed path and the clicked option kept, so
    // the user can correct the entry without starting again.
    QCOMPARE(frmEnv::openDialog(), d);
    QCOMPARE(d->txtE[0]->text(), path);
    QVERIFY(d->Option1[1]->isChecked());
    QCOMPARE(Globals::settings().gEnginePath, before.gEnginePath);
    QCOMPARE(Globals::settings().gOptions, before.gOptions);
    QVERIFY(!m_wb->folder.exists(QStringLiteral("Sorvanta.ini")));

    // Corrected, OK stores; the analyzer's own root, named relative to the application folder.
    lay({QStringLiteral("bf/bin/cbf")});
    d->txtE[0]->setText(QStringLiteral("bf/bin/cbf"));
    d->cmdOK[0]->click();
    // Still one message, the one from the refused attempt: the second OK adds none.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(!frmEnv::openDialog());
    // Derived from the relative path by the same rule: "bf/bin/cbf" loses its last two parts and
    // leaves "bf/", which is stored relative too.
    QCOMPARE(Globals::settings().gEnginePath[2], QStringLiteral("bf/"));
    // The option clicked before the refusal is stored now, which shows that the failed OK did not
    // reset the buttons.
    QCOMPARE(Globals::settings().gOptions[0], QStringLiteral("-m"));
}

// Option1 holds two groups in one array. Buttons 0 to 2 stand for -b, -m and -p, and the display
// flags start at button 3: 3 is -f, 4 is -e, 5 is -c and 7 is -F.
void tst_EnvDialogs::envLoadsTheStoredFlags_data()
{
    QTest::addColumn<QString>("ambiguity");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("ambiguityButton");
    QTest::addColumn<int>("displayButton");
    QTest::addColumn<bool>("formatShown");
    QTest::addColumn<QString>("storedDisplay");
    QTest::newRow("-m and -e") << "-m" << "-e" << 1 << 4 << false << "-e";
    QTest::newRow("-p and -F shows the format box") << "-p" << "-F" << 2 << 7 << true << "-F";
    QTest::newRow("-c, a disabled button, is shown") << "-b" << "-c" << 0 << 5 << false << "-c";
    // Flags are matched exactly, so "-f " with its trailing blank is as unknown as "-x". Button 3
    // stays selected, and OK then stores its clean "-f" in place of the old text.
    QTest::newRow("unknown flags keep the start selection") << "-x" << "-f " << 0 << 3 << false << "-f";
    QTest::newRow("case counts") << "-B" << "-E" << 0 << 3 << false << "-f";
}

void tst_EnvDialogs::envLoadsTheStoredFlags()
{
    QFETCH(QString, ambiguity);
    QFETCH(QString, display);
    QFETCH(int, ambiguityButton);
    QFETCH(int, displayButton);
    QFETCH(bool, formatShown);
    QFETCH(QString, storedDisplay);
    // A reference to the live settings, so the value read after OK is the one the dialog stored.
    Settings &s = Globals::settings();
    s.gOptions = {ambiguity, display, QString(), QString()};
    s.gFormat = QStringLiteral("%m\\n");
    frmEnv *d = frmEnv::showDialog();
    QVERIFY(d->Option1[std::size_t(ambiguityButton)]->isChecked());
    QVERIFY(d->Option1[std::size_t(displayButton)]->isChecked());
    // isVisibleTo() asks whether the box would show within its dialog, whatever the state of the
    // dialog's own window. The format text is loaded even while the box is hidden, as the next
    // comparison checks.
    QCOMPARE(d->txtE[2]->isVisibleTo(d), formatShown);
    QCOMPARE(d->txtE[2]->text(), QStringLiteral("%m\\n"));
    d->cmdOK[0]->click();
    QCOMPARE(s.gOptions[1], storedDisplay);
}

// Slots 2 and 3 of gOptions belong to the check boxes. Check1[0] is checked and disabled, so "-j"
// comes through unchanged. Check1[1] stands for "-r" alone, so the stored "-x" leaves it unchecked
// and is replaced by an empty string on OK.
void tst_EnvDialogs::envStoresAndWritesOnOk()
{
    Settings &s = Globals::settings();
    s.gOptions = {QString(), QString(), QStringLiteral("-j"), QStringLiteral("-x")};
    frmEnv *d = frmEnv::showDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("環境設定"));
    QCOMPARE(d->pos(), QPoint(0, 0));
    QCOMPARE(d->size(), QSize(500, 533));
    QVERIFY(d->Check1[0]->isChecked() && !d->Check1[0]->isEnabled());
    QVERIFY(!d->Check1[1]->isChecked() && !d->txtE[3]->isVisibleTo(d));
    // The program file must exist before OK is clicked, because OK checks the folder and would
    // refuse a missing program.
    lay({QStringLiteral("opt/解析/bin/cbf")});
    const QString program = m_wb->folder.file(QStringLiteral("opt/解析/bin/cbf"));
    const QString root = m_wb->folder.file(QStringLiteral("opt/解析/"));
    d->txtE[0]->setText(program);
    d->txtE[1]->setText(QStringLiteral("/opt/other"));
    d->Option1[2]->click();
    d->Option1[4]->click();
    // The resource box is hidden at this point, as checked above, yet its text is stored: hiding a
    // field does not empty its setting.
    d->txtE[3]->setText(QStringLiteral("/rc"));
    d->cmdOK[0]->click();
    QCOMPARE(s.gEnginePath[0], program);
    QCOMPARE(s.gEnginePath[1], QStringLiteral("/opt/other"));
    QCOMPARE(s.gEnginePath[2], root);
    QCOMPARE(s.gOptions[0], QStringLiteral("-p"));
    QCOMPARE(s.gOptions[1], QStringLiteral("-e"));
    QCOMPARE(s.gOptions[2], QStringLiteral("-j"));
    QCOMPARE(s.gOptions[3], QString()); // only "-r" checks the box
    QCOMPARE(s.gResource, QStringLiteral("/rc"));
    // The ini file is written in Shift-JIS. The path holds Japanese characters, so the raw bytes
    // read from the file match only after the same conversion.
    QVERIFY(m_wb->folder.read(QStringLiteral("Sorvanta.ini")).contains("bfpath=" + toShiftJis(root)));
    QVERIFY(!frmEnv::openDialog());
}

// Tries the three ways out in turn: the Cancel button, Escape typed in a text box, and closing the
// window. Each round edits a path, the count and an option, so that a way out that stored only
// some of them would show up.
void tst_EnvDialogs::envCancelStoresNothing()
{
    const Settings before = Globals::settings();
    for (int way = 0; way < 3; ++way) {
        frmEnv *d = frmEnv::showDialog();
        d->txtE[0]->setText(QStringLiteral("/changed/bin/cbf"));
        d->txtE[4]->setText(QStringLiteral("    9"));
        d->Option1[1]->click();
        if (way == 0)
            d->cmdOK[1]->click();
        else if (way == 1)
            QTest::keyClick(d->txtE[0], Qt::Key_Escape);
        else
            d->close();
        // Deferred deletions are not carried out by simply going on within the test. Sending them
        // here removes the closed dialog, so the next round starts with a new one loaded from the
        // settings.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Globals::settings().gEnginePath, before.gEnginePath);
        QCOMPARE(Globals::settings().gAnsNum, before.gAnsNum);
        QCOMPARE(Globals::settings().gOptions, before.gOptions);
    }
    QVERIFY(!m_wb->folder.exists(QStringLiteral("Sorvanta.ini")));
}

// The spinner writes its value behind four fixed blanks and does not pad to a width: 2 gives "
// 2" and 10 gives "    10", one character longer. A stored text is shown as it is until the
// spinner is used.
void tst_EnvDialogs::envSpinnerAndCountBox()
{
    Globals::settings().gAnsNum = QStringLiteral("  5");
    frmEnv *d = frmEnv::showDialog();
    QCOMPARE(d->txtE[4]->text(), QStringLiteral("  5")); // as stored
    QCOMPARE(d->UpDown1->value(), 5);
    QCOMPARE(d->txtE[4]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Starting from 0, two steps give 2. Twenty more would reach 22, but the value stops at 10,
    // and one step down then gives the 9 that OK stores.
    d->UpDown1->setValueQuietly(0);
    d->UpDown1->stepUp();
    d->UpDown1->stepUp();
    QCOMPARE(d->txtE[4]->text(), QStringLiteral("    2"));
    for (int i = 0; i < 20; ++i)
        d->UpDown1->stepUp();
    QCOMPARE(d->txtE[4]->text(), QStringLiteral("    10")); // the range ends at 10
    d->UpDown1->stepDown();
    d->cmdOK[0]->click();
    QCOMPARE(Globals::settings().gAnsNum, QStringLiteral("    9"));

    // Text that is no number stays in the box untouched, while the spinner falls back to 0.
    Globals::settings().gAnsNum = QStringLiteral("lots");
    d = frmEnv::showDialog();
    QCOMPARE(d->txtE[4]->text(), QStringLiteral("lots"));
    QCOMPARE(d->UpDown1->value(), 0);
}

// Calls the focus handler directly, so the result does not depend on the window system granting
// focus. Box 1 selects its whole text. Box 4 selects from the fifth character on, which skips the
// four blanks the spinner writes: "    12" selects "12", while "  1" has only three characters and
// selects nothing.
void tst_EnvDialogs::envFocusSelectsTheText()
{
    frmEnv *d = frmEnv::showDialog();
    d->txtE[1]->setText(QStringLiteral("/opt/other"));
    d->txtE_GotFocus(1);
    QCOMPARE(d->txtE[1]->selectedText(), QStringLiteral("/opt/other"));
    d->txtE[4]->setText(QStringLiteral("    12"));
    d->txtE_GotFocus(4);
    QCOMPARE(d->txtE[4]->selectedText(), QStringLiteral("12"));
    d->txtE[4]->setText(QStringLiteral("  1"));
    d->txtE_GotFocus(4);
    QCOMPARE(d->txtE[4]->selectedText(), QString());
}

void tst_EnvDialogs::envBrowse()
{
    frmEnv *d = frmEnv::showDialog();
    d->txtE[0]->setText(QStringLiteral("/before"));
    // Answers for the next three file dialogs, used up in order; the empty string stands for a
    // cancelled dialog.
    m_wb->ui.files << QString() << QStringLiteral("/opt/bf/bin/cbf") << QStringLiteral("/etc/rc");
    d->cmdRef[0]->click(); // cancelled: unchanged
    QCOMPARE(d->txtE[0]->text(), QStringLiteral("/before"));
    d->cmdRef[0]->click();
    QCOMPARE(d->txtE[0]->text(), QStringLiteral("/opt/bf/bin/cbf"));
    // Cancelled dialogs are recorded too, so entry 0 is the first, cancelled call and entry 2 is
    // the one opened for the resource file. A filter is a row of label and pattern pairs, each
    // part closed by a bar.
    QCOMPARE(m_wb->ui.dialogs[0].filter, QStringLiteral("cbf|cbf|すべてのﾌｧｲﾙ (*.*)|*.*|"));
    d->cmdRef[3]->click();
    QCOMPARE(d->txtE[3]->text(), QStringLiteral("/etc/rc"));
    QCOMPARE(m_wb->ui.dialogs[2].filter, QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|"));
}

// Each pair of buttons controls boxes of its own. The separator can be edited only with
// optSaveType[1], the two CSV boxes only with optAnlydSaveType[0]. In the settings, button 0 of
// either pair is stored as true and button 1 as false.
void tst_EnvDialogs::env2Enabling()
{
    frmEnv2 *d = frmEnv2::showDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("環境変数設定2"));
    QCOMPARE(d->size(), QSize(481, 286));
    QCOMPARE(d->cmdOK[0]->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(d->cmdOK[1]->text(), QStringLiteral("Ｃａｎｃｅｌ"));
    QVERIFY(d->optSaveType[0]->isChecked() && d->optAnlydSaveType[0]->isChecked());
    QVERIFY(!d->CmbSepareter->isEnabled());
    QVERIFY(d->cmbCSVSet[0]->isEnabled() && d->cmbCSVSet[1]->isEnabled());
    QCOMPARE(d->CmbSepareter->currentText(), QStringLiteral("**********ここから解析結果"));
    QCOMPARE(d->cmbCSVSet[1]->currentText(), QStringLiteral("タブ区切り(9)"));
    d->optSaveType[1]->click();
    QVERIFY(d->CmbSepareter->isEnabled());
    d->CmbSepareter->setEditText(QStringLiteral("=== 結果 ==="));
    // Switching back disables the separator box but keeps its text, and OK stores that text
    // although the box is disabled.
    d->optSaveType[0]->click();
    QVERIFY(!d->CmbSepareter->isEnabled());
    QCOMPARE(d->CmbSepareter->currentText(), QStringLiteral("=== 結果 ==="));
    d->optAnlydSaveType[1]->click();
    QVERIFY(!d->cmbCSVSet[0]->isEnabled() && !d->cmbCSVSet[1]->isEnabled());
    d->cmdOK[0]->click();
    const Settings &s = Globals::settings();
    QVERIFY(s.gSaveType);
    QCOMPARE(s.gSepareter, QStringLiteral("=== 結果 ==="));
    QVERIFY(!s.gAnlydSaveType);
    QCOMPARE(s.gCSVSet0, QStringLiteral("csv"));
    QVERIFY(m_wb->folder.read(QStringLiteral("Sorvanta.ini")).contains("gAnlydSaveType=False"));

    // Loaded with one file and untouched output, the rules hold at once.
    d = frmEnv2::showDialog();
    QVERIFY(d->optAnlydSaveType[1]->isChecked());
    QVERIFY(!d->cmbCSVSet[0]->isEnabled());
}

// The boxes are editable, so a separator or extension need not be a list entry. Reopening must
// show the stored ";" as typed instead of falling back to an entry.
void tst_EnvDialogs::env2StoresWhatIsTyped()
{
    frmEnv2 *d = frmEnv2::showDialog();
    d->cmbCSVSet[1]->setEditText(QStringLiteral(";"));
    d->cmbCSVSet[0]->setEditText(QStringLiteral("tsv"));
    d->cmdOK[0]->click();
    QCOMPARE(Globals::settings().gCSVSet1, QStringLiteral(";"));
    QCOMPARE(Globals::settings().gCSVSet0, QStringLiteral("tsv"));
    d = frmEnv2::showDialog();
    QCOMPARE(d->cmbCSVSet[1]->currentText(), QStringLiteral(";")); // shown though not in the list
}

// Each row: the combo box (0 separator, 1 extension), the keys typed over its
// text, whether Enter ends the typing, and the text stored by OK.
void tst_EnvDialogs::env2KeepsTheKeysAsTyped_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("stored");
    // These rows work against the completion that an editable QComboBox has by default, which
    // ignores case and fills in the rest of a matching entry. Left on, it could turn "cs" into
    // "csv", and on Enter or on leaving the box replace "CSV" with the entry "csv".
    QTest::newRow("beginning of the separator entry") << 0 << "*****" << false << "*****";
    QTest::newRow("beginning of an extension entry") << 1 << "cs" << false << "cs";
    QTest::newRow("extension in capitals, Enter") << 1 << "CSV" << true << "CSV";
    QTest::newRow("extension in capitals, leaving the box") << 1 << "TXT" << false << "TXT";
}

void tst_EnvDialogs::env2KeepsTheKeysAsTyped()
{
    QFETCH(int, box);
    QFETCH(QString, keys);
    QFETCH(bool, enter);
    QFETCH(QString, stored);
    frmEnv2 *d = frmEnv2::showDialog();
    // The separator box is disabled until this button is chosen, and a disabled box takes no keys.
    d->optSaveType[1]->click();
    // Box 1 maps to cmbCSVSet[0] and box 2 to cmbCSVSet[1]; the choice of the setting at the end
    // has to follow the same numbering.
    QComboBox *combo = box == 0 ? d->CmbSepareter : d->cmbCSVSet[std::size_t(box - 1)];
    QLineEdit *edit = combo->lineEdit();
    edit->setFocus();
    // With the old text selected, the first key replaces it; otherwise the keys would be added to
    // the stored value.
    edit->selectAll();
    QTest::keyClicks(edit, keys);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
    d->cmdOK[0]->setFocus(); // leaving the box ends the editing too
    d->cmdOK[0]->click();
    const Settings &s = Globals::settings();
    QCOMPARE(box == 0 ? s.gSepareter : box == 1 ? s.gCSVSet0 : s.gCSVSet1, stored);
}

// Opens the dialog, closes it and opens it again, then counts the entries. Lists filled a second
// time would show doubled counts, such as 8 instead of 4 for the separator kinds.
void tst_EnvDialogs::env2ListsAreFilledOncePerOpening()
{
    frmEnv2 *d = frmEnv2::showDialog();
    d->cmdOK[1]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = frmEnv2::showDialog();
    QCOMPARE(d->CmbSepareter->count(), 2);
    QCOMPARE(d->cmbCSVSet[0]->count(), 2);
    QCOMPARE(d->cmbCSVSet[1]->count(), 4);
    QCOMPARE(d->cmbCSVSet[1]->itemText(3), QStringLiteral("ﾀﾞﾌﾞﾙｸｫｰﾄとｶﾝﾏ(\",\")"));
    QCOMPARE(frmEnv2::showDialog(), d); // shown again, not loaded twice
    QCOMPARE(d->cmbCSVSet[1]->count(), 4);
}

void tst_EnvDialogs::env2CancelStoresNothing()
{
    frmEnv2 *d = frmEnv2::showDialog();
    d->optSaveType[1]->click();
    d->optAnlydSaveType[1]->click();
    d->cmbCSVSet[0]->setEditText(QStringLiteral("x"));
    d->cmdOK[1]->click();
    const Settings &s = Globals::settings();
    // Both flags were true when the dialog opened, and clicking button 1 of each pair would have
    // made them false on OK.
    QVERIFY(s.gSaveType && s.gAnlydSaveType);
    QCOMPARE(s.gCSVSet0, QStringLiteral("csv"));
    QVERIFY(!m_wb->folder.exists(QStringLiteral("Sorvanta.ini")));
}

// Each row: which dialog, and which of its buttons closes it (-1: its close box).
void tst_EnvDialogs::dialogsLeaveTheWorkingEditorAsItWas_data()
{
    QTest::addColumn<bool>("saveFormat");
    QTest::addColumn<int>("button");
    QTest::newRow("environment, OK") << false << 0;
    QTest::newRow("environment, Cancel") << false << 1;
    QTest::newRow("environment, close box") << false << -1;
    QTest::newRow("save format, OK") << true << 0;
    QTest::newRow("save format, Cancel") << true << 1;
    QTest::newRow("save format, close box") << true << -1;
}

// The dialog opens at its own size above the maximised editor the user works in; closing it
// gives that editor back, still maximised, rather than the first window made.
void tst_EnvDialogs::dialogsLeaveTheWorkingEditorAsItWas()
{
    QFETCH(bool, saveFormat);
    QFETCH(int, button);
    m_wb->newDocument();
    // The working editor is the second of three, so giving back the first or the last one made
    // would both fail the checks at the end.
    frmEditor1 *working = m_wb->newDocument();
    m_wb->newDocument();
    QMdiArea *area = m_wb->main->mdiArea();
    area->setActiveSubWindow(working);
    QVERIFY(working->isMaximized());

    ChildDialog *dialog = nullptr;
    // Stays null for the close box rows, which tells the code further down to call close() on the
    // dialog instead of clicking a button.
    QPushButton *close = nullptr;
    if (saveFormat) {
        frmEnv2 *d = frmEnv2::showDialog();
        dialog = d;
        close = button < 0 ? nullptr : d->cmdOK[std::size_t(button)];
    } else {
        frmEnv *d = frmEnv::showDialog();
        dialog = d;
        close = button < 0 ? nullptr : d->cmdOK[std::size_t(button)];
    }
    // Taken before events are processed. QMdiArea by default maximises the next window activated
    // after a maximised one, and that would show as a changed size once the activation has been
    // handled.
    const QSize fixed = dialog->size();
    QApplication::processEvents();
    QCOMPARE(area->activeSubWindow(), dialog);
    QVERIFY(!dialog->isMaximized());
    QCOMPARE(dialog->size(), fixed);
    QVERIFY(working->isMaximized());
    // In stacking order the last window in the list is the topmost.
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast(), dialog);
    // Its buttons are within reach: the area shows no scroll bars over a maximised editor.
    QVERIFY2(area->viewport()->rect().contains(dialog->geometry()),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(dialog->geometry().bottom())
                            .arg(dialog->geometry().right())
                            .arg(area->viewport()->height())
                            .arg(area->viewport()->width())));

    if (close)
        close->click();
    else
        dialog->close();
    QApplication::processEvents();
    // Deletion is forced only after the pending activation events have run, so the checks below
    // see the area once the dialog is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_wb->main->activeEditor(), working);
    // The global document index must follow the editor that comes back, or commands using it would
    // act on another document.
    QCOMPARE(gCurrentDoc, working->slot());
    QVERIFY(working->isMaximized());
}

// The two dialogs may be open at the same time, but each exists only once: asking again for the
// save-format dialog returns the same object and raises it above the environment dialog.
void tst_EnvDialogs::theDialogOpenedLastIsInFront()
{
    m_wb->newDocument();
    frmEnv2 *format = frmEnv2::showDialog();
    QApplication::processEvents();
    frmEnv *env = frmEnv::showDialog();
    QApplication::processEvents();
    QMdiArea *area = m_wb->main->mdiArea();
    QCOMPARE(area->activeSubWindow(), env);
    QVERIFY(env->isVisible() && format->isVisible());
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast(), env);
    // Asked for again, the one already open comes to the front.
    QCOMPARE(frmEnv2::showDialog(), format);
    QApplication::processEvents();
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast(), format);
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_EnvDialogs)
#include "tst_envdialogs.moc"
