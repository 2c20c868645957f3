/*
 * Drives the devices' sheet, table 3, through its controls and checks how the device type governs
 * it: type 1 gives the combustion layout, code lists and numbers 001-099, type 2 the technological
 * ones with 101-999. Each test starts the program on a database with one establishment, opens the
 * sheet and runs its steps inside it, where typing, moving the focus and posting set off the
 * checks. Messages and beeps gather in one shared record, so a test empties it before it compares
 * the next step's output. What was saved is mostly read from the table once the sheet has closed.
 * Two tests need records stored beforehand and write the table's file themselves, with the tables
 * closed.
 */
#include "support/ProgramFixture.h"

#include "sheets/TFormZarizeni.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/TFormVyberCis.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using sheets::TFormZarizeni;
using ui::DBEdit;

// Gives each test a running program with a single establishment and no devices, so record counts
// can be compared with exact numbers.
class Zarizeni : public ProgramFixture
{
protected:
    // The database is made before the program starts, so that the establishment newDevice chooses
    // is there from the beginning.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        makeDatabaseWithOneEstablishment();
        startProgram();
    }
    void onScreen(std::function<void(TFormZarizeni *)> steps) { openScreen<TFormZarizeni>(3, std::move(steps)); }
    store::DbfTable &devices() { return main->database().table(3); }
    QStringList texts() const { return dialogs.messageTexts(); }
    // Clears messages and beeps together, because the tests compare whole message lists and exact
    // beep counts. A step checked without this would also see the output of the steps before it.
    void forget()
    {
        dialogs.messages.clear();
        dialogs.beeps = 0;
    }
};

using gui::choose;
using gui::click;
using gui::type;

// A new record of the establishment and type. With a device number the focus moves on to the
// operating unit, the number accepted; without one it stays in the type's drop-down.
void newDevice(TFormZarizeni *s, const QString &typZar, const QString &number = QString())
{
    // The order matters: an empty identifier refuses to be left, so the establishment comes first,
    // and the type comes before the number because it decides the number's range.
    click(s, ui::DBNavigator::Insert);
    choose(s->DBLookupComboBox1, QStringLiteral("123456781"));
    if (!typZar.isEmpty())
        choose(s->DBLookupComboBox43, typZar);
    if (!number.isEmpty()) {
        type(s->DBEdit3, number);
        // Leaving the number's edit is what checks and zero-fills it: with type 1, "1" becomes
        // "001".
        focusTo(s->DBEditCisZar31);
    }
}

