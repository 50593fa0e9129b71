// The repository forms: the rule set form, the dictionary set form and the register dialog,
// driven offscreen in a main window, and the index files they write and read.
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "project/IndexFiles.h"
#include "project/frmProject.h"
#include "project/frmRecDialog.h"
#include "project/frmRepository1.h"
#include "project/frmRepository2.h"
#include "ui/StatusProgress.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using IndexFiles::Dictionary;

namespace {

// Ten ASCII characters in yyyy/MM/dd form. indexFileBytes passes it to write() so that the output
// can match the golden bytes exactly, and goldenOfToday searches for it.
const QString kDate = QStringLiteral("2026/12/21"); // the date the golden files carry

// A golden file that cannot be opened gives an empty array instead of stopping the test, so the
// mistake shows up as a failed byte comparison in the caller.
QByteArray golden(const QString &name)
{
    QFile f(QStringLiteral(PROJECT_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A golden file as written today: its date replaced by today's, as the Japanese short date
// whatever the locale (the tests run under C.UTF-8, whose short date is "2 Jan 2027").
QByteArray goldenOfToday(const QString &name)
{
    // The search runs on raw bytes. The date is plain ASCII, so the Japanese text around it need
    // not be decoded, and today's date has the same ten characters, so no other byte moves.
    QByteArray bytes = golden(name);
    const qsizetype at = bytes.indexOf(kDate.toLatin1());
    return bytes.replace(at, kDate.size(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toLatin1());
}

QList<Dictionary> listed(const frmRepository2 *form)
{
    return form->dictionaries();
}

void selectFiles(QListWidget *list, const QStringList &names)
{
    // Every item is set one way or the other, so a selection left from an earlier call is dropped.
    // A name that is not in the list is passed over without an error.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

} // namespace

Q_DECLARE_METATYPE(QList<Dictionary>)

class tst_Repository : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row that slot adds. Renaming one of the two without the other breaks the pair.
    void indexFileBytes_data();
    void indexFileBytes();
    void registeredFileBytes_data();
    void registeredFileBytes();
    void ruleIndexItems_data();
    void ruleIndexItems();
    void linesAnIndexCannotHoldAreRefused_data();
    void linesAnIndexCannotHoldAreRefused();

    void menuShowsTheForms();
    void fillEmptyRowsFromRowZero_data();
    void fillEmptyRowsFromRowZero();
    void cancelledBrowseKeepsTheRow();
    void enterMovesAmongFourRows_data();
    void enterMovesAmongFourRows();
    void indexFileName_data();
    void indexFileName();
    void ruleRegistrationOffersTheDictionarySet_data();
    void ruleRegistrationOffersTheDictionarySet();
    void backAndCancelLeaveTheOpenerHidden_data();
    void backAndCancelLeaveTheOpenerHidden();
    void failedWriteKeepsTheDialog_data();
    void failedWriteKeepsTheDialog();
    void kindTwoWritesTheCallersLines();
    void closingTheOpenerClosesTheDialog_data();
    void closingTheOpenerClosesTheDialog();

    void addWithoutDuplicates();
    void removeAndRemoveAll();
    void changeDictionaryFolder();
    void setReadBackInOrder();
    void loadAddsOnlyMissingRows();
    void loadRefusesABrokenFile_data();
    void loadRefusesABrokenFile();
    void largeSetKeepsTheWindowLive_data();
    void largeSetKeepsTheWindowLive();

private:
    // Entries are relative to the test folder and may include subfolders. A laid file holds the
    // single byte "x", which failedWriteKeepsTheDialog relies on.
    void lay(const QStringList &entries) const { m_wb->folder.lay(entries); }
    QString path(const QString &name) const { return m_wb->folder.file(name); }
    // Registers through the open register dialog under `name` in the test folder.
    void registerAs(const QString &name) const
    {
        // The dialog must have been opened by the caller. It is looked up here and not passed in,
        // because a successful registration closes it and a pointer kept by the caller would be of
        // no use afterwards.
        frmRecDialog *d = frmRecDialog::openDialog();
        // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
        // test goes on to its next line.
        QVERIFY(d);
        d->Text1->setText(path(name));
        d->Command2->click();
    }
    Workbench *m_wb = nullptr;
};

void tst_Repository::init()
{
    // Qt Test calls init and cleanup around each data row, so each row starts with its own folder,
    // its own queues of answers and files, and an empty message list. Checks such as "exactly one
    // message" depend on this.
    m_wb = new Workbench;
}

void tst_Repository::cleanup()
{
    delete m_wb;
    m_wb = nullptr;
}

// The writer against files made by hand, with the date fixed.
void tst_Repository::indexFileBytes_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("golden");
    // The Japanese folder name makes the comparison cover the encoding of the paths as well as the
    // layout of the lines.
    const QString rules = QStringLiteral("/home/言語/rules/");
    // A rule index holds seven lines after its header: five paths here and two left empty.
    // readRuleIndex refuses a file with fewer, so the empty ones have to be written too.
    QTest::newRow("rule index") << IndexFiles::kRuleIndexHeader
                                << QStringList{rules + "jumanrc", rules + "JUMAN.grammar", rules + "JUMAN.connect",
                                               rules + "JUMAN.kankei", rules + "JUMAN.katuyou", "", ""}
                                << "rules.rif";
    QTest::newRow("dictionary index")
        << IndexFiles::kDictionaryIndexHeader
        << IndexFiles::dictionaryLines({{"/home/言語/dic", "名詞.dic"}, {"/usr/share/dic", "verb.dic"}})
        << "dictionaries.dif";
}

void tst_Repository::indexFileBytes()
{
    QFETCH(QString, header);
    QFETCH(QStringList, lines);
    QFETCH(QString, golden);
    QString error;
    QVERIFY2(IndexFiles::write(path(golden), header, kDate, lines, &error), qPrintable(error));
    // The fetched column hides the helper of the same name, hence the "::" before the call.
    QCOMPARE(m_wb->folder.read(golden), ::golden(golden));
}

// What the forms register: the header by kind, today's date, the opener's rows.
void tst_Repository::registeredFileBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("0 rule set form") << "0";
    QTest::newRow("1 dictionary set form") << "1";
    QTest::newRow("2 another caller") << "2";
}

void tst_Repository::registeredFileBytes()
{
    QFETCH(QString, kind);
    QString written;
    if (kind == "0") {
        frmRepository1 *f = frmRepository1::showForm();
        const QString rules = QStringLiteral("/home/言語/rules/");
        const QStringList names{"jumanrc", "JUMAN.grammar", "JUMAN.connect", "JUMAN.kankei", "JUMAN.katuyou"};
        // Rows 0 to 4 take the five rule files in the order in which the golden file lists them.
        for (int i = 0; i < 5; ++i)
            f->Text1[std::size_t(i)]->setText(rules + names[i]);
        f->Command2->click();
        // Writing a rule index leads to a question about registering dictionaries too. The answer
        // has to be queued before registerAs, because the question comes up while its click is
        // being handled.
        m_wb->ui.answers << ui::Answer::No;
        registerAs("out.rif");
        written = "rules.rif";
    } else if (kind == "1") {
        // Here the rows come from the golden file itself: it is loaded with Command7 and
        // registered again, so reading and writing together must give back the same bytes apart
        // from the date.
        m_wb->folder.write("set.dif", golden("dictionaries.dif"));
        frmRepository2 *f = frmRepository2::showForm();
        m_wb->ui.files << path("set.dif");
        f->Command7->click();
        f->Command5->click();
        registerAs("out.dif");
        written = "dictionaries.dif";
    } else {
        frmRecDialog::Request r;
        r.caption = QStringLiteral("辞書インデックスファイルの登録");
        r.kind = "2";
        // The dialog takes its lines from a callable, not from a form, so any caller can use it.
        // The pairs are already flat, folder before name.
        r.lines = [] {
            return QStringList{"/home/言語/dic", "名詞.dic", "/usr/share/dic", "verb.dic"};
        };
        frmRecDialog::showDialog(r);
        registerAs("out.dif");
        written = "dictionaries.dif";
    }
    QCOMPARE(m_wb->folder.read(written.endsWith("rif") ? "out.rif" : "out.dif"), goldenOfToday(written));
    // A successful write closes the dialog for all three kinds.
    QVERIFY(!frmRecDialog::openDialog());
}

void tst_Repository::ruleIndexItems_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("rows");
    // Seven rows, with the empty last two kept as empty strings and not dropped.
    const QStringList golden{"/home/言語/rules/jumanrc", "/home/言語/rules/JUMAN.grammar",
                             "/home/言語/rules/JUMAN.connect", "/home/言語/rules/JUMAN.kankei",
                             "/home/言語/rules/JUMAN.katuyou", "", ""};
    // The qualified name is needed because the local list has the same name as the helper.
    QTest::newRow("as written") << ::golden("rules.rif") << true << golden;
    // The comma in the header splits nothing, since the header is skipped as a whole line. The
    // next line gives two rows, "/r/rc" and "/r/g", and the five lines after it bring the total to
    // seven.
    QTest::newRow("commas and leading blanks split and trim")
        << QByteArray("any header, with a comma\r\n  /r/rc,/r/g\r\n/r/c\r\n /r/k\r\n/r/t\r\n\r\n\r\n")
        << true << QStringList{"/r/rc", "/r/g", "/r/c", "/r/k", "/r/t", "", ""};
    QTest::newRow("LF line ends") << QByteArray("h\n1\n2\n3\n4\n5\n\n\n") << true
                                  << QStringList{"1", "2", "3", "4", "5", "", ""};
    // Five values and one empty line make six rows, one short of seven, so the read fails and
    // hands back no rows, not even the six it could have found.
    QTest::newRow("six rows") << QByteArray("h\r\n1\r\n2\r\n3\r\n4\r\n5\r\n\r\n") << false << QStringList();
    QTest::newRow("header only") << QByteArray("Sorvanta\r\n") << false << QStringList();
    QTest::newRow("empty") << QByteArray() << false << QStringList();
}

void tst_Repository::ruleIndexItems()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QFETCH(QStringList, rows);
    m_wb->folder.write("r.rif", file);
    QStringList got;
    QString error;
    QCOMPARE(IndexFiles::readRuleIndex(path("r.rif"), &got, &error), read);
    // On failure the expected rows are empty, so the output list must stay untouched or be
    // cleared. The next check ties the error text to the result: it is empty exactly when the read
    // succeeds.
    QCOMPARE(got, rows);
    QCOMPARE(error.isEmpty(), read);
}

