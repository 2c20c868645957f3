/*
 * Checks the materials sheet, number 5, whose records name an establishment, a source and up to
 * twelve device slots. The fixture writes the establishment and its devices but does not start the
 * program; a test first writes its own records if it needs them, then calls startProgram() and
 * works through onScreen. Dialogs opened by a click are answered by functions put into
 * dialogs.screens beforehand. Results are read from the materials table, during the steps or after
 * the sheet has closed.
 */
#include "support/ProgramFixture.h"

#include "sheets/DeviceSlots.h"
#include "sheets/TFormSurVyrTep.h"
#include "sheets/TFormVyberNad.h"
#include "store/Proc.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/SortGrid.h"
#include "ui/TFormVyberCis.h"

#include <QPushButton>

namespace {

using sheets::TFormSurVyrTep;
using ui::DBEdit;
using ui::DBNavigator;

// The refusal expected when a picked device has a source other than the one the record already
// holds.
const QString kOtherSource =
    QStringLiteral("Vybraná technologická zařízení nejsou součástí stejného zdroje znečišťování ovzduší.");

class SurVyrTep : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Sheets 2 and 3 are not in this list because they are written below with records of their
        // own.
        makeDatabase(QStringLiteral("0000000123"), {1, 4, 5, 6, 7, 8});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-2.dbf")), 2,
                   {{{"IC", "0000000123"}, {"IDF", "123456781"}, {"Nazev", "Lakovna"}}});
        // The devices differ in what the picker tests need: 001 is of type 1, the others of type
        // 2; 101 and 102 have the different sources 005 and 007, and 103 has none.
        writeSheet(dir.file(QStringLiteral("Data/0000000123-3.dbf")), 3,
                   {{{"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"TypZar", "1"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "101"}, {"CisZar32", "005"}, {"TypZar", "2"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "102"}, {"CisZar32", "007"}, {"TypZar", "2"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "103"}, {"CisZar32", ""}, {"TypZar", "2"}}});
    }
    void onScreen(std::function<void(TFormSurVyrTep *)> steps) { openScreen<TFormSurVyrTep>(5, std::move(steps)); }
    store::DbfTable &materials() { return main->database().table(5); }
    // Drops the messages and beeps so far, so that the next step's can be checked alone. Answers
    // waiting in dialogs.screens are left in place.
    void forget()
    {
        dialogs.messages.clear();
        dialogs.beeps = 0;
    }
    // The establishment is chosen at once because the devices belong to one: all four in the
    // fixture are stored under 123456781.
    void newRecord(TFormSurVyrTep *s)
    {
        gui::click(s, DBNavigator::Insert);
        gui::choose(gui::control<ui::DBLookupComboBox>(s, QStringLiteral("DBLookupComboBox1")), QStringLiteral("123456781"));
    }
};

TEST_F(SurVyrTep, DevicesComeFromTheTechnologicalDevicesOfOneSource)
{
    startProgram();
    QStringList listed;
    QString caption;
    QRect place;
    // Wraps the ordinary answer so that the picker's caption, place and first column are noted
    // before a device is chosen and the window closes. The device is captured by value, because
    // the returned function runs after this call has ended.
    const auto picks = [&](const QString &device) {
        return [&, device](QDialog *d) {
            if (auto *p = qobject_cast<sheets::TFormVyberNad *>(d)) {
                caption = p->windowTitle();
                place = QRect(p->pos(), p->size());
                listed.clear();
                // Row 0 of the grid is its header, so the reading starts at 1 and takes in the
                // empty row.
                for (int r = 1; r < p->SortGrid1->gridRowCount(); ++r)
                    listed.append(p->SortGrid1->cell(0, r));
            }
            return gui::choosesDevice(device)(d);
        };
    };
    onScreen([&](TFormSurVyrTep *s) {
        newRecord(s);
        // Slot 4 from the picker: both copies of the number and the device's source.
        gui::leaveTo(s->Slots->slot(4));
        EXPECT_TRUE(s->Slots->BitBtnVybZar->isVisible());
        // The answer has to be in place before the click, which returns only when the picker is
        // done; the record can therefore be checked right after it.
        dialogs.screens.prepend(picks(QStringLiteral("101")));
        gui::click(s->Slots->BitBtnVybZar);
        // Device 001 is missing from the list since it is of type 1.
        EXPECT_EQ(listed, QStringList({"", "101", "102", "103"})); // below the empty row
        EXPECT_EQ(caption, QStringLiteral(" 29. Čísla technologických zařízení : "));
        EXPECT_EQ(place.height(), 256);
        EXPECT_EQ(place.top() - s->frameGeometry().top(), 200);
        EXPECT_EQ(materials().value(u"CisZarX4"), QStringLiteral("101"));
        EXPECT_EQ(materials().value(u"CisZ29_4"), QStringLiteral("101"));
        EXPECT_EQ(materials().value(u"CisZar32"), QStringLiteral("005"));

        // A device of another source is refused; one without a source empties the record's.
        gui::leaveTo(s->Slots->slot(5));
        // Slot 4 has set the record's source to 005 and device 102 has 007, so the choice is
        // refused and neither the slot nor the source changes.
        dialogs.screens.prepend(picks(QStringLiteral("102")));
        gui::click(s->Slots->BitBtnVybZar);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{kOtherSource});
        EXPECT_EQ(materials().value(u"CisZarX5"), QString());
        EXPECT_EQ(materials().value(u"CisZar32"), QStringLiteral("005"));
        forget();
        gui::leaveTo(s->Slots->slot(5));
        // Device 103 has no source to compare, so it is accepted, and the record's 005 gives way
        // to an empty source.
        dialogs.screens.prepend(picks(QStringLiteral("103")));
        gui::click(s->Slots->BitBtnVybZar);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(materials().value(u"CisZarX5"), QStringLiteral("103"));
        EXPECT_EQ(materials().value(u"CisZar32"), QString());

        // A number typed into a slot is the slot's only.
        gui::type(s->Slots->slot(4), QStringLiteral("9"));
        gui::leaveTo(s->DBEdit4);
        EXPECT_EQ(materials().value(u"CisZarX4"), QStringLiteral("009"));
        // CisZarX4 takes the typed 9 as 009, but CisZ29_4 still holds 101 from the picker. The two
        // fields can therefore differ, and code must not treat one as a mirror of the other.
        EXPECT_EQ(materials().value(u"CisZ29_4"), QStringLiteral("101"));
        EXPECT_FALSE(s->Slots->BitBtnVybZar->isVisible());
    });
}

TEST_F(SurVyrTep, SlotsAreFilledWithZerosAndTheFirstSixTakeDigitsOnly)
{
    startProgram();
    onScreen([&](TFormSurVyrTep *s) {
        newRecord(s);
        // Numbers are filled to three places from the left. Slot 1 drops the letter of a7 and
        // stores 007; slots 7 and 12 keep letters, giving 00x and 0ab. An empty slot stays empty
        // and does not become 000.
        const struct
        {
            int slot;
            const char *typed, *stored;
        } cases[] = {{3, "7", "007"}, {1, "a7", "007"}, {6, "12", "012"}, {7, "x", "00x"}, {12, "ab", "0ab"}, {2, "", ""}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.slot);
            gui::type(s->Slots->slot(c.slot), QString::fromLatin1(c.typed));
            // The filling happens on leaving the slot, so the focus has to move before the field
            // is read.
            gui::leaveTo(s->DBEdit4);
            EXPECT_EQ(materials().value(QStringLiteral("CisZarX%1").arg(c.slot)), QString::fromLatin1(c.stored));
        }
        gui::type(s->DBEdit4, QStringLiteral("5"));
        gui::leaveTo(s->DBEditKodVyr);
        EXPECT_EQ(materials().value(u"CisZar32"), QStringLiteral("005"));
    });
}

