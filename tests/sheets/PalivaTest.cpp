// The fuels screen driven through its widgets: the layout by device type, the month paging, the
// device frame with the device picker, the fuel's limits and conversions, the annual values.

#include "support/ProgramFixture.h"

#include "sheets/TFormPaliva.h"
#include "sheets/TFormVyberNad.h"
#include "store/Proc.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/ScreenRows.h"
#include "sheets/DeviceSlots.h"
#include "ui/SortGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using sheets::TFormPaliva;
using ui::DBEdit;
using gui::choose;
using gui::type;

// The two numbers tie the sheets together: kIC is in the file names and the records, and kIdf is
// what the lookups choose.
const QString kIC = QStringLiteral("0000000123");
const QString kIdf = QStringLiteral("123456781");

// Each test starts with the program running on two fuel records, one of type 1 and one of type 2,
// and five devices. The picker members below hold what answerPicker saw last, so they mean
// something only after a picker has been opened.
class Paliva : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Sheets 2, 3 and 4 are left out here because they are written with records below.
        makeDatabase(kIC, {1, 5, 6, 7, 8});
        const auto data = [this](int n) { return dir.file(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(n)); };
        writeSheet(data(2), 2, {{{"IC", kIC}, {"IDF", kIdf}, {"Nazev", "Teplárna Jih"}}});
        // n29 is the number of the device itself and n32 that of the source it belongs to; several
        // devices may share one source.
        const auto device = [](const char *n29, const char *n32, const char *type) {
            return FieldValues {{"IC", kIC}, {"IdfProv", kIdf}, {"CisZar29", n29}, {"CisZar32", n32}, {"TypZar", type}};
        };
        // Devices 001 and 002 share source 001 while 003 belongs to source 002, which lets the
        // tests try a device that fits and one that does not. 101 is of type 2, and 201 has no
        // type at all.
        writeSheet(data(3), 3,
                   {device("001", "001", "1"), device("002", "001", "1"), device("003", "002", "1"), device("101", "101", "2"),
                    device("201", "201", "")});
        // June is the one month with values in both records, so paging to it shows whether an edit
        // follows the record. The second record has an annual 640 that is not the sum of its
        // months.
        writeSheet(data(4), 4,
                   {{{"IC", kIC}, {"IdfProv", kIdf}, {"TypZar", "1"}, {"CisZar32", "001"}, {"CisZarX1", "001"}, {"CisZ29_1", "001"},
                     {"DruhPal", "103"}, {"MJ", "1"}, {"Spotreba06", "150"}, {"Vyhrev06", "17400"}},
                    {{"IC", kIC}, {"IdfProv", kIdf}, {"TypZar", "2"}, {"CisZar32", "101"}, {"CisZarX1", "101"}, {"CisZ29_1", "101"},
                     {"DruhPal", "106"}, {"Spotreba06", "9"}, {"Spotreba", "640"}}});
        // Comes last, so that the program finds the sheets already written.
        startProgram();
    }

    void onScreen(std::function<void(TFormPaliva *)> steps) { openScreen<TFormPaliva>(4, std::move(steps)); }
    store::DbfTable &fuels() { return main->database().table(4); }
    QStringList texts() const { return dialogs.messageTexts(); }
    void forget()
    {
        dialogs.messages.clear();
        dialogs.beeps = 0;
    }
    // Chooses the device of this number from the picker, noting how the picker was shown.
    void answerPicker(const char *device)
    {
        dialogs.screens.append([this, device](QDialog *d) {
            if (auto *picker = qobject_cast<sheets::TFormVyberNad *>(d)) {
                pickerCaption = picker->windowTitle();
                pickerPlace = picker->frameGeometry().topLeft();
                pickerSize = picker->size();
                // Without this a second picker in the same test would add its rows to those of the
                // first.
                listed.clear();
                // Row 0 is passed over. The first entry noted is an empty one, which the tests
                // expect ahead of the device numbers.
                for (int r = 1; r < picker->SortGrid1->gridRowCount(); ++r)
                    listed.append(picker->SortGrid1->cell(0, r));
            }
            // The notes are taken before this call, since choosing closes the picker.
            return gui::choosesDevice(QLatin1String(device))(d);
        });
    }
    QString pickerCaption;
    QPoint pickerPlace;
    QSize pickerSize;
    QStringList listed;
};

void click(TFormPaliva *s, ui::DBNavigator::Button b)
{
    gui::click(s, b);
}

