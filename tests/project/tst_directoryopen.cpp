// The directory chooser driven offscreen over a temporary tree of folders and files: the
// links between the drive list, the folder tree, the file list and the path box, the mask,
// the path typed with Enter, and what OK, Cancel and the close box hand back.
#include "ScriptedToolkit.h"
#include "TestFolder.h"
#include "project/DirectoryListing.h"
#include "project/frmDirectoryOpen.h"
#include "settings/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {
// A folder whose parent holds more folders before it than the tree has rows.
const QString kFarFolder = QStringLiteral("many/zz/far");
}

// The fixture builds a fresh folder tree, scripted toolkit and chooser form for each test function
// and each data row, so that no test sees another's selection. The slots drive the form's own
// widgets, then read back the path box, tree, drive list and file list to check that they agree.
// The form has a single instance that the fixture reaches through a raw pointer. That pointer is
// valid only from the end of init() until the form closes and its deferred deletion runs.
class tst_DirectoryOpen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void volumeOfPath_data();
    void volumeOfPath();
    void choosingAFolderMovesFilesAndPathBox();
    void maskFiltersTheFiles_data();
    void maskFiltersTheFiles();
    void typedMaskFiltersAsItChanges();
    void enterMovesTreeFilesAndDrive();
    void pathThatCannotBeEnteredChangesNothing_data();
    void pathThatCannotBeEnteredChangesNothing();
    void okHandsBackThePathBox_data();
    void okHandsBackThePathBox();
    void cancelAndCloseBoxHandBackNothing_data();
    void cancelAndCloseBoxHandBackNothing();
    void choosingAVolume_data();
    void choosingAVolume();
    void pathBoxSelectsAllOnAClick();

private:
    // Cleaned so that the result compares equal to the paths the form reports: no trailing
    // separator and no doubled ones.
    QString path(const QString &name) const { return QDir::cleanPath(m_folder->file(name)); }
    // Reads the names in list order, so comparisons with it check the sorting as well as the
    // filter.
    QStringList files() const
    {
        QStringList names;
        for (int i = 0; i < m_form->File1->count(); ++i)
            names << m_form->File1->item(i)->text();
        return names;
    }
    // The tree's current folder, asked of the model rather than the path box, so that a test can
    // tell when the two differ. The static cast relies on Dir1 holding a QFileSystemModel
    // directly, with no proxy between.
    QString treeFolder() const
    {
        return static_cast<QFileSystemModel *>(m_form->Dir1->model())->filePath(m_form->Dir1->currentIndex());
    }
    // Setting the text alone is not a request to move; the Return key is what submits the path.
    // Tests that want an unsubmitted path call setText() themselves.
    void typeIntoPathBox(const QString &text)
    {
        m_form->txtDPath->setFocus();
        m_form->txtDPath->setText(text);
        QTest::keyClick(m_form->txtDPath, Qt::Key_Return);
    }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedToolkit> m_ui;
    // Not owned here: the form deletes itself after it closes, and cleanup() resets the pointer.
    frmDirectoryOpen *m_form = nullptr;
};

void tst_DirectoryOpen::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<ScriptedToolkit>();
    for (const char *name : {"rules/juman/jumanrc", "rules/juman/JUMAN.connect", "rules/juman/JUMAN.grammar",
                                "rules/juman/readme.txt", "rules/chasen/chasenrc", "rules/chasen/chasen.cfg",
                                "rules/chasen/Chasen.ini", "rules/chasen/connect.cha", "rules/chasen/grammar.cha",
                                "rules/chasen/notes.txt", "rules/chasen/README", "breakfast/bin/cbf"}) {
        // The parent folder has to exist before the file can be written into it.
        QDir().mkpath(QFileInfo(m_folder->file(name)).path());
        m_folder->write(name, "x");
    }
    QDir().mkpath(m_folder->file("breakfast/lib"));
    QDir().mkpath(m_folder->file(kFarFolder));
    for (int i = 0; i < 40; ++i)
        QDir().mkpath(m_folder->file(QStringLiteral("many/a%1").arg(i, 2, 10, QLatin1Char('0'))));
    // A relative path; the 規定値 rows expect it to lead to the breakfast folder below the test
    // folder.
    Globals::settings().gEnginePath[2] = QStringLiteral("breakfast/");

    // As the project form opens it for its rule folder.
    m_form = frmDirectoryOpen::instance(true);
    m_form->Main();
    // okHandsBackThePathBox() expects the number 0 as the first argument of pathChosen.
    m_form->Tag = QStringLiteral("0");
    m_form->cmbMask->addItems({QStringLiteral("JUMAN*.*"), QStringLiteral("chasen*.*")});
    m_form->setFilePattern(QStringLiteral("JUMAN*.*"));
    m_form->cmbMask->addItem(QStringLiteral("*.*"));
    // Set last, so that whatever adding the items did to the edit text, each test starts with the
    // JUMAN mask.
    m_form->cmbMask->setEditText(QStringLiteral("JUMAN*.*"));
    // The common starting point: tests that expect nothing to change compare against rules/juman.
    QVERIFY(m_form->moveTo(path("rules/juman")));
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void tst_DirectoryOpen::cleanup()
{
    // Asks without creating: a test that pressed OK or Cancel has already got rid of the form, and
    // m_form may then dangle, so it is not used here.
    if (frmDirectoryOpen *open = frmDirectoryOpen::instance(false))
        open->close();
    // Deferred deletions are not carried out by plain event processing in a test function, so they
    // are sent by hand. The form has to be gone before the toolkit and the folder it works with
    // are released below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmDirectoryOpen::instance(false));
    m_form = nullptr;
    // The settings outlive the test, so the slot is emptied for the next one.
    Globals::settings().gEnginePath[2].clear();
    m_ui.reset();
    m_folder.reset();
}