void tst_Repository::linesAnIndexCannotHoldAreRefused_data()
{
    QTest::addColumn<bool>("rules");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("named"); // empty: written
    // A blank inside a path is harmless; only one at its beginning would be lost when read back.
    QTest::newRow("rule paths as they are read back") << true << QStringList{"/r/jumanrc", "/r/a b", "", "", "", "", ""} << "";
    // The refused rows are shorter than a full index on purpose of the check below: the error has
    // to name the offending line, so a complaint about the count alone would not pass.
    QTest::newRow("rule path with a comma") << true << QStringList{"/r/jumanrc", "/r/a,b"} << "「/r/a,b」";
    QTest::newRow("rule path beginning with a blank") << true << QStringList{" /r/jumanrc"} << "「 /r/jumanrc」";
    QTest::newRow("rule path with a double quote") << true << QStringList{"/r/\"q\"/jumanrc"} << "「/r/\"q\"/jumanrc」";
    // Line ends appear in the message as <CR> and <LF>, so the refused path stays on one line and
    // the user can see what is wrong with it.
    QTest::newRow("rule path with a CR") << true << QStringList{"/r/a\rb"} << "「/r/a<CR>b」";
    // A comma and a leading blank are allowed here, unlike in a rule index, because the dictionary
    // reader takes each line whole without splitting or trimming it.
    QTest::newRow("dictionaries as they are read back") << false << QStringList{"/d/a b,c", " x.dic"} << "";
    QTest::newRow("dictionary folder with a double quote") << false << QStringList{"/d/\"q", "x.dic"} << "「/d/\"q」";
    QTest::newRow("dictionary folder with a line feed") << false << QStringList{"/d/a\nb", "x.dic"} << "「/d/a<LF>b」";
    QTest::newRow("dictionary name with a CR LF") << false << QStringList{"/d", "x\r\n.dic"} << "「x<CR><LF>.dic」";
}

