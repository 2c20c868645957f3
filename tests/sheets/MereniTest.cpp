// Sheet G, the one-off measurements, driven through its real controls from the menu.

#include "PollutantFixture.h"

#include "sheets/TFormMereni.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/ScreenRows.h"
#include "ui/TFormVyberCis.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using sheets::TFormMereni;
using State = store::DbfTable::State;

// The nine controls of a slot, by the field patterns they show.
const QStringList kSlotControls = {
    QStringLiteral("DBEditKodZL"),    QStringLiteral("DBEditEmLimJed"), QStringLiteral("DBEditEmLimHod"),
    QStringLiteral("DBEditKoncJed"),  QStringLiteral("DBEditKoncHod"),  QStringLiteral("DBEditHmTokJed"),
    QStringLiteral("DBEditHmTokHod"), QStringLiteral("DBEditMerEmJed"), QStringLiteral("DBEditMerEmHod")};

// The tests act through the controls inside onScreen, then read table() once the screen has
// closed, so a value must have reached the table itself and not just the edit that showed it.
class Mereni : public PollutantFixture
{
protected:
    void SetUp() override
    {
        PollutantFixture::SetUp();
        start(8, measurements);
    }
    // Captures by reference are fine in steps: locals such as placed and seen are filled while the
    // screen is up and examined after this call returns.
    void onScreen(std::function<void(TFormMereni *)> steps) { openScreen<TFormMereni>(8, std::move(steps)); }
    store::DbfTable &table() { return main->database().table(8); }

