/*
 * Runs the entries of the print window over the sample database, with scripted dialogs in place of
 * the real ones. A test sets the choice (print, preview or PDF) and the answers first, then calls
 * the entry's handler. Afterwards it reads the form's documents, the dialogs and messages
 * recorded, the progress window and the files written. The answers must be there before the
 * handler runs, because it asks for them while it works. Two tests go another way: one opens the
 * window from the main menu, the other walks through it with the Tab key.
 */
#include "PrintSupport.h"

#include "support/Faults.h"
#include "support/ProgramFixture.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedDialogs.h"

#include "ui/MenuPanel.h"
#include "print/Painter.h"
#include "print/TFormTisk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using print::TFormTisk;

namespace {

using Entry = void (TFormTisk::*)();

// One entry of the print window with what it has to produce; most tests here loop over these.
struct EntryCase
{
    // Shown in failure messages, and also the end of the file name that the save dialog proposes
    // for a PDF.
    const char *name;
    // Called as (form.get()->*e.handler)(); the outer parentheses are needed because a call binds
    // tighter than the member pointer operator.
    Entry handler;
    QStringList sheetTitles; // of the reports run, in order
};

// Reports are told apart by these sheet titles and not by document names, as C1 and C2 are both
// named "List C - paliva".
const QString kA = QStringLiteral("LIST A - PROVOZOVNA");
const QString kB1 = QStringLiteral("LIST B1 - SPALOVACÍ ZAŘÍZENÍ - §1 a 2 NV 352/2002");
const QString kB2 = QStringLiteral("LIST B2 - TECHNOLOGICKÁ ZAŘÍZENÍ - NV 615/2006, 354/2002 a Vyhl. 355/2002");
const QString kC1 = QStringLiteral("LIST C1 - PALIVA (spalovací zdroje)");
const QString kC2 = QStringLiteral("LIST C2 - PALIVA (spalovny, ostatní zdroje)");
const QString kD = QStringLiteral("LIST D - SUROVINY / VÝROBKY");
const QString kE = QStringLiteral("LIST E - ODLUČOVAČE");
const QString kF = QStringLiteral("LIST F - EMISE");
const QString kG = QStringLiteral("LIST G - JEDNORÁZOVÁ MĚŘENÍ (pouze pro specifické zdroje)");

// The label numbers do not follow the order of the sheets: Label4 is G and Label7 runs them all.
// The entry for all sheets has to stay last, because the printing test takes it by
// entries().last().
const QList<EntryCase> &entries()
{
    static const QList<EntryCase> all = {
        {"A", &TFormTisk::Label1Click, {kA}},
        {"B1", &TFormTisk::LabelB1Click, {kB1}},
        {"B2", &TFormTisk::LabelB2Click, {kB2}},
        {"C", &TFormTisk::LabelCClick, {kC1, kC2}},
        {"D", &TFormTisk::Label5Click, {kD}},
        {"E", &TFormTisk::Label6Click, {kE}},
        {"F", &TFormTisk::Label8Click, {kF}},
        {"G", &TFormTisk::Label4Click, {kG}},
        {"vsechny_listy", &TFormTisk::Label7Click, {kA, kB1, kB2, kC1, kC2, kD, kE, kF, kG}},
    };
    return all;
}

QString sheetTitleOf(const print::Document &d)
{
    // A report without records can have no pages, and then there is no first page to ask.
    return d.pages.isEmpty() ? QString() : d.pages.first().value(u"sheetTitle");
}

} // namespace

// Gives each test the sample database and a fresh form on it, with nothing chosen or run yet.
class Tisk : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // The sample takes the place of the database before the form is made on it.
        useSample();
        form = std::make_unique<TFormTisk>(db, &progress);
    }
    void TearDown() override
    {
        // The form goes first, while the database it was made with is still there.
        form.reset();
        PrintFixture::TearDown();
    }

    // In the order of the run, so a comparison with an entry's list checks the order as well as
    // the choice.
    QStringList sheetTitles() const
    {
        QStringList titles;
        for (const print::Document &d : form->documents())
            titles.append(sheetTitleOf(d));
        return titles;
    }

    // This and the progress window are declared before the form and so outlive it, even if a test
    // ends early.
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    QTemporaryDir out;
    std::unique_ptr<TFormTisk> form;
};

