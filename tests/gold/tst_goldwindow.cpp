// The gold standard through the real windows: the result list's commands 正解として保存,
// 正解を開く and 正解と比較, the score window, the folder's score, and the refusals. The parsers
// are the tiny rule set's, one of them with 朝食 in its dictionary, which the other cuts in two.
#include "BreakfastFixture.h"
#include "TwoParsers.h"
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "comparison/ComparisonListModel.h"
#include "documents/OpenSave.h"
#include "gold/GoldCommands.h"
#include "loop/AnalysisRun.h"
#include "gold/frmCorrectRow.h"
#include "gold/frmGoldScore.h"
#include "gold/frmScoreChange.h"
#include "gold/CorpusScore.h"
#include "gold/ScoreHistory.h"
#include "build/ParserBuild.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kText = QStringLiteral("今日は天気です。\r\n朝食です。\r\n手紙を書く。\r\n");

QList<frmGoldScore *> scoreWindows(Workbench &wb)
{
    QList<frmGoldScore *> found;
    for (QMdiSubWindow *w : wb.main->mdiArea()->subWindowList())
        if (auto *c = qobject_cast<frmGoldScore *>(w))
            found << c;
    return found;
}

QStringList shownRows(const frmGoldScore *w)
{
    QStringList rows;
    const ComparisonListModel *m = w->sentences();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << QStringList{m->index(r, 1).data().toString(), m->index(r, 2).data().toString()}.join(u'|');
    return rows;
}

// The figures table as text: a row a level, its precision, recall and F1.
QString figures(const frmGoldScore *w)
{
    QStringList rows;
    for (int r = 0; r < 3; ++r)
        rows << QStringList{w->tblFigures->item(r, 0)->text(), w->tblFigures->item(r, 1)->text(), w->tblFigures->item(r, 2)->text()}
                    .join(u' ');
    return rows.join(u';');
}

// The first row of the list whose surface is `surface`; -1 when none is.
int rowOf(frmEditor1 *w, const QString &surface)
{
    for (int r = 0; r < w->ListItems->rowTotal(); ++r)
        if (w->ListItems->cell(r, 0) == surface)
            return r;
    return -1;
}

QList<frmCorrectRow *> correctionForms(Workbench &wb)
{
    QList<frmCorrectRow *> found;
    for (QMdiSubWindow *w : wb.main->mdiArea()->subWindowList())
        if (auto *c = qobject_cast<frmCorrectRow *>(w))
            found << c;
    return found;
}

// The rows of the list marked as changed, by their surfaces.
QStringList changedRows(frmEditor1 *w)
{
    QStringList rows;
    for (int r = 0; r < w->ListItems->rowTotal(); ++r)
        if (w->ListItems->index(r, 0).data(Qt::BackgroundRole).isValid())
            rows << w->ListItems->cell(r, 0);
    return rows;
}

} // namespace

class tst_GoldWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void goldKeptThenTheParserScoredBeforeAndAfterTheWord();
    void goldOpensInTheWindow();
    void refusals_data();
    void refusals();
    void folderScoresTheTextsWithGold();
    void historyOpensOnItsOwn();
    void rowsCorrectedThenKeptAsGold();
    void rowSplitInTwo();
    void rebuildOffersTheScoreBeforeAndAfter();
    void chasenOutputImportedAsGold();
    void folderScoreCanBeCancelled();
    void correctionKeysOnTheCurrentRow();

private:
    QString root() const { return m_wb->folder.file(QStringLiteral("bf/")); }
    // The parser in Backup and the one in lib change places.
    void swapParsers();
    // The text written to a file and opened into a window, then analysed.
    frmEditor1 *openAnalysed(const QString &name, const QString &text);
    frmGoldScore *scoreByMenu(frmEditor1 *w);
    // The window analysed again, as the dictionary loop does after a rebuild.
    void reanalyse(frmEditor1 *w);

    Workbench *m_wb = nullptr;
    std::unique_ptr<TwoParsers> m_parsers;
};

void tst_GoldWindow::init()
{
    m_wb = new Workbench;
    Workbench::useRoot(root());
    Globals::settings().gAnsNum = QStringLiteral("0");
    m_parsers = std::make_unique<TwoParsers>(root());
    QVERIFY(m_parsers->built());
    QDir().mkpath(m_wb->folder.file(QStringLiteral("texts")));
}

