/*
 * Shows how the parser's score against the gold develops. offerAfterBuild asks the user, scores
 * the gold folder, adds the result to the history and opens the window through setChange;
 * openHistory shows the stored records alone, with the comparison parts hidden. Both end in
 * showHistory, which reads the history from the folder and gives the same records to the table and
 * the chart. The new score must therefore be appended before the window is filled, or it would be
 * absent from both.
 */
#include "frmScoreChange.h"

#include "analysis/AnalyzerCommand.h"
#include "comparison/FolderWork.h"
#include "comparison/frmCompare.h"
#include "documents/DocumentTable.h"
#include "documents/OpenSave.h"
#include "documents/SourceFiller.h"
#include "documents/frmEditor1.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "ui/ChildDialog.h"
#include "ui/Fonts.h"
#include "ui/Shell.h"
#include "ui/Titled.h"
#include "ui/Toolkit.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("正解による採点の推移");

// Takes a fraction: 0.5 becomes "50.00%".
QString percent(double value)
{
    return QString::number(value * 100.0, 'f', 2) + u'%';
}

// Right-aligned for figures. It holds text only, which is enough because the tables here are not
// sorted. The table that receives the item owns it.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// The history as a line chart: the three F1 figures of each score, oldest at the left, the
// scale from the lowest figure shown to 100 %.
class ScoreChart : public QWidget {
public:
    // update() only asks for a repaint; the drawing happens later, in paintEvent, from the stored
    // list.
    void setHistory(QList<ScoreRecord> history)
    {
        m_history = std::move(history);
        update();
    }
    QSize sizeHint() const override { return QSize(300, 160); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Leaves 60 pixels at the left for the scale's two labels, which are 56 wide, and 22 at
        // the bottom for the legend.
        const QRect area = rect().adjusted(60, 10, -10, -22);
        p.setPen(Qt::gray);
        p.drawRect(area);
        // An empty history shows only the frame.
        if (m_history.isEmpty())
            return;
        double low = 1.0;
        for (const ScoreRecord &r : m_history)
            low = std::min({low, r.boundariesF1, r.firstLevelF1, r.wholeF1});
        // Rounds down to a multiple of 5 % after taking one step off, so the lowest point keeps
        // clear of the bottom edge: 0.93 * 20 - 1 = 17.6, floored to 17, gives 0.85. For a figure
        // such as 0.03 the result would be negative, so it is held at 0.
        low = std::max(0.0, std::floor(low * 20.0 - 1.0) / 20.0); // a step of 5 % below the lowest
        // `low` is 0.95 at most, which leaves a span of about 0.05 or more; the lower limit keeps
        // the division below from ever meeting zero.
        const double span = std::max(1.0 - low, 0.01);
        p.setPen(Qt::black);
        p.drawText(QRect(0, area.top() - 6, 56, 14), Qt::AlignRight, percent(1.0));
        p.drawText(QRect(0, area.bottom() - 8, 56, 14), Qt::AlignRight, percent(low));
        // Maps record i and a figure to a point. Three records lie at 0, 0.5 and 1 of the width; a
        // single one goes in the middle, since size - 1 would be a division by zero. Heights are
        // taken off the bottom because y grows downwards: with `low` at 0.85, a figure of 0.925
        // lies half way up.
        auto at = [&](int i, double value) {
            const double x = m_history.size() == 1 ? 0.5 : double(i) / double(m_history.size() - 1);
            return QPointF(area.left() + x * area.width(), area.bottom() - (value - low) / span * area.height());
        };
        // Each entry carries a pointer to the member it plots, so one loop draws all three lines
        // and another figure needs only another entry.
        const struct {
            QColor colour;
            double ScoreRecord::*field;
            QString name;
        } lines[] = {{QColor(0x20, 0x60, 0xC0), &ScoreRecord::boundariesF1, QStringLiteral("区切り")},
                     {QColor(0x20, 0xA0, 0x40), &ScoreRecord::firstLevelF1, QStringLiteral("品詞1")},
                     {QColor(0xD0, 0x40, 0x30), &ScoreRecord::wholeF1, QStringLiteral("品詞全体")}};
        int legend = area.left();
        for (const auto &line : lines) {
            p.setPen(QPen(line.colour, 2));
            QPolygonF points;
            for (int i = 0; i < m_history.size(); ++i)
                points << at(i, m_history[i].*line.field);
            p.drawPolyline(points);
            // The circles mark the single scores; with only one record they are all there is to
            // see, as a line needs two points.
            for (const QPointF &pt : points)
                p.drawEllipse(pt, 2.5, 2.5);
            p.drawText(QRect(legend, area.bottom() + 4, 90, 16), Qt::AlignLeft, QStringLiteral("― ") + line.name);
            // The legend entries stand side by side, 90 pixels each, in the colour of their line,
            // because the pen is still set.
            legend += 90;
        }
    }

private:
    QList<ScoreRecord> m_history;
};

