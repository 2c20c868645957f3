/*
 * Pins the layout of the eight sheet tables, because files already written depend on the field
 * order, widths and names. One parameterised test compares the field count and the record and
 * header lengths of each table with fixed numbers and checks the rules for field names. A second
 * test looks up single names by position to hold their exact case.
 */
#include "store/Schemas.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace store;

namespace {

// The header length follows from the field count: 32 bytes, 32 more for each field and one end
// byte. Table 1 has 11 fields, so 32 + 352 + 1 = 385.
struct Expected
{
    int table;
    int fields;
    int recordLength;
    int headerLength;
};

class SchemaLengths : public ::testing::TestWithParam<Expected>
{
};

TEST_P(SchemaLengths, MatchTheSheetTables)
{
    const Expected e = GetParam();
    const FieldDefs &defs = schemas::sheetFields(e.table);
    EXPECT_EQ(defs.size(), e.fields);
    EXPECT_EQ(schemas::recordLength(e.table), e.recordLength);
    EXPECT_EQ(schemas::headerLength(e.table), e.headerLength);
    // Names are compared in lower case, so two that differ just in case count as duplicates. Ten
    // characters is the most a DBF field descriptor holds.
    QSet<QString> names;
    for (const FieldDef &f : defs) {
        EXPECT_EQ(f.type, 'C');
        EXPECT_LE(f.name.size(), 10);
        EXPECT_FALSE(names.contains(f.name.toLower())) << f.name.toStdString();
        names.insert(f.name.toLower());
    }
    EXPECT_EQ(defs.first().name, QStringLiteral("IC"));
}

INSTANTIATE_TEST_SUITE_P(Sheets, SchemaLengths,
                         ::testing::Values(Expected{1, 11, 227, 385}, Expected{2, 25, 318, 833},
                                           Expected{3, 44, 180, 1441}, Expected{4, 135, 586, 4353},
                                           Expected{5, 46, 206, 1505}, Expected{6, 18, 89, 609},
                                           Expected{7, 71, 241, 2305}, Expected{8, 61, 234, 1985}));

TEST(Schemas, KeepTheMixedCaseNames)
{
    EXPECT_EQ(schemas::sheetFields(3).at(1).name, QStringLiteral("IdfProv"));
    EXPECT_EQ(schemas::sheetFields(3).last().name, QStringLiteral("ucinnost"));
    EXPECT_EQ(schemas::sheetFields(4).at(122).name, QStringLiteral("TypZar"));
    EXPECT_EQ(schemas::sheetFields(7).last().name, QStringLiteral("ZpStanov15"));
}

} // namespace
