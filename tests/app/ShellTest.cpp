/*
 * Runs the main window against databases written into a temporary directory and checks start-up,
 * the menu, the operator number dialog and the handling of damaged or left-over files. A typical
 * test puts its files in place, calls startProgram(), clicks a menu panel and compares what the
 * program left behind: visible panels, recorded messages, open tables and bytes on disk. The
 * dialogs object plays the user: screens holds handlers for the windows that open, answers the
 * replies to message boxes. Both are filled before the click or start that needs them, since the
 * windows come up during that call.
 */
#include "support/ProgramFixture.h"

#include "ui/MenuPanel.h"
#include "app/TFormVlozIC.h"
#include "sheets/TFormProvozovna.h"
#include "store/Settings.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/TFormProgres.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace {

using Shell = ProgramFixture;

// In the order of the names, because the tests compare it whole with visiblePanels() and
// QStringList equality depends on order. A new panel has to be entered at its sorted place, as
// PanelKontrola stands between PanelExport and PanelNovaDB.
const QStringList kAllPanels = {
    QStringLiteral("Panel1"), QStringLiteral("Panel2"), QStringLiteral("PanelExport"), QStringLiteral("PanelKontrola"),
    QStringLiteral("PanelNovaDB"),
    QStringLiteral("PanelObnovitDB"), QStringLiteral("PanelTab1"), QStringLiteral("PanelTab2"), QStringLiteral("PanelTab3"),
    QStringLiteral("PanelTab4"), QStringLiteral("PanelTab5"), QStringLiteral("PanelTab6"), QStringLiteral("PanelTab7"),
    QStringLiteral("PanelTab8"), QStringLiteral("PanelTisk"), QStringLiteral("PanelZalohovatDB"),
};

// Ten zeros in the configuration stand for no database. QDir::isEmpty() is also true for a folder
// that does not exist, so the check on Data says that no table was written, not that the folder
// was made.
TEST_F(Shell, AFreshInstallationOffersOnlyANewDatabase)
{
    startProgram();
    EXPECT_EQ(visiblePanels(), QStringList({QStringLiteral("PanelNovaDB")}));
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), QByteArray("0000000000\r\n"));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("Data"))).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// PanelNovaDB shows in all cases, a PanelTab follows the table of its number, and Panel1 and
// Panel2 come with table 1. PanelExport, PanelKontrola, PanelTisk, PanelZalohovatDB and
// PanelObnovitDB need the full set: tables 1 to 7 give 10 panels, and table 8 adds its own and
// those five, which makes 16.
TEST_F(Shell, TheMenuFollowsTheTablesThatExist)
{
    const struct
    {
        const char *name;
        std::initializer_list<int> tables;
        QStringList panels;
    } cases[] = {
        {"tables 1 to 7",
         {1, 2, 3, 4, 5, 6, 7},
         {QStringLiteral("Panel1"), QStringLiteral("Panel2"), QStringLiteral("PanelNovaDB"), QStringLiteral("PanelTab1"),
          QStringLiteral("PanelTab2"), QStringLiteral("PanelTab3"), QStringLiteral("PanelTab4"),
          QStringLiteral("PanelTab5"), QStringLiteral("PanelTab6"), QStringLiteral("PanelTab7")}},
        {"table 1",
         {1},
         {QStringLiteral("Panel1"), QStringLiteral("Panel2"), QStringLiteral("PanelNovaDB"), QStringLiteral("PanelTab1")}},
        {"tables 2 to 8",
         {2, 3, 4, 5, 6, 7, 8},
         {QStringLiteral("PanelNovaDB"), QStringLiteral("PanelTab2"), QStringLiteral("PanelTab3"),
          QStringLiteral("PanelTab4"), QStringLiteral("PanelTab5"), QStringLiteral("PanelTab6"),
          QStringLiteral("PanelTab7"), QStringLiteral("PanelTab8")}},
        {"all eight", {1, 2, 3, 4, 5, 6, 7, 8}, kAllPanels},
    };
    for (const auto &c : cases) {
        TestDir caseDir;
        caseDir.installCodeLists();
        TestDir::writeBytes(caseDir.file(QStringLiteral("VELTCfg.txt")), "0000000123\r\n");
        for (int n : c.tables)
            writeTable(caseDir.file(QStringLiteral("Data/0000000123-%1.dbf").arg(n)), store::schemas::sheetFields(n), {});
        startProgram();
        EXPECT_EQ(visiblePanels(), c.panels) << c.name;
        // The program goes before caseDir is destroyed at the end of the pass, so that it does not
        // hold tables in a directory being removed.
        main.reset();
    }
}