frmScoreChange::frmScoreChange()
{
    // Every call that opens this window creates a new one, so closing has to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    auto *client = new QWidget;
    client->setFont(ui::proportionalGothic(9));
    auto *layout = new QVBoxLayout(client);
    const int rowHeight = QFontMetrics(client->font()).height() + 4;

    // The rows stand in the order of the was and is arrays in setChange.
    tblChange = new QTableWidget(3, 3);
    tblChange->setHorizontalHeaderLabels({QStringLiteral("以前のパーザー"), QStringLiteral("新しいパーザー"), QStringLiteral("差")});
    tblChange->setVerticalHeaderLabels({QStringLiteral("F値 区切り"), QStringLiteral("F値 区切り＋品詞（第1階層）"),
                                        QStringLiteral("F値 区切り＋品詞（全体）")});
    tblChange->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblChange->verticalHeader()->setDefaultSectionSize(rowHeight);
    tblChange->setFixedHeight(tblChange->horizontalHeader()->sizeHint().height() + 3 * rowHeight + 4);
    layout->addWidget(tblChange);

    lstSentences = new QListWidget;
    tblHistory = new QTableWidget(0, 7);
    tblHistory->setHorizontalHeaderLabels({QStringLiteral("日時"), QStringLiteral("パーザーの作成"), QStringLiteral("文章"),
                                           QStringLiteral("文"), QStringLiteral("F値 区切り"), QStringLiteral("F値 品詞1"),
                                           QStringLiteral("F値 品詞全体")});
    tblHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblHistory->verticalHeader()->setVisible(false);
    tblHistory->verticalHeader()->setDefaultSectionSize(rowHeight);
    auto *split = new QSplitter(Qt::Vertical);
    // The box is kept as a member so that openHistory can hide the list together with its title.
    m_sentencesBox = ui::titled(QStringLiteral("直った文と悪くなった文（ダブルクリックで文章を開く）"), lstSentences);
    split->addWidget(m_sentencesBox);
    m_chart = new ScoreChart;
    auto *history = new QSplitter(Qt::Horizontal);
    history->addWidget(tblHistory);
    history->addWidget(m_chart);
    history->setStretchFactor(0, 3);
    history->setStretchFactor(1, 2);
    history->setSizes({480, 320});
    split->addWidget(ui::titled(QStringLiteral("これまでの採点"), history));
    layout->addWidget(split, 1);
    setWidget(client);
    resize(820, 560);
    // The row number handed on is also the index in m_sentences, as setChange fills the list in
    // that order.
    connect(lstSentences, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { lstSentences_DblClick(lstSentences->row(item)); });
}

