/*
 * Checks the helpers behind record lookup, key entry and the reading of typed or stored values.
 * Most tests run a list of literal cases through one function and print the failing case. The
 * lookup tests go through a real table in a temporary folder and look at where the search leaves
 * its cursor. The date and zero tests replace the process-wide default locale, and the date test
 * the clock as well, so both put these back before they end.
 */
#include "store/Clock.h"
#include "store/Czech.h"
#include "store/Proc.h"

#include "support/TestDir.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace store;

namespace {

// Five physical records, of which the second is written as deleted by its leading "*". Record
// numbers count it too, so "druhý" is record 5.
class LocateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key "0004" stands in records 2, 3 and 5. A search that looked at deleted records
        // would stop at "smazaný", and one that ran from the end would stop at "druhý".
        writeTable(dir.file(QStringLiteral("t.dbf")),
                   {{QStringLiteral("KOD"), 'C', 4, 0}, {QStringLiteral("TEXT"), 'C', 20, 0}},
                   {{QStringLiteral("0001"), QStringLiteral("prach")},
                    {QStringLiteral("*"), QStringLiteral("0004"), QStringLiteral("smazaný")},
                    {QStringLiteral("0004"), QStringLiteral("oxid siřičitý")},
                    {QStringLiteral("0005"), QStringLiteral("oxidy dusíku")},
                    {QStringLiteral("0004"), QStringLiteral("druhý")}});
        table.setFileName(dir.file(QStringLiteral("t.dbf")));
        ASSERT_TRUE(table.open());
    }
    TestDir dir;
    DbfTable table;
};

// The search by one field stops at record 3. With the second field added, record 3 no longer
// matches and the search goes on to record 5.
TEST_F(LocateTest, FindsTheFirstLiveMatch)
{
    EXPECT_TRUE(LocateValue(table, u"KOD", QStringLiteral("0004")));
    EXPECT_EQ(table.value(u"TEXT"), QStringLiteral("oxid siřičitý"));
    EXPECT_TRUE(LocateTwoValues(table, u"KOD", QStringLiteral("0004"), u"TEXT", QStringLiteral("druhý")));
    EXPECT_EQ(table.recNo(), 5);
}

// A failed search does not return to the record it started from: the cursor ends on record 5. Code
// that needs the old position has to remember it.
TEST_F(LocateTest, AMissingValueLeavesTheLastRecord)
{
    EXPECT_FALSE(LocateValue(table, u"KOD", QStringLiteral("9999")));
    EXPECT_EQ(table.recNo(), 5);
    // The sought text is compared as given, so the trailing space makes "0001 " differ from the
    // stored "0001".
    EXPECT_FALSE(LocateValue(table, u"KOD", QStringLiteral("0001 ")));
    // Both values exist, but in different records (4 and 1), which is no match.
    EXPECT_FALSE(LocateTwoValues(table, u"KOD", QStringLiteral("0005"), u"TEXT", QStringLiteral("prach")));
}

// With no record to read, the field counts as empty, so a search for the empty text succeeds. A
// true result therefore does not prove that there is a current record.
TEST(Locate, AnEmptyTableFindsTheEmptyValue)
{
    TestDir dir;
    writeTable(dir.file(QStringLiteral("e.dbf")), {{QStringLiteral("KOD"), 'C', 4, 0}}, {});
    DbfTable t;
    t.setFileName(dir.file(QStringLiteral("e.dbf")));
    ASSERT_TRUE(t.open());
    EXPECT_TRUE(LocateValue(t, u"KOD", QString()));
    EXPECT_FALSE(LocateValue(t, u"KOD", QStringLiteral("1")));
}

TEST(KeyFilters, DigitsAndBackspaceOnly)
{
    // Backspace reaches the filter as a character and has to pass, or typed digits could not be
    // erased. The other control characters in the second loop are discarded, as is the space.
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_EQ(DigitKeyFilter(c), c);
    for (QChar c : QStringLiteral("a-+.,Ž \t\x03\x16\x18"))
        EXPECT_TRUE(DigitKeyFilter(c).isNull()) << int(c.unicode());
}

