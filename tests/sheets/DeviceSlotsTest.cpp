/*
 * Drives the device slots of a fuel record as a user would, through focus changes, key presses and
 * clicks in a shown window, and reads the results back from the tables. The fixture writes a list
 * of devices and one fuel record to a temporary directory, then puts the frame and a neighbouring
 * edit into a window. The picker runs as a dialog inside the click that opens it, so its answer
 * has to be queued before that click. The queued function notes what the picker lists, selects a
 * row and accepts, after which the test checks the record, the marked slot and the messages shown.
 */
#include "support/Records.h"
#include "support/ScreenDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "sheets/DeviceSlots.h"
#include "sheets/TFormVyberNad.h"
#include "ui/DBEdit.h"
#include "ui/SortGrid.h"

#include "store/DbfTable.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using sheets::DeviceSlots;
using sheets::TFormVyberNad;

// Compared in full with the messages shown; the case table further down picks between these two by
// the letters c and t.
const QString kCombustion = QStringLiteral("Vybraná spalovací zařízení nejsou součástí stejného zdroje znečišťování ovzduší.");
const QString kTechnological =
    QStringLiteral("Vybraná technologická zařízení nejsou součástí stejného zdroje znečišťování ovzduší.");

// The device frame of a fuel record (table -4) over the devices of table -3.
class DeviceSlotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Types 1 and 2 have two devices each. 001 and 002 differ in source, 102 has no source,
        // 150 has no type, and 160 has a type with neither a slot rule nor a message of its own.
        writeSheet(dir.file(QStringLiteral("d.dbf")), 3,
                   {{{"IdfProv", "123456781"}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"TypZar", "1"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "002"}, {"CisZar32", "002"}, {"TypZar", "1"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "101"}, {"CisZar32", "007"}, {"TypZar", "2"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "102"}, {"CisZar32", ""}, {"TypZar", "2"}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "150"}, {"CisZar32", "009"}, {"TypZar", ""}},
                    {{"IdfProv", "123456781"}, {"CisZar29", "160"}, {"CisZar32", "009"}, {"TypZar", "3"}}});
        // The fields left out stay empty, so a test starts with no type, no source and no chosen
        // device.
        writeSheet(dir.file(QStringLiteral("f.dbf")), 4, {{{"IdfProv", "123456781"}}});
        devices.setFileName(dir.file(QStringLiteral("d.dbf")));
        fuels.setFileName(dir.file(QStringLiteral("f.dbf")));
        ASSERT_TRUE(devices.open());
        ASSERT_TRUE(fuels.open());
        frame = new DeviceSlots(&fuels, &picker, &window);
        frame->setTitle(QStringLiteral("29. Čísla spalovacích zařízení (kotlů) : "));
        other = new ui::DBEdit(&fuels, QStringLiteral("CisZar32"), &window);
        other->setObjectName(QStringLiteral("DBEditCisZar32"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(frame);
        layout->addWidget(other);
        window.show();
        // Qt gives keyboard focus only to widgets of an active window, and the slots react to
        // focus, so the window has to be exposed and activated before the first leaveTo.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        gui::leaveTo(other); // not in a slot, which the window's first focus would enter unmarked
    }
    void set(const FieldValues &values)
    {
        // Joins an edit already under way or begins one, and leaves it open: the caller posts or
        // cancels. A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(fuels.isEditing() || fuels.edit());
        for (const auto &[f, v] : values)
            fuels.setValue(f, v);
    }
    // The picker, when shown, notes what it lists and chooses the device (empty: its empty first row).
    void pickerChooses(const QString &device)
    {
        // Runs later, when the dialog opens, so the device is captured by value; a reference would
        // outlive the caller's string.
        dialogs.screens.append([this, device](QDialog *d) {
            auto *p = qobject_cast<TFormVyberNad *>(d);
            EXPECT_NE(p, nullptr);
            // EXPECT_NE does not stop the function, so a dialog of another class is rejected here
            // before p is used.
            if (!p)
                return int(QDialog::Rejected);
            shownCaption = p->windowTitle();
            listed.clear();
            // Row 0 holds the headings and row 1 is the empty choice. A device that is not listed
            // therefore ends up choosing the empty row.
            int row = 1;
            for (int r = 1; r < p->SortGrid1->gridRowCount(); ++r) {
                listed.append(p->SortGrid1->cell(0, r));
                if (p->SortGrid1->cell(0, r) == device)
                    row = r;
            }
            p->SortGrid1->selectGridRow(row);
            return int(QDialog::Accepted);
        });
    }
    void chooseInto(int n)
    {
        // The slot is entered first because the button is hidden until a slot is marked, and the
        // marked slot is the one the choice goes into.
        gui::leaveTo(frame->slot(n));
        gui::click(frame->BitBtnVybZar);
    }

    // Members are destroyed in reverse order: the window takes the frame and the edit with it
    // while the picker and the tables they use still exist, and the directory goes last.
    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable devices, fuels;
    TFormVyberNad picker{&devices};
    QWidget window;
    DeviceSlots *frame = nullptr;
    ui::DBEdit *other = nullptr;
    QString shownCaption;
    QStringList listed;
};

