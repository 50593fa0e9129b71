// The three lists of the corpus window as table models over the counts: nothing is copied
// into them, each cell is made when a view asks for it, so that a list of half a million
// words or a million hits shows at once.
#pragma once

#include "Concordance.h"

#include <QAbstractTableModel>
#include <memory>

// Shows a chosen part of a frequency list: a view row is a place in m_shown, whose value is a row
// of the list. Sorting permutes m_shown, so a row picked in the view has to go through listRow()
// before it is used on the list.
class FrequencyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setList(std::shared_ptr<const CorpusWords> words, std::shared_ptr<const FrequencyList> list,
                 std::vector<quint32> shown, bool corpus);
    // The row of the frequency list shown at `row`.
    quint32 listRow(int row) const { return m_shown[std::size_t(row)]; }
    // In the order last sorted, which is the order on screen.
    const std::vector<quint32> &shown() const { return m_shown; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // Held along with the list because the list's rows are numbers into this pool.
    std::shared_ptr<const CorpusWords> m_words;
    std::shared_ptr<const FrequencyList> m_list;
    std::vector<quint32> m_shown;
    QStringList m_header;
    bool m_corpus = false;
};

class ConcordanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The order here is the column order of headerData() and data().
    enum Column { File, Sentence, Left, Key, Right };
    using QAbstractTableModel::QAbstractTableModel;
    void setHits(std::shared_ptr<const CorpusWords> words, std::vector<ConcordanceHit> hits, int context, bool corpus);
    void setContext(int context);
    const std::vector<ConcordanceHit> &hits() const { return m_hits; }
    // For a caller that sorts the hits in place and then calls hitsReordered(). A change in the
    // number of hits goes through setHits(), where the view learns of the new row count.
    std::vector<ConcordanceHit> &hits() { return m_hits; }
    void hitsReordered();
    int context() const { return m_context; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const CorpusWords> m_words;
    std::vector<ConcordanceHit> m_hits;
    // Handed to leftContext() and rightContext() when a cell is asked for.
    int m_context = 5;
    bool m_corpus = false;
};

// Owns its table by value and sorts the rows in it directly, so table() gives them in the order
// shown.
class CollocateModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(std::shared_ptr<const CorpusWords> words, std::shared_ptr<const FrequencyList> list, CollocateTable table);
    const CollocateTable &table() const { return m_table; }
    const std::shared_ptr<const FrequencyList> &list() const { return m_list; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    std::shared_ptr<const CorpusWords> m_words;
    std::shared_ptr<const FrequencyList> m_list;
    // Its rows name their words by index into the rows of m_list.
    CollocateTable m_table;
    QStringList m_header;
};
