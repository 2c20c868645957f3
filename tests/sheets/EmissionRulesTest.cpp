// The rules of the stacks and measurements sheets that need no window: the pollutant slots and
// their captions, the amount check and the pollutant's name.

#include "sheets/EmissionRules.h"

#include "store/Schemas.h"

#include "support/TestDir.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace sheets::emission;

namespace {

// limitMessage and isNumber are independent: 1000 is a number beyond the limit, while a lone point
// is no number and has a message of its own.
struct AmountCase
{
    const char *typed;
    const char *stored; // nullptr: the field is left as it is
    bool limitMessage;
    bool isNumber;
};

class Amount : public ::testing::TestWithParam<AmountCase>
{
};

// The cut to six characters decides the cases near the limit: 999.9999 is judged as 999.99 and
// passes, while 1000.5 is six characters long already and is refused.
TEST_P(Amount, IsJudgedOnItsFirstSixCharacters)
{
    const AmountCase c = GetParam();
    const AmountCheck check = checkAmount(QString::fromUtf8(c.typed));
    if (c.stored) {
        EXPECT_EQ(check.store, QString::fromLatin1(c.stored));
    } else {
        // A null string means that nothing is to be stored. An empty one would not do, since
        // isNull tells the two apart.
        EXPECT_TRUE(check.store.isNull()) << check.store.toStdString();
    }
    EXPECT_EQ(check.isNumber, c.isNumber);
    EXPECT_EQ(check.savable(), c.isNumber && !c.limitMessage); // what a save takes
    // A text that is no number falls through both branches; its message is compared in the test
    // that follows the cases.
    if (c.limitMessage) {
        EXPECT_EQ(check.message, kAmountLimitMessage);
    } else if (c.isNumber) {
        EXPECT_TRUE(check.message.isEmpty()) << check.message.toStdString();
    }
}

// The texts 0, 0. and 0.0 are rewritten as 0.00, but 00 stays as typed. An empty text counts as a
// number and can be saved, and a point may stand first or last as long as there is a digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Amount,
    ::testing::Values(AmountCase{"0", "0.00", false, true}, AmountCase{"0.", "0.00", false, true},
                      AmountCase{"0.0", "0.00", false, true}, AmountCase{"0.00", nullptr, false, true},
                      AmountCase{"00", nullptr, false, true}, AmountCase{"", nullptr, false, true},
                      AmountCase{"4.62", nullptr, false, true}, AmountCase{"5.", nullptr, false, true},
                      AmountCase{".5", nullptr, false, true}, AmountCase{"999.999", nullptr, false, true},
                      AmountCase{"1000", nullptr, true, true}, AmountCase{"999.9999", nullptr, false, true},
                      AmountCase{"1000.5", nullptr, true, true}, AmountCase{".", nullptr, false, false},
                      AmountCase{"1x", nullptr, false, false}));

// The parameterized cases run under the suite name Texts/Amount, so this plain test can be called
// Amount without mixing two fixture classes in one suite.
TEST(Amount, ThatIsNoNumberIsNamedInCzech)
{
    const AmountCheck check = checkAmount(QStringLiteral("."));
    EXPECT_EQ(check.message, QStringLiteral("\".\" není platné číslo."));
}

