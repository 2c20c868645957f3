/*
 * Tests the layer that builds a data-entry sheet from declared rows: controls, captions, Tab
 * order, paged slots, and the checks run on leaving a field or posting a record. The fixture
 * writes three small DBF tables into a temporary directory, opens them and shows a real window
 * over them. The tests then type, click and move the focus as a user would, and read the result
 * from the controls and from the table behind them. Screen and tests share the table's current
 * record, so a step on the table moves the screen too. A last test builds rows on a bare panel
 * with no table.
 */
#include "support/RecordingProgress.h"
#include "support/Records.h"
#include "support/ScreenDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/ScreenRows.h"
#include "ui/SheetFrame.h"
#include "ui/SlotPager.h"

#include "store/DbfTable.h"
#include "store/Schemas.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using ui::DBEdit;
using ui::FieldKind;

// Every field is character data, the amounts and the date included, so the tests compare stored
// values as text. The numbered names are what the slot patterns expand to: "Mnoz%1" in slot 2 is
// Mnoz2, so the numbers must run from 1 to the pager's slot count.
const store::FieldDefs kFields = {
    {QStringLiteral("IC"), 'C', 10, 0},      {QStringLiteral("IdfProv"), 'C', 9, 0},
    {QStringLiteral("Nazev"), 'C', 30, 0},   {QStringLiteral("Cislo"), 'C', 3, 0},
    {QStringLiteral("Datum"), 'C', 10, 0},   {QStringLiteral("Kod"), 'C', 2, 0},
    {QStringLiteral("KodZL1"), 'C', 2, 0},   {QStringLiteral("KodZL2"), 'C', 2, 0},
    {QStringLiteral("KodZL3"), 'C', 2, 0},   {QStringLiteral("Mnoz1"), 'C', 7, 0},
    {QStringLiteral("Mnoz2"), 'C', 7, 0},    {QStringLiteral("Mnoz3"), 'C', 7, 0},
};

// A screen declared in a few rows, with a group of three slots paged by "<" and ">".
class TestScreen : public ui::SheetFrame
{
public:
    TestScreen(store::DbfTable *table, store::DbfTable *list, store::DbfTable *establishments)
        : ui::SheetFrame(table, {{QStringLiteral("Cislo"), QStringLiteral("Číslo")}})
        , m_list(list)
        , m_establishments(establishments)
    {
        setObjectName(QStringLiteral("FormTest"));
        attachTableRules();
    }

    // Null until buildForm has run. Public because the tests read and move the slot directly.
    ui::SlotPager *pager = nullptr;
    QLabel *slotCaption = nullptr;
    // Counts the runs of Dbf1BeforePost, so a test can tell a post that passed the rule from one
    // that never met it.
    int checks = 0;

