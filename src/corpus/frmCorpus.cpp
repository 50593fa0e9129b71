/*
 * Shows the words of one editor window or of a whole folder as a frequency list, a concordance,
 * collocates and charts, each on its own tab. setWords takes in a corpus and calls recount, which
 * makes the list from the unit and filter controls; refreshShown then narrows it without counting
 * again. Hits from a search or from a row of the list meet in setHits, which sorts and shows them
 * and has recollocate count their neighbours. The long jobs go through inBackground, during which
 * the window may be closed or its controls changed, so the code works on local copies and checks
 * afterwards that the window still exists.
 */
#include "frmCorpus.h"

#include "CorpusCharts.h"
#include "CorpusFolder.h"
#include "CorpusModels.h"
#include "ListExport.h"
#include "analysis/AnalyzerCommand.h"
#include "analysis/ResultModel.h"
#include "common/BackgroundTask.h"
#include "documents/DocumentTable.h"
#include "documents/EditorWindows.h"
#include "documents/OpenSave.h"
#include "documents/PaneText.h"
#include "documents/SourceFiller.h"
#include "documents/TextControl.h"
#include "documents/frmEditor1.h"
#include "settings/Globals.h"
#include "ui/ChildDialog.h"
#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/Shell.h"
#include "ui/StatusProgress.h"
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("頻度表・用例");

void tell(const QString &text, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::MsgBox(text, ui::Buttons::OK, icon, kCaption);
}

// A setting that gives no count is passed on as 0.
int solutions()
{
    return solutionCount(Globals::settings().gAnsNum).value_or(0);
}

QTableView *makeList(QWidget *parent)
{
    auto *list = new QTableView(parent);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->verticalHeader()->setVisible(false);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row height comes from the font the list has now. Whoever gives the list another
    // font later has to set the height again, as is done for lstHits.
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(list->font()).height() + 4);
    return list;
}

QLabel *label(const QString &text)
{
    return new QLabel(text);
}

// The query that finds every occurrence of a word of the result list with the list's unit.
QString wordName(const CorpusWords &words, const FrequencyList &list, const FrequencyRow &row)
{
    // 見る with the part of speech 動詞 gives 見る（動詞）; a list without a part of speech column gives the
    // bare word.
    const QStringView pos = list.posText(words, row);
    return list.wordText(words, row).toString() + (pos.isEmpty() ? QString() : QStringLiteral("（") + pos.toString() + QStringLiteral("）"));
}

} // namespace

