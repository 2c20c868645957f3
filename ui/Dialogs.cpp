/*
 * Shows message boxes, file, folder and print dialogs through one replaceable backend. The static
 * Dialogs methods pass their arguments unchanged to whatever backend() returns, which is the Qt
 * implementation here unless setBackend() has installed another. That implementation creates its
 * own dialogs per call, runs them modally and turns the outcome into an answer, a path or a flag,
 * so the caller waits until the window closes. The installed pointer is shared by the whole
 * program and is read afresh on each call.
 */
#include "Dialogs.h"

#include "FileDialog.h"
#include "FolderChooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <memory>

namespace ui {

namespace {

// The real windows.
class WidgetBackend final : public DialogBackend
{
public:
    MsgResult message(QWidget *parent, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        QMessageBox box(parent);
        // There is no default branch: an icon value added to the enum needs a case here, or its
        // box has neither icon nor title.
        switch (icon) {
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(QStringLiteral("Chyba"));
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(QStringLiteral("Informace"));
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(QStringLiteral("Varování"));
            break;
        case MsgIcon::Confirmation:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(QStringLiteral("Potvrzení"));
            break;
        }
        box.setText(text);
        switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MsgButtons::YesNoDefaultNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            // Enter picks No through the default button, and Esc or closing the window gives No as
            // well.
            box.setEscapeButton(QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            // Must come before the texts are set: button() returns null for a standard button the
            // box does not yet have.
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            // The Czech desktop's words, whatever Qt's translation calls the third button.
            box.button(QMessageBox::Yes)->setText(QStringLiteral("Ano"));
            box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("Storno"));
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgResult::Ok;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        default:
            // Any other outcome becomes an answer the caller offered: No for both Yes/No sets, Ok
            // for a lone Ok, Cancel for the two sets that have it.
            return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgResult::No
                                                : (buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel);
        }
    }
    void beep() override { QApplication::beep(); }
    QString openFile(QWidget *parent, const QString &title, const QString &directory) override
    {
        return runFileDialog(makeFileDialog(parent, title, directory, QString(), QFileDialog::AcceptOpen));
    }
    QString saveFile(QWidget *parent, const QString &title, const QString &directory,
                     const QString &filter) override
    {
        return runFileDialog(makeFileDialog(parent, title, directory, filter, QFileDialog::AcceptSave));
    }
    // Takes ownership: the dialog is deleted on return, even though it may have a parent that
    // would otherwise keep it. The path is copied out before that, and value(0) gives an empty
    // string if nothing is selected.
    static QString runFileDialog(QFileDialog *dialog)
    {
        const std::unique_ptr<QFileDialog> owned(dialog);
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    }
    QString chooseFolder(QWidget *parent, const QString &title, const QString &directory) override
    {
        FolderChooser chooser(directory, parent);
        chooser.setWindowTitle(title);
        return chooser.exec() == QDialog::Accepted ? chooser.selectedFolder() : QString();
    }
    bool print(QWidget *parent, QPrinter *printer) override
    {
        // The dialog writes the user's choices into the caller's printer; true means go ahead, and
        // the printing itself is left to the caller.
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    void preview(QWidget *parent, QPrinter *printer, const std::function<void(QPrinter *)> &paint) override
    {
        QPrintPreviewDialog dialog(printer, parent);
        dialog.setObjectName(QStringLiteral("PrintPreview"));
        dialog.setWindowTitle(printer->docName());
        // Connected before exec(), as the pages are asked for while the dialog runs. Changing the
        // page setup in the preview asks again, so paint must be able to draw the whole job more
        // than once.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        // Large enough to read a landscape sheet where no window manager maximises it.
        if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // A 1920 by 1080 area gives a window of 1728 by 972.
            dialog.resize(area.size() * 9 / 10);
            // Uses the size just set, so it has to follow resize(). For that area at the origin,
            // (959, 539) minus (863, 485) puts the window at (96, 54), centred.
            dialog.move(area.center() - dialog.rect().center());
        }
        // The size and place above remain the window's normal geometry, used when it is not
        // maximised.
        dialog.setWindowState(Qt::WindowMaximized);
        dialog.exec();
    }
    int exec(QDialog *dialog) override { return dialog->exec(); }
};

// Holds no data and creates widgets only inside its calls, so it can exist before the QApplication
// does.
WidgetBackend g_widgets;
// Null stands for g_widgets.
DialogBackend *g_backend = nullptr;

} // namespace

// Never returns null, so the forwarding methods call through it unchecked.
DialogBackend *Dialogs::backend()
{
    return g_backend ? g_backend : &g_widgets;
}

// Only the pointer is kept, with no ownership: the backend must outlive its use here, and nullptr
// should be set before it is destroyed.
void Dialogs::setBackend(DialogBackend *backend)
{
    g_backend = backend;
}

// error() and information() come through here too and drop the result.
MsgResult Dialogs::message(QWidget *parent, const QString &text, MsgIcon icon, MsgButtons buttons)
{
    return backend()->message(parent, text, icon, buttons);
}

void Dialogs::beep()
{
    backend()->beep();
}

QString Dialogs::openFile(QWidget *parent, const QString &title, const QString &directory)
{
    return backend()->openFile(parent, title, directory);
}

QString Dialogs::saveFile(QWidget *parent, const QString &title, const QString &directory, const QString &filter)
{
    return backend()->saveFile(parent, title, directory, filter);
}

QString Dialogs::chooseFolder(QWidget *parent, const QString &title, const QString &directory)
{
    return backend()->chooseFolder(parent, title, directory);
}

bool Dialogs::print(QWidget *parent, QPrinter *printer)
{
    return backend()->print(parent, printer);
}

void Dialogs::preview(QWidget *parent, QPrinter *printer, const std::function<void(QPrinter *)> &paint)
{
    backend()->preview(parent, printer, paint);
}

// With the Qt backend the dialog stays the caller's: it is run but not deleted, so its fields can
// still be read afterwards.
int Dialogs::exec(QDialog *dialog)
{
    return backend()->exec(dialog);
}

} // namespace ui
