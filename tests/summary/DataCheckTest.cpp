// The check of the whole database before the export: each kind of finding on a small database
// that is clean but for the one fault, all of them together in the order of the sheets, and the
// sample database, which has no error.

#include "support/Records.h"
#include "support/TestDir.h"

#include "sheets/FuelRules.h"
#include "store/Clock.h"
#include "store/CodeLists.h"
#include "store/Codepage.h"
#include "store/Database.h"
#include "store/Paths.h"
#include "store/Schemas.h"
#include "summary/DataCheck.h"
#include "summary/Summary.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace summary;

namespace {

// An IČO with its right check digit (weights 8 to 2 of 1234567 give 112, remainder 2: 9).
const QString kIC = QStringLiteral("0012345679");
// Nine digits with "1" as the last, which is the form the identifier check asks for. Messages show
// it in groups as 12345 678 1.
const QString kIdf = QStringLiteral("123456781");

using Fields = QHash<QString, QString>;
using Tables = std::array<QList<Fields>, 8>; // tables -1 ... -8

// A fuel of a combustion device with two months of consumption and the annual values the
// fuels sheet computes from them.
Fields combustionFuel()
{
    // Both months keep within their hours: 600 hours in February stay under the 672 of February
    // 2005. The sums the cases below count on are 100 + 300 = 400 for the consumption and 500 +
    // 600 = 1100 for the hours.
    Fields f = {{"IdfProv", kIdf}, {"TypZar", "1"}, {"CisZar32", "001"}, {"CisZarX1", "001"}, {"DruhPal", "103"},
                {"MJ", "1"},       {"Spotreba01", "100"}, {"Spotreba02", "300"}, {"Vyhrev01", "10000"},
                {"Vyhrev02", "20000"}, {"ProvHod01", "500"}, {"ProvHod02", "600"}};
    // A field missing from the hash reads as an empty string, so March to December count as blank
    // months. The annual values come from the function of the fuels sheet and not from constants
    // here, so this record stays consistent if its rounding or formulas change.
    const sheets::fuel::AnnualValues annual = sheets::fuel::annualValues([&](const QString &field) {
        return f.value(field);
    });
    for (const auto &[field, text] : annual.writes) {
        // The schema of table 4 is searched for the field to learn its width. A computed field
        // that the schema does not list is left out of the record.
        for (const store::FieldDef &d : store::schemas::sheetFields(4))
            if (d.name == field)
                f.insert(field, text.left(d.width)); // cut to the field, as the sheet writes it
    }
    return f;
}

// A database in which every reference leads somewhere and every value is in order.
Tables cleanDatabase()
{
    // Index n holds the table with the number n + 1. Tables 1 and 2 are reported as sheet A, table
    // 3 as B1 and B2, table 4 as C1 and C2, and tables 5 to 8 as D, E, F and G.
    Tables t;
    // The year has to be the one before the clock fixed in SetUp(), or the check warns that the
    // data are for another year.
    t[0] = {{{"Nazev", "Provozovatel"}, {"Rok", "2005"}}};
    // The e-mail is needed here because an establishment without one gives a warning.
    t[1] = {{{"IDF", kIdf}, {"Nazev", "Teplárna"}, {"EMail", "teplarna@example.cz"}}};
    // Two devices carry the whole network of references. Device 001 is a combustion device (type
    // 1) of source 001 and names separator 001, measurement 1 and stack 001. Device 101 is
    // technological (type 2), belongs to source 101 and names only stack 101. Removing one of
    // these names leaves a record in table 6, 7 or 8 that no device refers to, which is a finding
    // of its own.
    t[2] = {{{"IdfProv", kIdf}, {"TypZar", "1"}, {"CisZar29", "001"}, {"CisZar31", "001"}, {"CisZar32", "001"},
             {"OdMes", "1"}, {"DoMes", "12"}, {"ProvHod", "6000"}, {"Filtr1", "001"}, {"Mer1", "1"}, {"Vyd1", "001"},
             {"KapZar1", "8.5"}},
            {{"IdfProv", kIdf}, {"TypZar", "2"}, {"CisZar29", "101"}, {"CisZar32", "101"}, {"Vyd1", "101"}}};
    // TypZar decides between C1 and C2 within this one table. The second fuel, of device 101, has
    // an annual consumption and hours but no months, so there is nothing to compare them with.
    t[3] = {combustionFuel(),
            {{"IdfProv", kIdf}, {"TypZar", "2"}, {"CisZar32", "101"}, {"CisZarX1", "101"}, {"DruhPal", "106"},
             {"Spotreba", "640"}, {"ProvHod", "3600"}}};
    // Sheet D takes technological devices only, so this record refers to device 101 and the source
    // of that device.
    t[4] = {{{"IdfProv", kIdf}, {"TypZar", "2"}, {"CisZar32", "101"}, {"CisZarX1", "101"}, {"SpotrSur1", "10.5"}}};
    t[5] = {{{"IdfProv", kIdf}, {"CisOdl", "001"}, {"KodHlLat", "0001"}, {"UcPrHLat", "90"}}};
    // The first stack has a pollutant with its code, unit and amount, since the three are required
    // together. The second has none, which is allowed, and leaves its slots free for the cases to
    // fill.
    t[6] = {{{"IdfProv", kIdf}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"CisVyd", "001"}, {"KodZL1", "0001"},
             {"MJ1", "2"}, {"Mnozstvi1", "4.5"}, {"ZpStanov1", "4"}},
            {{"IdfProv", kIdf}, {"CisZar29", "101"}, {"CisZar32", "101"}, {"CisVyd", "101"}}};
    // The number 1 is what device 001 names in Mer1. The source 001 has to have a device on sheet
    // B in the same establishment.
    t[7] = {{{"IdfProv", kIdf}, {"CisZar29", "001"}, {"CisZar32", "001"}, {"EvCMer", "1"}, {"KodZL1", "0001"},
             {"EmLimHod1", "250"}}};
    return t;
}

