/*
 * Scores an analysis against the gold standard and shows the result. scoreEditor takes the
 * analysis in an editor window, while scoreFolder has the current parser analyse a folder's texts;
 * both make their checks first and create the window only once there is a score. setScore then
 * keeps the compared texts in m_texts, fills the tables and hands the address of m_texts to the
 * list model. A row of that list names a text and a pairing within it, which is how selecting a
 * row fills the two sides and a double click finds the line to open.
 */
#include "frmGoldScore.h"

#include "CorpusScore.h"
#include "GoldCommands.h"
#include "GoldFile.h"
#include "ScoreHistory.h"
#include "analysis/AnalyzerCommand.h"
#include "analysis/ResultModel.h"
#include "common/BackgroundTask.h"
#include "comparison/ComparisonListModel.h"
#include "comparison/FolderWork.h"
#include "comparison/frmCompare.h"
#include "documents/DocumentTable.h"
#include "documents/OpenSave.h"
#include "documents/PaneText.h"
#include "documents/SourceFiller.h"
#include "documents/frmEditor1.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "ui/ChildDialog.h"
#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/Shell.h"
#include "ui/Titled.h"
#include "ui/Toolkit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("正解と比較");

void tell(const QString &text, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::MsgBox(text, ui::Buttons::OK, icon, kCaption);
}

// A setting that yields no count becomes 0.
int solutions()
{
    return solutionCount(Globals::settings().gAnsNum).value_or(0);
}

// Reads the settings at each call, so a changed path counts from the next scoring on.
ParserPair currentParser()
{
    const Settings &s = Globals::settings();
    return ParserPair(Globals::resolvePath(s.gEnginePath[2]), Globals::resolvePath(s.gEnginePath[0]));
}

// Takes a fraction, not a percentage: 0.9876 becomes "98.76%".
QString percent(double value)
{
    return QString::number(value * 100.0, 'f', 2) + u'%';
}

// A cell that sorts by its number, not by its text.
class NumberItem : public QTableWidgetItem {
public:
    // The number is kept beside the text under Qt::UserRole, where the comparison below finds it.
    NumberItem(const QString &text, double number) : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, number);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // QTableWidget sorts with this operator. Compared as text, "9.50%" would come after "10.00%".
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// The vertical header is passed separately because QAbstractItemView, the common base of the two
// tables, has no accessor for it.
void prepareTable(QAbstractItemView *view, QHeaderView *vertical, const QFont &font)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vertical->setVisible(false);
    vertical->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}

} // namespace