frmCorpus::frmCorpus()
{
    // Closing deletes the object, so after anything that lets events run the members may be gone.
    // This is why the methods below hold a QPointer to the window or test what inBackground
    // returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    auto *client = new QWidget;
    client->setFont(ui::proportionalGothic(9));
    auto *layout = new QVBoxLayout(client);

    lblTotals = new QLabel;
    lblTotals->setWordWrap(true);
    lblTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *top = new QHBoxLayout;
    top->addWidget(lblTotals, 1);
    top->addWidget(label(QStringLiteral("保存の文字コード")));
    cboEncoding = new QComboBox;
    cboEncoding->addItems({QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8（BOM付き）")});
    top->addWidget(cboEncoding);
    cmdFolder = new QPushButton(QStringLiteral("フォルダを集計..."));
    top->addWidget(cmdFolder);
    layout->addLayout(top);

    tabPages = new QTabWidget;
    layout->addWidget(tabPages, 1);

    // 頻度表
    auto *frequency = new QWidget;
    auto *fl = new QVBoxLayout(frequency);
    auto *controls = new QHBoxLayout;
    cboUnit = new QComboBox;
    // The entries stand in the order of UnitField, because chosenUnit casts the index to it. Index
    // 1, the base form, is the one chosen at the start.
    cboUnit->addItems({QStringLiteral("表層形"), QStringLiteral("基本形"), QStringLiteral("読み"), QStringLiteral("品詞")});
    cboUnit->setCurrentIndex(1);
    chkWithPos = new QCheckBox(QStringLiteral("品詞ごと"));
    chkWithPos->setChecked(true);
    cboDepth = new QComboBox;
    // Entry 0 stands for all levels and entry d for depth d, so the index serves as posDepth
    // without conversion. setWords adds the depths the corpus has.
    cboDepth->addItem(QStringLiteral("すべて"));
    txtFilter = new QLineEdit;
    txtFilter->setPlaceholderText(QStringLiteral("含む文字列"));
    spnMinCount = new QSpinBox;
    spnMinCount->setRange(1, 1 << 30);
    // The place in cmdSave is the number cmdSave_Click gets: 0 for the frequency list, 1 for the
    // concordance, 2 for the collocates.
    cmdSave[0] = new QPushButton(QStringLiteral("保存..."));
    controls->addWidget(label(QStringLiteral("単位")));
    controls->addWidget(cboUnit);
    controls->addWidget(chkWithPos);
    controls->addWidget(label(QStringLiteral("品詞の階層")));
    controls->addWidget(cboDepth);
    controls->addWidget(txtFilter, 1);
    controls->addWidget(label(QStringLiteral("最小頻度")));
    controls->addWidget(spnMinCount);
    controls->addWidget(cmdSave[0]);
    fl->addLayout(controls);
    auto *split = new QSplitter(Qt::Horizontal);
    treePos = new QTreeWidget;
    treePos->setColumnCount(2);
    treePos->setHeaderLabels({QStringLiteral("数える品詞"), QStringLiteral("形態素")});
    // The names take what the counts leave, however deep the tree is opened.
    treePos->header()->setStretchLastSection(false);
    // Both sections are sized by the header itself, so widths set by hand would have no effect
    // here.
    treePos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    treePos->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lstFrequency = makeList(frequency);
    m_frequency = new FrequencyModel(lstFrequency);
    lstFrequency->setModel(m_frequency);
    lstFrequency->setSortingEnabled(true);
    lstFrequency->sortByColumn(0, Qt::AscendingOrder);
    lstFrequency->horizontalHeader()->setStretchLastSection(true);
    lstFrequency->setContextMenuPolicy(Qt::CustomContextMenu);
    split->addWidget(treePos);
    split->addWidget(lstFrequency);
    split->setStretchFactor(1, 3);
    split->setSizes({260, 700});
    fl->addWidget(split, 1);
    tabPages->addTab(frequency, QStringLiteral("頻度表"));

    // 用例
    auto *concordance = new QWidget;
    auto *cl = new QVBoxLayout(concordance);
    auto *query = new QHBoxLayout;
    txtQuery = new QLineEdit;
    txtQuery->setPlaceholderText(QStringLiteral("[品詞=名詞] [基本形=する]　（前方一致は 見*）"));
    cmdSearch = new QPushButton(QStringLiteral("検索"));
    spnContext = new QSpinBox;
    spnContext->setRange(1, 50);
    spnContext->setValue(8);
    cboSort = new QComboBox;
    // The order is that of HitSort: setHits and cboSort_Click cast the index to it, so an entry
    // added or moved here needs the same change there.
    cboSort->addItems({QStringLiteral("出現順"), QStringLiteral("キー"), QStringLiteral("左1"), QStringLiteral("左2"),
                       QStringLiteral("左3"), QStringLiteral("右1"), QStringLiteral("右2"), QStringLiteral("右3")});
    cmdSave[1] = new QPushButton(QStringLiteral("保存..."));
    query->addWidget(label(QStringLiteral("検索")));
    query->addWidget(txtQuery, 1);
    query->addWidget(cmdSearch);
    query->addWidget(label(QStringLiteral("文脈の語数")));
    query->addWidget(spnContext);
    query->addWidget(label(QStringLiteral("並べ替え")));
    query->addWidget(cboSort);
    query->addWidget(cmdSave[1]);
    cl->addLayout(query);
    lblHits = new QLabel;
    cl->addWidget(lblHits);
    lstHits = makeList(concordance);
    lstHits->setFont(ui::monospaceGothic(10));
    // makeList took the height from the font of that moment; the larger monospace font needs its
    // own.
    lstHits->verticalHeader()->setDefaultSectionSize(QFontMetrics(lstHits->font()).height() + 4);
    lstHits->setTextElideMode(Qt::ElideNone);
    m_concordance = new ConcordanceModel(lstHits);
    lstHits->setModel(m_concordance);
    cl->addWidget(lstHits, 1);
    tabPages->addTab(concordance, QStringLiteral("用例"));

    // 共起語
    auto *collocates = new QWidget;
    auto *kl = new QVBoxLayout(collocates);
    auto *span = new QHBoxLayout;
    spnSpan = new QSpinBox;
    spnSpan->setRange(1, 20);
    spnSpan->setValue(5);
    cmdSave[2] = new QPushButton(QStringLiteral("保存..."));
    lblCollocates = new QLabel;
    lblCollocates->setWordWrap(true);
    span->addWidget(label(QStringLiteral("用例の左右の語数")));
    span->addWidget(spnSpan);
    span->addWidget(lblCollocates, 1);
    span->addWidget(cmdSave[2]);
    kl->addLayout(span);
    lstCollocates = makeList(collocates);
    m_collocates = new CollocateModel(lstCollocates);
    lstCollocates->setModel(m_collocates);
    lstCollocates->setSortingEnabled(true);
    // Section -1 leaves every heading without a sort arrow, so the rows stand in the order of the
    // table until a heading is clicked.
    lstCollocates->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    lstCollocates->horizontalHeader()->setStretchLastSection(true);
    kl->addWidget(lstCollocates, 1);
    tabPages->addTab(collocates, QStringLiteral("共起語"));

    // 図
    charts = new CorpusCharts;
    tabPages->addTab(charts, QStringLiteral("図"));

    setWidget(client);
    resize(1000, 660);

    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(cmdSave[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); });
    // activated comes from the user's choice and not from changes made by code, so refilling
    // cboDepth in setWords starts no count. Index 3 is the part of speech itself, where the check
    // box has no meaning; it is disabled but keeps its state for the other units.
    connect(cboUnit, qOverload<int>(&QComboBox::activated), this, [this] {
        chkWithPos->setEnabled(cboUnit->currentIndex() != 3);
        recount();
    });
    connect(chkWithPos, &QCheckBox::clicked, this, [this] { recount(); });
    connect(cboDepth, qOverload<int>(&QComboBox::activated), this, [this] { recount(); });
    connect(txtFilter, &QLineEdit::textChanged, this, [this] { refreshShown(); });
    connect(spnMinCount, qOverload<int>(&QSpinBox::valueChanged), this, [this] { refreshShown(); });
    connect(treePos, &QTreeWidget::itemChanged, this, [this] {
        // A click changes the item and those above and below it: count once they all have.
        if (!m_busy)
            QTimer::singleShot(0, this, [this] { recount(); });
    });
    connect(lstFrequency, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { showHitsOfRow(i.row()); });
    connect(lstFrequency, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = lstFrequency->indexAt(at);
        if (!index.isValid())
            return;
        // popup returns at once, so the menu can't live on the stack: it deletes itself when it
        // closes. The action keeps a copy of the row number, which showHitsOfRow checks against
        // the list as it is by then.
        auto *menu = new QMenu(lstFrequency);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const int row = index.row();
        connect(menu->addAction(QStringLiteral("用例を表示")), &QAction::triggered, this, [this, row] { showHitsOfRow(row); });
        menu->popup(lstFrequency->viewport()->mapToGlobal(at));
    });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(txtQuery, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    connect(spnContext, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) { m_concordance->setContext(n); });
    connect(cboSort, qOverload<int>(&QComboBox::activated), this, [this] { cboSort_Click(); });
    connect(lstHits, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { lstHits_DblClick(i.row()); });
    connect(spnSpan, qOverload<int>(&QSpinBox::valueChanged), this, [this] { recollocate(); });
}

