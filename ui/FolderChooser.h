#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// A folder chooser whose tree begins at one folder: only that folder and the folders below it
// can be chosen. A new folder can be made below the chosen one.
class FolderChooser : public QDialog
{
    Q_OBJECT

public:
    explicit FolderChooser(const QString &root, QWidget *parent = nullptr);
    QString selectedFolder() const;

private:
    void fillChildren(QTreeWidgetItem *item);
    void makeFolder();

    QTreeWidget *m_tree;
};

} // namespace ui
