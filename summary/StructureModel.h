#pragma once

#include "Structure.h"

#include <QAbstractItemModel>

#include <vector>

namespace summary {

// The lines of the operator structure as the model of the window's tree: one column, a line's
// children the lines that name it as their parent, in the order of the lines. The links are kept
// in flat arrays beside the lines, so that a structure of a million lines is shown at once and a
// line's index, parent and children are found without a search. Read only.
class StructureModel : public QAbstractItemModel
{
public:
    explicit StructureModel(QObject *parent = nullptr);

    // The model over these lines (in tree order, each parent before its children); a reset.
    void setLines(QList<StructureLine> lines);
    const QList<StructureLine> &lines() const { return m_lines; }
    // The model emptied; its lines are the caller's to let go.
    QList<StructureLine> takeLines();

    // The index of the line at this position of lines(), and the position of an index's line.
    QModelIndex indexOfLine(int line) const;
    int lineOf(const QModelIndex &index) const;
    // The lines that have lines under them, in the order of the lines, and their depths in the
    // tree (the top lines 0).
    const std::vector<int> &branches() const { return m_branches; }
    const std::vector<quint8> &branchDepths() const { return m_branchDepth; }
    // The position of a line in branches(); -1 for a line without lines under it.
    int branchOf(int line) const;
    // The depth of the deepest line that has lines under it; -1 when no line has.
    int deepestBranch() const { return m_deepestBranch; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The node of an index: its line, or the top of the tree (one past the last line).
    int nodeOf(const QModelIndex &index) const;
    int childCount(int node) const { return m_first[std::size_t(node) + 1] - m_first[std::size_t(node)]; }

    QList<StructureLine> m_lines;
    std::vector<int> m_row;      // a line's row under its parent
    std::vector<int> m_first;    // where each node's children begin in m_children (one more at the end)
    std::vector<int> m_children; // the lines, grouped by their parents in the order of the nodes
    std::vector<int> m_branches;
    std::vector<quint8> m_branchDepth;
    int m_deepestBranch = -1;
};

} // namespace summary
