// The fuels sheet's rules without a window: limits from the fuel list, the range message, the
// dry contents, the annual values and the texts of computed numbers.

#include "sheets/FuelRules.h"

#include "store/DbfTable.h"
#include "store/Schemas.h"

#include "support/TestDir.h"

#include <QHash>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace sheets::fuel;

namespace {

// Stands in the fuel list where a limit is not given; it is read as FuelLimits::kNotGiven.
const QString X = QStringLiteral("X");

// A fuel list of the columns the sheet reads: each row is KOD followed by the twelve limits.
class FuelList : public ::testing::Test
{
protected:
    // Writes the rows as a list file and opens it. A test that leaves out a column passes its own
    // column names together with rows shortened to match.
    void open(const QList<QStringList> &rows, const QStringList &columns = limitColumns())
    {
        store::FieldDefs fields = {{QStringLiteral("KOD"), 'C', 3, 0}, {QStringLiteral("TEXT"), 'C', 20, 0}};
        // Limits are character columns, which is what lets a row hold X or an unreadable text in
        // place of a number.
        for (const QString &c : columns)
            fields.append({c, 'C', 10, 0});
        QList<QStringList> records;
        // Each row is copied because a text is put in at index 1, where the TEXT column stands
        // between KOD and the limits.
        for (QStringList r : rows) {
            r.insert(1, QStringLiteral("palivo ") + r.first());
            records.append(r);
        }
        writeTable(dir.file(QStringLiteral("Cis-O.DBF")), fields, records);
        list.setFileName(dir.file(QStringLiteral("Cis-O.DBF")));
        list.setReadOnly(true);
        ASSERT_TRUE(list.open());
    }

    // For rows expected to be readable to the end; tests of incomplete rows call fuelLimitsOf
    // themselves.
    FuelLimits limitsOf(const QString &kind)
    {
        const FuelRow row = fuelLimitsOf(list, kind);
        EXPECT_TRUE(row.complete) << kind.toStdString();
        return row.limits;
    }