// A line that would be read back as another (split at a comma, cut at a line end, its blank
// dropped, or broken in the project file by a quote) is refused by name; nothing is written.
void tst_Repository::linesAnIndexCannotHoldAreRefused()
{
    QFETCH(bool, rules);
    QFETCH(QStringList, lines);
    QFETCH(QString, named);
    const QString file = path(rules ? "set.rif" : "set.dif");
    QString error;
    const bool written =
        IndexFiles::write(file, rules ? IndexFiles::kRuleIndexHeader : IndexFiles::kDictionaryIndexHeader, kDate, lines, &error);
    // An empty "named" column stands for success, so one column decides both the expected result
    // and whether the file may exist.
    QCOMPARE(written, named.isEmpty());
    QCOMPARE(QFile::exists(file), named.isEmpty());
    if (!written) {
        QVERIFY2(error.contains(named), qPrintable(error));
        return;
    }
    if (rules) {
        QStringList rows;
        QVERIFY(IndexFiles::readRuleIndex(file, &rows, &error));
        // What was accepted must come back unchanged, which is the reason for the refusals: each
        // accepted line has exactly one reading.
        QCOMPARE(rows, lines);
    } else {
        QString header;
        QList<Dictionary> read;
        QVERIFY(IndexFiles::readDictionaryIndex(file, &header, &read, &error));
        QCOMPARE(IndexFiles::dictionaryLines(read), lines);
    }
}

void tst_Repository::menuShowsTheForms()
{
    // Item 0 shows the rule set form and item 1 the dictionary set form. The other tests use the
    // same indexes to bring a hidden form back.
    m_wb->main->mnuRepositoryItem_Click(0);
    QVERIFY(frmRepository1::openForm());
    QCOMPARE(frmRepository1::openForm()->windowTitle(), QStringLiteral("規則ﾌｧｲﾙの選択"));
    m_wb->main->mnuRepositoryItem_Click(1);
    QVERIFY(frmRepository2::openForm());
    QCOMPARE(frmRepository2::openForm()->windowTitle(), QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙの登録"));
}

void tst_Repository::fillEmptyRowsFromRowZero_data()
{
    QTest::addColumn<QString>("rcName");
    QTest::addColumn<bool>("byKey");
    // Element i is the text expected in row i + 1, since row 0 holds the file that the others are
    // derived from.
    QTest::addColumn<QStringList>("filled"); // rows 1 to 4; row 2 was "kept by hand"
    const QString keep = QStringLiteral("kept by hand");
    // The rule folder holds both dialects' files but chasen.ctypes and JUMAN.kankei.
    QTest::newRow("chasenrc browsed")
        << "chasenrc" << false << QStringList{"rules/chasen.grammar", keep, "", "rules/chasen.cforms"};
    QTest::newRow("ChaSenRC folds to chasenrc")
        << "ChaSenRC" << false << QStringList{"rules/chasen.grammar", keep, "", "rules/chasen.cforms"};
    QTest::newRow("JUMANRC") << "JUMANRC" << false
                             << QStringList{"rules/JUMAN.grammar", keep, "", "rules/JUMAN.katuyou"};
    QTest::newRow("jumanrc") << "jumanrc" << false
                             << QStringList{"rules/JUMAN.grammar", keep, "", "rules/JUMAN.katuyou"};
    // The whole file name has to match: a longer name that merely begins with chasenrc gets the
    // JUMAN files.
    QTest::newRow("chasenrc.bak is no chasenrc")
        << "chasenrc.bak" << false << QStringList{"rules/JUMAN.grammar", keep, "", "rules/JUMAN.katuyou"};
    // A key in row 0 fills from the text before the key: "chasenrc", not "chasenrcx".
    QTest::newRow("key after chasenrc")
        << "chasenrc" << true << QStringList{"rules/chasen.grammar", keep, "", "rules/chasen.cforms"};
}

void tst_Repository::fillEmptyRowsFromRowZero()
{
    QFETCH(QString, rcName);
    QFETCH(bool, byKey);
    QFETCH(QStringList, filled);
    // Each dialect lacks the file for row 3, so that row must stay empty instead of naming a file
    // that does not exist. Both connect files are present, so row 2 keeps its text because it was
    // already filled and not for want of a file.
    lay({"rules/chasen.grammar", "rules/chasen.connect", "rules/chasen.cforms", "rules/JUMAN.grammar",
         "rules/JUMAN.connect", "rules/JUMAN.katuyou", "rules/" + rcName});
    frmRepository1 *f = frmRepository1::showForm();
    f->Text1[2]->setText(QStringLiteral("kept by hand"));
    if (byKey) {
        f->Text1[0]->setText(path("rules/" + rcName));
        // setText leaves the cursor at the end of the text, so the key typed next is appended and
        // row 0 ends in "chasenrcx".
        f->Text1[0]->setFocus();
        QTest::keyClick(f->Text1[0], Qt::Key_X);
        QCOMPARE(f->Text1[0]->text(), path("rules/" + rcName + "x"));
    } else {
        // The queued path stands in for the user's choice in the file dialog that the browse
        // button opens.
        m_wb->ui.files << path("rules/" + rcName);
        f->Command1[0]->click();
        QCOMPARE(m_wb->ui.dialogs.last().filter, QStringLiteral("すべてのﾌｧｲﾙ|*.*|"));
        QCOMPARE(f->Text1[0]->text(), path("rules/" + rcName));
    }
    for (int i = 0; i < 4; ++i) {
        // Entries under rules/ are relative and become full paths in the test folder; the
        // hand-typed text and the empty string are compared as they stand.
        const QString want = filled[i].startsWith("rules/") ? path(filled[i]) : filled[i];
        QCOMPARE(f->Text1[std::size_t(i + 1)]->text(), want);
    }
    // Row 5 and the browse button with index 6 are disabled and take no part in the filling.
    QVERIFY(f->Text1[5]->text().isEmpty() && !f->Text1[5]->isEnabled() && !f->Command1[6]->isEnabled());
}

void tst_Repository::cancelledBrowseKeepsTheRow()
{
    frmRepository1 *f = frmRepository1::showForm();
    f->Text1[3]->setText(QStringLiteral("/typed"));
    // The common dialog is shared by the whole program and may still hold a name from an earlier
    // use. A cancelled browse must not mistake that name for a new choice.
    m_wb->main->commonDialog().FileName = QStringLiteral("/an/old/choice");
    f->Command1[3]->click(); // no file queued: cancelled
    QCOMPARE(f->Text1[3]->text(), QStringLiteral("/typed"));
}

void tst_Repository::enterMovesAmongFourRows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("0 to 1") << 0 << 1;
    QTest::newRow("1 to 2") << 1 << 2;
    QTest::newRow("2 to 3") << 2 << 3;
    QTest::newRow("3 back to 0") << 3 << 0;
    // The five cases fit (from + 1) mod 4: row 3 gives 4 mod 4 = 0, and row 4, outside the cycle,
    // gives 5 mod 4 = 1.
    QTest::newRow("4 to 1") << 4 << 1;
}