TEST_F(Tisk, StartsWithPreviewAndCancellingTheDialogRunsNothing)
{
    EXPECT_EQ(form->choice(), TFormTisk::Nahled);
    // Three choices with nine entries each make 27 cancelled runs on the same form.
    for (const TFormTisk::Choice choice : {TFormTisk::Tisk, TFormTisk::Nahled, TFormTisk::Pdf}) {
        form->setChoice(choice);
        for (const EntryCase &e : entries()) {
            SCOPED_TRACE(std::string(e.name) + " choice " + std::to_string(int(choice)));
            dialogs.clear();
            // Cancels the print dialog. The PDF choice asks for a file instead; no file answer is
            // given, which counts as cancelling too.
            dialogs.printAnswers = {false};
            (form.get()->*e.handler)();
            EXPECT_EQ(dialogs.dialogTitles.size(), 1); // the print dialog, or the save dialog for a PDF
            EXPECT_TRUE(dialogs.previews.isEmpty());
            // Nothing may be left from a cancelled run, so the form has no documents either.
            EXPECT_TRUE(form->documents().isEmpty());
            EXPECT_TRUE(dialogs.messages.isEmpty());
        }
    }
    // Checked once at the end: in none of the runs was the progress window opened.
    EXPECT_EQ(progress.showCalls, 0);
}

TEST_F(Tisk, EveryEntryPreviewsItsReportsOneAfterAnother)
{
    for (const EntryCase &e : entries()) {
        SCOPED_TRACE(e.name);
        dialogs.clear();
        // A single answer is enough even for the entry with nine reports, since the dialog comes
        // once per entry and not once per report.
        dialogs.printAnswers = {true};
        (form.get()->*e.handler)();
        EXPECT_EQ(dialogs.dialogTitles, QStringList({"print"}));
        EXPECT_EQ(sheetTitles(), e.sheetTitles);
        QStringList names;
        for (const print::Document &d : form->documents())
            names.append(d.title);
        EXPECT_EQ(dialogs.previews, names); // one preview per report, titled by its document name
    }
}

TEST_F(Tisk, ThePreviewOfC1DrawsC1AndTheNextOneC2)
{
    dialogs.printAnswers = {true};
    QStringList drawn;
    // One driver for each of the two previews. It takes i by value, because it runs only later,
    // inside LabelCClick(), when the loop is over.
    for (int i = 0; i < 2; ++i)
        dialogs.previewDrivers.append([&, i](QPrinter *printer, const std::function<void(QPrinter *)> &paint) {
            EXPECT_EQ(dialogs.previews.size(), i + 1); // the second opens only after the first closed
            const QString path = out.filePath(QStringLiteral("preview%1.pdf").arg(i));
            // Turns the preview's printer into a PDF file, so that what it draws can be read as
            // text. Format and file name must be set before painting starts.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            paint(printer);
            drawn.append(pdfText(path));
        });
    form->LabelCClick();
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_TRUE(drawn[0].contains(kC1));
    EXPECT_FALSE(drawn[0].contains(kC2));
    EXPECT_TRUE(drawn[1].contains(kC2));
    // Both previews bear the same name, so only the text drawn shows that they differ.
    EXPECT_EQ(dialogs.previews, QStringList({"List C - paliva", "List C - paliva"}));
}

TEST_F(Tisk, SheetAAloneJoinsBothHouseNumbersAndAllSheetsTakeCPAlone)
{
    const QString cp = db.table(1).value(u"CP");
    const QString co = db.table(1).value(u"CO");
    // Both numbers must be filled in the sample; with one of them blank the test could not tell
    // the joined form from the single one.
    ASSERT_FALSE(cp.isEmpty());
    ASSERT_FALSE(co.isEmpty());
    // Two answers for two runs, the sheet alone and then all sheets.
    dialogs.printAnswers = {true, true};
    form->Label1Click();
    // The checks on this page come before the next run, which gives the form new documents.
    const print::Page &alone = form->documents().first().pages.first();
    EXPECT_EQ(alone.value(u"operator.CisloDomu"), cp + QStringLiteral(" / ") + co);
    EXPECT_EQ(alone.value(u"operator.IC"), db.table(1).value(u"IC"));
    EXPECT_EQ(alone.value(u"operator.Nazev"), db.table(1).value(u"Nazev"));
    EXPECT_EQ(alone.value(u"operator.PSC"), db.table(1).value(u"PSC"));
    EXPECT_EQ(alone.value(u"Verze"), QStringLiteral("2007"));
    form->Label7Click();
    const print::Page &all = form->documents().first().pages.first();
    // With the numbers 12 and 3a, sheet A alone would show "12 / 3a", and within all sheets just
    // "12".
    EXPECT_EQ(all.value(u"operator.CisloDomu"), cp);
    EXPECT_EQ(all.value(u"Verze"), QStringLiteral("2007"));
}