    // Fills in the owner's IC and puts the slots back to the first, so that an Insert made while
    // slot 3 is shown starts the new record at slot 1. It uses the pager, so the form must be
    // built before a record is added through the screen.
    void Dbf1NewRecord() override
    {
        Dbf1->setValue(u"IC", CurrentIC);
        pager->restart();
    }
    // Returning false refuses the post and leaves the table in editing. Only the name "chyba" is
    // refused, which gives the tests a record that fails on demand.
    bool Dbf1BeforePost() override
    {
        ++checks;
        return Dbf1->value(u"Nazev") != u"chyba";
    }

protected:
    // The order of the calls is the order of the rows on the screen and so of the Tab key, which
    // TabFollowsTheRows checks. A row inserted here needs its stops added to the list in that
    // test.
    void buildForm() override
    {
        addEstablishmentRow(m_establishments);
        ui::ScreenRows r(rows(), Dbf1);
        // A row without a name gets its control names from the field, as DBEditNazev. Cislo is
        // given DBEdit3 instead, to cover the explicit name. The CodeTree row makes three
        // controls: a shaded code, a drop-down and a "..." button.
        r.add({
            {.caption = QStringLiteral("9. Název"), .field = QStringLiteral("Nazev"), .hint = QStringLiteral("Celý název")},
            {.caption = QStringLiteral("10. Číslo"), .field = QStringLiteral("Cislo"), .kind = FieldKind::Digits,
             .name = QStringLiteral("DBEdit3")},
            {.caption = QStringLiteral("11. Datum"), .field = QStringLiteral("Datum"), .kind = FieldKind::Date},
            {.caption = QStringLiteral("12. Kód"), .field = QStringLiteral("Kod"), .kind = FieldKind::CodeTree,
             .list = m_list},
        });
        pager = new ui::SlotPager(Dbf1, 3, ui::SlotPager::Suffix::Plain, this);
        // The rows that follow take their accessible names from this line without its colon:
        // "Látka :" and "Množství" give "Látka Množství". The label is kept because its text
        // changes with the slot.
        slotCaption = r.caption(QStringLiteral("Látka :"));
        // One set of controls serves all three slots; paging binds it to another field. Object
        // names leave the number out, so DBEditMnoz is the same edit whether it shows Mnoz1 or
        // Mnoz3.
        r.addSlots(*pager, {
            {.caption = QStringLiteral("Kód látky"), .field = QStringLiteral("KodZL%1"), .kind = FieldKind::Code,
             .list = m_list, .indent = true},
            {.caption = QStringLiteral("Množství"), .field = QStringLiteral("Mnoz%1"), .kind = FieldKind::Decimal,
             .indent = true},
        });
        // The names run against the order on the screen: the left button, back, is SpeedButton2,
        // and the right one, forward, is SpeedButton1. The tests find them by these names.
        QToolButton *prior = pager->priorButton(QStringLiteral("Předchozí látka"));
        QToolButton *next = pager->nextButton(QStringLiteral("Další látka"));
        prior->setObjectName(QStringLiteral("SpeedButton2"));
        next->setObjectName(QStringLiteral("SpeedButton1"));
        rows().addRow(QString(), {prior, next});
        // The caption follows the pager's signal rather than the buttons, so it changes however
        // the slot was reached. Slot 2 gives "Látka 2 :".
        connect(pager, &ui::SlotPager::slotShown, this,
                [this](int n) { slotCaption->setText(QStringLiteral("Látka %1 :").arg(n)); });
        setSortKeys({QStringLiteral("Cislo")}, nullptr);
    }

private:
    // Neither table is owned here. Both belong to the fixture and must outlive the screen.
    store::DbfTable *m_list;
    store::DbfTable *m_establishments;
};

// Shares its name with ui::ScreenRows, the class under test, so that one has to be written with
// its namespace in this code.
class ScreenRows : public ::testing::Test
{
protected:
    // A failed ASSERT here ends the setup and skips the test body, but TearDown still runs,
    // possibly with no screen made.
    void SetUp() override
    {
        // The gaps in the records matter. The second has no IdfProv, which the establishment check
        // needs, and its amounts differ from the first's, so a stale edit shows up. Cislo runs 2,
        // 1, so that sorting has something to change.
        writeTable(dir.file(QStringLiteral("t.dbf")), kFields,
                   {record(kFields, {{"IdfProv", "123456781"}, {"Nazev", "První"}, {"Cislo", "2"}, {"KodZL1", "A1"}, {"Mnoz1", "1.5"},
                                     {"KodZL2", "B2"}, {"Mnoz2", "2.5"}, {"Mnoz3", "3.5"}}),
                    record(kFields, {{"Nazev", "Druhý"}, {"Cislo", "1"}, {"Mnoz2", "20"}, {"Mnoz3", "30"}})});
        writeTable(dir.file(QStringLiteral("c.dbf")), {{QStringLiteral("KOD"), 'C', 2, 0}, {QStringLiteral("TEXT"), 'C', 20, 0}},
                   {{QStringLiteral("A1"), QStringLiteral("Áčko")}, {QStringLiteral("B2"), QStringLiteral("Béčko")}});
        // The one establishment carries the identifier of the first record, so leaving that field
        // there raises no message.
        writeTable(dir.file(QStringLiteral("e.dbf")), store::schemas::sheetFields(2),
                   {sheetRecord(2, {{"IDF", "123456781"}, {"Nazev", "Jih"}})});
        for (auto [t, f] : {std::pair{&table, "t.dbf"}, {&list, "c.dbf"}, {&establishments, "e.dbf"}}) {
            t->setFileName(dir.file(QString::fromLatin1(f)));
            ASSERT_TRUE(t->open());
        }
        screen = std::make_unique<TestScreen>(&table, &list, &establishments);
        screen->CurrentIC = QStringLiteral("0000000123");
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // Focus belongs to the active window. Without this QApplication::focusWidget() could be
        // null and the Tab and leaving tests would have nothing to look at.
        QApplication::setActiveWindow(screen.get());
    }
    void TearDown() override
    {
        // The screen goes first because it works on the table that is closed next.
        screen.reset();
        table.close(); // written back to check below
    }
    template <typename T>
    T *find(const char *name) { return gui::control<T>(screen.get(), QString::fromLatin1(name)); }
    DBEdit *amount() { return find<DBEdit>("DBEditMnoz"); }
    // Reads the current record as the table holds it now, with changes that are not posted yet. To
    // see what reached the file, close and reopen the table first.
    QString stored(const char *field) { return table.value(QString::fromLatin1(field)); }