void tst_Repository::enterMovesAmongFourRows()
{
    QFETCH(int, from);
    QFETCH(int, to);
    frmRepository1 *f = frmRepository1::showForm();
    // A widget reports focus only in the active window, and offscreen nothing activates one by
    // itself, so without this line the hasFocus checks would fail.
    QApplication::setActiveWindow(m_wb->main.get());
    QLineEdit *row = f->Text1[std::size_t(from)];
    row->setText(QStringLiteral("abc"));
    row->setFocus();
    QVERIFY(row->hasFocus());
    QTest::keyClick(row, Qt::Key_Return);
    QVERIFY(f->Text1[std::size_t(to)]->hasFocus());
    QCOMPARE(row->text(), QStringLiteral("abc"));
    QVERIFY(!frmRecDialog::openDialog()); // Enter in a row registers nothing
}

void tst_Repository::indexFileName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("written");
    QTest::newRow("0 no extension") << "0" << "set" << false << "set.rif";
    // The extension test is case-sensitive. "set.RIF" does not end in ".rif", so the extension is
    // added and the name becomes "set.RIF.rif".
    QTest::newRow("0 RIF is not rif") << "0" << "set.RIF" << false << "set.RIF.rif";
    QTest::newRow("0 rif kept") << "0" << "set.rif" << false << "set.rif";
    QTest::newRow("0 Enter registers") << "0" << "enter" << true << "enter.rif";
    QTest::newRow("1 no extension") << "1" << "dics" << false << "dics.dif";
    QTest::newRow("1 DIF is not dif") << "1" << "dics.DIF" << false << "dics.DIF.dif";
    // Kind 2 shares the .dif extension with kind 1; only kind 0 uses .rif.
    QTest::newRow("2 dif kept") << "2" << "dics.dif" << false << "dics.dif";
    QTest::newRow("2 Enter registers") << "2" << "enter" << true << "enter.dif";
}

void tst_Repository::indexFileName()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, written);
    // The request is filled in member order: caption, kind, lines, and then the two callbacks,
    // both left empty. The dialog must therefore manage without them.
    frmRecDialog *d = frmRecDialog::showDialog({QStringLiteral("登録"), kind, [] { return QStringList(); }, {}, {}});
    QCOMPARE(d->Tag, kind);
    // Covers a question that may follow the write. An answer nobody asks for goes away with the
    // workbench in cleanup.
    m_wb->ui.answers << ui::Answer::No;
    d->Text1->setText(path(typed));
    if (enter)
        QTest::keyClick(d->Text1, Qt::Key_Return);
    else
        d->Command2->click();
    QVERIFY(m_wb->folder.exists(written));
    // Listing the whole folder also proves that no second file was left under the name as typed.
    QCOMPARE(QDir(m_wb->folder.path()).entryList(QDir::Files), QStringList{written});
}

void tst_Repository::ruleRegistrationOffersTheDictionarySet_data()
{
    QTest::addColumn<ui::Answer>("answer");
    QTest::newRow("yes") << ui::Answer::Yes;
    QTest::newRow("no") << ui::Answer::No;
}

void tst_Repository::ruleRegistrationOffersTheDictionarySet()
{
    QFETCH(ui::Answer, answer);
    frmRepository1 *f = frmRepository1::showForm();
    f->Text1[0]->setText(QStringLiteral("/r/jumanrc"));
    f->Command2->click();
    // The question about dictionaries belongs after the write, so opening the dialog must not have
    // asked anything yet.
    QCOMPARE(m_wb->ui.messages.size(), 0);
    frmRecDialog *d = frmRecDialog::openDialog();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->windowTitle(), QStringLiteral("規則インデックスファイルの登録"));
    QCOMPARE(d->Tag, QStringLiteral("0"));
    QVERIFY(!f->isVisible());
    // The filter is already set on the shared common dialog when the register dialog opens, before
    // its browse button is used.
    QCOMPARE(m_wb->main->commonDialog().Filter, QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.rif)|*.rif|すべてのﾌｧｲﾙ|*.*|"));

    m_wb->ui.answers << answer;
    registerAs("set");
    QVERIFY(m_wb->folder.exists("set.rif"));
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text, QStringLiteral("辞書ﾌｧｲﾙの登録をしますか？"));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(m_wb->ui.messages[0].title, QStringLiteral("Sorvanta"));
    // The rule form and the dialog both close after a successful write, whichever answer is given.
    // The answer decides only whether the dictionary form opens.
    QVERIFY(!frmRepository1::openForm());
    QVERIFY(!frmRecDialog::openDialog());
    QCOMPARE(bool(frmRepository2::openForm()), answer == ui::Answer::Yes);
}