void tst_GoldWindow::cleanup()
{
    closeDeferred();
    m_parsers.reset();
    delete m_wb;
    m_wb = nullptr;
}

void tst_GoldWindow::swapParsers()
{
    QDir dir(root());
    QVERIFY(dir.rename(QStringLiteral("lib"), QStringLiteral("lib.swap")));
    QVERIFY(dir.rename(QStringLiteral("Backup"), QStringLiteral("lib")));
    QVERIFY(dir.rename(QStringLiteral("lib.swap"), QStringLiteral("Backup")));
}

frmEditor1 *tst_GoldWindow::openAnalysed(const QString &name, const QString &text)
{
    const QString path = m_wb->folder.file(QStringLiteral("texts/") + name);
    m_wb->folder.write(QStringLiteral("texts/") + name, toShiftJis(text));
    OpenDocument(path);
    QApplication::processEvents();
    frmEditor1 *w = m_wb->main->activeEditor();
    if (w)
        reanalyse(w);
    return w;
}

void tst_GoldWindow::reanalyse(frmEditor1 *w)
{
    m_wb->main->mdiArea()->setActiveSubWindow(w);
    QApplication::processEvents();
    RunAnalysis();
}

frmGoldScore *tst_GoldWindow::scoreByMenu(frmEditor1 *w)
{
    const int before = scoreWindows(*m_wb).size();
    QAction *item = listCommand(w, 0, QStringLiteral("正解と比較"));
    if (!item || !item->isEnabled())
        return nullptr;
    item->trigger();
    closeDeferred();
    const QList<frmGoldScore *> windows = scoreWindows(*m_wb);
    return windows.size() > before ? windows.constLast() : nullptr;
}