// Returns null without a word when no gold folder is known or it holds no texts with gold, so a
// project without gold is not bothered by the question.
frmScoreChange *frmScoreChange::offerAfterBuild()
{
    const Settings &s = Globals::settings();
    const QString root = Globals::resolvePath(s.gEnginePath[2]);
    const QString folder = goldFolderOf(root);
    if (folder.isEmpty())
        return nullptr;
    const QStringList files = goldTexts(folder);
    if (files.isEmpty())
        return nullptr;
    if (ui::MsgBox(QStringLiteral("新しいパーザーを正解のフォルダで採点しますか？\r\n") + QDir::toNativeSeparators(folder),
                   ui::Buttons::YesNo, ui::Icon::Question, kCaption) != ui::Answer::Yes)
        return nullptr;
    const ParserPair pair(root, Globals::resolvePath(s.gEnginePath[0]));
    // If the pair as a whole can be used, both parsers are scored and compared. Otherwise the
    // earlier one is given up, and only a problem with the current parser stops the scoring.
    const bool withPrevious = pair.problem().isEmpty();
    const QString problem = withPrevious ? QString() : pair.currentProblem();
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::Buttons::OK, ui::Icon::Exclamation, kCaption);
        return nullptr;
    }
    // Removed with everything in it when the function returns, by whichever path.
    QTemporaryDir work;
    if (const QString problem = workFolderProblem(work); !problem.isEmpty()) {
        ui::MsgBox(problem, ui::Buttons::OK, ui::Icon::Exclamation, kCaption);
        return nullptr;
    }
    const int solutions = solutionCount(s.gAnsNum).value_or(0);
    // Filled only by scoreCorpusChange; after a plain scoreCorpus it stays empty and is not used
    // below.
    ScoreChange change;
    const CorpusScoreOutcome outcome = withFolderProgress(
        QStringLiteral("新しいパーザーを正解と比較しています…"), files.size(), [&](const auto &done, const auto &cancelled) {
            return withPrevious ? scoreCorpusChange(pair, files, work.path(), solutions, done, cancelled, change)
                                : scoreCorpus(pair, files, work.path(), solutions, done, cancelled);
        });
    // Cancelling and failing share this exit: the first shows a plain notice, the second the
    // message of the outcome. Neither reaches the history.
    if (outcome.result != PairResult::Done) {
        ui::MsgBox(outcome.result == PairResult::Cancelled ? QStringLiteral("採点を中止しました。") : outcome.message, ui::Buttons::OK,
                   outcome.result == PairResult::Cancelled ? ui::Icon::Information : ui::Icon::Exclamation, kCaption);
        return nullptr;
    }
    QString error;
    // The time is taken after the scoring, so the record carries the moment it ended.
    const ScoreRecord record = recordOf(outcome.score, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                                        parserBuildOf(pair.currentFolder()));
    // A failure here only warns. The window still opens with the comparison, while its history
    // lacks this score.
    if (!appendHistory(folder, record, &error))
        ui::MsgBox(QDir::toNativeSeparators(historyPath(folder)) + QStringLiteral(" に採点を記録できません。\r\n") + error,
                   ui::Buttons::OK, ui::Icon::Exclamation, kCaption);
    auto *w = new frmScoreChange;
    // Without an earlier parser the new score stands on both sides, so all three differences read
    // +0.00 and the sentence list is empty.
    w->setChange(outcome.score, withPrevious ? change : ScoreChange{outcome.score, {}}, folder);
    ui::showChildWindow(w);
    return w;
}

// The history is read once here, to refuse an empty one with a hint, and again by showHistory to
// fill the window.
frmScoreChange *frmScoreChange::openHistory()
{
    const QString folder = goldFolderOf(analyzerRoot());
    if (folder.isEmpty() || readHistory(folder).isEmpty()) {
        ui::MsgBox(QStringLiteral("採点の記録がまだありません。フォルダを採点...で、正解のある文章のフォルダを採点してください。"),
                   ui::Buttons::OK, ui::Icon::Information, kCaption);
        return nullptr;
    }
    auto *w = new frmScoreChange;
    w->setWindowTitle(kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(folder));
    // There is no comparison to show here, so the table of changes and the sentence list give
    // their room to the history.
    w->tblChange->hide();
    w->m_sentencesBox->hide();
    w->showHistory(folder);
    ui::showChildWindow(w);
    return w;
}

