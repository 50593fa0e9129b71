// The edit commands and the find dialog on an editor window's panes.
#include "Workbench.h"
#include "documents/EditCommands.h"
#include "documents/FindCommands.h"
#include "documents/SearchState.h"
#include "documents/TextControl.h"
#include "documents/frmFind.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>

namespace {
// Positions count characters from 0, a line break as one; a length of 0 just sets the caret.
void setSelection(QPlainTextEdit *pane, int start, int length)
{
    textcontrol::select(pane, start, length);
}
} // namespace

// The search state lives in globals and the find dialog in a single instance, so both outlast a
// test function. init() resets the former and cleanup() removes the latter, which keeps the tests
// independent of their order.
class tst_EditFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deleteKey_data();
    void deleteKey();
    void cutCopyPaste();
    void selectAllTakesTheSourcePane();
    void menuShortcutGoesBeforeThePane();

    void findText_data();
    void findText();
    void freshSearchMatchesAtTheCaretThenSteps();
    void repeatedSearchStepsPastItsMatch_data();
    void repeatedSearchStepsPastItsMatch();
    void searchFromTheDialogLeavesTheFocusInThePane();
    void notFoundQuotesTheNeedleAsTyped();
    void findNextWithoutTextOpensTheDialog();
    void findSearchesTheRawPaneWhenItHasTheFocus();
    void rawPaneMatchAcrossAMillionCharacters_data();
    void rawPaneMatchAcrossAMillionCharacters();
    void undoWorksAfterATextWasOpened_data();
    void undoWorksAfterATextWasOpened();
    void dialogIsPrefilled();
    void dialogControls();

private:
    Workbench *m_wb = nullptr;
    frmEditor1 *m_w = nullptr;
};

void tst_EditFind::init()
{
    m_wb = new Workbench;
    m_w = m_wb->newDocument();
    // Globals keep what the last test left. These values mean no text, case ignored, downwards,
    // and no fresh search pending; tests that need another start set it themselves.
    gSearchText.clear();
    gSearchCaseSensitive = false;
    gSearchDirection = kSearchDown;
    gSearchLastStart = 0;
    gSearchFresh = false;
}

void tst_EditFind::cleanup()
{
    // instance(false) returns the dialog if there is one and creates none. The dialog is a window
    // of its own and is removed before the workbench it searches in.
    if (frmFind *f = frmFind::instance(false))
        delete f;
    delete m_wb;
    m_wb = nullptr;
}

void tst_EditFind::deleteKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("after");
    QTest::newRow("character after the caret") << "abc" << 1 << 0 << "ac";
    // The caret stands at 2, just before the break. One press must remove the break and nothing
    // more.
    QTest::newRow("line break joins the lines in one step") << "一行\n二行" << 2 << 0 << "一行二行";
    QTest::newRow("at the end nothing happens") << "abc" << 3 << 0 << "abc";
    // Start 1 and length 2 cover "b" and the line break, which leaves "a" and "cd". The "c" after
    // the selection must not go as well.
    QTest::newRow("selection only, even ending in a line break") << "ab\ncd" << 1 << 2 << "acd";
    QTest::newRow("empty text") << "" << 0 << 0 << "";
}

void tst_EditFind::deleteKey()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, after);
    m_w->RichTextBox1->setPlainText(text);
    setSelection(m_w->RichTextBox1, start, length);
    m_w->RichTextBox1->setFocus();
    // Item 5 is Delete. It works on the pane with the focus, which is why the focus is set first.
    m_wb->main->mnuEditItem_Click(5);
    QCOMPARE(m_w->RichTextBox1->toPlainText(), after);
}