void tst_GoldWindow::goldKeptThenTheParserScoredBeforeAndAfterTheWord()
{
    // The parser that knows 朝食 gives the analysis kept as the gold.
    frmEditor1 *w = openAnalysed(QStringLiteral("news.txt"), kText);
    QVERIFY(w);
    QVERIFY(w->ListItems->rowTotal() > 0);
    QAction *score = listCommand(w, 0, QStringLiteral("正解と比較"));
    QVERIFY(score);
    QVERIFY(!score->isEnabled()); // no gold yet
    QAction *save = listCommand(w, 0, QStringLiteral("正解として保存"));
    QVERIFY(save && save->isEnabled());
    save->trigger();
    closeDeferred();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.startsWith(QStringLiteral("正解として保存しました。")), qPrintable(m_wb->ui.messages[0].text));
    // The analyzer's own layout, Shift-JIS with CR LF: one solution a sentence, as it wrote it.
    const QByteArray gold = m_wb->folder.read(QStringLiteral("texts/news.gold"));
    QCOMPARE(gold, m_wb->folder.read(QStringLiteral("bf/lib/outtemp.txt")));
    QVERIFY(gold.contains("\r\n") && !gold.contains("\n\n"));
    QVERIFY(gold.contains(toShiftJis(QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク\r\n"))));

    // The parser without the word cuts 朝食 in two: one gold word lost, two wrong words.
    swapParsers();
    reanalyse(w);
    m_wb->ui.messages.clear();
    frmGoldScore *before = scoreByMenu(w);
    QVERIFY2(before, qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    QCOMPARE(before->score().boundaries.gold, 12);
    QCOMPARE(before->score().boundaries.parser, 13);
    QCOMPARE(before->score().boundaries.correct, 11);
    QCOMPARE(figures(before).section(u';', 0, 0), QStringLiteral("84.62% 91.67% 88.00%"));
    QCOMPARE(shownRows(before), QStringList{"2行|朝食です。"});
    // The differing sentence below as each side has it, the words that differ marked.
    QCOMPARE(before->lstGold->item(0)->text(), QStringLiteral("◆ 朝食 (名詞-一般) チョウショク 朝食 チョーショク"));
    QVERIFY(before->lstParser->item(0)->text().startsWith(QStringLiteral("◆ 朝 ")));
    QVERIFY(before->lstParser->item(1)->text().startsWith(QStringLiteral("◆ 食 ")));
    // The table by part of speech: 名詞-一般 lost one of its four gold words.
    bool nounRow = false;
    for (int r = 0; r < before->tblPartsOfSpeech->rowCount(); ++r)
        if (before->tblPartsOfSpeech->item(r, 0)->text() == QStringLiteral("名詞-一般")) {
            nounRow = true;
            QCOMPARE(before->tblPartsOfSpeech->item(r, 2)->text(), QStringLiteral("75.00%"));
        }
    QVERIFY(nounRow);
    // A double click opens the sentence: its line selected in the window's text.
    before->lstSentences_DblClick(0);
    QCOMPARE(w->RichTextBox1->textCursor().selectedText(), QStringLiteral("朝食です。"));

    // With the word again, as after a rebuild: every figure whole, no sentence differs.
    swapParsers();
    reanalyse(w);
    frmGoldScore *after = scoreByMenu(w);
    QVERIFY(after);
    QCOMPARE(figures(after), QStringLiteral("100.00% 100.00% 100.00%;100.00% 100.00% 100.00%;100.00% 100.00% 100.00%"));
    QVERIFY(after->score().boundaries.f1() > before->score().boundaries.f1());
    QVERIFY(shownRows(after).isEmpty());
    QVERIFY(after->lblAgreement->text().contains(QStringLiteral("違う文: 0 / 3")));
}

void tst_GoldWindow::goldOpensInTheWindow()
{
    frmEditor1 *w = openAnalysed(QStringLiteral("news.txt"), kText);
    QVERIFY(w);
    QVERIFY(saveGold(w));
    const int goldRows = w->ListItems->rowTotal();
    swapParsers();
    reanalyse(w);
    QCOMPARE(w->ListItems->rowTotal(), goldRows + 1); // 朝 and 食
    QAction *open = listCommand(w, 0, QStringLiteral("正解を開く"));
    QVERIFY(open && open->isEnabled());
    open->trigger();
    closeDeferred();
    QCOMPARE(w->ListItems->rowTotal(), goldRows);
    QCOMPARE(w->RichTextBox2->output(), w->ListItems->output());
    QCOMPARE(w->RichTextBox2->output()->fileText(), fromShiftJis(m_wb->folder.read("texts/news.gold")));
}

void tst_GoldWindow::refusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("said");
    QTest::newRow("save from an untitled window") << "untitled" << "save" << "先に文章を保存してください";
    QTest::newRow("save after the text was edited") << "edited" << "save" << "解析結果が本文と合わないため";
    QTest::newRow("open a gold of another text") << "other gold" << "open" << "「夕」が本文の第2行の1文字目「朝食です。」と合いません";
    QTest::newRow("score against a gold of another text") << "other gold" << "score" << "「夕」が本文の第2行の1文字目「朝食です。」と合いません";
    QTest::newRow("score without a gold") << "no gold" << "score" << "この文章には正解がありません";
    QTest::newRow("score after the text was edited") << "edited with gold" << "score" << "第5行の1文字目「追加の文。」からあとが正解にありません";
    QTest::newRow("score rows corrected by hand, just saved as gold")
        << "corrected with gold" << "score" << "手で訂正されているため、パーザーの解析として採点できません";
}

void tst_GoldWindow::refusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(QString, said);
    frmEditor1 *w = nullptr;
    if (setup == QLatin1String("untitled")) {
        w = m_wb->analysed(kText);
    } else {
        w = openAnalysed(QStringLiteral("news.txt"), kText);
    }
    QVERIFY(w);
    if (setup == QLatin1String("other gold")) {
        frmEditor1 *other = openAnalysed(QStringLiteral("other.txt"), QString(kText).replace(QStringLiteral("朝食"), QStringLiteral("夕食")));
        QVERIFY(saveGold(other));
        QVERIFY(QFile::rename(m_wb->folder.file("texts/other.gold"), m_wb->folder.file("texts/news.gold")));
    }
    if (setup == QLatin1String("edited with gold"))
        QVERIFY(saveGold(w));
    if (setup == QLatin1String("corrected with gold")) {
        QVERIFY(joinWithNext(w, rowOf(w, QStringLiteral("今日"))));
        QVERIFY(saveGold(w));
    }
    if (setup.startsWith(QLatin1String("edited")))
        w->RichTextBox1->appendPlainText(QStringLiteral("追加の文。"));
    const QByteArray goldBefore = m_wb->folder.read(QStringLiteral("texts/news.gold"));
    const int rowsBefore = w->ListItems->rowTotal();
    m_wb->ui.messages.clear();
    if (command == QLatin1String("save"))
        QVERIFY(!saveGold(w));
    else if (command == QLatin1String("open"))
        QVERIFY(!openGold(w));
    else
        QCOMPARE(frmGoldScore::scoreEditor(w), nullptr);
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY2(m_wb->ui.messages[0].text.contains(said), qPrintable(m_wb->ui.messages[0].text));
    // Nothing changed: the gold file, the window's rows, no score window.
    QCOMPARE(m_wb->folder.read(QStringLiteral("texts/news.gold")), goldBefore);
    QCOMPARE(w->ListItems->rowTotal(), rowsBefore);
    QVERIFY(scoreWindows(*m_wb).isEmpty());
}

void tst_GoldWindow::folderScoresTheTextsWithGold()
{
    // Two texts with gold made by the parser that knows 朝食, one without; then the other parser.
    QVERIFY(saveGold(openAnalysed(QStringLiteral("a.txt"), QStringLiteral("今日は天気です。\r\n"))));
    QVERIFY(saveGold(openAnalysed(QStringLiteral("b.txt"), QStringLiteral("手紙を書く。\r\n朝食です。\r\n"))));
    m_wb->folder.write(QStringLiteral("texts/c.txt"), toShiftJis(QStringLiteral("朝食です。\r\n")));
    swapParsers();
    m_wb->ui.messages.clear();
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("texts"));
    frmGoldScore *w = frmGoldScore::scoreFolder();
    QVERIFY2(w, qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    QVERIFY(m_wb->ui.messages.isEmpty());
    QCOMPARE(w->score().texts, 2);
    QCOMPARE(w->score().sentences, 3);
    QCOMPARE(w->score().boundaries.correct, w->score().boundaries.gold - 1);
    QCOMPARE(shownRows(w), QStringList{"b.txt : 2行|朝食です。"});
    QVERIFY(w->lblAgreement->text().startsWith(QStringLiteral("ファイル: 2　")));
    // Opening the sentence opens its file.
    w->lstSentences_DblClick(0);
    frmEditor1 *opened = m_wb->main->activeEditor();
    QVERIFY(opened);
    QCOMPARE(opened->RichTextBox1->textCursor().selectedText(), QStringLiteral("朝食です。"));
}

void tst_GoldWindow::rowsCorrectedThenKeptAsGold()
{
    // The parser without 朝食 cuts it into two unknown characters; the linguist puts it right.
    swapParsers();
    frmEditor1 *w = openAnalysed(QStringLiteral("news.txt"), kText);
    QVERIFY(w);
    const int row = rowOf(w, QStringLiteral("朝"));
    QVERIFY(row > 0);
    QCOMPARE(w->ListItems->cell(row + 1, 0), QStringLiteral("食"));
    const int rows = w->ListItems->rowTotal();
    QAction *join = listCommand(w, row, QStringLiteral("次の形態素と結合"));
    QVERIFY(join && join->isEnabled());
    join->trigger();
    closeDeferred();
    QCOMPARE(w->ListItems->rowTotal(), rows - 1);
    QCOMPARE(w->ListItems->output()->rowLine(row).toString(), QStringLiteral("朝食 未定義語 (漢字)"));

    // Its part of speech from the parser's list, its reading and pronunciation typed.
    QAction *correct = listCommand(w, row, QStringLiteral("形態素の訂正..."));
    QVERIFY(correct && correct->isEnabled());
    correct->trigger();
    closeDeferred();
    QCOMPARE(correctionForms(*m_wb).size(), 1);
    frmCorrectRow *form = correctionForms(*m_wb)[0];
    QCOMPARE(form->lblSurface[0]->text(), QStringLiteral("朝食"));
    QVERIFY(form->cmbPos[0]->findText(QStringLiteral("名詞-一般")) >= 0);
    form->cmbPos[0]->setCurrentText(QStringLiteral("名詞-一般"));
    form->txtReading[0]->setText(QStringLiteral("チョウショク"));
    form->txtBase[0]->setText(QStringLiteral("朝食"));
    form->txtPron[0]->setText(QStringLiteral("チョーショク"));
    form->cmdOK->click();
    closeDeferred();
    QVERIFY2(m_wb->ui.messages.isEmpty(), qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    QCOMPARE(w->ListItems->output()->rowLine(row).toString(), QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク"));
    QCOMPARE(changedRows(w), QStringList{"朝食"});
    // The raw pane shows the corrected analysis.
    QCOMPARE(w->RichTextBox2->output(), w->ListItems->output());

    // Kept as the gold, it scores the parser that knows the word whole and this one lower.
    QVERIFY(saveGold(w));
    reanalyse(w);
    QVERIFY(changedRows(w).isEmpty()); // a new analysis has no corrections
    frmGoldScore *before = scoreByMenu(w);
    QVERIFY(before);
    QCOMPARE(shownRows(before), QStringList{"2行|朝食です。"});
    QCOMPARE(before->score().boundaries.correct, 11);
    swapParsers();
    reanalyse(w);
    frmGoldScore *after = scoreByMenu(w);
    QVERIFY(after);
    QCOMPARE(after->score().wholePartOfSpeech.f1(), 1.0);
    QVERIFY(after->score().boundaries.f1() > before->score().boundaries.f1());
}

void tst_GoldWindow::rowSplitInTwo()
{
    frmEditor1 *w = openAnalysed(QStringLiteral("news.txt"), kText);
    QVERIFY(w);
    const int row = rowOf(w, QStringLiteral("手紙"));
    QVERIFY(row > 0);
    QVERIFY(frmCorrectRow::showFor(w, row, true));
    frmCorrectRow *form = correctionForms(*m_wb).value(0);
    QVERIFY(form);
    QCOMPARE(form->spnSplitAt->maximum(), 1);
    QCOMPARE(form->lblSurface[0]->text() + u'|' + form->lblSurface[1]->text(), QStringLiteral("手|紙"));
    form->txtReading[0]->setText(QStringLiteral("テ"));
    form->txtReading[1]->setText(QStringLiteral("ガミ"));
    form->cmdOK->click();
    closeDeferred();
    QCOMPARE(w->ListItems->cell(row, 0), QStringLiteral("手"));
    QCOMPARE(w->ListItems->cell(row + 1, 0), QStringLiteral("紙"));
    QCOMPARE(w->ListItems->output()->rowLine(row + 1).toString().section(u' ', 2, 2), QStringLiteral("ガミ"));
    QCOMPARE(changedRows(w), (QStringList{"手", "紙"}));
    // 次の形態素と結合 puts them together again; the one row is marked.
    QVERIFY(joinWithNext(w, row));
    QCOMPARE(w->ListItems->cell(row, 0), QStringLiteral("手紙"));
    QCOMPARE(changedRows(w), QStringList{"手紙"});
}

void tst_GoldWindow::rebuildOffersTheScoreBeforeAndAfter()
{
    // The gold made with the parser that knows 朝食 (the one a rebuild has just installed).
    QVERIFY(saveGold(openAnalysed(QStringLiteral("a.txt"), QStringLiteral("今日は天気です。\r\n"))));
    QVERIFY(saveGold(openAnalysed(QStringLiteral("b.txt"), QStringLiteral("手紙を書く。\r\n朝食です。\r\n"))));
    // Without a gold folder the build asks nothing.
    m_wb->ui.messages.clear();
    tellParserBuilt();
    closeDeferred();
    QVERIFY(m_wb->ui.messages.isEmpty());
    // Scoring the folder once makes it the project's gold and starts its history.
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("texts"));
    QVERIFY(frmGoldScore::scoreFolder());
    QCOMPARE(goldFolderOf(root()), m_wb->folder.file(QStringLiteral("texts")));
    QCOMPARE(readHistory(goldFolderOf(root())).size(), 1);

    m_wb->ui.messages.clear();
    m_wb->ui.answers << ui::Answer::Yes;
    tellParserBuilt();
    closeDeferred();
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.startsWith(QStringLiteral("新しいパーザーを正解のフォルダで採点しますか？")));
    frmScoreChange *w = nullptr;
    for (QMdiSubWindow *sub : m_wb->main->mdiArea()->subWindowList())
        if (auto *c = qobject_cast<frmScoreChange *>(sub))
            w = c;
    QVERIFY(w);
    // Before: the parser in Backup cuts 朝食 in two (11 of 12 and 13 words); after: all right.
    QCOMPARE(w->tblChange->item(0, 0)->text(), QStringLiteral("88.00%"));
    QCOMPARE(w->tblChange->item(0, 1)->text(), QStringLiteral("100.00%"));
    QCOMPARE(w->tblChange->item(0, 2)->text(), QStringLiteral("+12.00"));
    QCOMPARE(w->lstSentences->count(), 1);
    QCOMPARE(w->lstSentences->item(0)->text(), QStringLiteral("直った　　b.txt : 2行　朝食です。"));
    // The history holds both scores, the newest last, and the window shows them.
    const QList<ScoreRecord> history = readHistory(goldFolderOf(root()));
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[1].boundariesF1, 1.0);
    QCOMPARE(w->tblHistory->rowCount(), 2);
    QCOMPARE(w->tblHistory->item(1, 4)->text(), QStringLiteral("100.00%"));
    // A double click opens the fixed sentence in its text.
    w->lstSentences_DblClick(0);
    QCOMPARE(m_wb->main->activeEditor()->RichTextBox1->textCursor().selectedText(), QStringLiteral("朝食です。"));
}