TEST_F(Tisk, EveryEntryWritesItsReportsIntoOnePdf)
{
    // A word of the sample's records that each sheet prints.
    const QHash<QString, QString> printed = {
        {kA, QStringLiteral("Teplárna")},       {kB1, QStringLiteral("roštový")},
        {kB2, QStringLiteral("Stříkací")},      {kC1, QStringLiteral("CELKOVÉ ROČNÍ ÚDAJE :")},
        {kC2, QStringLiteral("34000")},         {kD, QStringLiteral("Lakované")},
        {kE, QStringLiteral("Multicyklon")},    {kF, QStringLiteral("4.62")},
        {kG, QStringLiteral("118.5")},
    };
    // Set once; the choice stays on the form over all the runs that follow.
    form->setChoice(TFormTisk::Pdf);
    for (const EntryCase &e : entries()) {
        SCOPED_TRACE(e.name);
        dialogs.clear();
        const QString path = out.filePath(QString::fromLatin1(e.name)); // ".pdf" is added
        dialogs.fileAnswers = {path};
        (form.get()->*e.handler)();
        // The proposed name is built from the operator's number and the entry's name, such as
        // 0012345678_B1.pdf.
        EXPECT_TRUE(dialogs.dialogRoots.first().endsWith(kIC + QLatin1Char('_') + QString::fromLatin1(e.name)
                                                         + QStringLiteral(".pdf")))
            << dialogs.dialogRoots.first().toStdString();
        EXPECT_FALSE(dialogs.dialogTitles.contains(QStringLiteral("print")));
        const QString pdf = path + QStringLiteral(".pdf");
        ASSERT_TRUE(QFile::exists(pdf));
        // One message for the whole entry, even when nine reports went into the file.
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Information);
        const QString text = pdfText(pdf);
        // Starts before the text, so the first search begins at position 0. Each title has to be
        // found behind the one before it; a missing one gives -1, which is not greater than any
        // earlier position and so fails as well.
        int at = -1;
        for (const QString &title : e.sheetTitles) { // in the entry's order
            const int found = text.indexOf(title, at + 1);
            EXPECT_GT(found, at) << title.toStdString();
            EXPECT_TRUE(text.contains(printed.value(title))) << printed.value(title).toStdString();
            at = found;
        }
        // Summed over all documents of the run, since they share one file and one progress count.
        int pages = 0;
        for (const print::Document &d : form->documents())
            pages += int(d.pages.size());
        EXPECT_EQ(pdfPages(pdf), pages);
        EXPECT_EQ(progress.maximum, pages); // the progress window counts the pages written
        EXPECT_EQ(progress.position(), pages);
        // The window must be gone again after the run.
        EXPECT_FALSE(progress.shown);
    }
}

TEST_F(Tisk, APdfThatCannotBeWrittenGivesACzechMessage)
{
    form->setChoice(TFormTisk::Pdf);
    // The folder "chybi" does not exist in the fresh temporary directory, so the file cannot be
    // opened for writing.
    const QString path = out.filePath(QStringLiteral("chybi/listy.pdf"));
    dialogs.fileAnswers = {path};
    form->Label8Click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Error);
    // Only the beginning is compared; the cause that follows the colon is left open.
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(QStringLiteral("Soubor \"%1\" nelze zapsat: ").arg(path)))
        << dialogs.messages.first().text.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    // An existing file is replaced only by a complete PDF.
    const QString existing = out.filePath(QStringLiteral("F.pdf"));
    // Not a PDF at all, so finding the sheet's title in it afterwards shows that the content was
    // replaced and not added to.
    TestDir::writeBytes(existing, "old");
    dialogs.clear();
    dialogs.fileAnswers = {existing};
    form->Label8Click();
    EXPECT_TRUE(pdfText(existing).contains(kF));
}

