#include "FolderChooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
}

FolderChooser::FolderChooser(const QString &root, QWidget *parent)
    : QDialog(parent)
    , m_tree(new QTreeWidget(this))
{
    m_tree->setHeaderHidden(true);
    // Long names are scrolled to, not cut.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *top = new QTreeWidgetItem(m_tree, {QDir::toNativeSeparators(QDir::cleanPath(root))});
    top->setData(0, kPathRole, QDir::cleanPath(root));
    top->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    fillChildren(top);
    top->setExpanded(true);
    m_tree->setCurrentItem(top);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        for (int i = 0; i < item->childCount(); ++i)
            fillChildren(item->child(i));
    });
    for (int i = 0; i < top->childCount(); ++i)
        fillChildren(top->child(i));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *make = buttons->addButton(QStringLiteral("Nová složka"), QDialogButtonBox::ActionRole);
    connect(make, &QPushButton::clicked, this, &FolderChooser::makeFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    resize(420, 460);
}

void FolderChooser::fillChildren(QTreeWidgetItem *item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const QDir dir(item->data(0, kPathRole).toString());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *child = new QTreeWidgetItem(item, {name});
        child->setData(0, kPathRole, dir.filePath(name));
        child->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    }
}

void FolderChooser::makeFolder()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Nová složka"), QStringLiteral("Název složky :"),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    if (!ok || name.isEmpty() || name.contains(u'/'))
        return;
    QDir dir(item->data(0, kPathRole).toString());
    if (!dir.mkdir(name))
        return;
    auto *child = new QTreeWidgetItem(item, {name});
    child->setData(0, kPathRole, dir.filePath(name));
    child->setData(0, kFilledRole, true);
    child->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    item->setExpanded(true);
    m_tree->setCurrentItem(child);
}

QString FolderChooser::selectedFolder() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->data(0, kPathRole).toString() : QString();
}

} // namespace ui