frmGoldScore::frmGoldScore()
{
    // Each scoring makes a window of its own, and closing it deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    auto *client = new QWidget;
    client->setFont(ui::proportionalGothic(9));
    auto *layout = new QVBoxLayout(client);

    // The three rows stand in the order of the levels array in setScore, and the six columns in
    // the order of its setItem calls.
    tblFigures = new QTableWidget(3, 6);
    tblFigures->setHorizontalHeaderLabels({QStringLiteral("適合率"), QStringLiteral("再現率"), QStringLiteral("F値"),
                                           QStringLiteral("一致した語"), QStringLiteral("正解の語"), QStringLiteral("解析の語")});
    tblFigures->setVerticalHeaderLabels({QStringLiteral("区切り"), QStringLiteral("区切り＋品詞（第1階層）"),
                                         QStringLiteral("区切り＋品詞（全体）")});
    tblFigures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFigures->setSelectionMode(QAbstractItemView::NoSelection);
    tblFigures->verticalHeader()->setDefaultSectionSize(QFontMetrics(client->font()).height() + 4);
    // Header, three rows and 4 pixels more, so that the table shows all its rows and leaves the
    // remaining height to the splitter.
    tblFigures->setFixedHeight(tblFigures->horizontalHeader()->sizeHint().height() + 3 * (QFontMetrics(client->font()).height() + 4) + 4);
    layout->addWidget(tblFigures);
    auto *agreementLine = new QHBoxLayout;
    lblAgreement = new QLabel;
    lblAgreement->setWordWrap(true);
    cmdFolder = new QPushButton(QStringLiteral("フォルダを採点..."));
    agreementLine->addWidget(lblAgreement, 1);
    agreementLine->addWidget(cmdFolder);
    layout->addLayout(agreementLine);

    tblPartsOfSpeech = new QTableWidget(0, 5);
    tblPartsOfSpeech->setHorizontalHeaderLabels({QStringLiteral("品詞"), QStringLiteral("正解の語"), QStringLiteral("再現率"),
                                                 QStringLiteral("解析の語"), QStringLiteral("適合率")});
    prepareTable(tblPartsOfSpeech, tblPartsOfSpeech->verticalHeader(), client->font());

    lstSentences = new QTableView;
    m_model = new ComparisonListModel(lstSentences);
    // Has to come before the connection to selectionModel() below: setModel gives the view a new
    // selection model, and a connection made to an earlier one would no longer report the current
    // row.
    lstSentences->setModel(m_model);
    prepareTable(lstSentences, lstSentences->verticalHeader(), client->font());
    lstSentences->setShowGrid(false);
    lstSentences->setWordWrap(false);
    lstSentences->horizontalHeader()->setStretchLastSection(true);

    lstGold = new QListWidget;
    lstParser = new QListWidget;
    for (QListWidget *list : {lstGold, lstParser})
        list->setFont(ui::monospaceGothic(10));
    auto *sides = new QSplitter(Qt::Horizontal);
    sides->addWidget(ui::titled(QStringLiteral("正解"), lstGold));
    sides->addWidget(ui::titled(QStringLiteral("現在のパーザー"), lstParser));
    auto *upper = new QSplitter(Qt::Horizontal);
    upper->addWidget(ui::titled(QStringLiteral("品詞別"), tblPartsOfSpeech));
    upper->addWidget(ui::titled(frmCompare::kSegmentationSign + QStringLiteral(" 区切りが違う語　") + frmCompare::kAttributeSign +
                                QStringLiteral(" 品詞・読みなどが違う語　（ダブルクリックで文章を開く）"),
                            lstSentences));
    upper->setStretchFactor(0, 1);
    upper->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(upper);
    split->addWidget(sides);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    setWidget(client);
    resize(900, 620);
    upper->setSizes({430, 470});

    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    // Follows the current row rather than mouse clicks, so the arrow keys and setCurrentIndex in
    // setScore fill the two sides as well.
    connect(lstSentences->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { lstSentences_ItemClick(current.row()); });
    connect(lstSentences, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { lstSentences_DblClick(index.row()); });
}

