/*
 * Shows the pairings as a flat table. setTexts builds the row list once; data() follows a row to
 * its text and pairing and makes the cell's string on demand, so the strings are not stored.
 */
#include "ComparisonListModel.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>

void ComparisonListModel::setTexts(const std::vector<std::shared_ptr<const ComparedText>> *texts, bool corpus,
                                   bool changedOnly)
{
    beginResetModel();
    // Only the pointer is kept: the caller's vector has to outlive its use here and must not
    // change without another setTexts, since the rows are indexes into it. Null gives an empty
    // list.
    m_texts = texts;
    m_corpus = corpus;
    m_rows = texts ? comparisonRows(*texts, changedOnly) : std::vector<ComparisonRow>();
    endResetModel();
}

int ComparisonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ComparisonListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ComparisonListModel::data(const QModelIndex &index, int role) const
{
    // Also keeps m_texts from being followed while it is null, as there are no rows then.
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const ComparisonRow &r = m_rows[size_t(index.row())];
    const ComparedText &t = *(*m_texts)[size_t(r.text)];
    const SentencePairing &p = t.comparison.pairings[size_t(r.pairing)];
    // Decided before the column is looked at, so a changed row is coloured across its whole width.
    if (role == Qt::BackgroundRole && p.changed)
        return QBrush(QColor(0xFF, 0xE0, 0xE0));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Changed:
        return p.changed ? QStringLiteral("変更") : QString();
    case Place: {
        const QString line = QString::number(t.lines[size_t(r.pairing)]);
        // A corpus row names the file without its folder, as in "a.txt : 12行"; otherwise the line
        // alone is enough.
        return m_corpus ? QFileInfo(t.name).fileName() + QStringLiteral(" : ") + line + QStringLiteral("行")
                        : line + QStringLiteral("行");
    }
    case Text:
        // The text both sides cover; a sentence only one side has is its text there.
        return p.nextCount ? t.comparison.sentenceText(t.comparison.next, p.nextFirst, p.nextCount)
                           : t.comparison.sentenceText(t.comparison.previous, p.previousFirst, p.previousCount);
    default:
        return {};
    }
}

QVariant ComparisonListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Changed: return QStringLiteral("変更");
    case Place: return QStringLiteral("場所");
    case Text: return QStringLiteral("文");
    default: return {};
    }
}