// Types into an edit and leaves it with Tab.
void enter(DBEdit *edit, const QString &text)
{
    type(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Lets queued events run, so that the focus and the messages are settled when the caller looks
    // at them.
    QCoreApplication::processEvents();
}

void page(QToolButton *button, int times = 1)
{
    // Each step is a separate click, so asking for more than there are months also tests the stop
    // at either end.
    for (int i = 0; i < times; ++i)
        gui::click(button);
}

// A new record of the establishment and device type, with the fuel kind when one is given.
void newFuel(TFormPaliva *s, const QString &typZar, const QString &kind = QString())
{
    click(s, ui::DBNavigator::Insert);
    choose(s->DBLookupComboBox1, kIdf);
    choose(s->DBLookupComboBox43, typZar);
    if (!kind.isEmpty())
        choose(s->DBLookupComboBox2, kind);
}

TEST_F(Paliva, TheLayoutFollowsTheTypeShown)
{
    onScreen([](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first());
        EXPECT_EQ(gui::caption(s), QStringLiteral("C1. Paliva (spalovací zdroje)"));
        EXPECT_EQ(s->GroupBoxZar->title(), QStringLiteral("29. Čísla spalovacích zařízení (kotlů) : "));
        // isVisibleTo asks whether the box would show along with the screen, so the answer does
        // not depend on the window being mapped.
        EXPECT_TRUE(s->GroupBoxMesic->isVisibleTo(s));
        // The annual values of this type are computed from the months, so the button is on. For
        // the second record there are no months on view and it is off.
        EXPECT_TRUE(s->BitBtn1->isEnabled());
        EXPECT_EQ(s->fieldsPanel()->minimumHeight(), 825);
        EXPECT_EQ(s->pos(), QPoint(20, 20));

        // Moving to a record of type 2 must rearrange the open screen: caption, box title, months,
        // button and panel height, which shrinks by 300.
        ASSERT_TRUE(s->Dbf1->next());
        EXPECT_EQ(gui::caption(s), QStringLiteral("C2. Paliva (spalovny, ostatní zdroje)"));
        EXPECT_EQ(s->GroupBoxZar->title(), QStringLiteral("29. Čísla technologických zařízení : "));
        EXPECT_FALSE(s->GroupBoxMesic->isVisibleTo(s));
        EXPECT_FALSE(s->BitBtn1->isEnabled());
        EXPECT_EQ(s->fieldsPanel()->minimumHeight(), 525);
        // The annual values of a technological source are typed.
        enter(s->DBEdit17, QStringLiteral("650"));
        click(s, ui::DBNavigator::Post);
        EXPECT_EQ(s->Dbf1->value(u"Spotreba"), QStringLiteral("650"));
        // The monthly edits are hidden for this type, but saving must not clear or overwrite what
        // they hold.
        EXPECT_EQ(s->Dbf1->value(u"Spotreba06"), QStringLiteral("9"));
    });
}

TEST_F(Paliva, MonthsArePagedThroughTheSameEdits)
{
    onScreen([](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first());
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Leden"));
        EXPECT_EQ(s->LabelMesic->accessibleName(), QStringLiteral("Leden"));
        EXPECT_EQ(s->SpeedButton1->toolTip(), QStringLiteral("Další měsíc (Ctrl+PgDown)"));
        EXPECT_EQ(s->SpeedButton2->toolTip(), QStringLiteral("Předchozí měsíc (Ctrl+PgUp)"));
        page(s->SpeedButton2); // "<" in January
        EXPECT_EQ(s->MonthNo(), 1);
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Leden"));

        // Typed into March, stored by ">" at once, without leaving the edit.
        page(s->SpeedButton1, 2);
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Březen"));
        type(s->DBEdit9, QStringLiteral("12.5"));
        // The click must write the text into Spotreba03 before DBEdit9 is bound to Spotreba04.
        // Otherwise 12.5 would land in April or vanish.
        page(s->SpeedButton1);
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Duben"));
        EXPECT_EQ(s->Dbf1->value(u"Spotreba03"), QStringLiteral("12.5"));
        EXPECT_EQ(s->DBEdit9->field(), QStringLiteral("Spotreba04"));
        EXPECT_EQ(s->DBEdit9->text(), QString());
        // The focus stays in the same edit, which now stands for April, so one column can be typed
        // month after month.
        EXPECT_EQ(s->DBEdit9, QApplication::focusWidget());

        // June: another record shows its own June.
        page(s->SpeedButton1, 2);
        EXPECT_EQ(s->DBEdit10->text(), QStringLiteral("17400"));
        // March was changed above, so the edit is finished before moving to another record.
        click(s, ui::DBNavigator::Post);
        ASSERT_TRUE(s->Dbf1->next());
        // The month shown belongs to the screen and not to the record: moving on keeps June and
        // shows the second record's 9.
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Červen"));
        EXPECT_EQ(s->DBEdit9->text(), QStringLiteral("9"));

        // Six steps would reach December from June; the last two must have no effect.
        page(s->SpeedButton1, 8);
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Prosinec"));
        EXPECT_EQ(s->MonthNo(), 12);

        // A new record shows January, nothing of December written into it.
        ASSERT_TRUE(s->Dbf1->first());
        // December is on view when the new record comes. If the edits were bound again too late,
        // this 77 could slip into the new record's Spotreba12.
        type(s->DBEdit9, QStringLiteral("77"));
        click(s, ui::DBNavigator::Post);
        click(s, ui::DBNavigator::Insert);
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Leden"));
        EXPECT_EQ(s->DBEdit9->text(), QString());
        EXPECT_EQ(s->Dbf1->value(u"IC"), kIC);
        EXPECT_EQ(s->Dbf1->value(u"Spotreba12"), QString());
        EXPECT_EQ(s->DBEdit2, QApplication::focusWidget());
    });
    EXPECT_EQ(fuels().recordCount(), 2); // the new record was cancelled on closing
}

