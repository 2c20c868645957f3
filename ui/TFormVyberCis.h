#pragma once

#include <QDialog>

#include <optional>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace store {
class DbfTable;
}

namespace ui {

class DBGrid;

// The code picker "Vyber": a code list as a tree of group headings and codes. It holds one
// result, SelectedText: the label of the chosen code, or empty text when a heading was chosen.
// It is created in grid mode, in which a grid of a code list takes the tree's place; the sheets
// switch it to tree mode for their use and back afterwards.
class TFormVyberCis : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVyberCis(QWidget *parent = nullptr);

    void setTreeMode(bool tree);
    bool treeMode() const { return m_treeMode; }
    // The table the grid mode shows; showing the picker in grid mode moves it to its first row.
    void setGridTable(store::DbfTable *table);

    // Refills the tree from the code list.
    void FillCodeTree(store::DbfTable &list);
    // Expands the node at this position (counted from 0 over all nodes in depth-first order)
    // with all below it; false when the tree has no such node.
    bool expandNode(int position);

    // One use from a screen: fills the tree from the list (unless refill is false), places the
    // picker under the calling field (as wide as the calling screen; above the field where the
    // room below is less and there is more above), expands the node (-1: none) and shows it
    // modally. Returns SelectedText on OK, nothing on cancel or when the node to expand is
    // missing (which is reported).
    struct Use
    {
        store::DbfTable *list = nullptr;
        bool refill = true;
        const QWidget *field = nullptr; // none: where it stands
        int height = 300;
        int expand = -1;
    };
    std::optional<QString> pick(QWidget *caller, const Use &use);

    QString SelectedText;

    QTreeWidget *TreeView1;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void BitBtn1Click();
    void TreeView1DblClick(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStackedWidget *m_stack;
    QWidget *m_gridPage;
    bool m_treeMode = false;
};

} // namespace ui