void tst_GoldWindow::chasenOutputImportedAsGold()
{
    frmEditor1 *w = openAnalysed(QStringLiteral("news.txt"), kText);
    QVERIFY(w);
    const QString chasen = QStringLiteral(
        "今日\tキョウ\t今日\t名詞-副詞可能\t\t\nは\tハ\tは\t助詞-係助詞\t\t\n天気\tテンキ\t天気\t名詞-一般\t\t\n"
        "です\tデス\tです\t助動詞\t特殊・デス\t基本形\n。\t。\t。\t記号-句点\t\t\nEOS\n"
        "朝食\tチョウショク\t朝食\t名詞-一般\t\t\nです\tデス\tです\t助動詞\t特殊・デス\t基本形\n。\t。\t。\t記号-句点\t\t\nEOS\n"
        "手紙\tテガミ\t手紙\t名詞-一般\t\t\nを\tヲ\tを\t助詞-格助詞-一般\t\t\n書く\tカク\t書く\t動詞-自立\t五段・カ行イ音便\t基本形\n"
        "。\t。\t。\t記号-句点\t\t\nEOS\n");
    m_wb->folder.write(QStringLiteral("news.chasen"), toShiftJis(chasen));
    // A file of none of the formats is refused, the gold not made.
    m_wb->folder.write(QStringLiteral("notes.txt"), toShiftJis(QStringLiteral("ただのメモ\n")));
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("notes.txt"));
    QVERIFY(!importGold(w));
    QVERIFY(m_wb->ui.messages.value(0).text.contains(QStringLiteral("どの解析結果の形式でもありません")));
    QVERIFY(!QFile::exists(m_wb->folder.file(QStringLiteral("texts/news.gold"))));

    m_wb->ui.messages.clear();
    m_wb->ui.files << m_wb->folder.file(QStringLiteral("news.chasen"));
    QVERIFY2(importGold(w), qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    QCOMPARE(w->ListItems->rowTotal(), 3 + 12);
    QCOMPARE(w->ListItems->output()->rowLine(1).toString(), QStringLiteral("今日 (名詞-副詞可能) キョウ 今日 キョウ"));
    QVERIFY(m_wb->folder.read(QStringLiteral("texts/news.gold")).startsWith("accumulated cost = 0\r\n"));
    reanalyse(w);
    frmGoldScore *score = scoreByMenu(w);
    QVERIFY(score);
    QCOMPARE(score->score().boundaries.f1(), 1.0);
}

