// The corpus window: an analysed text (an editor window's) or a folder of texts read as a
// linguist reads it. At the top the totals and the folder button; then four pages: 頻度表
// (the unit, the part-of-speech tree, a substring and a least count; the list sortable by
// each column), 用例 (a query or a word of the list, its hits with their context, the keys in
// one column, sortable by the key and its neighbours; a double click shows the sentence),
// 共起語 (the words around the hits with their scores) and 図 (the pictures of the counts).
// Each list is saved as delimited text in the chosen encoding. A child window of the main
// window; the counts are made on a thread of their own while the window stays live.
#pragma once

#include "Concordance.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class frmEditor1;
class FrequencyModel;
class ConcordanceModel;
class CollocateModel;
class CorpusCharts;

class frmCorpus : public QMdiSubWindow {
    Q_OBJECT
public:
    enum Page { FrequencyPage, ConcordancePage, CollocatePage, ChartPage };

    // Opens a window over the editor's analysis on `page`; with a row of its result list on
    // the concordance page, the hits of that row's word. Null, with the user told why, when
    // the window holds no analysis.
    static frmCorpus *openForEditor(frmEditor1 *editor, Page page, int row = -1);
    // A window over `words`, as the folder button and the tests make one.
    static frmCorpus *openForWords(std::shared_ptr<CorpusWords> words, const QString &caption, bool corpus,
                                   frmEditor1 *editor = nullptr);

    QLabel *lblTotals = nullptr;
    QComboBox *cboEncoding = nullptr; // 0 Shift-JIS, 1 UTF-8 with a byte-order mark
    QPushButton *cmdFolder = nullptr;
    QTabWidget *tabPages = nullptr;
    // 頻度表
    QComboBox *cboUnit = nullptr;  // 表層形, 基本形, 読み, 品詞
    QCheckBox *chkWithPos = nullptr;
    QComboBox *cboDepth = nullptr; // すべて, 1, 2, ...
    QLineEdit *txtFilter = nullptr;
    QSpinBox *spnMinCount = nullptr;
    QTreeWidget *treePos = nullptr;
    QTableView *lstFrequency = nullptr;
    // 用例
    QLineEdit *txtQuery = nullptr;
    QPushButton *cmdSearch = nullptr;
    QSpinBox *spnContext = nullptr;
    QComboBox *cboSort = nullptr; // 出現順, キー, 左1..左3, 右1..右3
    QLabel *lblHits = nullptr;
    QTableView *lstHits = nullptr;
    // 共起語
    QSpinBox *spnSpan = nullptr;
    QLabel *lblCollocates = nullptr;
    QTableView *lstCollocates = nullptr;
    // 保存..., one a list: 0 頻度表, 1 用例, 2 共起語
    std::array<QPushButton *, 3> cmdSave{};
    CorpusCharts *charts = nullptr;

    void cmdFolder_Click();
    void cmdSave_Click(int index);
    void cmdSearch_Click();
    void cboSort_Click();
    void lstHits_DblClick(int row);
    // The hits of the frequency list's row shown at `row`, on the concordance page.
    void showHitsOfRow(int row);
    // Counts again after the unit, the filter or the tree changed.
    void recount();
    void refreshShown();
    void recollocate();

    const CorpusWords &words() const { return *m_words; }
    const FrequencyList &list() const { return *m_list; }
    FrequencyModel *frequencyModel() const { return m_frequency; }
    ConcordanceModel *concordanceModel() const { return m_concordance; }
    CollocateModel *collocateModel() const { return m_collocates; }
    // What the hits are of, as the concordance page's label names it.
    QString hitsName() const { return m_hitsName; }

private:
    frmCorpus();
    void setWords(std::shared_ptr<CorpusWords> words, const QString &caption, bool corpus, frmEditor1 *editor);
    void fillPosTree();
    void setHits(std::vector<ConcordanceHit> hits, const QString &name);
    CountUnit chosenUnit() const;
    PosFilter chosenFilter() const;
    void showTotals();
    void goToSentence(quint32 sentence);
    // Runs `job` on a thread beside the window, which stays live; false when the window was
    // closed meanwhile. The job must use copies of what it needs, never the window's members.
    bool inBackground(const std::function<void()> &job);

    std::shared_ptr<CorpusWords> m_words;
    std::shared_ptr<const FrequencyList> m_list;
    FrequencyModel *m_frequency = nullptr;
    ConcordanceModel *m_concordance = nullptr;
    CollocateModel *m_collocates = nullptr;
    QPointer<frmEditor1> m_editor; // the window whose analysis this is, for a window
    bool m_corpus = false;         // a folder's files
    bool m_busy = false;           // counting: the controls' changes wait
    bool m_recountAgain = false;
    QString m_hitsName;
};
