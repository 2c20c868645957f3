/*
 * Drives the screen of sheet 6 through its widgets and then reads the table to see what was
 * stored. The fixture puts a database with one establishment on disk but does not start the
 * program; a test that needs stored records writes sheet 6 first, calls startProgram, and then
 * works inside onScreen. The efficiency edits are tried as typed, as left and as loaded from older
 * data, followed by the year, the tree pickers and the sorting. Messages and beeps pile up in the
 * shared dialogs object, so forget is called before a step whose messages are counted.
 */
#include "support/ProgramFixture.h"

#include "sheets/TFormOdlucovac.h"
#include "store/SheetChecks.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/TFormVyberCis.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

using sheets::TFormOdlucovac;
using ui::DBEdit;
using ui::DBNavigator;

// SetUp stops short of startProgram, since some tests replace the file of sheet 6 first. Calling
// it is the duty of each test, before onScreen or separators is used.
class Odlucovac : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        makeDatabase(QStringLiteral("0000000123"), {1, 3, 4, 5, 6, 7, 8});
        // Sheet 2 is absent from the list above and written here, because the lookup in
        // newSeparator needs an establishment with this IDF to choose.
        writeSheet(dir.file(QStringLiteral("Data/0000000123-2.dbf")), 2,
                   {{{"IC", "0000000123"}, {"IDF", "123456781"}, {"Nazev", "Slévárna"}}});
    }
    void onScreen(std::function<void(TFormOdlucovac *)> steps) { openScreen<TFormOdlucovac>(6, std::move(steps)); }
    store::DbfTable &separators() { return main->database().table(6); }
    void forget()
    {
        dialogs.messages.clear();
        dialogs.beeps = 0;
    }
    DBEdit *edit(TFormOdlucovac *s, const char *name) { return gui::control<DBEdit>(s, QString::fromLatin1(name)); }
    // A new record of the establishment.
    void newSeparator(TFormOdlucovac *s)
    {
        gui::click(s, DBNavigator::Insert);
        gui::choose(gui::control<ui::DBLookupComboBox>(s, QStringLiteral("DBLookupComboBox1")), QStringLiteral("123456781"));
    }
};