void tst_DirectoryOpen::volumeOfPath_data()
{
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("volume");
    // The last root keeps its trailing separator on purpose, to be handed back exactly as listed.
    const QStringList roots{"/", "/work", "/work/sub", "/mnt/a/"};
    QTest::newRow("below a volume") << roots << "/work/x/y" << "/work";
    QTest::newRow("the root itself") << roots << "/work" << "/work";
    // Three roots hold this path: /, /work and /work/sub. The most deeply nested one is the
    // answer.
    QTest::newRow("the longest root wins") << roots << "/work/sub/y" << "/work/sub";
    // /workshop/x starts with the text /work, but the match has to end at a separator, which
    // leaves only /.
    QTest::newRow("a name that only begins like a root") << roots << "/workshop/x" << "/";
    QTest::newRow("a root with its separator") << roots << "/mnt/a/b" << "/mnt/a/";
    QTest::newRow("no root holds it") << QStringList{"/work"} << "/srv/x" << "";
}

void tst_DirectoryOpen::volumeOfPath()
{
    QFETCH(QStringList, roots);
    QFETCH(QString, path);
    QFETCH(QString, volume);
    QCOMPARE(DirectoryListing::volumeOfPath(roots, path), volume);
}

void tst_DirectoryOpen::choosingAFolderMovesFilesAndPathBox()
{
    QCOMPARE(files(), (QStringList{"JUMAN.connect", "JUMAN.grammar", "jumanrc"}));
    auto *model = static_cast<QFileSystemModel *>(m_form->Dir1->model());
    m_form->Dir1->setCurrentIndex(model->index(path("rules/chasen")));
    // At once, with no event handled in between.
    QCOMPARE(m_form->txtDPath->text(), path("rules/chasen"));
    QCOMPARE(m_form->filePath(), path("rules/chasen"));
    // The mask is still JUMAN*.*, and no name in rules/chasen begins that way, so the list is
    // empty although the folder has seven files.
    QCOMPARE(files(), QStringList());
    m_form->cmbMask->setCurrentIndex(m_form->cmbMask->findText(QStringLiteral("chasen*.*")));
    // The order ignores case: by character code Chasen.ini would come before chasen.cfg.
    QCOMPARE(files(), (QStringList{"chasen.cfg", "Chasen.ini", "chasenrc"}));
}

void tst_DirectoryOpen::maskFiltersTheFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");
    // chasenrc and README have no dot, yet *.* has to list them, as in DOS; a literal wildcard
    // match would drop both.
    QTest::newRow("*.* is every file, with or without extension")
        << "rules/chasen" << "*.*"
        << QStringList{"chasen.cfg", "Chasen.ini", "chasenrc", "connect.cha", "grammar.cha", "notes.txt", "README"};
    QTest::newRow("chasen*.* is the names beginning with chasen")
        << "rules/chasen" << "chasen*.*" << QStringList{"chasen.cfg", "Chasen.ini", "chasenrc"};
    // Matching ignores case, and the .* at the end does not demand a dot, so jumanrc passes while
    // readme.txt does not.
    QTest::newRow("JUMAN*.* takes jumanrc too")
        << "rules/juman" << "JUMAN*.*" << QStringList{"JUMAN.connect", "JUMAN.grammar", "jumanrc"};
    QTest::newRow("an extension") << "rules/chasen" << "*.cha" << QStringList{"connect.cha", "grammar.cha"};
    QTest::newRow("two masks") << "rules/chasen" << "*.cha;*.txt"
                               << QStringList{"connect.cha", "grammar.cha", "notes.txt"};
    QTest::newRow("no match") << "rules/juman" << "*.dic" << QStringList{};
}