void tst_EditFind::cutCopyPaste()
{
    QPlainTextEdit *pane = m_w->RichTextBox1;
    pane->setPlainText(QStringLiteral("今日は良い天気"));
    pane->setFocus();
    // 良い stands at positions 3 and 4.
    setSelection(pane, 3, 2);
    m_wb->main->Toolbar1_ButtonClick(QStringLiteral("Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("良い"));
    // Copy has to leave the selection alone, because Cut takes the same two characters without a
    // new one.
    m_wb->main->Toolbar1_ButtonClick(QStringLiteral("Cut"));
    QCOMPARE(pane->toPlainText(), QStringLiteral("今日は天気"));
    setSelection(pane, 0, 2);
    // Item 4 is Paste. The selected 今日 is replaced by the 良い from the cut.
    m_wb->main->mnuEditItem_Click(4);
    QCOMPARE(pane->toPlainText(), QStringLiteral("良いは天気"));
    QGuiApplication::clipboard()->clear();
    // After the paste the first two characters are 良い, so they are selected anew; pasting from the
    // cleared clipboard removes them.
    setSelection(pane, 0, 2);
    m_wb->main->mnuEditItem_Click(4); // an empty clipboard replaces with nothing
    QCOMPARE(pane->toPlainText(), QStringLiteral("は天気"));
}

void tst_EditFind::selectAllTakesTheSourcePane()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("源\n文"));
    m_w->RichTextBox2->setPlainText(QStringLiteral("結果"));
    m_w->RichTextBox2->setFocus();
    // Item 7 is Select All. It takes the source pane although the result pane has the focus.
    m_wb->main->mnuEditItem_Click(7);
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), 0);
    // 源, the line break and 文 make 3.
    QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox1), 3);
    QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox2), 0);
}

void tst_EditFind::menuShortcutGoesBeforeThePane()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("源文"));
    m_w->RichTextBox2->setPlainText(QStringLiteral("結果"));
    // Shortcuts belong to the active window, so the main window has to be active before keys are
    // sent to one of its panes.
    m_wb->main->activateWindow();
    m_w->RichTextBox2->setFocus();
    m_wb->main->menuOpened(m_wb->main->mnuEdit); // Select All enabled: the source pane is not empty
    QVERIFY(m_wb->main->mnuEditItem[7]->isEnabled());
    QTest::keyClick(m_w->RichTextBox2, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A was sent to the result pane, yet the menu command took it: both characters of 源文 are
    // selected and nothing in the result pane.
    QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox1), 2);
    QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox2), 0);

    m_wb->main->mnuEditItem[7]->setEnabled(false); // disabled: the pane does its own select all
    // A disabled action does not take its shortcut, so the key reaches the pane it was sent to and
    // selects the two characters of 結果.
    QTest::keyClick(m_w->RichTextBox2, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox2), 2);
}

// Each row: the text, the caret (selection start and length), the search, and the
// selection start found, or -1 for the not-found message.
void tst_EditFind::findText_data()
{
    // Direction is 1 for down and 0 for up, the values that go into gSearchDirection.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("found");
    // The match at 0 lies before the caret at 1 and is passed over; the next one starts at 4.
    QTest::newRow("down from the caret") << "abc abc" << 1 << 0 << "abc" << 1 << false << 4;
    QTest::newRow("down never wraps") << "abc abc" << 5 << 0 << "abc" << 1 << false << -1;
    QTest::newRow("case folded") << "Sorvanta SORVANTA" << 1 << 0 << "sorvanta" << 1 << false << 9;
    QTest::newRow("case kept") << "Sorvanta SORVANTA" << 1 << 0 << "sorvanta" << 1 << true << -1;
    // Upwards, a match counts when it starts before the caret. 解析 starts at 0, 3 and 6; the caret
    // at 7 stands inside the last one, which still starts before it, so 6 is found.
    QTest::newRow("up from the caret") << "解析 解析 解析" << 7 << 0 << "解析" << 0 << false << 6;
    QTest::newRow("up, the character just before the caret") << "xab" << 3 << 0 << "b" << 0 << false << 2;
    QTest::newRow("up, the match ending at the caret") << "abc abc" << 7 << 0 << "abc" << 0 << false << 4;
    // The match covers 1 to 3 and the caret is at 2: only the start is compared with the caret. In
    // the next row the start equals the caret and nothing is found.
    QTest::newRow("up, a match may reach past the caret") << "xabc" << 2 << 0 << "abc" << 0 << false << 1;
    QTest::newRow("up, none starts before the caret") << "xabc" << 1 << 0 << "abc" << 0 << false << -1;
    QTest::newRow("up from the start") << "abc" << 0 << 0 << "abc" << 0 << false << -1;
    // A needle longer than the text must end in the message and not in a position below 0.
    QTest::newRow("needle longer than the text") << "ab" << 0 << 0 << "abc" << 1 << false << -1;
    QTest::newRow("across a line break") << "行末\n行頭" << 0 << 0 << "末\n行" << 1 << false << 1;
    // The caret is at 0 and so is the match: downwards, a match starting at the caret itself
    // counts as long as no earlier search has left the caret there.
    QTest::newRow("full-width letters fold too") << "ＡＢＣ" << 0 << 0 << "ａｂｃ" << 1 << false << 0;
}

