// The sentence list of the comparison window: one row a sentence (or the sentences of both
// sides that cover one stretch of text), with where it is, whether it changed and its text.
#pragma once

#include "ComparedTexts.h"

#include <QAbstractTableModel>

class ComparisonListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Changed, Place, Text, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setTexts(const std::vector<std::shared_ptr<const ComparedText>> *texts, bool corpus, bool changedOnly);
    const ComparisonRow &rowAt(int row) const { return m_rows[size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<std::shared_ptr<const ComparedText>> *m_texts = nullptr;
    std::vector<ComparisonRow> m_rows;
    bool m_corpus = false;
};
