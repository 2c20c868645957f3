#pragma once

#include <QFileDialog>

namespace ui {

// The file dialog of the program: Qt's own dialog with its list in Czech throughout (the type,
// size and date columns are Qt's English and short English dates otherwise) and with columns
// that fit their texts.
QFileDialog *makeFileDialog(QWidget *parent, const QString &title, const QString &directory,
                            const QString &filter, QFileDialog::AcceptMode mode);

// What every file and folder dialog of the program has, once it is Qt's own dialog (not the
// desktop's): the Czech columns, the side bar of sidePlaces() and its size.
void prepareFileDialog(QFileDialog *dialog);

// The side bar of the dialogs, the places that exist in this order: the program directory, the
// home folder, each folder in which this user's removable media are mounted (the folders in
// /media/<user>, /run/media/<user> and /mnt) and the whole computer.
QList<QUrl> sidePlaces();
QList<QUrl> sidePlaces(const QString &programDir, const QString &home, const QStringList &mediaRoots);
// The folders in which the system mounts this user's removable media.
QStringList mediaRoots();

} // namespace ui
