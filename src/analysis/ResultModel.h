// The rows of an editor window's result list: five text columns "A" to "E" and a flag for
// the cost-line icon. Cells live in one character buffer with offsets, so a million rows
// fill in about a second and take little more memory than their text.
#pragma once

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

    // Appending many rows: begin, append, end; views see one reset.
    void beginFill();
    void appendRow(const Row &cells, bool withIcon = false);
    void endFill();
    // Inside a fill: drops every row.
    void clearRows();
    // Rows are appended from views into text that may go away; a hint of the text to come
    // saves reallocations.
    void reserveText(qsizetype characters);

    QString cell(int row, int column) const;
    QStringView cellView(int row, int column) const;
    bool hasIcon(int row) const { return m_icon[std::size_t(row)]; }

    // The small icon shown before the first column of flagged rows.
    void setSmallIcon(const QIcon &icon);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString m_text;                 // every cell, one after the other
    std::vector<quint32> m_offsets; // where each cell ends in m_text, after a leading 0
    std::vector<bool> m_icon;
    QIcon m_smallIcon;
    bool m_filling = false;
};
