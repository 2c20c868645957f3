/*
 * Lets the user pick a code in a modal dialog, either from a grid of a table's records or from a
 * tree of codes. The two views are pages of one stack, and setTreeMode() chooses between them.
 * pick() runs the whole exchange: it refills the tree if asked, places the window, opens a
 * requested branch, clears SelectedText and executes the dialog. The button handler sets
 * SelectedText in tree mode, and pick() returns it.
 */
#include "TFormVyberCis.h"

#include "DBGrid.h"
#include "Dialogs.h"
#include "WindowPlace.h"

#include "store/CodeTree.h"
#include "store/DbfTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {
constexpr int kHeadingRole = Qt::UserRole;

void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const QList<store::CodeTreeNode> &nodes)
{
    for (const store::CodeTreeNode &n : nodes) {
        // An item made with a parent or tree is attached to it and owned by it. Only the top level
        // has no parent; the recursion hands each new item down.
        auto *item = parent ? new QTreeWidgetItem(parent, {n.label}) : new QTreeWidgetItem(tree, {n.label});
        // BitBtn1Click() reads this mark to tell a heading from a code that can be chosen.
        item->setData(0, kHeadingRole, n.heading);
        addNodes(item, tree, n.children);
    }
}

// The node at a depth-first position, counting every node whether expanded or not.
QTreeWidgetItem *nodeAt(QTreeWidget *tree, int position)
{
    // The count runs on across the top-level nodes. With A holding A1 and A2, followed by B, the
    // positions are A 0, A1 1, A2 2 and B 3.
    int seen = 0;
    std::function<QTreeWidgetItem *(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *item) -> QTreeWidgetItem * {
        if (seen++ == position)
            return item;
        for (int i = 0; i < item->childCount(); ++i) {
            if (QTreeWidgetItem *found = visit(item->child(i)))
                return found;
        }
        return nullptr;
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem *found = visit(tree->topLevelItem(i)))
            return found;
    }
    return nullptr;
}

} // namespace

TFormVyberCis::TFormVyberCis(QWidget *parent)
    : QDialog(parent)
    , TreeView1(new QTreeWidget(this))
    , BitBtn1(new QPushButton(QStringLiteral("Vyber"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Storno"), this))
    , m_stack(new QStackedWidget(this))
    , m_gridPage(new QWidget(this))
{
    setObjectName(QStringLiteral("FormVyberCis"));
    setWindowTitle(QStringLiteral("Vyber"));
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setAccessibleName(QStringLiteral("Číselník"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setDefault(true);
    // setGridTable() adds its grid to this layout, so the page needs one from the start.
    new QVBoxLayout(m_gridPage);
    // The order fixes the page numbers setTreeMode() uses: the grid is 0, the tree 1.
    m_stack->addWidget(m_gridPage);
    m_stack->addWidget(TreeView1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormVyberCis::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TFormVyberCis::TreeView1DblClick);
    setTreeMode(false);
    resize(600, 300);
}

void TFormVyberCis::setTreeMode(bool tree)
{
    m_treeMode = tree;
    m_stack->setCurrentIndex(tree ? 1 : 0);
}

void TFormVyberCis::setGridTable(store::DbfTable *table)
{
    // Deleting the old grid also takes it out of the layout and drops its connection. Pointers to
    // it become invalid with each call.
    delete DBGrid1;
    DBGrid1 = new DBGrid(table, {{QStringLiteral("KOD"), QStringLiteral("Kód")}, {QStringLiteral("TEXT"), QStringLiteral("Text")}},
                         m_gridPage);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_gridPage->layout()->addWidget(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

void TFormVyberCis::FillCodeTree(store::DbfTable &list)
{
    TreeView1->clear();
    addNodes(nullptr, TreeView1, store::FillCodeTree(list));
}

// Opens the node at the position and everything beneath it; its ancestors are left as they are.
// Returns false when the tree has too few nodes.
bool TFormVyberCis::expandNode(int position)
{
    QTreeWidgetItem *item = nodeAt(TreeView1, position);
    if (!item)
        return false;
    std::function<void(QTreeWidgetItem *)> expand = [&](QTreeWidgetItem *i) {
        i->setExpanded(true);
        for (int c = 0; c < i->childCount(); ++c)
            expand(i->child(c));
    };
    expand(item);
    return true;
}

void TFormVyberCis::BitBtn1Click()
{
    if (!m_treeMode) {
        accept();
        return;
    }
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    // Confirming with no node selected counts as a cancel, so pick() returns no value.
    if (selected.isEmpty()) {
        reject();
        return;
    }
    QTreeWidgetItem *item = selected.first();
    // A heading is accepted too, but with an empty text, so the caller can tell it from a cancel.
    SelectedText = item->data(0, kHeadingRole).toBool() ? QString() : item->text(0);
    accept();
}

void TFormVyberCis::TreeView1DblClick(QTreeWidgetItem *)
{
    BitBtn1Click();
}

void TFormVyberCis::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // In grid mode each showing starts at the table's first record; in tree mode the table is not
    // moved.
    if (!m_treeMode && DBGrid1 && DBGrid1->tableModel()->table() && DBGrid1->tableModel()->table()->isOpen())
        DBGrid1->tableModel()->table()->first();
}

// No value means cancelled or unable to open the requested branch. An accepted grid choice returns
// an empty text, because SelectedText is filled only in tree mode.
std::optional<QString> TFormVyberCis::pick(QWidget *caller, const Use &use)
{
    if (use.refill && use.list)
        FillCodeTree(*use.list);
    if (use.field)
        placeUnder(this, use.field, caller ? caller : use.field, use.height);
    // Positions count from 0 and a negative one asks for no expansion. The message counts from 1,
    // so a missing position 4 is reported as item 5.
    if (use.expand >= 0 && !expandNode(use.expand)) {
        Dialogs::error(caller, QStringLiteral("Strom číselníku nemá položku č. %1, kterou má výběr rozbalit. "
                                              "Číselník je zřejmě neúplný.")
                                   .arg(use.expand + 1));
        return std::nullopt;
    }
    // A refilled tree has nothing selected; a kept one keeps the node chosen last time.
    SelectedText.clear();
    if (Dialogs::exec(this) != QDialog::Accepted)
        return std::nullopt;
    return SelectedText;
}

} // namespace ui
