/*
 * Shows how the analysis of a text differs between the previous and the current parser, for one
 * editor window or a whole folder. Both ways check the parser pair, work in a temporary folder and
 * end in setTexts, which is reached only when the run succeeded. setTexts keeps the texts in
 * m_texts and gives the list model a pointer to them; the model's rows are indexes into those
 * texts. Choosing a row, by the user or by the code, raises the selection signal that fills the
 * two morpheme lists below.
 */
#include "frmCompare.h"

#include "ComparisonListModel.h"
#include "CorpusComparison.h"
#include "FolderWork.h"
#include "ParserPair.h"
#include "analysis/AnalyzerCommand.h"
#include "common/BackgroundTask.h"
#include "common/ProcessRunner.h"
#include "common/TextFile.h"
#include "documents/PaneText.h"
#include "documents/SourceFiller.h"
#include "documents/frmEditor1.h"
#include "settings/Globals.h"
#include "ui/ChildDialog.h"
#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/Shell.h"
#include "ui/StatusProgress.h"
#include "ui/Titled.h"
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>

const QString frmCompare::kSegmentationSign = QStringLiteral("◆");
const QString frmCompare::kAttributeSign = QStringLiteral("◇");

namespace {

const QString kCaption = QStringLiteral("解析結果の比較");

ParserPair parserPair()
{
    const Settings &s = Globals::settings();
    return ParserPair(Globals::resolvePath(s.gEnginePath[2]), Globals::resolvePath(s.gEnginePath[0]));
}

// The solutions the analysis run asks for; the best is what is compared.
int solutions()
{
    // A setting that solutionCount gives no number for is passed on as 0.
    return solutionCount(Globals::settings().gAnsNum).value_or(0);
}

void tell(const QString &text, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::MsgBox(text, ui::Buttons::OK, icon, kCaption);
}

// Where the comparison's own input and outputs go: apart from both parsers' folders.
bool makeWorkFolder(QTemporaryDir &work)
{
    // The caller's QTemporaryDir removes the folder when it goes out of scope, so it has to
    // outlive the analysis and the reading of its outputs.
    const QString problem = workFolderProblem(work);
    if (!problem.isEmpty())
        tell(problem);
    return problem.isEmpty();
}

} // namespace

frmCompare::frmCompare()
{
    // Closing the window deletes it together with its texts, so a pointer from compareEditor must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    auto *client = new QWidget;
    client->setFont(ui::proportionalGothic(9));
    auto *layout = new QVBoxLayout(client);

    // The counts on a line of their own, wrapped where the window is narrow: never cut.
    lblCounts = new QLabel;
    lblCounts->setWordWrap(true);
    layout->addWidget(lblCounts);
    auto *top = new QHBoxLayout;
    chkChangedOnly = new QCheckBox(QStringLiteral("変更された文だけ表示"));
    chkChangedOnly->setChecked(true);
    cmdFolder = new QPushButton(QStringLiteral("フォルダを比較..."));
    top->addWidget(chkChangedOnly);
    top->addStretch(1);
    top->addWidget(cmdFolder);
    layout->addLayout(top);
    layout->addWidget(new QLabel(kSegmentationSign + QStringLiteral(" 区切りが違う形態素　") + kAttributeSign +
                                 QStringLiteral(" 品詞・読みなどが違う形態素")));

    lstSentences = new QTableView;
    m_model = new ComparisonListModel(lstSentences);
    // setModel creates the selection model that the last connect in this constructor uses, so it
    // has to come first.
    lstSentences->setModel(m_model);
    lstSentences->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSentences->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSentences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSentences->setShowGrid(false);
    lstSentences->setWordWrap(false);
    lstSentences->verticalHeader()->setVisible(false);
    // One fixed row height for the whole list, taken from the client's font: a font 12 pixels high
    // gives rows of 16.
    lstSentences->verticalHeader()->setDefaultSectionSize(QFontMetrics(client->font()).height() + 4);
    lstSentences->horizontalHeader()->setStretchLastSection(true);

    lstPrevious = new QListWidget;
    lstNext = new QListWidget;
    for (QListWidget *list : {lstPrevious, lstNext})
        list->setFont(ui::monospaceGothic(10));
    auto *sides = new QSplitter(Qt::Horizontal);
    sides->addWidget(ui::titled(QStringLiteral("以前のパーザー（Backup）"), lstPrevious));
    sides->addWidget(ui::titled(QStringLiteral("新しいパーザー（lib）"), lstNext));
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(lstSentences);
    split->addWidget(sides);
    // Extra height is shared one part to the sentence list and two parts to the morpheme lists.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    setWidget(client);
    resize(760, 520);

    // clicked is raised by the user's click and not by setChecked, so setting the box from code
    // does not rebuild the list.
    connect(chkChangedOnly, &QCheckBox::clicked, this, [this] { chkChangedOnly_Click(); });
    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    // Follows the current row, so the arrow keys and setCurrentIndex fill the lists just as a
    // mouse click does.
    connect(lstSentences->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { lstSentences_ItemClick(current.row()); });
}