TEST_F(Zarizeni, TheLayoutFollowsTheTypeShown)
{
    onScreen([](TFormZarizeni *s) {
        click(s, ui::DBNavigator::Insert);
        EXPECT_EQ(gui::caption(s), QStringLiteral("B2. Technologické zařízení")); // until a type is chosen
        // With no type chosen, the lists are already those of the technological layout.
        EXPECT_EQ(s->KatKatal.lookup->listTable(), s->DbfCisF2);
        EXPECT_TRUE(s->DBEditCisZar30->isVisibleTo(s));
        EXPECT_FALSE(s->DBEditUcinnost->isVisibleTo(s));
        choose(s->DBLookupComboBox43, QStringLiteral("1"));
        EXPECT_EQ(gui::caption(s), QStringLiteral("B1. Spalovací zařízení"));
        EXPECT_EQ(s->DBEdit43->text(), QStringLiteral("1"));
        EXPECT_EQ(s->KatKatal.lookup->listTable(), s->DbfCisF1);
        EXPECT_EQ(s->KatCOR.lookup->listTable(), s->DbfCisH1);
        EXPECT_EQ(s->TechSpec.lookup->listTable(), s->DbfCisI1);
        EXPECT_EQ(s->KodMJ1.lookup->listTable(), s->DbfCisN1);
        EXPECT_EQ(s->KodMJ2.lookup->listTable(), s->DbfCisN2);
        // The controls have different classes, and the casts give the list one element type.
        // isVisibleTo asks whether a control is hidden within the sheet, whatever the state of the
        // window itself.
        for (QWidget *shown : {static_cast<QWidget *>(s->DBEditUcinnost), static_cast<QWidget *>(s->DBEditVyrTep),
                               static_cast<QWidget *>(s->DBComboBoxPSELCP)})
            EXPECT_TRUE(shown->isVisibleTo(s)) << shown->objectName().toStdString();
        for (QWidget *hidden : {static_cast<QWidget *>(s->DBEditCisZar30), static_cast<QWidget *>(s->ZarVSer.code),
                                static_cast<QWidget *>(s->DBEditDatKolSP)})
            EXPECT_FALSE(hidden->isVisibleTo(s)) << hidden->objectName().toStdString();
        // The label is found by its place among the panel's labels, so adding one before it shifts
        // the index. The cast and the assert guard the use below.
        auto *label29 = qobject_cast<QLabel *>(s->fieldsPanel()->findChildren<QLabel *>().at(2));
        ASSERT_NE(label29, nullptr);
        EXPECT_EQ(label29->text(), QStringLiteral("29. Číslo zařízení ...................................................."));
        // A hidden field keeps its value.
        type(s->DBEditCisZar30, QStringLiteral("7"));
        // Also set straight in the record, so the check after the change of type starts from a
        // known value, however the hidden edit treated the typed 7.
        s->Dbf1->setValue(u"CisZar30", QStringLiteral("007"));
        choose(s->DBLookupComboBox43, QStringLiteral("2"));
        // A technological device takes both units from one list, a combustion device from two.
        EXPECT_EQ(s->KodMJ1.lookup->listTable(), s->DbfCisN3);
        EXPECT_EQ(s->KodMJ2.lookup->listTable(), s->DbfCisN3);
        EXPECT_EQ(s->Dbf1->value(u"CisZar30"), QStringLiteral("007"));
    });
}

// Where the form has its controls: the picker's button in place of the drop-down's arrow, the
// identifier over the establishments' drop-down with its arrow free, and the explanation of
// 37a under its caption.
TEST_F(Zarizeni, ControlsStandWhereTheFormHasThem)
{
    onScreen([](TFormZarizeni *s) {
        // Applies the combustion layout directly, so no record or type has to be chosen to look at
        // the geometry.
        s->applyLayout(QStringLiteral("1"));
        // Positions are final only after the pending layout events have run.
        QCoreApplication::processEvents();
        // Asks the current style where it draws the arrow, so the test holds for styles with
        // arrows of different widths and needs no fixed pixels.
        const auto arrowOf = [](QComboBox *box) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
        };
        const std::pair<ui::CodeField *, QPushButton *> pickers[] = {
            {&s->KatKatal, s->BitBtn1}, {&s->KatCOR, s->BitBtn2}, {&s->TechSpec, s->BitBtn3}};
        for (const auto &[field, button] : pickers) {
            SCOPED_TRACE(button->objectName().toStdString());
            // The button must be a child of the drop-down: only then are its geometry and the
            // arrow's rectangle in the same coordinates and fit to compare.
            ASSERT_EQ(button->parentWidget(), field->lookup);
            EXPECT_TRUE(button->isVisible());
            // The button covers the whole arrow and ends flush with the drop-down's right edge, so
            // no strip of the arrow shows beside it.
            EXPECT_TRUE(button->geometry().contains(arrowOf(field->lookup)));
            EXPECT_EQ(button->geometry().right(), field->lookup->rect().right());
        }
        ASSERT_EQ(s->DBEdit2->parentWidget(), s->DBLookupComboBox1);
        EXPECT_EQ(s->DBEdit2->geometry().left(), 0);
        // Here the arrow has to stay free, since the establishment is still chosen from the
        // drop-down under the edit.
        EXPECT_FALSE(s->DBEdit2->geometry().intersects(arrowOf(s->DBLookupComboBox1)));

        auto *note = s->findChild<QLabel *>(QStringLiteral("LabelPSELCP"));
        ASSERT_NE(note, nullptr);
        QLabel *caption = nullptr;
        // The caption has no name to search for, so it is found as the label whose buddy is the
        // box; other labels leave the result as it was.
        for (QLabel *l : s->findChildren<QLabel *>())
            caption = l->buddy() == s->DBComboBoxPSELCP ? l : caption;
        ASSERT_NE(caption, nullptr);
        // The three widgets may have different parents, so their corners are mapped to the sheet
        // before they are compared.
        const QRect noteRect(note->mapTo(s, QPoint()), note->size());
        const QRect captionRect(caption->mapTo(s, QPoint()), caption->size());
        const QRect boxRect(s->DBComboBoxPSELCP->mapTo(s, QPoint()), s->DBComboBoxPSELCP->size());
        // Below the lower of the two, the caption or the box, so the note overlaps neither.
        EXPECT_GE(noteRect.top(), std::max(captionRect.bottom(), boxRect.bottom()));
        EXPECT_EQ(noteRect.left(), captionRect.left());
        EXPECT_TRUE(note->isVisible());
        s->applyLayout(QStringLiteral("2"));
        EXPECT_FALSE(note->isVisible());
    });
}

