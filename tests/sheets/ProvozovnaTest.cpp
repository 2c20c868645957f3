/*
 * Drives the establishments sheet, number 2, through the running program and checks what reaches
 * the screen, the recorded messages and the stored table. The fixture fixes the clock, makes a
 * database and starts the program; a test then hands its steps to onScreen, which runs them while
 * the sheet is open. Keys and clicks go to the real widgets, so focus, masks and checks act as
 * they do for a user. What stands after onScreen sees the same table once the sheet has closed,
 * which tells a saved record from one that was dropped. Navigation moves the one cursor that
 * screen and tests share.
 */
#include "support/ProgramFixture.h"

#include "sheets/TFormProvozovna.h"
#include "store/Clock.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/TFormProgres.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Sheet 2 is reached in two ways: through the form's Dbf1 inside the steps, and through table()
// outside them. Both show the same records, so a test can change something in the form and confirm
// it afterwards in the table.
class Provozovna : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The clock is set before the program starts, so a new record's date can be compared with
        // a constant: Insert must give 22.12.2026.
        store::Clock::setFixed(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
        makeDatabase(QStringLiteral("0000000123"), {1, 2, 3, 4, 5, 6, 7, 8});
        startProgram();
    }
    void TearDown() override
    {
        // The fixed time is static state that outlives the fixture, so it is replaced here with a
        // null QDateTime; otherwise later tests would inherit this one's date.
        store::Clock::setFixed(QDateTime());
        ProgramFixture::TearDown();
    }
    void onScreen(std::function<void(sheets::TFormProvozovna *)> steps)
    {
        openScreen<sheets::TFormProvozovna>(2, std::move(steps));
    }
    store::DbfTable &table() { return main->database().table(2); }
    // Collects IDF in table order, which makes the result usable for checking a sort. The walk
    // moves the shared cursor and leaves the table at its end, so call it where the current record
    // no longer matters.
    QStringList identifiers()
    {
        QStringList ids;
        for (table().first(); !table().eof(); table().next())
            ids.append(table().value(u"IDF"));
        return ids;
    }
};

using gui::click;

// Inserts a record and types the identifier into the masked edit.
void insertWithIdentifier(sheets::TFormProvozovna *s, const QString &digits)
{
    // Insert also puts the focus in DBEdit2, which the keys below rely on.
    click(s, ui::DBNavigator::Insert);
    // Home moves the caret to the start of the mask, so the digits fill it from the left. With an
    // empty string nothing is typed and the identifier stays blank, which some tests use on
    // purpose.
    QTest::keyClick(s->DBEdit2, Qt::Key_Home);
    QTest::keyClicks(s->DBEdit2, digits);
}

// The number and the date must appear both in the record and in the edits: a default set in the
// table alone would leave the screen stale. The last check places the form 20 pixels right of and
// below the corner of the usable screen area.
TEST_F(Provozovna, ANewRecordHasItsDefaultsAndTheFocusInTheIdentifier)
{
    onScreen([](sheets::TFormProvozovna *s) {
        EXPECT_EQ(gui::caption(s), QStringLiteral("A. Provozovny"));
        click(s, ui::DBNavigator::Insert);
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
        EXPECT_EQ(s->Dbf1->value(u"IC"), QStringLiteral("0000000123"));
        EXPECT_EQ(s->Dbf1->value(u"Datum"), QStringLiteral("22.12.2026"));
        EXPECT_EQ(s->icEdit()->text(), QStringLiteral("0000000123"));
        EXPECT_EQ(s->DBEditDatum->text(), QStringLiteral("22.12.2026"));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit2);
        EXPECT_EQ(s->pos(), s->screen()->availableGeometry().topLeft() + QPoint(20, 20));
    });
}