TEST_F(SurVyrTep, SavingFillsTheSourceAndTheFirstSixSlotsAndChecksTheEstablishment)
{
    // A record as an older database may hold it: numbers without their zeros.
    writeSheet(dir.file(QStringLiteral("Data/0000000123-5.dbf")), 5,
               {{{"IdfProv", "123456781"}, {"CisZarX1", "5"}, {"CisZarX6", "6"}, {"CisZarX7", "7"}, {"CisZar32", "5"}},
                {{"IdfProv", ""}, {"CisZar32", "1"}}});
    startProgram();
    onScreen([&](TFormSurVyrTep *s) {
        // A change is needed first: it puts the old record into editing, and the save that follows
        // is what fills its numbers.
        gui::type(gui::control<DBEdit>(s, QStringLiteral("DBEditNazevVyr")), QStringLiteral("Odlitky"));
        gui::click(s, DBNavigator::Post);
        EXPECT_FALSE(materials().isEditing());
        EXPECT_EQ(s->focusWidget(), s->establishmentRow().edit);

        // The second record has no establishment, so its save must fail on both identifier checks
        // and leave the change pending.
        gui::click(s, DBNavigator::Next);
        gui::type(gui::control<DBEdit>(s, QStringLiteral("DBEditNazevVyr")), QStringLiteral("Lak"));
        forget();
        gui::click(s, DBNavigator::Post);
        EXPECT_EQ(dialogs.messageTexts(), QStringList({store::kIdfLengthMessage, store::kIdfLastDigitMessage}));
        EXPECT_TRUE(materials().isEditing());
        EXPECT_EQ(s->focusWidget(), s->establishmentRow().edit);
    });
    store::DbfTable &t = materials();
    t.first();
    EXPECT_EQ(t.value(u"CisZarX1"), QStringLiteral("005"));
    EXPECT_EQ(t.value(u"CisZarX6"), QStringLiteral("006"));
    // Slot 7 lies beyond the six that are filled on saving and keeps its single digit, while slots
    // 1 and 6 and the source become 005, 006 and 005.
    EXPECT_EQ(t.value(u"CisZarX7"), QStringLiteral("7"));
    EXPECT_EQ(t.value(u"CisZar32"), QStringLiteral("005"));
    EXPECT_EQ(t.value(u"NazevVyr"), QStringLiteral("Odlitky"));
    t.next();
    EXPECT_EQ(t.value(u"NazevVyr"), QString()); // closing the window dropped the refused change
}