TEST_F(Paliva, DevicesComeFromThePickerAndShareOneSource)
{
    onScreen([this](TFormPaliva *s) {
        newFuel(s, QStringLiteral("1"));
        sheets::DeviceSlots *frame = s->GroupBoxZar;
        // The slot that had the focus last is the one the picked device goes into, so it is
        // entered before the button is clicked.
        gui::leaveTo(frame->slot(1));
        answerPicker("001");
        gui::click(frame->BitBtnVybZar);
        // Just the devices of the record's type 1 are offered: 101 of type 2 and 201 without a
        // type are left out.
        EXPECT_EQ(listed, QStringList({QString(), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
        EXPECT_EQ(pickerCaption, TFormPaliva::kCombustionDevices);
        // Measured from the corner of the screen, so the window's place on the desktop does not
        // matter.
        EXPECT_EQ(pickerPlace - s->frameGeometry().topLeft(), QPoint(8, 210));
        EXPECT_EQ(pickerSize, QSize(405, 256));
        // One choice fills three fields: the visible number of the slot, its hidden CisZ29_
        // partner, and the source the device belongs to.
        EXPECT_EQ(s->Dbf1->value(u"CisZarX1"), QStringLiteral("001"));
        EXPECT_EQ(s->Dbf1->value(u"CisZ29_1"), QStringLiteral("001"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("001"));

        // A device of another source is refused, one of the same source is taken.
        gui::leaveTo(frame->slot(2));
        answerPicker("003");
        gui::click(frame->BitBtnVybZar);
        // The record already stands on source 001 and device 003 belongs to 002. The choice is
        // refused with a message and slot 2 stays empty.
        EXPECT_EQ(texts(),
                  QStringList({QStringLiteral("Vybraná spalovací zařízení nejsou součástí stejného zdroje znečišťování ovzduší.")}));
        EXPECT_EQ(s->Dbf1->value(u"CisZarX2"), QString());
        // Slot 2 is entered again so that the next choice has its target, whatever the message did
        // to the focus.
        gui::leaveTo(frame->slot(2));
        answerPicker("002");
        gui::click(frame->BitBtnVybZar);
        EXPECT_EQ(s->Dbf1->value(u"CisZarX2"), QStringLiteral("002"));
        // Device 002 shares source 001, so the number set by the first device still holds.
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("001"));
    });
}

TEST_F(Paliva, ADeviceOfNoTypeFillsTheHiddenNumberAndTheSourceOnly)
{
    onScreen([this](TFormPaliva *s) {
        // The type is left empty on purpose, which is why newFuel is not used here.
        click(s, ui::DBNavigator::Insert);
        choose(s->DBLookupComboBox1, kIdf);
        gui::leaveTo(s->GroupBoxZar->slot(3));
        answerPicker("201");
        gui::click(s->GroupBoxZar->BitBtnVybZar);
        // With no type in the record, the picker offers the devices that have none either, under
        // the technological caption.
        EXPECT_EQ(listed, QStringList({QString(), QStringLiteral("201")}));
        EXPECT_EQ(pickerCaption, TFormPaliva::kTechnologicalDevices);
        EXPECT_EQ(s->Dbf1->value(u"CisZ29_3"), QStringLiteral("201"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("201"));
        // The visible number stays empty while the hidden number and the source are filled; the
        // save must not depend on all three going together.
        EXPECT_EQ(s->Dbf1->value(u"CisZarX3"), QString());
    });
}

TEST_F(Paliva, TheUnitListFollowsTheFuelWhenItDropsDown)
{
    onScreen([](TFormPaliva *s) {
        newFuel(s, QStringLiteral("1"));
        // The flag tells whether the list DbfCis3b is expected. 302 and 401 share no list with 301
        // and 305, so the first digit of the kind does not decide. The last case checks the way
        // back to DbfCis3a.
        const std::pair<const char *, bool> cases[] = {{"302", false}, {"401", false}, {"301", true}, {"305", true}, {"101", false}};
        for (const auto &[kind, volume] : cases) {
            choose(s->DBLookupComboBox2, QLatin1String(kind));
            // The list is also checked as the box drops down, the moment at which the user would
            // see a wrong one.
            s->DBLookupComboBox3->showPopup();
            EXPECT_EQ(s->DBLookupComboBox3->listTable(), volume ? s->DbfCis3b : s->DbfCis3a) << kind;
            s->DBLookupComboBox3->hidePopup();
        }
        // The unit is chosen from the list of the fuel: natural gas in thousands of m3, which the
        // printed sheet's legend gives as code 3. The closed box follows the fuel before it drops
        // down, so that a stored unit shows its text.
        choose(s->DBLookupComboBox2, QStringLiteral("301"));
        EXPECT_EQ(s->DBLookupComboBox3->listTable(), s->DbfCis3b);
        choose(s->DBLookupComboBox3, QStringLiteral("3"));
        EXPECT_EQ(s->Dbf1->value(u"MJ"), QStringLiteral("3"));
        EXPECT_EQ(s->DBLookupComboBox3->currentText(), QStringLiteral("tis. m3"));
    });
}

TEST_F(Paliva, HoursOfAMonthAndOfTheYear)
{
    onScreen([this](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first());
        page(s->SpeedButton1); // February has the limit of every month
        // The limits themselves must pass: 744 is 31 x 24 and 8784 is 366 x 24, while one hour
        // more is refused. A null message marks a value to be accepted.
        const struct
        {
            DBEdit *edit;
            const char *hours;
            const char *message;
        } cases[] = {{s->DBEdit14, "745", "Zadaný počet hodin je větší než počet hodin v měsíci."},
                     {s->DBEdit14, "744", nullptr},
                     {s->DBEdit22, "8785", "Zadaný počet hodin je větší než počet hodin v roce."},
                     {s->DBEdit22, "8784", nullptr}};
        for (const auto &c : cases) {
            // Each case counts its own message and beep, so those of the case before have to go.
            forget();
            enter(c.edit, QLatin1String(c.hours));
            EXPECT_EQ(texts(), c.message ? QStringList({QString::fromUtf8(c.message)}) : QStringList()) << c.hours;
            EXPECT_EQ(dialogs.beeps, c.message ? 1 : 0) << c.hours;
            // The focus stays in the edit exactly when a message was given; an accepted value lets
            // Tab move on.
            EXPECT_EQ(QApplication::focusWidget() == c.edit, c.message != nullptr) << c.hours;
            // Unlike a refused efficiency on the separators screen, the number is left to be
            // corrected and not emptied.
            EXPECT_EQ(c.edit->text(), QLatin1String(c.hours)); // the value stays
        }
        // The month on view is February, so 744 is accepted and stored although no February has
        // that many hours.
        EXPECT_EQ(s->Dbf1->value(u"ProvHod02"), QStringLiteral("744"));
        EXPECT_EQ(s->Dbf1->value(u"ProvHod"), QStringLiteral("8784"));
    });
}

TEST_F(Paliva, AQualityValueOutsideTheFuelsLimitsIsReported)
{
    onScreen([this](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first()); // 103, brown coal: 14000 to 20000 kJ/kg, typically 17500
        page(s->SpeedButton1, 2);
        // 9000 is below the lower limit of 14000. The message names the value, the month on view
        // and the typical value, so a wrong month would show in the text.
        enter(s->DBEdit10, QStringLiteral("9000"));
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Zadaná hodnota výhřevnosti = 9000 v měsíci BŘEZEN je mimo předpokládaný "
                                                       "rozsah od 14 000,00 do 20 000,00. Střední hodnota je 17 500,00.")}));
        EXPECT_EQ(dialogs.messages.value(0).icon, ui::MsgIcon::Information);
        // The limits inform and do not refuse: the value is stored and the focus moves on, unlike
        // with the hours.
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev03"), QStringLiteral("9000"));
        EXPECT_NE(QApplication::focusWidget(), s->DBEdit10);
        forget();
        // Lies between 14000 and 20000 and must pass in silence.
        enter(s->DBEdit10, QStringLiteral("18000"));
        enter(s->DBEdit11, QStringLiteral("."));
        EXPECT_EQ(texts(), QStringList()); // no number: no check, and no ash to convert
        // A fuel kind missing from the list has no limits.
        s->Dbf1->setValue(u"DruhPal", QStringLiteral("999"));
        // 9 would be far below the limits of brown coal, so silence here shows that they were not
        // kept from the fuel before.
        enter(s->DBEdit10, QStringLiteral("9"));
        EXPECT_EQ(texts(), QStringList());
    });
}

