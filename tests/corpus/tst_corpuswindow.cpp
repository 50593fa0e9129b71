// The corpus window through the real windows and the analyzer on the tiny rule set: opened
// from the result list, its counts against a count of the output made here, the hits of a
// word and of a query with the sentence shown, the lists saved, a folder counted, the
// pictures saved.
#include "BreakfastFixture.h"
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "comparison/CorpusComparison.h"
#include "corpus/CorpusCharts.h"
#include "corpus/CorpusFolder.h"
#include "corpus/CorpusModels.h"
#include "corpus/frmCorpus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// 書い is the conjugated 書く; 朝 and 食 are unknown to the tiny dictionary.
const QString kText = QStringLiteral("今日は天気です。\n手紙を書く。\n今日は手紙を書いた。\n朝食です。\n");

// subWindowList() lists the windows in the order they were created unless told otherwise, so the
// last entry is the corpus window opened last; openFromList() relies on that.
QList<frmCorpus *> corpusWindows(Workbench &wb)
{
    QList<frmCorpus *> found;
    for (QMdiSubWindow *w : wb.main->mdiArea()->subWindowList())
        if (auto *c = qobject_cast<frmCorpus *>(w))
            found << c;
    return found;
}

// The base form and part of speech of every word of the output, counted here by splitting its
// lines at blanks: "surface (pos:type:form) reading base pronunciation", or "surface 未定義語
// (class)"; a cost line opens a block, and with N solutions the blocks after a sentence's
// first that spell the same text (N in all at most) are its other solutions.
QMap<QString, int> lemmasOf(const QString &output, int solutions, int *sentences)
{
    // Each entry is the lines of one solution. The text has to begin with a cost line, since a
    // word line before it would call last() on an empty list.
    QList<QStringList> blocks;
    for (const QString &line : output.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("accumulated cost")))
            blocks.append(QStringList());
        else
            blocks.last() << line;
    }
    // Joins what stands before the first blank of each line, which is the surface, so two
    // solutions that cut the same sentence differently still give the same string.
    auto spelt = [](const QStringList &block) {
        QString text;
        for (const QString &line : block)
            text += line.section(u' ', 0, 0);
        return text;
    };
    // QMap starts a key at 0 when ++ first touches it, so a new word needs no special case.
    QMap<QString, int> counts;
    *sentences = 0;
    // Each round takes one sentence: it counts the words of the block at b, its first solution,
    // and then moves b past the other solutions.
    for (int b = 0; b < blocks.size();) {
        ++*sentences;
        for (const QString &line : blocks[b]) {
            // For 書い the second field reads like "(動詞-自立:type:form)"; mid(1) and chopped(1) take
            // off the brackets and section() keeps what precedes the first colon. With the base
            // form from the fourth field the key is "書く|動詞-自立". An unknown word has no base form,
            // so its surface stands there, and its class is appended after "未定義語-".
            const QStringList f = line.split(u' ');
            if (f.value(1) == QStringLiteral("未定義語"))
                counts[f[0] + u'|' + f[1] + u'-' + f.value(2).mid(1).chopped(1)]++;
            else
                counts[f.value(3) + u'|' + f.value(1).mid(1).chopped(1).section(u':', 0, 0)]++;
        }
        // With solutions at 3 and blocks 0 to 2 spelt alike, next stops at 3 and one sentence has
        // been counted. With 0 or 1 the loop below is not entered and each block is a sentence.
        // Neighbouring sentences must be spelt differently for the grouping to hold, as those of
        // kText are.
        int next = b + 1;
        while (solutions > 1 && next < blocks.size() && next - b < solutions && spelt(blocks[next]) == spelt(blocks[b]))
            ++next;
        b = next;
    }
    return counts;
}

// Reads the rows through the model as a view would, so a filter or an unchecked part of speech
// changes the result. The count is assigned, not added: two rows with the same word and part of
// speech would leave just the later count, and the comparison with lemmasOf() would fail.
QMap<QString, int> lemmasShown(const frmCorpus *w)
{
    QMap<QString, int> counts;
    const FrequencyModel *m = w->frequencyModel();
    for (int r = 0; r < m->rowCount(); ++r)
        counts[m->index(r, 1).data().toString() + u'|' + m->index(r, 2).data().toString()] = m->index(r, 3).data().toInt();
    return counts;
}

