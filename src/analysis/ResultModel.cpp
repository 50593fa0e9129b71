#include "ResultModel.h"

ResultModel::ResultModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_offsets.push_back(0);
}

void ResultModel::beginFill()
{
    beginResetModel();
    m_filling = true;
}

void ResultModel::appendRow(const Row &cells, bool withIcon)
{
    const int row = int(m_icon.size());
    if (!m_filling)
        beginInsertRows(QModelIndex(), row, row);
    for (const QStringView &c : cells) {
        m_text.append(c);
        m_offsets.push_back(quint32(m_text.size()));
    }
    m_icon.push_back(withIcon);
    if (!m_filling)
        endInsertRows();
}

void ResultModel::endFill()
{
    m_filling = false;
    endResetModel();
}

void ResultModel::clearRows()
{
    m_text.clear();
    m_text.squeeze();
    m_offsets.assign(1, 0);
    m_icon.clear();
}

void ResultModel::reserveText(qsizetype characters)
{
    m_text.reserve(characters);
}

QString ResultModel::cell(int row, int column) const
{
    return cellView(row, column).toString();
}

QStringView ResultModel::cellView(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return QStringView();
    const std::size_t i = std::size_t(row) * kColumns + std::size_t(column);
    return QStringView(m_text).mid(qsizetype(m_offsets[i]), qsizetype(m_offsets[i + 1] - m_offsets[i]));
}

void ResultModel::setSmallIcon(const QIcon &icon)
{
    m_smallIcon = icon;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_icon.size());
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::DecorationRole && index.column() == 0 && hasIcon(index.row()) && !m_smallIcon.isNull())
        return m_smallIcon;
    return QVariant();
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString(QChar(u'A' + section));
    return QVariant();
}