// The cheap checks come first: an analysis with rows, no corrected rows, an existing gold file.
// Only then is the text fetched and compared in the background, and each kind of mismatch gets its
// own message.
frmGoldScore *frmGoldScore::scoreEditor(frmEditor1 *editor)
{
    // Held by value, so the scoring stays with this analysis even if the list is given another
    // one.
    const SharedOutput parser = editor->ListItems->output();
    if (!parser || parser->rowLines.empty()) {
        tell(QStringLiteral("比較する解析結果がありません。先にﾊﾟｰｻﾞｰ実行を行ってください。"));
        return nullptr;
    }
    // Rows corrected by hand are no longer the parser's analysis: scored, they would credit the
    // parser with the corrections (right after 正解として保存, a score of 100 %).
    const std::vector<bool> &corrected = editor->ListItems->changedRows();
    if (std::find(corrected.begin(), corrected.end(), true) != corrected.end()) {
        tell(QStringLiteral("この解析結果は手で訂正されているため、パーザーの解析として採点できません。"
                            "ﾊﾟｰｻﾞｰ実行で解析し直してから比較してください。"));
        return nullptr;
    }
    // An empty text path gives an empty gold path, and the message then leaves the path out.
    const QString textPath = textPathOf(editor);
    const QString goldPath = textPath.isEmpty() ? QString() : goldPathOf(textPath);
    if (goldPath.isEmpty() || !QFileInfo(goldPath).isFile()) {
        tell(QStringLiteral("この文章には正解がありません。正解として保存で作ってください。") +
             (goldPath.isEmpty() ? QString() : QStringLiteral("\r\n") + QDir::toNativeSeparators(goldPath)));
        return nullptr;
    }
    // The pane may still be being filled; a text read too early would be cut short and would not
    // match the gold or the analysis.
    SourceFiller::finishFilling(editor->RichTextBox1);
    // toRawText keeps Qt's own paragraph separators, so the text has to be turned back into the
    // file's form before it is compared.
    const QString text = fileTextFromRaw(editor->RichTextBox1->document()->toRawText());
    const int n = solutions();
    QString error;
    ScoredText scored;
    // Starts as a failure, so that only an answer from scoreWindow can let the code go on to open
    // a window.
    WindowScoreResult result = WindowScoreResult::GoldUnreadable;
    // Read here and not in the task, because widgets may be used only in the GUI thread.
    const QString name = editor->windowTitle();
    runInBackground([&] { result = scoreWindow(name, text, goldPath, parser, n, scored, &error); });
    if (result == WindowScoreResult::GoldUnreadable) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" を読み込めません。\r\n") + error);
        return nullptr;
    }
    if (result == WindowScoreResult::GoldMisspelt) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" は本文と合いません。\r\n") + error);
        return nullptr;
    }
    if (result == WindowScoreResult::ParserMisspelt) {
        tell(QStringLiteral("解析結果が本文と合いません。ﾊﾟｰｻﾞｰ実行をやり直してください。\r\n") + error);
        return nullptr;
    }
    auto *w = new frmGoldScore;
    w->m_editor = editor;
    w->setScore({scored.compared}, scored.score, kCaption + QStringLiteral(" - ") + name, false);
    ui::showChildWindow(w);
    return w;
}

// Goes from the parser check to the choice of folder, the search for texts with gold, the scoring
// and the record of it. Closing the folder dialog ends it silently; the other ways out tell the
// user why.
frmGoldScore *frmGoldScore::scoreFolder()
{
    const ParserPair parser = currentParser();
    const QString problem = parser.currentProblem();
    if (!problem.isEmpty()) {
        tell(problem);
        return nullptr;
    }
    ui::Shell *shell = ui::shell();
    ui::FileDialog alone;
    // With a shell its common dialog is used, which may still hold the filter and file name of an
    // earlier use, hence the clearing below. Without one the local dialog takes its place.
    ui::FileDialog &dialog = shell ? shell->commonDialog() : alone;
    dialog.DialogTitle = QStringLiteral("採点する文章と正解のフォルダ");
    dialog.Filter.clear();
    dialog.FileName.clear();
    if (!dialog.ShowFolder())
        return nullptr;
    // A copy, because the dialog is shared and its FileName changes with the next use.
    const QString folder = dialog.FileName;
    const QStringList files = goldTexts(folder);
    if (files.isEmpty()) {
        tell(QDir::toNativeSeparators(folder) + QStringLiteral(" に正解（.gold）のある文章（.txt）がありません。"));
        return nullptr;
    }
    // The directory is deleted when this function ends, on every path, so nothing shown later may
    // depend on files in it.
    QTemporaryDir work;
    if (const QString problem = workFolderProblem(work); !problem.isEmpty()) {
        tell(problem);
        return nullptr;
    }
    // `done` and `cancelled` link the scoring to the progress display; a cancelled run ends in
    // PairResult::Cancelled and leaves no record.
    const CorpusScoreOutcome outcome = withFolderProgress(
        QStringLiteral("フォルダの文章を正解と比較しています…"), files.size(), [&](const auto &done, const auto &cancelled) {
            return scoreCorpus(parser, files, work.path(), solutions(), done, cancelled);
        });
    if (outcome.result == PairResult::Cancelled) {
        tell(QStringLiteral("フォルダの採点を中止しました。"), ui::Icon::Information);
        return nullptr;
    }
    if (outcome.result == PairResult::Failed) {
        tell(outcome.message);
        return nullptr;
    }
    // The folder scored is the project's gold from now on; the score goes into its history.
    const QString root = analyzerRoot();
    // If the folder cannot be set, the history is not tried. Either failure only brings a message:
    // the score has been computed and is still shown.
    QString error;
    if (!setGoldFolder(root, folder, &error) ||
        !appendHistory(folder,
                       recordOf(outcome.score, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                                parserBuildOf(parser.currentFolder())),
                       &error))
        tell(QStringLiteral("採点を記録できません。\r\n") + error);
    auto *w = new frmGoldScore;
    w->setScore(std::move(outcome.differing), outcome.score, kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(folder),
                true);
    ui::showChildWindow(w);
    return w;
}