// Compares the word column alone, so the first of several rows with the same word and different
// parts of speech is returned. -1 means that the word is not shown, which one test waits for.
int shownRowOf(const frmCorpus *w, const QString &word)
{
    const FrequencyModel *m = w->frequencyModel();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 1).data().toString() == word)
            return r;
    return -1;
}

// Puts a hit into one string with the key in brackets, such as "手紙を[書く]。今日", so a single
// comparison checks the order of the hits, where the key is cut and how far the context reaches.
QStringList hitLines(const frmCorpus *w)
{
    QStringList lines;
    const ConcordanceModel *m = w->concordanceModel();
    for (int r = 0; r < m->rowCount(); ++r)
        lines << m->index(r, ConcordanceModel::Left).data().toString() + u'[' +
                     m->index(r, ConcordanceModel::Key).data().toString() + u']' +
                     m->index(r, ConcordanceModel::Right).data().toString();
    return lines;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each of its data rows, so
// every run has its own workbench, folder and analysed text. m_editor is just pointed at a window
// and is not deleted here.
class tst_CorpusWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frequencyListAgreesWithACountOfTheOutput_data();
    void frequencyListAgreesWithACountOfTheOutput();
    void unitAndPartsOfSpeechChangeTheList();
    void hitsOfAResultRowAndTheirSentence();
    void queryHitsSortedAndSaved_data();
    void queryHitsSortedAndSaved();
    void collocatesOfTheHits();
    void folderCountedWithItsFiles();
    void folderCountCanBeCancelled();
    void picturesSavedAsPngAndSvg();

private:
    // Needs a living workbench, as the path lies in that workbench's folder; it is valid between
    // init() and cleanup().
    QString root() const { return m_wb->folder.file(QStringLiteral("bf/")); }
    frmCorpus *openFromList(int row, const QString &command);
    frmEditor1 *m_editor = nullptr;
    Workbench *m_wb = nullptr;
};

void tst_CorpusWindow::init()
{
    m_wb = new Workbench;
    Workbench::useRoot(root());
    // One data row sets this to 3 in the global settings, so the tests that expect one solution a
    // sentence must set it back before they analyse.
    Globals::settings().gAnsNum = QStringLiteral("0");
    // The dictionary has to be built under the root before the text can be analysed. When a check
    // in init() fails, Qt Test leaves out the test function, so the tests need not ask again
    // whether there is a result.
    QVERIFY(breakfast::buildParser(root(), breakfast::kChaSen));
    m_editor = m_wb->analysed(kText);
    QVERIFY(m_editor->ListItems->rowCount() > 0);
}

void tst_CorpusWindow::cleanup()
{
    closeDeferred();
    delete m_wb;
    m_wb = nullptr;
}

// Triggers a command of the result list as the user would on the given row, then hands back the
// newest corpus window. A missing or disabled command, or no such window, gives null, hence the
// QVERIFY(w) that follows the calls. It does not show whether the window is a new one.
frmCorpus *tst_CorpusWindow::openFromList(int row, const QString &command)
{
    QAction *item = listCommand(m_editor, row, command);
    if (!item || !item->isEnabled())
        return nullptr;
    item->trigger();
    closeDeferred();
    const QList<frmCorpus *> windows = corpusWindows(*m_wb);
    return windows.isEmpty() ? nullptr : windows.constLast();
}

void tst_CorpusWindow::frequencyListAgreesWithACountOfTheOutput_data()
{
    // Text rather than a number, since the value goes into the setting as it stands; the test
    // converts it for lemmasOf().
    QTest::addColumn<QString>("solutions");
    QTest::newRow("the best solution") << "0";
    QTest::newRow("three solutions a sentence, -ab3") << "3";
}

