/*
 * Turns the corpus counts into cells for table views. A set call swaps in shared data inside a
 * model reset; after that a view asks for sizes, headers and cells, and the text of a cell is made
 * from the word pool at that moment. The frequency table sorts a vector of row numbers and leaves
 * the shared list as it is, while the collocate table reorders rows it owns. Those two tell
 * columns apart by header text, the concordance by a fixed enum.
 */
#include "CorpusModels.h"

#include "ListExport.h"

#include <algorithm>

namespace {

// Columns that hold numbers stand at the right.
bool isNumberColumn(const QString &header)
{
    // The frequency and collocate tables know a column by its header text, so these strings have
    // to match what the header functions give; a header not listed here is aligned and, for
    // collocates, sorted as text.
    return header == u"順位" || header == u"頻度" || header == u"100万語あたり" || header == u"ファイル数" ||
           header == u"共起頻度" || header == u"全体の頻度" || header == u"MI" || header == u"対数尤度" || header == u"文";
}

} // namespace

// The header is made from the list and the corpus flag together, the same pair data() later hands
// to frequencyFields(), so that cells and headers line up. A null list leaves no header, hence no
// columns, and data() then answers with nothing.
void FrequencyModel::setList(std::shared_ptr<const CorpusWords> words, std::shared_ptr<const FrequencyList> list,
                             std::vector<quint32> shown, bool corpus)
{
    beginResetModel();
    m_words = std::move(words);
    m_list = std::move(list);
    m_shown = std::move(shown);
    m_corpus = corpus;
    m_header = m_list ? frequencyHeader(*m_list, corpus) : QStringList();
    endResetModel();
}

int FrequencyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int FrequencyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_header.size());
}

QVariant FrequencyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_list)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return isNumberColumn(m_header.value(index.column())) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    // Two steps: from the view's row to m_shown, then to the list's own row. With shown rows {4,
    // 0, 7}, view row 2 reads rows[7].
    const FrequencyRow &row = m_list->rows[m_shown[std::size_t(index.row())]];
    return frequencyFields(*m_words, *m_list, row, m_corpus).value(index.column());
}

QVariant FrequencyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header.value(section);
    return QVariant();
}

void FrequencyModel::sort(int column, Qt::SortOrder order)
{
    if (!m_list || column < 0 || column >= m_header.size())
        return; // no column: the order they came in
    const QString name = m_header.value(column);
    const CorpusWords &words = *m_words;
    const FrequencyList &list = *m_list;
    // Gives a copy of the row; the texts compared below are views into the pool, not into this
    // copy, so they outlive it.
    auto key = [&](quint32 i) { return list.rows[i]; };
    std::function<bool(quint32, quint32)> less;
    // Rank, count and count per million follow the order of the list itself, so the row numbers
    // alone decide.
    if (name == u"順位" || name == u"頻度" || name == u"100万語あたり")
        less = [&](quint32 a, quint32 b) { return a < b; }; // the list stands by rank
    else if (name == u"ファイル数")
        less = [&](quint32 a, quint32 b) { return key(a).files > key(b).files || (key(a).files == key(b).files && a < b); };
    else if (name == u"品詞")
        less = [&](quint32 a, quint32 b) {
            const int c = list.posText(words, key(a)).compare(list.posText(words, key(b)));
            return c < 0 || (c == 0 && a < b);
        };
    else
        less = [&](quint32 a, quint32 b) {
            const int c = list.wordText(words, key(a)).compare(list.wordText(words, key(b)));
            return c < 0 || (c == 0 && a < b);
        };
    // Counts read highest first when sorted down; texts read from the first.
    const bool reverse = order == Qt::DescendingOrder;
    // From here m_shown is permuted and the shared list stays by rank. The reverse order swaps the
    // arguments of less instead of negating it: a negated less would hold for equal elements,
    // which std::sort does not allow.
    emit layoutAboutToBeChanged();
    if (reverse)
        std::sort(m_shown.begin(), m_shown.end(), [&](quint32 a, quint32 b) { return less(b, a); });
    else
        std::sort(m_shown.begin(), m_shown.end(), less);
    emit layoutChanged();
}