    // Slot 1 holds a code whose name is found, slot 2 a code without a name, and slot 4 the sole
    // concentration. CisZar32 is deliberately short, so that the padding done by a save can be
    // seen as 007.
    QList<FieldValues> measurements = {
        {{"IC", "0000000123"}, {"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "7"}, {"EvCMer", "1"},
         {"KodZL1", "0001"}, {"EmLimJed1", "1"}, {"EmLimHod1", "250"}, {"KodZL2", "9999"}, {"KoncHod4", "12.5"}},
    };
};

TEST_F(Mereni, PagesThroughSixSlotsOfNineFields)
{
    onScreen([](TFormMereni *s) {
        EXPECT_EQ(gui::caption(s), QStringLiteral("G. Jednorázová měření"));
        EXPECT_EQ(s->GroupBoxZL->title(), QStringLiteral(" Naměřené hodnoty "));
        EXPECT_EQ(s->LabelZL->text(), QStringLiteral("Znečišťující látka 1"));
        EXPECT_EQ(s->SpeedButton1->toolTip(), QStringLiteral("Další (Ctrl+PgDown)"));
        EXPECT_EQ(s->SpeedButton2->toolTip(), QStringLiteral("Předchozí (Ctrl+PgUp)"));
        // Paging back from the first slot must stop there and not wrap round to slot 6.
        gui::click(s->SpeedButton2);
        EXPECT_EQ(s->SlotNo(), 1);
        // Three steps from slot 1 lead to slot 4, where the record has its KoncHod value.
        for (int i = 0; i < 3; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(gui::control<ui::DBEdit>(s, QStringLiteral("DBEditKoncHod"))->text(), QStringLiteral("12.5"));
        // Two steps would reach the end from slot 4; the other eight show that paging stops at 6.
        for (int i = 0; i < 10; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->SlotNo(), 6);
        EXPECT_EQ(s->LabelZL->text(), QStringLiteral("Znečišťující látka 6"));
        for (const QString &name : kSlotControls) {
            // The same nine controls serve every slot and are bound anew on paging. mid(6) cuts
            // off "DBEdit", so DBEditKodZL must now be bound to KodZL6.
            const QString field = gui::control<ui::DBEdit>(s, name)->field();
            EXPECT_EQ(field, name.mid(6) + u'6') << name.toStdString();
        }
        EXPECT_EQ(gui::control<ui::DBLookupComboBox>(s, QStringLiteral("DBLookupComboBoxMerEmJed"))->field(),
                  QStringLiteral("MerEmJed6"));
        // Paging alone must not put the record into edit, or looking through the slots would leave
        // a change to save.
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
        // The unit of the specific emission drops down 25 rows, the others 20.
        EXPECT_EQ(gui::control<ui::DBLookupComboBox>(s, QStringLiteral("DBLookupComboBoxMerEmJed"))->maxVisibleItems(), 25);
        EXPECT_EQ(gui::control<ui::DBLookupComboBox>(s, QStringLiteral("DBLookupComboBoxKoncJed"))->maxVisibleItems(), 20);
    });
}

TEST_F(Mereni, AValueTypedInSlot3AndPagedAtOnceIsKeptThere)
{
    onScreen([this](TFormMereni *s) {
        // Two clicks bring up slot 3, which has no values in the stored record.
        gui::click(s->SpeedButton1);
        gui::click(s->SpeedButton1);
        gui::choose(gui::control<ui::DBLookupComboBox>(s, QStringLiteral("DBLookupComboBoxKoncJed")), QStringLiteral("5"));
        // No range limit: what the decimal filter lets through is stored.
        gui::type(gui::control<ui::DBEdit>(s, QStringLiteral("DBEditKoncHod")), QStringLiteral("98765,4"));
        // The edit still has the focus here. Its text has to be written to KoncHod3 before the
        // control is bound to KoncHod4; in the other order 98765.4 would replace the 12.5 of slot
        // 4 or be lost.
        gui::click(s->SpeedButton1);
        EXPECT_EQ(s->Dbf1->value(u"KoncJed3"), QStringLiteral("5"));
        // The comma that was typed is stored as a decimal point.
        EXPECT_EQ(s->Dbf1->value(u"KoncHod3"), QStringLiteral("98765.4"));
        EXPECT_EQ(s->Dbf1->value(u"KoncHod4"), QStringLiteral("12.5"));
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty());
    });
    EXPECT_EQ(table().value(u"KoncHod3"), QStringLiteral("98765.4"));
}

TEST_F(Mereni, ANewRecordShowsSlot1)
{
    onScreen([](TFormMereni *s) {
        // Slot 4 is shown when the insert comes, so the return to slot 1 can be told from simply
        // staying there.
        for (int i = 0; i < 3; ++i)
            gui::click(s->SpeedButton1);
        gui::click(s, ui::DBNavigator::Insert);
        EXPECT_EQ(s->SlotNo(), 1);
        EXPECT_EQ(s->LabelZL->text(), QStringLiteral("Znečišťující látka 1"));
        EXPECT_EQ(s->Dbf1->value(u"IC"), QStringLiteral("0000000123"));
        EXPECT_EQ(QApplication::focusWidget(), s->establishmentRow().edit);
        gui::choose(s->establishmentRow().lookup, QStringLiteral("123456781"));
        // Back in slot 4, the 12.5 of the record shown before must not have carried over into the
        // new one.
        for (int i = 0; i < 3; ++i)
            gui::click(s->SpeedButton1);
        EXPECT_EQ(s->Dbf1->value(u"KoncHod4"), QString());
    });
}

TEST_F(Mereni, TheSaveZeroFillsTheSourceAndLeavesTheFocusInTheEstablishment)
{
    onScreen([this](TFormMereni *s) {
        gui::type(gui::control<ui::DBEdit>(s, QStringLiteral("DBEditEvCMer")), QStringLiteral("2"));
        // The source number 7 was not touched on the screen; it is this save that turns it into
        // 007.
        gui::click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(s->Dbf1->state(), State::Browse);
        EXPECT_EQ(QApplication::focusWidget(), s->establishmentRow().edit);

        gui::click(s, ui::DBNavigator::Insert);
        gui::click(s, ui::DBNavigator::Post);
        // Just the two newest messages are compared. They come from the empty identifier, which
        // fails both the length and the last character check.
        EXPECT_EQ(texts().mid(texts().size() - 2),
                  QStringList({QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."), QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        // A refused save keeps the record in insert, so what was entered can still be corrected.
        EXPECT_EQ(s->Dbf1->state(), State::Insert);
    });
    // The refused record must not remain in the table after the screen is closed.
    ASSERT_EQ(table().recordCount(), 1);
    table().first();
    EXPECT_EQ(table().value(u"CisZar32"), QStringLiteral("007"));
    EXPECT_EQ(table().value(u"EvCMer"), QStringLiteral("2"));
}

TEST_F(Mereni, ThePollutantCodeItsNameAndTheTreePicker)
{
    QRect placed;
    onScreen([&](TFormMereni *s) {
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Tuhé znečišťující látky (TZL)"));
        gui::click(s->SpeedButton1);
        EXPECT_EQ(s->LabelNazevZL->text(), QString()); // 9999 is not in Cis-V2
        const std::function<int(QDialog *)> choose = gui::choosesCode(QStringLiteral("0501 "));
        // Prepending makes this handler the first in the list. It notes the picker's place before
        // passing the dialog on to choose, which closes it.
        dialogs.screens.prepend([&](QDialog *d) {
            // Subtracting the corner of the screen makes the place relative to it, so the result
            // does not depend on where the window stands on the desktop.
            placed = d->geometry().translated(-s->frameGeometry().topLeft());
            return choose(d);
        });
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QStringLiteral("0501"));
        EXPECT_EQ(s->LabelNazevZL->text(), QStringLiteral("Oxid uhličitý (CO2)"));
        EXPECT_EQ(placed, QRect(0, 265, s->frameGeometry().width(), 300));
        // A heading of the tree is no pollutant: picking it empties the code of the slot shown and
        // leaves slot 1 alone.
        dialogs.screens.prepend(gui::choosesCode(QStringLiteral("Skleníkové plyny")));
        gui::click(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KodZL2"), QString());
        EXPECT_EQ(s->Dbf1->value(u"KodZL1"), QStringLiteral("0001"));
    });
    // The picker form belongs to the main window and is used again, so tree mode has to be
    // switched off after use.
    EXPECT_FALSE(main->FormVyberCis->treeMode());
}

TEST_F(Mereni, TheSourcePickerFillsBothNumbers)
{
    SourcePicker seen;
    onScreen([&](TFormMereni *s) {
        dialogs.screens.prepend(choosesSource101(s, seen));
        gui::click(s->SpeedButton3);
        // One choice replaces both stored numbers, 001 and 7, with the pair 105/101.
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("105"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("101"));
    });
    EXPECT_TRUE(seen.caption.startsWith(QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší ...")));
    EXPECT_EQ(seen.placed, QRect(8, 145, 405, 256));
    // Entries read CisZar29/CisZar32; the first is an empty pair.
    EXPECT_EQ(seen.listed, QStringList({QStringLiteral("/"), QStringLiteral("001/001"), QStringLiteral("105/101")}));
}

TEST_F(Mereni, SortingOrdersByEstablishmentSourceAndMeasurement)
{
    // The keys are establishment, source and measurement, in that order. Measurement 9 comes
    // before 10, which a comparison as text would turn round.
    EXPECT_EQ(sortedBy<TFormMereni>(8, QStringLiteral("EvCMer")),
              QStringList({QStringLiteral("100000001 005 1"), QStringLiteral("123456781 001 5"),
                           QStringLiteral("123456781 002 9"), QStringLiteral("123456781 002 10")}));
}

TEST_F(Mereni, TheMenuOpensItsSevenCodeLists)
{
    EXPECT_EQ(codeListsOpenWhileShown<TFormMereni>(8, QStringLiteral("TFormMereni")),
              QStringList({QStringLiteral("Cis-V2.DBF"), QStringLiteral("Cis-W.DBF"), QStringLiteral("Cis-X1.DBF"),
                           QStringLiteral("Cis-Y1.DBF"), QStringLiteral("Cis-Z1.DBF"), QStringLiteral("Cis-AA.DBF"),
                           QStringLiteral("Cis-AB.DBF")}));
    onScreen([this](TFormMereni *s) {
        EXPECT_TRUE(s->DbfCisAB->isOpen());
        // The screen works on the database's own table object, which is why table() sees its
        // changes.
        EXPECT_EQ(s->Dbf1, &main->database().table(8));
    });
}

} // namespace