// The caret of the identifier's mask stands at its first empty place whenever the focus is
// put there: right after Insert, and when a message puts the focus back.
TEST_F(Provozovna, DigitsTypedWhereTheFocusIsPutLandInTheMask)
{
    onScreen([this](sheets::TFormProvozovna *s) {
        click(s, ui::DBNavigator::Insert);
        ASSERT_EQ(QApplication::focusWidget(), s->DBEdit2);
        // Five of the nine digits leave the mask incomplete, so Tab brings the message and the
        // focus comes back. The four digits typed later complete the number: 12345 and 6781 give
        // 123456781.
        QTest::keyClicks(s->DBEdit2, QStringLiteral("12345"));
        QTest::keyClick(s->DBEdit2, Qt::Key_Tab);
        EXPECT_EQ(dialogs.messageTexts().value(0), QStringLiteral("Neplatná vstupní hodnota. Změny zrušíte klávesou Esc."));
        ASSERT_EQ(QApplication::focusWidget(), s->DBEdit2);
        s->DBEdit2->setCursorPosition(s->DBEdit2->text().size()); // where a click at the end puts it
        // Dropping the focus and setting it again is what moves the caret from the end of the text
        // to the sixth digit's place. Without that move the next digits would not join the first
        // five.
        s->DBEdit2->clearFocus();
        s->DBEdit2->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(s->DBEdit2, QStringLiteral("6781"));
        // The stored text has no mask spaces, unlike the displayed one, so it can be compared
        // directly with the field.
        EXPECT_EQ(s->DBEdit2->storedText(), QStringLiteral("123456781"));
        click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Browse);
    });
    EXPECT_EQ(identifiers(), QStringList({QStringLiteral("123456781")}));
}

TEST_F(Provozovna, AGoodIdentifierIsSavedAsNineDigits)
{
    onScreen([this](sheets::TFormProvozovna *s) {
        insertWithIdentifier(s, QStringLiteral("123456781"));
        EXPECT_EQ(s->DBEdit2->displayText(), QStringLiteral("12345 678 1"));
        // Moving to the name makes the identifier edit run its check on leaving; the empty message
        // list below therefore covers both this step and the save.
        focusTo(s->DBEditNazev);
        QTest::keyClicks(s->DBEditNazev, QStringLiteral("Kotelna Sever"));
        click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Browse);
    });
    ASSERT_EQ(table().recordCount(), 1);
    EXPECT_EQ(identifiers(), QStringList({QStringLiteral("123456781")}));
    // identifiers() has already walked to the end, yet the single record is still the current one
    // there, so its name can be read without going back to the first.
    EXPECT_EQ(table().value(u"Nazev"), QStringLiteral("Kotelna Sever"));
}

// The length and the last digit are checked independently, and both faults are reported in that
// order. 123456789 has nine digits but ends in 9, so one message comes; 12345671 ends in 1 but has
// eight digits, so the other comes; an empty identifier fails both.
TEST_F(Provozovna, ABadIdentifierIsRefusedWithEachMessage)
{
    const QString length = QStringLiteral("ČKÚ_IČP_R nemá 9 znaků.");
    const QString last = QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".");
    const struct
    {
        const char *digits;
        QStringList messages;
    } cases[] = {
        {"123456789", {last}},
        {"12345671", {length}},
        {"", {length, last}},
    };
    for (const auto &c : cases) {
        // The cases share one fixture, so messages and beeps of the previous case have to go
        // before they are counted again.
        dialogs.clear();
        // The sheet is opened anew for each case. Closing it drops the refused record, so the
        // count after the steps is 0 and the next case starts from an empty table.
        onScreen([&](sheets::TFormProvozovna *s) {
            insertWithIdentifier(s, QString::fromLatin1(c.digits));
            click(s, ui::DBNavigator::Post); // a post from the navigator leaves the focus in the edit
            EXPECT_EQ(dialogs.messageTexts(), c.messages) << c.digits;
            // Each refusal beeps once, so the blank identifier gives two beeps.
            EXPECT_EQ(dialogs.beeps, c.messages.size());
            for (const auto &m : dialogs.messages)
                EXPECT_EQ(m.icon, ui::MsgIcon::Error);
            EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
            EXPECT_EQ(QApplication::focusWidget(), s->DBEdit2);
        });
        EXPECT_EQ(table().recordCount(), 0) << c.digits;
    }
}