void tst_CorpusWindow::frequencyListAgreesWithACountOfTheOutput()
{
    QFETCH(QString, solutions);
    if (solutions != u"0") {
        // init() has already analysed with one solution, so the text is analysed again after the
        // setting has changed, and m_editor moves to that result.
        Globals::settings().gAnsNum = solutions;
        m_editor = m_wb->analysed(kText);
        m_wb->ui.messages.clear(); // the analyzer's note that some sentences have fewer
        // Some sentence has more than one solution: more cost lines than the four sentences.
        QVERIFY(m_editor->ListItems->output()->text.count(QStringLiteral("accumulated cost")) > 4);
    }
    // Row 0 is a cost line without a word, and the list still covers all four sentences.
    frmCorpus *w = openFromList(0, QStringLiteral("頻度表"));
    QVERIFY(w);
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    int sentences = 0;
    // sentences is filled by this call and checked further down against the four lines of kText.
    const QMap<QString, int> expected = lemmasOf(m_editor->ListItems->output()->text, solutions.toInt(), &sentences);
    QCOMPARE(lemmasShown(w), expected);
    // 書く stands once as 書く in the second sentence and once as 書い in the third, so the base form
    // counts 2. With three solutions the number must stay 2, as a sentence's other solutions do
    // not count.
    QVERIFY(expected.contains(QStringLiteral("書く|動詞-自立")) && expected[QStringLiteral("書く|動詞-自立")] == 2);
    QCOMPARE(sentences, 4);
    int morphemes = 0;
    for (int n : expected)
        morphemes += n;
    // arg() replaces each place of the lowest marker, so one number fills both %1: with nothing
    // unchecked, the words counted are all the words there are. %2 is the number of different
    // keys.
    QCOMPARE(w->lblTotals->text(), QStringLiteral("形態素: %1（数えた %1）　異なり: %2　文: 4").arg(morphemes).arg(expected.size()));
    QCOMPARE(w->tabPages->currentIndex(), int(frmCorpus::FrequencyPage));
    // Sorted by the word, then back by rank.
    w->lstFrequency->sortByColumn(1, Qt::AscendingOrder);
    // 。 is U+3002 and lies below the kana and kanji of the text.
    QCOMPARE(w->frequencyModel()->index(0, 1).data().toString(), QStringLiteral("。"));
    w->lstFrequency->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(w->frequencyModel()->index(0, 0).data().toString(), QStringLiteral("1"));
    // A substring and a least count.
    w->txtFilter->setText(QStringLiteral("名詞"));
    // 名詞 is found in the part of speech, not in the word. 今日 and 手紙 stand twice each and stay; 天気
    // stands once and goes. The rows are read right away, so both controls must take effect before
    // their setters return.
    w->spnMinCount->setValue(2);
    QStringList nouns;
    for (int r = 0; r < w->frequencyModel()->rowCount(); ++r)
        nouns << w->frequencyModel()->index(r, 1).data().toString();
    QCOMPARE(nouns, (QStringList{"今日", "手紙"}));
}

void tst_CorpusWindow::unitAndPartsOfSpeechChangeTheList()
{
    frmCorpus *w = openFromList(0, QStringLiteral("頻度表"));
    QVERIFY(w);
    w->cboUnit->setCurrentIndex(3); // 品詞
    w->cboDepth->setCurrentIndex(1);
    // Called directly so that the new unit and depth are counted before the next line reads the
    // model.
    w->recount();
    // Counted by part of speech, the list has four columns; the name stands in column 1, where
    // shownRowOf() also looks.
    QCOMPARE(w->frequencyModel()->columnCount(), 4);
    QStringList tops;
    for (int r = 0; r < w->frequencyModel()->rowCount(); ++r)
        tops << w->frequencyModel()->index(r, 1).data().toString();
    // The plain names show that depth 1 cuts off the finer classes, such as the part after 未定義語-
    // in the word list.
    QVERIFY2(tops.contains(QStringLiteral("記号")) && tops.contains(QStringLiteral("未定義語")), qPrintable(tops.join(u' ')));
    // 記号 unchecked in the tree: not counted at all.
    QTreeWidgetItem *marks = nullptr;
    for (int i = 0; i < w->treePos->topLevelItemCount(); ++i)
        if (w->treePos->topLevelItem(i)->text(0) == QStringLiteral("記号"))
            marks = w->treePos->topLevelItem(i);
    // Stops here when the tree has no 記号, since the lines below use the pointer.
    QVERIFY(marks);
    QCOMPARE(marks->text(1), QStringLiteral("4")); // the four 。, shown beside the part of speech
    marks->setCheckState(0, Qt::Unchecked);
    // Unchecking the parent has to reach its children, or the finer classes of 記号 would still
    // count.
    QCOMPARE(marks->child(0)->checkState(0), Qt::Unchecked);
    // No recount() is called here: the change of the check mark has to bring it about, perhaps a
    // little later, so the test keeps asking until the row is gone.
    QTRY_VERIFY(shownRowOf(w, QStringLiteral("記号")) < 0);
    // morphemes still includes the unchecked marks; the number in brackets is less by the four 。.
    QVERIFY(w->lblTotals->text().contains(QStringLiteral("（数えた %1）").arg(w->list().morphemes - 4)));
}