TEST_F(Tisk, PrintingSendsEachReportToThePrinterWithProgress)
{
    form->setChoice(TFormTisk::Tisk);
    dialogs.printAnswers = {true};
    // Sends the print into a file, where its text and title can be read back.
    dialogs.printToFile = out.filePath(QStringLiteral("printed.pdf"));
    form->Label8Click();
    EXPECT_TRUE(dialogs.previews.isEmpty());
    EXPECT_TRUE(pdfText(dialogs.printToFile).contains(kF));
    EXPECT_EQ(pdfTitle(dialogs.printToFile), QStringLiteral("List F - emise"));
    // Opened once and closed once, so a window left open or opened anew for each page would be
    // noticed.
    EXPECT_EQ(progress.showCalls, 1);
    EXPECT_EQ(progress.closeCalls, 1);
    EXPECT_EQ(progress.maximum, form->documents().first().pages.size());
    EXPECT_EQ(progress.position(), progress.maximum);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // All sheets printed into a file make one file of all of them, not the last sheet alone.
    dialogs.clear();
    // The path in printToFile is not set again, so this run prints over the file of the first one.
    dialogs.printAnswers = {true};
    form->Label7Click();
    const QString text = pdfText(dialogs.printToFile);
    // A new file begun for each report would leave only G in it, and the titles before it would be
    // missing.
    for (const QString &title : entries().last().sheetTitles)
        EXPECT_TRUE(text.contains(title)) << title.toStdString();
    // Named as the whole, not as its first sheet; C1 and C2 together keep their common name.
    EXPECT_EQ(pdfTitle(dialogs.printToFile), QStringLiteral("Souhrnná provozní evidence zdrojů"));
    dialogs.clear();
    dialogs.printAnswers = {true};
    form->LabelCClick();
    EXPECT_EQ(pdfTitle(dialogs.printToFile), QStringLiteral("List C - paliva"));
}

// A file on a full disk: "Tisk" into a file checks the print as "PDF" does, leaves no broken
// file and says so in Czech.
TEST_F(Tisk, PrintingIntoAFileOnAFullDiskLeavesNoBrokenFile)
{
    // All sheets of the sample take some hundred kB; the disk is full at the start, part-way and
    // near the end of the file.
    const QString whole = out.filePath(QStringLiteral("whole.pdf"));
    form->setChoice(TFormTisk::Pdf);
    dialogs.fileAnswers = {whole};
    form->Label7Click();
    const qint64 size = QFileInfo(whole).size();
    // Keeps the later cases meaningful: with more than 64 kB, half the size and the size less 8192
    // are both well above zero, and writing breaks off at different points.
    ASSERT_GT(size, 64 * 1024);

    const QString full = out.filePath(QStringLiteral("plny"));
    // The mount point has to exist before the disk is mounted on it.
    QDir().mkpath(full);
    // Four times the file leaves room for the largest case, just under one file size, beside the
    // filler.
    const SmallDisk disk(full, 4 * size);
    if (!disk.mounted())
        GTEST_SKIP() << "this environment cannot mount a tmpfs";
    struct Case
    {
        TFormTisk::Choice choice;
        const char *file;
        // Bytes left free on the disk before the run.
        qint64 room;
    };
    const Case cases[] = {{TFormTisk::Tisk, "tisk.pdf", 0},        {TFormTisk::Tisk, "tisk.pdf", size / 2},
                          {TFormTisk::Tisk, "tisk.pdf", size - 8192}, {TFormTisk::Pdf, "pdf.pdf", 0},
                          {TFormTisk::Pdf, "pdf.pdf", size / 2},      {TFormTisk::Pdf, "pdf.pdf", size - 8192}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with room for " + std::to_string(c.room));
        // The filler of the case before is taken away first, so that this one can leave a
        // different amount of room.
        QFile::remove(QDir(full).filePath(QStringLiteral(".filler")));
        disk.fillLeaving(c.room);
        const QString path = QDir(full).filePath(QString::fromLatin1(c.file));
        dialogs.clear();
        form->setChoice(c.choice);
        // All three answers are set whatever the choice: printing uses the first two, PDF the file
        // name.
        dialogs.printAnswers = {true};
        dialogs.printToFile = path;
        dialogs.fileAnswers = {path};
        form->Label7Click();
        // One message per run, not one for each of the nine reports that could not be written.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Error);
        EXPECT_TRUE(dialogs.messages.first().text.startsWith(QStringLiteral("Soubor \"%1\" nelze zapsat: ").arg(path)))
            << dialogs.messages.first().text.toStdString();
        // Only the filler may remain, so neither half a file nor a temporary one is left behind.
        // Hidden files are listed too, because the filler's name begins with a dot and a
        // leftover's might as well.
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({QStringLiteral(".filler")}));
        EXPECT_FALSE(progress.shown);
    }
}