frmCorpus *frmCorpus::openForWords(std::shared_ptr<CorpusWords> words, const QString &caption, bool corpus,
                                   frmEditor1 *editor)
{
    auto *w = new frmCorpus;
    w->setWords(std::move(words), caption, corpus, editor);
    ui::showChildWindow(w);
    return w;
}

// Counts the results of one editor window and opens the given page. A row of 0 or more, together
// with the concordance page, also shows the hits of the word on that result line; a negative row
// opens the page without hits. Returns null when the editor has no results.
frmCorpus *frmCorpus::openForEditor(frmEditor1 *editor, Page page, int row)
{
    const SharedOutput output = editor->ListItems->output();
    if (!output || output->rowLines.empty()) {
        tell(QStringLiteral("この窓にはまだ解析結果がありません。ﾊﾟｰｻﾞｰ実行の後で使ってください。"));
        return nullptr;
    }
    auto words = std::make_shared<CorpusWords>();
    const QString name = editor->windowTitle();
    const int n = solutions();
    // Events run while the words are gathered, so the editor can be closed before the job ends;
    // the raw pointer would not show that.
    const QPointer<frmEditor1> source = editor;
    runInBackground([&] { words->addOutput(name, *output, n); });
    if (!source)
        return nullptr; // the editor window closed meanwhile
    const QPointer<frmCorpus> w = openForWords(std::move(words), kCaption + QStringLiteral(" - ") + name, false, editor);
    if (!w || !source)
        return nullptr; // closed while it counted
    w->tabPages->setCurrentIndex(page);
    if (page == ConcordancePage && row >= 0) {
        WordFields word;
        // A new window counts by base form and part of speech with nothing left out, so the row
        // found is that of the word's lemma. kNone stands for both ways to fail: a line that holds
        // no word, and a word that is in no row.
        const quint32 listRow = wordOfLine(output->rowLine(row), word) ? w->list().rowOfWord(w->words(), word) : WordPool::kNone;
        if (listRow != WordPool::kNone) {
            w->setHits(rowHits(w->list(), listRow), wordName(w->words(), w->list(), w->list().rows[listRow]));
        } else {
            // A cost line or a word of a later solution: nothing of it is counted.
            w->setHits({}, editor->ListItems->cell(row, 0));
            tell(QStringLiteral("この行は数える語ではありません（コスト行、または最良でない解の語）。"), ui::Icon::Information);
        }
    }
    return w;
}