TEST_F(Provozovna, LeavingTheIdentifierChecksItAndAnIncompleteOneCannotBeLeft)
{
    onScreen([this](sheets::TFormProvozovna *s) {
        // Four digits do not fill the mask, so the mask's own message comes on leaving, ahead of
        // the identifier's length and last digit checks.
        insertWithIdentifier(s, QStringLiteral("1234"));
        focusTo(s->DBEditNazev);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.at(0).text.startsWith(QStringLiteral("Neplatná vstupní hodnota")));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit2);

        dialogs.messages.clear();
        dialogs.beeps = 0;
        // No Home here: the caret already stands after 1234, and the five new digits complete
        // 123456789. The mask is then satisfied and the last digit check gets its turn.
        QTest::keyClicks(s->DBEdit2, QStringLiteral("56789"));
        EXPECT_EQ(s->DBEdit2->displayText(), QStringLiteral("12345 678 9"));
        focusTo(s->DBEditNazev);
        EXPECT_EQ(dialogs.messageTexts(), QStringList({QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        EXPECT_EQ(dialogs.beeps, 1);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit2);
        // The refused number is already in the record although the focus was sent back. The check
        // holds the user in the edit; it does not undo the field.
        EXPECT_EQ(s->Dbf1->value(u"IDF"), QStringLiteral("123456789"));
    });
}

TEST_F(Provozovna, ChoosingARegionFillsItsCodes)
{
    onScreen([](sheets::TFormProvozovna *s) {
        insertWithIdentifier(s, QStringLiteral("123456781"));
        ui::DBLookupComboBox *nuts = s->DBLookupComboBox2;
        // Column 4 of the list's model holds the code being looked for. The assertion stops the
        // test if the code is not there, before the row is used to build an index.
        const int row = static_cast<ui::TableModel *>(nuts->model())->findRow(4, QStringLiteral("CZ0201"));
        ASSERT_GE(row, 0);
        nuts->showPopup();
        QAbstractItemView *view = nuts->view();
        const QModelIndex index = view->model()->index(row, 0);
        view->setCurrentIndex(index);
        // Setting the current index only moves the highlight; Return in the open list is what
        // makes it a choice. One choice fills two fields, NUTS with CZ0201 and CKO with 3201.
        QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(s->Dbf1->value(u"NUTS"), QStringLiteral("CZ0201"));
        EXPECT_EQ(s->Dbf1->value(u"CKO"), QStringLiteral("3201"));
        EXPECT_EQ(s->DBEditNUTS->text(), QStringLiteral("CZ0201"));
        EXPECT_EQ(nuts->currentText(), QStringLiteral("Benešov (Středočeský kraj)"));
    });
}