// The filter gets the text so far and the typed character, and returns the character to insert,
// which may differ from the one typed: a comma after "1" comes back as a point, while after "1.5"
// either separator is refused.
TEST(KeyFilters, DecimalTakesOnePoint)
{
    const struct
    {
        const char *text;
        char16_t typed;
        char16_t result; // 0: discarded
    } cases[] = {
        {"1", u',', u'.'}, {"1", u'.', u'.'}, {"1.5", u',', 0}, {"1.5", u'.', 0}, {"", u'5', u'5'},
        {"1.5", u'7', u'7'}, {"1.5", u'\b', u'\b'}, {"", u'-', 0}, {"1", u'e', 0}, {"1", u'+', 0},
        {"", u'x', 0},
    };
    for (const auto &c : cases) {
        // A null QChar has the code 0, so a discarded key compares equal to the 0 in the list.
        const QChar r = DecimalKeyFilter(QString::fromLatin1(c.text), QChar(c.typed));
        EXPECT_EQ(int(r.unicode()), int(c.result)) << c.text << " + " << int(c.typed);
    }
    // Typing 1, a comma and 5 gives 1.5; a second comma is refused.
    QString text;
    for (QChar c : QStringLiteral("1,5,")) {
        const QChar r = DecimalKeyFilter(text, c);
        if (!r.isNull())
            text += r;
    }
    EXPECT_EQ(text, QStringLiteral("1.5"));
}

// The two checks are independent and their messages come in a fixed order, length first.
// "12345671" has 8 characters but ends in 1, so it gets just the length message; the empty text
// gets both.
TEST(CheckIdf, MessagesForEachFault)
{
    const struct
    {
        const char *idf;
        bool length;
        bool last;
    } cases[] = {
        {"", true, true}, {"123456781", false, false}, {"123456789", false, true},
        {"12345671", true, false}, {"1234567811", false, false}, {"1234", true, true},
    };
    for (const auto &c : cases) {
        QStringList expected;
        if (c.length)
            expected.append(QStringLiteral("ČKÚ_IČP_R nemá 9 znaků."));
        if (c.last)
            expected.append(QStringLiteral("Poslední znak ČKÚ_IČP_R musí být \"1\"."));
        EXPECT_EQ(CheckIdf(QString::fromLatin1(c.idf)), expected) << c.idf;
    }
}

