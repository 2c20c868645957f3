/*
 * Tests the device picker by itself, without the main program, on a small device table written to
 * a temporary directory. FillDevicePicker takes an establishment, a key field and a type, walks
 * the devices and fills the grid with one row per key value under an empty row. The tests read the
 * grid back by column, then sort it, look at its colours or choose a row. The same picker is
 * filled more than once in several tests, so what a filling clears and what it keeps is checked
 * too.
 */
#include "support/Records.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDir.h"

#include "sheets/TFormVyberNad.h"
#include "store/Schemas.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using sheets::TFormVyberNad;

class DevicePicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // IdfProv, CisZar29, CisZar30, CisZar32, CisZar31, TypZar, TypOzn
        const char *rows[][7] = {
            {"123456781", "001", "", "001", "001", "1", "Kotel K1"},
            {"123456781", "002", "", "001", "001", "1", "Kotel K2"},
            {"123456781", "101", "101", "002", "001", "2", "Sušárna"},
            {"123456781", "003", "", "001", "001", "1", "Kotel K3"},
            {"999999991", "001", "", "001", "001", "1", "Cizí kotel"},
            {"123456781", "150", "", "150", "002", "", "Bez druhu"},
        };
        QList<FieldValues> records;
        for (const auto &r : rows)
            records.append(FieldValues{{"IdfProv", r[0]}, {"CisZar29", r[1]}, {"CisZar30", r[2]}, {"CisZar32", r[3]},
                            {"CisZar31", r[4]}, {"TypZar", r[5]}, {"TypOzn", r[6]}});
        writeSheet(dir.file(QStringLiteral("d.dbf")), 3, records);
        devices.setFileName(dir.file(QStringLiteral("d.dbf")));
        ASSERT_TRUE(devices.open());
    }
    // Takes one column from top to bottom without the header, which is grid row 0. The first entry
    // is therefore the empty row as long as the grid is unsorted.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < picker.SortGrid1->gridRowCount(); ++r)
            out.append(picker.SortGrid1->cell(c, r));
        return out;
    }

    // The order of the members matters: the picker is given the address of devices, so the table
    // must be built before it and destroyed after it, and the directory must outlast the open
    // file.
    TestDir dir;
    ScriptedDialogs dialogs;
    store::DbfTable devices;
    TFormVyberNad picker{&devices};
};

