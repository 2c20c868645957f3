/*
 * Holds the layouts of the eight sheet tables as constant pairs of name and width, and turns them
 * into the FieldDefs that the table code works with. sheetFields converts all eight on its first
 * call and from then on hands out references to the same lists. headerLength and recordLength are
 * computed from these lists too, so an entry that is added, removed or widened changes the fields
 * and both lengths together. The order of the entries is the order of the fields in the file and
 * decides where each value lies in a record, so entries must not be rearranged for looks.
 */
#include "Schemas.h"

#include <array>

namespace store::schemas {

namespace {

// One field of a table, kept as plain constant data. Type and decimals are left out because toDefs
// gives the same ones to every field. A field's place follows from the widths before it: OKEC in
// table -1 starts at byte 1 + 10 + 63 = 74 of the record, counted from 0 with the deletion flag at
// byte 0.
struct FieldSpec
{
    // Plain ASCII, and at most 10 characters, which is all that a DBF field descriptor has room
    // for; names such as Spotreba01 and ZpStanov15 use them all.
    const char *name;
    // The bytes the field takes in every record, however short its value is, since DBF records
    // have a fixed length.
    int width;
};

// Table -1: sheet A, operator; 11 fields.
const FieldSpec kTable1[] = {
    {"IC", 10}, {"Nazev", 63}, {"OKEC", 6}, {"Ulice", 34}, {"CO", 4}, {"CP", 4},
    {"Obec", 36}, {"PSC", 5}, {"EMail", 50}, {"Verze", 10}, {"Rok", 4},
};

// Table -2: sheet A, establishments; 25 fields.
const FieldSpec kTable2[] = {
    {"IC", 10}, {"IDF", 9}, {"Nazev", 63}, {"Ulice", 34}, {"CO", 4}, {"CP", 4},
    {"Obec", 36}, {"PSC", 5}, {"CKO", 4}, {"NUTS", 6}, {"ZUJ", 5}, {"UTJ", 5},
    {"SklPar4", 1}, {"Skladba1", 1}, {"Skladba2", 1}, {"Skladba3", 1}, {"Skladba4", 1}, {"Skladba5", 1},
    {"ZvlVelZdr", 3}, {"TelFax", 33}, {"Stav", 1}, {"EMail", 48}, {"Datum", 10}, {"Jmeno", 30},
    {"OchranaDat", 1},
};

// Table -3: sheet B1/B2, devices; 44 fields.
const FieldSpec kTable3[] = {
    {"IC", 10}, {"IdfProv", 9}, {"CisZar29", 3}, {"CisZar30", 3}, {"CisZar32", 3}, {"CisZar31", 3},
    {"KatKatal", 8}, {"TypZar", 1}, {"KatCOR", 5}, {"TechSpec", 3}, {"TypOzn", 30}, {"DatKolSP", 10},
    {"ProvOdR", 4}, {"StavPrZar", 1}, {"OdMes", 2}, {"DoMes", 2}, {"VyrRytDen", 1}, {"VyrRytTyd", 1},
    {"VyrRytRok", 1}, {"ProvHod", 4}, {"TypUniku", 1}, {"Filtr1", 3}, {"Filtr2", 3}, {"Filtr3", 3},
    {"Mer1", 2}, {"Mer2", 2}, {"Mer3", 2}, {"Mer4", 2}, {"Mer5", 2}, {"Mer6", 2},
    {"Vyd1", 3}, {"Vyd2", 3}, {"Vyd3", 3}, {"ZarVSer", 1}, {"KodMJ1", 2}, {"KapZar1", 7},
    {"KodMJ2", 2}, {"KapZar2", 7}, {"KodMJ3", 2}, {"KapZar3", 7}, {"Vyuziti", 3}, {"VyrTep", 8},
    {"PSELCP", 1}, {"ucinnost", 4},
};

// Table -4: sheet C1/C2, fuels; 135 fields.
const FieldSpec kTable4[] = {
    {"IC", 10}, {"IdfProv", 9}, {"CisZarX1", 3}, {"CisZarX2", 3}, {"CisZarX3", 3}, {"CisZarX4", 3},
    {"CisZarX5", 3}, {"CisZarX6", 3}, {"CisZarX7", 3}, {"CisZarX8", 3}, {"CisZarX9", 3}, {"CisZarX10", 3},
    {"CisZarX11", 3}, {"CisZarX12", 3}, {"CisZar32", 3}, {"CisKot", 3}, {"DruhPal", 3}, {"MJ", 1},
    {"Spotreba01", 7}, {"Vyhrev01", 5}, {"Voda01", 4}, {"Popel01", 4}, {"Sira01", 5}, {"ProvHod01", 3},
    {"Spotreba02", 7}, {"Vyhrev02", 5}, {"Voda02", 4}, {"Popel02", 4}, {"Sira02", 5}, {"ProvHod02", 3},
    {"Spotreba03", 7}, {"Vyhrev03", 5}, {"Voda03", 4}, {"Popel03", 4}, {"Sira03", 5}, {"ProvHod03", 3},
    {"Spotreba04", 7}, {"Vyhrev04", 5}, {"Voda04", 4}, {"Popel04", 4}, {"Sira04", 5}, {"ProvHod04", 3},
    {"Spotreba05", 7}, {"Vyhrev05", 5}, {"Voda05", 4}, {"Popel05", 4}, {"Sira05", 5}, {"ProvHod05", 3},
    {"Spotreba06", 7}, {"Vyhrev06", 5}, {"Voda06", 4}, {"Popel06", 4}, {"Sira06", 5}, {"ProvHod06", 3},
    {"Spotreba07", 7}, {"Vyhrev07", 5}, {"Voda07", 4}, {"Popel07", 4}, {"Sira07", 5}, {"ProvHod07", 3},
    {"Spotreba08", 7}, {"Vyhrev08", 5}, {"Voda08", 4}, {"Popel08", 4}, {"Sira08", 5}, {"ProvHod08", 3},
    {"Spotreba09", 7}, {"Vyhrev09", 5}, {"Voda09", 4}, {"Popel09", 4}, {"Sira09", 5}, {"ProvHod09", 3},
    {"Spotreba10", 7}, {"Vyhrev10", 5}, {"Voda10", 4}, {"Popel10", 4}, {"Sira10", 5}, {"ProvHod10", 3},
    {"Spotreba11", 7}, {"Vyhrev11", 5}, {"Voda11", 4}, {"Popel11", 4}, {"Sira11", 5}, {"ProvHod11", 3},
    {"Spotreba12", 7}, {"Vyhrev12", 5}, {"Voda12", 4}, {"Popel12", 4}, {"Sira12", 5}, {"ProvHod12", 3},
    {"Spotreba", 8}, {"Vyhrev", 5}, {"Voda", 4}, {"Popel", 4}, {"Sira", 5}, {"PopelS", 4},
    {"SiraS", 5}, {"ProvHod", 4}, {"PopelS01", 4}, {"SiraS01", 5}, {"PopelS02", 4}, {"SiraS02", 5},
    {"PopelS03", 4}, {"SiraS03", 5}, {"PopelS04", 4}, {"SiraS04", 5}, {"PopelS05", 4}, {"SiraS05", 5},
    {"PopelS06", 4}, {"SiraS06", 5}, {"PopelS07", 4}, {"SiraS07", 5}, {"PopelS08", 4}, {"SiraS08", 5},
    {"PopelS09", 4}, {"SiraS09", 5}, {"PopelS10", 4}, {"SiraS10", 5}, {"PopelS11", 4}, {"SiraS11", 5},
    {"PopelS12", 4}, {"SiraS12", 5}, {"TypZar", 1}, {"CisZ29_1", 3}, {"CisZ29_2", 3}, {"CisZ29_3", 3},
    {"CisZ29_4", 3}, {"CisZ29_5", 3}, {"CisZ29_6", 3}, {"CisZ29_7", 3}, {"CisZ29_8", 3}, {"CisZ29_9", 3},
    {"CisZ29_10", 3}, {"CisZ29_11", 3}, {"CisZ29_12", 3},
};

// Table -5: sheet D, raw materials, products and heat; 46 fields.
const FieldSpec kTable5[] = {
    {"IC", 10}, {"IdfProv", 9}, {"CisZarX1", 3}, {"CisZarX2", 3}, {"CisZarX3", 3}, {"CisZarX4", 3},
    {"CisZarX5", 3}, {"CisZarX6", 3}, {"CisZarX7", 3}, {"CisZarX8", 3}, {"CisZarX9", 3}, {"CisZarX10", 3},
    {"CisZarX11", 3}, {"CisZarX12", 3}, {"CisZar32", 3}, {"KodSur1", 3}, {"NazevSur1", 12}, {"MJSur1", 2},
    {"SpotrSur1", 7}, {"KodSur2", 3}, {"NazevSur2", 12}, {"MJSur2", 2}, {"SpotrSur2", 7}, {"KodSur3", 3},
    {"NazevSur3", 12}, {"MJSur3", 2}, {"SpotrSur3", 7}, {"KodVyr", 3}, {"NazevVyr", 15}, {"MJVyr", 2},
    {"MnozVyr", 8}, {"MJTep", 2}, {"MnozTep", 8}, {"TypZar", 1}, {"CisZ29_1", 3}, {"CisZ29_2", 3},
    {"CisZ29_3", 3}, {"CisZ29_4", 3}, {"CisZ29_5", 3}, {"CisZ29_6", 3}, {"CisZ29_7", 3}, {"CisZ29_8", 3},
    {"CisZ29_9", 3}, {"CisZ29_10", 3}, {"CisZ29_11", 3}, {"CisZ29_12", 3},
};

// Table -6: sheet E, separators; 18 fields.
const FieldSpec kTable6[] = {
    {"IC", 10}, {"IdfProv", 9}, {"CisZar29", 3}, {"CisZar31", 3}, {"CisOdl", 3}, {"TypOdl", 2},
    {"Stupen", 1}, {"PocParOdl", 2}, {"VyrTypVel", 20}, {"RokDoProv", 4}, {"KodHlLat", 4}, {"UcPrHLat", 4},
    {"Kod1Lat", 4}, {"UcProv1Lat", 4}, {"Kod2Lat", 4}, {"UcProv2Lat", 4}, {"MJObjPrut", 1}, {"ObjPrut", 6},
};

// Table -7: sheet F, stacks and emissions; 71 fields.
const FieldSpec kTable7[] = {
    {"IC", 10}, {"IdfProv", 9}, {"CisZar29", 3}, {"CisZar32", 3}, {"CisVyd", 3}, {"Vyska", 3},
    {"MJSv", 1}, {"Svetlost", 6}, {"Material", 1}, {"Teplota", 3}, {"Rychlost", 3}, {"KodZL1", 4},
    {"MJ1", 1}, {"Mnozstvi1", 7}, {"ZpStanov1", 1}, {"KodZL2", 4}, {"MJ2", 1}, {"Mnozstvi2", 7},
    {"ZpStanov2", 1}, {"KodZL3", 4}, {"MJ3", 1}, {"Mnozstvi3", 7}, {"ZpStanov3", 1}, {"KodZL4", 4},
    {"MJ4", 1}, {"Mnozstvi4", 7}, {"ZpStanov4", 1}, {"KodZL5", 4}, {"MJ5", 1}, {"Mnozstvi5", 7},
    {"ZpStanov5", 1}, {"KodZL6", 4}, {"MJ6", 1}, {"Mnozstvi6", 7}, {"ZpStanov6", 1}, {"KodZL7", 4},
    {"MJ7", 1}, {"Mnozstvi7", 7}, {"ZpStanov7", 1}, {"KodZL8", 4}, {"MJ8", 1}, {"Mnozstvi8", 7},
    {"ZpStanov8", 1}, {"KodZL9", 4}, {"MJ9", 1}, {"Mnozstvi9", 7}, {"ZpStanov9", 1}, {"KodZL10", 4},
    {"MJ10", 1}, {"Mnozstvi10", 7}, {"ZpStanov10", 1}, {"KodZL11", 4}, {"MJ11", 1}, {"Mnozstvi11", 7},
    {"ZpStanov11", 1}, {"KodZL12", 4}, {"MJ12", 1}, {"Mnozstvi12", 7}, {"ZpStanov12", 1}, {"KodZL13", 4},
    {"MJ13", 1}, {"Mnozstvi13", 7}, {"ZpStanov13", 1}, {"KodZL14", 4}, {"MJ14", 1}, {"Mnozstvi14", 7},
    {"ZpStanov14", 1}, {"KodZL15", 4}, {"MJ15", 1}, {"Mnozstvi15", 7}, {"ZpStanov15", 1},
};

// Table -8: sheet G, one-off measurements; 61 fields.
const FieldSpec kTable8[] = {
    {"IC", 10}, {"IdfProv", 9}, {"CisZar29", 3}, {"CisZar32", 3}, {"EvCMer", 2}, {"DruhMer", 1},
    {"MistMer", 1}, {"KodZL1", 4}, {"EmLimJed1", 1}, {"EmLimHod1", 6}, {"KoncJed1", 1}, {"KoncHod1", 7},
    {"HmTokJed1", 1}, {"HmTokHod1", 6}, {"MerEmJed1", 2}, {"MerEmHod1", 6}, {"KodZL2", 4}, {"EmLimJed2", 1},
    {"EmLimHod2", 6}, {"KoncJed2", 1}, {"KoncHod2", 7}, {"HmTokJed2", 1}, {"HmTokHod2", 6}, {"MerEmJed2", 2},
    {"MerEmHod2", 6}, {"KodZL3", 4}, {"EmLimJed3", 1}, {"EmLimHod3", 6}, {"KoncJed3", 1}, {"KoncHod3", 7},
    {"HmTokJed3", 1}, {"HmTokHod3", 6}, {"MerEmJed3", 2}, {"MerEmHod3", 6}, {"KodZL4", 4}, {"EmLimJed4", 1},
    {"EmLimHod4", 6}, {"KoncJed4", 1}, {"KoncHod4", 7}, {"HmTokJed4", 1}, {"HmTokHod4", 6}, {"MerEmJed4", 2},
    {"MerEmHod4", 6}, {"KodZL5", 4}, {"EmLimJed5", 1}, {"EmLimHod5", 6}, {"KoncJed5", 1}, {"KoncHod5", 7},
    {"HmTokJed5", 1}, {"HmTokHod5", 6}, {"MerEmJed5", 2}, {"MerEmHod5", 6}, {"KodZL6", 4}, {"EmLimJed6", 1},
    {"EmLimHod6", 6}, {"KoncJed6", 1}, {"KoncHod6", 7}, {"HmTokJed6", 1}, {"HmTokHod6", 6}, {"MerEmJed6", 2},
    {"MerEmHod6", 6},
};
// Takes the array by reference so that N is deduced from its length; a table can gain or lose
// entries without a count to keep in step. An array passed as a pointer would lose that length.
template <std::size_t N>
FieldDefs toDefs(const FieldSpec (&specs)[N])
{
    // The list is built in the order of the specs, which the positions in the file depend on.
    FieldDefs defs;
    defs.reserve(N);
    // Every field becomes a character field (type C) with no decimals, also those that hold
    // numbers, so quantities and codes are stored as text and have to be parsed by whoever
    // calculates with them.
    for (const FieldSpec &s : specs)
        defs.append(FieldDef{QString::fromLatin1(s.name), 'C', s.width, 0});
    return defs;
}

} // namespace

// The returned reference stays good until the program ends, as the lists are static and never
// changed after they are built. Callers may keep it instead of copying.
const FieldDefs &sheetFields(int n)
{
    // Built once, on the first call, and C++ makes that initialization safe when several threads
    // arrive together. The position in this array is the table number less one, so the order of
    // the calls matters: toDefs(kTable4) must stay fourth to answer for table -4.
    static const std::array<FieldDefs, kSheetCount> tables = {
        toDefs(kTable1), toDefs(kTable2), toDefs(kTable3), toDefs(kTable4),
        toDefs(kTable5), toDefs(kTable6), toDefs(kTable7), toDefs(kTable8),
    };
    // Stops a debug build at the wrong call; Q_ASSERT normally vanishes from a release build,
    // where the bounds check of at() below still applies.
    Q_ASSERT(n >= 1 && n <= kSheetCount);
    // n = 1 gives index 0 and n = 8 gives index 7. An n of 0 wraps to a huge index and n = 9 gives
    // 8; at() throws std::out_of_range for both rather than reading past the array.
    return tables.at(std::size_t(n - 1));
}

// Follows the DBF layout: 32 bytes of file header, a descriptor of 32 bytes for each field and one
// byte that ends the descriptors. Table -1 with its 11 fields gives 32 + 352 + 1 = 385, which is
// also the offset of its first record.
int headerLength(int n)
{
    return 32 + 32 * int(sheetFields(n).size()) + 1;
}

int recordLength(int n)
{
    // Starts at 1 for the deletion flag that stands before the fields of every DBF record. The
    // widths of table -1 add up to 226, so its records are 227 bytes long.
    int length = 1;
    for (const FieldDef &f : sheetFields(n))
        length += f.width;
    return length;
}

} // namespace store::schemas
