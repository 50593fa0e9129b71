/*
 * Serves the five-column list from a shared analyzer output, taking a line apart only when one of
 * its cells or its icon is asked for. setOutput swaps the output in and exposes a first batch of
 * rows; showMoreRows adds the rest, one event-loop turn at a time, until m_shown reaches
 * rowTotal(). data() reads through cell() and hasIcon(), which share a one-row cache that has to
 * be dropped when the output changes.
 */
#include "ResultModel.h"

#include "OutputReader.h"

#include <QColor>
#include <QTimer>

namespace {
// 1,048,576 rows: of 2,500,000 lines setOutput shows that many at once, and two later steps add
// 1,048,576 and 402,848.
constexpr int kRowsPerStep = 1 << 20;
}

ResultModel::ResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void ResultModel::setOutput(SharedOutput output)
{
    beginResetModel();
    m_output = std::move(output);
    m_changed.clear();
    // The cached views point into the output just replaced, so a hit on the old row number would
    // give stale text.
    m_cachedRow = -1;
    m_shown = std::min(rowTotal(), kRowsPerStep);
    // A timer still pending for the previous output holds the old number and gives up when it
    // fires.
    ++m_filling;
    endResetModel();
    if (m_shown < rowTotal())
        showMoreRows();
}

void ResultModel::showMoreRows()
{
    const quint64 filling = m_filling;
    QTimer::singleShot(0, this, [this, filling] {
        if (filling != m_filling || m_shown >= rowTotal())
            return; // another output came meanwhile
        const int more = std::min(rowTotal() - m_shown, kRowsPerStep);
        // Qt counts the last row in, hence the - 1.
        beginInsertRows(QModelIndex(), m_shown, m_shown + more - 1);
        m_shown += more;
        endInsertRows();
        if (m_shown < rowTotal())
            showMoreRows();
    });
}

int ResultModel::rowTotal() const
{
    return m_output ? int(m_output->rowLines.size()) : 0;
}

ResultModel::Row ResultModel::row(int r, bool *withIcon) const
{
    Row cells{};
    bool icon = false;
    // A row out of range leaves five null views and no icon.
    if (r >= 0 && r < rowTotal())
        AddResultLine(m_output->rowLine(r), cells, icon);
    if (withIcon)
        *withIcon = icon;
    return cells;
}

const ResultModel::Row &ResultModel::cachedRow(int r) const
{
    if (r != m_cachedRow) {
        m_cached = row(r, &m_cachedIcon);
        m_cachedRow = r;
    }
    return m_cached;
}

QString ResultModel::cell(int r, int column) const
{
    return cellView(r, column).toString();
}

QStringView ResultModel::cellView(int r, int column) const
{
    if (r < 0 || r >= rowTotal() || column < 0 || column >= kColumns)
        return QStringView();
    return cachedRow(r)[std::size_t(column)];
}

bool ResultModel::hasIcon(int r) const
{
    if (r < 0 || r >= rowTotal())
        return false;
    cachedRow(r);
    return m_cachedIcon;
}

void ResultModel::setSmallIcon(const QIcon &icon)
{
    m_smallIcon = icon;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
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
    if (role == Qt::DecorationRole && index.column() == 0 && !m_smallIcon.isNull() && hasIcon(index.row()))
        return m_smallIcon;
    if (role == Qt::BackgroundRole && isChanged(index.row()))
        return QColor(0xC8, 0xE8, 0xFF);
    return QVariant();
}

void ResultModel::setChangedRows(std::vector<bool> changed)
{
    m_changed = std::move(changed);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::BackgroundRole});
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString(QChar(u'A' + section));
    return QVariant();
}