TEST_F(Paliva, NaturalGasFillsItsQualityAndGreysItOut)
{
    onScreen([](TFormPaliva *s) {
        newFuel(s, QStringLiteral("1"), QStringLiteral("301"));
        // Choosing the gas fills all twelve months at once, not just the one on view.
        for (int m = 1; m <= 12; ++m) {
            const QString mm = sheets::fuel::monthSuffix(m);
            EXPECT_EQ(s->Dbf1->value(QStringLiteral("Vyhrev") + mm), QStringLiteral("34000")) << m;
            for (const char *f : {"Voda", "Popel", "Sira"})
                EXPECT_EQ(s->Dbf1->value(QLatin1String(f) + mm), QStringLiteral("0")) << f << m;
        }
        // These are the edits of quality values. The consumption in DBEdit9 is not among them,
        // because it has to be typed for gas as well.
        const QList<DBEdit *> quality = {s->DBEdit10, s->DBEdit11, s->DBEdit12_1, s->DBEdit12, s->DBEdit13_1, s->DBEdit13};
        for (DBEdit *e : quality)
            EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
        EXPECT_TRUE(s->DBEdit9->isEnabled());
        choose(s->DBLookupComboBox2, QStringLiteral("101"));
        for (DBEdit *e : quality)
            EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
        // Going back to a solid fuel opens the edits but keeps the values filled for gas; the user
        // replaces them.
        EXPECT_EQ(s->DBEdit10->text(), QStringLiteral("34000"));
        // A saved gas record is shown greyed out without a change.
        choose(s->DBLookupComboBox2, QStringLiteral("301"));
        // May gets a value unlike the standard 34000, so that a second filling of the record could
        // be noticed.
        s->Dbf1->setValue(u"Vyhrev05", QStringLiteral("33000"));
        click(s, ui::DBNavigator::Post);
        ASSERT_TRUE(s->Dbf1->first());
        EXPECT_TRUE(s->DBEdit10->isEnabled());
        // The new record is the last one. Showing it greys the edits, but the filling belongs to
        // choosing the fuel and must not run here, or May would be 34000 again.
        ASSERT_TRUE(s->Dbf1->last());
        EXPECT_FALSE(s->DBEdit10->isEnabled());
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev05"), QStringLiteral("33000"));
    });
}