TEST_F(Shell, TheMainWindowHasAFixedSize)
{
    startProgram();
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(", VELT 2008")));
    EXPECT_FALSE(main->FormProgres->isVisible());
    EXPECT_EQ(main->FormProgres->windowTitle(), QStringLiteral("Připravuji program VELT 2008 ..."));
    EXPECT_EQ(main->FormProgres->position(), 100);
}

// A keyboard user sees which panel Tab has reached: the panel with the focus is drawn otherwise.
TEST_F(Shell, ThePanelWithTheFocusShowsIt)
{
    useSampleDatabase();
    startProgram();
    // Without an active window focusWidget() is null and hasFocus() is false, so the Tab keys
    // below would have no receiver.
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (ui::MenuPanel *panel : {main->PanelTab[1], main->PanelKontrola}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        // The focus is parked on a third panel, so the first picture is of this panel without it.
        // Parking it there again at the end proves that the marking goes away.
        main->PanelTab[2]->setFocus(Qt::TabFocusReason);
        const QImage unfocused = panel->grab().toImage();
        // The style shows the focus once the keys have moved it, as they do here.
        for (int i = 0; i < 20 && !panel->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The loop gives up after 20 Tabs, so a panel that the keyboard cannot reach fails here
        // instead of hanging the test.
        ASSERT_TRUE(panel->hasFocus());
        EXPECT_NE(panel->grab().toImage(), unfocused);
        main->PanelTab[2]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(panel->grab().toImage(), unfocused);
    }
}

// Counts the progress window's appearances.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    // Installed on qApp, the filter sees the events of the program's widgets, so it needs no
    // pointer to a window that does not exist yet. It returns false to let them through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ui::TFormProgres *>(watched))
            ++shown;
        return false;
    }
};

TEST(StartUp, TheProgressWindowShowsOnlyWhenTheStartUpTakesLong)
{
    // The first number is the delay before the window may appear: at 300 the start-up is expected
    // to finish first and nothing shows, at 0 it shows once. Either way the window must end at 100
    // and hidden.
    for (const auto &[after, expected] : {std::pair {300, 0}, std::pair {0, 1}}) {
        TestDir dir;
        ShowCounter counter;
        qApp->installEventFilter(&counter);
        {
            app::TFormMain main;
            main.createWindows(after);
            EXPECT_EQ(main.FormProgres->position(), 100);
            EXPECT_FALSE(main.FormProgres->isVisible());
        }
        qApp->removeEventFilter(&counter);
        EXPECT_EQ(counter.shown, expected) << after;
    }
}

