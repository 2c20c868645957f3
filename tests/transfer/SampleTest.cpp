// The sample database beside the program: every record passes the checks of its sheet, every
// code is in its code list and every reference finds its record.

#include "TransferSupport.h"

#include "store/Czech.h"
#include "store/Proc.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The number picks the sample files in table() and is also the IC that each record of the eight
// tables must carry, so another sample set needs both its file names and its contents to agree
// with it.
const QString kIC = QStringLiteral("0012345678");

// The table number becomes part of the file name, so table(3) reads "0012345678-3.dbf" in the
// examples directory under VELT_PROGRAM_DIR.
QList<Rec> table(int n)
{
    return readRecords(QStringLiteral(VELT_PROGRAM_DIR "/examples/%1-%2.dbf").arg(kIC).arg(n));
}

QList<Rec> codeList(const QString &name)
{
    return readRecords(QStringLiteral(VELT_PROGRAM_DIR "/Ciselniky/Cis-%1.DBF").arg(name));
}

// Collects the KOD column of a code list for membership checks. The list file is read again on
// each call, so callers that need a set for many records keep it in a local.
QSet<QString> codes(const QString &name)
{
    QSet<QString> set;
    for (const Rec &r : codeList(name)) {
        // A blank KOD must stay out of the set. Some checks call contains() directly to demand a
        // filled field, and a blank entry would let an empty value pass them.
        if (!r.value(QStringLiteral("KOD")).isEmpty())
            set.insert(r.value(QStringLiteral("KOD")));
    }
    return set;
}

// Text that does not parse records a failure and counts as 0, so the test goes on and reports its
// other findings too. EXPECT is needed here because the fatal ASSERT macros work only in functions
// that return void.
double number(const QString &text)
{
    const auto v = store::czech::parseStoredNumber(text);
    EXPECT_TRUE(v.has_value()) << "\"" << text.toStdString() << "\" is no number";
    return v.value_or(0);
}

// The length must match exactly, so leading zeros count: with length 3, "007" passes while "7" and
// "0007" fail.
bool isDigits(const QString &text, int length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// A field that holds a code of a list, or nothing.
void expectCode(const Rec &record, const QString &field, const QSet<QString> &list)
{
    // A blank field passes, so where a field is mandatory the caller has to check that separately,
    // as the raw material test does for KodSur1 and KodVyr.
    const QString v = record.value(field);
    EXPECT_TRUE(v.isEmpty() || list.contains(v)) << field.toStdString() << " = " << v.toStdString();
}

// Loads the eight tables and offers lookups across them. Googletest builds a new fixture for each
// test, so the files are read again each time and no test sees changes made by another.
class Sample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 8; ++n)
            tables[n - 1] = table(n);
    }

    // Tables are numbered from 1 as in the file names, while the array starts at 0, so n must lie
    // between 1 and 8. Returning a reference matters: device() hands out pointers into these
    // lists.
    const QList<Rec> &t(int n) const { return tables[n - 1]; }

    // The device of an establishment with this number (row 29).
    const Rec *device(const QString &idf, const QString &number) const
    {
        // The establishment is part of the key, so the same device number in another establishment
        // does not match. The first match wins, and the pointer stays valid for the whole test
        // because the tables are filled only in SetUp().
        for (const Rec &d : t(3)) {
            if (d.value(QStringLiteral("IdfProv")) == idf && d.value(QStringLiteral("CisZar29")) == number)
                return &d;
        }
        return nullptr;
    }

    // Tells whether table n has a record of this establishment whose field equals the value
    // exactly as text, so "1" does not find "001".
    bool hasRecord(int n, const QString &idf, const char *field, const QString &value) const
    {
        for (const Rec &r : t(n)) {
            if (r.value(QStringLiteral("IdfProv")) == idf && r.value(QLatin1String(field)) == value)
                return true;
        }
        return false;
    }

    std::array<QList<Rec>, 8> tables;
};

// Checks the frame the other tests rely on: a loop over an empty table would pass without checking
// anything, so each table must hold at least one record.
TEST_F(Sample, EverySheetIsFilledForOneOperatorWithTwoEstablishments)
{
    for (int n = 1; n <= 8; ++n) {
        EXPECT_FALSE(t(n).isEmpty()) << "table " << n;
        for (const Rec &r : t(n))
            EXPECT_EQ(r.value(QStringLiteral("IC")), kIC) << "table " << n;
    }
    // This has to be fatal, since the next line calls first(), which must not be used on an empty
    // list.
    ASSERT_EQ(t(1).size(), 1);
    EXPECT_TRUE(isDigits(t(1).first().value(QStringLiteral("Rok")), 4));
    ASSERT_EQ(t(2).size(), 2);
}