void tst_CorpusWindow::hitsOfAResultRowAndTheirSentence()
{
    // The row of 書い in the result list: the hits of 書く, both forms.
    int row = -1;
    // Column 0 holds the surface. 書い occurs once in kText, so it does not matter that the loop
    // runs on after finding it.
    for (int r = 0; r < m_editor->ListItems->rowCount(); ++r)
        if (m_editor->ListItems->cell(r, 0) == QStringLiteral("書い"))
            row = r;
    QVERIFY(row >= 0);
    frmCorpus *w = openFromList(row, QStringLiteral("用例を表示"));
    QVERIFY(w);
    QCOMPARE(w->tabPages->currentIndex(), int(frmCorpus::ConcordancePage));
    // The search goes by base form and part of speech, not by surface, so starting from 書い also
    // finds 書く in the sentence before.
    QCOMPARE(w->lblHits->text(), QStringLiteral("書く（動詞-自立）: 2 件"));
    // The context runs across sentence ends and is cut at eight words: right of the first hit
    // stand 。今日は手紙を書いた。, and left of the second the context starts at 手紙, without the first
    // sentence.
    QCOMPARE(hitLines(w), (QStringList{"今日は天気です。手紙を[書く]。今日は手紙を書いた。", "手紙を書く。今日は手紙を[書い]た。朝食です。"}));
    w->spnContext->setValue(2);
    // Two words a side now, from the hits already found; no new search is started.
    QCOMPARE(hitLines(w), (QStringList{"手紙を[書く]。今日", "手紙を[書い]た。"}));
    // A double click selects the sentence in the editor window.
    w->lstHits_DblClick(1);
    // Row 1 is the hit 書い. The whole sentence with its 。 is selected, not just the word.
    QCOMPARE(m_editor->RichTextBox1->textCursor().selectedText(), QStringLiteral("今日は手紙を書いた。"));
    QCOMPARE(m_wb->main->mdiArea()->activeSubWindow(), m_editor);
    // A cost line has no word: told so, and no hits.
    frmCorpus *none = openFromList(0, QStringLiteral("用例を表示"));
    QVERIFY(none);
    QCOMPARE(none->concordanceModel()->rowCount(), 0);
    // Nothing before this point may have left a message, so the count also covers the two steps
    // above.
    QCOMPARE(m_wb->ui.messages.size(), 1);
}

void tst_CorpusWindow::queryHitsSortedAndSaved_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("Shift-JIS") << 0 << toShiftJis(QStringLiteral("文\t左文脈\tキー\t右文脈\r\n"));
    // The byte-order mark must come before the header, and once. The Shift-JIS row expects the
    // header at the very first byte.
    QTest::newRow("UTF-8 with a byte-order mark") << 1 << QByteArray("\xEF\xBB\xBF") + QStringLiteral("文\t左文脈\tキー\t右文脈\r\n").toUtf8();
}