// Types a number into the operator number dialog and presses OK.
std::function<int(QDialog *)> enterNumber(const QString &digits)
{
    // digits is captured by value because the handler runs after enterNumber() has returned.
    // Typing with keys puts the field's own input handling to the test, and an empty string leaves
    // the field cleared.
    return ProgramFixture::drive<app::TFormVlozIC>([digits](app::TFormVlozIC *d) {
        d->EditIC->selectAll();
        QTest::keyClick(d->EditIC, Qt::Key_Delete);
        QTest::keyClicks(d->EditIC, digits);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
}

// The number is padded on the left to ten digits: 123 becomes 0000000123 in the configuration, in
// the file names and in the IC field.
TEST_F(Shell, ANewDatabaseForTheNumberTyped)
{
    startProgram();
    dialogs.screens = {enterNumber(QStringLiteral("123"))};
    QTest::mouseClick(main->PanelNovaDB, Qt::LeftButton);

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).text,
              QStringLiteral("Bude vytvořena nová databáze (pokud existuje stávající, bude přepsána)."));
    EXPECT_EQ(dialogs.messages.at(0).buttons, ui::MsgButtons::OkCancel);
    EXPECT_EQ(main->CurrentIC(), QStringLiteral("0000000123"));
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), QByteArray("0000000123\r\n"));
    EXPECT_EQ(visiblePanels(), kAllPanels);
    QStringList expected;
    for (int n = 1; n <= 8; ++n)
        expected.append(QStringLiteral("0000000123-%1.dbf").arg(n));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files, QDir::Name), expected);

    store::DbfTable &op = main->database().table(1);
    ASSERT_EQ(op.recordCount(), 1);
    op.first();
    EXPECT_EQ(op.value(u"IC"), QStringLiteral("0000000123"));
    EXPECT_EQ(op.value(u"EMail"), store::settings::receivingDepartmentEmail());
    EXPECT_EQ(op.value(u"Verze"), QStringLiteral("2006"));
    EXPECT_EQ(op.value(u"Rok"), QStringLiteral("2005"));
}

// Two handlers are queued because the refused zero number opens the dialog a second time. The
// second one reads the field before Storno, and so shows that the zeros gave way to the number in
// use.
TEST_F(Shell, TheZeroNumberAsksAgainAndStornoChangesNothing)
{
    makeDatabase(QStringLiteral("0000000777"), {1, 2, 3, 4, 5, 6, 7, 8});
    startProgram();
    const QStringList before = QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files);
    QStringList shownTexts;
    dialogs.screens = {
        enterNumber(QString()), // cleared: OK gives "0000000000"
        drive<app::TFormVlozIC>([&](app::TFormVlozIC *d) {
            shownTexts.append(d->EditIC->text());
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        }),
    };
    QTest::mouseClick(main->PanelNovaDB, Qt::LeftButton);
    EXPECT_EQ(dialogs.executed, QStringList({QStringLiteral("FormVlozIC"), QStringLiteral("FormVlozIC")}));
    EXPECT_EQ(shownTexts, QStringList({QStringLiteral("0000000777")})); // the current number again
    EXPECT_EQ(main->CurrentIC(), QStringLiteral("0000000777"));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files), before);
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), QByteArray("0000000777\r\n"));

    // Cancel at the question: no dialog at all.
    dialogs.clear();
    dialogs.answers = {ui::MsgResult::Cancel};
    QTest::mouseClick(main->PanelNovaDB, Qt::LeftButton);
    EXPECT_TRUE(dialogs.executed.isEmpty());
    EXPECT_EQ(main->CurrentIC(), QStringLiteral("0000000777"));
}