void tst_EditFind::findText()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, needle);
    QFETCH(int, direction);
    QFETCH(bool, matchCase);
    QFETCH(int, found);
    m_w->RichTextBox1->setPlainText(text);
    setSelection(m_w->RichTextBox1, start, length);
    gSearchText = needle;
    gSearchDirection = qint16(direction);
    gSearchCaseSensitive = matchCase;
    // No earlier match. With the 0 that init() sets, a caret at 0 would look like one left by the
    // last search, and the match at 0 in the full-width row would be stepped over.
    gSearchLastStart = -1;
    // Called without a dialog; it takes the search from the globals and the pane from the active
    // editor window.
    FindText();
    if (found < 0) {
        QCOMPARE(m_wb->ui.messages.size(), 1);
        QCOMPARE(m_wb->ui.messages[0].title, QStringLiteral("検索"));
        // A failed search must leave the selection as it was, length included.
        QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), start);
        QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox1), length);
    } else {
        QVERIFY(m_wb->ui.messages.isEmpty());
        QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), found);
        QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox1), int(needle.size()));
    }
    // Holds for both outcomes: the start of the match, or the unchanged start of the selection
    // when nothing was found. The next search compares the caret with this value to know whether
    // to step on.
    QCOMPARE(gSearchLastStart, qint64(textcontrol::selectionStart(m_w->RichTextBox1)));
    // A search uses up the fresh flag, so the one after it steps past the match.
    QVERIFY(!gSearchFresh);
}

void tst_EditFind::freshSearchMatchesAtTheCaretThenSteps()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("語 語 語"));
    // 語 stands at 0, 2 and 4, and the caret is placed before the second one.
    setSelection(m_w->RichTextBox1, 2, 0);
    gSearchLastStart = 2; // as if a search had just left the caret there
    m_wb->main->mnuFindItem_Click(0);
    frmFind *f = frmFind::instance(false);
    QVERIFY(f && f->isVisible());
    // Giving the dialog the activation checks that the editor window still counts as the active
    // one, since the search needs to find its pane from there.
    QApplication::setActiveWindow(f); // the dialog has the focus while the user searches
    QVERIFY(m_wb->main->activeEditor() == m_w);
    f->Text1->setText(QStringLiteral("語"));
    f->cmdFind[0]->click();
    // The caret equals gSearchLastStart, which would normally mean stepping on to 4. A search
    // begun in the dialog is fresh and so accepts the match at 2.
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), 2); // at the caret itself
    m_wb->main->mnuFindItem_Click(1);                          // F3
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), 4);
    m_wb->main->mnuFindItem_Click(1);
    // The match at 4 is the last one: the message appears once, and the selection stays on it.
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), 4);
}

// After a search from the dialog the keys go to the source pane at once: F3 goes on searching
// without a click into the main window.
// Each F3 steps past the match it has just selected, upwards as downwards, up to the
// not-found message at the end.
void tst_EditFind::repeatedSearchStepsPastItsMatch_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<int>>("found");
    // From the caret at 5, the end of the text, the matches starting before it come in the order
    // 4, 2, 0.
    QTest::newRow("upwards from the end") << 0 << 5 << QList<int>{4, 2, 0};
    QTest::newRow("downwards from the start") << 1 << 0 << QList<int>{0, 2, 4};
}

void tst_EditFind::repeatedSearchStepsPastItsMatch()
{
    QFETCH(int, direction);
    QFETCH(int, caret);
    QFETCH(QList<int>, found);
    m_w->RichTextBox1->setPlainText(QStringLiteral("語 語 語"));
    setSelection(m_w->RichTextBox1, caret, 0);
    // Set before the dialog opens, because the dialog takes its direction from this value.
    gSearchDirection = qint16(direction);
    m_wb->main->mnuFindItem_Click(0);
    frmFind *f = frmFind::instance(false);
    f->Text1->setText(QStringLiteral("語"));
    f->cmdFind[0]->click();
    // The click on the search button has made the first match, so each round checks a match and
    // then presses F3 for the next. The F3 of the last round finds nothing, which gives the single
    // message checked after the loop.
    for (int start : found) {
        QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), start);
        QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox1), 1);
        QVERIFY(m_wb->ui.messages.isEmpty());
        m_wb->main->mnuFindItem_Click(1); // F3
    }
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), found.constLast());
}