TEST_F(DevicePicker, OneRowPerKeyValueUnderAnEmptyRow)
{
    // Type X lets all types through. The establishment's five devices have sources 001, 001, 002,
    // 001 and 150, so three rows remain, and each shows the first device found with its source:
    // Kotel K1 stands for K2 and K3 as well.
    picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar32"), QStringLiteral("X"));
    EXPECT_EQ(column(3), QStringList({QString(), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("150")}));
    EXPECT_EQ(column(4), QStringList({QString(), QStringLiteral("Kotel K1"), QStringLiteral("Sušárna"),
                                      QStringLiteral("Bez druhu")}));
    EXPECT_EQ(picker.HighlightColumn, 3);
    EXPECT_EQ(picker.SortGrid1->cell(0, 0), QStringLiteral("29."));
    EXPECT_EQ(picker.SortGrid1->cell(4, 0), QStringLiteral("36. Typové označení"));
    EXPECT_EQ(picker.SortGrid1->columnWidth(4), 250);
    EXPECT_EQ(picker.width(), 405);
    EXPECT_EQ(picker.Label1->text(), QStringLiteral("Provozovna : 12345 678 1"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Vyber zařízení"));
    EXPECT_TRUE(devices.eof()); // the walk leaves the devices on their last record
}

TEST_F(DevicePicker, TheTypeAndTheEstablishmentFilter)
{
    // The rows keep the order of the table, which is why 101 comes before 003 under X. An empty
    // type is a filter of its own and finds just the device without a type; it does not mean all
    // devices.
    const struct
    {
        const char *type;
        QStringList devices;
    } cases[] = {
        {"1", {QString(), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}},
        {"2", {QString(), QStringLiteral("101")}},
        {"X", {QString(), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("101"), QStringLiteral("003"),
               QStringLiteral("150")}},
        {"", {QString(), QStringLiteral("150")}},
    };
    for (const auto &c : cases) {
        picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar29"), QString::fromLatin1(c.type));
        EXPECT_EQ(column(0), c.devices) << c.type;
    }
    picker.FillDevicePicker(QStringLiteral("999999991"), QStringLiteral("CisZar29"), QStringLiteral("X"));
    EXPECT_EQ(column(4), QStringList({QString(), QStringLiteral("Cizí kotel")}));
    // An establishment without devices still gets the empty row, so the grid always offers a way
    // to choose nothing.
    picker.FillDevicePicker(QStringLiteral("555555551"), QStringLiteral("CisZar29"), QStringLiteral("X"));
    EXPECT_EQ(column(0), QStringList({QString()}));
}

TEST_F(DevicePicker, HeaderClicksSortAndTheNextFillingStartsEmpty)
{
    // The picker is shown so that its header has a real layout; the click position below is
    // computed from it.
    picker.show();
    picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar29"), QStringLiteral("X"));
    QHeaderView *header = picker.SortGrid1->horizontalHeader();
    const QPoint typOzn(header->sectionViewportPosition(4) + 40, header->height() / 2);
    // The right button sorts downwards and the left one upwards, both by the column under the
    // pointer.
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, typOzn);
    EXPECT_EQ(column(4).first(), QStringLiteral("Sušárna"));
    EXPECT_EQ(column(4).last(), QString()); // the empty row sorts like any other
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, typOzn);
    EXPECT_EQ(column(4), QStringList({QString(), QStringLiteral("Bez druhu"), QStringLiteral("Kotel K1"),
                                      QStringLiteral("Kotel K2"), QStringLiteral("Kotel K3"), QStringLiteral("Sušárna")}));
    // Numbers as numbers.
    picker.SortGrid1->setCell(0, 2, QStringLiteral("9")); // in place of 150
    picker.SortGrid1->sortByColumn(0, true);
    EXPECT_EQ(column(0), QStringList({QString(), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                                      QStringLiteral("9"), QStringLiteral("101")}));

    picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar29"), QStringLiteral("X"));
    // The empty row had been sorted among the others; a new filling must put it first again.
    EXPECT_EQ(column(0).first(), QString());
}

TEST_F(DevicePicker, TheKeyColumnStandsOut)
{
    picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar32"), QStringLiteral("X"));
    QTableWidgetItem *keyHeader = picker.SortGrid1->horizontalHeaderItem(3);
    EXPECT_EQ(keyHeader->background().color(), QColor(Qt::black));
    EXPECT_EQ(keyHeader->foreground().color(), QColor(Qt::white));
    EXPECT_TRUE(keyHeader->font().bold());
    EXPECT_EQ(picker.SortGrid1->horizontalHeaderItem(0)->background().color(), picker.palette().button().color());
    // item() takes row and column and does not count the header, while cell() takes column and row
    // and does. Item row 1 is therefore grid row 2, the one with source 001.
    EXPECT_EQ(picker.SortGrid1->item(1, 3)->background().color(), QColor(Qt::red));
    EXPECT_TRUE(picker.SortGrid1->item(1, 3)->font().bold());
    EXPECT_FALSE(picker.SortGrid1->item(1, 2)->font().bold());
}

TEST_F(DevicePicker, ADoubleClickChoosesTheRow)
{
    picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar32"), QStringLiteral("X"));
    // Runs while the picker is open as a dialog. The double click itself must accept it, so the
    // function returns the picker's own result and does not choose one.
    dialogs.screens = {[this](QDialog *) {
        ui::SortGrid *grid = picker.SortGrid1;
        // Item row 2 is grid row 3, the one with source 002 and device 101; any cell of the row
        // will do.
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        return picker.result();
    }};
    ASSERT_EQ(ui::Dialogs::exec(&picker), QDialog::Accepted);
    EXPECT_EQ(picker.chosenCell(0), QStringLiteral("101"));
    EXPECT_EQ(picker.chosenCell(3), QStringLiteral("002"));
    // The empty row gives empty cells; the chosen row stays chosen on the next filling.
    picker.FillDevicePicker(QStringLiteral("123456781"), QStringLiteral("CisZar32"), QStringLiteral("X"));
    EXPECT_EQ(picker.SortGrid1->selectedRow(), 3);
    // Grid row 1 is the empty row, so a caller gets an empty string from it and can use that to
    // clear its field.
    picker.SortGrid1->selectGridRow(1);
    EXPECT_EQ(picker.chosenCell(3), QString());
}

} // namespace