// The folder is entered first and the mask changed afterwards, so the new mask has to refilter a
// folder already shown.
void tst_DirectoryOpen::maskFiltersTheFiles()
{
    QFETCH(QString, folder);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    QVERIFY(m_form->moveTo(path(folder)));
    m_form->cmbMask->setEditText(mask);
    QCOMPARE(files(), expected);
}

void tst_DirectoryOpen::typedMaskFiltersAsItChanges()
{
    QVERIFY(m_form->moveTo(path("rules/chasen")));
    // Keys go to the combo box's inner line edit, so the mask changes as a user's typing would
    // change it, without Enter or a choice from the list.
    QLineEdit *edit = m_form->cmbMask->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QStringLiteral("*"));
    // A lone * matches all seven files of rules/chasen.
    QCOMPARE(files().size(), 7);
    QTest::keyClicks(edit, QStringLiteral(".t"));
    // The mask has to match the whole name: *.t does not find notes.txt, which *.tx* then does.
    QCOMPARE(files(), QStringList());
    QTest::keyClicks(edit, QStringLiteral("x*"));
    QCOMPARE(files(), QStringList{"notes.txt"});
}

void tst_DirectoryOpen::enterMovesTreeFilesAndDrive()
{
    // A volume mounted on the rules folder, so that the drive list has to follow the path.
    const QString volume = m_form->drivePath();
    // Added but not selected, so the current drive changes only if the form works it out from the
    // path.
    m_form->Drive1->addItem(path("rules"));
    typeIntoPathBox(path("breakfast"));
    // breakfast lies outside the added volume, so the drive stays where it was.
    QCOMPARE(m_form->drivePath(), volume);
    QCOMPARE(treeFolder(), path("breakfast"));

    typeIntoPathBox(path("rules/chasen") + QStringLiteral("/"));
    QCOMPARE(treeFolder(), path("rules/chasen"));
    // The tree is rooted at the volume, not at the folder entered: /…/rules is the longest listed
    // root that holds rules/chasen.
    QCOMPARE(m_form->Dir1->rootIndex().data(QFileSystemModel::FilePathRole).toString(), path("rules"));
    QCOMPARE(m_form->dirPath(), path("rules/chasen"));
    QCOMPARE(m_form->filePath(), path("rules/chasen"));
    QCOMPARE(m_form->txtDPath->text(), path("rules/chasen")); // as the tree spells it
    QCOMPARE(m_form->drivePath(), path("rules"));
    m_form->cmbMask->setEditText(QStringLiteral("*.txt"));
    QCOMPARE(files(), QStringList{"notes.txt"});
    QVERIFY(m_ui->messages.isEmpty());
}

void tst_DirectoryOpen::pathThatCannotBeEnteredChangesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("missing folder") << "rules/nowhere";
    QTest::newRow("a file") << "rules/chasen/chasenrc";
    QTest::newRow("empty") << "";
}

void tst_DirectoryOpen::pathThatCannotBeEnteredChangesNothing()
{
    QFETCH(QString, typed);
    // Empty stays empty, since path() would turn it into a path below the test folder.
    const QString target = typed.isEmpty() ? typed : path(typed);
    const QString drive = m_form->drivePath();
    const QStringList before = files();

    typeIntoPathBox(target);
    QCOMPARE(m_form->txtDPath->text(), target); // left as typed
    QCOMPARE(treeFolder(), path("rules/juman"));
    QCOMPARE(m_form->filePath(), path("rules/juman"));
    QCOMPARE(m_form->drivePath(), drive);
    QCOMPARE(files(), before);
    QVERIFY(m_ui->messages.isEmpty());

    // The same target once more through moveTo(), which reports the refusal by returning false and
    // has to leave the same state behind.
    QVERIFY(!m_form->moveTo(target));
    QCOMPARE(treeFolder(), path("rules/juman"));
    QCOMPARE(m_form->dirPath(), path("rules/juman"));
    QCOMPARE(m_form->filePath(), path("rules/juman"));
    QCOMPARE(m_form->drivePath(), drive);
    QCOMPARE(files(), before);
}