void tst_EditFind::searchFromTheDialogLeavesTheFocusInThePane()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("ab ab ab"));
    setSelection(m_w->RichTextBox1, 0, 0);
    m_wb->main->mnuFindItem_Click(0);
    frmFind *f = frmFind::instance(false);
    // The keys below go to the dialog, so it is made the active window, as it would be for a user.
    QApplication::setActiveWindow(f);
    QTest::keyClicks(f->Text1, "ab");
    // Return in the text field must start the search without a click on the button.
    QTest::keyClick(f->Text1, Qt::Key_Return);
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), 0);
    // The window system may change the active window a little later, so the test waits for it
    // before it looks at the focus.
    QTRY_COMPARE(QApplication::activeWindow(), m_wb->main.get());
    QCOMPARE(QApplication::focusWidget(), m_w->RichTextBox1);
    QVERIFY(f->isVisible()); // the dialog stays open above the main window
    // Sent to whatever has the focus, not to a pane named here, so the test fails when the focus
    // stays in the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    // ab starts at 0, 3 and 6; F3 steps from the first to the second.
    QCOMPARE(textcontrol::selectionStart(m_w->RichTextBox1), 3);
}

void tst_EditFind::notFoundQuotesTheNeedleAsTyped()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("abc"));
    // Case is ignored here, so the needle may be folded for the comparison; the message must still
    // show the capital X.
    gSearchText = QStringLiteral("Xyz");
    FindText();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text, QStringLiteral("文字列 \"Xyz\" が見つかりません。"));
    QCOMPARE(m_wb->ui.messages[0].buttons, ui::Buttons::OK);
}

void tst_EditFind::findNextWithoutTextOpensTheDialog()
{
    // Makes sure that the dialog found below was opened by F3 and is not left from before.
    QVERIFY(!frmFind::instance(false));
    m_wb->main->mnuFindItem_Click(1);
    QVERIFY(frmFind::instance(false));
    QVERIFY(m_wb->ui.messages.isEmpty());
    // The next search, started from the dialog, may then match at the caret itself.
    QVERIFY(gSearchFresh);
}

void tst_EditFind::dialogIsPrefilled()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("形態素解析"));
    // Selects 解析. The selection goes before the text of the last search, 前回, when the field is
    // filled.
    setSelection(m_w->RichTextBox1, 3, 2);
    gSearchText = QStringLiteral("前回");
    gSearchCaseSensitive = true;
    OpenFindDialog();
    frmFind *f = frmFind::instance(false);
    QCOMPARE(f->Text1->text(), QStringLiteral("解析"));
    QVERIFY(f->cmdFind[0]->isEnabled());
    QVERIFY(f->chkCase->isChecked());
    f->cmdFind[1]->click(); // cancel stores the text and the case
    QCOMPARE(gSearchText, QStringLiteral("解析"));
    QVERIFY(gSearchCaseSensitive);
    // The closed dialog need not be gone at once, so the test waits until instance(false) returns
    // null.
    QTRY_VERIFY(!frmFind::instance(false));

    // Without a selection the field falls back on the last search text, which the cancel has just
    // stored.
    setSelection(m_w->RichTextBox1, 0, 0);
    OpenFindDialog();
    QCOMPARE(frmFind::instance(false)->Text1->text(), QStringLiteral("解析"));
}