// The findings as "level|sheet|establishment|record|field|caption|message".
QStringList texts(const CheckResult &result)
{
    QStringList out;
    for (const Finding &f : result.findings)
        out.append(QStringList({levelText(f.level), f.sheet, f.establishment, f.record, f.field, f.caption, f.message})
                       .join(u'|'));
    return out;
}

// "level|sheet|field|message" of the findings, for the cases.
QStringList brief(const CheckResult &result)
{
    // The establishment, the record and the caption are left out, so two records with the same
    // fault give two equal lines. A wrong identifier on sheet A, for example, yields the same F
    // line twice, once for each of the two stacks.
    QStringList out;
    for (const Finding &f : result.findings)
        out.append(QStringList({levelText(f.level), f.sheet, f.field, f.message}).join(u'|'));
    return out;
}

// The fixture holds the clock still and gives the tests check(), which takes tables in memory
// through real files to the findings. Each call builds its own directory, database and code lists,
// so one test can call it many times without anything left over from the call before.
class DataCheck : public ::testing::Test
{
protected:
    // With the day set to 1 March 2006 the last calendar year is 2005, the year in
    // cleanDatabase(). On the real clock the result would depend on the year in which the tests
    // run.
    void SetUp() override { store::Clock::setFixed(QDateTime(QDate(2006, 3, 1), QTime(9, 5))); }
    // Runs after a failed test too, and replaces the fixed time with a default QDateTime, which is
    // not a valid one.
    void TearDown() override { store::Clock::setFixed(QDateTime()); }

    // Writes the tables into a fresh program directory and checks them.
    static CheckResult check(const Tables &tables)
    {
        // Declared before the database and the code lists and therefore destroyed after them, so
        // the directory is still there while they go away.
        TestDir dir;
        dir.installCodeLists();
        // EXPECT is used in this function because the ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_TRUE(store::paths::ensureDir(store::paths::inProgramDir(QStringLiteral("Data"))));
        // The files count from 1 and the array from 0: tables.at(2) goes to 0012345679-3.dbf.
        for (int n = 1; n <= 8; ++n) {
            QList<FieldValues> records;
            for (const Fields &fields : tables.at(std::size_t(n - 1))) {
                FieldValues values;
                // The operator number is filled in only where the record has none, so a case can
                // put its own number into the records. The file names and the current number stay
                // kIC in that case too.
                if (!fields.contains(QStringLiteral("IC")))
                    values.append({QStringLiteral("IC"), kIC});
                // QHash gives the fields in no fixed order, so each value is passed on together
                // with the name of its field.
                for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                    values.append({it.key(), it.value()});
                records.append(values);
            }
            writeSheet(store::paths::inProgramDir(QStringLiteral("Data/%1-%2.dbf").arg(kIC).arg(n)), n, records);
        }
        store::Database db;
        store::CodeLists lists;
        lists.assignFileNames();
        // OpenDatabase() takes no argument, so the operator number has to be set before it. An
        // empty return value is what the test takes as success.
        db.setCurrentIC(kIC);
        EXPECT_TRUE(db.OpenDatabase().isEmpty());
        const CheckResult result = CheckData(db, lists);
        // A check that could not run has no findings either, so without this line a failure would
        // pass for a database in order.
        EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
        for (const char *object : {"DbfCisV1"})
            EXPECT_FALSE(lists.table("TFormVyduchEmise", object)->isOpen()) << "the check closes what it opened";
        return result;
    }
};