TEST_F(Odlucovac, EfficiencyIsCheckedAsItIsTyped)
{
    startProgram();
    // Each case gives the keys typed, the text left in the edit, the message expected, if there is
    // one, and the number of beeps.
    const struct
    {
        const char *typed;
        const char *shown;
        QString message;
        int beeps;
    } cases[] = {
        {"100", "100", QString(), 0},
        {"1000", "", store::kEfficiencyLimitMessage, 1}, // refused at the fourth digit
        {"99,5", "99.5", QString(), 0},
        {"101", "", store::kEfficiencyLimitMessage, 1},
        // A decimal point typed first waits for its digits.
        {".", ".", QString(), 0},
        {".5", ".5", QString(), 0},
        {",5", ".5", QString(), 0},
    };
    onScreen([&](TFormOdlucovac *s) {
        newSeparator(s);
        // All cases run in one new record, one edit after another. The text left by one case is
        // replaced by the next, and forget keeps their messages apart.
        for (DBEdit *e : s->DBEditMax100) {
            for (const auto &c : cases) {
                SCOPED_TRACE(e->objectName().toStdString() + " " + c.typed);
                forget();
                gui::type(e, QString::fromLatin1(c.typed));
                EXPECT_EQ(e->text(), QString::fromLatin1(c.shown));
                EXPECT_EQ(dialogs.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
                if (!c.message.isEmpty()) {
                    // value(0) gives a default entry when the list is empty, so a message that
                    // never came fails the test without reading past the end.
                    EXPECT_EQ(dialogs.messages.value(0).icon, ui::MsgIcon::Error);
                }
                EXPECT_EQ(dialogs.beeps, c.beeps);
                // The focus stays in the edit after a refusal too, so the user can type again at
                // once.
                EXPECT_EQ(s->focusWidget(), e);
            }
        }
        // What was emptied is saved empty.
        gui::type(s->DBEditMax100[0], QStringLiteral("1000"));
        // The first two edits belong to UcPrHLat and UcProv1Lat. One is emptied by its refusal and
        // the other holds a good value, so the save must store an empty field beside 99.5.
        gui::type(s->DBEditMax100[1], QStringLiteral("99,5"));
        gui::click(s, DBNavigator::Post);
    });
    separators().first();
    EXPECT_EQ(separators().value(u"UcPrHLat"), QString());
    EXPECT_EQ(separators().value(u"UcProv1Lat"), QStringLiteral("99.5"));
}

TEST_F(Odlucovac, StoredEfficienciesAreShownNotChecked)
{
    // Values an older database may hold: beyond the limit, or no number at all.
    writeSheet(dir.file(QStringLiteral("Data/0000000123-6.dbf")), 6,
               {{{"IdfProv", "123456781"}, {"CisOdl", "001"}, {"UcPrHLat", "150"}},
                {{"IdfProv", "123456781"}, {"CisOdl", "002"}, {"UcProv1Lat", "x"}, {"UcProv2Lat", "101"}},
                {{"IdfProv", "123456781"}, {"CisOdl", "003"}, {"UcPrHLat", "50"}}});
    startProgram();
    onScreen([&](TFormOdlucovac *s) {
        // Two steps forward show all three records, among them the one with "x" and 101, before
        // going back to the first.
        for (int i = 0; i < 2; ++i)
            gui::click(s, DBNavigator::Next);
        gui::click(s, DBNavigator::First);
        EXPECT_EQ(s->DBEditMax100[0]->text(), QStringLiteral("150"));
        // Changing another field of such a record keeps the stored efficiency.
        gui::type(edit(s, "DBEditVyrTypVel"), QStringLiteral("Cyklon"));
        // This save has the out of range 150 in the record. It must pass, because that efficiency
        // was loaded and not typed.
        gui::click(s, DBNavigator::Post);
        gui::click(s, DBNavigator::Last);
    });
    // Covers the whole visit: neither showing, nor leaving, nor saving these records may raise a
    // message.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.beeps, 0);
    store::DbfTable &t = separators();
    t.first();
    EXPECT_EQ(t.value(u"UcPrHLat"), QStringLiteral("150"));
    EXPECT_EQ(t.value(u"VyrTypVel"), QStringLiteral("Cyklon"));
    // The second record was shown but not edited, so both its odd values must be as they were
    // written.
    t.next();
    EXPECT_EQ(t.value(u"UcProv1Lat"), QStringLiteral("x"));
    EXPECT_EQ(t.value(u"UcProv2Lat"), QStringLiteral("101"));
}

// A stored efficiency that is no number is kept as it is while it is shown; typed at, it is
// judged as a whole and gets the efficiency's own message, its characters never dropped unseen.
TEST_F(Odlucovac, AStoredEfficiencyThatIsNoNumberGetsTheMessageWhenTypedAt)
{
    writeSheet(dir.file(QStringLiteral("Data/0000000123-6.dbf")), 6,
               {{{"IdfProv", "123456781"}, {"CisOdl", "001"}, {"UcPrHLat", "abc"}}});
    startProgram();
    onScreen([&](TFormOdlucovac *s) {
        DBEdit *e = s->DBEditMax100[0];
        EXPECT_EQ(e->text(), QStringLiteral("abc"));
        gui::leaveTo(e);
        // End puts the caret behind the stored text, so the key makes "abc5" instead of replacing
        // a selection.
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClicks(e, QStringLiteral("5"));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{store::kEfficiencyNumberMessage});
        // The refusal empties the edit, the old "abc" included, and the save below stores that
        // empty value.
        EXPECT_EQ(e->text(), QString());
        gui::click(s, DBNavigator::Post);
    });
    separators().first();
    EXPECT_EQ(separators().value(u"UcPrHLat"), QString());
}

// A decimal point typed first waits for the digits; left alone, it is checked on leaving.
TEST_F(Odlucovac, ALoneDecimalPointIsCheckedOnLeaving)
{
    startProgram();
    onScreen([&](TFormOdlucovac *s) {
        newSeparator(s);
        forget();
        gui::type(s->DBEditMax100[1], QStringLiteral("."));
        EXPECT_TRUE(dialogs.messages.isEmpty());
        // Leaving is the point at which "." can no longer become a number such as .5, so the
        // message comes now and the focus goes back.
        gui::leaveTo(s->DBEditMax100[2]);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{store::kEfficiencyNumberMessage});
        EXPECT_EQ(s->focusWidget(), s->DBEditMax100[1]);
        // The lone point must not reach the record, even though it was accepted while typing.
        EXPECT_EQ(s->Dbf1->value(u"UcProv1Lat"), QString());
    });
}

TEST_F(Odlucovac, SavingChecksTheYearAndFillsTheNumber)
{
    startProgram();
    onScreen([&](TFormOdlucovac *s) {
        newSeparator(s);
        gui::type(s->DBEditCisOdl, QStringLiteral("7"));
        // The number is filled up to three digits on leaving the edit, before there is a save.
        gui::leaveTo(edit(s, "DBEditStupen"));
        EXPECT_EQ(s->DBEditCisOdl->text(), QStringLiteral("007"));

        forget();
        gui::type(s->DBEdit7, QStringLiteral("99"));
        gui::click(s, DBNavigator::Post);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{store::kYearMessage});
        // The year check stops the save: the record stays in edit and the focus is set on the year
        // to be corrected.
        EXPECT_TRUE(separators().isEditing());
        EXPECT_EQ(s->focusWidget(), s->DBEdit7);

        // Leaving the year only informs.
        forget();
        gui::leaveTo(edit(s, "DBEditStupen"));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{store::kYearMessage});
        EXPECT_EQ(s->focusWidget(), s->DBEdit7);

        forget();
        // An empty year is allowed. The check concerns a year that was entered, so the same save
        // now goes through.
        gui::type(s->DBEdit7, QString());
        gui::click(s, DBNavigator::Post);
        EXPECT_EQ(dialogs.messageTexts(), QStringList());
        EXPECT_FALSE(separators().isEditing());
    });
    store::DbfTable &t = separators();
    t.first();
    EXPECT_EQ(t.value(u"CisOdl"), QStringLiteral("007"));
    // IC was not typed in this test; the new record received it from the program.
    EXPECT_EQ(t.value(u"IC"), QStringLiteral("0000000123"));
    EXPECT_EQ(t.value(u"RokDoProv"), QString());
}

