// Sheet F, the stacks and their pollutants, driven through its real controls from the menu.

#include "PollutantFixture.h"

#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormVyberNad.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/ScreenRows.h"
#include "ui/SlotPager.h"
#include "ui/SortGrid.h"
#include "ui/TFormVyberCis.h"

#include "store/CodeLists.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using sheets::TFormVyduchEmise;
using State = store::DbfTable::State;

// Messages are compared as whole strings, so this must match the screen's text to the letter.
// Leaving the amount's edit and saving the record both give it.
const QString kLimit = QStringLiteral("Maximální přípustná hodnota je 999.999. Zvolte vhodnější měrnou jednotku.");

// Starts each test with one stack record in table 7. Steps passed to onScreen act on the open
// sheet through its controls; checks placed after onScreen returns read the table itself, and so
// show what was really stored.
class VyduchEmise : public PollutantFixture
{
protected:
    // The base fixture is set up before start, which builds on it. The stacks list has a default
    // initializer, so it is already filled when this runs.
    void SetUp() override
    {
        PollutantFixture::SetUp();
        start(7, stacks);
    }
    void onScreen(std::function<void(TFormVyduchEmise *)> steps) { openScreen<TFormVyduchEmise>(7, std::move(steps)); }
    // Fetches the table through main on each call, so a test keeps no reference of its own.
    store::DbfTable &table() { return main->database().table(7); }