void tst_EditFind::dialogControls()
{
    // Not the default, so the check of the option button below shows that the dialog reads the
    // global.
    gSearchDirection = 0;
    OpenFindDialog();
    frmFind *f = frmFind::instance(false);
    QCOMPARE(f->windowTitle(), QStringLiteral("文字列の検索"));
    QVERIFY(f->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(f->isWindow()); // a window of its own, not a child window of the main window
    QCOMPARE(f->frameGeometry(), QRect(75, 228, 466, 106)); // place and size of the outer window
    // True just where the window has a frame and a title bar; the size checked above includes
    // them.
    QVERIFY(f->frameGeometry() != f->geometry());
    // The maximum size of a widget leaves out the frame, so it is compared with the inner size.
    // Equal sizes mean that the dialog cannot be made larger.
    QCOMPARE(f->maximumSize(), f->geometry().size());
    QVERIFY(f->optDirection[0]->isChecked());
    // There is neither a selection nor a last text, so the field is empty and there is nothing to
    // search for.
    QVERIFY(!f->cmdFind[0]->isEnabled());
    QCOMPARE(f->cmdFind[0]->text(), QStringLiteral("検索(&F)"));
    QCOMPARE(f->cmdFind[1]->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    f->optDirection[1]->click();
    // The option and the check box write to the globals as soon as they are clicked; the text is
    // checked after the dialog has been closed.
    QCOMPARE(gSearchDirection, qint16(1));
    f->chkCase->click();
    QVERIFY(gSearchCaseSensitive);
    f->Text1->setText(QStringLiteral("x"));
    QVERIFY(f->cmdFind[0]->isEnabled());
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(gSearchText, QStringLiteral("x"));
    QVERIFY(!frmFind::instance(false));

    OpenFindDialog(); // the close box only closes; the search state stays
    frmFind::instance(false)->close();
    QVERIFY(!frmFind::instance(false));
    QCOMPARE(gSearchText, QStringLiteral("x"));
}

// With the focus in the raw result pane, Find and F3 search the analyzer's output there;
// the source pane is left as it was.
void tst_EditFind::findSearchesTheRawPaneWhenItHasTheFocus()
{
    m_w->RichTextBox1->setPlainText(QStringLiteral("今日は今日"));
    m_w->RichTextBox2->setPlainText(QStringLiteral("今日 (名詞) キョウ\r\nは (助詞) ハ\r\n今日 (名詞) キョウ\r\n"));
    // The pane is shown before it is given the focus, because a hidden widget does not receive it.
    m_w->RichTextBox2->setVisible(true);
    m_w->ListView1->setVisible(false);
    m_w->RichTextBox2->setFocus();
    gSearchText = QStringLiteral("キョウ");
    // The text was set directly and no dialog is involved, so F3 goes straight to the search.
    m_wb->main->mnuFindItem_Click(1); // F3
    QCOMPARE(m_w->RichTextBox2->selectedText(), QStringLiteral("キョウ"));
    const qsizetype first = m_w->RichTextBox2->selectionStart();
    m_wb->main->mnuFindItem_Click(1);
    // The start is compared, since the selected text is the same for both matches and would not
    // show a search that stands still.
    QVERIFY(m_w->RichTextBox2->selectionStart() > first);
    QCOMPARE(m_w->RichTextBox2->selectedText(), QStringLiteral("キョウ"));
    m_wb->main->mnuFindItem_Click(1); // no third one: told, the selection stays
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QCOMPARE(m_wb->ui.messages[0].text, QStringLiteral("文字列 \"キョウ\" が見つかりません。"));
    QCOMPARE(m_w->RichTextBox2->selectedText(), QStringLiteral("キョウ"));
    // The source pane holds 今日 twice, but the searches above must not have touched it.
    QCOMPARE(textcontrol::selectionLength(m_w->RichTextBox1), 0);

    // With the list shown instead, the source pane is searched as before.
    m_w->cmdECommand_Click(0);
    // The list takes the place of the raw pane, so Find has to go back to the source pane. The
    // search is marked fresh because its caret is at 0, where the first 今日 starts.
    gSearchText = QStringLiteral("今日");
    gSearchFresh = true;
    m_wb->main->mnuFindItem_Click(1);
    QCOMPARE(textcontrol::selectedText(m_w->RichTextBox1), QStringLiteral("今日"));
}

// The raw pane is searched a million characters at a time: a match that straddles the point
// where one piece ends is found in either direction, with and without case.
void tst_EditFind::rawPaneMatchAcrossAMillionCharacters_data()
{
    QTest::addColumn<qint16>("direction");
    QTest::addColumn<bool>("caseSensitive");
    QTest::newRow("downward") << qint16(kSearchDown) << false;
    QTest::newRow("downward, case sensitive") << qint16(kSearchDown) << true;
    QTest::newRow("upward") << qint16(kSearchUp) << false;
    QTest::newRow("upward, case sensitive") << qint16(kSearchUp) << true;
}

void tst_EditFind::rawPaneMatchAcrossAMillionCharacters()
{
    QFETCH(qint16, direction);
    QFETCH(bool, caseSensitive);
    // 2^20 is 1048576. The needle covers 1048575 to 1048578, so the first downward piece holds
    // just its K. The text is 2097155 long, and 2^20 back from its end is 1048579, right behind
    // the needle, which an upward search therefore finds only by letting its pieces overlap.
    constexpr qsizetype piece = qsizetype(1) << 20;
    // Placed so that both a downward piece (ending at 2^20) and an upward one (starting 2^20
    // before the end, less the needle's overlap) cut through it.
    const QString text = QString(piece - 1, u'x') + QStringLiteral("Kyou") + QString(piece, u'x');
    m_w->RichTextBox2->setPlainText(text);
    m_w->RichTextBox2->setVisible(true);
    m_w->ListView1->setVisible(false);
    m_w->RichTextBox2->setFocus();
    // Written with the same capital as in the text, so the rows with and without case expect the
    // same match.
    gSearchText = QStringLiteral("Kyou");
    gSearchCaseSensitive = caseSensitive;
    gSearchDirection = direction;
    gSearchFresh = true;
    // After setPlainText() the caret is at the start, which suits the downward search; upwards
    // nothing starts before it, so it goes to the end.
    if (direction == kSearchUp)
        m_w->RichTextBox2->select(text.size(), 0);
    m_wb->main->mnuFindItem_Click(1);
    // value(0) gives an empty message when the list is empty, where an index would not be allowed;
    // the text may be built even if the check passes.
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messages.value(0).text));
    // The position has to be that in the whole text, not in the piece where the match was found.
    QCOMPARE(m_w->RichTextBox2->selectionStart(), piece - 1);
    QCOMPARE(m_w->RichTextBox2->selectedText(), QStringLiteral("Kyou"));
}