TEST_F(Zarizeni, CombustionNumbersLieFrom001To099)
{
    onScreen([this](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("1"));
        // A number in range is zero-filled without a message: "5" is stored and shown as "005".
        type(s->DBEdit3, QStringLiteral("5"));
        focusTo(s->DBEditCisZar31);
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("005"));
        EXPECT_EQ(s->DBEdit3->text(), QStringLiteral("005"));
        EXPECT_TRUE(texts().isEmpty());

        // One above the upper end of the range. The message comes on leaving, and the focus
        // returns to the number.
        type(s->DBEdit3, QStringLiteral("100"));
        focusTo(s->DBEditCisZar31);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Číslo zařízení (uk.29) není v rozsahu 001-099.")}));
        EXPECT_EQ(dialogs.messages.value(0).icon, ui::MsgIcon::Error);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit3);
        forget();
        // The number has to be valid again first, or its edit would hold the focus and the source
        // number could not be typed.
        type(s->DBEdit3, QStringLiteral("5"));
        type(s->DBEdit4, QStringLiteral("1"));
        focusTo(s->DBEditCisZar31);
        click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Browse);
    });
    // Read from the table: both numbers were saved zero-filled, and the record got its IC without
    // anyone typing it.
    ASSERT_EQ(devices().recordCount(), 1);
    EXPECT_EQ(devices().value(u"CisZar29"), QStringLiteral("005"));
    EXPECT_EQ(devices().value(u"CisZar32"), QStringLiteral("001"));
    EXPECT_EQ(devices().value(u"IC"), QStringLiteral("0000000123"));
}

TEST_F(Zarizeni, TechnologicalNumbersLieFrom101To999)
{
    onScreen([this](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("2"));
        // The lowest number a technological device may have; it passes without a message.
        type(s->DBEdit3, QStringLiteral("101"));
        focusTo(s->DBEdit4); // an empty source number is accepted
        focusTo(s->DBEditCisZar31);
        EXPECT_TRUE(texts().isEmpty());
        // One below the range. The source number obeys the same limits as the device number, but
        // its message names field 32.
        type(s->DBEdit4, QStringLiteral("100"));
        focusTo(s->DBEditCisZar31);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Poř.čís. ZZO (uk.32) není v rozsahu 101-999.")}));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit4);
        forget();
        type(s->DBEdit4, QStringLiteral("101"));
        focusTo(s->DBEditCisZar31);
        click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty());
    });
    EXPECT_EQ(devices().recordCount(), 1);
}

