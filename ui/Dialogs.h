#pragma once

#include <QString>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace ui {

enum class MsgIcon { Error, Information, Warning, Confirmation };
// YesNoDefaultNo: "Ano" and "Ne" with "Ne" the default, for a question whose safe answer is no;
// YesNoCancel: "Ano", "Ne", "Storno".
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// What shows the program's modal windows: message boxes, the beep, the file, folder and print
// dialogs, and our own modal screens. The program goes through Dialogs only; tests install a
// backend that records what was shown and answers as the test says, so no test waits on a
// window.
class DialogBackend
{
public:
    virtual ~DialogBackend() = default;
    virtual MsgResult message(QWidget *parent, const QString &text, MsgIcon icon, MsgButtons buttons) = 0;
    virtual void beep() = 0;
    // An empty result means the user cancelled.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &directory) = 0;
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &directory,
                             const QString &filter) = 0;
    // A folder chooser that opens in the directory; any folder can be chosen.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &directory) = 0;
    // The system print dialog for this printer; false when cancelled.
    virtual bool print(QWidget *parent, QPrinter *printer) = 0;
    // The preview of a print job titled by the printer's document name: paint draws the pages
    // on the printer it is handed. Returns when the preview window is closed.
    virtual void preview(QWidget *parent, QPrinter *printer, const std::function<void(QPrinter *)> &paint) = 0;
    // Shows one of our own windows modally and returns its result (QDialog::Accepted or Rejected).
    virtual int exec(QDialog *dialog) = 0;
};

class Dialogs
{
public:
    static MsgResult message(QWidget *parent, const QString &text, MsgIcon icon,
                             MsgButtons buttons = MsgButtons::Ok);
    static void error(QWidget *parent, const QString &text) { message(parent, text, MsgIcon::Error); }
    static void information(QWidget *parent, const QString &text)
    {
        message(parent, text, MsgIcon::Information);
    }
    static void beep();
    static QString openFile(QWidget *parent, const QString &title, const QString &directory);
    static QString saveFile(QWidget *parent, const QString &title, const QString &directory,
                            const QString &filter);
    static QString chooseFolder(QWidget *parent, const QString &title, const QString &directory);
    static bool print(QWidget *parent, QPrinter *printer);
    static void preview(QWidget *parent, QPrinter *printer, const std::function<void(QPrinter *)> &paint);
    static int exec(QDialog *dialog);

    // nullptr returns to the real windows.
    static void setBackend(DialogBackend *backend);
    static DialogBackend *backend();
};

} // namespace ui