void tst_DirectoryOpen::okHandsBackThePathBox_data()
{
    QTest::addColumn<QString>("breakFast"); // gEnginePath slot 2
    QTest::addColumn<bool>("again");        // something typed, then 規定値 once more
    QTest::addColumn<QString>("typed");     // into the path box without Enter, "" for nothing
    QTest::addColumn<QString>("expected");  // below the test folder, or as it stands
    QTest::newRow("規定値") << "breakfast/" << false << "" << "breakfast";
    QTest::newRow("規定値 where the tree already stands") << "breakfast/" << true << "" << "breakfast";
    // The button finds no folder to go to, so OK returns the folder the form started in.
    QTest::newRow("規定値 with a missing BreakFast folder stays") << "gone/" << false << "" << "rules/juman";
    // OK takes the text as it stands: the folder need not exist, and the trailing separator is
    // kept.
    QTest::newRow("typed, unchecked and unchanged")
        << "breakfast/" << false << "/no/such folder/" << "/no/such folder/";
}

void tst_DirectoryOpen::okHandsBackThePathBox()
{
    QFETCH(QString, breakFast);
    QFETCH(bool, again);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Globals::settings().gEnginePath[2] = breakFast;
    QSignalSpy chosen(m_form, &frmDirectoryOpen::pathChosen);
    QTest::mouseClick(m_form->cmdDef, Qt::LeftButton);
    if (again) {
        // The tree already stands on breakfast, so the second click causes no change of selection
        // there. The path box still has to be rewritten, or OK would return /elsewhere.
        m_form->txtDPath->setText(QStringLiteral("/elsewhere"));
        QTest::mouseClick(m_form->cmdDef, Qt::LeftButton);
    }
    if (!typed.isEmpty())
        m_form->txtDPath->setText(typed);
    QTest::mouseClick(m_form->cmdOK[0], Qt::LeftButton);

    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 0);
    // Expected values beginning with / are compared literally; the others are placed below the
    // test folder.
    QCOMPARE(chosen.at(0).at(1).toString(), expected.startsWith(u'/') ? expected : path(expected));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmDirectoryOpen::instance(false));
}

void tst_DirectoryOpen::cancelAndCloseBoxHandBackNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void tst_DirectoryOpen::cancelAndCloseBoxHandBackNothing()
{
    QFETCH(bool, closeBox);
    QSignalSpy chosen(m_form, &frmDirectoryOpen::pathChosen);
    // Moves away from the starting folder first, so that there is a changed path which must not be
    // handed back.
    QTest::mouseClick(m_form->cmdDef, Qt::LeftButton);
    if (closeBox)
        m_form->close();
    else
        QTest::mouseClick(m_form->cmdOK[1], Qt::LeftButton);
    QCOMPARE(chosen.size(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmDirectoryOpen::instance(false));
}

void tst_DirectoryOpen::choosingAVolume_data()
{
    QTest::addColumn<QString>("volume"); // below the test folder
    QTest::addColumn<bool>("readable");
    QTest::newRow("a volume that can be read") << "rules" << true;
    // init() never creates gone-volume, so entering it fails with ENOENT.
    QTest::newRow("a volume that went away after the list was made") << "gone-volume" << false;
}

void tst_DirectoryOpen::choosingAVolume()
{
    QFETCH(QString, volume);
    QFETCH(bool, readable);
    const QString drive = m_form->drivePath();
    m_form->Drive1->addItem(path(volume));
    // The item just added is the last one; selecting it by index stands for the user's choice.
    m_form->Drive1->setCurrentIndex(m_form->Drive1->count() - 1);

    if (readable) {
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(m_form->drivePath(), path(volume));
        QCOMPARE(treeFolder(), path(volume));
        QCOMPARE(m_form->txtDPath->text(), path(volume));
        return;
    }
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].text, QStringLiteral("ﾄﾞﾗｲﾌﾞの準備が出来ていません"));
    QCOMPARE(m_ui->messages[0].buttons, ui::Buttons::OK);
    QCOMPARE(m_ui->messages[0].title, QStringLiteral("ｴﾗｰ:%1").arg(ENOENT));
    // After the message the drive list returns to its earlier entry, and the tree and path box
    // have not moved.
    QCOMPARE(m_form->drivePath(), drive);
    QCOMPARE(treeFolder(), path("rules/juman"));
    QCOMPARE(m_form->txtDPath->text(), path("rules/juman"));
}

void tst_DirectoryOpen::pathBoxSelectsAllOnAClick()
{
    QApplication::setActiveWindow(m_form);
    // Focus starts elsewhere, so that the click is what brings it into the path box.
    m_form->cmdDef->setFocus();
    QTest::mouseClick(m_form->txtDPath, Qt::LeftButton, {}, QPoint(4, 4));
    // Retried while events are processed, because the selection may be made only after the click
    // itself has been handled.
    QTRY_COMPARE(m_form->txtDPath->selectedText(), path("rules/juman"));
}

QTEST_MAIN(tst_DirectoryOpen)
#include "tst_directoryopen.moc"