TEST_F(DeviceSlotsTest, EnteringASlotMarksItAndLeavingFillsItWithZeros)
{
    EXPECT_FALSE(frame->BitBtnVybZar->isVisible());
    set({{"CisZarX3", "7"}}); // a number as a load of an older database leaves it
    // Posted so that the padding from 7 to 007 must come from leaving the slot and not from an
    // edit this test left open.
    ASSERT_TRUE(fuels.post());
    gui::leaveTo(frame->slot(3));
    EXPECT_EQ(frame->DeviceSlotNo, 3);
    EXPECT_TRUE(frame->BitBtnVybZar->isVisible());
    EXPECT_EQ(frame->slot(3)->palette().color(QPalette::Base), QColor(Qt::blue));
    EXPECT_EQ(frame->slot(3)->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_NE(frame->slot(2)->palette().color(QPalette::Base), QColor(Qt::blue));

    gui::leaveTo(frame->BitBtnVybZar); // going to "Výběr" keeps the slot
    EXPECT_EQ(fuels.value(u"CisZarX3"), QStringLiteral("007"));
    EXPECT_EQ(frame->DeviceSlotNo, 3);
    gui::leaveTo(other); // leaving the frame
    EXPECT_EQ(frame->DeviceSlotNo, 0);
    EXPECT_FALSE(frame->BitBtnVybZar->isVisible());
}

// Only the picker fills a slot, with both copies of the device number: what is typed or pasted
// would name no device of the record's source and leave the hidden copy empty.
TEST_F(DeviceSlotsTest, ASlotTakesNoTypingNorPaste)
{
    // A digit on the clipboard and another among the typed keys show that the slot refuses input
    // as such, not just letters.
    QApplication::clipboard()->setText(QStringLiteral("9"));
    gui::leaveTo(frame->slot(4));
    QTest::keyClicks(frame->slot(4), QStringLiteral("x7"));
    QTest::keyClick(frame->slot(4), Qt::Key_V, Qt::ControlModifier);
    // Leaving is the moment a number is filled with zeros; an empty slot must stay empty and not
    // become 000.
    gui::leaveTo(other);
    EXPECT_TRUE(frame->slot(4)->text().isEmpty());
    EXPECT_TRUE(fuels.value(u"CisZarX4").isEmpty());
    EXPECT_TRUE(frame->slot(4)->isReadOnly());
}

TEST_F(DeviceSlotsTest, AChosenDeviceFillsItsSlotAndTheSourceOnce)
{
    const struct
    {
        const char *typZar;
        const char *source;  // the record's CisZar32 before
        const char *device;  // chosen
        // The letters c and t stand for the two messages above, and - for a refusal that shows
        // none.
        const char *message; // "": accepted
        const char *shown;   // CisZarX2 after
        const char *source2; // CisZar32 after
    } cases[] = {
        {"1", "", "001", "", "001", "001"},          // the first device sets the source
        {"1", "001", "002", "c", "", "001"},         // another source
        {"1", "001", "", "", "", ""},                // the empty row empties the slot and the source
        {"2", "005", "101", "t", "", "005"},
        {"2", "007", "101", "", "101", "007"},
        {"2", "005", "102", "", "102", ""},          // a device without a source
        {"", "", "150", "", "", "009"},              // no type: the hidden number only
        {"3", "001", "160", "-", "", "001"},         // refused without a message
    };
    for (const auto &c : cases) {
        const std::string name = std::string("type ") + c.typZar + " source " + c.source + " device " + c.device;
        // An accepted choice leaves the record in edit, so that edit is dropped and the four
        // fields are set afresh; otherwise one case would start from the result of the one before.
        fuels.cancel();
        set({{"TypZar", c.typZar}, {"CisZar32", c.source}, {"CisZarX2", ""}, {"CisZ29_2", ""}});
        ASSERT_TRUE(fuels.post());
        // Done before the picker's answer is queued, so that the messages compared belong to this
        // case alone.
        dialogs.clear();
        pickerChooses(QString::fromLatin1(c.device));
        chooseInto(2);
        const QString message = *c.message == 'c' ? kCombustion : *c.message == 't' ? kTechnological : QString();
        EXPECT_EQ(dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message}) << name;
        const bool accepted = !*c.message;
        // The field was emptied before the choice, so a refusal must leave it empty. With type 2
        // and source 007, device 101 has the same source and is written here and in CisZarX2; with
        // source 005 neither field changes.
        EXPECT_EQ(fuels.value(u"CisZ29_2"), accepted ? QString::fromLatin1(c.device) : QString()) << name;
        EXPECT_EQ(fuels.value(u"CisZarX2"), QString::fromLatin1(c.shown)) << name;
        EXPECT_EQ(fuels.value(u"CisZar32"), QString::fromLatin1(c.source2)) << name;
    }
}