// From 12a-3.4 the digits 1234 stay; the other characters are dropped without a beep. Six more
// digits fill the field to ten, and the eleventh is refused with a beep and leaves the text as it
// was.
TEST_F(Shell, TheNumberDialogTakesTenDigitsAtMost)
{
    startProgram();
    app::TFormVlozIC *d = main->FormVlozIC;
    d->show();
    QApplication::setActiveWindow(d);
    d->EditIC->clear();
    QTest::keyClicks(d->EditIC, QStringLiteral("12a-3.4"));
    EXPECT_EQ(d->EditIC->text(), QStringLiteral("1234"));
    QTest::keyClicks(d->EditIC, QStringLiteral("567890"));
    EXPECT_EQ(dialogs.beeps, 0);
    QTest::keyClicks(d->EditIC, QStringLiteral("1"));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(d->EditIC->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(d->EditIC->cursorPosition(), 10);
    d->hide();
    EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(Shell, EscClosesTheNumberDialogAsStorno)
{
    startProgram();
    app::TFormVlozIC *d = main->FormVlozIC;
    d->show();
    QApplication::setActiveWindow(d);
    d->EditIC->clear();
    QTest::keyClicks(d->EditIC, QStringLiteral("123"));
    QTest::keyClick(d->EditIC, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(Shell, ANewDatabaseReplacesTheCurrentOneOfTheSameNumber)
{
    makeDatabase(QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
    writeTable(dir.file(QStringLiteral("Data/0000000123-2.dbf")), store::schemas::sheetFields(2),
               {{QStringLiteral("0000000123"), QStringLiteral("123456781")}});
    startProgram();
    // Proves that the old record was loaded; without it the count of 0 after the click would say
    // nothing.
    ASSERT_EQ(main->database().table(2).recordCount(), 1);
    dialogs.screens = {enterNumber(QStringLiteral("123"))};
    QTest::mouseClick(main->PanelNovaDB, Qt::LeftButton);
    EXPECT_EQ(main->database().table(2).recordCount(), 0);
    EXPECT_EQ(main->database().table(1).recordCount(), 1);
}

TEST_F(Shell, AConfigurationThatCannotBeReadStartsWithoutADatabase)
{
    // A directory under the file's name makes opening it as a file fail, whatever the rights of
    // the user running the test.
    QDir().mkpath(dir.file(QStringLiteral("VELTCfg.txt")));
    startProgram();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Error);
    EXPECT_TRUE(dialogs.messages.at(0).text.contains(QStringLiteral("VELTCfg.txt")));
    EXPECT_EQ(visiblePanels(), QStringList({QStringLiteral("PanelNovaDB")}));
}

TEST_F(Shell, ADamagedTableIsReportedAndOpenedAllTheSame)
{
    makeDatabase(QStringLiteral("0000000123"), {1, 2});
    QByteArray table2 = TestDir::readBytes(dir.file(QStringLiteral("Data/0000000123-2.dbf")));
    // A DBF header keeps the record count in four bytes from offset 4, lowest first, so a small
    // count fits into the first of them. No records are added, so the header and the file's length
    // disagree.
    table2[4] = 5; // the header claims five records
    TestDir::writeBytes(dir.file(QStringLiteral("Data/0000000123-2.dbf")), table2);
    startProgram();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.messages.at(0).text.contains(QStringLiteral("hlavička uvádí 5 záznamů")))
        << dialogs.messages.at(0).text.toStdString();
    EXPECT_TRUE(main->PanelTab[2]->isVisibleTo(main.get()));
}

TEST_F(Shell, AMissingCodeListKeepsTheScreenClosedAndClosesTheOthers)
{
    makeDatabase(QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
    QFile::remove(dir.file(QStringLiteral("Ciselniky/Cis-J.DBF")));
    startProgram();
    QTest::mouseClick(main->PanelTab[2], Qt::LeftButton);
    EXPECT_TRUE(dialogs.executed.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.at(0).text.contains(QStringLiteral("Cis-J.DBF"))) << dialogs.messages.at(0).text.toStdString();
    // The lists that did open must be closed again when one is missing, so that a failed opening
    // leaves nothing held.
    for (const char *object : {"DbfCisA", "DbfCisZ", "DbfCisD", "DbfCisJ", "DbfCisP4"})
        EXPECT_FALSE(main->codeLists().table("TFormProvozovna", object)->isOpen()) << object;
}

// The display format is an edit mask on the table's field, present while the sheet is open:
// 123456781 shows as 12345 678 1, grouped 5-3-1. That is why the texts are read inside the handler
// and checked again after the click, when the plain digits are back.
TEST_F(Shell, TheEstablishmentsScreenShowsTheIdentifierMaskedOnlyWhileOpen)
{
    makeDatabase(QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
    writeTable(dir.file(QStringLiteral("Data/0000000123-2.dbf")), store::schemas::sheetFields(2),
               {{QStringLiteral("0000000123"), QStringLiteral("123456781")}});
    startProgram();
    QString shown, listed, currentIC;
    bool listsOpen = false;
    dialogs.screens = {drive<sheets::TFormProvozovna>([&](sheets::TFormProvozovna *s) {
        shown = s->DBEdit2->displayText();
        listed = s->listGrid()->model()->index(0, 0).data().toString();
        currentIC = s->CurrentIC;
        listsOpen = s->DbfCisA->isOpen() && s->DbfCisP4->isOpen();
    })};
    QTest::mouseClick(main->PanelTab[2], Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("12345 678 1"));
    EXPECT_EQ(listed, QStringLiteral("12345 678 1"));
    EXPECT_EQ(currentIC, QStringLiteral("0000000123"));
    EXPECT_TRUE(listsOpen);
    store::DbfTable &t = main->database().table(2);
    EXPECT_TRUE(t.editMask(t.fieldIndex(u"IDF")).isEmpty());
    EXPECT_EQ(main->FormProvozovna->DBEdit2->displayText(), QStringLiteral("123456781"));
    EXPECT_FALSE(main->FormProvozovna->DbfCisA->isOpen());
}

TEST(Czech, QtsOwnDialogsSpeakCzech)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // The mnemonic sign is removed, since it can stand anywhere in a button's text.
    const auto text = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(u'&'); };
    EXPECT_EQ(text(QMessageBox::Cancel), QStringLiteral("Zrušit"));
    EXPECT_EQ(text(QMessageBox::Yes), QStringLiteral("Ano"));
    EXPECT_EQ(text(QMessageBox::No), QStringLiteral("Ne"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

TEST_F(Shell, ClosingTheMainWindowClosesTheTables)
{
    makeDatabase(QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
    startProgram();
    ASSERT_TRUE(main->database().table(4).isOpen());
    main->close();
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(main->database().table(n).isOpen()) << n;
}

} // namespace

namespace {

// The start says what it found of a run that was stopped, and asks once, through the dialogs,
// whether to remove the records of a post that never finished.
TEST_F(Shell, TheStartSaysWhatAStoppedRunLeftAndOffersToRepairATable)
{
    makeDatabaseWithOneEstablishment();
    // A new database left half-written, and a record beyond the count of table -2.
    writeTable(dir.file(QStringLiteral("DataNova/0000000456-1.dbf")), store::schemas::sheetFields(1), {});
    const QString path = dir.file(QStringLiteral("Data/0000000123-2.dbf"));
    QByteArray bytes = TestDir::readBytes(path);
    const int length = store::schemas::recordLength(2);
    // Copies the first record to just before the last byte, the end mark of a DBF file. The header
    // still counts one record, so the copy looks like a post that wrote its data and stopped
    // before raising the count.
    bytes.insert(bytes.size() - 1, bytes.mid(store::schemas::headerLength(2), length));
    TestDir::writeBytes(path, bytes);
    // In the order of the boxes: Ok for the notice about the half-written database, Yes for the
    // repair.
    dialogs.answers = {ui::MsgResult::Ok, ui::MsgResult::Yes};

    startProgram();
    ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Information);
    EXPECT_TRUE(dialogs.messages.at(0).text.contains(QStringLiteral("otevřena je původní databáze 0000000123")));
    EXPECT_EQ(dialogs.messages.at(1).buttons, ui::MsgButtons::YesNo);
    EXPECT_TRUE(dialogs.messages.at(1).text.contains(QStringLiteral("nedokončený zápis (1 záznam)")))
        << dialogs.messages.at(1).text.toStdString();
    EXPECT_EQ(main->database().table(2).recordCount(), 1);
    EXPECT_EQ(visiblePanels(), kAllPanels);
    // The program is closed before the file is measured, so that it has finished with the table.
    // Exactly one record length must be gone.
    main.reset();
    EXPECT_EQ(TestDir::readBytes(path).size(), bytes.size() - length);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("DataNova"))));

    // Repaired, the table asks nothing at the next start.
    dialogs.clear();
    startProgram();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messageTexts().join(u'\n').toStdString();
}

} // namespace