// Closing the list unchosen leaves the region's codes as they are, wherever the list stood;
// the list follows the region shown.
TEST_F(Provozovna, ARegionListClosedWithoutAChoiceChangesNothing)
{
    onScreen([](sheets::TFormProvozovna *s) {
        ui::DBLookupComboBox *nuts = s->DBLookupComboBox2;
        auto *model = static_cast<ui::TableModel *>(nuts->model());
        insertWithIdentifier(s, QStringLiteral("123456781"));
        nuts->showPopup();
        nuts->view()->setCurrentIndex(model->index(model->findRow(4, QStringLiteral("CZ0201")), 0));
        QTest::keyClick(nuts->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(s->Dbf1->value(u"CKO"), QStringLiteral("3201"));
        click(s, ui::DBNavigator::Post);

        QTest::keyClicks(s->DBEditNazev, QStringLiteral("Sklad")); // in editing again
        ASSERT_TRUE(s->Dbf1->isEditing());
        // Moves the region table away from the record's region. If closing the list counted as a
        // choice, the codes of this first row would overwrite CZ0201 and 3201.
        s->DbfCisA->goToRow(0);
        nuts->showPopup();
        nuts->hidePopup();
        QCoreApplication::processEvents();
        EXPECT_EQ(s->Dbf1->value(u"NUTS"), QStringLiteral("CZ0201"));
        EXPECT_EQ(s->Dbf1->value(u"CKO"), QStringLiteral("3201"));
        click(s, ui::DBNavigator::Post);
        s->DbfCisA->goToRow(0);
        // Going to a record must bring the region table back to that record's region, even after
        // it was moved by hand on the line before.
        s->Dbf1->first();
        EXPECT_EQ(s->DbfCisA->value(u"NUTS"), QStringLiteral("CZ0201"));
    });
    EXPECT_EQ(table().value(u"CKO"), QStringLiteral("3201"));
}

TEST_F(Provozovna, ACodeMissingFromItsListShowsAnEmptyBox)
{
    writeTable(dir.file(QStringLiteral("Data/0000000123-2.dbf")), store::schemas::sheetFields(2), {});
    // The tables are closed before their file is replaced and opened again afterwards, so the
    // program reads the new record instead of working on the old file.
    main->CloseTables();
    // Values go by position in the field list of sheet 2, so an index here depends on the order of
    // the schema's fields. Those not set stay empty.
    QStringList values(25);
    values[0] = QStringLiteral("0000000123");
    values[1] = QStringLiteral("123456781");
    values[20] = QStringLiteral("9"); // Stav
    values[12] = QStringLiteral("1"); // SklPar4
    writeTable(dir.file(QStringLiteral("Data/0000000123-2.dbf")), store::schemas::sheetFields(2), {values});
    main->OpenDatabase();
    onScreen([](sheets::TFormProvozovna *s) {
        EXPECT_EQ(s->Stav.code->text(), QStringLiteral("9"));
        // Code 9 has no row in its list: the box shows nothing, but the code edit keeps the stored
        // value visible. SklPar4 below, whose code is in its list, shows that the empty text is
        // not the normal state.
        EXPECT_EQ(s->Stav.lookup->currentIndex(), -1);
        EXPECT_EQ(s->Stav.lookup->currentText(), QString());
        EXPECT_EQ(s->SklPar4.code->text(), QStringLiteral("1"));
        EXPECT_FALSE(s->SklPar4.lookup->currentText().isEmpty());
    });
}

TEST_F(Provozovna, AWrongDateIsReportedOnLeaving)
{
    onScreen([this](sheets::TFormProvozovna *s) {
        insertWithIdentifier(s, QStringLiteral("123456781"));
        focusTo(s->DBEditDatum);
        // The default date is selected so that the typing replaces it instead of being added to
        // it.
        s->DBEditDatum->selectAll();
        QTest::keyClicks(s->DBEditDatum, QStringLiteral("31.2.2006"));
        focusTo(s->DBEditJmeno);
        // February has no 31st day, so the date is refused with its text quoted. Unlike the
        // identifier's checks this message comes without a beep, but the focus returns to the edit
        // just the same.
        EXPECT_EQ(dialogs.messageTexts(), QStringList({QStringLiteral("\"31.2.2006\" není platné datum.")}));
        EXPECT_EQ(dialogs.beeps, 0);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEditDatum);
        // The date does not stop the save.
        click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Browse);
    });
}