    // Slots 1, 2 and 9 matter to the tests: 1 has a known code and an amount, 2 has a code absent
    // from the code list and no amount, 9 is filled far from the first page. The other slots stay
    // empty. The identifier has nine characters and ends in 1, as the save demands.
    QList<FieldValues> stacks = {
        {{"IC", "0000000123"}, {"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"CisVyd", "001"},
         {"KodZL1", "0001"}, {"MJ1", "2"}, {"Mnozstvi1", "4.62"}, {"KodZL2", "9999"}, {"KodZL9", "0003"}, {"Mnozstvi9", "7.5"}},
    };
};

TEST_F(VyduchEmise, PagesThroughFifteenSlotsLetteredAToO)
{
    onScreen([](TFormVyduchEmise *s) {
        EXPECT_EQ(gui::caption(s), QStringLiteral("F. Emise"));
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce A "));
        EXPECT_EQ(s->SpeedButton1->text(), QStringLiteral(">"));
        EXPECT_EQ(s->SpeedButton1->toolTip(), QStringLiteral("Další látka (Ctrl+PgDown)"));
        EXPECT_EQ(s->SpeedButton2->toolTip(), QStringLiteral("Předchozí látka (Ctrl+PgUp)"));
        gui::click(s->SpeedButton2); // "<" on the first slot
        // Paging back stops at the first slot and does not wrap round to 15.
        EXPECT_EQ(s->SlotNo(), 1);
        EXPECT_EQ(s->DBEdit13->text(), QStringLiteral("4.62"));
        gui::click(s->SpeedButton1);
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce B "));
        // From slot 2, thirteen clicks reach slot 15; the other seven must do nothing, so the
        // pager stops at O instead of starting again at A.
        for (int i = 0; i < 20; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->SlotNo(), 15);
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce O "));
        // The same few controls serve all slots: paging binds them to the fields whose names end
        // in the slot's number. Here that must be 15 for each one, or an edit would still write
        // into another slot.
        for (const QString &name : {QStringLiteral("DBEdit11"), QStringLiteral("DBEditMJ"), QStringLiteral("DBEdit13"),
                                    QStringLiteral("DBEditZpStanov")})
            EXPECT_TRUE(gui::control<ui::DBEdit>(s, name)->field().endsWith(u"15")) << name.toStdString();
        EXPECT_EQ(s->DBLookupComboBox11->field(), QStringLiteral("KodZL15"));
        // Moving through slots changed nothing.
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
}

TEST_F(VyduchEmise, AnAmountTypedAndPagedAtOnceStaysInItsSlot)
{
    onScreen([](TFormVyduchEmise *s) {
        gui::click(s->SpeedButton1);
        // No step leaves the edit before the next click, so paging itself has to store the text
        // before it binds the edit to the next field. Done the other way round, 12.5 would land in
        // Mnozstvi3.
        gui::type(s->DBEdit13, QStringLiteral("12,5")); // the comma is typed as a point
        gui::click(s->SpeedButton1);
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi2"), QStringLiteral("12.5"));
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi3"), QString());
        EXPECT_EQ(s->DBEdit13->text(), QString());
        gui::click(s->SpeedButton2);
        // Coming back reads the value from the record again, so this shows that it was stored and
        // not just left standing in the edit.
        EXPECT_EQ(s->DBEdit13->text(), QStringLiteral("12.5"));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    // Read after the screen has closed: the post reached the table, and the neighbouring slot 1
    // kept its amount.
    EXPECT_EQ(table().value(u"Mnozstvi2"), QStringLiteral("12.5"));
    EXPECT_EQ(table().value(u"Mnozstvi1"), QStringLiteral("4.62"));
}

TEST_F(VyduchEmise, ANewRecordShowsSlot1WithNothingOfTheRecordBefore)
{
    onScreen([](TFormVyduchEmise *s) {
        // Eight clicks lead from slot 1 to slot 9, which has an amount. The insert then starts
        // from a page other than the first, with a value that could be left behind.
        for (int i = 1; i < 9; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->DBEdit13->text(), QStringLiteral("7.5"));
        gui::click(s, ui::DBNavigator::Insert);
        // The insert has to turn the pager back and bind the edits again: the title, the slot
        // number and the field name are checked separately because each could lag behind.
        EXPECT_EQ(s->SlotNo(), 1);
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce A "));
        EXPECT_EQ(s->DBEdit13->field(), QStringLiteral("Mnozstvi1"));
        // The new record already carries the same IC as the stored one, while its pollutant fields
        // start empty.
        EXPECT_EQ(s->Dbf1->value(u"IC"), QStringLiteral("0000000123"));
        EXPECT_EQ(QApplication::focusWidget(), s->establishmentRow().edit);
        gui::choose(s->establishmentRow().lookup, QStringLiteral("123456781"));
        // Back to slot 9, the one filled in the record before: both the stored values and the
        // shown text must be empty there.
        for (int i = 1; i < 9; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi9"), QString());
        EXPECT_EQ(s->Dbf1->value(u"KodZL9"), QString());
        EXPECT_EQ(s->DBEdit13->text(), QString());
    });
}

TEST_F(VyduchEmise, TheAmountOnLeavingIt)
{
    // The first four spellings of zero become "0.00" on leaving the edit, while "00" stays as
    // typed. The last row is the limit itself, which is accepted unchanged.
    const struct
    {
        const char *typed;
        const char *stored;
    } zeros[] = {{"0", "0.00"}, {"0.", "0.00"}, {"0.0", "0.00"}, {"0.00", "0.00"}, {"00", "00"}, {"999.999", "999.999"}};
    onScreen([&](TFormVyduchEmise *s) {
        newRecord(s);
        for (const auto &c : zeros) {
            gui::type(s->DBEdit13, QString::fromLatin1(c.typed));
            // Leaving is what rewrites the amount, so the focus must move before the field and the
            // edit are compared.
            gui::leaveTo(s->DBEditCisVyd);
            EXPECT_EQ(s->Dbf1->value(u"Mnozstvi1"), QString::fromLatin1(c.stored)) << c.typed;
            EXPECT_EQ(s->DBEdit13->text(), QString::fromLatin1(c.stored)) << c.typed;
        }
        // No message in the whole loop, so 999.999 still counts as within the limit.
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

        // Above the limit: leaving the edit reports it, keeps it and lets the focus go on; the
        // save reports it again and keeps the record in editing.
        gui::type(s->DBEdit13, QStringLiteral("1000"));
        gui::leaveTo(s->DBEditCisVyd);
        EXPECT_EQ(texts(), QStringList({kLimit}));
        EXPECT_EQ(dialogs.messages.value(0).icon, ui::MsgIcon::Error);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEditCisVyd);
        EXPECT_EQ(s->Dbf1->value(u"Mnozstvi1"), QStringLiteral("1000"));
        // Leaving and saving give the same text. Without emptying the list here, the next
        // comparison would find it twice.
        forget();
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts(), QStringList({kLimit}));
        EXPECT_EQ(s->Dbf1->state(), State::Insert);
        // Unlike leaving the edit, the refused save brings the focus back to the amount.
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit13);
        gui::type(s->DBEdit13, QStringLiteral("1"));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    // One record from the set-up and one from this test; the new one stands last.
    ASSERT_EQ(table().recordCount(), 2);
    table().last();
    EXPECT_EQ(table().value(u"Mnozstvi1"), QStringLiteral("1"));
}

// An amount that is no number is named in Czech; the save is abandoned and the record stays in
// editing.
TEST_F(VyduchEmise, AnAmountThatIsNoNumberStopsTheSave)
{
    onScreen([this](TFormVyduchEmise *s) {
        newRecord(s);
        // A lone point can be typed but has no numeric value. In contrast to an amount over the
        // limit, it also keeps the focus in the edit.
        gui::type(s->DBEdit13, QStringLiteral("."));
        gui::leaveTo(s->DBEditCisVyd);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("\".\" není platné číslo.")}));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit13);
        forget();
        gui::click(s, ui::DBNavigator::Post);
        // Exactly one message: the save must not repeat what it has already said about the same
        // amount.
        EXPECT_EQ(texts(), QStringList({QStringLiteral("\".\" není platné číslo.")}));
        EXPECT_EQ(s->Dbf1->state(), State::Insert);
        // Posted without leaving the edit first, so the save has to turn "0." into "0.00" by
        // itself.
        gui::type(s->DBEdit13, QStringLiteral("0."));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
    });
    table().last();
    EXPECT_EQ(table().value(u"Mnozstvi1"), QStringLiteral("0.00"));
}

// The save checks the amount of every slot, not only of the one shown: a bad amount typed into a
// slot and paged away from is shown in its slot, said, and keeps the record in editing, so that
// nothing the emission sums cannot read is saved.
TEST_F(VyduchEmise, TheSaveChecksTheAmountOfEverySlot)
{
    // The two kinds of bad amount: no number, and a number over the limit. A null message stands
    // for kLimit, which is a QString and does not fit the const char pointer.
    const struct
    {
        const char *typed;
        const char *message;
    } bad[] = {{".", "\".\" není platné číslo."}, {"5000", nullptr}};
    // Each pass adds its own record to the same table; the trace names the amount that was being
    // tried when a check fails.
    for (const auto &c : bad) {
        SCOPED_TRACE(c.typed);
        onScreen([&](TFormVyduchEmise *s) {
            newRecord(s);
            // Two clicks lead from slot 1 to slot 3, lettered C.
            gui::click(s->SpeedButton1);
            gui::click(s->SpeedButton1);
            gui::type(s->DBEdit13, QString::fromLatin1(c.typed)); // slot C, paged away from
            gui::click(s->SpeedButton1);
            gui::type(s->DBEdit13, QStringLiteral("0")); // slot D, stored as "0.00" by the save
            // Three clicks back from slot 4 to slot 1, so that neither the bad amount nor the zero
            // is on the page shown when the save runs.
            gui::click(s->SpeedButton2);
            gui::click(s->SpeedButton2);
            gui::click(s->SpeedButton2);
            EXPECT_EQ(s->SlotNo(), 1);
            gui::type(s->DBEditCisVyd, QStringLiteral("7"));
            // Drops whatever was said on the way, so the next comparison holds only the save's own
            // message.
            forget();
            gui::click(s, ui::DBNavigator::Post);
            EXPECT_EQ(texts(), QStringList({c.message ? QString::fromUtf8(c.message) : kLimit}));
            EXPECT_EQ(s->Dbf1->state(), State::Insert);
            // The save itself turned the pager to the slot at fault, from slot 1 to slot 3, and
            // put the focus in its amount.
            EXPECT_EQ(s->SlotNo(), 3);
            EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Údaje o znečišťující látce C "));
            EXPECT_EQ(s->DBEdit13->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(QApplication::focusWidget(), s->DBEdit13);
            // Mended in its slot, the record is saved.
            gui::type(s->DBEdit13, QStringLiteral("5"));
            forget();
            gui::click(s, ui::DBNavigator::Post);
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(s->Dbf1->state(), State::Browse);
        });
        // The record saved in this pass is the last one, also in the second pass, when the first
        // pass has already added another.
        table().last();
        EXPECT_EQ(table().value(u"Mnozstvi3"), QStringLiteral("5"));
        EXPECT_EQ(table().value(u"Mnozstvi4"), QStringLiteral("0.00"));
        EXPECT_EQ(table().value(u"CisVyd"), QStringLiteral("007")); // zero-filled by the save
    }

    // A bad amount stored before (by a load) is found when the record is next saved.
    table().first();
    // Written straight into the table, past the screen and its checks, so the post accepts the
    // lone point. The asserts stop the test if the record could not be prepared.
    ASSERT_TRUE(table().edit());
    table().setValue(u"Mnozstvi12", QStringLiteral("."));
    ASSERT_TRUE(table().post());
    onScreen([this](TFormVyduchEmise *s) {
        // The passes above ended on the last record, but the bad amount is in the first.
        ASSERT_TRUE(s->Dbf1->first());
        // A change in an unrelated field puts the record into editing. Slot 12 has not been shown,
        // yet the save must find it and page there.
        gui::type(s->DBEditCisVyd, QStringLiteral("2"));
        forget();
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("\".\" není platné číslo.")}));
        EXPECT_EQ(s->SlotNo(), 12);
        EXPECT_EQ(s->Dbf1->state(), State::Edit);
    });
}