TEST_F(Odlucovac, TreePickersTakeFourCharactersAndHeadingsClear)
{
    startProgram();
    bool expanded = false;
    onScreen([&](TFormOdlucovac *s) {
        EXPECT_TRUE(s->DbfCisV1->isOpen());
        newSeparator(s);
        const auto picksPollutant = [&](const QString &label, const QString &field) {
            // label and field are captured by value because the handler runs later, when the
            // picker opens, and the temporaries they were passed as are gone by then.
            return [&, label, field](QDialog *d) {
                auto *picker = qobject_cast<ui::TFormVyberCis *>(d);
                if (picker) {
                    // The iterator starts on the first node of the tree, so one step leads to the
                    // second. It is tested for null before use, as a shorter tree would end there.
                    QTreeWidgetItemIterator it(picker->TreeView1);
                    ++it; // the node at position 1
                    expanded = *it && (*it)->isExpanded();
                    // The picker has to open by the lookup of its own field, whose name is built
                    // here, for example DBLookupComboBoxKod1Lat for Kod1Lat.
                    EXPECT_TRUE(gui::opensUnder(gui::placed(picker, s->findChild<QWidget *>(
                                                                        QStringLiteral("DBLookupComboBox") + field)),
                                                300));
                }
                return gui::choosesCode(label)(d);
            };
        };
        const struct
        {
            const char *button, *field;
        } pickers[] = {{"BitBtn4", "KodHlLat"}, {"BitBtn1", "Kod1Lat"}, {"BitBtn2", "Kod2Lat"}};
        for (const auto &p : pickers) {
            SCOPED_TRACE(p.field);
            dialogs.screens.prepend(picksPollutant(QStringLiteral("0002"), QString::fromLatin1(p.field)));
            gui::click(gui::control<QPushButton>(s, QString::fromLatin1(p.button)));
            EXPECT_EQ(separators().value(QString::fromLatin1(p.field)), QStringLiteral("0002"));
            EXPECT_TRUE(expanded);
            // All three buttons share the main window's picker, so tree mode must be off again
            // after each use.
            EXPECT_FALSE(main->FormVyberCis->treeMode());
        }
        dialogs.screens.prepend(gui::choosesCode(QStringLiteral("Základní znečišťující látky")));
        gui::click(gui::control<QPushButton>(s, QStringLiteral("BitBtn1")));
        EXPECT_EQ(separators().value(u"Kod1Lat"), QString());
        // Clearing Kod1Lat through a heading must not touch the code beside it.
        EXPECT_EQ(separators().value(u"KodHlLat"), QStringLiteral("0002"));
    });
    // The code list was open while the screen was shown and has to be closed with it.
    EXPECT_FALSE(main->FormOdlucovac->DbfCisV1->isOpen());
}

TEST_F(Odlucovac, SortsByEstablishmentSourceAndNumber)
{
    writeSheet(dir.file(QStringLiteral("Data/0000000123-6.dbf")), 6,
               {{{"IdfProv", "223456781"}, {"CisZar31", "001"}, {"CisOdl", "001"}},
                {{"IdfProv", "123456781"}, {"CisZar31", "002"}, {"CisOdl", "001"}},
                {{"IdfProv", "123456781"}, {"CisZar31", "001"}, {"CisOdl", "010"}},
                {{"IdfProv", "123456781"}, {"CisOdl", "003"}},
                {{"IdfProv", "123456781"}, {"CisZar31", "001"}, {"CisOdl", "9"}}});
    startProgram();
    onScreen([&](TFormOdlucovac *s) { gui::click(s->sortButton()); });
    QStringList order;
    store::DbfTable &t = separators();
    for (t.first(); !t.eof(); t.next())
        order << t.value(u"IdfProv") + u'/' + t.value(u"CisZar31") + u'/' + t.value(u"CisOdl");
    // The empty source comes first within its establishment. Number 9 precedes 010 because they
    // are compared as numbers; as text, 010 would come first.
    EXPECT_EQ(order, QStringList({"123456781//003", "123456781/001/9", "123456781/001/010", "123456781/002/001",
                                  "223456781/001/001"}));
}

} // namespace