    TestDir dir;
    store::DbfTable list;
};

// After the code come lowest, typical and highest for heating value, water, ash and sulphur in
// turn. Water is thus 5, 20 and not given, and sulphur has no limits at all.
const QStringList kCoal = {QStringLiteral("101"), QStringLiteral("10000"), QStringLiteral("18000"), QStringLiteral("25000"),
                           QStringLiteral("5"), QStringLiteral("20"), X, QStringLiteral("8"), QStringLiteral("12.3"),
                           QStringLiteral("30"), X, X, X};

TEST_F(FuelList, LimitsOfTheFuelKindWithXAsNotGiven)
{
    open({kCoal, {QStringLiteral("301"), QStringLiteral("33000"), QStringLiteral("34000"), QStringLiteral("35500"), X, X, X, X, X, X, X, X, X}});
    const FuelLimits coal = limitsOf(QStringLiteral("101"));
    EXPECT_EQ(coal.lowest(Quantity::HeatingValue), 10000.0f);
    EXPECT_EQ(coal.typical(Quantity::HeatingValue), 18000.0f);
    EXPECT_EQ(coal.highest(Quantity::Water), FuelLimits::kNotGiven);
    EXPECT_EQ(coal.typical(Quantity::Ash), 12.3f);
    EXPECT_EQ(coal.lowest(Quantity::Sulphur), FuelLimits::kNotGiven);
    EXPECT_EQ(list.value(u"KOD"), QStringLiteral("101")); // the list stands on the fuel's row

    const FuelLimits gas = limitsOf(QStringLiteral("301"));
    EXPECT_EQ(gas.typical(Quantity::HeatingValue), 34000.0f);
    EXPECT_EQ(gas.typical(Quantity::Water), FuelLimits::kNotGiven);
}

TEST_F(FuelList, NoKindOrAKindNotInTheListHasNoLimits)
{
    open({kCoal});
    // Reading a row with limits first makes sure that a kind which is not found does not return
    // the values of the row the list was left on.
    limitsOf(QStringLiteral("101")); // the list now stands on a row with limits
    for (const QString &kind : {QString(), QStringLiteral("999")}) {
        const FuelRow row = fuelLimitsOf(list, kind);
        // Having no row is not a failure to read one: the limits are simply not given and the
        // result still counts as complete.
        EXPECT_TRUE(row.complete);
        for (float v : row.limits.values)
            EXPECT_EQ(v, FuelLimits::kNotGiven) << kind.toStdString();
    }
}

// Reading goes column by column and stops at the first text that is neither a number nor X. Here
// that is the third, abc, so the lowest water of 35 is not read although it would be readable.
TEST_F(FuelList, AnUnreadableColumnKeepsWhatWasReadBeforeIt)
{
    open({{QStringLiteral("105"), QStringLiteral("6500"), QStringLiteral("9000"), QStringLiteral("abc"), QStringLiteral("35"), QStringLiteral("45"),
           QStringLiteral("55"), X, X, X, X, X, X}});
    FuelRow row = fuelLimitsOf(list, QStringLiteral("105"));
    EXPECT_FALSE(row.complete);
    EXPECT_EQ(row.limits.lowest(Quantity::HeatingValue), 6500.0f);
    EXPECT_EQ(row.limits.typical(Quantity::HeatingValue), 9000.0f);
    EXPECT_EQ(row.limits.highest(Quantity::HeatingValue), FuelLimits::kNotGiven);
    EXPECT_EQ(row.limits.lowest(Quantity::Water), FuelLimits::kNotGiven);
}

TEST_F(FuelList, AMissingColumnKeepsWhatWasReadBeforeIt)
{
    QStringList columns = limitColumns();
    // WMIN is the fourth limit, the lowest water. The row below has eleven limits, so that 45
    // falls to the typical water; it still reads as not given, since reading stops at the missing
    // column.
    columns.removeAll(QStringLiteral("WMIN"));
    open({{QStringLiteral("105"), QStringLiteral("6500"), QStringLiteral("9000"), QStringLiteral("11500"), QStringLiteral("45"),
           QStringLiteral("55"), X, X, X, X, X, X}},
         columns);
    const FuelRow row = fuelLimitsOf(list, QStringLiteral("105"));
    EXPECT_FALSE(row.complete);
    EXPECT_EQ(row.limits.highest(Quantity::HeatingValue), 11500.0f);
    EXPECT_EQ(row.limits.typical(Quantity::Water), FuelLimits::kNotGiven);
}

// The fuel list that comes with the program gives every limit the sheet reads, in order.
TEST(FuelListFile, EveryRowGivesReadableLimitsInOrder)
{
    store::DbfTable list;
    // VELT_PROGRAM_DIR is a string literal supplied by the build and joined to the path at compile
    // time.
    list.setFileName(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky/Cis-O.DBF"));
    list.setReadOnly(true);
    ASSERT_TRUE(list.open());
    QStringList kinds;
    // The codes are collected before any limits are read, because fuelLimitsOf moves the list to
    // the row it finds and would disturb this walk.
    for (list.first(); !list.eof(); list.next())
        kinds.append(list.value(u"KOD"));
    // Asked for by name, since the loop below checks just the kinds that are there and would not
    // notice a lost one.
    for (const QString &kind : {QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("401"), QStringLiteral("101")})
        EXPECT_TRUE(kinds.contains(kind)) << kind.toStdString();
    for (const QString &kind : kinds) {
        const FuelRow row = fuelLimitsOf(list, kind);
        EXPECT_TRUE(row.complete) << kind.toStdString();
        for (Quantity q : {Quantity::HeatingValue, Quantity::Water, Quantity::Ash, Quantity::Sulphur}) {
            const float lo = row.limits.lowest(q), typ = row.limits.typical(q), hi = row.limits.highest(q);
            // The value for a limit not given is a marker, not a quantity, so a pair is compared
            // only where both sides are given.
            if (lo != FuelLimits::kNotGiven && typ != FuelLimits::kNotGiven) {
                EXPECT_LE(lo, typ) << kind.toStdString();
            }
            if (typ != FuelLimits::kNotGiven && hi != FuelLimits::kNotGiven) {
                EXPECT_LE(typ, hi) << kind.toStdString();
            }
        }
    }
    // Natural gas fills its heating values from the list.
    EXPECT_EQ(naturalGasHeatingValue(fuelLimitsOf(list, kNaturalGas).limits.typical(Quantity::HeatingValue)), QStringLiteral("34000"));
}

// The blank is the thousands separator and stays when nothing stands before it, as in 12,30 with
// its leading blank. Rounding comes first, so 999.999 becomes 1 000,00 and fills the thousands.
// There is one separator at the most: 1234567 gives 1234 567,00, eleven characters, of which the
// last is cut.
TEST(LimitText, ThePatternWithItsBlankAndDecimalComma)
{
    const std::pair<float, const char *> cases[] = {
        {12.3f, " 12,30"},       {1234.5f, "1 234,50"},    {10000.0f, "10 000,00"}, {0.0f, " 0,00"},
        {0.6f, " 0,60"},         {999.999f, "1 000,00"},   {123456.0f, "123 456,00"},
        {1234567.0f, "1234 567,0"}, // beyond six integer digits, cut to ten characters
        {FuelLimits::kNotGiven, "?"}};
    for (const auto &[limit, text] : cases)
        EXPECT_EQ(limitText(limit), QString::fromUtf8(text)) << limit;
}

// Gives limits to one quantity and leaves the other three as a new FuelLimits has them, not given.
FuelLimits limits(Quantity q, float lowest, float typical, float highest)
{
    FuelLimits l;
    // The values lie in threes by quantity, in the order lowest, typical, highest.
    l.values.at(std::size_t(q) * 3) = lowest;
    l.values.at(std::size_t(q) * 3 + 1) = typical;
    l.values.at(std::size_t(q) * 3 + 2) = highest;
    return l;
}

TEST(QualityRange, TheMessageForAValueOutsideTheLimits)
{
    const FuelLimits coal = limits(Quantity::HeatingValue, 10000, 18000, 25000);
    // The entered value appears as it was typed, while the limits go through the pattern of
    // limitText. Month 3 is written out as BŘEZEN.
    EXPECT_EQ(qualityRangeMessage(QStringLiteral("9000"), Quantity::HeatingValue, coal, 3),
              QStringLiteral("Zadaná hodnota výhřevnosti = 9000 v měsíci BŘEZEN je mimo předpokládaný rozsah "
                             "od 10 000,00 do 25 000,00. Střední hodnota je 18 000,00."));
    // 12.5 lies just above the highest limit of 12.4. The two blanks after "od" and "do" are the
    // one of the sentence and the one limitText puts before numbers below a thousand.
    EXPECT_EQ(qualityRangeMessage(QStringLiteral("12.5"), Quantity::Ash, limits(Quantity::Ash, 2, 12.3f, 12.4f), 12),
              QStringLiteral("Zadaná hodnota popele = 12.5 v měsíci PROSINEC je mimo předpokládaný rozsah "
                             "od  2,00 do  12,40. Střední hodnota je  12,30."));
    // One given limit is enough for a message: 2 is below 5, and the limits not given appear as
    // question marks.
    const FuelLimits water = limits(Quantity::Water, 5, FuelLimits::kNotGiven, FuelLimits::kNotGiven);
    EXPECT_EQ(qualityRangeMessage(QStringLiteral("2"), Quantity::Water, water, 1),
              QStringLiteral("Zadaná hodnota vody = 2 v měsíci LEDEN je mimo předpokládaný rozsah "
                             "od  5,00 do ?. Střední hodnota je ?."));
}

// Both ends belong to the range, so 10000 and 25000 pass. A limit that is not given cannot be
// exceeded, and a text that is no number is passed over here without a message.
TEST(QualityRange, NoMessage)
{
    const FuelLimits coal = limits(Quantity::HeatingValue, 10000, 18000, 25000);
    const FuelLimits water = limits(Quantity::Water, 5, FuelLimits::kNotGiven, FuelLimits::kNotGiven);
    const struct
    {
        const char *text;
        Quantity q;
        FuelLimits limits;
    } cases[] = {
        {"18000", Quantity::HeatingValue, coal},  {"10000", Quantity::HeatingValue, coal},
        {"25000", Quantity::HeatingValue, coal},  {"80", Quantity::Water, water}, // no highest limit
        {"99999", Quantity::HeatingValue, FuelLimits()},                           // all limits not given
        {"9000", Quantity::Water, coal},          // another quantity's limits
        {".", Quantity::HeatingValue, coal},      {"", Quantity::HeatingValue, coal}, // no number
    };
    for (const auto &c : cases)
        EXPECT_EQ(qualityRangeMessage(QString::fromLatin1(c.text), c.q, c.limits, 3), QString()) << c.text;
}

// The value is narrowed to single precision and then written with up to fifteen significant
// digits, which is why 0.1 shows the tail 0.100000001490116 and 123456789 becomes 123456792. The
// cases around 1e15 and 0.00001 show where the exponent form takes over: 1e15 narrows to a value
// just below the bound and is still written out in full.
TEST(FloatToFieldText, SinglePrecisionInGeneralNotation)
{
    const std::pair<double, const char *> cases[] = {
        {10.0 / (1 - 30.0 / 100), "14.2857141494751"},
        {12.5, "12.5"},
        {400, "400"},
        {0, "0"},
        {0.1, "0.100000001490116"},
        {123456789, "123456792"},
        {0.00005, "0.0000499999987368938"},
        {0.000001, "9.99999997475243E-7"},
        {1e15, "999999986991104"},
        {3e15, "3.00000002808218E15"},
        {-2.5, "-2.5"},
    };
    for (const auto &[x, text] : cases)
        EXPECT_EQ(FloatToFieldText(x), QString::fromLatin1(text)) << x;
}

// The text as the number formatting writes it, digit by digit: what the faster path must give.
QString plainFloatToFieldText(double x)
{
    // Narrowing loses digits, widening back loses none, so the digits below are those of the
    // single precision value.
    const double d = double(float(x));
    // Returned early because zero has no leading digit to place. The comparison also holds for
    // negative zero, which thus gets no sign.
    if (d == 0)
        return QStringLiteral("0");
    // One digit before the point and fourteen after make fifteen significant digits: 12.5 gives
    // 1.25000000000000e+01.
    const QString e = QString::number(std::fabs(d), 'e', 14);
    const qsizetype mark = e.indexOf(u'e');
    // Takes the digit before the point and those between the point and the e, leaving a plain row
    // of digits with the exponent kept apart.
    QString digits = e.left(1) + e.mid(2, mark - 2);
    const int exponent = e.mid(mark + 1).toInt();
    // Trailing zeros go but one digit stays: 400 is reduced to the digit 4 with exponent 2.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString text;
    // Exponent form for values below 0.00001 or with more than fifteen digits before the point.
    // The narrowed 0.000001 has the exponent -7 and ends in E-7, with no padding of the exponent;
    // a positive exponent gets no plus sign.
    if (std::fabs(d) < 0.00001 || exponent >= 15) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += u'.' + digits.mid(1);
        text += u'E' + QString::number(exponent);
    } else if (exponent >= 0) {
        // Puts back the zeros stripped above where they belong to the whole part: the digit 4 with
        // exponent 2 is filled up to 400. For 12.5 the digits 125 split into 12 and 5.
        const QString whole = digits.left(exponent + 1).leftJustified(exponent + 1, u'0');
        const QString fraction = digits.mid(exponent + 1);
        text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    } else {
        // The first digit stands at place -exponent after the point, so one zero fewer goes before
        // it: 0.00005 narrows to an exponent of -5 and gets four zeros.
        text = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    }
    // The digits were taken from the absolute value, so the sign is added at the end.
    if (d < 0)
        text.prepend(u'-');
    return text.left(30);
}

TEST(FloatToFieldText, TheSameAsTheNumberFormattingDigitByDigit)
{
    // Halves at the sixteenth digit round up, as the number formatting rounds them: 100 + 1/8192
    // is 100.0001220703125 exactly.
    EXPECT_EQ(FloatToFieldText(100.0 + 1.0 / 8192), QStringLiteral("100.000122070313"));
    // The seed is a constant, so a value that fails comes up again on the next run.
    std::mt19937 random(20060301);
    std::uniform_int_distribution<quint32> bits(0, 0xFFFFFFFFu);
    for (int i = 0; i < 300000; ++i) {
        // Random bits instead of random numbers reach the whole range of single precision, with
        // both signs and the very small values.
        quint32 b = bits(random);
        // Keeps the sign and the fraction and replaces the exponent bits. The stored exponents 117
        // to 156 are 127 too high, so they mean powers of two from -10 to 29.
        if (i % 2) // most values of the sheets lie between 1e-3 and 1e7
            b = (b & 0x807FFFFFu) | (quint32(117 + bits(random) % 40) << 23);
        float f;
        // Copies the bits as they are; a conversion would turn the integer's value into a float
        // instead.
        std::memcpy(&f, &b, sizeof f);
        // Some random patterns are infinities or not numbers, which have no digits to compare.
        if (!std::isfinite(f))
            continue;
        // ASSERT ends the test at the first difference, where EXPECT could report hundreds of
        // thousands.
        ASSERT_EQ(FloatToFieldText(f), plainFloatToFieldText(f)) << f;
    }
    for (int n = 0; n < 100000; ++n) { // integers and hundredths
        ASSERT_EQ(FloatToFieldText(n), plainFloatToFieldText(n)) << n;
        ASSERT_EQ(FloatToFieldText(n / 100.0), plainFloatToFieldText(n / 100.0)) << n;
    }
}

// One field being left: which function handles it, the three texts at that moment, the text the
// left field had when it was entered, and what is to come out.
struct DryCase
{
    const char *what;
    DryContents (*left)(const QualityTexts &, const QString &);
    QualityTexts texts;
    const char *onEnter;
    // No value means that the dry content is not written; an empty text means that it is written
    // as empty. The cases rely on this difference.
    std::optional<QString> ash, sulphur;
    bool message;
    bool noDryMatter = false; // the information that a water of 100 % leaves none
};

// The dry content is the content divided by the share that is not water: with 20 % water an ash of
// 10 gives 10 / 0.8 = 12.5 and a sulphur of 1 gives 1.25. Nothing is converted when the left field
// still has the text it was entered with.
TEST(DryContents, ConvertedOnLeavingWhenChanged)
{
    // The arguments stand in the order water, ash, sulphur, whichever field is being left.
    const auto t = [](const char *water, const char *ash, const char *sulphur) {
        return QualityTexts {QString::fromLatin1(water), QString::fromLatin1(ash), QString::fromLatin1(sulphur)};
    };
    const auto s = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
    const std::optional<QString> none;
    // Leaving the water converts both contents, leaving the ash or the sulphur just its own. A
    // zero ash shows the difference: it is written as 0 when the ash itself changed, but left
    // alone when the water did. A lone point matters only if a conversion needs it, so as water
    // with nothing to convert it gives no message.
    const DryCase cases[] = {
        {"ash after water", ashLeft, t("20", "10", ""), "", s("12.5"), none, false},
        {"water after ash", waterLeft, t("20", "10", ""), "", s("12.5"), none, false},
        {"water left unchanged", waterLeft, t("20", "10", "1"), "20", none, none, false},
        {"ash left unchanged", ashLeft, t("20", "10", ""), "10", none, none, false},
        {"ash 0 is written when the ash changes", ashLeft, t("20", "0", ""), "", s("0"), none, false},
        {"ash 0 is not written when the water changes", waterLeft, t("25", "0", ""), "20", none, none, false},
        {"sulphur with the water", waterLeft, t("30", "10", "1"), "20", s("14.2857141494751"), s("1.42857146263123"), false},
        {"sulphur without an ash", waterLeft, t("20", "", "1"), "", none, s("1.25"), false},
        {"sulphur left", sulphurLeft, t("20", "", "0"), "", none, s("0"), false},
        {"no water", ashLeft, t("", "10", ""), "", none, none, false},
        {"no water on leaving it", waterLeft, t("", "10", "1"), "20", none, none, false},
        // No dry matter: the dry contents that would be converted are emptied.
        {"water 100", waterLeft, t("100", "10", "1"), "", s(""), s(""), false, true},
        {"water 100 with ash 0", waterLeft, t("100", "0", ""), "20", s(""), none, false, true},
        {"water 100 left unchanged", waterLeft, t("100", "10", "1"), "100", none, none, false},
        {"water 100 on leaving the ash", ashLeft, t("100", "10", ""), "", s(""), none, false, true},
        {"water above 100", sulphurLeft, t("120", "", "1"), "", none, s(""), false, true},
        {"water above 100 with the sulphur unchanged", sulphurLeft, t("120", "", "1"), "1", none, none, false},
        {"a lone point as water", waterLeft, t(".", "10", "1"), "", none, none, true},
        {"a lone point as water with nothing to convert", waterLeft, t(".", "", ""), "", none, none, false},
        {"a lone point as ash", ashLeft, t("20", ".", ""), "", none, none, true},
        {"a lone point as ash on leaving the water", waterLeft, t("20", ".", "1"), "", none, none, true},
    };
    for (const DryCase &c : cases) {
        const DryContents out = c.left(c.texts, QString::fromLatin1(c.onEnter));
        EXPECT_EQ(out.ash, c.ash) << c.what;
        EXPECT_EQ(out.sulphur, c.sulphur) << c.what;
        EXPECT_EQ(!out.message.isEmpty(), c.message) << c.what;
        // The information about missing dry matter is kept apart from the error message, and the
        // cases that expect it expect no error.
        EXPECT_EQ(out.information, c.noDryMatter ? kNoDryMatterMessage : QString()) << c.what;
    }
    EXPECT_EQ(ashLeft(t("20", ".", ""), QString()).message, QStringLiteral("\".\" není platné číslo."));
}

// A record of table -4 written and read back through the table, so that every text is cut to
// its field as the sheet stores it.
class FuelRecord : public ::testing::Test
{
protected:
    // The new record stays in its append state, so a test can set fields at once; compute posts
    // it.
    void SetUp() override
    {
        table.setFileName(dir.file(QStringLiteral("0012345678-4.dbf")));
        table.setFieldDefs(store::schemas::sheetFields(4));
        ASSERT_TRUE(table.create());
        ASSERT_TRUE(table.open());
        ASSERT_TRUE(table.append());
    }