TEST_F(Zarizeni, MovingBetweenTheTypeAndTheNumbersReportsNothing)
{
    onScreen([this](TFormZarizeni *s) {
        newDevice(s, QString());
        type(s->DBEdit3, QStringLiteral("5"));
        focusTo(s->DBLookupComboBox43); // the number waits for the type
        EXPECT_TRUE(texts().isEmpty());
        // Zero-filled even though there is no type yet, and so no range to check against.
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("005"));
        // Type 2 makes the stored 005 wrong, but moving on to the source number, one of the two
        // number fields, still reports nothing.
        choose(s->DBLookupComboBox43, QStringLiteral("2"));
        focusTo(s->DBEdit4);
        EXPECT_TRUE(texts().isEmpty());
        focusTo(s->DBLookupComboBox43);
        // Leaving the type's drop-down for another field checks both numbers.
        focusTo(s->DBEditTypOzn);
        // The device number is reported first, and the focus goes to it. The source number is
        // still empty, which is accepted.
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Číslo zařízení (uk.29) není v rozsahu 101-999.")}));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit3);
        forget();
        // Now the device number is in range and the source number is not, so the check gets past
        // the first and reports the second.
        type(s->DBEdit3, QStringLiteral("150"));
        type(s->DBEdit4, QStringLiteral("50"));
        focusTo(s->DBLookupComboBox43);
        // On the way to the type, 50 is zero-filled to 050 but not yet reported.
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("050"));
        focusTo(s->DBEditTypOzn);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Poř.čís. ZZO (uk.32) není v rozsahu 101-999.")}));
    });
}

// A number stored short (by a load) is zero-filled before leaving the type checks it.
TEST_F(Zarizeni, LeavingTheTypeChecksTheZeroFilledNumbers)
{
    // One entry for each of the table's 44 fields, in their stored order; entries not set here are
    // empty.
    QStringList v(44);
    v[0] = QStringLiteral("0000000123");
    v[1] = QStringLiteral("123456781");
    v[2] = QStringLiteral("5");  // CisZar29
    v[4] = QStringLiteral("7");  // CisZar32
    v[7] = QStringLiteral("2");  // TypZar
    // The file is replaced while its table is closed, and opening the database again makes the
    // program read the new record.
    main->CloseTables();
    writeTable(dir.file(QStringLiteral("Data/0000000123-3.dbf")), store::schemas::sheetFields(3), {v});
    main->OpenDatabase();
    onScreen([this](TFormZarizeni *s) {
        // The stored type 2 becomes 1. Under type 1 both 5 and 7 are in range, so any message
        // would mean that the numbers were checked before being filled to 005 and 007.
        choose(s->DBLookupComboBox43, QStringLiteral("1"));
        focusTo(s->DBEditCisZar31);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("005"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar32"), QStringLiteral("007"));
        click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    });
    devices().first();
    EXPECT_EQ(devices().value(u"TypZar"), QStringLiteral("1"));
    EXPECT_EQ(devices().value(u"CisZar29"), QStringLiteral("005"));
}

TEST_F(Zarizeni, TheSaveChecksInTheirOrder)
{
    onScreen([this](TFormZarizeni *s) {
        // A combustion device without a number cannot be saved.
        newDevice(s, QStringLiteral("1"));
        type(s->DBEdit4, QStringLiteral("1"));
        click(s, ui::DBNavigator::Post);
        // Looks for the one message among any others, since the post may say more than this.
        EXPECT_TRUE(texts().contains(QStringLiteral("Číslo zařízení (uk.29) není v rozsahu 001-099.")));
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
        forget();
        // Drops the refused record, so the next insert starts clean.
        click(s, ui::DBNavigator::Cancel);

        // An empty type takes the technological layout and no numbering check.
        newDevice(s, QString());
        type(s->DBEdit3, QStringLiteral("5"));
        click(s, ui::DBNavigator::Post);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(gui::caption(s), QStringLiteral("B2. Technologické zařízení"));
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("005"));

        // Without an establishment: the identifier's messages (on leaving its edit for the post,
        // and from the save's own check), and no save.
        click(s, ui::DBNavigator::Insert);
        // An insert puts the focus in the identifier, so the click on the post has to leave that
        // edit first. That is why more than two messages may come and only the last two are
        // compared.
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit2);
        click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts().mid(texts().size() - 2),
                  QStringList({QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."),
                               QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
    });
    // Of the three attempts only the device without a type was saved.
    EXPECT_EQ(devices().recordCount(), 1);
}

TEST_F(Zarizeni, ASortEndsAtOnceWhenTheNewDeviceCannotBeSaved)
{
    onScreen([this](TFormZarizeni *s) {
        click(s, ui::DBNavigator::Insert);
        // The record needs some content to lose: 005 must still be there after the failed sort.
        type(s->DBEdit3, QStringLiteral("5"));
        forget();
        // Pressed as a key would press it: a click while the identifier refuses to be left does
        // nothing (Seřadit on a new record, below).
        s->sortButton()->click();
        EXPECT_EQ(texts().mid(texts().size() - 2),
                  QStringList({QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."),
                               QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        // A sort that tried the save again and again would pile up messages. They come in pairs,
        // so six leaves room for three rounds at most.
        EXPECT_LE(texts().size(), 6) << texts().join(u'|').toStdString();
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
        EXPECT_EQ(s->Dbf1->value(u"CisZar29"), QStringLiteral("005"));

        // Clicked, it says only what leaving the identifier says, and sorts nothing.
        forget();
        // A real mouse click first tries to take the focus from the identifier, which refuses; the
        // list therefore holds exactly one pair and none from a save.
        QTest::mouseClick(s->sortButton(), Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."),
                                        QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\".")}));
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit2);
    });
    // Neither sort wrote the unfinished device to the table.
    EXPECT_EQ(devices().physicalRecordCount(), 0);
}