TEST_F(Paliva, DryContentsAreConvertedOnLeavingTheEdits)
{
    onScreen([this](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first());
        page(s->SpeedButton1, 3); // April
        enter(s->DBEdit11, QStringLiteral("20"));
        // A dry content needs both the water and the ash. With the ash empty there is nothing to
        // convert, and the field is left empty.
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QString()); // no ash yet
        enter(s->DBEdit12_1, QStringLiteral("10"));
        // Dry ash is the ash divided by the dry part: 10 / (1 - 20 / 100) = 12.5.
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QStringLiteral("12.5"));
        EXPECT_EQ(s->DBEdit12->text(), QStringLiteral("12.5"));
        // A dry ash typed by hand stays while the water and ash are passed through unchanged.
        enter(s->DBEdit12, QStringLiteral("13"));
        // The focus passes through water and ash without a change of text. The conversion compares
        // the texts on entry and on leaving, so the 13 typed by hand survives.
        gui::leaveTo(s->DBEdit11);
        gui::leaveTo(s->DBEdit12_1);
        gui::leaveTo(s->DBEdit9);
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QStringLiteral("13"));
        // A real change of the water converts again and replaces the 13 typed by hand.
        enter(s->DBEdit11, QStringLiteral("30"));
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QStringLiteral("14.2")); // 14.2857141494751 cut, not rounded
        enter(s->DBEdit13_1, QStringLiteral("1"));
        // Sulphur is converted in the same way but cut to three decimals: 1 / 0.7 = 1.42857 gives
        // 1.428, where the ash keeps one.
        EXPECT_EQ(s->Dbf1->value(u"SiraS04"), QStringLiteral("1.428"));
        // Water 100 leaves no dry matter: the dry contents of the water before are emptied, and
        // the information after the range message says why; also when the ash changes then.
        forget();
        // The dry part is 1 - 100 / 100 = 0 and cannot be divided by, so both dry contents are
        // emptied instead of keeping 14.2 and 1.428.
        enter(s->DBEdit11, QStringLiteral("100"));
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QString());
        EXPECT_EQ(s->Dbf1->value(u"SiraS04"), QString());
        // The range and the lack of dry matter are told in one box, so the user closes a single
        // message.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().icon, ui::MsgIcon::Information);
        EXPECT_TRUE(texts().first().startsWith(QStringLiteral("Zadaná hodnota vody = 100 v měsíci DUBEN")));
        EXPECT_TRUE(texts().first().endsWith(u'\n' + sheets::fuel::kNoDryMatterMessage));
        // A dry ash typed by hand is put back, so that the next change of the ash has something to
        // empty.
        enter(s->DBEdit12, QStringLiteral("13"));
        forget();
        enter(s->DBEdit12_1, QStringLiteral("12"));
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QString());
        // 12 is within the range for ash, so the text about dry matter comes by itself this time.
        EXPECT_EQ(texts(), QStringList({sheets::fuel::kNoDryMatterMessage}));
        forget();
        enter(s->DBEdit12_1, QStringLiteral("."));
        // When the ash is changed to something that is no number, the conversion reports it and
        // writes nothing.
        EXPECT_EQ(texts(), QStringList({QStringLiteral("\".\" není platné číslo.")}));
        EXPECT_EQ(s->Dbf1->value(u"PopelS04"), QString());
    });
}