frmCompare *frmCompare::compareEditor(frmEditor1 *editor)
{
    const ParserPair pair = parserPair();
    const QString problem = pair.problem();
    if (!problem.isEmpty()) {
        tell(problem);
        return nullptr;
    }
    SourceFiller::finishFilling(editor->RichTextBox1); // the whole text is compared
    // This one string is both written for the analyzer and handed to compareText, so the lines
    // found for the sentences belong to the text that was analysed.
    const QString text = fileTextFromRaw(editor->RichTextBox1->document()->toRawText());
    QTemporaryDir work;
    if (!makeWorkFolder(work))
        return nullptr;
    const QString input = QDir(work.path()).filePath(QStringLiteral("input.txt"));
    QString error;
    bool written = false;
    runInBackground([&] { written = writeEncodedText(input, {QStringView(text)}, &error); });
    if (!written) {
        tell(QStringLiteral("比較する文章を書き出せません。\r\n") + error);
        return nullptr;
    }
    PairOutcome run;
    {
        // The block ends the progress display before any message below is shown. Its cancel action
        // ends the running analysis, which then comes back as Cancelled.
        ui::ProgressScope progress(QStringLiteral("以前と新しいパーザーで解析しています…"), [] { CancelRun(); });
        run = pair.analyse(input, work.path(), solutions());
    }
    if (run.result == PairResult::Cancelled) {
        tell(QStringLiteral("比較を中止しました。"), ui::Icon::Information);
        return nullptr;
    }
    if (run.result == PairResult::Failed) {
        tell(run.message);
        return nullptr;
    }
    const QString name = editor->windowTitle();
    std::shared_ptr<ComparedText> compared;
    runInBackground([&] { compared = compareText(name, text, run.previous, run.next, solutions()); });
    ComparisonCounts counts;
    counts.add(compared->comparison);
    // The window is made only now, so a cancelled or failed comparison leaves no empty window
    // behind.
    auto *w = new frmCompare;
    w->setTexts({compared}, counts, kCaption + QStringLiteral(" - ") + name, false);
    ui::showChildWindow(w);
    return w;
}

void frmCompare::setTexts(std::vector<std::shared_ptr<const ComparedText>> texts, const ComparisonCounts &counts,
                          const QString &caption, bool corpus)
{
    // The model's rows point into m_texts by index, so whenever the texts are replaced the model's
    // setTexts must follow before a row is looked up.
    m_texts = std::move(texts);
    setWindowTitle(caption);
    // Each arg() fills the lowest marker left. The values are plain numbers, so none of them can
    // bring in a marker of its own.
    QString line = QStringLiteral("変更された文: %1 / %2　変更された形態素: 以前 %3 / 新 %4（新の形態素 %5）")
                       .arg(counts.changedSentences)
                       .arg(counts.sentences)
                       .arg(counts.changedPrevious)
                       .arg(counts.changedNext)
                       .arg(counts.morphemes);
    if (corpus)
        line = QStringLiteral("ファイル: %1　").arg(counts.texts) + line;
    lblCounts->setText(line);
    m_corpus = corpus;
    m_model->setTexts(&m_texts, corpus, chkChangedOnly->isChecked());
    // Sized after the model has its new rows, so that the widths fit them; the text column takes
    // the width that is left.
    lstSentences->resizeColumnToContents(ComparisonListModel::Changed);
    lstSentences->resizeColumnToContents(ComparisonListModel::Place);
    lstPrevious->clear();
    lstNext->clear();
    // Selecting the first row fills the lists through the signal, which is why they are cleared
    // before and not after. Without rows, as when nothing changed and the box is checked, they
    // stay empty.
    if (m_model->rowCount() > 0)
        lstSentences->setCurrentIndex(m_model->index(0, ComparisonListModel::Text));
}

