/*
 * Answers the program's dialogs from queues filled by the test and records what was asked. It is
 * the backend of ui::Dialogs from construction to destruction. Each request is noted first and
 * then takes the front entry of its queue; an empty queue gives a default, so a test scripts only
 * the answers it cares about. Modal windows are really shown and handed to a driver from screens.
 */
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QTest>

ScriptedDialogs::ScriptedDialogs()
{
    ui::Dialogs::setBackend(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::Dialogs::setBackend(nullptr);
}

ui::MsgResult ScriptedDialogs::message(QWidget *, const QString &text, ui::MsgIcon icon, ui::MsgButtons buttons)
{
    messages.append({text, icon, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (buttons == ui::MsgButtons::YesNoDefaultNo)
        return ui::MsgResult::No; // its default button
    // A question with Storno ("Uložit změny?" on closing a sheet) is answered Ne: a screen a test
    // leaves with an edit in progress drops it on closing.
    if (buttons == ui::MsgButtons::YesNoCancel)
        return ui::MsgResult::No;
    return buttons == ui::MsgButtons::YesNo ? ui::MsgResult::Yes : ui::MsgResult::Ok;
}

QString ScriptedDialogs::openFile(QWidget *, const QString &title, const QString &directory)
{
    dialogTitles.append(title);
    dialogRoots.append(directory);
    // With no answer queued the path comes back empty; saveFile() and chooseFolder() do the same.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &title, const QString &directory, const QString &)
{
    dialogTitles.append(title);
    dialogRoots.append(directory);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &title, const QString &directory)
{
    dialogTitles.append(title);
    dialogRoots.append(directory);
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

bool ScriptedDialogs::print(QWidget *, QPrinter *printer)
{
    dialogTitles.append(QStringLiteral("print"));
    // Unlike a Yes/No message, printing has to be confirmed by the test: an empty queue means no.
    const bool confirmed = printAnswers.isEmpty() ? false : printAnswers.takeFirst();
    // The printer is redirected only after a confirmed answer, so the pages end up in a PDF file.
    if (confirmed && !printToFile.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printToFile);
    }
    return confirmed;
}

void ScriptedDialogs::preview(QWidget *, QPrinter *printer, const std::function<void(QPrinter *)> &paint)
{
    previews.append(printer->docName());
    if (!previewDrivers.isEmpty())
        previewDrivers.takeFirst()(printer, paint);
}

// Shows the window without an event loop of its own: the driver runs while it is visible, and the
// window is closed when the driver returns. Without a driver it is rejected straight away.
int ScriptedDialogs::exec(QDialog *dialog)
{
    executed.append(dialog->objectName());
    // As a modal window closing gives the activation back to the window under it, with the
    // focus where it was there.
    QPointer<QWidget> before = QApplication::activeWindow();
    // Clears the result of an earlier showing, so a dialog object used again does not report an
    // old acceptance.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    (void)QTest::qWaitForWindowActive(dialog, 1000);
    QCoreApplication::processEvents();
    int result = QDialog::Rejected;
    if (!screens.isEmpty()) {
        // Taken off the queue before it runs, so a window opened from within the driver gets the
        // next one.
        const auto driver = screens.takeFirst();
        result = driver(dialog);
    }
    // A window the driver closed itself, say through its OK button, keeps its own result; the
    // driver's return value counts only while the window is still open.
    if (dialog->isVisible())
        dialog->done(result);
    else
        result = dialog->result();
    // before is a QPointer and turns null if the driver's steps destroyed that window.
    if (before && before != dialog && before->isVisible() && !dialog->isVisible()) {
        QApplication::setActiveWindow(before);
        (void)QTest::qWaitForWindowActive(before, 1000);
    }
    QCoreApplication::processEvents();
    return result;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    return texts;
}

// Forgets what was recorded; queued answers and drivers stay for the dialogs still to come.
void ScriptedDialogs::clear()
{
    messages.clear();
    beeps = 0;
    dialogTitles.clear();
    dialogRoots.clear();
    executed.clear();
    previews.clear();
}