// The ash is compared with the text it had when the focus arrived, however it arrived: on X11 the
// focus reaches the next edit only as the window gets it back from the water's range message.
TEST_F(Paliva, TheFocusArrivingAsAMessageBoxClosesIsAnEntry)
{
    onScreen([this](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first()); // brown coal, water at most 36 %
        enter(s->DBEdit11, QStringLiteral("28"));
        // 9.8 is entered first and 10.2 after it, so the text noted at the last entry is 9.8. If
        // the next entry went unnoticed, typing 9.8 again would look like no change.
        enter(s->DBEdit12_1, QStringLiteral("9.8"));
        enter(s->DBEdit12_1, QStringLiteral("10.2"));
        // 10.2 / 0.72 = 14.166, cut to 14.1.
        EXPECT_EQ(s->Dbf1->value(u"PopelS01"), QStringLiteral("14.1"));
        forget();
        // Water 40, left for the ash: the range message, and the focus comes to the ash as the
        // window is active again.
        type(s->DBEdit11, QStringLiteral("40"));
        // Takes the focus away without giving it to another edit, as a message box does. The
        // checks on leaving the water run here.
        s->DBEdit11->clearFocus();
        EXPECT_EQ(texts().size(), 1);
        EXPECT_EQ(s->Dbf1->value(u"PopelS01"), QStringLiteral("17")); // 10.2 / 0.6
        // The reason is the one Qt gives when a window becomes active again. The edit must treat
        // this as an entry and note 10.2 as the text to compare with.
        s->DBEdit12_1->setFocus(Qt::ActiveWindowFocusReason);
        ASSERT_TRUE(s->DBEdit12_1->hasFocus());
        // The old text is selected and deleted by keys, so that the edit is left with the focus it
        // has just received.
        s->DBEdit12_1->selectAll();
        QTest::keyClick(s->DBEdit12_1, Qt::Key_Delete);
        typeText(s->DBEdit12_1, QStringLiteral("9.8"));
        QTest::keyClick(s->DBEdit12_1, Qt::Key_Tab);
        // Had the text of the earlier entry been kept, 9.8 would have passed as unchanged and the
        // 17 would have stayed.
        EXPECT_EQ(s->Dbf1->value(u"PopelS01"), QStringLiteral("16.3")); // 9.8 / 0.6

        // The window taking back a focus the ash held is no new entry: what was typed before
        // another window came between is still a change.
        type(s->DBEdit12_1, QStringLiteral("12"));
        QWidget other;
        other.show();
        // Another window takes the activation while 12 has been typed but not yet converted.
        QApplication::setActiveWindow(&other);
        ASSERT_FALSE(s->DBEdit12_1->hasFocus());
        // The focus comes back to the edit that held it, so the text to compare with must still be
        // 9.8. If 12 were noted now, Tab would find no change and leave 16.3.
        QApplication::setActiveWindow(s);
        ASSERT_TRUE(s->DBEdit12_1->hasFocus());
        QTest::keyClick(s->DBEdit12_1, Qt::Key_Tab);
        EXPECT_EQ(s->Dbf1->value(u"PopelS01"), QStringLiteral("20")); // 12 / 0.6
    });
}