void frmCompare::chkChangedOnly_Click()
{
    // Rebuilds the rows from the texts at hand without a new analysis. After a folder comparison
    // these are only the files with a change, so unchecking the box adds the unchanged sentences
    // of those files, not of the others.
    m_model->setTexts(&m_texts, m_corpus, chkChangedOnly->isChecked());
    lstPrevious->clear();
    lstNext->clear();
    if (m_model->rowCount() > 0)
        lstSentences->setCurrentIndex(m_model->index(0, ComparisonListModel::Text));
}

void frmCompare::fillSide(QListWidget *list, const ComparisonSide &side, qsizetype first, qsizetype count)
{
    list->clear();
    // The range is half open: first 4 and count 2 show sentences 4 and 5, and a count of 0 leaves
    // the list empty. A sentence with firstMorpheme 10 and 3 morphemes takes rows 10 to 12, and
    // the same row number indexes the marks and the lines of the output.
    for (qsizetype s = first; s < first + count; ++s) {
        const ComparedSentence &cs = side.sentences[size_t(s)];
        for (qsizetype i = 0; i < cs.morphemes; ++i) {
            const qsizetype row = cs.firstMorpheme + i;
            const MorphemeMark mark = side.marks[size_t(row)];
            // An unchanged morpheme gets a full-width space in place of a sign, so that the lines
            // stay aligned in the monospaced font.
            const QString sign = mark == MorphemeMark::Segmentation ? kSegmentationSign
                                 : mark == MorphemeMark::Attributes ? kAttributeSign
                                                                    : QStringLiteral("　");
            // Given the list as its parent, the item is appended to it and owned by it; clear()
            // deletes it.
            auto *item = new QListWidgetItem(sign + u' ' + side.output->rowLine(row).toString(), list);
            if (mark == MorphemeMark::Segmentation)
                item->setBackground(QColor(0xFF, 0xC8, 0xC8));
            else if (mark == MorphemeMark::Attributes)
                item->setBackground(QColor(0xFF, 0xF0, 0xA0));
        }
    }
}

void frmCompare::lstSentences_ItemClick(int row)
{
    // The row is -1 when the list has no current row, and rowAt does not check its argument.
    if (row < 0 || row >= m_model->rowCount()) {
        lstPrevious->clear();
        lstNext->clear();
        return;
    }
    const ComparisonRow &r = m_model->rowAt(row);
    const AnalysisComparison &c = m_texts[size_t(r.text)]->comparison;
    const SentencePairing &p = c.pairings[size_t(r.pairing)];
    // The two sides have ranges of their own, which may differ in length: where one parser sees
    // one sentence and the other two, the first list shows one and the second both.
    fillSide(lstPrevious, c.previous, p.previousFirst, p.previousCount);
    fillSide(lstNext, c.next, p.nextFirst, p.nextCount);
}

void frmCompare::cmdFolder_Click()
{
    const ParserPair pair = parserPair();
    const QString problem = pair.problem();
    if (!problem.isEmpty()) {
        tell(problem);
        return;
    }
    ui::Shell *shell = ui::shell();
    ui::FileDialog alone;
    ui::FileDialog &dialog = shell ? shell->commonDialog() : alone;
    dialog.DialogTitle = QStringLiteral("比較する文章のフォルダ");
    // The dialog may be the shell's shared one and still hold the filter and name of an earlier
    // use.
    dialog.Filter.clear();
    dialog.FileName.clear();
    if (!dialog.ShowFolder())
        return;
    const QString folder = dialog.FileName;
    const QStringList files = corpusFiles(folder);
    if (files.isEmpty()) {
        tell(folder + QStringLiteral(" に文章のファイル（.txt）がありません。"));
        return;
    }
    QTemporaryDir work;
    if (!makeWorkFolder(work))
        return;
    // The work is done in this handler, so `files`, `work` and `pair` can be captured by
    // reference.
    const CorpusOutcome outcome =
        withFolderProgress(QStringLiteral("フォルダの文章を比較しています…"), files.size(), [&](const auto &done, const auto &cancelled) {
            return compareCorpus(pair, files, work.path(), solutions(), done, cancelled);
        });
    // Both of these returns come before setTexts, so the window keeps the comparison it showed,
    // and the results of files already gone through are dropped.
    if (outcome.result == PairResult::Cancelled) {
        tell(QStringLiteral("フォルダの比較を中止しました。表示は前のままです。"), ui::Icon::Information);
        return;
    }
    if (outcome.result == PairResult::Failed) {
        tell(outcome.message);
        return;
    }
    // The counts cover all files compared, while the list receives only those with a changed
    // sentence.
    setTexts(std::move(outcome.changed), outcome.counts, kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(folder),
             true);
}