// Puts another corpus into the window, for a new window as well as for a folder counted in an open
// one. The old hits hold token numbers of the old words, so the concordance is emptied when the
// words change. recount comes last because it reads the depth box and the tree filled here.
void frmCorpus::setWords(std::shared_ptr<CorpusWords> words, const QString &caption, bool corpus, frmEditor1 *editor)
{
    m_words = std::move(words);
    m_corpus = corpus;
    m_editor = editor;
    setWindowTitle(caption);
    // Each text and check mark set on a tree item raises itemChanged. While m_busy is set that
    // handler does nothing; without it the filling would queue a count for every change.
    m_busy = true;
    cboDepth->clear();
    cboDepth->addItem(QStringLiteral("すべて"));
    for (int d = 1; d <= m_words->maxPosDepth(); ++d)
        cboDepth->addItem(QString::number(d));
    fillPosTree();
    m_busy = false;
    m_concordance->setHits(m_words, {}, spnContext->value(), m_corpus);
    // With a single editor window each hit has the same source, so the file column is shown for a
    // folder alone.
    lstHits->setColumnHidden(ConcordanceModel::File, !m_corpus);
    m_hitsName.clear();
    lblHits->setText(QStringLiteral("検索するか、頻度表の語を右クリックして「用例を表示」を選んでください。"));
    recount();
}

// Walks the levels of each part of speech from the top down and makes an item for each level not
// met before. Items are found by their full path, so 名詞-一般 and 名詞-数 share the item 名詞. With 30 and
// 20 morphemes of these two, 名詞 shows 50.
void frmCorpus::fillPosTree()
{
    treePos->clear();
    // The parts of speech of the analysis, as a tree by their levels, in the order of their names.
    std::vector<quint32> order(m_words->partsOfSpeech.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    // Compares the texts by their UTF-16 code units, not by the rules of a language. A text that
    // begins another comes first, so 名詞 stands before 名詞-一般.
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        return m_words->pool.text(m_words->partsOfSpeech[a]).compare(m_words->pool.text(m_words->partsOfSpeech[b])) < 0;
    });
    // The morphemes of each part of speech, and of each level with all below it.
    std::vector<qint64> tokens(m_words->pool.size(), 0);
    // t.pos is a pool id, not an index into partsOfSpeech, which is why the tally has a slot for
    // each text in the pool.
    for (const CorpusToken &t : m_words->tokens)
        ++tokens[t.pos];
    QHash<QString, QTreeWidgetItem *> items;
    QHash<QTreeWidgetItem *, qint64> counts;
    for (quint32 i : order) {
        const std::vector<quint32> &levels = m_words->posLevels[i];
        QTreeWidgetItem *parent = nullptr;
        for (quint32 level : levels) {
            const QString path = m_words->pool.text(level).toString();
            // A reference to the hash's own slot: a path not seen before gives a null pointer
            // there, and the item made below is stored through it. It must not be used after
            // another insertion into items, which may move the slots.
            QTreeWidgetItem *&item = items[path];
            if (!item) {
                item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treePos);
                // The item shows the last part of the path alone. The whole path goes into the
                // user data, where chosenFilter reads it.
                item->setText(0, path.section(u'-', -1));
                item->setData(0, Qt::UserRole, path);
                // With the automatic third state, a check mark set on an item passes to those
                // below it, and an item with mixed children becomes partly checked. chosenFilter
                // relies on both.
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
                item->setCheckState(0, Qt::Checked);
                item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            }
            // The count of the whole part of speech is added at every level on its path, so an
            // item holds the sum of what is below it plus its own.
            counts[item] += tokens[m_words->partsOfSpeech[i]];
            parent = item;
        }
    }
    // Written after the loop, as a sum is complete only when all parts of speech have been walked.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        it.key()->setText(1, QLocale::c().toString(it.value()));
}