TEST_F(VyduchEmise, TheSaveChecksTheEstablishment)
{
    onScreen([this](TFormVyduchEmise *s) {
        // Posted at once, with no establishment chosen.
        gui::click(s, ui::DBNavigator::Insert);
        gui::click(s, ui::DBNavigator::Post);
        // Only the last two messages are compared, because leaving the identifier on the way to
        // the button may add messages of its own before those of the save.
        EXPECT_EQ(texts().mid(texts().size() - 2),
                  QStringList({QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."), QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        EXPECT_EQ(s->Dbf1->state(), State::Insert);
        EXPECT_EQ(QApplication::focusWidget(), s->establishmentRow().edit);
    });
    // Only the record from the set-up remains: closing the screen did not store the refused one.
    EXPECT_EQ(table().recordCount(), 1);
}

TEST_F(VyduchEmise, ThePollutantsNameFollowsItsCode)
{
    onScreen([](TFormVyduchEmise *s) {
        // Slot 1 has code 0001, which the list knows, so its name is there as soon as the screen
        // opens.
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Tuhé znečišťující látky (TZL)"));
        EXPECT_TRUE(s->LabelNazevZL->font().italic());
        gui::click(s->SpeedButton1);
        // A code missing from Cis-V1 shows no name, not the text of the list's first heading.
        EXPECT_EQ(s->DBEdit11->text(), QStringLiteral("9999"));
        EXPECT_EQ(s->LabelNazevZL->text(), QString());
        gui::choose(s->DBLookupComboBox11, QStringLiteral("0002"));
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0002"));
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Oxid siřičitý (oxidy síry vyjádřené jako SO2)"));
        // On a narrow screen the whole name is still shown, on a second line.
        s->resize(760, s->height());
        // Lets the layout react to the new width before the label is measured.
        QCoreApplication::processEvents();
        QLabel *name = s->LabelNazevZL;
        // A wrapped label needs enough height for its width; one that is not wrapped must fit its
        // text on one line. Either way nothing of the name is cut off.
        EXPECT_TRUE(name->wordWrap() ? name->heightForWidth(name->width()) <= name->height()
                                     : name->sizeHint().width() <= name->width())
            << name->width() << " " << name->height();
        gui::click(s->SpeedButton1); // an empty slot
        EXPECT_EQ(s->LabelNazevZL->text(), QString());
    });
}

TEST_F(VyduchEmise, TheTreePickerSetsTheShownSlotsCode)
{
    // Filled while the picker is open and checked after it has closed, so it is declared outside
    // the steps.
    gui::Placed placed;
    onScreen([&](TFormVyduchEmise *s) {
        // The picker belongs to main and is not made by this sheet. Its tree mode is on while the
        // sheet is open and must be off again at the end, or it would carry over to other sheets.
        EXPECT_TRUE(main->FormVyberCis->treeMode());
        gui::click(s->SpeedButton1);
        // Wraps a picker's answer: it notes the position and the first heading, then hands the
        // dialog on. The answer is captured by value because the parameter is gone by the time the
        // dialog opens.
        const auto noting = [&](std::function<int(QDialog *)> then) {
            return [&, then](QDialog *d) {
                auto *p = static_cast<ui::TFormVyberCis *>(d);
                placed = gui::placed(p, s->BitBtn2->parentWidget());
                EXPECT_EQ(p->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Základní znečišťující látky"));
                return then(d);
            };
        };
        // The answer has to be queued before the click, since the click opens the picker and goes
        // on only once it is answered.
        dialogs.screens.prepend(noting(gui::choosesCode(QStringLiteral("0003 "))));
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0003"));
        // The pick goes to the shown slot 2; slot 1 keeps its code.
        EXPECT_EQ(s->Dbf1->value(u"KodZL1"), QStringLiteral("0001"));
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Oxidy dusíku vyjádřené jako oxid dusičitý (NOx jako NO2)"));
        EXPECT_TRUE(gui::opensUnder(placed, 350));

        // Cancelled: nothing changes; a heading: the code is cleared.
        dialogs.screens.prepend(gui::cancels());
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0003"));
        dialogs.screens.prepend(gui::choosesCode(QStringLiteral("Těžké kovy")));
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QString());
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    });
    EXPECT_FALSE(main->FormVyberCis->treeMode());
}

TEST_F(VyduchEmise, TheSourcePickerFillsBothNumbers)
{
    SourcePicker seen;
    onScreen([&](TFormVyduchEmise *s) {
        newRecord(s);
        // The helper picks the source numbered 101. Its device has number 105, so mixing up the
        // two fields would show at once.
        dialogs.screens.prepend(choosesSource101(s, seen));
        gui::click(s->SpeedButton3);
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("105"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("101"));
        EXPECT_EQ(s->DBEdit4->text(), QStringLiteral("101"));
        dialogs.screens.prepend(gui::cancels());
        gui::click(s->SpeedButton3);
        // Cancelling the picker leaves the source number as the first pick set it.
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("101"));
    });
    EXPECT_TRUE(seen.caption.startsWith(QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší ...")));
    EXPECT_EQ(seen.placed, QRect(8, 130, 405, 256));
    // Devices of every type, one row per source, of this establishment only.
    EXPECT_EQ(seen.listed, QStringList({QStringLiteral("/"), QStringLiteral("001/001"), QStringLiteral("105/101")}));
}

TEST_F(VyduchEmise, SortingOrdersByEstablishmentSourceAndStack)
{
    // Stack 9 comes before stack 10, which plain text order would turn round.
    EXPECT_EQ(sortedBy<TFormVyduchEmise>(7, QStringLiteral("CisVyd")),
              QStringList({QStringLiteral("100000001 005 1"), QStringLiteral("123456781 001 5"),
                           QStringLiteral("123456781 002 9"), QStringLiteral("123456781 002 10")}));
}

TEST_F(VyduchEmise, TheMenuOpensItsFiveCodeLists)
{
    // The lists are compared in sequence, so a change in the order as well as in the set of open
    // lists fails here.
    EXPECT_EQ(codeListsOpenWhileShown<TFormVyduchEmise>(7, QStringLiteral("TFormVyduchEmise")),
              QStringList({QStringLiteral("Cis-5.DBF"), QStringLiteral("Cis-X.DBF"), QStringLiteral("Cis-V1.DBF"),
                           QStringLiteral("Cis-6.DBF"), QStringLiteral("Cis-Y.DBF")}));
    onScreen([this](TFormVyduchEmise *s) {
        EXPECT_TRUE(s->DbfCisV1->isOpen());
        // Compares addresses: the sheet works on main's own table object and not on a second one,
        // which is why the tests can read their results through table().
        EXPECT_EQ(s->Dbf1, &main->database().table(7));
    });
}

} // namespace