TEST_F(Zarizeni, MonthsAreCheckedWhileTypedAndInTheirOrder)
{
    onScreen([this](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("2"), QStringLiteral("101"));
        // Checked while typing, without leaving the edit: a lone 0 is refused at once with one
        // beep, and the edit is emptied.
        type(s->DBEdit37, QStringLiteral("0"));
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Chybně zadaný měsíc.")}));
        EXPECT_EQ(dialogs.beeps, 1);
        EXPECT_EQ(s->DBEdit37->text(), QString());
        forget();
        // The 1 alone would be a valid month, so it is the second character that brings the
        // message.
        type(s->DBEdit37, QStringLiteral("13"));
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Chybně zadaný měsíc.")}));
        EXPECT_EQ(s->DBEdit37->text(), QString());
        forget();

        // From month 7 to month 3. On leaving the second edit, that one is cleared and keeps the
        // focus; the first month stays.
        type(s->DBEdit37, QStringLiteral("7"));
        type(s->DBEdit38, QStringLiteral("3"));
        focusTo(s->DBEditTypOzn);
        const QString order = QStringLiteral("Měsíc OD musí být přece menší nebo roven měsíci DO...");
        EXPECT_EQ(texts(), QStringList({order}));
        EXPECT_EQ(s->Dbf1->value(u"DoMes"), QString());
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit38);
        forget();

        // With only the order wrong, a save clears the first month.
        type(s->DBEdit38, QStringLiteral("9"));
        focusTo(s->DBEditTypOzn);
        EXPECT_TRUE(texts().isEmpty());
        // Set in the record and not typed, so the check on leaving the edit is passed by and the
        // one in the save has to find it.
        s->Dbf1->setValue(u"DoMes", QStringLiteral("3"));
        click(s, ui::DBNavigator::Post);
        EXPECT_EQ(texts(), QStringList({order}));
        EXPECT_EQ(s->Dbf1->value(u"OdMes"), QString());
        // The refused save leaves the record in editing, with the first month to be filled in
        // again.
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Insert);
    });
}