// Collects the paths of the unchecked parts of speech from the top down. With 記号 unchecked the
// filter gets 記号 and the walk stops there. With just 記号-句点 unchecked, 記号 is partly checked, so the
// walk goes on below it and the filter gets 記号-句点. With everything checked the filter is empty.
PosFilter frmCorpus::chosenFilter() const
{
    PosFilter filter;
    // The highest unchecked items: what is below them goes with them.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (item->checkState(0) == Qt::Unchecked) {
            filter.excluded << item->data(0, Qt::UserRole).toString();
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < treePos->topLevelItemCount(); ++i)
        walk(treePos->topLevelItem(i));
    return filter;
}

// withPos is cleared for Pos, though the check box may still be checked. The lists made from this
// unit can therefore be asked for their part of speech column by withPos alone, as refreshShown
// and recollocate do when they set the widths.
CountUnit frmCorpus::chosenUnit() const
{
    CountUnit unit;
    unit.field = UnitField(cboUnit->currentIndex());
    unit.withPos = chkWithPos->isChecked() && unit.field != UnitField::Pos;
    unit.posDepth = cboDepth->currentIndex();
    return unit;
}

// Counts the words again with the unit and filter now chosen, then brings the totals, lists and
// charts up to date. Counts don't overlap: a call that comes while one runs sets m_recountAgain,
// and the running call counts once more before it shows anything.
void frmCorpus::recount()
{
    if (!m_words)
        return;
    if (m_busy) {
        m_recountAgain = true;
        return;
    }
    m_busy = true;
    do {
        // Cleared before the controls are read. A change made during the count then sets it again
        // and is not lost; clearing it after the count would drop that change.
        m_recountAgain = false;
        const CountUnit unit = chosenUnit();
        const PosFilter filter = chosenFilter();
        std::shared_ptr<FrequencyList> list;
        {
            ui::ProgressScope progress(QStringLiteral("頻度を数えています…"));
            progress.setDone(-1);
            // The local pointer keeps these words alive for the job even if the window closes or
            // takes other words meanwhile. The job writes to the local list, and m_list is
            // replaced once the window is known to exist.
            const std::shared_ptr<const CorpusWords> words = m_words;
            if (!inBackground([&] { list = std::make_shared<FrequencyList>(countUnits(*words, unit, filter)); }))
                return;
        }
        m_list = std::move(list);
    } while (m_recountAgain);
    // From here on a call to recount does a count of its own again instead of leaving a flag for
    // the loop above.
    m_busy = false;
    showTotals();
    refreshShown();
    // The window may be gone when setCounts returns, and recollocate uses its members, so the
    // pointer is tested in between.
    const QPointer<frmCorpus> self = this;
    charts->setCounts(m_words, m_list);
    if (self)
        recollocate();
}