TEST_F(Provozovna, SortingOrdersTheIdentifiersAndDropsDeletedRecords)
{
    onScreen([this](sheets::TFormProvozovna *s) {
        // The identifiers go in from highest to lowest, so an untouched order could not pass for a
        // sorted one.
        for (const char *idf : {"300000001", "200000001", "150000001", "100000001"}) {
            insertWithIdentifier(s, QString::fromLatin1(idf));
            click(s, ui::DBNavigator::Post);
        }
        // Delete 150000001 (the third), after the confirmation.
        s->listGrid()->selectRow(2);
        EXPECT_EQ(s->Dbf1->value(u"IDF"), QStringLiteral("150000001"));
        click(s, ui::DBNavigator::Delete);
        EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("Odstranit záznam?"));
        // A sort this short is over before its progress window would tell anything.
        struct ShowSeen : QObject
        {
            bool seen = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // The flag stays set once a Show event has come, so a window shown and hidden
                // again during the sort is noticed too; isVisible() afterwards would miss it.
                // Returning false lets the events go on to the window.
                seen = seen || event->type() == QEvent::Show;
                return false;
            }
        } show;
        main->FormProgres->installEventFilter(&show);
        QTest::mouseClick(s->sortButton(), Qt::LeftButton);
        main->FormProgres->removeEventFilter(&show);
        EXPECT_FALSE(show.seen);
        EXPECT_FALSE(main->FormProgres->isVisible());
        EXPECT_EQ(s->listGrid()->model()->rowCount(), 3);
        EXPECT_EQ(s->listGrid()->model()->index(0, 0).data().toString(), QStringLiteral("10000 000 1"));
        // The list, frozen during the sort, stands on the current record after it.
        EXPECT_EQ(s->listGrid()->currentIndex().row(), s->Dbf1->row());
        EXPECT_TRUE(s->listGrid()->selectionModel()->isRowSelected(s->Dbf1->row(), {}));
    });
    EXPECT_EQ(identifiers(), QStringList({QStringLiteral("100000001"), QStringLiteral("200000001"),
                                          QStringLiteral("300000001")}));
    // Four records were written and one deleted. Three physical records mean that the sort wrote
    // the file anew without the deleted one, not just hid it.
    EXPECT_EQ(table().physicalRecordCount(), 3);
}

// A record whose save the identifier check refuses ends the sort at once: each message comes
// once, the record stays in editing and the file is not rewritten.
TEST_F(Provozovna, ASortEndsAtOnceWhenTheRecordCannotBeSaved)
{
    const QStringList identifierMessages = {QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."),
                                            QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")};
    const struct
    {
        const char *name;
        const char *digits;
        QStringList last; // what is said last
    } cases[] = {
        // The masked edit keeps the focus, and the click does nothing more.
        {"an incomplete identifier", "12345", {QStringLiteral("Neplatná vstupní hodnota. Změny zrušíte klávesou Esc.")}},
        {"nothing typed after Insert", "", identifierMessages},
    };
    onScreen([&](sheets::TFormProvozovna *s) {
        // One saved record gives the file something the sort could rewrite; it must be there
        // unchanged at the end.
        insertWithIdentifier(s, QStringLiteral("100000001"));
        click(s, ui::DBNavigator::Post);
        for (const auto &c : cases) {
            dialogs.messages.clear();
            insertWithIdentifier(s, QString::fromLatin1(c.digits));
            QTest::mouseClick(s->sortButton(), Qt::LeftButton);
            // Leaving the edit speaks, once; the sort begins only when the record can be left.
            const QStringList texts = dialogs.messageTexts();
            // Compares just the tail of the messages, as leaving the edit may speak before the
            // part that matters. For the incomplete number that is the last message, for the blank
            // one the last two.
            EXPECT_EQ(texts.mid(texts.size() - c.last.size()), c.last) << c.name;
            EXPECT_LE(texts.size(), 4) << c.name << ": " << texts.join(u'|').toStdString();
            for (const QString &t : texts)
                EXPECT_FALSE(t.contains(QStringLiteral("celočíselná"))) << c.name << ": " << t.toStdString();
            EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert) << c.name;
            EXPECT_FALSE(main->FormProgres->isVisible()) << c.name;
            // Cancel drops the refused insert, so the next case starts from a record that can be
            // left.
            click(s, ui::DBNavigator::Cancel);
        }
    });
    EXPECT_EQ(identifiers(), QStringList({QStringLiteral("100000001")}));
    EXPECT_EQ(table().physicalRecordCount(), 1);
}