void tst_CorpusWindow::queryHitsSortedAndSaved()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, header);
    frmCorpus *w = openFromList(0, QStringLiteral("頻度表"));
    QVERIFY(w);
    // Two brackets ask for two neighbouring words, a noun followed by は. Both together form the
    // key, so a hit reads [今日は]. 手紙 is followed by を and does not match.
    w->txtQuery->setText(QStringLiteral("[品詞=名詞] [表層形=は]"));
    w->cmdSearch_Click();
    QCOMPARE(w->lblHits->text(), QStringLiteral("[品詞=名詞] [表層形=は]: 2 件"));
    w->spnContext->setValue(3);
    w->cboSort->setCurrentIndex(5); // 右1: 天気 before 手紙
    w->cboSort_Click();
    // Three words a side: the first hit opens the text and has nothing on its left, while the
    // second takes を, 書く and 。 from the sentence before.
    QCOMPARE(hitLines(w), (QStringList{"[今日は]天気です。", "を書く。[今日は]手紙を書い"}));
    const QString path = m_wb->folder.file(QStringLiteral("hits.txt"));
    // The path must be queued before the save, which takes it as the answer to its file dialog.
    m_wb->ui.files << path;
    w->cboEncoding->setCurrentIndex(encoding);
    w->cmdSave_Click(1);
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    const QByteArray saved = m_wb->folder.read(QStringLiteral("hits.txt"));
    QVERIFY(saved.startsWith(header));
    // The header and two hits, each line closed by CR LF. Counting bytes works for both encodings,
    // since neither byte occurs inside a longer character of Shift-JIS or UTF-8.
    QCOMPARE(saved.count("\r\n"), 3);
    // A typed query that is none says why.
    w->txtQuery->setText(QStringLiteral("[活用=連用形]"));
    w->cmdSearch_Click();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    // The message has to name the attribute that is not known, here 活用.
    QVERIFY(m_wb->ui.messages[0].text.contains(QStringLiteral("「活用」")));
}

void tst_CorpusWindow::collocatesOfTheHits()
{
    frmCorpus *w = openFromList(0, QStringLiteral("頻度表"));
    QVERIFY(w);
    w->txtQuery->setText(QStringLiteral("[基本形=手紙]"));
    w->cmdSearch_Click();
    w->spnSpan->setValue(1);
    // One word each side of 手紙 (twice): は and を (twice).
    const CollocateModel *m = w->collocateModel();
    // Two hits with one word on each side give 4. Before the first 手紙 stands the 。 of the previous
    // sentence, so the window crosses sentence ends as the context does.
    QCOMPARE(m->table().windowTokens, qint64(4));
    QStringList words;
    for (int r = 0; r < m->rowCount(); ++r)
        words << m->index(r, 0).data().toString() + u' ' + m->index(r, 2).data().toString();
    // Sorted here so that the check does not depend on the order of the view, which is tested
    // below.
    words.sort();
    QCOMPARE(words, (QStringList{"。 1", "は 1", "を 2"}));
    // Sorted by MI, highest first.
    w->lstCollocates->sortByColumn(4, Qt::DescendingOrder);
    // Compares each row with the one above; equal values may stand in either order.
    for (int r = 1; r < m->rowCount(); ++r)
        QVERIFY(m->index(r - 1, 4).data().toDouble() >= m->index(r, 4).data().toDouble());
    // The collocates of new hits stand by log-likelihood again, whatever the last sort was.
    w->txtQuery->setText(QStringLiteral("[基本形=今日]"));
    w->cmdSearch_Click();
    // With fewer than two rows the loop below would compare nothing and pass.
    QVERIFY(m->rowCount() > 1);
    for (int r = 1; r < m->rowCount(); ++r)
        QVERIFY(m->index(r - 1, 5).data().toDouble() >= m->index(r, 5).data().toDouble());
}

void tst_CorpusWindow::folderCountedWithItsFiles()
{
    QDir().mkpath(m_wb->folder.file(QStringLiteral("corpus")));
    // One file is Shift-JIS and the other UTF-8 without a byte-order mark, so the encoding has to
    // be found for each file.
    m_wb->folder.write(QStringLiteral("corpus/1.txt"), toShiftJis(QStringLiteral("今日は天気です。\r\n")));
    m_wb->folder.write(QStringLiteral("corpus/2.txt"), QStringLiteral("手紙を書く。\r\n今日は手紙を書いた。\r\n").toUtf8());
    // Not a .txt file: it must not raise the number of files above 2.
    m_wb->folder.write(QStringLiteral("corpus/notes.doc"), "not a text");
    frmCorpus *w = openFromList(0, QStringLiteral("頻度表"));
    QVERIFY(w);
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("corpus"));
    w->cmdFolder_Click();
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    QVERIFY(w->lblTotals->text().endsWith(QStringLiteral("文: 3　ファイル: 2")));
    // Column 5 carries the number of files once a folder has been counted.
    QCOMPARE(w->frequencyModel()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ファイル数"));
    const int today = shownRowOf(w, QStringLiteral("今日"));
    QCOMPARE(w->frequencyModel()->index(today, 3).data().toString(), QStringLiteral("2"));
    // 今日 stands once in each file, so both its count and its files are 2. 手紙 also stands twice,
    // but both times in 2.txt, and has 1 file.
    QCOMPARE(w->frequencyModel()->index(today, 5).data().toString(), QStringLiteral("2"));
    const int letter = shownRowOf(w, QStringLiteral("手紙"));
    QCOMPARE(w->frequencyModel()->index(letter, 5).data().toString(), QStringLiteral("1"));
    // The hits of 書く are in the UTF-8 file; a double click opens it at the sentence.
    w->showHitsOfRow(shownRowOf(w, QStringLiteral("書く")));
    // Row 1 is the second hit, 書い in the second sentence of 2.txt.
    QCOMPARE(w->concordanceModel()->index(1, ConcordanceModel::File).data().toString(), QStringLiteral("2.txt"));
    w->lstHits_DblClick(1);
    frmEditor1 *opened = m_wb->main->activeEditor();
    // The file opens in an editor window of its own; the window with the first text is not reused.
    QVERIFY(opened && opened != m_editor);
    QVERIFY(opened->windowTitle().endsWith(QStringLiteral("2.txt")));
    QCOMPARE(opened->RichTextBox1->textCursor().selectedText(), QStringLiteral("今日は手紙を書いた。"));
}