// The other cases rest on this one: a finding in the unchanged database would turn up in the
// results of the cases built on it as well.
TEST_F(DataCheck, ACleanDatabaseHasNoFinding)
{
    const CheckResult result = check(cleanDatabase());
    // Comparing the texts and not just their number makes a failed test print the findings it did
    // not expect.
    EXPECT_EQ(texts(result), QStringList());
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.warnings, 0);
}

// One case per kind of finding: the fault made in the clean database and what the check says.
struct Case
{
    const char *name;
    // Works on the copy of the tables made for the case. It is a function because many faults need
    // several fields changed or a record repeated.
    std::function<void(Tables &)> fault;
    // The complete list in its order, including what follows from the fault elsewhere. An empty
    // list means that the change must not be taken for a fault.
    QStringList expected; // brief() of the findings
};

// The table is the number of the file, 1 to 8, while the row counts from 0 and must exist. An
// existing value is replaced. An empty value keeps the field in the record with empty text.
void set(Tables &t, int table, int row, const QString &field, const QString &value)
{
    t[std::size_t(table - 1)][row].insert(field, value);
}

// The expected findings go by sheet from A to G, not by the order in which a case sets its faults.
// Amounts spoilt in tables 7, 3, 2 and 8 are reported on A, B1, F and G.
TEST_F(DataCheck, EachKindOfFaultIsFoundWhereItIs)
{
    // One fault often shows in several places. Moving the measurement to establishment 999999991
    // gives four findings: device 001 names a measurement its establishment no longer has, the new
    // establishment is not on sheet A, source 001 has no device there, and no device names the
    // measurement. Numbers are compared without their leading zeros: "1" and "01" find the records
    // 001 and 1, and giving device 101 the number "1" makes it a duplicate of 001, after which
    // sheets C2 and D no longer find 101.
    const Case cases[] = {
        // 1. establishments
        {"an identifier of another establishment",
         [](Tables &t) { set(t, 8, 0, "IdfProv", "999999991"); },
         {"Chyba|B1|Mer1|Měření 1 není na listu G v provozovně 12345 678 1.",
          "Chyba|G|IdfProv|Provozovna 99999 999 1 není na listu A (provozovny).",
          "Chyba|G|CisZar32|Zdroj 001 nemá na listu B v provozovně 99999 999 1 žádné zařízení.",
          "Upozornění|G|EvCMer|Měření 1 neuvádí žádné zařízení listu B v ř. 44."}},
        {"an identifier of the wrong form",
         [](Tables &t) { set(t, 2, 0, "IDF", "12345678"); },
         {"Chyba|A|IDF|ČKÚ_IČP_R nemá 9 znaků.", "Chyba|A|IDF|Poslední znak ČKÚ_IČP_R musí být \"1\".",
          "Chyba|B1|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|B2|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|C1|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|C2|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|D|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|E|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|F|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|F|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny).",
          "Chyba|G|IdfProv|Provozovna 12345 678 1 není na listu A (provozovny)."}},
        {"an identifier with a letter",
         [](Tables &t) { set(t, 6, 0, "IdfProv", "12345678x"); },
         {"Chyba|B1|Filtr1|Odlučovač 001 není na listu E v provozovně 12345 678 1.",
          "Chyba|E|IdfProv|ČKÚ_IČP_R smí obsahovat jen číslice.", "Chyba|E|IdfProv|Poslední znak ČKÚ_IČP_R musí být \"1\".",
          "Chyba|E|IdfProv|Provozovna 12345 678 x není na listu A (provozovny).",
          "Upozornění|E|CisOdl|Odlučovač 001 neuvádí žádné zařízení listu B v ř. 43."}},
        {"one establishment twice",
         [](Tables &t) { t[1].append(t[1].first()); },
         {"Chyba|A|IDF|Provozovna 12345 678 1 je na listu A uvedena vícekrát."}},
        // 2. devices of the slots and sources
        {"a fuel burnt in a device that sheet B does not have",
         [](Tables &t) { set(t, 4, 0, "CisZarX2", "007"); },
         {"Chyba|C1|CisZarX2|Zařízení 007 není na listu B v provozovně 12345 678 1."}},
        {"a technological device on sheet C1",
         [](Tables &t) { set(t, 4, 0, "CisZarX2", "101"); },
         {"Chyba|C1|CisZarX2|Zařízení 101 je technologické, na listu C1 smí být jen spalovací zařízení.",
          "Chyba|C1|CisZarX2|Zařízení 101 patří ke zdroji 101, záznam ke zdroji 001: zařízení jednoho záznamu patří "
          "k jednomu zdroji."}},
        {"a combustion device on sheet D",
         [](Tables &t) { set(t, 5, 0, "CisZarX2", "001"); },
         {"Chyba|D|CisZarX2|Zařízení 001 je spalovací, na listu D smí být jen technologická zařízení.",
          "Chyba|D|CisZarX2|Zařízení 001 patří ke zdroji 001, záznam ke zdroji 101: zařízení jednoho záznamu patří "
          "k jednomu zdroji."}},
        {"a record without devices",
         [](Tables &t) { set(t, 5, 0, "CisZarX1", ""); },
         {"Chyba|D|CisZarX1|Záznam neuvádí žádné zařízení."}},
        {"a record without its source",
         [](Tables &t) { set(t, 4, 1, "CisZar32", ""); },
         {"Chyba|C2|CisZar32|Není uvedeno pořadové číslo zdroje, zařízení 101 patří ke zdroji 101."}},
        {"a stack of a source without devices",
         [](Tables &t) { set(t, 7, 1, "CisZar32", "105"); },
         {"Chyba|F|CisZar32|Zdroj 105 nemá na listu B v provozovně 12345 678 1 žádné zařízení."}},
        {"a measurement without a source",
         [](Tables &t) { set(t, 8, 0, "CisZar32", ""); },
         {"Chyba|G|CisZar32|Není uvedeno pořadové číslo zdroje."}},
        {"a device without its type",
         [](Tables &t) { set(t, 3, 1, "TypZar", ""); },
         {"Chyba|B|TypZar|Není uveden druh zařízení, záznam se nevytiskne na listu B1 ani B2.",
          "Chyba|C2|CisZarX1|Zařízení 101 nemá uveden druh, na listu C2 smí být jen technologická zařízení.",
          "Chyba|D|CisZarX1|Zařízení 101 nemá uveden druh, na listu D smí být jen technologická zařízení."}},
        // 3. what the devices name
        {"a boiler pointing to a stack that does not exist",
         [](Tables &t) { set(t, 3, 0, "Vyd2", "003"); },
         {"Chyba|B1|Vyd2|Výduch 003 není na listu F v provozovně 12345 678 1."}},
        {"a separator and a measurement that do not exist",
         [](Tables &t) {
             set(t, 3, 1, "Filtr1", "2");
             set(t, 3, 1, "Mer2", "4");
         },
         {"Chyba|B2|Filtr1|Odlučovač 2 není na listu E v provozovně 12345 678 1.",
          "Chyba|B2|Mer2|Měření 4 není na listu G v provozovně 12345 678 1."}},
        {"numbers named without their leading zeros",
         [](Tables &t) {
             set(t, 3, 0, "Filtr1", "1");
             set(t, 3, 0, "Vyd1", "01");
             set(t, 3, 0, "Mer1", "01");
         },
         {}},
        {"a stack, a separator and a measurement named by no device",
         [](Tables &t) {
             set(t, 3, 0, "Vyd1", "");
             set(t, 3, 0, "Filtr1", "");
             set(t, 3, 0, "Mer1", "");
         },
         {"Upozornění|E|CisOdl|Odlučovač 001 neuvádí žádné zařízení listu B v ř. 43.",
          "Upozornění|F|CisVyd|Výduch 001 neuvádí žádné zařízení listu B v ř. 45.",
          "Upozornění|G|EvCMer|Měření 1 neuvádí žádné zařízení listu B v ř. 44."}},
        // 4. numbers given twice
        {"two devices with one number",
         [](Tables &t) { set(t, 3, 1, "CisZar29", "1"); },
         {"Chyba|B2|CisZar29|Zařízení číslo 1 je v provozovně uvedeno vícekrát.",
          "Chyba|C2|CisZarX1|Zařízení 101 není na listu B v provozovně 12345 678 1.",
          "Chyba|D|CisZarX1|Zařízení 101 není na listu B v provozovně 12345 678 1."}},
        {"two stacks, separators and measurements with one number",
         [](Tables &t) {
             set(t, 7, 1, "CisVyd", "001");
             // Here t is indexed directly, so t[5] is table 6 (sheet E) and t[7] is table 8 (sheet
             // G). Each number given twice is reported once, not for both records. Renumbering
             // stack 101 to 001 also takes away the stack that device 101 names, hence the
             // additional finding on B2.
             t[5].append(t[5].first());
             t[7].append(t[7].first());
         },
         {"Chyba|B2|Vyd1|Výduch 101 není na listu F v provozovně 12345 678 1.",
          "Chyba|E|CisOdl|Odlučovač číslo 001 je v provozovně uveden vícekrát.",
          "Chyba|F|CisVyd|Výduch číslo 001 je v provozovně uveden vícekrát.",
          "Chyba|G|EvCMer|Měření číslo 1 je v provozovně uvedeno vícekrát."}},
        {"one pollutant twice in one stack and in one measurement",
         [](Tables &t) {
             set(t, 7, 0, "KodZL3", "0001");
             set(t, 7, 0, "MJ3", "1");
             set(t, 7, 0, "Mnozstvi3", "12");
             set(t, 8, 0, "KodZL2", "0001");
         },
         {"Chyba|F|KodZL3|Znečišťující látka 0001 je u výduchu uvedena už jako látka A.",
          "Chyba|G|KodZL2|Znečišťující látka 0001 je u měření uvedena už jako látka 1."}},
        // 5. numbers
        {"amounts that are no numbers",
         [](Tables &t) {
             set(t, 7, 0, "Mnozstvi1", ".");
             set(t, 3, 0, "ProvHod", "60.5");
             set(t, 2, 0, "PSC", "28O02");
             set(t, 8, 0, "EmLimHod1", "2,5");
         },
         {"Chyba|A|PSC|Hodnota \"28O02\" není celé číslo.", "Chyba|B1|ProvHod|Hodnota \"60.5\" není celé číslo.",
          "Chyba|F|Mnozstvi1|Hodnota \".\" není číslo.", "Chyba|G|EmLimHod1|Hodnota \"2,5\" není číslo."}},
        {"a capacity wider than its printed box",
         [](Tables &t) { set(t, 3, 0, "KapZar1", "1234.56"); },
         {"Upozornění|B1|KapZar1|Hodnota 1234.56 má víc než 6 znaků včetně desetinné tečky, ve formuláři se vytiskne "
          "jen 1234.5."}},
        // 6. fuels
        {"annual values that disagree with the months",
         [](Tables &t) {
             set(t, 4, 0, "Spotreba", "390");
             set(t, 4, 0, "ProvHod", "");
         },
         {"Chyba|C1|Spotreba|Roční údaj 390 nesouhlasí s měsíčními údaji, výpočet ročních údajů dává 400.",
          "Chyba|C1|ProvHod|Roční údaj chybí, výpočet ročních údajů dává 1100."}},
        {"consumption in months the device was out of operation",
         [](Tables &t) {
             set(t, 3, 0, "OdMes", "2");
             set(t, 3, 0, "DoMes", "10");
         },
         {"Chyba|C1|Spotreba01|Spotřeba v měsíci, kdy zařízení nebylo v provozu (ř. 39 listu B: zařízení 001 od 2 "
          "do 10).",
          "Chyba|C1|ProvHod01|Provozní hodiny v měsíci, kdy zařízení nebylo v provozu (ř. 39 listu B: zařízení 001 od "
          "2 do 10)."}},
        {"hours above the hours of the year and of February",
         [](Tables &t) {
             set(t, 4, 1, "ProvHod", "8770");
             set(t, 3, 0, "ProvHod", "8761");
             set(t, 4, 0, "ProvHod02", "700");
             set(t, 4, 0, "ProvHod", "1200");
         },
         {"Chyba|B1|ProvHod|Provozní hodiny 8761 jsou víc, než má rok 2005 hodin (8760).",
          "Chyba|C1|ProvHod02|Provozní hodiny 700 jsou víc, než má únor 2005 hodin (672).",
          "Chyba|C2|ProvHod|Provozní hodiny 8770 jsou víc, než má rok 2005 hodin (8760)."}},
        {"months of operation that are no months",
         [](Tables &t) {
             set(t, 3, 0, "OdMes", "13");
             set(t, 3, 1, "OdMes", "7");
             set(t, 3, 1, "DoMes", "3");
         },
         {"Chyba|B1|OdMes|Chybně zadaný měsíc.", "Chyba|B2|DoMes|Měsíc OD musí být přece menší nebo roven měsíci DO..."}},
        {"a fuel reported by the year only",
         [](Tables &t) {
             // The annual values computed in combustionFuel() stay in the record. With all its
             // months blank they have nothing to disagree with, so no finding is expected.
             for (const char *f : {"Spotreba01", "Spotreba02", "Vyhrev01", "Vyhrev02", "ProvHod01", "ProvHod02"})
                 set(t, 4, 0, f, "");
         },
         {}},
        // 7. stacks
        {"a pollutant without an amount or unit, an amount without a code, a code missing from Cis-V1",
         [](Tables &t) {
             set(t, 7, 0, "Mnozstvi1", "");
             set(t, 7, 0, "MJ1", "");
             set(t, 7, 0, "Mnozstvi2", "3.2");
             set(t, 7, 1, "KodZL1", "9999");
             set(t, 7, 1, "MJ1", "2");
             set(t, 7, 1, "Mnozstvi1", "1.5");
         },
         {"Chyba|F|MJ1|Znečišťující látka 0001 nemá měrnou jednotku množství.",
          "Chyba|F|Mnozstvi1|Znečišťující látka 0001 nemá množství.",
          "Chyba|F|KodZL2|Množství 3.2 nemá kód znečišťující látky.",
          "Chyba|F|KodZL1|Kód 9999 není v číselníku znečišťujících látek Cis-V1."}},
        {"an amount above the sheet's limit in a slot paged away from",
         [](Tables &t) {
             set(t, 7, 0, "KodZL9", "0002");
             set(t, 7, 0, "MJ9", "1");
             set(t, 7, 0, "Mnozstvi9", "1000");
         },
         {"Upozornění|F|Mnozstvi9|Maximální přípustná hodnota je 999.999. Zvolte vhodnější měrnou jednotku."}},
        {"pollutants of separators and measurements missing from their lists, an efficiency above 100",
         [](Tables &t) {
             set(t, 6, 0, "Kod1Lat", "9999");
             set(t, 6, 0, "UcPrHLat", "101");
             set(t, 8, 0, "KodZL1", "9999");
         },
         {"Chyba|E|UcPrHLat|Maximální přípustná hodnota je 100.",
          "Chyba|E|Kod1Lat|Kód 9999 není v číselníku znečišťujících látek Cis-V1.",
          "Chyba|G|KodZL1|Kód 9999 není v číselníku znečišťujících látek Cis-V2."}},
        // 8. sheet A
        {"an operator number with a wrong check digit, another year, no e-mail",
         [](Tables &t) {
             // The number is changed in every record of all eight tables so that they still agree
             // with each other. It gives a single warning on sheet A, not one for each record.
             for (QList<Fields> &table : t)
                 for (Fields &r : table)
                     r.insert("IC", "0012345678");
             set(t, 1, 0, "Rok", "2004");
             set(t, 2, 0, "EMail", "");
         },
         {"Upozornění|A|IC|IČ 0012345678 nemá správnou kontrolní číslici, podle pravidla IČO by poslední číslice "
          "byla 9.",
          "Upozornění|A|Rok|Údaje jsou za rok 2004, minulý kalendářní rok je 2005.",
          "Upozornění|A|EMail|Není uvedena e-mailová adresa provozovny."}},
        {"an operator number that is no IČO, a year that is none",
         [](Tables &t) {
             // Ten digits without leading zeros cannot be an IČO of at most eight, whereas kIC
             // also has ten characters but begins with two zeros. The warning on the number comes
             // before the error on the year, so findings within a sheet are not sorted by their
             // level.
             for (QList<Fields> &table : t)
                 for (Fields &r : table)
                     r.insert("IC", "1234567890");
             set(t, 1, 0, "Rok", "05");
         },
         {"Upozornění|A|IC|IČ 1234567890 nemá tvar IČO (nejvýše osm číslic).",
          "Chyba|A|Rok|Rok zpracování \"05\" není čtyřmístný rok."}},
    };
    for (const Case &c : cases) {
        // Each case starts from a new copy, so the faults do not add up from one case to the next.
        Tables t = cleanDatabase();
        c.fault(t);
        const CheckResult result = check(t);
        // EXPECT lets the remaining cases run after one has failed, and the name tells which one
        // it was.
        EXPECT_EQ(brief(result), c.expected) << c.name;
    }
}

} // namespace