// Every field that a slot's pattern names exists, and the slots with the record's own fields make
// up the whole table: a misspelt pattern would bind a control to nothing.
TEST(Slots, CoverTheirTables)
{
    struct Sheet
    {
        int table;
        int slotCount;
        const QStringList &patterns;
        // The record's own fields come before those of the slots, in table order, because the
        // lists are compared position by position.
        QStringList own;
    };
    const Sheet sheets[] = {
        {7, kStackSlots, stackSlotFields(),
         {"IC", "IdfProv", "CisZar29", "CisZar32", "CisVyd", "Vyska", "MJSv", "Svetlost", "Material", "Teplota", "Rychlost"}},
        {8, kMeasurementSlots, measurementSlotFields(), {"IC", "IdfProv", "CisZar29", "CisZar32", "EvCMer", "DruhMer", "MistMer"}},
    };
    for (const Sheet &s : sheets) {
        QStringList expected = s.own;
        // Slots count from 1, and the number replaces the placeholder in the pattern. The fields
        // of one slot stand together before those of the next.
        for (int slot = 1; slot <= s.slotCount; ++slot) {
            for (const QString &p : s.patterns)
                expected.append(p.arg(slot));
        }
        QStringList actual;
        for (const store::FieldDef &f : store::schemas::sheetFields(s.table))
            actual.append(f.name);
        // Comparing whole lists catches a missing field, an extra one and a changed order at once.
        EXPECT_EQ(actual, expected) << "table -" << s.table;
    }
    // The tree picker takes four characters of the pollutant's code.
    for (const int table : {7, 8}) {
        for (const store::FieldDef &f : store::schemas::sheetFields(table)) {
            if (f.name.startsWith(u"KodZL")) {
                EXPECT_EQ(f.width, 4) << f.name.toStdString();
            }
        }
    }
}

// Stacks letter their slots from A, so slot 15 is O, and the blanks around that caption belong to
// the text. Measurements use the number itself and have no such blanks.
TEST(Slots, Captions)
{
    EXPECT_EQ(stackSlotCaption(1), QStringLiteral(" Údaje o znečišťující látce A "));
    EXPECT_EQ(stackSlotCaption(2), QStringLiteral(" Údaje o znečišťující látce B "));
    EXPECT_EQ(stackSlotCaption(15), QStringLiteral(" Údaje o znečišťující látce O "));
    EXPECT_EQ(measurementSlotCaption(1), QStringLiteral("Znečišťující látka 1"));
    EXPECT_EQ(measurementSlotCaption(6), QStringLiteral("Znečišťující látka 6"));
}

TEST(PollutantName, IsTheTextOfItsCodeAndNeverAHeading)
{
    TestDir dir;
    // Headings are the rows without a code. The row that starts with * is written as deleted and
    // has the same code as the live row after it, so a search that did not skip deleted rows would
    // return the wrong name for 0002.
    const QString path = writeTable(dir.file(QStringLiteral("Cis-V1.DBF")),
                                    {{QStringLiteral("KOD"), 'C', 4, 0}, {QStringLiteral("TEXT"), 'C', 40, 0}},
                                    {{QString(), QStringLiteral("Základní znečišťující látky")},
                                     {QStringLiteral("0001"), QStringLiteral("Tuhé znečišťující látky")},
                                     {QStringLiteral("*"), QStringLiteral("0002"), QStringLiteral("smazaný řádek")},
                                     {QStringLiteral("0002"), QStringLiteral("Oxid siřičitý")},
                                     {QString(), QStringLiteral("Těžké kovy")},
                                     {QStringLiteral("0101"), QStringLiteral("Olovo")}});
    store::DbfTable list;
    list.setFileName(path);
    list.setReadOnly(true);
    EXPECT_EQ(pollutantName(list, QStringLiteral("0001")), QString()) << "a closed list";
    ASSERT_TRUE(list.open());
    EXPECT_EQ(pollutantName(list, QStringLiteral("0001")), QStringLiteral("Tuhé znečišťující látky"));
    EXPECT_EQ(pollutantName(list, QStringLiteral("0002")), QStringLiteral("Oxid siřičitý"));
    EXPECT_EQ(pollutantName(list, QStringLiteral("0101")), QStringLiteral("Olovo"));
    EXPECT_EQ(pollutantName(list, QStringLiteral("0999")), QString());
    // The code must match as a whole: 01 is the beginning of 0101 and still finds nothing.
    EXPECT_EQ(pollutantName(list, QStringLiteral("01")), QString());
    // An empty code equals the empty KOD of the headings, so without a rule of its own it would
    // return the first heading.
    EXPECT_EQ(pollutantName(list, QString()), QString());
}

} // namespace