TEST_F(Zarizeni, YearHoursAndCapacityLimits)
{
    onScreen([this](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("2"), QStringLiteral("101"));
        // Three digits are refused on leaving, with the focus brought back but without a beep,
        // unlike the month and the hours.
        type(s->DBEdit13, QStringLiteral("206"));
        focusTo(s->DBEditTypOzn);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Rok musí být zadán čtyřmístným číslem.")}));
        EXPECT_EQ(dialogs.beeps, 0);
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit13);
        forget();
        type(s->DBEdit13, QStringLiteral("2006"));
        focusTo(s->DBEditTypOzn);
        EXPECT_TRUE(texts().isEmpty());

        // The limit itself is accepted; 8785 below is the first value refused.
        type(s->DBEdit18, QStringLiteral("8784"));
        focusTo(s->DBEditTypOzn);
        EXPECT_TRUE(texts().isEmpty());
        type(s->DBEdit18, QStringLiteral("8785"));
        focusTo(s->DBEditTypOzn);
        EXPECT_EQ(texts(), QStringList({QStringLiteral("Maximální přípustná hodnota je 8784.")}));
        EXPECT_EQ(dialogs.beeps, 1);
        // The wrong value is stored all the same. The message sends the focus back but does not
        // undo what was typed.
        EXPECT_EQ(s->Dbf1->value(u"ProvHod"), QStringLiteral("8785"));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEdit18);
        // Mended so that the record can be saved at the end of the test.
        type(s->DBEdit18, QStringLiteral("8000"));
        focusTo(s->DBEditTypOzn);
        forget();

        type(s->DBEdit34, QStringLiteral("10000"));
        focusTo(s->DBEditTypOzn);
        EXPECT_EQ(texts(), QStringList({QStringLiteral(
                               "Maximální přípustná hodnota je 9999.99. Zvolte vhodnější měrnou jednotku.")}));
        EXPECT_EQ(QApplication::focusWidget(), s->DBEditTypOzn); // only informs
        forget();
        // Over the limit again, in the other capacity: one message, with nothing left over from
        // the first.
        type(s->DBEditKapZar2, QStringLiteral("12000"));
        focusTo(s->DBEditTypOzn);
        EXPECT_EQ(texts().size(), 1); // the second capacity too, for a technological device
        forget();

        // Seven characters: saved, with a note that the form prints six.
        type(s->DBEdit34, QStringLiteral("1234.56"));
        // Emptied in the edit and in the record, so the only long capacity at the save is the
        // first one.
        s->DBEditKapZar2->clear();
        s->Dbf1->setValue(u"KapZar2", QString());
        focusTo(s->DBEditTypOzn);
        forget();
        click(s, ui::DBNavigator::Post);
        // Information and not an error: the save goes through, and the full seven characters are
        // stored.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.at(0).icon, ui::MsgIcon::Information);
        EXPECT_TRUE(texts().at(0).startsWith(QStringLiteral("Některá z hodnot kapacity zařízení")));
        EXPECT_TRUE(texts().at(0).endsWith(QStringLiteral("\nVe formuláři bude vytištěno pouze prvních 6 znaků.")));
        EXPECT_EQ(s->Dbf1->state(), store::DbfTable::State::Browse);
    });
    EXPECT_EQ(devices().value(u"KapZar1"), QStringLiteral("1234.56"));
}