// Applies the text filter and the least count to the list already made, so typing in the filter
// box needs no new count. Does nothing before the first count has finished.
void frmCorpus::refreshShown()
{
    if (!m_list)
        return;
    std::vector<quint32> shown = shownRows(*m_words, *m_list, txtFilter->text(), spnMinCount->value());
    m_frequency->setList(m_words, m_list, std::move(shown), m_corpus);
    const QHeaderView *header = lstFrequency->horizontalHeader();
    // shownRows gives the rows in rank order, so a sort the user chose on a later column has to be
    // applied to the new rows again.
    if (header->sortIndicatorSection() > 0)
        m_frequency->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    // The rank, the unit (and its part of speech), then the numbers.
    int column = 0;
    lstFrequency->setColumnWidth(column++, 50);
    lstFrequency->setColumnWidth(column++, 150);
    // The part of speech column exists for some units alone. With it the count is column 3,
    // without it column 2; the running number keeps the widths on the right columns either way.
    if (m_list->unit.withPos)
        lstFrequency->setColumnWidth(column++, 200);
    lstFrequency->setColumnWidth(column++, 70);
    lstFrequency->setColumnWidth(column++, 100);
}

// The first number takes in the morphemes the filter left out, the second does not: with 1000
// morphemes of which 150 are left out, the line shows 1000 and 850.
void frmCorpus::showTotals()
{
    QString line = QStringLiteral("形態素: %1（数えた %2）　異なり: %3　文: %4")
                       .arg(m_list->morphemes)
                       .arg(m_list->counted)
                       .arg(m_list->rows.size())
                       .arg(m_list->sentences);
    if (m_corpus)
        line += QStringLiteral("　ファイル: %1").arg(m_list->files);
    lblTotals->setText(line);
}

// Every way of showing hits ends here: a search, a row of the frequency list, or a line of an
// editor's results. It takes its own copy of the hits, sorts it as chosen, fills the table, and
// then has the collocates and the charts follow. The name is what the labels and charts call these
// hits.
void frmCorpus::setHits(std::vector<ConcordanceHit> hits, const QString &name)
{
    m_hitsName = name;
    const HitSort by = HitSort(cboSort->currentIndex());
    const std::shared_ptr<const CorpusWords> words = m_words;
    // The hits are taken to come in corpus order, so that choice needs no job.
    if (by != HitSort::Corpus && !inBackground([&] { sortHits(*words, hits, by); }))
        return;
    // Read before the hits are moved into the model, which leaves this vector without a dependable
    // size.
    const std::size_t count = hits.size();
    m_concordance->setHits(m_words, std::move(hits), spnContext->value(), m_corpus);
    lblHits->setText(QStringLiteral("%1: %2 件").arg(name).arg(count));
    tabPages->setCurrentIndex(ConcordancePage); // laid out, so that the columns share its width
    lstHits->resizeColumnToContents(ConcordanceModel::File);
    lstHits->setColumnWidth(ConcordanceModel::Sentence, 50);
    // 200 pixels are kept back for the other columns and the rest is halved: a view 1000 wide
    // gives the left context 400. At 500 the half would be 150, so the minimum of 200 applies.
    const int side = std::max(200, (lstHits->viewport()->width() - 200) / 2);
    lstHits->setColumnWidth(ConcordanceModel::Left, side);
    lstHits->resizeColumnToContents(ConcordanceModel::Key);
    lstHits->setColumnWidth(ConcordanceModel::Key, std::max(lstHits->columnWidth(ConcordanceModel::Key), 80));
    lstHits->horizontalHeader()->setStretchLastSection(true);
    // The keys in view: the left context's column ends at the key.
    if (count > 0)
        lstHits->scrollTo(m_concordance->index(0, ConcordanceModel::Key));
    // recollocate waits for a job, so the window can close before the charts are given their hits.
    const QPointer<frmCorpus> self = this;
    recollocate();
    if (self)
        charts->setHits(m_concordance->hits(), name);
}

// Takes a row of the table as it is now sorted and filtered, and turns it into an index into the
// rows of the list. The range is tested because the number may come from a menu opened before the
// table changed.
void frmCorpus::showHitsOfRow(int row)
{
    if (!m_list || row < 0 || row >= m_frequency->rowCount())
        return;
    const quint32 listRow = m_frequency->listRow(row);
    std::vector<ConcordanceHit> hits;
    const std::shared_ptr<const FrequencyList> list = m_list;
    if (!inBackground([&] { hits = rowHits(*list, listRow); }))
        return;
    setHits(std::move(hits), wordName(*m_words, *m_list, m_list->rows[listRow]));
}

