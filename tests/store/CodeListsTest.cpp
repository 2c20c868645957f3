// The code lists as the build makes them: every list the screens name, with the columns and
// code lengths that the sheet fields and the code picker need.

#include "store/CodeLists.h"
#include "store/Paths.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

using namespace store;

namespace {

// VELT_PROGRAM_DIR must be a string literal, as it is joined to the folder name at compile time.
// The tests read the built lists in place, which is why they open them read-only.
QString builtList(const QString &file)
{
    return QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky/") + file;
}

struct ListRule
{
    const char *file;
    int codeLength;     // the longest code the receiving field takes
    bool exactLength;   // every code has exactly that length (the picker takes that many)
    bool grouped;       // begins with a heading and groups its codes
};

class CodeListRules : public ::testing::TestWithParam<ListRule>
{
};

// Walks a whole list once, counting headings and collecting codes, then compares the result with
// the rule for that file. The first two columns are read by position in the loop, so their names
// are checked beforehand.
TEST_P(CodeListRules, CodesFitTheirFields)
{
    const ListRule rule = GetParam();
    DbfTable t;
    t.setFileName(builtList(QString::fromLatin1(rule.file)));
    t.setReadOnly(true);
    ASSERT_TRUE(t.open()) << t.errorString().toStdString();
    EXPECT_EQ(t.fieldName(0), QStringLiteral("KOD"));
    EXPECT_EQ(t.fieldName(1), QStringLiteral("TEXT"));
    // At least two records are required; an empty list would otherwise pass the loop without a
    // single check.
    ASSERT_GT(t.recordCount(), 1);
    int headings = 0;
    QSet<QString> codes;
    for (t.first(); !t.eof(); t.next()) {
        const QString code = t.value(0);
        // A record without a code is a heading. It must have a text, and it takes no part in the
        // checks of length and duplicates.
        if (code.isEmpty()) {
            ++headings;
            EXPECT_FALSE(t.value(1).isEmpty());
            continue;
        }
        // A code may occur once in the whole list, not just once within its group.
        EXPECT_FALSE(codes.contains(code)) << rule.file << " " << code.toStdString();
        codes.insert(code);
        // With exactLength a code of 5 characters fails where 6 are set; without it, 6 is only the
        // upper limit.
        if (rule.exactLength)
            EXPECT_EQ(code.size(), rule.codeLength) << rule.file << " " << code.toStdString();
        else
            EXPECT_LE(code.size(), rule.codeLength) << rule.file << " " << code.toStdString();
        EXPECT_FALSE(code.contains(u' ')) << rule.file;
    }
    // The loop ended behind the last record, so the table has to return to the first one before
    // its code is read.
    t.first();
    if (rule.grouped) {
        EXPECT_TRUE(t.value(0).isEmpty()) << rule.file << " must begin with a heading";
        // One heading alone would not divide the list, so a grouped list needs two or more. A list
        // not marked as grouped must have none.
        EXPECT_GE(headings, 2) << rule.file;
    } else {
        EXPECT_EQ(headings, 0) << rule.file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CodeListRules,
    ::testing::Values(
        ListRule{"Cis-A.DBF", 6, true, false}, ListRule{"Cis-J.DBF", 1, false, false},
        ListRule{"Cis-Z.DBF", 1, false, false}, ListRule{"Cis-D.DBF", 1, false, false},
        ListRule{"Cis-P4.DBF", 1, false, false}, ListRule{"Cis-SPL.DBF", 1, true, false},
        ListRule{"Cis-F1.DBF", 6, true, true}, ListRule{"Cis-F2.DBF", 6, true, true},
        ListRule{"Cis-H1.DBF", 5, true, true}, ListRule{"Cis-H2.DBF", 5, true, true},
        ListRule{"Cis-I1.DBF", 3, true, true}, ListRule{"Cis-I2.DBF", 3, true, true},
        ListRule{"Cis-J1.DBF", 1, false, false}, ListRule{"Cis-K1.DBF", 1, false, false},
        ListRule{"Cis-K2.DBF", 1, false, false}, ListRule{"Cis-K3.DBF", 1, false, false},
        ListRule{"Cis-L.DBF", 1, false, false}, ListRule{"Cis-M.DBF", 1, false, false},
        ListRule{"Cis-N1.DBF", 2, false, false}, ListRule{"Cis-N2.DBF", 2, false, false},
        ListRule{"Cis-N3.DBF", 2, false, false}, ListRule{"Cis-O.DBF", 3, true, false},
        ListRule{"Cis-3a.DBF", 1, false, false}, ListRule{"Cis-3b.DBF", 1, false, false},
        ListRule{"Cis-P.DBF", 3, true, true}, ListRule{"Cis-R.DBF", 2, false, false},
        ListRule{"Cis-S.DBF", 3, true, true}, ListRule{"Cis-T1.DBF", 2, false, false},
        ListRule{"Cis-U.DBF", 2, false, false}, ListRule{"Cis-V1.DBF", 4, true, true},
        ListRule{"Cis-4.DBF", 1, false, false}, ListRule{"Cis-5.DBF", 1, false, false},
        ListRule{"Cis-X.DBF", 1, false, false}, ListRule{"Cis-6.DBF", 1, false, false},
        ListRule{"Cis-Y.DBF", 1, false, false}, ListRule{"Cis-V2.DBF", 4, true, true},
        ListRule{"Cis-W.DBF", 1, false, false}, ListRule{"Cis-X1.DBF", 1, false, false},
        ListRule{"Cis-Y1.DBF", 1, false, false}, ListRule{"Cis-Z1.DBF", 1, false, false},
        ListRule{"Cis-AA.DBF", 1, false, false}, ListRule{"Cis-AB.DBF", 2, false, false}),
    [](const auto &info) {
        // Test names in GoogleTest may hold only letters, digits and underscores, so the extension
        // and the hyphen go: Cis-P4.DBF becomes CisP4. The names must also stay unique.
        QString name = QString::fromLatin1(info.param.file).chopped(4);
        name.remove(u'-');
        return name.toStdString();
    });

TEST(CodeLists, EveryNamedFileIsBuilt)
{
    const QStringList files = CodeLists::files();
    // The rules above cover 42 files as well, so a list added to or taken from the build needs a
    // change in both places. There are 45 entries, so entries and files do not match one to one.
    EXPECT_EQ(files.size(), 42);
    EXPECT_EQ(CodeLists::entries().size(), 45);
    for (const QString &f : files)
        EXPECT_TRUE(QFile::exists(builtList(f))) << f.toStdString();
}

TEST(CodeLists, SpecialColumns)
{
    DbfTable nuts;
    nuts.setFileName(builtList(QStringLiteral("Cis-A.DBF")));
    nuts.setReadOnly(true);
    ASSERT_TRUE(nuts.open());
    // A missing column ends the test here, since the loop below reads both by name.
    ASSERT_GE(nuts.fieldIndex(u"NUTS"), 0);
    ASSERT_GE(nuts.fieldIndex(u"PUV"), 0);
    EXPECT_EQ(nuts.recordCount(), 77);
    ASSERT_TRUE(nuts.first());
    // Stays false also when no record has the code CZ0100, so a missing row fails the test just as
    // a wrong PUV does.
    bool praha = false;
    for (; !nuts.eof(); nuts.next()) {
        EXPECT_EQ(nuts.value(u"PUV").size(), 4);
        if (nuts.value(u"NUTS") == u"CZ0100")
            praha = nuts.value(u"PUV") == u"3100";
    }
    EXPECT_TRUE(praha);

    DbfTable fuels;
    fuels.setFileName(builtList(QStringLiteral("Cis-O.DBF")));
    fuels.setReadOnly(true);
    ASSERT_TRUE(fuels.open());
    for (const char *column : {"ZKRAT", "QMIN", "Q", "QMAX", "WMIN", "W", "WMAX", "ADMIN", "AD", "ADMAX",
                               "SDMIN", "SD", "SDMAX"})
        EXPECT_GE(fuels.fieldIndex(QString::fromLatin1(column)), 0) << column;
    bool gas = false;
    for (fuels.first(); !fuels.eof(); fuels.next()) {
        // The value is text and is compared as a number, with both limits excluded. An X in its
        // place converts to 0 and fails.
        if (fuels.value(u"KOD") == u"301")
            gas = fuels.value(u"Q").toDouble() > 30000 && fuels.value(u"Q").toDouble() < 40000;
        for (const char *column : {"QMIN", "Q", "QMAX", "SDMAX"}) {
            const QString v = fuels.value(QString::fromLatin1(column));
            bool ok = false;
            v.toDouble(&ok);
            EXPECT_TRUE(v == u"X" || ok) << column << " " << v.toStdString();
        }
    }
    EXPECT_TRUE(gas);

    // The units the emission sums convert, and the device kinds.
    DbfTable units;
    units.setFileName(builtList(QStringLiteral("Cis-6.DBF")));
    units.setReadOnly(true);
    ASSERT_TRUE(units.open());
    // The codes are gathered in file order, so the comparison fails on a changed order as well as
    // on a missing or an additional unit.
    QStringList codes;
    for (units.first(); !units.eof(); units.next())
        codes.append(units.value(0));
    EXPECT_EQ(codes, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5")}));
}

} // namespace
