// The raw result pane: it must show, select, copy and find what a text pane holding the same
// output would, also at the far end of an output of a million lines.
#include "analysis/AnalysisOutput.h"
#include "documents/RawOutputView.h"
#include "documents/SourceText.h"
#include "documents/TextSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

// A text pane loaded as the result pane used to be: CR LF made one line break.
QString paneText(const QString &output)
{
    QPlainTextEdit pane;
    pane.setPlainText(toPaneText(output));
    return pane.toPlainText();
}

const QString kOutput = QStringLiteral("accumulated cost = 120\r\n今日 (名詞-副詞可能) キョウ 今日 キョウ\r\n"
                                       "は (助詞-係助詞) ハ は ワ\r\nEOS\r\n\r\nTODAY x\ry\nz\r\n");

} // namespace

class tst_RawOutputView : public QObject {
    Q_OBJECT
private slots:
    void showsWhatAPaneShows_data();
    void showsWhatAPaneShows();
    void keysSelectAndCopyLikeAPane();
    void findMatchesThePaneSearch_data();
    void findMatchesThePaneSearch();
    void aMillionLinesScrollAtOnce();
};

void tst_RawOutputView::showsWhatAPaneShows_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("analyzer output") << kOutput;
    QTest::newRow("empty") << QString();
    QTest::newRow("no final line end") << QStringLiteral("a b\r\nc");
    QTest::newRow("lone CR and LF") << QStringLiteral("a\rb\nc\r\n\r\n");
}

void tst_RawOutputView::showsWhatAPaneShows()
{
    QFETCH(QString, output);
    RawOutputView view;
    view.setPlainText(output);
    QCOMPARE(view.toPlainText(), paneText(output));
    QCOMPARE(view.isEmpty(), output.isEmpty());
    // Saved untouched, the pane's text goes out with CR LF line ends.
    QCOMPARE(view.output()->fileText(), paneText(output).replace(u'\n', QStringLiteral("\r\n")));
    view.selectAll();
    QCOMPARE(view.selectedText(), paneText(output));
}

void tst_RawOutputView::keysSelectAndCopyLikeAPane()
{
    RawOutputView view;
    view.resize(400, 200);
    view.show();
    view.setPlainText(kOutput);
    QPlainTextEdit pane;
    pane.setPlainText(toPaneText(kOutput));
    // The same keys in both: from the start of the second line, three lines down and to
    // the end of that line, then copy.
    for (QWidget *w : {static_cast<QWidget *>(&view), static_cast<QWidget *>(&pane)}) {
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Right);
        QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
    }
    QCOMPARE(view.selectedText(), pane.textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("日 (名詞-副詞可能) キョウ 今日 キョウ\nは (助詞-係助詞) ハ は ワ\nEOS"));

    for (QWidget *w : {static_cast<QWidget *>(&view), static_cast<QWidget *>(&pane)}) {
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier); // nothing before the start
    }
    QCOMPARE(view.selectedText(), pane.textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view.selectedText(), paneText(kOutput));
}

// Each row: a needle, the direction, case, and where the search starts as a line and column.
void tst_RawOutputView::findMatchesThePaneSearch_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("downward");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("down from the start") << "今日" << true << true << 0 << 0;
    QTest::newRow("down, case folded") << "today" << true << false << 0 << 0;
    QTest::newRow("down, case kept: none") << "today" << true << true << 0 << 0;
    QTest::newRow("down from inside a match") << "キョウ" << true << true << 1 << 20;
    QTest::newRow("up from the end") << "は" << false << true << 7 << 0;
    QTest::newRow("up finds a match ending at the start") << "EO" << false << true << 3 << 2;
    QTest::newRow("up from the very start: none") << "a" << false << true << 0 << 0;
    QTest::newRow("longer than the text") << QString(500, u'x') << true << true << 0 << 0;
}

void tst_RawOutputView::findMatchesThePaneSearch()
{
    QFETCH(QString, needle);
    QFETCH(bool, downward);
    QFETCH(bool, caseSensitive);
    QFETCH(int, line);
    QFETCH(int, column);
    RawOutputView view;
    view.setPlainText(kOutput);
    const QString pane = paneText(kOutput);
    const QStringList lines = pane.split(u'\n');
    int paneStart = column;
    for (int i = 0; i < line; ++i)
        paneStart += int(lines[i].size()) + 1;
    const qsizetype rawStart = qsizetype(view.output()->viewLines[std::size_t(line)]) + column;

    // The pane's search gives a 1-based position.
    const int expected = searchPosition(pane, needle, paneStart, downward, caseSensitive);
    const qsizetype found = view.find(needle, rawStart, downward, caseSensitive);
    QCOMPARE(found >= 0, expected > 0);
    if (found < 0)
        return;
    view.select(found, needle.size());
    QCOMPARE(view.selectedText(), pane.mid(expected - 1, needle.size()));
    // The same place: as many line breaks before it.
    QCOMPARE(QStringView(view.toPlainText()).left(expected - 1).count(u'\n'),
             QStringView(pane).left(expected - 1).count(u'\n'));
}

void tst_RawOutputView::aMillionLinesScrollAtOnce()
{
    QString text;
    for (int i = 0; i < 1000000; ++i)
        text += QStringLiteral("行%1 (名詞-一般) ギョウ 行 ギョウ\r\n").arg(i);
    RawOutputView view;
    view.resize(500, 300);
    view.show();
    view.setPlainText(text);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    QVERIFY(view.firstVisibleLine() > 999000);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("行999999 (名詞-一般) ギョウ 行 ギョウ\n"));
    QCOMPARE(view.find(QStringLiteral("行500000 "), 0, true, true), view.output()->viewLines[500000]);
}

QTEST_MAIN(tst_RawOutputView)
#include "tst_rawoutputview.moc"