    // Members are destroyed from the bottom up: the screen before the tables it points to, and the
    // directory last, after the files in it are done with.
    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable table, list, establishments;
    std::unique_ptr<TestScreen> screen;
};

TEST_F(ScreenRows, EachRowMakesItsNamedBoundControlsWithCaptionNameAndHint)
{
    auto *name = find<DBEdit>("DBEditNazev");
    auto *number = find<DBEdit>("DBEdit3");
    auto *date = find<DBEdit>("DBEditDatum");
    ASSERT_TRUE(name && number && date);
    EXPECT_EQ(name->text(), QStringLiteral("První"));
    EXPECT_EQ(number->field(), QStringLiteral("Cislo"));
    EXPECT_EQ(number->keyFilter(), DBEdit::KeyFilter::Digits);
    EXPECT_EQ(amount()->keyFilter(), DBEdit::KeyFilter::Decimal);
    EXPECT_EQ(name->accessibleName(), QStringLiteral("9. Název"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("Celý název"));
    // The width follows the field's: 30 characters against 3.
    EXPECT_GT(name->width(), 2 * number->width());

    auto *code = find<DBEdit>("DBEditKod");
    auto *lookup = find<ui::DBLookupComboBox>("DBLookupComboBoxKod");
    auto *tree = find<QPushButton>("BitBtnKod");
    ASSERT_TRUE(code && lookup && tree);
    // The code edit only displays the value; the drop-down beside it is bound to the same field
    // and does the choosing.
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_EQ(lookup->field(), QStringLiteral("Kod"));
    EXPECT_EQ(tree->text(), QStringLiteral("..."));
    EXPECT_EQ(lookup->accessibleName(), QStringLiteral("12. Kód"));

    // Captions: dotted up to the field, the buddy of the row's first control; the rows under a
    // caption line are indented and named after it.
    QLabel *dateLabel = nullptr;
    for (QLabel *l : screen->fieldsPanel()->findChildren<QLabel *>()) {
        if (l->buddy() == date)
            dateLabel = l;
    }
    ASSERT_NE(dateLabel, nullptr);
    // Only the first four dots are compared, so the test does not depend on how many fill the
    // space up to the field.
    EXPECT_TRUE(dateLabel->text().startsWith(QStringLiteral("11. Datum ....")));
    EXPECT_EQ(amount()->accessibleName(), QStringLiteral("Látka Množství"));
    EXPECT_EQ(find<DBEdit>("DBEditKodZL")->accessibleName(), QStringLiteral("Látka Kód látky"));
}

TEST_F(ScreenRows, TabFollowsTheRows)
{
    // The shaded code beside a drop-down is no stop of Tab: the drop-down is its control.
    const char *order[] = {"DBEditNazev", "DBEdit3", "DBEditDatum", "DBLookupComboBoxKod", "BitBtnKod",
                           "DBLookupComboBoxKodZL", "DBEditMnoz"};
    gui::leaveTo(find<QWidget>("DBEdit2"));
    for (const char *name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Each Tab starts from where the last one landed, so the first miss ends the test. The
        // dialog texts are printed because a check that refused to let go of the focus would show
        // there.
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name)) << dialogs.messageTexts().join(u'|').toStdString();
    }
}