void tst_GoldWindow::folderScoreCanBeCancelled()
{
    for (int i = 0; i < 6; ++i)
        QVERIFY(saveGold(openAnalysed(QStringLiteral("%1.txt").arg(i), QStringLiteral("朝食です。\r\n"))));
    QTemporaryDir work;
    std::atomic<bool> cancelled{false};
    int through = 0;
    const CorpusScoreOutcome outcome = scoreCorpus(
        ParserPair(root(), root() + QStringLiteral("bin/cbf")), goldTexts(m_wb->folder.file(QStringLiteral("texts"))), work.path(), 0,
        [&](int n) {
            through = n;
            cancelled = true; // the user presses 中止 when the first file is scored
        },
        cancelled);
    QCOMPARE(int(outcome.result), int(PairResult::Cancelled));
    // The files being scored when 中止 came are taken in; no further one is analysed.
    QVERIFY2(through >= 1 && through < 6, qPrintable(QString::number(through)));
    QVERIFY(QDir(work.path()).entryList(QDir::Files).filter(QStringLiteral("input")).isEmpty());
}

void tst_GoldWindow::correctionKeysOnTheCurrentRow()
{
    swapParsers(); // the parser that cuts 朝食 in two
    frmEditor1 *w = openAnalysed(QStringLiteral("news.txt"), kText);
    QVERIFY(w);
    const int row = rowOf(w, QStringLiteral("朝"));
    QVERIFY(row > 0);
    w->ListView1->setCurrentIndex(w->ListItems->index(row, 0));
    QTest::keyClick(w->ListView1, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w->ListItems->cell(row, 0), QStringLiteral("朝食"));
    // The joined row stays current: F2 corrects it, Ctrl+K splits it.
    QCOMPARE(w->ListView1->currentIndex().row(), row);
    QTest::keyClick(w->ListView1, Qt::Key_F2);
    closeDeferred();
    QCOMPARE(correctionForms(*m_wb).size(), 1);
    QCOMPARE(correctionForms(*m_wb)[0]->windowTitle(), QStringLiteral("形態素の訂正"));
    correctionForms(*m_wb)[0]->cmdCancel->click();
    closeDeferred();
    QTest::keyClick(w->ListView1, Qt::Key_K, Qt::ControlModifier);
    closeDeferred();
    QCOMPARE(correctionForms(*m_wb).size(), 1);
    QCOMPARE(correctionForms(*m_wb)[0]->windowTitle(), QStringLiteral("形態素の分割"));
    // A key of no command, and a command's key where it does not apply, do nothing.
    const int rows = w->ListItems->rowTotal();
    w->ListView1->setCurrentIndex(w->ListItems->index(0, 0)); // a cost line
    QTest::keyClick(w->ListView1, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w->ListItems->rowTotal(), rows);
}