void tst_Repository::backAndCancelLeaveTheOpenerHidden_data()
{
    QTest::addColumn<bool>("ruleSet");
    QTest::addColumn<bool>("back");
    QTest::newRow("rule set, 戻る") << true << true;
    QTest::newRow("rule set, Cancel") << true << false;
    QTest::newRow("dictionary set, 戻る") << false << true;
    QTest::newRow("dictionary set, Cancel") << false << false;
}

void tst_Repository::backAndCancelLeaveTheOpenerHidden()
{
    QFETCH(bool, ruleSet);
    QFETCH(bool, back);
    lay({"d/a.dic"});
    // The base class pointer lets the visibility checks below serve both forms.
    ChildDialog *opener = nullptr;
    if (ruleSet) {
        frmRepository1 *f = frmRepository1::showForm();
        f->Text1[1]->setText(QStringLiteral("/r/JUMAN.grammar"));
        f->Command2->click();
        opener = f;
    } else {
        frmRepository2 *f = frmRepository2::showForm();
        f->setDictionaryFolder(path("d"));
        // Command3 adds every dictionary of the current folder, here just a.dic, and Command5 then
        // opens the register dialog and hides the form.
        f->Command3->click();
        f->Command5->click();
        opener = f;
    }
    QVERIFY(!opener->isVisible());
    frmRecDialog *d = frmRecDialog::openDialog();
    (back ? d->Command3 : d->Command4)->click();
    // Lets queued work run first, so that an opener shown again a little later would be caught by
    // the checks below.
    QApplication::processEvents();
    QVERIFY(!frmRecDialog::openDialog());
    QVERIFY(!opener->isVisible());
    // Only files directly in the test folder are listed, so the laid d/a.dic does not count and
    // any entry would be an index written by mistake.
    QCOMPARE(QDir(m_wb->folder.path()).entryList(QDir::Files), QStringList());

    // The hidden form is the same object with its rows intact. The menu item shows it again
    // instead of making a new one.
    m_wb->main->mnuRepositoryItem_Click(ruleSet ? 0 : 1);
    QVERIFY(opener->isVisible());
    if (ruleSet) {
        QCOMPARE(frmRepository1::openForm(), opener);
        QCOMPARE(frmRepository1::openForm()->Text1[1]->text(), QStringLiteral("/r/JUMAN.grammar"));
    } else {
        QCOMPARE(frmRepository2::openForm(), opener);
        QCOMPARE(listed(frmRepository2::openForm()), (QList<Dictionary>{{path("d"), "a.dic"}}));
    }
}

void tst_Repository::failedWriteKeepsTheDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason"); // a part of the message
    // "plain" is laid as a file, so nothing can be created beneath it. An empty reason matches any
    // message, because the wording of a system error is not fixed here.
    QTest::newRow("folder that is a file") << "plain/set.rif" << "/r/jumanrc" << "";
    QTest::newRow("no such folder") << "missing/set.rif" << "/r/jumanrc" << "";
    QTest::newRow("a character Shift-JIS lacks") << "set.rif" << QStringLiteral("/r/café/jumanrc") << "é";
    QTest::newRow("a rule path with a comma") << "set.rif" << "/r/a,b/jumanrc" << "「/r/a,b/jumanrc」";
    QTest::newRow("a rule path beginning with a blank") << "set.rif" << " /r/jumanrc" << "「 /r/jumanrc」";
    QTest::newRow("a rule path with a line feed") << "set.rif" << "/r/a\nb/jumanrc" << "「/r/a<LF>b/jumanrc」";
}

void tst_Repository::failedWriteKeepsTheDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, row);
    QFETCH(QString, reason);
    lay({"plain"});
    frmRepository1 *f = frmRepository1::showForm();
    f->Text1[0]->setText(row);
    f->Command2->click();
    registerAs(name);
    // Exactly one message, the error. The question about dictionaries must not follow a write that
    // failed.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.startsWith(path(name)), qPrintable(m_wb->ui.messages[0].text));
    QVERIFY(m_wb->ui.messages[0].text.contains(reason));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::OK);
    frmRecDialog *d = frmRecDialog::openDialog();
    QVERIFY(d && d->isVisible());
    // The dialog stays open with its name, and the opener stays hidden with its rows, so the user
    // can correct the name and try again.
    QCOMPARE(d->Text1->text(), path(name));
    QCOMPARE(frmRepository1::openForm(), f);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->Text1[0]->text(), row);
    QVERIFY(!m_wb->folder.exists(name));
    // The file that stood in the way of the folder must keep its content.
    QCOMPARE(m_wb->folder.read("plain"), QByteArray("x"));
}

