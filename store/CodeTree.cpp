/*
 * Builds a two-level tree from a flat code list in one pass, in the order of the rows.
 */
#include "CodeTree.h"

#include "DbfTable.h"

namespace store {

QList<CodeTreeNode> FillCodeTree(DbfTable &list)
{
    QList<CodeTreeNode> top;
    // An index, not a pointer: appending to top may move its nodes in memory.
    int heading = -1;
    for (list.first(); !list.eof(); list.next()) {
        const QString code = list.value(0).left(10);
        const QString text = list.value(1);
        if (!code.trimmed().isEmpty()) {
            CodeTreeNode node{code + u' ' + text, false, {}};
            if (heading >= 0)
                top[heading].children.append(node);
            else
                top.append(node);
        } else {
            top.append(CodeTreeNode{text, true, {}});
            heading = int(top.size()) - 1;
        }
    }
    return top;
}

} // namespace store