void frmCorpus::cmdSearch_Click()
{
    ConcordanceQuery query;
    QString error;
    // A query that can't be parsed is reported and the hits shown before stay as they are.
    if (!parseQuery(txtQuery->text(), query, &error)) {
        tell(error);
        return;
    }
    std::vector<ConcordanceHit> hits;
    {
        ui::ProgressScope progress(QStringLiteral("用例を探しています…"));
        progress.setDone(-1);
        const std::shared_ptr<const CorpusWords> words = m_words;
        if (!inBackground([&] { hits = findHits(*words, query); }))
            return;
    }
    setHits(std::move(hits), txtQuery->text().trimmed());
}

// Sorts a copy, so that the table can go on drawing from the model's own hits while the job runs.
// The sorted hits are swapped in afterwards, and hitsReordered tells the model about it.
void frmCorpus::cboSort_Click()
{
    std::vector<ConcordanceHit> hits = m_concordance->hits();
    const HitSort by = HitSort(cboSort->currentIndex());
    const std::shared_ptr<const CorpusWords> words = m_words;
    if (!inBackground([&] { sortHits(*words, hits, by); }))
        return;
    if (hits.size() != m_concordance->hits().size())
        return; // other hits came meanwhile
    m_concordance->hits().swap(hits);
    m_concordance->hitsReordered();
}

// Counts the words around the hits now shown, within the chosen span on either side, and ranks
// them against the current list. It runs after a new count, after new hits and when the span
// changes, since the result depends on all three.
void frmCorpus::recollocate()
{
    if (!m_list)
        return;
    const std::vector<ConcordanceHit> hits = m_concordance->hits();
    CollocateTable table;
    const int span = spnSpan->value();
    const std::shared_ptr<const CorpusWords> words = m_words;
    const std::shared_ptr<const FrequencyList> list = m_list;
    // Without hits no job is started: the empty table clears the list and the label says how to
    // fill it.
    if (!hits.empty() && !inBackground([&] { table = findCollocates(*words, *list, hits, span); }))
        return;
    if (list != m_list)
        return; // counted again meanwhile: that count makes its own
    lblCollocates->setText(hits.empty() ? QStringLiteral("用例を表示すると、その前後の語がここに並びます。")
                                        : QStringLiteral("%1 の前後 %2 語（%3 語）: %4 種類")
                                              .arg(m_hitsName)
                                              .arg(span)
                                              .arg(table.windowTokens)
                                              .arg(table.rows.size()));
    // The table is moved away here, so the label above had to take its numbers first.
    m_collocates->setTable(m_words, m_list, std::move(table));
    // The new rows come in the table's own order, so the arrow of an earlier sort is taken off.
    lstCollocates->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    int column = 0;
    lstCollocates->setColumnWidth(column++, 150);
    if (m_list->unit.withPos)
        lstCollocates->setColumnWidth(column++, 200);
    for (int i = 0; i < 4; ++i)
        lstCollocates->setColumnWidth(column++, 90);
}

void frmCorpus::lstHits_DblClick(int row)
{
    const std::vector<ConcordanceHit> &hits = m_concordance->hits();
    if (row < 0 || std::size_t(row) >= hits.size())
        return;
    goToSentence(m_words->sentenceOf(hits[std::size_t(row)].token));
}

// Selects a sentence in the text it came from. For a folder the file is opened by the path kept
// with the corpus; otherwise the editor the words were taken from is used, and a message is shown
// if it has been closed.
void frmCorpus::goToSentence(quint32 sentence)
{
    const CorpusSentence &s = m_words->sentences[sentence];
    frmEditor1 *editor = m_editor;
    if (m_corpus) {
        const QString path = m_words->files[s.file].name;
        OpenDocument(path);
        editor = editorOf(FindDocument(path));
    }
    if (!editor) {
        tell(QStringLiteral("元の窓は閉じられています。"));
        return;
    }
    // The positions of a sentence count through the whole text, so the pane must be filled to its
    // end before its text is read.
    SourceFiller::finishFilling(editor->RichTextBox1);
    // The pane's own characters, a no-break space included, as the analyzer was given them.
    const QString text = documentText(*editor->RichTextBox1->document());
    // The span is a start and an end, while select takes a start and a length: 120 and 145 select
    // 25 characters from 120.
    const auto span = textSpanOfPositions(text, s.start, s.length);
    textcontrol::select(editor->RichTextBox1, int(span.first), int(span.second - span.first));
    editor->RichTextBox1->ensureCursorVisible();
    if (ui::Shell *shell = ui::shell())
        shell->activateChildWindow(editor);
    editor->RichTextBox1->setFocus();
}