void frmGoldScore::cmdFolder_Click()
{
    scoreFolder();
}

// Can replace an earlier score: every table is refilled, the two sides are emptied, and the first
// differing sentence is selected.
void frmGoldScore::setScore(std::vector<std::shared_ptr<const ComparedText>> texts, const GoldScore &score,
                            const QString &caption, bool corpus)
{
    m_texts = std::move(texts);
    m_score = score;
    m_corpus = corpus;
    setWindowTitle(caption);
    // The same order as the row captions of tblFigures.
    const ScoreCount *levels[3] = {&score.boundaries, &score.firstLevel, &score.wholePartOfSpeech};
    for (int r = 0; r < 3; ++r) {
        const ScoreCount &c = *levels[r];
        // The table takes ownership of the item and deletes the one that stood in the cell.
        tblFigures->setItem(r, 0, new NumberItem(percent(c.precision()), c.precision()));
        tblFigures->setItem(r, 1, new NumberItem(percent(c.recall()), c.recall()));
        tblFigures->setItem(r, 2, new NumberItem(percent(c.f1()), c.f1()));
        tblFigures->setItem(r, 3, new NumberItem(QString::number(c.correct), double(c.correct)));
        tblFigures->setItem(r, 4, new NumberItem(QString::number(c.gold), double(c.gold)));
        tblFigures->setItem(r, 5, new NumberItem(QString::number(c.parser), double(c.parser)));
    }
    tblFigures->resizeColumnsToContents();
    // The markers are filled one after another from the lowest number. The percent sign that
    // percent() adds does no harm, since a bracket follows it and not a digit, so it cannot be
    // taken for a marker.
    QString line = QStringLiteral("区切りの合う語 %1 のうち、読みの一致 %2（%3）、基本形の一致 %4（%5）　違う文: %6 / %7")
                       .arg(score.boundaries.correct)
                       .arg(score.readingAgrees)
                       .arg(percent(score.readingAgreement()))
                       .arg(score.baseAgrees)
                       .arg(percent(score.baseAgreement()))
                       .arg(score.differingSentences)
                       .arg(score.sentences);
    // Put in front only after the other markers are filled, so its own %1 cannot clash with
    // theirs.
    if (corpus)
        line = QStringLiteral("ファイル: %1　").arg(score.texts) + line;
    lblAgreement->setText(line);

    // With sorting on, a row would move as soon as its cell in the sorted column was set, and the
    // remaining cells would land in another row.
    tblPartsOfSpeech->setSortingEnabled(false);
    tblPartsOfSpeech->setRowCount(int(score.byPartOfSpeech.size()));
    for (int r = 0; r < int(score.byPartOfSpeech.size()); ++r) {
        const PartOfSpeechScore &p = score.byPartOfSpeech[size_t(r)];
        tblPartsOfSpeech->setItem(r, 0, new QTableWidgetItem(p.partOfSpeech));
        tblPartsOfSpeech->setItem(r, 1, new NumberItem(QString::number(p.gold), double(p.gold)));
        // With no such word in the gold there is no recall: the cell shows "-" and sorts as -1,
        // below a true 0.00%. The precision column does the same when the parser has none. A part
        // of speech with 0 in the gold and 3 from the parser thus shows "-" for recall and a
        // figure for precision.
        tblPartsOfSpeech->setItem(r, 2, new NumberItem(p.gold ? percent(p.recall()) : QStringLiteral("-"), p.gold ? p.recall() : -1));
        tblPartsOfSpeech->setItem(r, 3, new NumberItem(QString::number(p.parser), double(p.parser)));
        tblPartsOfSpeech->setItem(r, 4,
                                  new NumberItem(p.parser ? percent(p.precision()) : QStringLiteral("-"), p.parser ? p.precision() : -1));
    }
    tblPartsOfSpeech->setSortingEnabled(true);
    tblPartsOfSpeech->sortByColumn(1, Qt::DescendingOrder); // the commonest first
    tblPartsOfSpeech->resizeColumnsToContents();

    // The model gets a pointer, not a copy, so m_texts must be complete before this call and must
    // not be changed later without calling setTexts again.
    m_model->setTexts(&m_texts, corpus, true);
    lstSentences->resizeColumnToContents(ComparisonListModel::Changed);
    lstSentences->resizeColumnToContents(ComparisonListModel::Place);
    lstGold->clear();
    lstParser->clear();
    // Making the first row current runs lstSentences_ItemClick through the selection signal. When
    // no sentence differs, both sides stay empty.
    if (m_model->rowCount() > 0)
        lstSentences->setCurrentIndex(m_model->index(0, ComparisonListModel::Text));
}