// Short values are filled with zeros from the left, and longer ones keep their first three
// characters, so "1234" becomes "123". An empty value stays empty and does not turn into "000".
TEST(PadThreeDigits, FillsNonEmptyValues)
{
    EXPECT_EQ(PadThreeDigits(QStringLiteral("5")), QStringLiteral("005"));
    EXPECT_EQ(PadThreeDigits(QStringLiteral("12")), QStringLiteral("012"));
    EXPECT_EQ(PadThreeDigits(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(PadThreeDigits(QStringLiteral("1234")), QStringLiteral("123"));
    EXPECT_EQ(PadThreeDigits(QString()), QString());
}

// An empty result means the date is accepted. The clock is fixed because "1.2." names no year, and
// the outcome should not hang on the day of the run.
TEST(CheckDateExit, CzechShortDates)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // the machine's locale plays no part
    for (const char *good : {"", "1.2.2006", "01.02.2006", "29.2.2008", "31.12.1999", "1.2.06", "1.2."})
        EXPECT_EQ(CheckDateExit(QString::fromLatin1(good)), QString()) << good;
    // A single space is refused although the empty text is accepted. In "1.2.2006x" the x is the
    // 9th character and still counts, whereas in "01.02.2006abc" the date fills all 10 characters
    // that are read.
    for (const char *bad : {"2006-02-01", "02/01/2006", "31.2.2006", "1.13.2006", "x", "1.2.2006x", " "})
        EXPECT_EQ(CheckDateExit(QString::fromLatin1(bad)),
                  u'"' + QString::fromLatin1(bad) + QStringLiteral("\" není platné datum."))
            << bad;
    // Only the first 10 characters count.
    EXPECT_EQ(CheckDateExit(QStringLiteral("01.02.2006abc")), QString());
    // The checks above are EXPECT, not ASSERT, so a failed one does not skip this and leave the
    // changed locale and clock to later tests.
    QLocale::setDefault(QLocale::system());
    Clock::setFixed(QDateTime());
}

// Both "$" and "0x" introduce hexadecimal, and spaces around the number are allowed. Hexadecimal
// fills all 32 bits, so "$FFFFFFFF" is -1, while decimal 2147483648 is one past the maximum and
// gives no value. Nine hexadecimal digits are too many.
TEST(Integers, AsTheIntegerConversionReadsThem)
{
    const struct
    {
        const char *text;
        std::optional<qint32> value;
    } cases[] = {
        {"123456781", 123456781}, {" 42 ", 42}, {"-7", -7}, {"+7", 7}, {"$1F", 31}, {"0x10", 16},
        {"-$80000000", std::numeric_limits<qint32>::min()}, {"$FFFFFFFF", -1}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt}, {"1.5", std::nullopt},
        {"$", std::nullopt}, {"$123456789", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(czech::parseInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Numbers read the same on a desktop with a decimal comma as in the C locale: the C library's
// locale, which the application object sets from the environment, plays no part.
TEST(Decimals, ReadWithTheCommaShownAndThePointStored)
{
    // Each text goes through both readers, so a separator accepted by the wrong one shows up.
    // Texts with no separator read the same in both. Too small a number becomes 0, but one too
    // large, such as "1e999", gives no value.
    const struct
    {
        const char *text;
        std::optional<double> shown;  // read as typed on screen, decimal comma
        std::optional<double> stored; // read as stored, decimal point
    } cases[] = {
        {"4,2", 4.2, std::nullopt}, {"4.2", std::nullopt, 4.2}, {" 0.12 ", std::nullopt, 0.12},
        {"+1,5", 1.5, std::nullopt}, {"-0.25", std::nullopt, -0.25}, {",5", 0.5, std::nullopt},
        {"1.", std::nullopt, 1.0}, {"2E3", 2000.0, 2000.0}, {"1.5e-2", std::nullopt, 0.015},
        {"1e-999", 0.0, 0.0}, {"1e999", std::nullopt, std::nullopt}, {"12", 12.0, 12.0},
        {"", std::nullopt, std::nullopt}, {".", std::nullopt, std::nullopt}, {"1,5.2", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt}, {"0x10", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // The comparison is exact, so the reader has to produce the very double that the compiler
        // makes of the literal.
        EXPECT_EQ(czech::parseNumber(QString::fromLatin1(c.text)), c.shown) << c.text;
        EXPECT_EQ(czech::parseStoredNumber(QString::fromLatin1(c.text)), c.stored) << c.text;
    }
}

// BlankZero changes its argument in place. The whole text must read as one zero, with either
// separator: "1.0.0" and "0.5." are left as they are, and so is "00.01", which is not zero.
TEST(BlankZero, OnlyZerosBecomeEmpty)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char *zero : {"0", "0.0", "0.000", "-0", "0,0"}) {
        QString t = QString::fromLatin1(zero);
        BlankZero(t);
        EXPECT_EQ(t, QString()) << zero;
    }
    for (const char *kept : {"0.5", "abc", "", "12", "1.0.0", "0.5.", "00.01"}) {
        QString t = QString::fromLatin1(kept);
        BlankZero(t);
        EXPECT_EQ(t, QString::fromLatin1(kept)) << kept;
    }
    QLocale::setDefault(QLocale::system());
    // Every point is replaced, with no check that the text is a number.
    EXPECT_EQ(PointToComma(QStringLiteral("1.5.2")), QStringLiteral("1,5,2"));
}

} // namespace