TEST_F(Sample, TheEstablishments)
{
    // Should a NUTS code occur twice in the list, the later row replaces the earlier one.
    QHash<QString, QString> cko; // NUTS -> former district code
    for (const Rec &r : codeList(QStringLiteral("A")))
        cko.insert(r.value(QStringLiteral("NUTS")), r.value(QStringLiteral("PUV")));
    const QSet<QString> p4 = codes(QStringLiteral("P4")), z = codes(QStringLiteral("Z")),
                        j = codes(QStringLiteral("J")), d = codes(QStringLiteral("D"));
    for (const Rec &r : t(2)) {
        // The store checks return a text, and an empty one means that there is no complaint.
        EXPECT_TRUE(store::CheckIdf(r.value(QStringLiteral("IDF"))).isEmpty()) << r.value(QStringLiteral("IDF")).toStdString();
        // Stops before the comparison below, because value() gives an empty string for an unknown
        // key and a blank CKO would then look correct.
        ASSERT_TRUE(cko.contains(r.value(QStringLiteral("NUTS"))));
        EXPECT_EQ(r.value(QStringLiteral("CKO")), cko.value(r.value(QStringLiteral("NUTS"))));
        EXPECT_TRUE(isDigits(r.value(QStringLiteral("PSC")), 5));
        EXPECT_TRUE(store::CheckDateExit(r.value(QStringLiteral("Datum"))).isEmpty());
        expectCode(r, QStringLiteral("SklPar4"), p4);
        for (const char *f : {"Skladba1", "Skladba2", "Skladba3", "Skladba4", "Skladba5"})
            expectCode(r, QLatin1String(f), z);
        expectCode(r, QStringLiteral("Stav"), j);
        expectCode(r, QStringLiteral("OchranaDat"), d);
    }
}