TEST_F(DataCheck, OneFaultOfEachKindTogetherInTheOrderOfTheSheets)
{
    // The faults are made in the order of their kinds, the findings come back in the order of the
    // sheets. Eight faults give nine findings, because the record on sheet D moved to an unknown
    // establishment also loses its device 101, which is looked for in that establishment.
    Tables t = cleanDatabase();
    set(t, 5, 0, "IdfProv", "999999991");    // 1. an establishment sheet A does not have
    set(t, 4, 0, "CisZarX2", "007");         // 2. a device sheet B does not have
    set(t, 3, 0, "Vyd2", "003");             // 3. a stack sheet F does not have
    // Index 7 is table 8, while the calls of set() around it take the number of the table.
    t[7].append(t[7].first());               // 4. one measurement number twice
    set(t, 7, 0, "Mnozstvi1", ".");          // 5. an amount that is no number
    set(t, 4, 0, "Spotreba", "390");         // 6. an annual consumption against the months
    set(t, 7, 1, "KodZL1", "9999");          // 7. a pollutant missing from Cis-V1
    set(t, 7, 1, "MJ1", "2");
    set(t, 7, 1, "Mnozstvi1", "1.5");
    set(t, 2, 0, "EMail", "");               // 8. an establishment without its e-mail
    const CheckResult result = check(t);
    EXPECT_EQ(texts(result),
              QStringList({
                  "Upozornění|A|12345 678 1||EMail|22. E-mail|Není uvedena e-mailová adresa provozovny.",
                  "Chyba|B1|12345 678 1|Uk. 32 001, Uk. 31 001, Uk. 29 001|Vyd2|45. Zaústění do výduchu (komína) č. 2.|"
                  "Výduch 003 není na listu F v provozovně 12345 678 1.",
                  "Chyba|C1|12345 678 1|Uk.32 001, Palivo 103|CisZarX2|29. Čísla spalovacích zařízení (kotlů) 2.|"
                  "Zařízení 007 není na listu B v provozovně 12345 678 1.",
                  "Chyba|C1|12345 678 1|Uk.32 001, Palivo 103|Spotreba|55. Spotřeba roční (t, tis m3)|Roční údaj 390 "
                  "nesouhlasí s měsíčními údaji, výpočet ročních údajů dává 400.",
                  "Chyba|D|99999 999 1|Uk. 32 101|IdfProv|8. Ident. provozovny (ČKÚ_IČP_R)|Provozovna 99999 999 1 není na "
                  "listu A (provozovny).",
                  "Chyba|D|99999 999 1|Uk. 32 101|CisZarX1|29. Čísla technologických zařízení 1.|Zařízení 101 není na "
                  "listu B v provozovně 99999 999 1.",
                  "Chyba|F|12345 678 1|Uk. 32 001, Čís. výd. 001|Mnozstvi1|82. Množství, látka A|Hodnota \".\" není číslo.",
                  "Chyba|F|12345 678 1|Uk. 32 101, Čís. výd. 101|KodZL1|71. Kód znečišťující látky, látka A|Kód 9999 není "
                  "v číselníku znečišťujících látek Cis-V1.",
                  "Chyba|G|12345 678 1|Uk. 32 001, Č.měř. 1|EvCMer|44. Evidenční číslo jednorázového měření|Měření číslo 1 "
                  "je v provozovně uvedeno vícekrát.",
              }));
    // One error on B1, two each on C1, D and F, and one on G make 8. The missing e-mail is a
    // warning and is counted apart.
    EXPECT_EQ(result.errors, 8);
    EXPECT_EQ(result.warnings, 1);
    // The listing: Windows-1250 when written, one line a finding between the rules, the counts.
    const QStringList listing = FindingsListing(result, kIC, QDateTime(QDate(2006, 3, 1), QTime(9, 5)));
    // Four lines come before the nine findings and two after them. ASSERT stops the test here if
    // the size is wrong, because the lines below read the list at fixed positions.
    ASSERT_EQ(listing.size(), 4 + 9 + 2);
    // Day, month and hour are written without a leading zero, the minutes with two digits.
    EXPECT_EQ(listing.at(0), QStringLiteral("Kontrola údajů, IČ 0012345679, 1.3.2006 9:05"));
    // The rule has to be exactly as long as the line above it, whatever the widths of the columns.
    EXPECT_EQ(listing.at(3), QString(listing.at(2).size(), u'='));
    // The first finding follows the rule directly. Its sheet is padded to four characters, which
    // keeps the columns aligned for A as well as for B1.
    EXPECT_TRUE(listing.at(4).startsWith(QStringLiteral("Upozornění | A    | 12345 678 1 |"))) << listing.at(4).toStdString();
    EXPECT_EQ(listing.last(), QStringLiteral("Nalezeno: 8 chyb a 1 upozornění."));
}