// Saves one list as text. The path is asked for first, then the contents are copied, made into
// lines in one job and written in a second one. If the window closes during the first job, nothing
// is written.
void frmCorpus::cmdSave_Click(int index)
{
    if (!m_list)
        return;
    ui::Shell *shell = ui::shell();
    ui::FileDialog alone;
    ui::FileDialog &dialog = shell ? shell->commonDialog() : alone;
    static const QStringList names{QStringLiteral("頻度表"), QStringLiteral("用例"), QStringLiteral("共起語")};
    dialog.DialogTitle = names[index] + QStringLiteral("の保存");
    dialog.Filter = QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ (*.*)|*.*|");
    dialog.FileName = names[index] + QStringLiteral(".txt");
    if (!dialog.ShowSave())
        return;
    const QString path = dialog.FileName;
    QString text;
    // What the lists hold now: the window may change them or close meanwhile.
    const std::shared_ptr<const CorpusWords> words = m_words;
    const std::shared_ptr<const FrequencyList> list = m_list;
    const bool corpus = m_corpus;
    // Just the list being saved is copied; the others stay empty. The frequency rows are taken as
    // shown, in the table's order and after its filters.
    const std::vector<quint32> shown = index == 0 ? m_frequency->shown() : std::vector<quint32>();
    const std::vector<ConcordanceHit> hits = index == 1 ? m_concordance->hits() : std::vector<ConcordanceHit>();
    const int context = m_concordance->context();
    const std::vector<Collocate> collocates = index == 2 ? m_collocates->table().rows : std::vector<Collocate>();
    // The collocates hold row numbers of the list they were counted with, so that list is taken
    // from their model and not from m_list, which may be newer. It is tested for null in the job.
    const std::shared_ptr<const FrequencyList> collocateList = m_collocates->list();
    if (!inBackground([&] {
            std::vector<QStringList> rows;
            QStringList header;
            if (index == 0) {
                header = frequencyHeader(*list, corpus);
                rows.reserve(shown.size());
                for (quint32 r : shown)
                    rows.push_back(frequencyFields(*words, *list, list->rows[r], corpus));
            } else if (index == 1) {
                header = concordanceHeader(corpus);
                for (const ConcordanceHit &h : hits)
                    rows.push_back(concordanceFields(*words, h, context, corpus));
            } else if (collocateList) {
                header = collocateHeader(*collocateList);
                for (const Collocate &c : collocates)
                    rows.push_back(collocateFields(*words, *collocateList, c));
            }
            text = delimitedText(header, rows);
        }))
        return;
    QString error;
    bool written = false;
    const ExportEncoding encoding = cboEncoding->currentIndex() == 1 ? ExportEncoding::Utf8WithBom : ExportEncoding::ShiftJis;
    if (!inBackground([&] { written = writeDelimitedText(path, text, encoding, &error); }))
        return;
    // UTF-8 is suggested when Shift-JIS was chosen and the message names it, which points to a
    // character it lacks. Other failures, such as a folder that can't be written to, would not be
    // cured by another encoding.
    if (!written)
        tell(path + QStringLiteral(" に保存できません。\r\n") + error +
             (encoding == ExportEncoding::ShiftJis && error.contains(QStringLiteral("Shift-JIS")) ? QStringLiteral("\r\nUTF-8（BOM付き）なら保存できます。") : QString()));
}

// Runs the job and returns false if the window was deleted meanwhile. The caller must then return
// without touching a member. The pointer is a local, because after the job this itself may be
// invalid.
bool frmCorpus::inBackground(const std::function<void()> &job)
{
    const QPointer<frmCorpus> self = this;
    runInBackground(job);
    return !self.isNull();
}

// If the analysis gives no words, the window keeps what it shows. Otherwise the folder replaces
// it, with no editor to go back to, since goToSentence opens the files by their paths.
void frmCorpus::cmdFolder_Click()
{
    std::shared_ptr<CorpusWords> words;
    QString folder;
    if (!analyseFolder(words, folder))
        return;
    setWords(std::move(words), kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(folder), true, nullptr);
}