TEST_F(Paliva, AnnualValuesFromTheMonths)
{
    onScreen([this](TFormPaliva *s) {
        newFuel(s, QStringLiteral("1"), QStringLiteral("103"));
        // Consumption, heating value and hours for January and February. The unequal amounts make
        // a weighted mean differ from a plain one.
        for (const auto &[consumption, heating, hours] :
             {std::tuple {"100", "10000", "500"}, std::tuple {"300", "20000", "600"}}) {
            enter(s->DBEdit9, QLatin1String(consumption));
            enter(s->DBEdit10, QLatin1String(heating)); // 10000 is below this coal's limit: a message
            enter(s->DBEdit14, QLatin1String(hours));
            page(s->SpeedButton1);
        }
        // Drops the range message of January's 10000, so that the messages of the computation can
        // be checked alone.
        forget();
        gui::click(s->BitBtn1);
        EXPECT_EQ(texts(), QStringList());
        EXPECT_EQ(s->Dbf1->value(u"Spotreba"), QStringLiteral("400"));
        // The heating value is weighted by consumption: (100 x 10000 + 300 x 20000) / 400 = 17500.
        // A plain mean would give 15000.
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev"), QStringLiteral("17500"));
        // The hours are simply added, 500 + 600.
        EXPECT_EQ(s->Dbf1->value(u"ProvHod"), QStringLiteral("1100"));
        EXPECT_EQ(s->DBEdit17->text(), QStringLiteral("400"));

        // A key in the annual consumption disables the computation, one in the monthly enables it.
        type(s->DBEdit17, QStringLiteral("5"));
        // Once an annual value is typed by hand, the button goes off, so a click cannot replace it
        // with the computed 400.
        EXPECT_FALSE(s->BitBtn1->isEnabled());
        type(s->DBEdit9, QStringLiteral("301"));
        // A change in a month makes the computation wanted again.
        EXPECT_TRUE(s->BitBtn1->isEnabled());
        click(s, ui::DBNavigator::Post);
    });
}

// Decimals typed as a Czech user types them, with the comma key: stored with "." and read back
// as the same numbers whatever the desktop's decimal separator.
TEST_F(Paliva, DecimalsTypedWithTheCommaKeyComeBackAsTheSameNumbers)
{
    onScreen([this](TFormPaliva *s) {
        newFuel(s, QStringLiteral("1"), QStringLiteral("201")); // light fuel oil
        enter(s->DBEdit9, QStringLiteral("12,5"));
        enter(s->DBEdit10, QStringLiteral("42000"));
        enter(s->DBEdit11, QStringLiteral("0,5"));
        enter(s->DBEdit13_1, QStringLiteral("0,1"));
        // The record must hold the point; a comma would not fit the numbers the program writes
        // itself.
        EXPECT_EQ(s->Dbf1->value(u"Spotreba01"), QStringLiteral("12.5"));
        EXPECT_EQ(s->Dbf1->value(u"Sira01"), QStringLiteral("0.1"));
        // The quotient is 0.1005, and the cut to three decimals keeps its closing zeros: 0.100 and
        // not 0.1.
        EXPECT_EQ(s->Dbf1->value(u"SiraS01"), QStringLiteral("0.100")); // 0.1 / (1 - 0.5 / 100), cut
        page(s->SpeedButton1);
        enter(s->DBEdit9, QStringLiteral("7,25"));
        enter(s->DBEdit10, QStringLiteral("41500"));
        enter(s->DBEdit11, QStringLiteral("1,5"));
        forget();
        gui::click(s->BitBtn1);
        EXPECT_EQ(texts(), QStringList());
        // 12.5 + 7.25, which comes out right just when both commas were read as decimal
        // separators.
        EXPECT_EQ(s->Dbf1->value(u"Spotreba"), QStringLiteral("19.75"));
        // 825875 / 19.75 = 41816.45, written as a whole number.
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev"), QStringLiteral("41816")); // (12.5 * 42000 + 7.25 * 41500) / 19.75
        // 17.125 / 19.75 = 0.867 is cut to 0.86; rounding would give 0.87.
        EXPECT_EQ(s->Dbf1->value(u"Voda"), QStringLiteral("0.86")); // (12.5 * 0.5 + 7.25 * 1.5) / 19.75
    });
}

TEST_F(Paliva, ZeroConsumptionWritesOnlyTheConsumption)
{
    onScreen([this](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first());
        s->Dbf1->edit();
        // June was the one month with a consumption, so the sum of the year becomes zero.
        s->Dbf1->setValue(u"Spotreba06", QString());
        // A marker that the computation would overwrite if it went on to the weighted values.
        s->Dbf1->setValue(u"Vyhrev", QStringLiteral("5"));
        gui::click(s->BitBtn1);
        EXPECT_EQ(texts(), QStringList({sheets::fuel::kZeroConsumptionMessage}));
        // The sum is written as 0 and not left empty, while the mean would need a division by it
        // and is not touched.
        EXPECT_EQ(s->Dbf1->value(u"Spotreba"), QStringLiteral("0"));
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev"), QStringLiteral("5"));
    });
}