TEST_F(Zarizeni, TheInputPowerOfACombustionDevice)
{
    // The input is the output times 100 divided by the efficiency, rounded to a whole number: 10 *
    // 100 / 80 = 12.5 gives 13, and 2.4 * 100 / 90 = 2.67 gives 3. Where 77 is expected, nothing
    // may be computed.
    const struct
    {
        const char *efficiency;
        const char *output;
        const char *input;
    } cases[] = {
        {"80", "10", "13"},  // 12.5 rounded half up
        {"90", "2.4", "3"},  // 2.67
        {"80", "", ""},      // clearing the output clears the input
        {"0", "10", "77"},   // no efficiency: the input stays as it was
        {"", "10", "77"},
    };
    onScreen([&](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("1"), QStringLiteral("1"));
        for (const auto &c : cases) {
            // Put back before each case, so an input left alone can be told from one computed or
            // cleared.
            s->Dbf1->setValue(u"KapZar2", QStringLiteral("77"));
            type(s->DBEditUcinnost, QString::fromLatin1(c.efficiency));
            focusTo(s->DBEditTypOzn);
            // The efficiency is already stored at this point, and the input is computed as the
            // output is typed: nothing leaves the edit before the comparison.
            type(s->DBEdit34, QString::fromLatin1(c.output));
            EXPECT_EQ(s->Dbf1->value(u"KapZar2"), QString::fromLatin1(c.input)) << c.efficiency << " " << c.output << " u=" << s->Dbf1->value(u"ucinnost").toStdString() << " t=" << s->Dbf1->value(u"TypZar").toStdString() << " k1=" << s->Dbf1->value(u"KapZar1").toStdString() << " e=" << s->DBEdit34->text().toStdString() << " st=" << int(s->Dbf1->state());
            EXPECT_EQ(s->DBEditKapZar2->text(), QString::fromLatin1(c.input));
        }
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        // A technological device computes nothing.
        choose(s->DBLookupComboBox43, QStringLiteral("2"));
        // The 001 of the combustion device is out of range for type 2. It is replaced so that its
        // edit does not hold the focus in the steps below.
        type(s->DBEdit3, QStringLiteral("101"));
        s->Dbf1->setValue(u"KapZar2", QStringLiteral("5"));
        type(s->DBEditUcinnost, QStringLiteral("80"));
        type(s->DBEdit34, QStringLiteral("10"));
        // The same 80 and 10 gave 13 for a combustion device; here the 5 must stay.
        EXPECT_EQ(s->Dbf1->value(u"KapZar2"), QStringLiteral("5"));
    });
}

TEST_F(Zarizeni, TheUnitOfInputFollowsTheUnitOfOutput)
{
    onScreen([](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("1"), QStringLiteral("1"));
        choose(s->KodMJ1.lookup, QStringLiteral("2"));
        // Checked in the record and, below, in the code's edit, as the choice has to reach both.
        EXPECT_EQ(s->Dbf1->value(u"KodMJ2"), QStringLiteral("12"));
        EXPECT_EQ(s->KodMJ2.code->text(), QStringLiteral("12"));
        choose(s->KodMJ1.lookup, QStringLiteral("1"));
        EXPECT_EQ(s->Dbf1->value(u"KodMJ2"), QStringLiteral("11"));
        // Output unit 3 has no effect on the input unit: the 11 set by the choice before stays.
        choose(s->KodMJ1.lookup, QStringLiteral("3"));
        EXPECT_EQ(s->Dbf1->value(u"KodMJ2"), QStringLiteral("11"));
    });
}

