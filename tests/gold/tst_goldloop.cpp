// The gold standard's whole loop through the widgets, on the default parser built from
// Debian's ipadic with the tools as built: two rows where the parser splits a word put right
// in the result list, the analysis kept as the gold, the folder scored once (it becomes the
// project's gold), the word added by the dictionary loop and the parser rebuilt, and the
// offered score of the previous and the new parser: F1 rises and the fixed sentences are listed.
#include "BreakfastFixture.h"
#include "ResultRows.h"
#include "Workbench.h"
#include "common/ShiftJis.h"
#include "documents/OpenSave.h"
#include "gold/GoldCommands.h"
#include "gold/ScoreHistory.h"
#include "gold/frmGoldScore.h"
#include "gold/frmScoreChange.h"
#include "lexicon/frmAddWord.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class tst_GoldLoop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void correctedGoldScoresTheRebuiltParserHigher();

private:
    QTemporaryDir m_dataHome; // the desktop trash of the build's backups
    QTemporaryDir m_dir;
    QString m_root;
};

void tst_GoldLoop::initTestCase()
{
    qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
    m_root = m_dir.filePath(QStringLiteral("root"));
    const breakfast::Run build = breakfast::buildDefaultParser(m_root);
    QVERIFY2(build.exitCode == 0, qPrintable(build.err));
}

void tst_GoldLoop::correctedGoldScoresTheRebuiltParserHigher()
{
    Workbench wb;
    Workbench::useRoot(m_root + QLatin1Char('/'));
    const QString folder = m_dir.filePath(QStringLiteral("gold"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("lesson.txt"));
    wb.folder.write(QStringLiteral("lesson.txt"), toShiftJis(QStringLiteral("形態素解析を学ぶ。\r\n本を読む。\r\n形態素解析は楽しい。\r\n")));
    QVERIFY(QFile::rename(wb.folder.file(QStringLiteral("lesson.txt")), path));
    OpenDocument(path);
    QApplication::processEvents();
    frmEditor1 *w = wb.main->activeEditor();
    QVERIFY(w);
    w->cmdECommand[1]->click();

    // The parser cuts 形態素解析 in two, twice: both put right in the list.
    const QString joined = QStringLiteral("形態素解析 (名詞-一般) ケイタイソカイセキ 形態素解析 ケイタイソカイセキ");
    for (int n = 0; n < 2; ++n) {
        const int row = rowStarting(*w->ListItems, QStringLiteral("形態素 (名詞-一般)"));
        QVERIFY2(row >= 0 && rowStarting(*w->ListItems, QStringLiteral("解析 ")) == row + 1,
                 qPrintable(rowsOf(*w->ListItems).join(u'\n')));
        QAction *join = listCommand(w, row, QStringLiteral("次の形態素と結合"));
        QVERIFY(join && join->isEnabled());
        join->trigger();
        closeDeferred();
        QCOMPARE(w->ListItems->output()->rowLine(row).toString(), joined);
    }
    QVERIFY(saveGold(w));

    // The folder scored once: the parser as it is, and the folder is the project's gold.
    wb.ui.messages.clear();
    wb.ui.files = QStringList{folder};
    frmGoldScore *first = frmGoldScore::scoreFolder();
    QVERIFY2(first, qPrintable(wb.ui.messageTexts().join(u'\n')));
    QCOMPARE(first->score().differingSentences, 2);
    const double before = first->score().boundaries.f1();
    QVERIFY(before < 1.0);
    QCOMPARE(goldFolderOf(m_root), folder);

    // The word added from the list and the parser rebuilt; the new parser scored when offered.
    const int row = rowStarting(*w->ListItems, QStringLiteral("形態素解析 (名詞-一般)"));
    QVERIFY(row >= 0);
    QAction *add = listCommand(w, row, QStringLiteral("辞書に登録…"));
    QVERIFY(add && add->isEnabled());
    add->trigger();
    closeDeferred();
    frmAddWord *form = frmAddWord::openForm();
    QVERIFY(form);
    typeInto(form->txtHeadword, QStringLiteral("形態素解析"));
    typeInto(form->txtReading, QStringLiteral("ケイタイソカイセキ"));
    typeInto(form->txtPron, QStringLiteral("ケイタイソカイセキ"));
    wb.ui.files = QStringList{m_dir.filePath(QStringLiteral("words"))};
    QDir().mkpath(wb.ui.files.constFirst());
    wb.ui.messages.clear();
    wb.ui.answers = {ui::Answer::Yes, ui::Answer::Yes}; // rebuild now; score the new parser
    form->cmdOK->click();
    closeDeferred();
    QCOMPARE(wb.ui.messageTexts(), (QStringList{QStringLiteral("辞書に登録しました。今すぐパーザーを作り直しますか？"),
                                                QStringLiteral("新しいパーザーを正解のフォルダで採点しますか？\r\n") + folder}));
    frmScoreChange *change = nullptr;
    for (QMdiSubWindow *sub : wb.main->mdiArea()->subWindowList())
        if (auto *c = qobject_cast<frmScoreChange *>(sub))
            change = c;
    QVERIFY(change);
    QCOMPARE(change->tblChange->item(0, 0)->text(), QString::number(before * 100.0, 'f', 2) + u'%');
    QCOMPARE(change->tblChange->item(0, 1)->text(), QStringLiteral("100.00%"));
    QCOMPARE(change->lstSentences->count(), 2);
    QCOMPARE(change->lstSentences->item(0)->text(), QStringLiteral("直った　　lesson.txt : 1行　形態素解析を学ぶ。"));
    QCOMPARE(change->lstSentences->item(1)->text(), QStringLiteral("直った　　lesson.txt : 3行　形態素解析は楽しい。"));
    QCOMPARE(readHistory(folder).size(), 2);

    // The window, analysed again by the rebuilt parser, scores whole against its gold.
    frmGoldScore *after = frmGoldScore::scoreEditor(w);
    QVERIFY(after);
    QCOMPARE(after->score().boundaries.f1(), 1.0);
    QCOMPARE(after->score().differingSentences, 0);
}

QTEST_MAIN(tst_GoldLoop)
#include "tst_goldloop.moc"
