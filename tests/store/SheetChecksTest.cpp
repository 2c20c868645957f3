/*
 * Checks the rules for single sheet values, then the padding of a whole raw materials record. The
 * value checks are plain functions called on literal texts. The padding runs on a real table file
 * and takes effect only between edit() and post(), so the test calls it once outside editing and
 * once inside.
 */
#include "store/Schemas.h"
#include "store/SheetChecks.h"

#include "support/Records.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// Values are judged while they are being typed, so "99." and ".5" pass, and so does the empty
// text. A lone point is not a number. The limit itself is allowed: "100.0" passes and "100.1" does
// not.
TEST(CheckEfficiency, TakesPercentagesUpToAHundred)
{
    const struct
    {
        const char *text;
        EfficiencyFault fault;
    } cases[] = {
        {"", EfficiencyFault::None},
        {"100", EfficiencyFault::None},
        {"100.0", EfficiencyFault::None},
        {"99.5", EfficiencyFault::None},
        {"99.", EfficiencyFault::None}, // on the way to 99.5
        {".5", EfficiencyFault::None},
        {"0", EfficiencyFault::None},
        {"1000", EfficiencyFault::AboveLimit},
        {"100.1", EfficiencyFault::AboveLimit},
        {".", EfficiencyFault::NotANumber},
        {"99,5", EfficiencyFault::NotANumber}, // stored numbers have '.'
        {"abc", EfficiencyFault::NotANumber},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckEfficiency(QString::fromUtf8(c.text)), c.fault) << c.text;
}

// An empty year is accepted as not filled in; two or three characters are refused.
TEST(CheckYear, WantsFourCharactersOrNone)
{
    EXPECT_TRUE(CheckYear(QString()));
    EXPECT_TRUE(CheckYear(QStringLiteral("1992")));
    EXPECT_FALSE(CheckYear(QStringLiteral("99")));
    EXPECT_FALSE(CheckYear(QStringLiteral("199")));
}

TEST(PadRawMaterialsRecord, FillsTheFirstSixSlotsAndTheSource)
{
    TestDir dir;
    // The values sit on both sides of the limits: CisZarX6 is the last slot that is padded,
    // CisZarX7 the first that is not. CisZarX3 is left out here to show that an empty slot stays
    // empty.
    const QString path = writeSheet(dir.file(QStringLiteral("Data/0000000123-5.dbf")), 5,
                                    {{{"CisZarX1", "7"}, {"CisZarX2", "12"}, {"CisZarX6", "101"}, {"CisZarX7", "x"},
                                      {"CisZarX12", "5"}, {"CisZar32", "5"}, {"CisZ29_1", "7"}}});
    DbfTable table;
    table.setFileName(path);
    ASSERT_TRUE(table.open());
    PadRawMaterialsRecord(table); // a record shown, not edited, is left alone
    EXPECT_EQ(table.value(u"CisZarX1"), QStringLiteral("7"));
    ASSERT_TRUE(table.edit());
    PadRawMaterialsRecord(table);
    ASSERT_TRUE(table.post());
    // "7" becomes "007" and "12" becomes "012", while "101" is full already. CisZar32 is padded
    // too, but CisZarX12 and CisZ29_1 keep their single digit.
    const FieldValues expected = {{"CisZarX1", "007"}, {"CisZarX2", "012"}, {"CisZarX3", ""},  {"CisZarX6", "101"},
                                  {"CisZarX7", "x"},   {"CisZarX12", "5"},  {"CisZar32", "005"}, {"CisZ29_1", "7"}};
    for (const auto &[field, value] : expected)
        EXPECT_EQ(table.value(field), value) << field.toStdString();
}

} // namespace