namespace {

// Differs from kIC only in the last digit, 8 in place of the 9 that the check digit rule gives.
const QString kSampleIC = QStringLiteral("0012345678");

// The sample database in a fresh program directory, checked.
CheckResult checkSample()
{
    // The steps are those of check(), but the eight files are copied from the examples and not
    // written from tables in memory.
    TestDir dir;
    dir.installCodeLists();
    // The directory has to exist before the loop, since QFile::copy() does not create it.
    EXPECT_TRUE(store::paths::ensureDir(store::paths::inProgramDir(QStringLiteral("Data"))));
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("%1-%2.dbf").arg(kSampleIC).arg(n);
        // VELT_PROGRAM_DIR has to be a string literal, because it is joined to "/examples/" at
        // compile time. QFile::copy() returns false when the target exists, so the copy relies on
        // the directory being new.
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELT_PROGRAM_DIR "/examples/") + name,
                                store::paths::inProgramDir(QStringLiteral("Data/") + name)));
    }
    store::Database db;
    store::CodeLists lists;
    lists.assignFileNames();
    db.setCurrentIC(kSampleIC);
    EXPECT_TRUE(db.OpenDatabase().isEmpty());
    // The failure text is not looked at here. A run that failed would still not pass, because the
    // test expects one finding and a failed check returns none.
    return CheckData(db, lists);
}

} // namespace

