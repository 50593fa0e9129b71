// The rows of an editor window's result list: five text columns "A" to "E" and the cost-line
// icon. The model keeps no text of its own: each row is a line of the analyzer's output,
// which it shares with the raw view, and its cells are taken apart when they are asked for.
// Millions of rows thus cost four bytes each.
#pragma once

#include "AnalysisOutput.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringView>
#include <array>
#include <vector>

class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    using Row = std::array<QStringView, kColumns>;

    explicit ResultModel(QObject *parent = nullptr);

    // Shows the rows of an output, replacing those before; null shows none. Views are given
    // the rows a million at a time from the event loop, so that none of them lays out
    // millions of rows in one go; rowCount() counts those given so far, rowTotal() all.
    void setOutput(SharedOutput output);
    const SharedOutput &output() const { return m_output; }
    int rowTotal() const;

    // The cells of a row, as views into the output; `withIcon` tells a cost line.
    Row row(int row, bool *withIcon = nullptr) const;
    QString cell(int row, int column) const;
    QStringView cellView(int row, int column) const;
    bool hasIcon(int row) const;

    // Rows marked as changed by hand (one flag per row, none when empty), shown with a
    // coloured background; a new output clears them.
    void setChangedRows(std::vector<bool> changed);
    const std::vector<bool> &changedRows() const { return m_changed; }
    bool isChanged(int row) const { return row >= 0 && size_t(row) < m_changed.size() && m_changed[size_t(row)]; }

    // The small icon shown before the first column of cost lines.
    void setSmallIcon(const QIcon &icon);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Row &cachedRow(int row) const;
    void showMoreRows();

    SharedOutput m_output;
    std::vector<bool> m_changed;
    int m_shown = 0;      // rows the views have been given
    quint64 m_filling = 0; // which output the rows being given belong to
    QIcon m_smallIcon;
    // The row last taken apart: a view asks for its five cells and their roles one by one.
    mutable int m_cachedRow = -1;
    mutable Row m_cached{};
    mutable bool m_cachedIcon = false;
};
