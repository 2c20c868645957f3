/*
 * Drives the screen of table 1 through the running program and checks both its widgets and what
 * ends up in the table. Each test starts from a newly created database, opens the screen from the
 * menu and passes its steps as a lambda that works on the open screen. Checks on the stored record
 * come after onScreen returns, when the screen's edits have been either saved or dropped.
 */
#include "support/ProgramFixture.h"

#include "sheets/TFormProvozovatel.h"
#include "store/Settings.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"

#include <QToolButton>

namespace {

class Provozovatel : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        dialogs.screens = {}; // no dialog during start
        startProgram();
        // A new database for 123 gives the operator record.
        QString error;
        // A failed ASSERT here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(main->database().CreateEmptyDatabase(QStringLiteral("0000000123"), &error));
        // The program started before this database existed, so the menu is refreshed before a
        // screen is opened from it.
        main->UpdateMenu();
    }
    // Opens the screen from the menu and runs the steps in it.
    void onScreen(std::function<void(sheets::TFormProvozovatel *)> steps)
    {
        openScreen<sheets::TFormProvozovatel>(1, std::move(steps));
    }
    store::DbfTable &table() { return main->database().table(1); }
};

// Saves by a real click on the navigator, the way a user does, not by calling the table.
void post(sheets::TFormProvozovatel *s)
{
    QTest::mouseClick(s->DBNavigator1->button(ui::DBNavigator::Post), Qt::LeftButton);
}

TEST_F(Provozovatel, TheScreenShowsTheRecordWithTheFocusInTheName)
{
    onScreen([](sheets::TFormProvozovatel *s) {
        EXPECT_EQ(gui::caption(s), QStringLiteral("A. Provozovatel"));
        EXPECT_EQ(s->DBEditIC->text(), QStringLiteral("0000000123"));
        EXPECT_TRUE(s->DBEditIC->isReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), s->DBEditNazev);
        EXPECT_EQ(s->DBEditNazev->maxLength(), 63);
        EXPECT_EQ(s->DBEditPSC->maxLength(), 5);
        // Only saving and cancelling.
        EXPECT_EQ(s->DBNavigator1->button(ui::DBNavigator::Insert), nullptr);
        EXPECT_NE(s->DBNavigator1->button(ui::DBNavigator::Post), nullptr);
    });
}

TEST_F(Provozovatel, ASaveKeepsTheYearAndPutsBackTheAddress)
{
    onScreen([](sheets::TFormProvozovatel *s) {
        focusTo(s->DBEditEMail);
        s->DBEditEMail->selectAll();
        QTest::keyClicks(s->DBEditEMail, QStringLiteral("nekdo@jinde.cz"));
        focusTo(s->DBEditRok);
        s->DBEditRok->selectAll();
        QTest::keyClicks(s->DBEditRok, QStringLiteral("2007"));
        focusTo(s->DBEditNazev);
        typeText(s->DBEditNazev, QStringLiteral("Teplárna Žďár, a.s."));
        // The name field is the last one typed in, so the save must also take in text whose field
        // was not left by a focusTo.
        post(s);
    });
    // Reopening makes the checks read the saved file, not the record held in memory.
    table().close();
    ASSERT_TRUE(table().open());
    EXPECT_EQ(table().value(u"EMail"), store::settings::receivingDepartmentEmail());
    EXPECT_EQ(table().value(u"Rok"), QStringLiteral("2007"));
    EXPECT_EQ(table().value(u"Nazev"), QStringLiteral("Teplárna Žďár, a.s."));
    // The version stays 2006 although the year typed and saved is 2007.
    EXPECT_EQ(table().value(u"Verze"), QStringLiteral("2006"));
}

TEST_F(Provozovatel, DigitsOnlyInTheActivityCodeAndPostCode)
{
    onScreen([](sheets::TFormProvozovatel *s) {
        focusTo(s->DBEditOKEC);
        QTest::keyClicks(s->DBEditOKEC, QStringLiteral("40a.1-0"));
        EXPECT_EQ(s->DBEditOKEC->text(), QStringLiteral("4010"));
        focusTo(s->DBEditPSC);
        // Six keys for a field of five: the space is refused without using up a place, so the last
        // digit still fits.
        QTest::keyClicks(s->DBEditPSC, QStringLiteral("591 01"));
        EXPECT_EQ(s->DBEditPSC->text(), QStringLiteral("59101"));
    });
}

TEST_F(Provozovatel, ClosingWithoutSavingDiscardsTheChanges)
{
    onScreen([](sheets::TFormProvozovatel *s) {
        focusTo(s->DBEditNazev);
        typeText(s->DBEditNazev, QStringLiteral("Neuloženo"));
        focusTo(s->DBEditObec); // the name is stored in the record, not saved
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Edit);
    });
    // The edit pending above is gone; the record in memory is checked first, then the file after
    // reopening.
    EXPECT_EQ(table().state(), store::DbfTable::State::Browse);
    EXPECT_EQ(table().value(u"Nazev"), QString());
    table().close();
    ASSERT_TRUE(table().open());
    EXPECT_EQ(table().value(u"Nazev"), QString());
}

} // namespace
