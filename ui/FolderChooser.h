#pragma once

#include <QFileDialog>

namespace ui {

// The folder chooser of the backup and the export: it opens in a given folder and lets the user
// go to any other, with the program directory, the home folder and the mounted media in its side
// bar and a path that can be typed. A new folder can be made in the folder shown.
class FolderChooser : public QFileDialog
{
    Q_OBJECT

public:
    explicit FolderChooser(const QString &start, QWidget *parent = nullptr);
    QString selectedFolder() const;
};

} // namespace ui
