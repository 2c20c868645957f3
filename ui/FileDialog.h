#pragma once

#include <QFileDialog>

namespace ui {

// The file dialog of the program: Qt's own dialog with its list in Czech throughout (the type,
// size and date columns are Qt's English and short English dates otherwise) and with columns
// that fit their texts.
QFileDialog *makeFileDialog(QWidget *parent, const QString &title, const QString &directory,
                            const QString &filter, QFileDialog::AcceptMode mode);

} // namespace ui