TEST_F(SurVyrTep, TreePickersTakeThreeCharactersAndHeadingsClear)
{
    startProgram();
    onScreen([&](TFormSurVyrTep *s) {
        EXPECT_TRUE(s->DbfCisP->isOpen() && s->DbfCisR->isOpen() && s->DbfCisS->isOpen() && s->DbfCisT1->isOpen());
        newRecord(s);
        // Each row pairs a button with the field it fills, a code that must be stored and a
        // heading of the tree. A heading is no code, so choosing it empties the field.
        const struct
        {
            const char *button, *field, *code, *heading;
        } pickers[] = {{"BitBtn1", "KodSur1", "401", "Rudy a kovy"},
                       {"BitBtn2", "KodSur2", "105", "Rudy a kovy"},
                       {"BitBtn3", "KodSur3", "208", "Rudy a kovy"},
                       {"BitBtn4", "KodVyr", "205", "Energie a paliva"}};
        for (const auto &p : pickers) {
            SCOPED_TRACE(p.field);
            dialogs.screens.prepend(gui::choosesCode(QString::fromLatin1(p.code)));
            gui::click(gui::control<QPushButton>(s, QString::fromLatin1(p.button)));
            EXPECT_EQ(materials().value(QString::fromLatin1(p.field)), QString::fromLatin1(p.code));
            // One picker form serves all four buttons, so tree mode has to be off again after each
            // use, or it would carry over to the next caller.
            EXPECT_FALSE(main->FormVyberCis->treeMode());
            dialogs.screens.prepend(gui::choosesCode(QString::fromUtf8(p.heading)));
            gui::click(gui::control<QPushButton>(s, QString::fromLatin1(p.button)));
            EXPECT_EQ(materials().value(QString::fromLatin1(p.field)), QString());
        }
        // The product's code can be typed as well.
        gui::type(s->DBEditKodVyr, QStringLiteral("205"));
        gui::click(s, DBNavigator::Post);
    });
    materials().first();
    // The last picker left KodVyr empty by choosing a heading, so the 205 found here can only come
    // from the typing.
    EXPECT_EQ(materials().value(u"KodVyr"), QStringLiteral("205"));
    // The code tables are open only while the sheet is shown; this one stands for the check after
    // closing.
    EXPECT_FALSE(main->FormSurVyrTep->DbfCisP->isOpen());
}

TEST_F(SurVyrTep, SortsByEstablishmentAndSource)
{
    // Record a comes first in the file but has the higher establishment, so it must end last.
    // Within the other one, source 9 goes before 010, which a plain text comparison would reverse.
    // Records b and d have equal keys and keep their order in the file.
    writeSheet(dir.file(QStringLiteral("Data/0000000123-5.dbf")), 5,
               {{{"IdfProv", "223456781"}, {"CisZar32", "001"}, {"NazevVyr", "a"}},
                {{"IdfProv", "123456781"}, {"CisZar32", "010"}, {"NazevVyr", "b"}},
                {{"IdfProv", "123456781"}, {"CisZar32", "9"}, {"NazevVyr", "c"}},
                {{"IdfProv", "123456781"}, {"CisZar32", "010"}, {"NazevVyr", "d"}}});
    startProgram();
    onScreen([&](TFormSurVyrTep *s) { gui::click(s->sortButton()); });
    QStringList order;
    store::DbfTable &t = materials();
    for (t.first(); !t.eof(); t.next())
        order << t.value(u"NazevVyr");
    EXPECT_EQ(order, QStringList({"c", "b", "d", "a"}));
}

} // namespace
