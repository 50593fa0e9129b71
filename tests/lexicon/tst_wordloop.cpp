// The whole dictionary loop through the widgets, on the default parser built from Debian's
// ipadic with the tools as built: a sentence whose word the parser splits, the word added
// from the result list, the parser rebuilt, the word one morpheme in the window's list, and
// the comparison listing exactly that sentence as changed.
#include "BreakfastFixture.h"
#include "ResultRows.h"
#include "Workbench.h"
#include "comparison/ComparisonListModel.h"
#include "comparison/frmCompare.h"
#include "lexicon/frmAddWord.h"
#include "settings/Globals.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

class tst_WordLoop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aWordAddedFromTheListIsOneMorphemeAndTheComparisonShowsIt();

private:
    QTemporaryDir m_dataHome; // the desktop trash of the build's backups
    QTemporaryDir m_dir;
    QString m_root;
};

void tst_WordLoop::initTestCase()
{
    qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
    m_root = m_dir.filePath(QStringLiteral("root"));
    const breakfast::Run build = breakfast::buildDefaultParser(m_root);
    QVERIFY2(build.exitCode == 0, qPrintable(build.err));
}

void tst_WordLoop::aWordAddedFromTheListIsOneMorphemeAndTheComparisonShowsIt()
{
    Workbench wb;
    Workbench::useRoot(m_root + QLatin1Char('/'));
    frmEditor1 *w = wb.analysed(QStringLiteral("今日は良い天気です。\n形態素解析を学ぶ。\n本を読む。"));
    // The default parser splits the word.
    const int first = rowStarting(*w->ListItems, QStringLiteral("形態素 (名詞-一般)"));
    QVERIFY2(first >= 0 && rowStarting(*w->ListItems, QStringLiteral("解析 ")) == first + 1,
             qPrintable(rowsOf(*w->ListItems).join(u'\n')));

    QAction *add = listCommand(w, first, QStringLiteral("辞書に登録…"));
    QVERIFY(add && add->isEnabled());
    add->trigger();
    closeDeferred();
    frmAddWord *form = frmAddWord::openForm();
    QVERIFY(form);
    QCOMPARE(form->txtHeadword->text(), QStringLiteral("形態素"));
    typeInto(form->txtHeadword, QStringLiteral("形態素解析"));
    typeInto(form->txtReading, QStringLiteral("ケイタイソカイセキ"));
    typeInto(form->txtPron, QStringLiteral("ケイタイソカイセキ"));
    wb.ui.files = QStringList{m_dir.filePath(QStringLiteral("words"))};
    QDir().mkpath(wb.ui.files.constFirst());
    wb.ui.answers = {ui::Answer::Yes}; // rebuild now
    form->cmdOK->click();
    closeDeferred();
    QCOMPARE(wb.ui.messages.size(), 1);
    QCOMPARE(wb.ui.messages[0].text, QStringLiteral("辞書に登録しました。今すぐパーザーを作り直しますか？"));

    // Rebuilt and analysed again: the word is one morpheme.
    const int whole = rowStarting(*w->ListItems, QStringLiteral("形態素解析 (名詞-一般) ケイタイソカイセキ 形態素解析 ケイタイソカイセキ"));
    QVERIFY2(whole >= 0, qPrintable(rowsOf(*w->ListItems).join(u'\n')));

    QAction *compare = listCommand(w, whole, QStringLiteral("解析結果の比較"));
    QVERIFY(compare && compare->isEnabled());
    compare->trigger();
    closeDeferred();
    QCOMPARE(wb.ui.messages.size(), 1);
    frmCompare *c = nullptr;
    for (QMdiSubWindow *sub : wb.main->mdiArea()->subWindowList())
        if (auto *found = qobject_cast<frmCompare *>(sub))
            c = found;
    QVERIFY(c);
    const ComparisonListModel *m = c->sentences();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("形態素解析を学ぶ。"));
    QVERIFY2(c->lblCounts->text().startsWith(QStringLiteral("変更された文: 1 / 3")), qPrintable(c->lblCounts->text()));
}

QTEST_MAIN(tst_WordLoop)
#include "tst_wordloop.moc"