TEST_F(Tisk, ASheetWithNothingToPrintShowsAndWritesNothing)
{
    // Creating the table anew empties it. B1 and B2 both read table 3, so both have nothing to
    // print, while the other tables keep their sample records.
    db.table(3).close();
    ASSERT_TRUE(db.table(3).create());
    ASSERT_TRUE(db.table(3).open());
    // One answer for the preview of B1 and one for the printing of B2.
    dialogs.printAnswers = {true, true};
    dialogs.printToFile = out.filePath(QStringLiteral("b1.pdf"));
    form->LabelB1Click();
    EXPECT_TRUE(dialogs.previews.isEmpty());
    form->setChoice(TFormTisk::Tisk);
    form->LabelB2Click();
    // The printer must not even be started, as that alone would create the file.
    EXPECT_FALSE(QFile::exists(dialogs.printToFile));

    form->setChoice(TFormTisk::Pdf);
    dialogs.fileAnswers = {out.filePath(QStringLiteral("b1"))};
    form->LabelB1Click();
    // The messages were not cleared since the start, so this single text also shows that preview
    // and printing stayed silent. Only the PDF choice tells the user that there are no records.
    EXPECT_EQ(dialogs.messageTexts(), QStringList({"Na listu nejsou žádné záznamy k tisku."}));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("b1.pdf"))));
    EXPECT_EQ(progress.showCalls, 0);

    // With all sheets the empty ones are left out and the others printed.
    dialogs.clear();
    // The save dialog is answered without a suffix again, and the file is then read as all.pdf.
    dialogs.fileAnswers = {out.filePath(QStringLiteral("all"))};
    form->Label7Click();
    const QString text = pdfText(out.filePath(QStringLiteral("all.pdf")));
    EXPECT_TRUE(text.contains(kA));
    EXPECT_FALSE(text.contains(kB1));
    EXPECT_TRUE(text.contains(kG));
}

// The menu entry of the main window, driven as the user would.
class TiskMenu : public ProgramFixture
{
};

TEST_F(TiskMenu, TheMenuOpensThePrintMenuAndKeepsTheChoice)
{
    // Creates all eight sheet tables before the program starts and looks for them.
    makeDatabase(QStringLiteral("0000000777"), {1, 2, 3, 4, 5, 6, 7, 8});
    startProgram();
    ui::MenuPanel *entry = main->panel(QStringLiteral("PanelTisk"));
    ASSERT_TRUE(entry->isVisible());
    // Plays the user while the window is open. Each entry of screens serves one opening, in the
    // order in which they were appended.
    dialogs.screens.append([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tisk"));
        EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("RadioNahled"))->isChecked());
        for (const char *name : {"Label1", "LabelB1", "LabelB2", "LabelC", "Label5", "Label6", "Label8", "Label4", "Label7"})
            EXPECT_NE(dialog->findChild<ui::MenuPanel *>(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("&Z A V Ř Í T"));
        // Chooses PDF and closes with the button instead of running an entry, so the choice is all
        // that can carry over.
        QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("RadioPdf")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        return QDialog::Rejected;
    });
    // The second opening has to show PDF still chosen, although the first one ran nothing.
    dialogs.screens.append([](QDialog *dialog) {
        EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("RadioPdf"))->isChecked());
        return QDialog::Rejected;
    });
    // The first click returns only when the window is closed again, so the second opens it anew.
    QTest::mouseClick(entry, Qt::LeftButton);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(dialogs.executed, QStringList({"FormTisk", "FormTisk"}));
    // Both scripts were used up, which means that their checks really ran.
    EXPECT_TRUE(dialogs.screens.isEmpty());
}

// The keys go through the menu as it is read: down the first column from "LIST A", then down
// the second; the window opens with the focus on "LIST A".
TEST_F(Tisk, TabGoesThroughTheEntriesInScreenOrder)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    // Only an active window has a focus widget, so the test waits for this before it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QStringList order;
    // Nine steps for nine entries. If the focus is lost, the loop ends before a null widget is
    // used, and the shorter list fails the comparison.
    for (int i = 0; i < 9 && QApplication::focusWidget(); ++i) {
        // Noted before Tab is pressed, so the first name is the entry that has the focus when the
        // window opens.
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"Label1", "LabelB1", "LabelB2", "LabelC", "Label5", "Label6", "Label8", "Label4",
                                  "Label7"}));
    form->hide();
}