void frmScoreChange::setChange(const GoldScore &after, const ScoreChange &change, const QString &goldFolder)
{
    setWindowTitle(kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(goldFolder));
    // Both arrays follow the row captions of tblChange, so index r means the same level on each
    // side.
    const ScoreCount *was[3] = {&change.before.boundaries, &change.before.firstLevel, &change.before.wholePartOfSpeech};
    const ScoreCount *is[3] = {&after.boundaries, &after.firstLevel, &after.wholePartOfSpeech};
    for (int r = 0; r < 3; ++r) {
        tblChange->setItem(r, 0, cell(percent(was[r]->f1())));
        tblChange->setItem(r, 1, cell(percent(is[r]->f1())));
        // The difference is in percentage points: from 0.9512 to 0.9540 it is +0.28. A negative
        // number brings its own sign, so only zero and above get the plus.
        const double diff = (is[r]->f1() - was[r]->f1()) * 100.0;
        tblChange->setItem(r, 2, cell((diff >= 0 ? QStringLiteral("+") : QString()) + QString::number(diff, 'f', 2)));
    }
    tblChange->resizeColumnsToContents();
    // The sorted copy is kept because a double click uses the list's row as an index into it; the
    // two must stay in the same order.
    m_sentences = change.sentences;
    // Fixed sentences come first, and the stable sort keeps the given order within each group:
    // worse A, fixed B, worse C, fixed D becomes B, D, A, C.
    std::stable_sort(m_sentences.begin(), m_sentences.end(),
                     [](const SentenceChange &a, const SentenceChange &b) { return a.fixed && !b.fixed; });
    lstSentences->clear();
    for (const SentenceChange &c : m_sentences) {
        // Constructed with the list as its parent, the item adds itself at the end, so no addItem
        // call is needed.
        auto *item = new QListWidgetItem(
            (c.fixed ? QStringLiteral("直った　　") : QStringLiteral("悪くなった　")) +
                QStringLiteral("%1 : %2行　%3").arg(QFileInfo(c.file).fileName()).arg(c.line).arg(c.text),
            lstSentences);
        item->setBackground(c.fixed ? QColor(0xD0, 0xF0, 0xD0) : QColor(0xFF, 0xC8, 0xC8));
    }
    showHistory(goldFolder);
}

void frmScoreChange::showHistory(const QString &goldFolder)
{
    // The records keep the order in which readHistory gives them, both as table rows and as points
    // from left to right.
    const QList<ScoreRecord> history = readHistory(goldFolder);
    tblHistory->setRowCount(int(history.size()));
    for (int r = 0; r < history.size(); ++r) {
        const ScoreRecord &h = history[r];
        tblHistory->setItem(r, 0, new QTableWidgetItem(h.date));
        tblHistory->setItem(r, 1, new QTableWidgetItem(h.build));
        tblHistory->setItem(r, 2, cell(QString::number(h.texts)));
        tblHistory->setItem(r, 3, cell(QString::number(h.sentences)));
        tblHistory->setItem(r, 4, cell(percent(h.boundariesF1)));
        tblHistory->setItem(r, 5, cell(percent(h.firstLevelF1)));
        tblHistory->setItem(r, 6, cell(percent(h.wholeF1)));
    }
    tblHistory->resizeColumnsToContents();
    m_chart->setHistory(history);
}

void frmScoreChange::lstSentences_DblClick(int row)
{
    // Also covers a window opened by openHistory, where m_sentences is empty.
    if (row < 0 || size_t(row) >= m_sentences.size())
        return;
    const SentenceChange &c = m_sentences[size_t(row)];
    OpenDocument(c.file);
    // Looked up after opening, since the text may not have been open or may have failed to open; a
    // slot outside gEditors or an editor already gone ends the call.
    const qint16 slot = FindDocument(c.file);
    frmEditor1 *editor = slot > 0 && size_t(slot) < gEditors.size() ? gEditors[size_t(slot)].data() : nullptr;
    if (!editor)
        return;
    // Without this a line far down might not be in the pane yet.
    SourceFiller::finishFilling(editor->RichTextBox1);
    const QTextBlock block = editor->RichTextBox1->document()->findBlockByNumber(int(c.line - 1));
    if (block.isValid()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->RichTextBox1->setTextCursor(cursor);
    }
}