TEST_F(Sample, TheDevicesOfBothTypes)
{
    // Table 2 names an establishment in IDF, and the other tables refer to it in IdfProv. This set
    // joins the two.
    QSet<QString> establishments;
    for (const Rec &r : t(2))
        establishments.insert(r.value(QStringLiteral("IDF")));
    const QSet<QString> spl = codes(QStringLiteral("SPL")), j1 = codes(QStringLiteral("J1")), k1 = codes(QStringLiteral("K1")),
                        k2 = codes(QStringLiteral("K2")), k3 = codes(QStringLiteral("K3")), l = codes(QStringLiteral("L")),
                        m = codes(QStringLiteral("M"));
    QSet<QString> types;
    for (const Rec &r : t(3)) {
        const QString idf = r.value(QStringLiteral("IdfProv"));
        const QString type = r.value(QStringLiteral("TypZar"));
        const QString n29 = r.value(QStringLiteral("CisZar29")), n32 = r.value(QStringLiteral("CisZar32"));
        const std::string what = "device " + n29.toStdString();
        EXPECT_TRUE(establishments.contains(idf)) << what;
        EXPECT_TRUE(spl.contains(type)) << what;
        types.insert(type);
        // The type decides which number range and which code lists apply to the device: "1" takes
        // the first of each pair below, any other type the second.
        const bool combustion = type == u"1";
        EXPECT_TRUE(isDigits(n29, 3) && isDigits(n32, 3)) << what;
        if (combustion) {
            // Comparing as text gives the numeric order here because both numbers should have
            // three digits, as checked just above. "045" lies in the range, while "100" fits
            // neither this branch nor the other one.
            EXPECT_TRUE(n29 >= u"001" && n29 <= u"099" && n32 >= u"001" && n32 <= u"099") << what;
        } else {
            EXPECT_TRUE(n29 >= u"101" && n32 >= u"101") << what;
        }
        // The list depends on the type of this device, so it is chosen inside the loop, unlike the
        // shared lists that are loaded before it.
        expectCode(r, QStringLiteral("KatKatal"), codes(combustion ? QStringLiteral("F1") : QStringLiteral("F2")));
        expectCode(r, QStringLiteral("KatCOR"), codes(combustion ? QStringLiteral("H1") : QStringLiteral("H2")));
        expectCode(r, QStringLiteral("TechSpec"), codes(combustion ? QStringLiteral("I1") : QStringLiteral("I2")));
        expectCode(r, QStringLiteral("KodMJ1"), codes(combustion ? QStringLiteral("N1") : QStringLiteral("N3")));
        expectCode(r, QStringLiteral("KodMJ2"), codes(combustion ? QStringLiteral("N2") : QStringLiteral("N3")));
        expectCode(r, QStringLiteral("StavPrZar"), j1);
        expectCode(r, QStringLiteral("VyrRytDen"), k1);
        expectCode(r, QStringLiteral("VyrRytTyd"), k2);
        expectCode(r, QStringLiteral("VyrRytRok"), k3);
        expectCode(r, QStringLiteral("TypUniku"), l);
        expectCode(r, QStringLiteral("ZarVSer"), m);

        const int from = number(r.value(QStringLiteral("OdMes"))), to = number(r.value(QStringLiteral("DoMes")));
        EXPECT_TRUE(from >= 1 && from <= to && to <= 12) << what;
        EXPECT_LE(number(r.value(QStringLiteral("ProvHod"))), 8784) << what;
        // Both end months count, so a device that runs from month 1 to 3 may have at most 3 * 744
        // = 2232 hours. For all twelve months the product is 8928, and the limit of 8784 above is
        // the tighter one.
        EXPECT_LE(number(r.value(QStringLiteral("ProvHod"))), (to - from + 1) * 744) << what;
        EXPECT_TRUE(isDigits(r.value(QStringLiteral("ProvOdR")), 4)) << what;
        EXPECT_TRUE(store::CheckDateExit(r.value(QStringLiteral("DatKolSP"))).isEmpty()) << what;
        for (const char *f : {"KapZar1", "KapZar2", "KapZar3"}) {
            const QString v = r.value(QLatin1String(f));
            // Length and value are limited separately: "99999" is short enough but too large, and
            // "1.23456" is small enough but too long.
            EXPECT_LE(v.size(), 6) << what << " " << f;
            if (!v.isEmpty()) {
                EXPECT_LE(number(v), 9999.99) << what << " " << f;
            }
        }
        if (combustion) {
            // the efficiency is spelled "ucinnost" in the table
            const double input = number(r.value(QStringLiteral("KapZar1"))) * 100 / number(r.value(QStringLiteral("ucinnost")));
            // Rounds to the nearest whole number by adding 0.5 and cutting. With KapZar1 = 90 and
            // an efficiency of 92, the input is 97.83 and the field must read "98". The comparison
            // is by text, so "98.0" would fail.
            EXPECT_EQ(r.value(QStringLiteral("KapZar2")), QString::number(int(input + 0.5))) << what;
        }
        // The separators, measurements and stacks that the device names exist.
        for (const char *f : {"Filtr1", "Filtr2", "Filtr3"}) {
            // Blank slots are skipped. A filled one must be found under the same establishment, so
            // a separator of the other establishment does not satisfy the reference.
            if (!r.value(QLatin1String(f)).isEmpty()) {
                EXPECT_TRUE(hasRecord(6, idf, "CisOdl", r.value(QLatin1String(f)))) << what << " " << f;
            }
        }
        for (const char *f : {"Mer1", "Mer2", "Mer3", "Mer4", "Mer5", "Mer6"}) {
            if (!r.value(QLatin1String(f)).isEmpty()) {
                EXPECT_TRUE(hasRecord(8, idf, "EvCMer", r.value(QLatin1String(f)))) << what << " " << f;
            }
        }
        for (const char *f : {"Vyd1", "Vyd2", "Vyd3"}) {
            if (!r.value(QLatin1String(f)).isEmpty()) {
                EXPECT_TRUE(hasRecord(7, idf, "CisVyd", r.value(QLatin1String(f)))) << what << " " << f;
            }
        }
    }
    // Comparing whole sets demands that both types occur and that no third one does.
    EXPECT_EQ(types, QSet<QString>({QStringLiteral("1"), QStringLiteral("2")}));
}

