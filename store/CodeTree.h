#pragma once

#include <QList>
#include <QString>

namespace store {

class DbfTable;

// The code picker's tree of a code list: a row with an empty code starts a group heading at
// the top level; every other row is a code under the latest heading, labelled with its code, a
// blank and its text. Rows before the first heading stand at the top level as codes.
struct CodeTreeNode
{
    QString label;
    bool heading = false;
    QList<CodeTreeNode> children;
};

// Reads the list from its first row to its end (columns by position: code, then text); the
// list is left at its end.
QList<CodeTreeNode> FillCodeTree(DbfTable &list);

} // namespace store