TEST_F(Provozovna, TabFollowsTheRowsAndLabelsNameTheirFields)
{
    onScreen([](sheets::TFormProvozovna *s) {
        // Tab can leave the identifier only when it is complete and ends in 1, so a good one is
        // typed before the walk.
        insertWithIdentifier(s, QStringLiteral("123456781"));
        ASSERT_EQ(QApplication::focusWidget(), s->DBEdit2);
        const QList<QWidget *> order = {s->DBEditNazev, s->DBEditUlice, s->DBEditCP, s->DBEditCO, s->DBEditObec,
                                        s->DBEditPSC};
        for (QWidget *next : order) {
            // The key goes to whichever widget has the focus at that moment, so one wrong step
            // also shows in the steps after it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        EXPECT_EQ(s->DBEdit2->accessibleName(), QStringLiteral("8. Ident. provozovny (ČKÚ_IČP_R)"));
        EXPECT_EQ(s->DBLookupComboBox2->accessibleName(), QStringLiteral("14. CZ NUTS"));
        const auto labels = s->fieldsPanel()->findChildren<QLabel *>();
        // The label is found by the number its text begins with. Its buddy is the code edit, while
        // the box beside that edit carries the caption as its accessible name.
        const auto nuts = std::find_if(labels.begin(), labels.end(), [](QLabel *l) { return l->text().startsWith(u"14."); });
        ASSERT_NE(nuts, labels.end());
        EXPECT_EQ((*nuts)->buddy(), s->DBEditNUTS);
        EXPECT_EQ(s->Skladba[0].code->toolTip().left(22), QStringLiteral("Směrnice 2001/80/EC o "));
    });
}

TEST_F(Provozovna, TabFromTheLastFieldGoesToTheList)
{
    onScreen([](sheets::TFormProvozovna *s) {
        // A record whose identifier lets the focus go on (the sheet opens in the identifier).
        insertWithIdentifier(s, QStringLiteral("123456781"));
        focusTo(s->OchranaDat.lookup);
        QTest::keyClick(s->OchranaDat.lookup, Qt::Key_Tab);
        // When this fails, the name of the widget that did get the focus is printed; the test for
        // null covers the case that none has it.
        EXPECT_EQ(QApplication::focusWidget(), s->listGrid())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    });
}

// The rows keep their spacing when the form is shorter than its window: the room left goes
// below the last row, none around the caption of row 18.
TEST_F(Provozovna, RowsKeepTheirSpacingAroundCaptions)
{
    onScreen([](sheets::TFormProvozovna *s) {
        // The pending layout events must be handled first, or the positions measured below could
        // be those from before the form was laid out.
        QCoreApplication::processEvents();
        // Positions are mapped to the form, since y() is relative to a widget's own parent and
        // could not be compared across panels.
        const auto top = [s](QWidget *w) { return w->mapTo(s, QPoint()).y(); };
        // Two neighbouring rows give the step that the others are measured by. With a step of 30
        // pixels, for example, the distance across the caption may be at most 64.
        const int rowStep = top(s->DBEditUTJ) - top(s->DBEditZUJ);
        EXPECT_GT(rowStep, 0);
        // Row 17, the caption of 18, then its first line: two steps, give or take a few pixels.
        EXPECT_LE(top(s->Skladba[0].lookup) - top(s->SklPar4.lookup), 2 * rowStep + 4);
        EXPECT_EQ(top(s->DBEditEMail) - top(s->DBEditTelFax), rowStep);
    });
}

TEST_F(Provozovna, ClosingTheScreenCancelsWhatWasNotSaved)
{
    onScreen([](sheets::TFormProvozovna *s) { insertWithIdentifier(s, QStringLiteral("123456781")); });
    EXPECT_EQ(table().state(), store::DbfTable::State::Browse);
    EXPECT_EQ(table().recordCount(), 0);
    // A record added while the screen is hidden gets no defaults.
    ASSERT_TRUE(table().append());
    EXPECT_EQ(table().value(u"Datum"), QString());
    // This record has no identifier and is still saved, so the identifier's check, like the
    // defaults, does not act while the sheet is hidden.
    ASSERT_TRUE(table().post());
}

} // namespace
