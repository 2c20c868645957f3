#include "FolderChooser.h"

#include "FileDialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace ui {

FolderChooser::FolderChooser(const QString &start, QWidget *parent)
    : QFileDialog(parent, QString(), start)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    prepareFileDialog(this);
    // Long names are scrolled to, not cut. (No column is hidden: Qt keeps the list's columns for
    // the user's next file dialog too.)
    if (auto *view = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        header->setStretchLastSection(true);
        // A folder made and named here is measured again once it has its name.
        if (auto *files = findChild<QFileSystemModel *>()) {
            connect(files, &QFileSystemModel::fileRenamed, header, [header] {
                QTimer::singleShot(0, header, [header] { header->resizeSections(QHeaderView::ResizeToContents); });
            });
        }
    }
}

QString FolderChooser::selectedFolder() const
{
    return selectedFiles().value(0);
}

} // namespace ui