void tst_CorpusWindow::folderCountCanBeCancelled()
{
    QDir().mkpath(m_wb->folder.file(QStringLiteral("corpus")));
    for (int i = 1; i <= 3; ++i)
        m_wb->folder.write(QStringLiteral("corpus/%1.txt").arg(i), toShiftJis(QStringLiteral("今日は天気です。\r\n")));
    QTemporaryDir work;
    // Handed to analyseFiles() and set from its progress callback, so the cancel falls at a known
    // point instead of depending on time.
    std::atomic<bool> cancelled{false};
    int through = 0;
    // Called without a window. The callback holds references to the locals above, which outlive
    // the call.
    const FolderOutcome outcome = analyseFiles(
        root(), root() + QStringLiteral("bin/cbf"), corpusFiles(m_wb->folder.file(QStringLiteral("corpus"))), work.path(), 0,
        [&](int n) {
            through = n;
            cancelled = true; // the user presses 中止 after the first file
        },
        cancelled);
    QCOMPARE(int(outcome.result), int(FolderResult::Cancelled));
    // Three files were given and progress was reported for one, so the flag is looked at before
    // the next file is reported.
    QCOMPARE(through, 1);
    // A cancelled run hands out no words, not even those of the file already done.
    QVERIFY(!outcome.words);
}

void tst_CorpusWindow::picturesSavedAsPngAndSvg()
{
    frmCorpus *w = openFromList(0, QStringLiteral("頻度表"));
    QVERIFY(w);
    // A word without brackets is a query too. The search comes before the charts because the
    // dispersion chart shows its hits.
    w->txtQuery->setText(QStringLiteral("今日"));
    w->cmdSearch_Click();
    w->tabPages->setCurrentIndex(frmCorpus::ChartPage);
    for (int kind : {int(CorpusCharts::PartsOfSpeech), int(CorpusCharts::RankFrequency), int(CorpusCharts::Dispersion)}) {
        w->charts->cboKind->setCurrentIndex(kind);
        w->charts->redraw();
        // 0 asks for PNG, whose files begin with the byte 0x89 and the letters PNG, and 1 for SVG.
        QVERIFY(w->charts->pictureBytes(0).startsWith("\x89PNG"));
        QVERIFY(w->charts->pictureBytes(1).contains("<svg"));
    }
    // The loop ended on the dispersion chart, so this is its title. It is found as UTF-8 text, so
    // the SVG must keep it as characters and not as outlines.
    QVERIFY(w->charts->pictureBytes(1).contains(QStringLiteral("用例の分布: 今日（2 件）").toUtf8()));
    // The name has no suffix; the save in format 1 adds .svg, as the read below expects.
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("dispersion"));
    w->charts->cmdSave_Click(1);
    QVERIFY(m_wb->folder.read(QStringLiteral("dispersion.svg")).contains("<svg"));
}

// Supplies main() with an application object, which the windows need. The include after it brings
// in the moc output, as the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_CorpusWindow)
#include "tst_corpuswindow.moc"