// Kind "2" from a caller other than the two forms here: the caller's lines, its callbacks.
void tst_Repository::kindTwoWritesTheCallersLines()
{
    int written = 0, back = 0;
    frmRecDialog::Request r;
    r.caption = QStringLiteral("辞書インデックスファイルの登録");
    r.kind = QStringLiteral("2");
    r.lines = [] { return QStringList{"/p/a", "x.dic"}; };
    // The callbacks count through references to locals of this test. The dialogs that use them are
    // both closed before it ends.
    r.written = [&written] { ++written; };
    r.back = [&back] { ++back; };
    frmRecDialog *d = frmRecDialog::showDialog(r);
    QCOMPARE(d->windowTitle(), QStringLiteral("辞書インデックスファイルの登録"));
    QCOMPARE(d->Label1->text(), QStringLiteral("ファイル名を指定してください。"));

    m_wb->ui.files << path("chosen");
    d->Command1->click();
    QCOMPARE(m_wb->ui.dialogs.last().mode, ui::FileDialogMode::Save);
    QCOMPARE(m_wb->ui.dialogs.last().filter, QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.dif)|*.dif|すべてのﾌｧｲﾙ|*.*|"));
    // The name was chosen without an extension; the dialog adds .dif before showing it in the box.
    QCOMPARE(d->Text1->text(), path("chosen.dif"));
    QCOMPARE(m_wb->main->commonDialog().DefaultExt, QStringLiteral("TXT")); // put back for the others
    d->Command2->click();
    QCOMPARE(written, 1);
    QCOMPARE(back, 0);
    // The date follows the header directly, with no separator added, and each line including the
    // last ends in CR LF.
    QCOMPARE(m_wb->folder.read("chosen.dif"),
             toShiftJis(IndexFiles::kDictionaryIndexHeader + IndexFiles::today() + "\r\n/p/a\r\nx.dic\r\n"));
    QVERIFY(m_wb->ui.messages.isEmpty());

    // The same request serves a second dialog, so the counters carry over: "written" must still be
    // 1 after going back.
    d = frmRecDialog::showDialog(r);
    d->Text1->clear();
    d->Command2->click(); // an empty name does nothing
    QCOMPARE(frmRecDialog::openDialog(), d);
    d->Command3->click();
    QCOMPARE(back, 1);
    QCOMPARE(written, 1);
    QVERIFY(!frmRecDialog::openDialog());
}

// A hidden form shown again by its menu item and closed takes its rows with it: the dialog
// that would write them goes too, rather than write an index file without them.
void tst_Repository::closingTheOpenerClosesTheDialog_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("rule set form") << "rule set";
    QTest::newRow("dictionary set form") << "dictionary set";
    QTest::newRow("project form") << "project";
}

void tst_Repository::closingTheOpenerClosesTheDialog()
{
    QFETCH(QString, opener);
    // The opener by its menu item, and its 登録 and Cancel buttons.
    struct Opener {
        // A common shape for the three forms, whose register and cancel buttons are different
        // members.
        ChildDialog *form = nullptr;
        QPushButton *registerButton = nullptr, *cancelButton = nullptr;
    };
    // Called again for each step instead of once, because a cancelled form is closed and its
    // pointers must not be used any more.
    auto show = [this, &opener] {
        if (opener == QLatin1String("rule set")) {
            m_wb->main->mnuRepositoryItem_Click(0);
            frmRepository1 *f = frmRepository1::openForm();
            return Opener{f, f->Command2, f->Command3};
        }
        if (opener == QLatin1String("dictionary set")) {
            m_wb->main->mnuRepositoryItem_Click(1);
            frmRepository2 *f = frmRepository2::openForm();
            return Opener{f, f->Command5, f->Command6};
        }
        m_wb->main->mnuProjectItem_Click(0);
        frmProject *f = frmProject::openForm();
        return Opener{f, f->Command3, f->cmdOK[1]};
    };
    Opener o = show();
    QVERIFY(o.form);
    o.registerButton->click();
    QVERIFY(frmRecDialog::openDialog());
    QVERIFY(!o.form->isVisible());
    // The menu item brings the hidden form back while its register dialog is still open, which is
    // how a user can reach the Cancel button.
    o = show();
    QVERIFY(o.form->isVisible());
    o.cancelButton->click();
    // Objects given to deleteLater are destroyed only by a DeferredDelete event, which a test
    // without a running event loop would not deliver here. Sending these events now makes the next
    // check see the final state.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmRecDialog::openDialog());
    QCOMPARE(QDir(m_wb->folder.path()).entryList({QStringLiteral("*.dif"), QStringLiteral("*.rif")}), QStringList());

    // A dialog taken over by another caller meanwhile stays.
    show().registerButton->click();
    // The new request takes over the dialog that the form had just opened, so cancelling the form
    // afterwards must leave it alone.
    frmRecDialog::showDialog({QStringLiteral("辞書インデックスファイルの登録"), "2", [] { return QStringList(); }, {}, {}});
    show().cancelButton->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frmRecDialog::openDialog());
    // The tag shows that the surviving dialog serves the second caller and not the form that was
    // closed.
    QCOMPARE(frmRecDialog::openDialog()->Tag, QStringLiteral("2"));
}

void tst_Repository::addWithoutDuplicates()
{
    lay({"d/a.dic", "d/b.dic", "d/c.txt", "d/C.dic", "e/a.dic"});
    frmRepository2 *f = frmRepository2::showForm();
    // Before any folder is chosen, the form starts in the current directory.
    QCOMPARE(f->lblCrtDicDir->text(), QDir::currentPath());
    f->setDictionaryFolder(path("d"));
    // Of the four entries in d, c.txt is left out because only .dic files are listed.
    QCOMPARE(f->File1->count(), 3);
    selectFiles(f->File1, {"b.dic"});
    // Clicked twice with the same selection; the second click finds b.dic already listed and adds
    // nothing.
    f->Command1->click();
    f->Command1->click();
    QCOMPARE(listed(f), (QList<Dictionary>{{path("d"), "b.dic"}}));
    f->Command3->click();
    // b.dic keeps its place at the front and the missing two are appended in the order of the file
    // list, where the capital C sorts before the small a.
    QCOMPARE(listed(f), (QList<Dictionary>{{path("d"), "b.dic"}, {path("d"), "C.dic"}, {path("d"), "a.dic"}}));
    f->setDictionaryFolder(path("e"));
    f->Command3->click(); // the same name in another folder is another dictionary
    f->Command3->click();
    // Three from d and one from e. The key is folder and name together, so a.dic counts once in
    // each folder.
    QCOMPARE(listed(f).size(), 4);
    QCOMPARE(listed(f).last(), (Dictionary{path("e"), "a.dic"}));
    // The lookup takes a full path and respects case: C.dic is listed, c.dic is not.
    QVERIFY(f->IsListed(path("d/C.dic")));
    QVERIFY(!f->IsListed(path("d/c.dic")));
}