// Ties each fuel record to its devices, then checks its unit, quality values and totals against
// the fuel's row in the code list.
TEST_F(Sample, TheFuelsOfBothKindsWithinTheirLimits)
{
    QHash<QString, Rec> fuels;
    for (const Rec &r : codeList(QStringLiteral("O")))
        fuels.insert(r.value(QStringLiteral("KOD")), r);
    const QSet<QString> massUnits = codes(QStringLiteral("3a")), volumeUnits = codes(QStringLiteral("3b"));
    // Pads the month to two digits for the field suffix: 3 gives "03" and 12 gives "12". The
    // device slots below use plain numbers instead, such as CisZarX3.
    const auto month = [](int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); };
    QSet<QString> kinds;
    bool monthly = false;
    for (const Rec &r : t(4)) {
        const QString idf = r.value(QStringLiteral("IdfProv")), type = r.value(QStringLiteral("TypZar"));
        const QString kind = r.value(QStringLiteral("DruhPal"));
        const std::string what = "fuel " + kind.toStdString() + " of source " + r.value(QStringLiteral("CisZar32")).toStdString();
        kinds.insert(type);
        for (int s = 1; s <= 12; ++s) {
            const QString number29 = r.value(QStringLiteral("CisZarX%1").arg(s));
            if (number29.isEmpty())
                continue;
            const Rec *d = device(idf, number29);
            // Must be fatal, because the lines below dereference the pointer.
            ASSERT_NE(d, nullptr) << what;
            // One fuel record can name up to twelve devices, and they must all share its CisZar32
            // and its type. CisZ29_ repeats the device number slot by slot.
            EXPECT_EQ(d->value(QStringLiteral("CisZar32")), r.value(QStringLiteral("CisZar32"))) << what;
            EXPECT_EQ(d->value(QStringLiteral("TypZar")), type) << what;
            EXPECT_EQ(r.value(QStringLiteral("CisZ29_%1").arg(s)), number29) << what;
        }
        ASSERT_TRUE(fuels.contains(kind)) << what;
        const int code = kind.toInt();
        // Codes from 300 up are measured in volume units, except 302 and 401, which take mass
        // units like the codes below 300. So 301 needs a unit of list 3b, and 302 one of list 3a.
        EXPECT_TRUE((code >= 300 && code != 302 && code != 401 ? volumeUnits : massUnits).contains(r.value(QStringLiteral("MJ"))))
            << what;

        // value() returns a copy, and binding it to a const reference keeps it alive to the end of
        // this pass, so the lambdas below can capture it by reference.
        const Rec &limits = fuels.value(kind);
        const auto inLimits = [&](const QString &value, const char *low, const char *high) {
            if (value.isEmpty())
                return true;
            const QString lo = limits.value(QLatin1String(low)), hi = limits.value(QLatin1String(high));
            // "X" in the list means no limit on that side, and testing it first keeps number()
            // from trying to parse it. The bounds themselves are allowed: with "X" and "10", a
            // value of 10 passes and 10.1 fails.
            return (lo == u"X" || number(lo) <= number(value)) && (hi == u"X" || number(value) <= number(hi));
        };
        // The suffix selects the set of fields: "01" to "12" for the monthly values of type "1",
        // or an empty one for the single set of the other type.
        const auto checkQuality = [&](const QString &suffix) {
            EXPECT_TRUE(inLimits(r.value(QStringLiteral("Vyhrev") + suffix), "QMIN", "QMAX")) << what << suffix.toStdString();
            EXPECT_TRUE(inLimits(r.value(QStringLiteral("Voda") + suffix), "WMIN", "WMAX")) << what << suffix.toStdString();
            EXPECT_TRUE(inLimits(r.value(QStringLiteral("Popel") + suffix), "ADMIN", "ADMAX")) << what << suffix.toStdString();
            EXPECT_TRUE(inLimits(r.value(QStringLiteral("Sira") + suffix), "SDMIN", "SDMAX")) << what << suffix.toStdString();
            // The dry contents as the sheet converts them, cut to their fields.
            const QString water = r.value(QStringLiteral("Voda") + suffix);
            // Without a water content there is nothing to convert, and fuel 301 is left out of the
            // dry check.
            if (water.isEmpty() || kind == u"301")
                return;
            for (const auto &[received, dry] : {std::pair {"Popel", "PopelS"}, std::pair {"Sira", "SiraS"}}) {
                const QString given = r.value(QLatin1String(received) + suffix);
                if (given.isEmpty())
                    continue;
                // Relates the content to the mass without water. Ash of 18 with 10 percent water
                // gives 18 / 0.9 = 20, and the tolerance of 0.1 leaves room for digits cut off in
                // the stored field.
                const double expected = number(given) / (1 - number(water) / 100);
                EXPECT_NEAR(number(r.value(QLatin1String(dry) + suffix)), expected, 0.1) << what << suffix.toStdString();
            }
        };
        if (type == u"1") {
            double consumption = 0, hours = 0;
            for (int m = 1; m <= 12; ++m) {
                checkQuality(month(m));
                // A blank month counts as 0 hours, and the two sums below treat blanks the same
                // way.
                EXPECT_LE(number(r.value(QStringLiteral("ProvHod") + month(m)).isEmpty() ? QStringLiteral("0")
                                                                                          : r.value(QStringLiteral("ProvHod") + month(m))),
                          744);
                consumption += r.value(QStringLiteral("Spotreba") + month(m)).isEmpty() ? 0 : number(r.value(QStringLiteral("Spotreba") + month(m)));
                hours += r.value(QStringLiteral("ProvHod") + month(m)).isEmpty() ? 0 : number(r.value(QStringLiteral("ProvHod") + month(m)));
                if (kind == u"301") {
                    // For fuel 301 each month must carry the Q of the code list, even a month
                    // without consumption. The match is by text, so the number of decimals must
                    // agree too.
                    EXPECT_EQ(r.value(QStringLiteral("Vyhrev") + month(m)), limits.value(QStringLiteral("Q")));
                }
            }
            // Remembers whether some record had consumption by month. Without that, the comparison
            // of totals could pass on zeros alone, which the last check of this test rules out.
            monthly = monthly || consumption > 0;
            // The consumption sum gets a small tolerance for the rounding of decimal fractions.
            // The hours are compared exactly, which suits whole numbers because doubles add them
            // without error.
            EXPECT_NEAR(number(r.value(QStringLiteral("Spotreba"))), consumption, 0.01) << what;
            EXPECT_EQ(number(r.value(QStringLiteral("ProvHod"))), hours) << what;
        } else {
            checkQuality(QString());
        }
        EXPECT_LE(number(r.value(QStringLiteral("ProvHod"))), 8784) << what;
    }
    EXPECT_EQ(kinds, QSet<QString>({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(monthly);
}

TEST_F(Sample, RawMaterialsProductsSeparatorsStacksAndMeasurements)
{
    const QSet<QString> p = codes(QStringLiteral("P")), rUnits = codes(QStringLiteral("R")), s = codes(QStringLiteral("S")),
                        t1 = codes(QStringLiteral("T1"));
    for (const Rec &r : t(5)) {
        const QString idf = r.value(QStringLiteral("IdfProv"));
        // The code checks further down accept a blank field, so the first raw material and the
        // product are required here on their own.
        EXPECT_FALSE(r.value(QStringLiteral("KodSur1")).isEmpty());
        EXPECT_FALSE(r.value(QStringLiteral("KodVyr")).isEmpty());
        for (int slot = 1; slot <= 12; ++slot) {
            const QString n29 = r.value(QStringLiteral("CisZarX%1").arg(slot));
            if (n29.isEmpty())
                continue;
            const Rec *d = device(idf, n29);
            ASSERT_NE(d, nullptr);
            // A record of table 5 may name only devices of type "2", and these must share its
            // CisZar32, as in the fuel table.
            EXPECT_EQ(d->value(QStringLiteral("TypZar")), QStringLiteral("2"));
            EXPECT_EQ(d->value(QStringLiteral("CisZar32")), r.value(QStringLiteral("CisZar32")));
        }
        for (const char *f : {"KodSur1", "KodSur2", "KodSur3"})
            expectCode(r, QLatin1String(f), p);
        for (const char *f : {"MJSur1", "MJSur2", "MJSur3"})
            expectCode(r, QLatin1String(f), rUnits);
        expectCode(r, QStringLiteral("KodVyr"), s);
        expectCode(r, QStringLiteral("MJVyr"), t1);
    }

    const QSet<QString> u = codes(QStringLiteral("U")), v1 = codes(QStringLiteral("V1")), units4 = codes(QStringLiteral("4"));
    for (const Rec &r : t(6)) {
        EXPECT_TRUE(isDigits(r.value(QStringLiteral("CisOdl")), 3));
        expectCode(r, QStringLiteral("TypOdl"), u);
        expectCode(r, QStringLiteral("KodHlLat"), v1);
        expectCode(r, QStringLiteral("Kod1Lat"), v1);
        expectCode(r, QStringLiteral("Kod2Lat"), v1);
        expectCode(r, QStringLiteral("MJObjPrut"), units4);
        for (const char *f : {"UcPrHLat", "UcProv1Lat", "UcProv2Lat"}) {
            // The percentages are optional, but a filled one must lie from 0 to 100, ends
            // included.
            if (!r.value(QLatin1String(f)).isEmpty()) {
                EXPECT_GE(number(r.value(QLatin1String(f))), 0);
                EXPECT_LE(number(r.value(QLatin1String(f))), 100);
            }
        }
        EXPECT_TRUE(isDigits(r.value(QStringLiteral("RokDoProv")), 4));
    }

    const QSet<QString> units5 = codes(QStringLiteral("5")), x = codes(QStringLiteral("X")), units6 = codes(QStringLiteral("6")),
                        y = codes(QStringLiteral("Y"));
    int mostPollutants = 0;
    // These three gather facts over the whole of table 7. The checks after the loop use them to
    // make sure the sample still contains the cases that it is meant to cover.
    bool highSlot = false;
    QHash<QString, int> stacksOfPollutant; // establishment and pollutant -> stacks that discharge it
    for (const Rec &r : t(7)) {
        const QString idf = r.value(QStringLiteral("IdfProv"));
        // Here the reference goes by CisZar32 instead of the device number CisZar29, so one
        // matching device in the establishment is enough.
        EXPECT_TRUE(hasRecord(3, idf, "CisZar32", r.value(QStringLiteral("CisZar32"))));
        EXPECT_TRUE(isDigits(r.value(QStringLiteral("CisVyd")), 3));
        expectCode(r, QStringLiteral("MJSv"), units5);
        expectCode(r, QStringLiteral("Material"), x);
        int pollutants = 0;
        for (int slot = 1; slot <= 15; ++slot) {
            const QString code = r.value(QStringLiteral("KodZL%1").arg(slot));
            if (code.isEmpty())
                continue;
            ++pollutants;
            // The key joins establishment and code, so the same pollutant in two establishments is
            // counted apart. The operator creates a missing entry with 0 before adding to it.
            ++stacksOfPollutant[idf + u' ' + code];
            highSlot = highSlot || slot >= 11;
            EXPECT_TRUE(v1.contains(code)) << code.toStdString();
            // Uses contains() directly instead of expectCode(), so a filled pollutant slot must
            // also have its unit and its ZpStanov code.
            EXPECT_TRUE(units6.contains(r.value(QStringLiteral("MJ%1").arg(slot))));
            EXPECT_TRUE(y.contains(r.value(QStringLiteral("ZpStanov%1").arg(slot))));
            EXPECT_LE(number(r.value(QStringLiteral("Mnozstvi%1").arg(slot))), 999.999);
        }
        mostPollutants = std::max(mostPollutants, pollutants);
    }
    EXPECT_GE(mostPollutants, 3);
    EXPECT_TRUE(highSlot); // a pollutant beyond slot 10, which a load without variable data keeps
    // The emission sums add a pollutant over the stacks of an establishment.
    int repeated = 0;
    // as_const keeps the loop from detaching the hash, which Qt containers may do when a non-const
    // one is iterated.
    for (const int stacks : std::as_const(stacksOfPollutant))
        repeated += stacks > 1 ? 1 : 0;
    // Counts the pairs that occur more than once, not their occurrences: counts of 2, 1 and 3 give
    // 2, which is just enough.
    EXPECT_GE(repeated, 2);

    const QSet<QString> v2 = codes(QStringLiteral("V2")), w = codes(QStringLiteral("W")), x1 = codes(QStringLiteral("X1")),
                        y1 = codes(QStringLiteral("Y1")), z1 = codes(QStringLiteral("Z1")), aa = codes(QStringLiteral("AA")),
                        ab = codes(QStringLiteral("AB"));
    for (const Rec &r : t(8)) {
        // A measurement must belong to a source that exists in the same establishment, by the same
        // rule as for the stacks.
        EXPECT_TRUE(hasRecord(3, r.value(QStringLiteral("IdfProv")), "CisZar32", r.value(QStringLiteral("CisZar32"))));
        expectCode(r, QStringLiteral("DruhMer"), w);
        expectCode(r, QStringLiteral("MistMer"), x1);
        for (int slot = 1; slot <= 6; ++slot) {
            const QString n = QString::number(slot);
            // Each of the six slots has a pollutant and four units with a list of their own. Blank
            // fields pass, so a partly filled slot is accepted. The pollutants come from list V2,
            // while the stacks use V1.
            expectCode(r, QStringLiteral("KodZL") + n, v2);
            expectCode(r, QStringLiteral("EmLimJed") + n, y1);
            expectCode(r, QStringLiteral("KoncJed") + n, z1);
            expectCode(r, QStringLiteral("HmTokJed") + n, aa);
            expectCode(r, QStringLiteral("MerEmJed") + n, ab);
        }
    }
}

} // namespace
