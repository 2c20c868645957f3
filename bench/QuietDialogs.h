#pragma once

// The dialog seam of the benchmarks: nothing is shown, every window is answered at once (no
// file, no folder, no printing, messages with OK). A benchmark overrides what it answers.

#include "ui/Dialogs.h"

#include <QDialog>

namespace bench {

class QuietDialogs : public ui::DialogBackend
{
public:
    ui::MsgResult message(QWidget *, const QString &, ui::MsgIcon, ui::MsgButtons) override
    {
        return ui::MsgResult::Ok;
    }
    void beep() override {}
    QString openFile(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    bool print(QWidget *, QPrinter *) override { return false; }
    void preview(QWidget *, QPrinter *, const std::function<void(QPrinter *)> &) override {}
    int exec(QDialog *) override { return QDialog::Rejected; }
};

} // namespace bench