TEST_F(DeviceSlotsTest, ThePickerListsTheRecordsTypeUnderTheFramesCaption)
{
    const struct
    {
        const char *typZar;
        // Begins with the picker's empty row. An empty type lists just device 150, whose own type
        // is empty, and not the whole table.
        QStringList listed;
    } cases[] = {
        {"1", {"", "001", "002"}},
        {"2", {"", "101", "102"}},
        {"", {"", "150"}},
    };
    for (const auto &c : cases) {
        set({{"TypZar", c.typZar}});
        // Choosing the empty row writes no device, as these cases look at the list and the
        // caption.
        pickerChooses(QString());
        chooseInto(1);
        EXPECT_EQ(listed, c.listed) << c.typZar;
        EXPECT_EQ(shownCaption, frame->title());
        fuels.cancel();
    }
    frame->setDeviceType(QStringLiteral("2")); // raw materials: technological devices whatever the record
    set({{"TypZar", "1"}});
    pickerChooses(QString());
    chooseInto(1);
    EXPECT_EQ(listed, (QStringList{"", "101", "102"}));
    // The picker is a member of the fixture and outlives its dialog run, so its geometry can still
    // be read after it closes.
    const QRect placed = picker.geometry();
    EXPECT_EQ(placed.height(), 256);
    EXPECT_EQ(placed.width(), 405);
}

TEST_F(DeviceSlotsTest, CancelChangesNothingAndADoubleClickChooses)
{
    dialogs.screens.append(gui::cancels());
    chooseInto(1);
    EXPECT_TRUE(fuels.value(u"CisZ29_1").isEmpty());
    EXPECT_TRUE(fuels.value(u"CisZar32").isEmpty());
    EXPECT_EQ(frame->DeviceSlotNo, 1); // the slot stays marked while the picker is open

    set({{"TypZar", "1"}});
    dialogs.screens.append(gui::choosesDevice(QStringLiteral("002")));
    gui::leaveTo(frame->slot(5)); // the double-click's first press
    QTest::mouseDClick(frame->slot(5), Qt::LeftButton);
    // Handles events still waiting after the double click, so that a picker opened through the
    // event queue has run before the checks.
    QCoreApplication::processEvents();
    // One entry is from the cancelled picker above and one from the double click; a double click
    // that opened it twice would add a third.
    EXPECT_EQ(dialogs.executed, (QStringList{"FormVyberNad", "FormVyberNad"}));
    EXPECT_EQ(fuels.value(u"CisZarX5"), QStringLiteral("002"));
}

} // namespace