TEST_F(ScreenRows, ADateIsCheckedOnLeaving)
{
    // Well formed but not a day of the calendar, so the check has to look at the month's length
    // and not just at the pattern.
    gui::type(find<DBEdit>("DBEditDatum"), QStringLiteral("31.2.2026"));
    gui::leaveTo(find<DBEdit>("DBEditNazev"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Error);
    EXPECT_EQ(QApplication::focusWidget(), find<DBEdit>("DBEditDatum"));
}

TEST_F(ScreenRows, TypingIntoASlotAndPagingAtOnceStoresItInThatSlot)
{
    auto *next = find<QToolButton>("SpeedButton1");
    gui::click(next);
    ASSERT_EQ(screen->pager->slot(), 2);
    EXPECT_EQ(amount()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(screen->slotCaption->text(), QStringLiteral("Látka 2 :"));
    EXPECT_EQ(find<ui::DBLookupComboBox>("DBLookupComboBoxKodZL")->currentText(), QStringLiteral("Béčko"));

    // Typed with a decimal comma; the table gets a point, as 7.25 below.
    gui::type(amount(), QStringLiteral("7,25"));
    gui::click(next); // takes no focus: the typed text is still in the edit
    EXPECT_EQ(QApplication::focusWidget(), amount()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(screen->pager->slot(), 3);
    // The typed amount has to be written before the edit is bound to Mnoz3. In the other order it
    // would be lost or land in the third slot, whose 3.5 is checked as well.
    EXPECT_EQ(stored("Mnoz2"), QStringLiteral("7.25"));
    EXPECT_EQ(amount()->field(), QStringLiteral("Mnoz3"));
    EXPECT_EQ(amount()->text(), QStringLiteral("3.5"));
    EXPECT_EQ(screen->slotCaption->text(), QStringLiteral("Látka 3 :"));
    gui::click(screen.get(), ui::DBNavigator::Post);
    // Reopening reads the record back from the file, so these two checks cover the post and not
    // just the record in memory.
    table.close();
    ASSERT_TRUE(table.open());
    EXPECT_EQ(stored("Mnoz2"), QStringLiteral("7.25"));
    EXPECT_EQ(stored("Mnoz3"), QStringLiteral("3.5"));
}

TEST_F(ScreenRows, PagingPastEitherEndChangesNothing)
{
    const struct
    {
        const char *button;
        int from;
    } cases[] = {{"SpeedButton2", 1}, {"SpeedButton1", 3}};
    for (const auto &c : cases) {
        screen->pager->select(c.from);
        screen->slotCaption->clear();
        gui::click(find<QToolButton>(c.button));
        EXPECT_EQ(screen->pager->slot(), c.from) << c.button;
        EXPECT_EQ(amount()->field(), QStringLiteral("Mnoz%1").arg(c.from)) << c.button;
        // A click that goes nowhere must not put the record into editing either.
        EXPECT_FALSE(table.isEditing()) << c.button;
    }
    EXPECT_EQ(find<QToolButton>("SpeedButton1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(ScreenRows, ANewRecordShowsTheFirstSlotAndAnotherRecordKeepsTheSlot)
{
    screen->pager->select(3);
    // Moving to another record keeps slot 3, so the edit now shows the second record's Mnoz3.
    table.next();
    EXPECT_EQ(screen->pager->slot(), 3);
    EXPECT_EQ(amount()->text(), QStringLiteral("30"));

    gui::type(amount(), QStringLiteral("9"));
    gui::click(screen.get(), ui::DBNavigator::Post);
    EXPECT_EQ(stored("Mnoz3"), QStringLiteral("9"));
    gui::click(screen.get(), ui::DBNavigator::Insert);
    EXPECT_EQ(screen->pager->slot(), 1);
    EXPECT_EQ(amount()->field(), QStringLiteral("Mnoz1"));
    EXPECT_TRUE(amount()->text().isEmpty());
    EXPECT_EQ(stored("IC"), QStringLiteral("0000000123"));
    EXPECT_EQ(stored("Mnoz1"), QString()); // nothing of the record before
    EXPECT_EQ(stored("Mnoz3"), QString());
    gui::click(find<QToolButton>("SpeedButton1"));
    EXPECT_FALSE(table.value(u"IC").isEmpty()); // paging in the new record writes nothing of the one before
    EXPECT_EQ(stored("Mnoz1"), QString());
}

TEST_F(ScreenRows, TheTableRulesActOnlyWhileTheScreenIsShown)
{
    gui::type(find<DBEdit>("DBEditNazev"), QStringLiteral("chyba"));
    gui::click(screen.get(), ui::DBNavigator::Post);
    EXPECT_EQ(screen->checks, 1);
    EXPECT_TRUE(table.isEditing()); // refused
    // The refused record is still in editing, so it is dropped before the append below.
    table.cancel();

    screen->hide();
    // Appends straight on the table with the screen hidden. IC stays empty because Dbf1NewRecord
    // did not run, and "chyba" can be posted because Dbf1BeforePost did not; the count stays at 1.
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(table.value(u"IC").isEmpty());
    table.setValue(u"Nazev", QStringLiteral("chyba"));
    EXPECT_TRUE(table.post());
    EXPECT_EQ(screen->checks, 1);
}

TEST_F(ScreenRows, TheEstablishmentIsCheckedWhenTheFocusLeavesBothItsControls)
{
    auto *edit = find<DBEdit>("DBEdit2");
    auto *lookup = find<ui::DBLookupComboBox>("DBLookupComboBox1");
    table.next(); // without an establishment
    // Edit and drop-down count as one place: going back and forth between them raises no message,
    // though the identifier is empty. The check comes when the focus goes to a third control, and
    // it brings the focus back to the edit.
    gui::leaveTo(edit);
    gui::leaveTo(lookup);
    gui::leaveTo(edit);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    gui::leaveTo(find<DBEdit>("DBEditNazev"));
    ASSERT_FALSE(dialogs.messages.isEmpty()); // the empty identifier
    EXPECT_EQ(dialogs.messages.at(0).text, QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."));
    EXPECT_EQ(QApplication::focusWidget(), edit);

    dialogs.clear();
    // Choosing in the drop-down fills the edit as well. The nine characters are shown in groups of
    // 5, 3 and 1, so 123456781 reads "12345 678 1".
    gui::choose(lookup, QStringLiteral("123456781"));
    EXPECT_EQ(edit->displayText(), QStringLiteral("12345 678 1"));
    gui::leaveTo(find<DBEdit>("DBEditNazev"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ScreenRows, SortSortsByTheKeysGiven)
{
    gui::click(screen->sortButton());
    QStringList numbers;
    for (table.first(); !table.eof(); table.next())
        numbers.append(table.value(u"Cislo"));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// A plain TEST needs a suite name of its own, since GoogleTest does not let it share one with
// TEST_F. No table is passed, so only the building of the rows is tested, not their data.
TEST(FormRowsDeclared, ACaptionWithItsOwnDotsOrAColonKeepsIt)
{
    QWidget panel;
    auto *grid = new QGridLayout(&panel);
    ui::FormRows rows(grid);
    ui::ScreenRows r(rows, nullptr);
    const ui::BuiltRow own = r.add({.caption = QStringLiteral("9. Název ...."), .field = QStringLiteral("Nazev")});
    const ui::BuiltRow colon = r.add({.caption = QStringLiteral("Rok :"), .field = QStringLiteral("Rok")});
    // A joined row goes on the line of the row before it and shares its label, here "Rok :". Its
    // own caption stands between the two edits, and as "/" says little when read aloud, the
    // accessible name is given separately.
    const ui::BuiltRow joined = r.add({.caption = QStringLiteral("/"), .field = QStringLiteral("CO"), .join = true,
                                       .accessible = QStringLiteral("Číslo orientační")});
    // The choices come from the declaration and not from a table. The row's control is then a
    // combo box, returned in items, and the label's buddy is that box.
    const ui::BuiltRow items = r.add({.caption = QStringLiteral("20. Zdroj"), .field = QStringLiteral("ZvlVelZdr"),
                                      .kind = FieldKind::Items, .items = {QStringLiteral("ANO"), QStringLiteral("NE")}});
    EXPECT_EQ(own.row.label->text(), QStringLiteral("9. Název ...."));
    EXPECT_EQ(colon.row.label->text(), QStringLiteral("Rok :"));
    EXPECT_EQ(joined.row.label, colon.row.label);
    EXPECT_EQ(joined.row.controls.size(), 3); // the edit, "/", the second edit
    EXPECT_EQ(joined.edit->objectName(), QStringLiteral("DBEditCO"));
    EXPECT_EQ(joined.edit->accessibleName(), QStringLiteral("Číslo orientační"));
    EXPECT_EQ(colon.edit->accessibleName(), QStringLiteral("Rok :"));
    ASSERT_NE(items.items, nullptr);
    EXPECT_EQ(items.items->objectName(), QStringLiteral("DBComboBoxZvlVelZdr"));
    EXPECT_EQ(items.items->count(), 2);
    EXPECT_EQ(items.row.label->buddy(), items.items);
}

} // namespace
