/*
 * Serves a flat list of lines to Qt's item views as a one-column tree. setLines turns the parent
 * numbers into index arrays in a few linear passes, and the view's calls then read those arrays.
 * Nodes are numbered by line, with one extra node, equal to the line count, for the invisible top.
 * Each model index carries its line number as internal id, so an index from before a reset must
 * not be used after it.
 */
#include "StructureModel.h"

#include <algorithm>

namespace summary {

// Two zeros describe an empty tree: the top is node 0, and childCount(0) reads both entries.
StructureModel::StructureModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_first(2, 0)
{
}

void StructureModel::setLines(QList<StructureLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    const int count = int(m_lines.size());
    // A parent that does not come before its line (which a build never gives) puts the line at
    // the top, so that the links cannot go round.
    const auto parentNode = [&](int line) {
        const int parent = m_lines.at(line).parent;
        return parent >= 0 && parent < line ? parent : count;
    };
    m_first.assign(std::size_t(count) + 2, 0);
    for (int line = 0; line < count; ++line)
        ++m_first[std::size_t(parentNode(line)) + 1];
    for (std::size_t node = 1; node < m_first.size(); ++node)
        m_first[node] += m_first[node - 1];
    m_children.assign(std::size_t(count), 0);
    m_row.assign(std::size_t(count), 0);
    std::vector<int> placed(std::size_t(count) + 1, 0);
    std::vector<int> depth(std::size_t(count), 0);
    for (int line = 0; line < count; ++line) {
        const int node = parentNode(line);
        const int row = placed[std::size_t(node)]++;
        m_row[std::size_t(line)] = row;
        m_children[std::size_t(m_first[std::size_t(node)] + row)] = line;
        // The parent comes earlier, so its depth is already final.
        if (node < count)
            depth[std::size_t(line)] = depth[std::size_t(node)] + 1;
    }
    m_branches.clear();
    m_branchDepth.clear();
    m_deepestBranch = -1;
    for (int line = 0; line < count; ++line) {
        if (childCount(line) > 0) {
            // Capped at 255 to fit quint8; deeper branches share that value.
            const int d = std::min(depth[std::size_t(line)], 255);
            m_branches.push_back(line);
            m_branchDepth.push_back(quint8(d));
            m_deepestBranch = std::max(m_deepestBranch, d);
        }
    }
    endResetModel();
}

QList<StructureLine> StructureModel::takeLines()
{
    beginResetModel();
    QList<StructureLine> lines = std::move(m_lines);
    m_lines = {};
    m_row = {};
    // Not emptied like the others, since childCount still reads two entries for the top.
    m_first.assign(2, 0);
    m_children = {};
    m_branches = {};
    m_branchDepth = {};
    m_deepestBranch = -1;
    endResetModel();
    return lines;
}

int StructureModel::branchOf(int line) const
{
    // The binary search relies on setLines adding branches in ascending line order.
    const auto found = std::lower_bound(m_branches.cbegin(), m_branches.cend(), line);
    return found != m_branches.cend() && *found == line ? int(found - m_branches.cbegin()) : -1;
}

int StructureModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? int(index.internalId()) : int(m_lines.size());
}

QModelIndex StructureModel::indexOfLine(int line) const
{
    if (line < 0 || line >= m_lines.size())
        return QModelIndex();
    // The row must match the one index() gives, or Qt would treat the two indexes of a line as
    // different.
    return createIndex(m_row[std::size_t(line)], 0, quintptr(line));
}

int StructureModel::lineOf(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this ? int(index.internalId()) : -1;
}

QModelIndex StructureModel::index(int row, int column, const QModelIndex &parent) const
{
    const int node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= childCount(node))
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_children[std::size_t(m_first[std::size_t(node)] + row)]));
}

QModelIndex StructureModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    const int line = int(child.internalId());
    const int parent = m_lines.at(line).parent;
    // The same test as parentNode in setLines; if they differed, parent() and index() would
    // contradict each other.
    return parent >= 0 && parent < line ? indexOfLine(parent) : QModelIndex();
}

int StructureModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt's tree models expect.
    if (parent.column() > 0)
        return 0;
    return childCount(nodeOf(parent));
}

int StructureModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool StructureModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant StructureModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_lines.at(int(index.internalId())).text;
}

Qt::ItemFlags StructureModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A line without lines under it is never opened: the view need not look for its children.
    const Qt::ItemFlags leaf = childCount(int(index.internalId())) == 0 ? Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | leaf;
}

} // namespace summary
