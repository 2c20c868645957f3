// The structure's lines as the model of the window's tree: the links found from the lines'
// parents, read as a tree by Qt's own model checker, and the lines that can be opened.

#include "summary/StructureModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using summary::StructureLine;
using summary::StructureModel;

namespace {

struct Case
{
    const char *name;
    QList<StructureLine> lines;
    // Of each line, the line it shows under (-1 at the top) and its depth in the tree.
    QList<int> shownUnder;
    QList<int> depth;
};

QList<Case> cases()
{
    return {
        {"no lines", {}, {}, {}},
        {"the operator alone", {{0, -1, "A/1"}}, {-1}, {0}},
        {"an operator, two establishments, devices and a fuel",
         {{0, -1, "A/1"}, {1, 0, "A/8 a"}, {2, 1, "B/29 1"}, {3, 2, "C/52"}, {2, 1, "B/29 2"}, {1, 0, "A/8 b"},
          {2, 5, "B/29 3"}},
         {-1, 0, 1, 2, 1, 0, 5},
         {0, 1, 2, 3, 2, 1, 2}},
        // Lines that no build gives: a second top line, and parents that do not come before
        // their line, which show at the top so that the tree cannot go round.
        {"lines at the top and parents out of place",
         {{0, -1, "A/1"}, {1, 0, "A/8"}, {3, -1, "C/52 lost"}, {1, 4, "after"}, {1, 4, "itself"}, {2, 99, "far"},
          {2, 1, "B/29"}},
         {-1, 0, -1, -1, -1, -1, 1},
         {0, 1, 0, 0, 0, 0, 2}},
    };
}

TEST(StructureModel, EveryLineShowsUnderItsParentInTheOrderOfTheLines)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        StructureModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setLines(c.lines);
        EXPECT_EQ(resets.size(), 1);
        ASSERT_EQ(model.lines().size(), c.lines.size());

        // Walking the model gives every line once, each after the one it shows under, with
        // its text; lines without lines under them are never opened.
        QList<int> under(c.lines.size(), -2), depth(c.lines.size(), -1), order;
        const std::function<void(const QModelIndex &, int, int)> walk = [&](const QModelIndex &parent, int up, int d) {
            EXPECT_EQ(model.hasChildren(parent), model.rowCount(parent) > 0);
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                const int line = model.lineOf(index);
                ASSERT_GE(line, 0);
                ASSERT_LT(line, c.lines.size());
                EXPECT_EQ(index, model.indexOfLine(line));
                EXPECT_EQ(model.parent(index), parent);
                EXPECT_EQ(index.data().toString(), c.lines.at(line).text);
                EXPECT_EQ(bool(model.flags(index) & Qt::ItemNeverHasChildren), model.rowCount(index) == 0);
                EXPECT_FALSE(model.flags(index) & Qt::ItemIsEditable);
                under[line] = up;
                depth[line] = d;
                order.append(line);
                walk(index, line, d + 1);
            }
        };
        walk(QModelIndex(), -1, 0);
        EXPECT_EQ(under, c.shownUnder);
        EXPECT_EQ(depth, c.depth);
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.size(), c.lines.size());
        EXPECT_TRUE(std::adjacent_find(sorted.cbegin(), sorted.cend()) == sorted.cend());

        // The lines that can be opened, in their order, with their depths.
        std::vector<int> branches;
        std::vector<quint8> depths;
        int deepest = -1;
        for (int line = 0; line < c.lines.size(); ++line) {
            const bool branch = model.rowCount(model.indexOfLine(line)) > 0;
            EXPECT_EQ(model.branchOf(line), branch ? int(branches.size()) : -1);
            if (branch) {
                branches.push_back(line);
                depths.push_back(quint8(c.depth.at(line)));
                deepest = std::max(deepest, c.depth.at(line));
            }
        }
        EXPECT_EQ(model.branches(), branches);
        EXPECT_EQ(model.branchDepths(), depths);
        EXPECT_EQ(model.deepestBranch(), deepest);
        EXPECT_FALSE(model.indexOfLine(int(c.lines.size())).isValid());
        EXPECT_EQ(model.lineOf(QModelIndex()), -1);
    }
}

TEST(StructureModel, TakingTheLinesEmptiesTheModel)
{
    StructureModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<StructureLine> lines = cases().at(2).lines;
    model.setLines(lines);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const QList<StructureLine> taken = model.takeLines();
    EXPECT_EQ(resets.size(), 1);
    ASSERT_EQ(taken.size(), lines.size());
    EXPECT_EQ(taken.at(3).text, QStringLiteral("C/52"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.lines().isEmpty());
    EXPECT_TRUE(model.branches().empty());
    EXPECT_EQ(model.deepestBranch(), -1);
    model.setLines(taken);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.rowCount(model.indexOfLine(0)), 2);
}

} // namespace