// The one finding is a warning, and its establishment and record are empty because the operator
// number belongs to the whole database and not to one establishment.
TEST_F(DataCheck, TheSampleDatabaseHasNoError)
{
    // Its invented operator number is no IČO; everything else is in order.
    EXPECT_EQ(texts(checkSample()),
              QStringList({"Upozornění|A|||IC|1. Identifikační číslo organizace|IČ 0012345678 nemá správnou kontrolní "
                           "číslici, podle pravidla IČO by poslední číslice byla 9."}));
}

TEST_F(DataCheck, ACodeListThatCannotBeOpenedIsSaidAndNothingIsFound)
{
    TestDir dir;
    dir.installCodeLists();
    // ASSERT, because with the list still in place the rest of the test would show nothing about a
    // missing one.
    ASSERT_TRUE(QFile::remove(store::paths::resolve(store::paths::inProgramDir(QStringLiteral("Ciselniky/Cis-V2.DBF")))));
    store::Database db;
    store::CodeLists lists;
    lists.assignFileNames();
    db.setCurrentIC(kIC);
    // This test writes no sheet files, so it does not depend on what OpenDatabase() returns.
    db.OpenDatabase();
    const CheckResult result = CheckData(db, lists);
    // The failure text is what tells this result from that of a database in order, as the findings
    // are empty in both. A caller has to look at it first.
    EXPECT_FALSE(result.failure.isEmpty());
    EXPECT_TRUE(result.findings.isEmpty());
    // Cis-V1 is still in the directory and can be opened, so it is the list that could be left
    // open when the check gives up over Cis-V2.
    EXPECT_FALSE(lists.table("TFormVyduchEmise", "DbfCisV1")->isOpen()) << "what was opened is closed again";
}