// Ctrl+Z after an edit of an opened text takes back the edit, and only it: opening is no
// edit to undo, and leaves undo working, for a short text and for one filled in pieces.
void tst_EditFind::undoWorksAfterATextWasOpened_data()
{
    QTest::addColumn<int>("lines");
    // Three lines are too few to be filled in pieces; the second row has enough for it, and both
    // must behave alike.
    QTest::newRow("a short text") << 3;
    QTest::newRow("a text filled in the background") << 200000;
}

void tst_EditFind::undoWorksAfterATextWasOpened()
{
    QFETCH(int, lines);
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    // The file is written and its path queued before the menu command asks for a name.
    m_wb->folder.write(QStringLiteral("opened.txt"), bytes);
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("opened.txt"));
    m_wb->main->mnuFileItem_Click(1);
    frmEditor1 *w = m_wb->main->activeEditor();
    // The opened text has its own window, not the empty one made by init().
    QVERIFY(w && w != m_w);
    // The pane is read-only until the whole text is in. Without the wait, the text kept for the
    // comparison could be a part of it, and the keys typed below would be ignored.
    QTRY_VERIFY_WITH_TIMEOUT(!w->RichTextBox1->isReadOnly(), 20000);
    // The file has CR LF, while the pane gives its lines back with a single \n, so the reference
    // is taken from the pane and not from the bytes.
    const QString opened = w->RichTextBox1->toPlainText();
    QVERIFY(opened.startsWith(QStringLiteral("line 0\n")));
    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::Start);
    QTest::keyClicks(w->RichTextBox1, QStringLiteral("new "));
    QVERIFY(w->RichTextBox1->toPlainText().startsWith(QStringLiteral("new line 0")));
    // Typing makes at most four steps here, one for each character, and neighbouring ones may be
    // joined into one. Five presses go beyond that, so if the filling itself could be undone, text
    // would vanish and the comparison would fail.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w->RichTextBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->RichTextBox1->toPlainText(), opened);
}

// The tests need an application with windows, a clipboard and a focus, which the main() made here
// sets up before it runs the slots in their declared order.
QTEST_MAIN(tst_EditFind)
#include "tst_editfind.moc"