void tst_Repository::removeAndRemoveAll()
{
    lay({"d/a.dic", "d/b.dic", "d/c.dic", "d/e.dic"});
    frmRepository2 *f = frmRepository2::showForm();
    f->setDictionaryFolder(path("d"));
    f->Command3->click();
    // Rows 1 and 2 are b.dic and c.dic. Removing the first shifts the second into its place, so a
    // loop that simply moved on to the next index would skip it.
    f->ListView1->topLevelItem(1)->setSelected(true);
    f->ListView1->topLevelItem(2)->setSelected(true); // neighbours: both go
    f->Command2->click();
    QCOMPARE(listed(f), (QList<Dictionary>{{path("d"), "a.dic"}, {path("d"), "e.dic"}}));
    // What went is no longer listed, and comes back at the end.
    QVERIFY(!f->IsListed(path("d/b.dic")));
    QVERIFY(f->IsListed(path("d/e.dic")));
    f->Command3->click();
    QCOMPARE(listed(f), (QList<Dictionary>{{path("d"), "a.dic"}, {path("d"), "e.dic"}, {path("d"), "b.dic"}, {path("d"), "c.dic"}}));
    f->Command4->click();
    QVERIFY(listed(f).isEmpty());
    // Removing all rows must also empty whatever IsListed consults; otherwise the next click would
    // take the four files for duplicates and add none.
    QVERIFY(!f->IsListed(path("d/a.dic")));
    f->Command3->click();
    QCOMPARE(listed(f).size(), 4);
}

void tst_Repository::changeDictionaryFolder()
{
    lay({"d/a.dic", "d/sub/z.dic"});
    frmRepository2 *f = frmRepository2::showForm();
    // A folder is chosen by picking a file in it: the form takes the file's parent, here d/sub,
    // and lists the dictionaries there.
    m_wb->ui.files << path("d/sub/z.dic");
    f->cmdCngDicDir->click();
    QCOMPARE(m_wb->ui.dialogs.last().filter, QStringLiteral("辞書ﾌｧｲﾙ|*.dic|すべてのﾌｧｲﾙ|*.*|"));
    QCOMPARE(f->lblCrtDicDir->text(), path("d/sub"));
    QCOMPARE(f->File1->count(), 1);
    QCOMPARE(f->File1->item(0)->text(), QStringLiteral("z.dic"));
    m_wb->main->commonDialog().FileName = path("d/a.dic");
    f->cmdCngDicDir->click(); // cancelled: the old name is no choice
    QCOMPARE(f->lblCrtDicDir->text(), path("d/sub"));
}

void tst_Repository::setReadBackInOrder()
{
    lay({"d/b.dic", "d/a.dic", "日本/名詞.dic"});
    frmRepository2 *f = frmRepository2::showForm();
    // The set is built so that its order is neither alphabetical nor that of the folders: 名詞.dic,
    // b.dic, a.dic. A reader or writer that sorted would be noticed.
    f->setDictionaryFolder(path("日本"));
    f->Command3->click();
    f->setDictionaryFolder(path("d"));
    selectFiles(f->File1, {"b.dic"});
    f->Command1->click();
    f->Command3->click();
    const QList<Dictionary> set = listed(f);
    QCOMPARE(set.size(), 3);
    f->Command5->click();
    QCOMPARE(frmRecDialog::openDialog()->Tag, QStringLiteral("1"));
    QVERIFY(!f->isVisible());
    registerAs("set");
    // Registering dictionaries asks nothing, unlike registering rules.
    QVERIFY(m_wb->ui.messages.isEmpty());

    m_wb->main->mnuRepositoryItem_Click(1);
    // The dictionary form outlives a registration, whereas the rule form closes: the same object
    // comes back with the same rows.
    QCOMPARE(frmRepository2::openForm(), f);
    QCOMPARE(listed(f), set);
    // Cleared first, so that the rows compared afterwards can come only from the file.
    f->Command4->click();
    m_wb->ui.files << path("set.dif");
    f->Command7->click();
    QCOMPARE(m_wb->ui.dialogs.last().filter, QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ|*.dif|"));
    QCOMPARE(listed(f), set);
}

void tst_Repository::loadAddsOnlyMissingRows()
{
    // The first line is not examined by this reader.
    m_wb->folder.write("s.dif", toShiftJis(u"何でもよい行\r\n/x\r\na.dic\r\n/y\r\nb.dic\r\n/x\r\nc.dic\r\n"));
    frmRepository2 *f = frmRepository2::showForm();
    lay({"x/a.dic"});
    f->setDictionaryFolder("/x");
    // The columns are name and then folder, the reverse of a Dictionary and of the file. The row
    // is put straight into the list, so the duplicate check has to take account of rows the form
    // did not add itself.
    f->ListView1->addTopLevelItem(new QTreeWidgetItem({"c.dic", "/x"}));
    m_wb->ui.files << path("s.dif");
    f->Command7->click();
    // The listed c.dic stays first, the file's first two pairs follow in order, and its third
    // pair, /x with c.dic, is skipped.
    QCOMPARE(listed(f), (QList<Dictionary>{{"/x", "c.dic"}, {"/x", "a.dic"}, {"/y", "b.dic"}}));
    QVERIFY(m_wb->ui.messages.isEmpty());
}

void tst_Repository::loadRefusesABrokenFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    // Three lines after the header: one full pair and a folder without a name.
    QTest::newRow("odd number of lines") << "odd.dif" << QByteArray("header\r\n/x\r\na.dic\r\n/y\r\n");
    QTest::newRow("cannot be opened") << "none.dif" << QByteArray();
    // 0x81 is the first byte of a two-byte character, and the CR after it cannot be the second.
    QTest::newRow("bytes Shift-JIS cannot decode") << "bad.dif" << QByteArray("header\r\n/x\x81\r\na.dic\r\n");
    QTest::newRow("UTF-8") << "utf8.dif" << QStringLiteral("見出し\r\n/辞書\r\na.dic\r\n").toUtf8();
    // For this row and the next the bytes are no content but a word telling layNonFile what to
    // create.
    QTest::newRow("a FIFO") << "fifo.dif" << QByteArray("fifo");
    // Reading /dev/zero never reaches an end, so such a file has to be refused without trying to
    // read all of it.
    QTest::newRow("a link to /dev/zero") << "zero.dif" << QByteArray("device");
}