void frmGoldScore::lstSentences_ItemClick(int row)
{
    // An invalid index has row -1, which is what arrives when no row is current any more; the
    // sides are emptied rather than left with an old sentence.
    if (row < 0 || row >= m_model->rowCount()) {
        lstGold->clear();
        lstParser->clear();
        return;
    }
    const ComparisonRow &r = m_model->rowAt(row);
    // r.text picks the compared text and r.pairing the pairing inside it, so both numbers are
    // valid only for the texts last given to the model.
    const AnalysisComparison &c = m_texts[size_t(r.text)]->comparison;
    const SentencePairing &p = c.pairings[size_t(r.pairing)];
    // In this comparison the previous side is the gold and the next side the parser's analysis.
    // Each has its own first and count, so a pairing may hold a different number of sentences on
    // each side.
    frmCompare::fillSide(lstGold, c.previous, p.previousFirst, p.previousCount);
    frmCompare::fillSide(lstParser, c.next, p.nextFirst, p.nextCount);
}

void frmGoldScore::lstSentences_DblClick(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const ComparisonRow &r = m_model->rowAt(row);
    const ComparedText &t = *m_texts[size_t(r.text)];
    // Null once the scored window has been closed; the double click then does nothing.
    frmEditor1 *editor = m_editor;
    if (m_corpus) {
        // In a folder's score the text need not be open yet. Opening may fail, so the slot is
        // looked up afterwards and checked before gEditors is indexed; slot 0 or below means not
        // found.
        OpenDocument(t.name);
        const qint16 slot = FindDocument(t.name);
        editor = slot > 0 && size_t(slot) < gEditors.size() ? gEditors[size_t(slot)].data() : nullptr;
    }
    if (!editor)
        return;
    // The line can be found only when the whole text is in the pane.
    SourceFiller::finishFilling(editor->RichTextBox1);
    const QTextBlock block = editor->RichTextBox1->document()->findBlockByNumber(int(t.lines[size_t(r.pairing)] - 1));
    if (block.isValid()) {
        QTextCursor cursor(block);
        // Selects the line from its start to its end, without the line break.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->RichTextBox1->setTextCursor(cursor);
        editor->RichTextBox1->centerCursor();
    }
    // The window is activated before its pane takes the focus, so that the keyboard goes to the
    // window in front.
    if (ui::Shell *shell = ui::shell())
        shell->activateChildWindow(editor);
    editor->RichTextBox1->setFocus();
}