TEST_F(Paliva, CopyingAMonthIntoTheNext)
{
    onScreen([](TFormPaliva *s) {
        ASSERT_TRUE(s->Dbf1->first());
        page(s->SpeedButton1, 11);
        // There is no month after December to copy into, so the month on view stays the same.
        gui::click(s->BitBtnKopie);
        EXPECT_EQ(s->MonthNo(), 12);
        EXPECT_TRUE(s->Dbf1->isEditing());
        // The click has put the record into edit all the same, so that is given up before the real
        // copy is tried.
        s->Dbf1->cancel();

        // Seven steps back from December lead to May, the month before the one with stored values.
        page(s->SpeedButton2, 7); // May
        enter(s->DBEdit9, QStringLiteral("140"));
        // Typing into May has not changed June yet, so the 140 found later can come from nothing
        // but the copy.
        EXPECT_EQ(s->Dbf1->value(u"Spotreba06"), QStringLiteral("150"));
        gui::click(s->BitBtnKopie);
        EXPECT_EQ(s->LabelMesic->text(), QStringLiteral("Červen"));
        EXPECT_EQ(s->Dbf1->value(u"Spotreba06"), QStringLiteral("140"));
        // The copy takes empty values too: June's 17400 is cleared and does not stay beside the
        // consumption of May.
        EXPECT_EQ(s->Dbf1->value(u"Vyhrev06"), QString()); // May had none
        EXPECT_EQ(s->DBEdit9->text(), QStringLiteral("140"));
        // The screen turns to June with the focus in the consumption, ready for the figures that
        // differ.
        EXPECT_EQ(s->DBEdit9, QApplication::focusWidget());
    });
}

TEST_F(Paliva, SavingPadsTheNumbersAndChecksTheEstablishment)
{
    onScreen([this](TFormPaliva *s) {
        click(s, ui::DBNavigator::Insert);
        // Both numbers are set straight in the record, past the slots, so any padding found
        // afterwards was done by the save.
        s->Dbf1->setValue(u"CisZarX5", QStringLiteral("7"));
        s->Dbf1->setValue(u"CisZarX6", QStringLiteral("8"));
        type(s->DBEdit4, QStringLiteral("4"));
        forget(); // leaving the empty identifier was reported
        click(s, ui::DBNavigator::Post);
        // An empty identifier fails two checks, and both messages come from one click, the length
        // first.
        EXPECT_EQ(texts(), QStringList({store::kIdfLengthMessage, store::kIdfLastDigitMessage}));
        EXPECT_TRUE(s->Dbf1->isEditing());
        // The numbers are padded although the save was refused, so the filling takes place before
        // the check can stop it.
        EXPECT_EQ(s->Dbf1->value(u"CisZarX5"), QStringLiteral("007"));
        EXPECT_EQ(s->Dbf1->value(u"CisZarX6"), QStringLiteral("8")); // filled by the picker only
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("004"));
        forget();
        // The padded record is still in edit; with the establishment chosen, the same click now
        // succeeds.
        choose(s->DBLookupComboBox1, kIdf);
        click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts(), QStringList());
        EXPECT_FALSE(s->Dbf1->isEditing());
        // The two records of the fixture and the new one.
        EXPECT_EQ(s->Dbf1->recordCount(), 3);
    });
}

TEST_F(Paliva, SortingByEstablishmentSourceAndFuel)
{
    onScreen([](TFormPaliva *s) {
        // Sources and fuels are entered out of order. Source 9 has two fuels, which makes the
        // second key decide there.
        for (const auto &[source, kind] : {std::pair {"10", "201"}, std::pair {"9", "301"}, std::pair {"9", "103"}}) {
            click(s, ui::DBNavigator::Insert);
            choose(s->DBLookupComboBox1, kIdf);
            type(s->DBEdit4, QLatin1String(source));
            choose(s->DBLookupComboBox2, QLatin1String(kind));
            click(s, ui::DBNavigator::Post);
        }
        gui::click(s->sortButton());
        QStringList order;
        for (s->Dbf1->first(); !s->Dbf1->eof(); s->Dbf1->next())
            order.append(s->Dbf1->value(u"CisZar32") + u'/' + s->Dbf1->value(u"DruhPal"));
        // The saves have padded 9 and 10 to 009 and 010, so they stand in the right order between
        // the stored sources 001 and 101.
        EXPECT_EQ(order, QStringList({QStringLiteral("001/103"), QStringLiteral("009/103"), QStringLiteral("009/301"),
                                      QStringLiteral("010/201"), QStringLiteral("101/106")}));
    });
}

TEST_F(Paliva, TheMenuOpensTheScreenWithItsCodeLists)
{
    bool open = false;
    onScreen([&](TFormPaliva *s) {
        // The state is noted while the screen is up, because the lists are closed with it; the two
        // checks after onScreen compare both moments.
        open = s->DbfCisO->isOpen() && s->DbfCis3a->isOpen() && s->DbfCis3b->isOpen() && s->DbfCisSPL->isOpen();
        EXPECT_EQ(s->CurrentIC, kIC);
        EXPECT_EQ(s->listGrid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Uk.32"));
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(main->FormPaliva->DbfCisO->isOpen());
}

} // namespace