// 採点の推移 on its own: told when no folder has been scored; after two folder scores, both
// in its table, the change of a rebuild not shown.
void tst_GoldWindow::historyOpensOnItsOwn()
{
    QVERIFY(!frmScoreChange::openHistory());
    QCOMPARE(m_wb->ui.messages.size(), 1);
    QVERIFY(m_wb->ui.messages[0].text.startsWith(QStringLiteral("採点の記録がまだありません。")));
    QVERIFY(saveGold(openAnalysed(QStringLiteral("a.txt"), QStringLiteral("今日は天気です。\r\n"))));
    m_wb->ui.messages.clear();
    for (int i = 0; i < 2; ++i) {
        m_wb->ui.files << m_wb->folder.file(QStringLiteral("texts"));
        QVERIFY2(frmGoldScore::scoreFolder(), qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    }
    frmScoreChange *w = frmScoreChange::openHistory();
    QVERIFY2(w, qPrintable(m_wb->ui.messageTexts().join(u'\n')));
    QCOMPARE(w->tblHistory->rowCount(), 2);
    QVERIFY(w->tblChange->isHidden());
    QVERIFY(w->windowTitle().endsWith(QDir::toNativeSeparators(m_wb->folder.file(QStringLiteral("texts")))));
}

QTEST_MAIN(tst_GoldWindow)
#include "tst_goldwindow.moc"
