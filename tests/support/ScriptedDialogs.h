#pragma once

#include "QtPrinters.h"
#include "ui/Dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

class QDialog;

// The dialog seam for tests: records every message (text, icon, buttons), beep and dialog, and
// answers as the test scripted. A modal window of ours is shown without a loop of its own; the
// next scripted handler drives it and returns its result, or the window is closed as rejected.
class ScriptedDialogs : public ui::DialogBackend
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    struct Message
    {
        QString text;
        ui::MsgIcon icon;
        ui::MsgButtons buttons;
    };

    ui::MsgResult message(QWidget *parent, const QString &text, ui::MsgIcon icon, ui::MsgButtons buttons) override;
    void beep() override { ++beeps; }
    QString openFile(QWidget *parent, const QString &title, const QString &directory) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &directory, const QString &filter) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &directory) override;
    bool print(QWidget *parent, QPrinter *printer) override;
    void preview(QWidget *parent, QPrinter *printer, const std::function<void(QPrinter *)> &paint) override;
    int exec(QDialog *dialog) override;

    QStringList messageTexts() const;
    void clear();

    // Answers, consumed in order; without one a message gets its first button (OK, Yes), or its
    // default one where that is another (Ne of YesNoDefaultNo), and a question with Storno
    // ("Uložit změny?") gets Ne.
    QList<ui::MsgResult> answers;
    QStringList fileAnswers;   // open and save dialogs; none: cancelled
    QStringList folderAnswers; // folder choosers; none: cancelled
    QList<bool> printAnswers;
    // A confirmed print dialog sends the job to this PDF file, as a user choosing to print into
    // a file would (there is no printer on the test machines); empty: the printer stays as it is.
    QString printToFile;
    // Drivers of the previews, consumed in order; each may draw the pages with paint. Without
    // one a preview is closed at once.
    QList<std::function<void(QPrinter *, const std::function<void(QPrinter *)> &)>> previewDrivers;
    // Drivers of our modal windows, consumed in order.
    QList<std::function<int(QDialog *)>> screens;

    QList<Message> messages;
    int beeps = 0;
    QStringList dialogTitles;  // file, folder and print dialogs shown, with their titles
    QStringList dialogRoots;   // the directories they opened in
    QStringList executed;      // object names of the modal windows shown
    QStringList previews;      // the document names of the previews shown
};