    // A hash has no fixed order, so the fields given in one call must not depend on which is set
    // first.
    void set(const QHash<QString, QString> &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ASSERT_TRUE(table.setValue(it.key(), it.value())) << it.key().toStdString();
    }

    // annualValues reads through the function passed in and changes nothing itself. Its writes are
    // stored here, where the table cuts them to their fields, while the returned texts are still
    // uncut.
    AnnualValues compute()
    {
        const AnnualValues out = annualValues([this](const QString &field) { return table.value(field); });
        for (const auto &[field, text] : out.writes)
            table.setValue(field, text);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(table.post());
        return out;
    }

    TestDir dir;
    store::DbfTable table;
};

// With consumptions of 100 and 300 the heating value is (100 * 10000 + 300 * 20000) / 400 = 17500.
// A month without a content counts as zero but keeps its weight: the ash of 10 in the first month
// alone gives 1000 / 400 = 2.5. Hours are a plain sum, so the 20 of month 7 count although nothing
// was consumed then.
TEST_F(FuelRecord, AnnualValuesAreSumsAndMeansWeightedByConsumption)
{
    set({{QStringLiteral("Spotreba01"), QStringLiteral("100")}, {QStringLiteral("Spotreba02"), QStringLiteral("300")},
         {QStringLiteral("Vyhrev01"), QStringLiteral("10000")}, {QStringLiteral("Vyhrev02"), QStringLiteral("20000")},
         {QStringLiteral("Voda01"), QStringLiteral("12")},      {QStringLiteral("Voda02"), QStringLiteral("12.4")},
         {QStringLiteral("Popel01"), QStringLiteral("10")},     {QStringLiteral("PopelS02"), QStringLiteral("8")},
         {QStringLiteral("Sira02"), QStringLiteral("1")},       {QStringLiteral("SiraS01"), QStringLiteral("0.5")},
         {QStringLiteral("ProvHod01"), QStringLiteral("500")},  {QStringLiteral("ProvHod02"), QStringLiteral("672")},
         {QStringLiteral("ProvHod07"), QStringLiteral("20")}});
    const AnnualValues out = compute();
    EXPECT_EQ(out.message, QString());
    const std::pair<const char *, const char *> expected[] = {
        {"Spotreba", "400"}, {"Vyhrev", "17500"}, {"Voda", "12.3"}, // 12.3000001907349 cut to the field
        {"Popel", "2.5"},    {"PopelS", "6"},     {"Sira", "0.75"}, {"SiraS", "0.125"}, {"ProvHod", "1192"}};
    for (const auto &[field, text] : expected)
        EXPECT_EQ(table.value(QString::fromLatin1(field)), QLatin1String(text)) << field;
}

TEST_F(FuelRecord, AMeanIsCutToItsFieldNotRounded)
{
    set({{QStringLiteral("Spotreba01"), QStringLiteral("1")}, {QStringLiteral("Voda01"), QStringLiteral("12")},
         {QStringLiteral("Spotreba02"), QStringLiteral("2")}, {QStringLiteral("Voda02"), QStringLiteral("12.5")}});
    const AnnualValues out = compute();
    // The mean is (1 * 12 + 2 * 12.5) / 3, and the computed text still has its fifteen digits; the
    // field then keeps the first four characters.
    EXPECT_EQ(out.writes.at(2), qMakePair(QStringLiteral("Voda"), QStringLiteral("12.3333330154419")));
    EXPECT_EQ(table.value(u"Voda"), QStringLiteral("12.3"));
}

// The consumption is the divisor of the means, so with a sum of zero there is nothing to divide
// by. The old annual values 9 and 7 are set beforehand to show that they stay, the hours included,
// though their sum needs no division.
TEST_F(FuelRecord, ConsumptionsThatSumToZeroWriteOnlyTheConsumption)
{
    set({{QStringLiteral("Vyhrev01"), QStringLiteral("10000")}, {QStringLiteral("ProvHod01"), QStringLiteral("300")},
         {QStringLiteral("Spotreba03"), QStringLiteral("0")}, {QStringLiteral("Vyhrev"), QStringLiteral("9")},
         {QStringLiteral("ProvHod"), QStringLiteral("7")}});
    const AnnualValues out = compute();
    EXPECT_EQ(out.message, kZeroConsumptionMessage);
    EXPECT_EQ(table.value(u"Spotreba"), QStringLiteral("0"));
    EXPECT_EQ(table.value(u"Vyhrev"), QStringLiteral("9"));
    EXPECT_EQ(table.value(u"ProvHod"), QStringLiteral("7"));
    EXPECT_EQ(table.value(u"Voda"), QString());
}

// The lone point stands in a month without consumption and still stops the computation. No writes
// are returned, so the consumption stays 55 and does not become 100, and the record is not left
// half updated.
TEST_F(FuelRecord, AMonthlyTextThatIsNoNumberStopsTheComputation)
{
    set({{QStringLiteral("Spotreba01"), QStringLiteral("100")}, {QStringLiteral("Voda05"), QStringLiteral(".")},
         {QStringLiteral("Spotreba"), QStringLiteral("55")}});
    const AnnualValues out = compute();
    EXPECT_EQ(out.message, QStringLiteral("\".\" není platné číslo."));
    EXPECT_TRUE(out.writes.isEmpty());
    EXPECT_EQ(table.value(u"Spotreba"), QStringLiteral("55"));
}

TEST(NaturalGas, HeatingValuesFromTheTypicalValueAndZeroContents)
{
    // Rounded to two decimals at the most, without trailing zeros: 12.346 becomes 12.35 and
    // 34000.5 stays as it is. A value that is not given yields an empty text.
    const std::pair<float, const char *> heating[] = {
        {34000.0f, "34000"}, {34000.5f, "34000.5"}, {0.3f, "0.3"}, {12.346f, "12.35"}, {FuelLimits::kNotGiven, ""}};
    for (const auto &[q, text] : heating)
        EXPECT_EQ(naturalGasHeatingValue(q), QLatin1String(text)) << q;

    // Collected by field name, so the checks do not depend on the order of the writes.
    QHash<QString, QString> written;
    for (const auto &[field, text] : naturalGasValues(limits(Quantity::HeatingValue, 33000, 34000, 35500)))
        written.insert(field, text);
    // Four fields in each of twelve months: the heating value, water, ash and sulphur.
    EXPECT_EQ(written.size(), 48);
    for (int m = 1; m <= 12; ++m) {
        const QString mm = monthSuffix(m);
        EXPECT_EQ(written.value(QStringLiteral("Vyhrev") + mm), QStringLiteral("34000"));
        for (const char *content : {"Voda", "Popel", "Sira"})
            EXPECT_EQ(written.value(QLatin1String(content) + mm), QStringLiteral("0"));
        // The dry ash is not among the values written, unlike the ash itself.
        EXPECT_FALSE(written.contains(QStringLiteral("PopelS") + mm));
    }
    // Without a typical value the heating values stay as they are.
    for (const auto &[field, text] : naturalGasValues(FuelLimits()))
        EXPECT_FALSE(field.startsWith(QStringLiteral("Vyhrev")));
}

// The cases on both sides of 300 show the general division, mass below and volume from there on.
// 302 and 401 are exceptions counted by mass, although their neighbours 301, 305 and 402 go by
// volume. Without a code the list stays as it is.
TEST(UnitList, ByTheFuelCode)
{
    const std::pair<const char *, UnitList> cases[] = {
        {"302", UnitList::Mass},   {"401", UnitList::Mass},   {"301", UnitList::Volume}, {"305", UnitList::Volume},
        {"101", UnitList::Mass},   {"299", UnitList::Mass},   {"300", UnitList::Volume}, {"402", UnitList::Volume},
        {"", UnitList::Unchanged}};
    for (const auto &[code, list] : cases)
        EXPECT_EQ(unitListFor(QLatin1String(code)), list) << code;
}

// The limits are the hours of a month of 31 days, 31 * 24 = 744, and of a leap year, 366 * 24 =
// 8784. Reaching the limit is allowed and one hour more is not; an empty text exceeds nothing.
TEST(Hours, MonthAndYearLimits)
{
    const std::tuple<const char *, int, bool> cases[] = {
        {"744", kMonthHours, false}, {"745", kMonthHours, true}, {"", kMonthHours, false},
        {"8784", kYearHours, false}, {"8785", kYearHours, true},
        {"87840", kYearHours, false}, // only the first four characters count
    };
    for (const auto &[text, limit, exceeds] : cases)
        EXPECT_EQ(hoursExceed(QLatin1String(text), limit), exceeds) << text;
}

} // namespace