void ConcordanceModel::setHits(std::shared_ptr<const CorpusWords> words, std::vector<ConcordanceHit> hits, int context,
                               bool corpus)
{
    beginResetModel();
    m_words = std::move(words);
    m_hits = std::move(hits);
    m_context = context;
    m_corpus = corpus;
    endResetModel();
}

void ConcordanceModel::setContext(int context)
{
    m_context = context;
    // No reset, since the hits stay the same and just the text of cells changes. With no hits the
    // lower right index would have row -1, so nothing is sent.
    if (!m_hits.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void ConcordanceModel::hitsReordered()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int ConcordanceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

int ConcordanceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ConcordanceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_words)
        return QVariant();
    const ConcordanceHit &hit = m_hits[std::size_t(index.row())];
    if (role == Qt::TextAlignmentRole) {
        // The left context ends at the key: the keys stand in one column.
        if (index.column() == Left || index.column() == Sentence)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == Key)
            return QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case File: {
        const CorpusFile &file = m_words->files[m_words->sentences[m_words->sentenceOf(hit.token)].file];
        // A path is cut to its last part, "texts/a/b.txt" to "b.txt"; a caption without a slash
        // stays whole.
        return file.name.section(u'/', -1);
    }
    case Sentence: {
        const quint32 s = m_words->sentenceOf(hit.token);
        // Counted from 1 within the file: sentence 12 of the corpus, in a file whose first
        // sentence is 10, shows as 3.
        return QString::number(s - m_words->files[m_words->sentences[s].file].firstSentence + 1);
    }
    case Left: return leftContext(*m_words, hit, m_context);
    case Key: return keyText(*m_words, hit);
    case Right: return rightContext(*m_words, hit, m_context);
    }
    return QVariant();
}

QVariant ConcordanceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // In the order of the Column enum, which data() switches on; columnCount() gives the same
    // five.
    static const QStringList header{QStringLiteral("ファイル"), QStringLiteral("文"), QStringLiteral("左文脈"),
                                    QStringLiteral("キー"), QStringLiteral("右文脈")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return header.value(section);
    return QVariant();
}

// The rows of the table hold indexes into the list's rows, so the two belong together, and the
// words must be those the list was counted from.
void CollocateModel::setTable(std::shared_ptr<const CorpusWords> words, std::shared_ptr<const FrequencyList> list,
                              CollocateTable table)
{
    beginResetModel();
    m_words = std::move(words);
    m_list = std::move(list);
    m_table = std::move(table);
    m_header = m_list ? collocateHeader(*m_list) : QStringList();
    endResetModel();
}

int CollocateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int CollocateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_header.size());
}

QVariant CollocateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_list)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return isNumberColumn(m_header.value(index.column())) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    return collocateFields(*m_words, *m_list, m_table.rows[std::size_t(index.row())]).value(index.column());
}

QVariant CollocateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header.value(section);
    return QVariant();
}

void CollocateModel::sort(int column, Qt::SortOrder order)
{
    if (!m_list || column < 0 || column >= m_header.size())
        return; // no column: by log-likelihood, as they were found
    const QString name = m_header.value(column);
    const CorpusWords &words = *m_words;
    const FrequencyList &list = *m_list;
    // Numbers highest first when sorted down, texts from the first when sorted up.
    auto value = [&](const Collocate &c) -> double {
        if (name == u"共起頻度")
            return double(c.together);
        if (name == u"全体の頻度")
            return double(c.total);
        if (name == u"MI")
            return c.mi;
        // Number columns not named above, such as 対数尤度, sort by log-likelihood.
        return c.ll;
    };
    const bool byText = name == u"品詞" || !isNumberColumn(name);
    emit layoutAboutToBeChanged();
    // Stable, so rows equal in this column keep the order of the sort before: sorting by word and
    // then by 品詞 leaves the words in order within a part of speech. Both directions use a strict
    // comparison, which keeps equal rows in place either way.
    std::stable_sort(m_table.rows.begin(), m_table.rows.end(), [&](const Collocate &a, const Collocate &b) {
        if (byText) {
            const FrequencyRow &x = list.rows[a.row], &y = list.rows[b.row];
            const int c = name == u"品詞" ? list.posText(words, x).compare(list.posText(words, y))
                                          : list.wordText(words, x).compare(list.wordText(words, y));
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return order == Qt::AscendingOrder ? value(a) < value(b) : value(a) > value(b);
    });
    emit layoutChanged();
}