TEST_F(Zarizeni, ThePickersTakeTheirCodesFromTheListOfTheType)
{
    // Noted inside the picker and compared after it has closed; each pick overwrites them.
    QString listShown;
    int top = 0, width = 0;
    bool firstExpanded = false;
    onScreen([&](TFormZarizeni *s) {
        newDevice(s, QStringLiteral("1"), QStringLiteral("1"));
        // Queues an answer, then presses the button. The answer runs during that click, so
        // capturing by reference is sound. It selects the first code under the first heading and
        // confirms it.
        const auto pickSecondCode = [&](QPushButton *button) {
            dialogs.screens.prepend([&](QDialog *d) {
                auto *p = static_cast<ui::TFormVyberCis *>(d);
                QTreeWidgetItem *heading = p->TreeView1->topLevelItem(0);
                listShown = heading->text(0);
                firstExpanded = heading->isExpanded();
                // Measured from the top of the sheet's frame, so the result does not depend on
                // where the window stands on the desktop.
                top = p->geometry().top() - s->frameGeometry().top();
                width = p->geometry().width();
                // Selected through the item and not by a click, which also works when the heading
                // is collapsed.
                heading->child(0)->setSelected(true);
                QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
                return d->result();
            });
            QTest::mouseClick(button, Qt::LeftButton);
        };
        pickSecondCode(s->BitBtn1);
        EXPECT_EQ(s->Dbf1->value(u"KatKatal").size(), 6);
        EXPECT_EQ(s->DbfCisF1->fieldIndex(u"KOD"), 0);
        // For a combustion device this list opens with its first heading expanded; the other two
        // pickers, and the same one for type 2, need not, as the checks below show for two of
        // them.
        EXPECT_TRUE(firstExpanded);
        EXPECT_EQ(top, 247);
        EXPECT_EQ(width, s->frameGeometry().width());
        // Kept aside, because the next pick overwrites listShown.
        const QString combustionList = listShown;
        pickSecondCode(s->BitBtn2);
        EXPECT_EQ(s->Dbf1->value(u"KatCOR").size(), 5);
        EXPECT_FALSE(firstExpanded);
        // Each picker opens a little lower than the one before: 247, 270, then 294 pixels under
        // the top of the sheet.
        EXPECT_EQ(top, 270);
        pickSecondCode(s->BitBtn3);
        EXPECT_EQ(s->Dbf1->value(u"TechSpec").size(), 3);
        EXPECT_EQ(top, 294);
        EXPECT_FALSE(main->FormVyberCis->treeMode());

        // Another type, another list.
        choose(s->DBLookupComboBox43, QStringLiteral("2"));
        // With the number left at 001 the edit would refuse to be left under type 2, and the
        // button's click would not get through.
        type(s->DBEdit3, QStringLiteral("101"));
        pickSecondCode(s->BitBtn1);
        EXPECT_NE(listShown, combustionList);
        EXPECT_FALSE(firstExpanded);
    });
}

TEST_F(Zarizeni, SortingOrdersByEstablishmentUnitAndDevice)
{
    // Establishment, operating unit and device, deliberately out of order. Two rows share the unit
    // 001, so the device number has to decide between them.
    const char *rows[][3] = {{"123456781", "002", "003"}, {"123456781", "001", "010"}, {"100000001", "009", "001"},
                             {"123456781", "001", "002"}};
    QList<QStringList> records;
    for (const auto &r : rows) {
        // The unit goes to index 5 and the device to index 2: the table stores them in another
        // order than the one they are sorted by.
        QStringList v(44);
        v[0] = QStringLiteral("0000000123");
        v[1] = QString::fromLatin1(r[0]);
        v[2] = QString::fromLatin1(r[2]);
        v[5] = QString::fromLatin1(r[1]);
        records.append(v);
    }
    // The tables are closed while the file is written and opened afterwards, so the program reads
    // these four records.
    main->CloseTables();
    writeTable(dir.file(QStringLiteral("Data/0000000123-3.dbf")), store::schemas::sheetFields(3), records);
    main->OpenDatabase();
    onScreen([](TFormZarizeni *s) { QTest::mouseClick(s->sortButton(), Qt::LeftButton); });
    QStringList order;
    // Walks the table after the screen has closed, so the order read is the one the sort left in
    // the table.
    for (devices().first(); !devices().eof(); devices().next())
        order.append(devices().value(u"IdfProv") + u'/' + devices().value(u"CisZar31") + u'/' + devices().value(u"CisZar29"));
    // 100000001 comes first in spite of its unit 009, so the establishment outweighs the unit.
    // Likewise 001/010 stands before 002/003, so the unit outweighs the device.
    EXPECT_EQ(order, QStringList({QStringLiteral("100000001/009/001"), QStringLiteral("123456781/001/002"),
                                  QStringLiteral("123456781/001/010"), QStringLiteral("123456781/002/003")}));
}

} // namespace