void tst_Repository::loadRefusesABrokenFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // A null array means that no file is made at all. Other bytes become an ordinary file only
    // when layNonFile returns false, that is, when they do not name a special kind.
    if (!bytes.isNull() && !m_wb->folder.layNonFile(name, QString::fromLatin1(bytes)))
        m_wb->folder.write(name, bytes);
    frmRepository2 *f = frmRepository2::showForm();
    f->ListView1->addTopLevelItem(new QTreeWidgetItem({"k.dic", "/kept"}));
    m_wb->ui.files << path(name);
    f->Command7->click();
    // Nothing is added on failure, not even the complete pair that odd.dif holds before its broken
    // one.
    QCOMPARE(listed(f), (QList<Dictionary>{{"/kept", "k.dic"}}));
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.startsWith(path(name)));
    QCOMPARE(m_wb->ui.messages[0].icon, ui::Icon::Exclamation);
    QCOMPARE(frmRepository2::openForm(), f);
}

void tst_Repository::largeSetKeepsTheWindowLive_data()
{
    QTest::addColumn<bool>("cancel"); // 中止 while it is read
    QTest::newRow("read") << false;
    QTest::newRow("stopped") << true;
}

// 読込 of a set of many thousand (each named twice, some already listed) reads while the
// window stays live, with its progress in the status bar and the form taking no input and
// refusing to close; 中止 adds nothing.
void tst_Repository::largeSetKeepsTheWindowLive()
{
    QFETCH(bool, cancel);
    constexpr int kDictionaries = 60000;
    QString index = QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    2027/01/02\r\n");
    // Number i becomes folder i / 1000 and name i % 1000, giving 60 folders of 1000 names. For
    // example, 7005 gives /辞書/7 and 名詞5.dic, the row listed by hand below.
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < kDictionaries; ++i)
            index += QStringLiteral("/辞書/%1\r\n名詞%2.dic\r\n").arg(i / 1000).arg(i % 1000);
    m_wb->folder.write("big.dif", toShiftJis(index));
    frmRepository2 *f = frmRepository2::showForm();
    f->ListView1->addTopLevelItem(new QTreeWidgetItem({"名詞5.dic", "/辞書/7"}));
    f->ListView1->addTopLevelItem(new QTreeWidgetItem({"k.dic", "/kept"}));
    struct Seen {
        // The starting values are the failing ones, so a check cannot pass merely because the
        // timer never fired.
        bool during = false, progress = false, formTookInput = true, closed = true;
        QString text;
    } seen;
    QTimer during; // fires only if the event loop runs while the set is read
    during.setSingleShot(true);
    connect(&during, &QTimer::timeout, this, [&] {
        seen.during = true;
        ui::StatusProgress *progress = ui::StatusProgress::instance();
        seen.progress = progress && progress->isActive();
        seen.text = progress ? progress->text() : QString();
        seen.formTookInput = f->isEnabled();
        // close() returns false when the form refuses, and the result is kept for checking after
        // the load.
        seen.closed = f->close();
        if (cancel)
            progress->cancel();
    });
    // A zero timer fires as soon as events are processed. The click below returns only when the
    // load is over, so the timer can fire in time only if the load itself lets events run.
    during.start(0);
    m_wb->ui.files << path("big.dif");
    f->Command7->click();
    QVERIFY2(seen.during, "the window did not stay live");
    QVERIFY(seen.progress);
    QCOMPARE(seen.text, QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙを読み込んでいます…"));
    QVERIFY(!seen.formTookInput);
    QVERIFY(!seen.closed);
    QCOMPARE(frmRepository2::openForm(), f);
    QVERIFY(f->isEnabled());
    // The progress display must be finished and the form enabled again on both paths, read and
    // stopped.
    QVERIFY(!ui::StatusProgress::instance()->isActive());
    QVERIFY(m_wb->ui.messages.isEmpty());
    const QList<Dictionary> rows = listed(f);
    if (cancel) {
        // Stopping discards everything read so far; just the two rows put in by hand remain.
        QCOMPARE(rows, (QList<Dictionary>{{"/辞書/7", "名詞5.dic"}, {"/kept", "k.dic"}}));
        return;
    }
    // Two rows by hand plus 60000 from the file, less the one already listed, make 60001.
    QCOMPARE(rows.size(), 2 + kDictionaries - 1);
    QCOMPARE(rows[2], (Dictionary{"/辞書/0", "名詞0.dic"}));
    QCOMPARE(rows.last(), (Dictionary{"/辞書/59", "名詞999.dic"}));
    // The first two rows are skipped because the hand-made row is among them; the search is for a
    // second copy of it.
    QVERIFY(!rows.mid(2).contains(Dictionary{"/辞書/7", "名詞5.dic"}));
    // What was read is listed: the second copy of the set adds nothing.
    QVERIFY(f->IsListed("/辞書/59/名詞999.dic"));
    m_wb->ui.files << path("big.dif");
    f->Command7->click();
    // An empty queue proves that the second load really took the file, so the unchanged count is
    // not due to a dialog that never opened.
    QVERIFY(m_wb->ui.files.isEmpty());
    QCOMPARE(listed(f).size(), rows.size());
}

// The class is declared in this source file with Q_OBJECT, so its generated code has to be
// included here, after the class is complete.
QTEST_MAIN(tst_Repository)
#include "tst_repository.moc"
