#include "DataCheck.h"


#include "sheets/EmissionRules.h"
#include "sheets/FuelRules.h"
#include "store/Clock.h"
#include "store/CodeLists.h"
#include "store/Czech.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/DbfTable.h"
#include "store/Proc.h"
#include "store/SheetChecks.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace summary {

namespace {

using store::DbfTable;
using Level = FindingLevel;

// The device types of sheets B and C: the reports print B1 and C1 for the one, B2 and C2 for the
// other, and nothing for any other value.
const QString kCombustion = QStringLiteral("1");
const QString kTechnological = QStringLiteral("2");

constexpr int kDeviceSlots = 12;
constexpr int kPrintedCapacity = 6; // characters of a capacity that the form's box holds

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A number without the zeros before its first digit: "7", "07" and "007" are one number as the
// sheets match them; any other text stays itself.
QStringView withoutLeadingZeros(QStringView number)
{
    if (!isDigits(number))
        return number;
    qsizetype zeros = 0;
    while (zeros + 1 < number.size() && number.at(zeros) == u'0')
        ++zeros;
    return number.mid(zeros);
}

// The value of at most nine digits.
quint64 digitsValue(QStringView digits)
{
    quint64 v = 0;
    for (QChar c : digits)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

// A number within an establishment as a key of the look-ups. Both are nearly always digits and
// are then packed into 64 bits (the identifier with its length, the number without its leading
// zeros); any other text keeps its text.
struct NumberKey
{
    quint64 packed = 0;
    QString text;

    NumberKey(QStringView idf, QStringView number)
    {
        const QStringView n = withoutLeadingZeros(number);
        if (isDigits(idf) && idf.size() <= 9 && isDigits(n) && n.size() <= 9) {
            packed = quint64(idf.size()) << 60 | digitsValue(idf) << 30 | digitsValue(n);
            return;
        }
        text = idf.toString() + QChar(0x1f) + n.toString();
    }
    friend bool operator==(const NumberKey &a, const NumberKey &b) { return a.packed == b.packed && a.text == b.text; }
    friend size_t qHash(const NumberKey &k, size_t seed = 0)
    {
        return k.packed ? qHash(k.packed, seed) : qHash(k.text, seed);
    }
};
using NumberSet = QSet<NumberKey>;

// The value of a whole number field, or nothing when it is empty or no whole number.
std::optional<int> wholeNumber(const QString &text)
{
    if (!isDigits(text) || text.size() > 9)
        return std::nullopt;
    return text.toInt();
}

bool decimalBytes(QByteArrayView v)
{
    // The stored decimals as the screens write them and as their conversion reads them: a sign,
    // digits with one '.', an exponent.
    qsizetype i = 0;
    const qsizetype n = v.size();
    if (i < n && (v[i] == '+' || v[i] == '-'))
        ++i;
    bool digits = false;
    while (i < n && v[i] >= '0' && v[i] <= '9')
        ++i, digits = true;
    if (i < n && v[i] == '.') {
        ++i;
        while (i < n && v[i] >= '0' && v[i] <= '9')
            ++i, digits = true;
    }
    if (!digits)
        return false;
    if (i < n && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < n && (v[i] == '+' || v[i] == '-'))
            ++i;
        bool exponent = false;
        while (i < n && v[i] >= '0' && v[i] <= '9')
            ++i, exponent = true;
        if (!exponent)
            return false;
    }
    return i == n;
}

bool wholeBytes(QByteArrayView v)
{
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fields of the year (0) and of the months 1 ... 12 of a fuel, in the order of the annual values.
using MonthFields = std::array<std::array<int, 8>, 13>;

// What the IČO rule says of an operator number: its eight digits (leading zeros of the ten
// places aside) weighted 8 to 2 give a remainder by 11 that fixes the last digit. Empty when the
// number keeps the rule.
QString icoMessage(const QString &ic)
{
    if (ic.isEmpty())
        return QString();
    QString digits = ic;
    while (digits.size() > 8 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (!isDigits(digits) || digits.size() > 8)
        return QStringLiteral("IČ %1 nemá tvar IČO (nejvýše osm číslic).").arg(ic);
    digits = digits.rightJustified(8, u'0');
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += (digits.at(i).unicode() - '0') * (8 - i);
    const int check = (11 - sum % 11) % 10;
    if (digits.at(7).unicode() - '0' == check)
        return QString();
    return QStringLiteral("IČ %1 nemá správnou kontrolní číslici, podle pravidla IČO by poslední číslice byla %2.")
        .arg(ic)
        .arg(check);
}

// The hours of a month and of a year of the records; without a year the sheets' limits.
int hoursOf(std::optional<int> year, int month = 0)
{
    if (!year)
        return month ? sheets::fuel::kMonthHours : sheets::fuel::kYearHours;
    const QDate first(*year, month ? month : 1, 1);
    return 24 * (month ? first.daysInMonth() : first.daysInYear());
}

// The name of a code list as its file names it ("Cis-V1").
QString listName(const char *screen, const char *object)
{
    for (const store::CodeLists::Entry &e : store::CodeLists::entries()) {
        if (qstrcmp(e.screen, screen) == 0 && qstrcmp(e.object, object) == 0) {
            QString file = QString::fromLatin1(e.file);
            return file.left(file.lastIndexOf(u'.'));
        }
    }
    return QString();
}

// What a number field of a sheet holds.
enum class Number { Whole, Decimal };
struct NumberField
{
    QString field;
    Number kind;
};

// The fields of table -n that hold numbers: what the screens' digit and decimal edits take.
// The device slots are device numbers, which the references check.
QList<NumberField> numberFields(int n)
{
    QList<NumberField> f;
    const auto whole = [&](std::initializer_list<const char *> names) {
        for (const char *name : names)
            f.append({QString::fromLatin1(name), Number::Whole});
    };
    const auto decimal = [&](std::initializer_list<const char *> names) {
        for (const char *name : names)
            f.append({QString::fromLatin1(name), Number::Decimal});
    };
    const auto slotted = [&](const char *pattern, int count, Number kind) {
        for (int i = 1; i <= count; ++i)
            f.append({QString::fromLatin1(pattern).arg(i), kind});
    };
    switch (n) {
    case 1:
        whole({"OKEC", "PSC"});
        break;
    case 2:
        whole({"PSC", "ZUJ", "UTJ"});
        break;
    case 3:
        whole({"CisZar29", "CisZar30", "CisZar31", "CisZar32", "ProvOdR", "OdMes", "DoMes", "ProvHod"});
        slotted("Filtr%1", 3, Number::Whole);
        slotted("Mer%1", 6, Number::Whole);
        slotted("Vyd%1", 3, Number::Whole);
        whole({"ucinnost"});
        decimal({"KapZar1", "KapZar2", "KapZar3"});
        whole({"Vyuziti"});
        decimal({"VyrTep"});
        break;
    case 4:
        whole({"CisZar32"});
        for (int m = 0; m <= 12; ++m) {
            // The heating values of natural gas come from its list with decimals, and the annual
            // values are computed: only the hours are whole numbers.
            for (const QString &field : sheets::fuel::monthFields(m))
                f.append({field, field.startsWith(u"ProvHod") ? Number::Whole : Number::Decimal});
        }
        break;
    case 5:
        whole({"CisZar32"});
        slotted("SpotrSur%1", 3, Number::Decimal);
        decimal({"MnozVyr"});
        break;
    case 6:
        whole({"CisOdl", "Stupen", "RokDoProv"});
        decimal({"UcPrHLat", "UcProv1Lat", "UcProv2Lat", "ObjPrut"});
        break;
    case 7:
        whole({"CisZar32", "CisVyd", "Vyska"});
        decimal({"Svetlost"});
        whole({"Teplota", "Rychlost"});
        slotted("Mnozstvi%1", sheets::emission::kStackSlots, Number::Decimal);
        break;
    case 8:
        whole({"CisZar32"});
        for (int i = 1; i <= sheets::emission::kMeasurementSlots; ++i)
            for (const char *p : {"EmLimHod%1", "KoncHod%1", "HmTokHod%1", "MerEmHod%1"})
                f.append({QString::fromLatin1(p).arg(i), Number::Decimal});
        break;
    }
    return f;
}

struct NumberColumn
{
    int index;
    NumberField number;
};

// The captions of the fields as the sheets show them, without their dots; a slot's caption says
// which slot. Keys are the field names in lower case.
QHash<QString, QString> makeCaptions(int n)
{
    QHash<QString, QString> c;
    const auto put = [&](const QString &field, const QString &caption) { c.insert(field.toLower(), caption); };
    const QString idf = QStringLiteral("8. Ident. provozovny (ČKÚ_IČP_R)");
    const QString source = QStringLiteral("32. Pořadové číslo zdroje znečišťování ovzduší");
    const QString type = QStringLiteral("Druh zařízení (spalovací, technologické)");
    const auto numbered = [&](const QString &pattern, int count, const QString &caption) {
        for (int i = 1; i <= count; ++i)
            put(pattern.arg(i), QStringLiteral("%1 %2.").arg(caption).arg(i));
    };
    switch (n) {
    case 1:
        put(QStringLiteral("IC"), QStringLiteral("1. Identifikační číslo organizace"));
        put(QStringLiteral("OKEC"), QStringLiteral("3. OKEČ (odvětvová klasif.ekonom.činností)"));
        put(QStringLiteral("PSC"), QStringLiteral("7. PSČ"));
        put(QStringLiteral("Rok"), QStringLiteral("Rok zpracování"));
        break;
    case 2:
        put(QStringLiteral("IDF"), idf);
        put(QStringLiteral("PSC"), QStringLiteral("13. PSČ"));
        put(QStringLiteral("ZUJ"), QStringLiteral("15. ZÚJ (kód obce)"));
        put(QStringLiteral("UTJ"), QStringLiteral("16. ÚTJ (kód katastru)"));
        put(QStringLiteral("EMail"), QStringLiteral("22. E-mail"));
        break;
    case 3:
        put(QStringLiteral("IdfProv"), idf);
        put(QStringLiteral("TypZar"), type);
        put(QStringLiteral("CisZar30"), QStringLiteral("30. Číslo technologického úseku"));
        put(QStringLiteral("CisZar31"), QStringLiteral("31. Číslo provozního celku"));
        put(QStringLiteral("CisZar32"), source);
        put(QStringLiteral("ProvOdR"), QStringLiteral("38. Provoz od roku"));
        put(QStringLiteral("OdMes"), QStringLiteral("39. Od měsíce"));
        put(QStringLiteral("DoMes"), QStringLiteral("39. Do měsíce"));
        put(QStringLiteral("ProvHod"), QStringLiteral("41. Provozní hodiny za rok"));
        numbered(QStringLiteral("Filtr%1"), 3, QStringLiteral("43. Čísla připojených odlučovacích zařízení"));
        numbered(QStringLiteral("Mer%1"), 6, QStringLiteral("44. Evidenční čísla jednorázových měření"));
        numbered(QStringLiteral("Vyd%1"), 3, QStringLiteral("45. Zaústění do výduchu (komína) č."));
        put(QStringLiteral("ucinnost"), QStringLiteral("49. Účinnost v %"));
        put(QStringLiteral("KapZar3"), QStringLiteral("48. Kapacita zařízení (3.)"));
        put(QStringLiteral("Vyuziti"), QStringLiteral("50. Průměrné využití v %"));
        put(QStringLiteral("VyrTep"), QStringLiteral("51. Výroba tepla (GJ/rok)"));
        break;
    case 4: {
        put(QStringLiteral("IdfProv"), idf);
        put(QStringLiteral("TypZar"), type);
        put(QStringLiteral("CisZar32"), source);
        const char *const monthly[8] = {"55. Spotřeba v měsíci", "56. Výhřevnost (kJ/kg, kJ/m3)",
                                        "57. Obsah vody v původním palivu Wr (%)", "Obsah popele v původním palivu Ap (%)",
                                        "58. Obsah popele v sušině Ad (%)", "Obsah síry v původním palivu Sp (%)",
                                        "59. Obsah síry v sušině Sd (%)", "60. Provozní hodiny v měsíci"};
        const char *const annual[8] = {"55. Spotřeba roční (t, tis m3)", "56. Výhřevnost (kJ/kg, kJ/m3), roční",
                                       "57. Obsah vody v původním palivu Wr (%), roční",
                                       "Obsah popele v původním palivu Ap (%), roční",
                                       "58. Obsah popele v sušině Ad (%), roční",
                                       "Obsah síry v původním palivu Sp (%), roční", "59. Obsah síry v sušině Sd (%), roční",
                                       "60. Provozní hodiny roční"};
        for (int m = 0; m <= 12; ++m) {
            const QStringList fields = sheets::fuel::monthFields(m);
            for (int i = 0; i < 8; ++i)
                put(fields.at(i), m == 0 ? QString::fromUtf8(annual[i])
                                         : QString::fromUtf8(monthly[i]) + QStringLiteral(", ")
                                               + sheets::fuel::monthName(m));
        }
        break;
    }
    case 5:
        put(QStringLiteral("IdfProv"), idf);
        put(QStringLiteral("CisZar32"), source);
        numbered(QStringLiteral("CisZarX%1"), kDeviceSlots, QStringLiteral("29. Čísla technologických zařízení"));
        for (int i = 1; i <= 3; ++i)
            put(QStringLiteral("SpotrSur%1").arg(i), QStringLiteral("63. Množství za rok, surovina %1").arg(i));
        put(QStringLiteral("MnozVyr"), QStringLiteral("66. Množství výrobků za rok"));
        break;
    case 6:
        put(QStringLiteral("IdfProv"), idf);
        put(QStringLiteral("CisOdl"), QStringLiteral("43. Číslo odlučovače"));
        put(QStringLiteral("Stupen"), QStringLiteral("68. Odlučovací stupeň"));
        put(QStringLiteral("RokDoProv"), QStringLiteral("70. Rok uvedení do provozu"));
        put(QStringLiteral("KodHlLat"), QStringLiteral("71. Kód hlavní odlučované látky"));
        put(QStringLiteral("UcPrHLat"), QStringLiteral("72. Provozní odlučivost v %, hlavní látka"));
        for (int i = 1; i <= 2; ++i) {
            put(QStringLiteral("Kod%1Lat").arg(i), QStringLiteral("71. Kód vedlejší odlučované látky, %1. vedlejší").arg(i));
            put(QStringLiteral("UcProv%1Lat").arg(i), QStringLiteral("72. Provozní odlučivost v %, %1. vedlejší látka").arg(i));
        }
        put(QStringLiteral("ObjPrut"), QStringLiteral("74. Objemový průtok"));
        break;
    case 7:
        put(QStringLiteral("IdfProv"), idf);
        put(QStringLiteral("CisZar32"), source);
        put(QStringLiteral("CisVyd"), QStringLiteral("45. Číslo výduchu (komínu)"));
        put(QStringLiteral("Vyska"), QStringLiteral("75. Výška komínu v m nad úrovní terénu"));
        put(QStringLiteral("Svetlost"), QStringLiteral("77. Plocha průřezu ústí komínu"));
        put(QStringLiteral("Teplota"), QStringLiteral("79. Teplota v místě měření °C"));
        put(QStringLiteral("Rychlost"), QStringLiteral("80. Rychlost vzdušniny v ústí komínu (m/s)"));
        for (int i = 1; i <= sheets::emission::kStackSlots; ++i) {
            const QString slot = QStringLiteral(", látka ") + sheets::emission::slotLetter(i);
            put(QStringLiteral("KodZL%1").arg(i), QStringLiteral("71. Kód znečišťující látky") + slot);
            put(QStringLiteral("MJ%1").arg(i), QStringLiteral("81. Měrná jednotka množství emisí") + slot);
            put(QStringLiteral("Mnozstvi%1").arg(i), QStringLiteral("82. Množství") + slot);
        }
        break;
    case 8:
        put(QStringLiteral("IdfProv"), idf);
        put(QStringLiteral("CisZar32"), source);
        put(QStringLiteral("EvCMer"), QStringLiteral("44. Evidenční číslo jednorázového měření"));
        for (int i = 1; i <= sheets::emission::kMeasurementSlots; ++i) {
            const QString slot = QStringLiteral(", látka %1").arg(i);
            put(QStringLiteral("KodZL%1").arg(i), QStringLiteral("71. Kód ZL") + slot);
            put(QStringLiteral("EmLimHod%1").arg(i), QStringLiteral("87. Hodnota emisního limitu") + slot);
            put(QStringLiteral("KoncHod%1").arg(i), QStringLiteral("89. Hodnota naměřené koncentrace") + slot);
            put(QStringLiteral("HmTokHod%1").arg(i), QStringLiteral("91. Hodnota hmotnostního toku") + slot);
            put(QStringLiteral("MerEmHod%1").arg(i), QStringLiteral("93. Hodnota měrné výrobní emise") + slot);
        }
        break;
    }
    return c;
}

// The captions that change with the device type on sheets B and C.
QString typedCaption(int n, const QString &field, const QString &typZar)
{
    const bool combustion = typZar == kCombustion;
    if (n == 3) {
        if (field.compare(u"CisZar29", Qt::CaseInsensitive) == 0)
            return combustion ? QStringLiteral("29. Číslo zařízení") : QStringLiteral("29. Číslo technologického zařízení");
        if (field.compare(u"KapZar1", Qt::CaseInsensitive) == 0)
            return combustion ? QStringLiteral("48. Výkon") : QStringLiteral("48. Kapacita zařízení (1.)");
        if (field.compare(u"KapZar2", Qt::CaseInsensitive) == 0)
            return combustion ? QStringLiteral("48. Příkon") : QStringLiteral("48. Kapacita zařízení (2.)");
    }
    if (n == 4 && field.startsWith(u"CisZarX", Qt::CaseInsensitive)) {
        const QString frame = combustion ? QStringLiteral("29. Čísla spalovacích zařízení (kotlů)")
                                         : QStringLiteral("29. Čísla technologických zařízení");
        return QStringLiteral("%1 %2.").arg(frame, field.mid(7));
    }
    return QString();
}

QString caption(int n, const QString &field, const QString &typZar)
{
    static const std::array<QHash<QString, QString>, 8> captions = [] {
        std::array<QHash<QString, QString>, 8> all;
        for (int t = 1; t <= 8; ++t)
            all[std::size_t(t - 1)] = makeCaptions(t);
        return all;
    }();
    const QString typed = typedCaption(n, field, typZar);
    if (!typed.isEmpty())
        return typed;
    return captions.at(std::size_t(n - 1)).value(field.toLower(), field);
}

// The columns of the sheets' lists "Seznam :" after the establishment: the record's key numbers.
QList<QPair<QString, QString>> keyColumns(int n)
{
    switch (n) {
    case 3:
        return {{QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")},
                {QStringLiteral("CisZar31"), QStringLiteral("Uk. 31")},
                {QStringLiteral("CisZar30"), QStringLiteral("Uk. 30")},
                {QStringLiteral("CisZar29"), QStringLiteral("Uk. 29")}};
    case 4:
        return {{QStringLiteral("CisZar32"), QStringLiteral("Uk.32")}, {QStringLiteral("DruhPal"), QStringLiteral("Palivo")}};
    case 5:
        return {{QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")}};
    case 6:
        return {{QStringLiteral("CisOdl"), QStringLiteral("Čís. odl.")}};
    case 7:
        return {{QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")}, {QStringLiteral("CisVyd"), QStringLiteral("Čís. výd.")}};
    case 8:
        return {{QStringLiteral("CisZar32"), QStringLiteral("Uk. 32")}, {QStringLiteral("EvCMer"), QStringLiteral("Č.měř.")}};
    }
    return {};
}

// A sheet table read by rows: values by field index, and the raw bytes of a field for the
// checks that read many fields and look at few.
class Sheet
{
public:
    explicit Sheet(const DbfTable &table)
        : m_table(table)
        , m_rows(table.isOpen() ? table.recordCount() : 0)
    {
        for (int i = 0; i < table.fieldCount(); ++i) {
            m_offsets.append(table.fieldOffset(i));
            m_widths.append(table.fieldWidth(i));
        }
    }
    int rows() const { return m_rows; }
    int field(QStringView name) const { return m_table.fieldIndex(name); }
    QString value(int row, int field) const { return field >= 0 ? m_table.valueAt(row, field) : QString(); }
    QString value(int row, QStringView name) const { return value(row, field(name)); }
    // The bytes of a live record, for reading many of its fields.
    QByteArrayView record(int row) const { return m_table.rowBytes(row); }
    // A field's bytes in the record without the blanks (and control bytes) at their ends, as
    // every value is read.
    QByteArrayView bytes(QByteArrayView record, int field) const
    {
        if (field < 0 || field >= m_offsets.size() || record.isEmpty())
            return QByteArrayView();
        const char *p = record.data() + m_offsets.at(field);
        int begin = 0, end = m_widths.at(field);
        while (begin < end && quint8(p[begin]) <= 0x20)
            ++begin;
        while (end > begin && quint8(p[end - 1]) <= 0x20)
            --end;
        return QByteArrayView(p + begin, end - begin);
    }
    QByteArrayView bytes(int row, int field) const { return bytes(record(row), field); }
    bool isEmpty(int row, int field) const { return field < 0 || bytes(row, field).isEmpty(); }
    const DbfTable &table() const { return m_table; }

private:
    const DbfTable &m_table;
    int m_rows;
    QVector<int> m_offsets; // of each field within a record
    QVector<int> m_widths;
};

// The codes of a code list (not its group headings) as the sheet tables store them, looked up by
// a field's bytes.
class CodeSet
{
public:
    explicit CodeSet(const DbfTable &list)
    {
        const Sheet s(list);
        const int code = s.field(u"KOD");
        for (int r = 0; r < s.rows(); ++r)
            if (const QByteArrayView b = s.bytes(r, code); !b.isEmpty())
                m_codes.insert(b.toByteArray());
    }
    bool contains(QByteArrayView code) const { return m_codes.contains(QByteArray::fromRawData(code.data(), code.size())); }

private:
    QSet<QByteArray> m_codes;
};

// The place of a character in a field's bytes, or -1.
qsizetype indexIn(QByteArrayView bytes, char c)
{
    const auto at = std::find(bytes.begin(), bytes.end(), c);
    return at == bytes.end() ? -1 : at - bytes.begin();
}

// A stored decimal as the sheets read it ('.' as the decimal point); nothing when it is empty or
// no number. Plain digits with a point are read from the bytes; anything else as its text.
std::optional<double> storedNumber(QByteArrayView bytes, const Sheet &s, int row, int field)
{
    if (bytes.isEmpty())
        return std::nullopt;
    int points = 0;
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [&](char c) {
                           points += c == '.';
                           return (c >= '0' && c <= '9') || c == '.';
                       })
                       && points <= 1 && bytes.size() > points;
    if (!plain)
        return store::czech::parseStoredNumber(s.value(row, field));
    // Up to fifteen digits make an exact whole number, and its quotient by an exact power of ten
    // is the correctly rounded value of the decimal, as its conversion gives it.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (bytes.size() <= 16) {
        quint64 whole = 0;
        int digits = 0, decimals = -1;
        for (char c : bytes) {
            if (c == '.') {
                decimals = 0;
                continue;
            }
            whole = whole * 10 + quint64(c - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
        }
        if (digits <= 15)
            return double(whole) / kPowers[std::max(decimals, 0)];
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (ec != std::errc() || end != bytes.data() + bytes.size())
        return store::czech::parseStoredNumber(s.value(row, field));
    return value;
}

// A device of sheet B as the other sheets name it.
struct Device
{
    int row = -1;
    QString number;
    QString type;
    QString source;
    int from = 1; // row 39: the months of operation
    int to = 12;
};

// The references of a device to separators, stacks and measurements, resolved once sheets E, F
// and G are read.
struct DeviceReference
{
    int row;
    QString field;
    QString number;
    QString idf;
    int sheet; // 6, 7 or 8
};

// Where a sheet table keeps the fields that the checks and the findings read.
struct Layout
{
    int idf = -1;
    int type = -1;
    int source = -1;
    QList<QPair<int, QString>> keys; // the key columns of the sheet's list
    std::array<int, kDeviceSlots> slotFields {};
    QStringList slotNames;

    Layout() = default;
    Layout(const DbfTable &t, int n)
        : idf(t.fieldIndex(n == 2 ? u"IDF" : u"IdfProv"))
        , type(t.fieldIndex(u"TypZar"))
        , source(t.fieldIndex(u"CisZar32"))
    {
        for (const auto &[field, heading] : keyColumns(n))
            keys.append({t.fieldIndex(field), heading});
        for (int i = 1; i <= kDeviceSlots; ++i) {
            slotNames.append(QStringLiteral("CisZarX%1").arg(i));
            slotFields[std::size_t(i - 1)] = t.fieldIndex(slotNames.last());
        }
    }
};

// The check: one walk over each sheet table in the order of the sheets, each record checked on
// its own and what the later sheets name kept for them (the establishments, the devices, their
// sources and the numbers they name); the devices' separators, measurements and stacks are
// resolved once sheets E to G are walked. The findings are put in the order of the sheets,
// their records and fields at the end.
class Checker
{
public:
    Checker(const store::Database &db, const DbfTable &stackPollutants, const DbfTable &measuredPollutants)
        : m_db(db)
        , m_stackPollutants(stackPollutants)
        , m_measuredPollutants(measuredPollutants)
        , m_stackListName(listName("TFormVyduchEmise", "DbfCisV1"))
        , m_measuredListName(listName("TFormMereni", "DbfCisV2"))
    {
        for (int n = 1; n <= 8; ++n) {
            m_layout[std::size_t(n)] = Layout(table(n), n);
            for (const NumberField &f : numberFields(n))
                if (const int i = table(n).fieldIndex(f.field); i >= 0)
                    m_numberColumns[std::size_t(n)].append({i, f});
        }
        for (const char *field : {"KapZar1", "KapZar2", "KapZar3"})
            m_capacities.append({table(3).fieldIndex(QString::fromLatin1(field)), QString::fromLatin1(field)});
    }

    CheckResult run()
    {
        operatorSheet();
        establishments();
        devices();
        fuels();
        rawMaterials();
        separators();
        stacks();
        measurements();
        deviceReferences();

        std::stable_sort(m_found.begin(), m_found.end(), [](const Pending &a, const Pending &b) {
            return std::tie(a.finding.table, a.finding.row, a.fieldIndex)
                   < std::tie(b.finding.table, b.finding.row, b.fieldIndex);
        });
        CheckResult result;
        result.findings.reserve(m_found.size());
        for (const Pending &p : std::as_const(m_found)) {
            (p.finding.level == Level::Error ? result.errors : result.warnings)++;
            result.findings.append(p.finding);
        }
        return result;
    }

private:
    struct Pending
    {
        Finding finding;
        int fieldIndex;
    };

    const DbfTable &table(int n) const { return m_db.table(n); }

    // A finding on a field of a record, with what the sheet shows of the record.
    void add(int n, int row, const QString &field, Level level, const QString &message)
    {
        const DbfTable &s = table(n);
        Finding f;
        f.level = level;
        f.table = n;
        f.row = row;
        f.message = message;
        const Layout &layout = m_layout[std::size_t(n)];
        // The findings are many in a database that went wrong: the names are looked up once.
        auto found = m_fieldIndex[std::size_t(n)].constFind(field);
        if (found == m_fieldIndex[std::size_t(n)].cend())
            found = m_fieldIndex[std::size_t(n)].insert(field, s.fieldIndex(field));
        const int index = *found;
        f.field = index >= 0 ? s.fieldName(index) : field;
        const QString typZar = n == 3 || n == 4 ? s.valueAt(row, layout.type) : QString();
        f.sheet = sheetName(n, typZar);
        if (n >= 2)
            f.establishment = store::IdfText(s.valueAt(row, layout.idf));
        QStringList keys;
        for (const auto &[keyField, heading] : layout.keys) {
            const QString v = s.valueAt(row, keyField);
            if (!v.isEmpty())
                keys.append(heading + u' ' + v);
        }
        f.record = keys.isEmpty() && n >= 3 ? QStringLiteral("záznam %1").arg(row + 1) : keys.join(QStringLiteral(", "));
        f.caption = typedCaption(n, f.field, typZar);
        if (f.caption.isEmpty()) {
            QVector<QString> &known = m_captions[std::size_t(n)];
            if (index >= 0 && known.size() <= index)
                known.resize(s.fieldCount());
            if (index < 0)
                f.caption = caption(n, f.field, typZar);
            else if ((f.caption = known.at(index)).isEmpty())
                f.caption = known[index] = caption(n, f.field, typZar);
        }
        m_found.append({f, index});
    }
    void error(int n, int row, const QString &field, const QString &message) { add(n, row, field, Level::Error, message); }
    void warning(int n, int row, const QString &field, const QString &message)
    {
        add(n, row, field, Level::Warning, message);
    }

    static QString sheetName(int n, const QString &typZar)
    {
        static const char *const names[] = {"A", "A", "B", "C", "D", "E", "F", "G"};
        QString name = QString::fromLatin1(names[n - 1]);
        if ((n == 3 || n == 4) && (typZar == kCombustion || typZar == kTechnological))
            name += typZar;
        return name;
    }

    // Check 5: every number field of the record holds a number. The values are read as bytes
    // only; a value that is not plainly a number is decoded for the message.
    void numbers(int n, const Sheet &s, int row)
    {
        const QByteArrayView record = s.record(row);
        for (const NumberColumn &c : std::as_const(m_numberColumns[std::size_t(n)])) {
            const QByteArrayView b = s.bytes(record, c.index);
            if (b.isEmpty() || (c.number.kind == Number::Whole ? wholeBytes(b) : decimalBytes(b)))
                continue;
            const QString text = s.value(row, c.index);
            if (c.number.kind == Number::Whole)
                error(n, row, c.number.field, QStringLiteral("Hodnota \"%1\" není celé číslo.").arg(text));
            else
                error(n, row, c.number.field, QStringLiteral("Hodnota \"%1\" není číslo.").arg(text));
        }
    }

    // Check 1: the identifier of an establishment has the form the sheets require.
    bool identifierForm(int n, int row, const QString &field, const QString &idf)
    {
        QStringList messages;
        if (!idf.isEmpty() && !isDigits(idf))
            messages.append(QStringLiteral("ČKÚ_IČP_R smí obsahovat jen číslice."));
        messages += store::CheckIdf(idf);
        for (const QString &m : std::as_const(messages))
            error(n, row, field, m);
        return messages.isEmpty();
    }

    // Check 1 on sheets B to G: the record's establishment is one of sheet A.
    QString establishmentOf(int n, const Sheet &s, int row, int idfField)
    {
        const QString idf = s.value(row, idfField);
        identifierForm(n, row, QStringLiteral("IdfProv"), idf);
        if (!idf.isEmpty() && !m_establishments.contains(idf))
            error(n, row, QStringLiteral("IdfProv"),
                  QStringLiteral("Provozovna %1 není na listu A (provozovny).").arg(store::IdfText(idf)));
        return idf;
    }

    // Check 4: a number given twice in one establishment; the later records are reported.
    void uniqueNumber(QHash<NumberKey, int> &seen, int n, int row, const QString &idf, const QString &field,
                      const QString &number, const QString &message)
    {
        if (number.isEmpty())
            return;
        const NumberKey key(idf, number);
        const auto first = seen.constFind(key);
        if (first == seen.cend()) {
            seen.insert(key, row);
            return;
        }
        error(n, row, field, message.arg(number));
    }

    void operatorSheet()
    {
        const Sheet s(table(1));
        const int icField = s.field(u"IC");
        const int rokField = s.field(u"Rok");
        const int lastYear = store::Clock::today().year() - 1;
        QString lastIc, icMessage, lastRok, rokMessage;
        for (int r = 0; r < s.rows(); ++r) {
            numbers(1, s, r);
            // Check 8: the operator number is an IČO with its check digit; the records are for the
            // last calendar year. The operator's records share their texts: each is judged once.
            const QString ic = s.value(r, icField);
            if (ic != lastIc) {
                lastIc = ic;
                icMessage = icoMessage(ic);
            }
            if (!icMessage.isEmpty())
                warning(1, r, QStringLiteral("IC"), icMessage);
            const QString rok = s.value(r, rokField);
            const std::optional<int> year = rok.size() == 4 ? wholeNumber(rok) : std::nullopt;
            if (r == 0)
                m_year = year;
            if (rok != lastRok || r == 0) {
                lastRok = rok;
                rokMessage = !year ? QStringLiteral("Rok zpracování \"%1\" není čtyřmístný rok.").arg(rok)
                             : *year != lastYear
                                 ? QStringLiteral("Údaje jsou za rok %1, minulý kalendářní rok je %2.").arg(*year).arg(lastYear)
                                 : QString();
            }
            if (!rokMessage.isEmpty())
                add(1, r, QStringLiteral("Rok"), year ? Level::Warning : Level::Error, rokMessage);
        }
    }

    void establishments()
    {
        const Sheet s(table(2));
        const int idfField = s.field(u"IDF");
        const int mailField = s.field(u"EMail");
        for (int r = 0; r < s.rows(); ++r) {
            numbers(2, s, r);
            const QString idf = s.value(r, idfField);
            identifierForm(2, r, QStringLiteral("IDF"), idf);
            if (!idf.isEmpty() && m_establishments.contains(idf))
                error(2, r, QStringLiteral("IDF"),
                      QStringLiteral("Provozovna %1 je na listu A uvedena vícekrát.").arg(store::IdfText(idf)));
            m_establishments.insert(idf);
            // Check 8: an establishment without its e-mail address.
            if (s.isEmpty(r, mailField))
                warning(2, r, QStringLiteral("EMail"), QStringLiteral("Není uvedena e-mailová adresa provozovny."));
        }
    }

    void devices()
    {
        const Sheet s(table(3));
        const int idfField = s.field(u"IdfProv");
        const int typeField = s.field(u"TypZar");
        const int numberField = s.field(u"CisZar29");
        const int sourceField = s.field(u"CisZar32");
        const int fromField = s.field(u"OdMes");
        const int toField = s.field(u"DoMes");
        const int hoursField = s.field(u"ProvHod");
        QHash<NumberKey, int> seen;
        struct Reference
        {
            int index;
            QString field;
            int sheet;
        };
        QList<Reference> references;
        for (const auto &[pattern, count, sheet] : {std::tuple{"Filtr%1", 3, 6}, std::tuple{"Mer%1", 6, 8},
                                                     std::tuple{"Vyd%1", 3, 7}}) {
            for (int i = 1; i <= count; ++i) {
                const QString field = QString::fromLatin1(pattern).arg(i);
                references.append({s.field(field), field, sheet});
            }
        }
        for (int r = 0; r < s.rows(); ++r) {
            numbers(3, s, r);
            const QString idf = establishmentOf(3, s, r, idfField);
            const QString type = s.value(r, typeField);
            deviceType(3, r, type);
            Device d;
            d.row = r;
            d.number = s.value(r, numberField);
            d.type = type;
            d.source = s.value(r, sourceField);
            // Check 4: one number, one device.
            uniqueNumber(seen, 3, r, idf, QStringLiteral("CisZar29"), d.number,
                         QStringLiteral("Zařízení číslo %1 je v provozovně uvedeno vícekrát."));
            // Row 39: the months of operation, from 1 to 12 and in order.
            const QString from = s.value(r, fromField);
            const QString to = s.value(r, toField);
            const std::optional<int> fromMonth = month(r, QStringLiteral("OdMes"), from);
            const std::optional<int> toMonth = month(r, QStringLiteral("DoMes"), to);
            if (fromMonth && toMonth && *toMonth < *fromMonth)
                error(3, r, QStringLiteral("DoMes"), QStringLiteral("Měsíc OD musí být přece menší nebo roven měsíci DO..."));
            else {
                d.from = fromMonth.value_or(1);
                d.to = toMonth.value_or(12);
            }
            hoursOfYear(3, r, QStringLiteral("ProvHod"), s.value(r, hoursField));
            if (!d.number.isEmpty() && !m_devices.contains(NumberKey(idf, d.number)))
                m_devices.insert(NumberKey(idf, d.number), d);
            if (!d.source.isEmpty())
                m_sources.insert(NumberKey(idf, d.source));
            // Check 3: the separators, measurements and stacks the device is connected to.
            for (const Reference &ref : std::as_const(references)) {
                if (s.isEmpty(r, ref.index))
                    continue;
                const QString number = s.value(r, ref.index);
                m_references.append({r, ref.field, number, idf, ref.sheet});
                m_named[std::size_t(ref.sheet)].insert(NumberKey(idf, number));
            }
            capacityWidth(s, r);
        }
    }

    // A month of row 39, reported when it is not one.
    std::optional<int> month(int row, const QString &field, const QString &text)
    {
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<int> m = wholeNumber(text);
        if (m && *m >= 1 && *m <= 12)
            return m;
        if (m) // a text that is no number the number check reports
            error(3, row, field, QStringLiteral("Chybně zadaný měsíc."));
        return std::nullopt;
    }

    // Check 5: what the form's boxes of the capacity hold.
    void capacityWidth(const Sheet &s, int row)
    {
        for (const auto &[index, field] : m_capacities) {
            if (s.bytes(row, index).size() <= kPrintedCapacity)
                continue; // one byte a character in the table's code page
            const QString value = s.value(row, index);
            if (value.size() > kPrintedCapacity)
                warning(3, row, field,
                        QStringLiteral("Hodnota %1 má víc než %2 znaků včetně desetinné tečky, ve formuláři se "
                                       "vytiskne jen %3.")
                            .arg(value)
                            .arg(kPrintedCapacity)
                            .arg(value.left(kPrintedCapacity)));
        }
    }

    // A record of sheet B or C is printed on B1 or C1, B2 or C2 by its device type.
    void deviceType(int n, int row, const QString &type)
    {
        if (type == kCombustion || type == kTechnological)
            return;
        const QString sheets = n == 3 ? QStringLiteral("B1 ani B2") : QStringLiteral("C1 ani C2");
        if (type.isEmpty())
            error(n, row, QStringLiteral("TypZar"),
                  QStringLiteral("Není uveden druh zařízení, záznam se nevytiskne na listu %1.").arg(sheets));
        else
            error(n, row, QStringLiteral("TypZar"),
                  QStringLiteral("Druh zařízení \"%1\" není spalovací ani technologické, záznam se nevytiskne na listu %2.")
                      .arg(type, sheets));
    }

    // Annual hours at most the hours of the year of the records.
    void hoursOfYear(int n, int row, const QString &field, const QString &text)
    {
        const std::optional<int> hours = wholeNumber(text);
        const int limit = hoursOf(m_year);
        if (!hours || *hours <= limit)
            return;
        if (m_year)
            error(n, row, field,
                  QStringLiteral("Provozní hodiny %1 jsou víc, než má rok %2 hodin (%3).").arg(text).arg(*m_year).arg(limit));
        else
            error(n, row, field, QStringLiteral("Provozní hodiny %1 jsou víc, než má rok hodin (%2).").arg(text).arg(limit));
    }

    // Check 2 on sheets C and D: the devices of the slots are devices of sheet B in the record's
    // establishment, of the type the sheet requires, all of one source. Returns the devices found.
    QList<const Device *> deviceSlots(int n, const Sheet &s, int row, const QString &idf, const QString &requiredType)
    {
        QList<const Device *> found;
        const Layout &layout = m_layout[std::size_t(n)];
        QString recordSource = s.value(row, layout.source);
        const QString sheet = n == 5 ? QStringLiteral("D") : QStringLiteral("C") + requiredType;
        bool any = false;
        for (int i = 1; i <= kDeviceSlots; ++i) {
            const int index = layout.slotFields[std::size_t(i - 1)];
            if (s.isEmpty(row, index))
                continue;
            const QString &field = layout.slotNames.at(i - 1);
            const QString number = s.value(row, index);
            if (number == u"000")
                continue;
            any = true;
            const auto device = m_devices.constFind(NumberKey(idf, number));
            if (device == m_devices.cend()) {
                error(n, row, field,
                      QStringLiteral("Zařízení %1 není na listu B v provozovně %2.").arg(number, store::IdfText(idf)));
                continue;
            }
            if (!requiredType.isEmpty() && device->type != requiredType) {
                const QString required = requiredType == kCombustion ? QStringLiteral("spalovací")
                                                                     : QStringLiteral("technologická");
                const QString is = device->type == kCombustion       ? QStringLiteral("je spalovací")
                                   : device->type == kTechnological ? QStringLiteral("je technologické")
                                                                     : QStringLiteral("nemá uveden druh");
                error(n, row, field,
                      QStringLiteral("Zařízení %1 %2, na listu %3 smí být jen %4 zařízení.").arg(number, is, sheet, required));
            }
            if (!device->source.isEmpty()) {
                if (recordSource.isEmpty()) {
                    error(n, row, QStringLiteral("CisZar32"),
                          QStringLiteral("Není uvedeno pořadové číslo zdroje, zařízení %1 patří ke zdroji %2.")
                              .arg(number, device->source));
                    recordSource = device->source;
                } else if (withoutLeadingZeros(device->source) != withoutLeadingZeros(recordSource)) {
                    error(n, row, field,
                          QStringLiteral("Zařízení %1 patří ke zdroji %2, záznam ke zdroji %3: zařízení jednoho záznamu "
                                         "patří k jednomu zdroji.")
                              .arg(number, device->source, recordSource));
                }
            }
            found.append(&*device);
        }
        if (!any)
            error(n, row, QStringLiteral("CisZarX1"), QStringLiteral("Záznam neuvádí žádné zařízení."));
        return found;
    }

    void fuels()
    {
        const Sheet s(table(4));
        const int idfField = s.field(u"IdfProv");
        const int typeField = s.field(u"TypZar");
        // The fields of the year (0) and of the months, in the order of the annual computation.
        MonthFields fields {};
        for (int m = 0; m <= 12; ++m) {
            const QStringList names = sheets::fuel::monthFields(m);
            for (int i = 0; i < 8; ++i)
                fields[std::size_t(m)][std::size_t(i)] = s.field(names.at(i));
        }
        std::array<int, 13> consumption {};
        std::array<int, 13> hours {};
        for (int m = 0; m <= 12; ++m) {
            consumption[std::size_t(m)] = fields[std::size_t(m)][0];
            hours[std::size_t(m)] = fields[std::size_t(m)][7];
        }
        for (int r = 0; r < s.rows(); ++r) {
            numbers(4, s, r);
            const QString idf = establishmentOf(4, s, r, idfField);
            const QString type = s.value(r, typeField);
            deviceType(4, r, type);
            const QList<const Device *> devices =
                deviceSlots(4, s, r, idf, type == kCombustion || type == kTechnological ? type : QString());
            hoursOfYear(4, r, QStringLiteral("ProvHod"), s.value(r, hours[0]));
            if (type != kCombustion)
                continue; // only sheet C1 has months
            bool monthly = false;
            const QByteArrayView record = s.record(r);
            for (int m = 1; m <= 12; ++m) {
                const QByteArrayView used = s.bytes(record, hours[std::size_t(m)]);
                if (const std::optional<double> h = wholeBytes(used) ? storedNumber(used, s, r, hours[std::size_t(m)])
                                                                     : std::nullopt;
                    h && *h > hoursOf(m_year, m)) {
                    const QString month = sheets::fuel::monthName(m).toLower();
                    error(4, r, sheets::fuel::monthFields(m).at(7),
                          QStringLiteral("Provozní hodiny %1 jsou víc, než má %2 hodin (%3).")
                              .arg(used.toByteArray(), m_year ? month + u' ' + QString::number(*m_year) : month)
                              .arg(hoursOf(m_year, m)));
                }
                monthly = monthly || !s.isEmpty(r, consumption[std::size_t(m)]);
            }
            outsideOperation(s, r, devices, consumption, hours);
            if (monthly)
                annualValues(s, r, fields);
        }
    }

    // Check 6: consumption and hours only in the months in which a device of the record works.
    void outsideOperation(const Sheet &s, int row, const QList<const Device *> &devices, const std::array<int, 13> &consumption,
                          const std::array<int, 13> &hours)
    {
        if (devices.isEmpty())
            return;
        // Where the devices stand in row 39, written only when a month is out of them.
        const auto rows39 = [&] {
            QStringList months;
            for (const Device *d : devices)
                months.append(QStringLiteral("%1 od %2 do %3").arg(d->number).arg(d->from).arg(d->to));
            return QStringLiteral("(ř. 39 listu B: zařízení %1).").arg(months.join(QStringLiteral(", ")));
        };
        const QString was = devices.size() == 1 ? QStringLiteral("nebylo") : QStringLiteral("nebyla");
        for (int m = 1; m <= 12; ++m) {
            const bool working = std::any_of(devices.begin(), devices.end(), [m](const Device *d) {
                return m >= d->from && m <= d->to;
            });
            if (working)
                continue;
            const auto used = [&](int field) {
                const std::optional<double> v = storedNumber(s.bytes(row, field), s, row, field);
                return v && *v != 0;
            };
            const QStringList fields = sheets::fuel::monthFields(m);
            if (used(consumption[std::size_t(m)]))
                error(4, row, fields.at(0),
                      QStringLiteral("Spotřeba v měsíci, kdy zařízení %1 v provozu %2").arg(was, rows39()));
            if (used(hours[std::size_t(m)]))
                error(4, row, fields.at(7),
                      QStringLiteral("Provozní hodiny v měsíci, kdy zařízení %1 v provozu %2").arg(was, rows39()));
        }
    }

    // Check 6: the annual values of a fuel reported by months are those "Výpočet ročních údajů"
    // computes from them.
    void annualValues(const Sheet &s, int row, const MonthFields &fields)
    {
        sheets::fuel::MonthValues months {};
        const QByteArrayView record = s.record(row);
        for (int m = 1; m <= 12; ++m) {
            for (int i = 0; i < 8; ++i) {
                const int index = fields[std::size_t(m)][std::size_t(i)];
                const QByteArrayView bytes = s.bytes(record, index);
                if (bytes.isEmpty())
                    continue;
                const std::optional<double> v = storedNumber(bytes, s, row, index);
                if (!v)
                    return; // a month that is no number: the number check reports it
                months[std::size_t(m - 1)][std::size_t(i)] = float(*v);
            }
        }
        const sheets::fuel::AnnualValues computed = sheets::fuel::annualValuesOf(months);
        for (int i = 0; i < computed.writes.size(); ++i) {
            const auto &[field, text] = computed.writes.at(i);
            const int index = fields[0][std::size_t(i)];
            const QString expected = text.left(s.table().fieldWidth(index));
            const QString stored = s.value(row, index);
            if (stored == expected)
                continue;
            const std::optional<double> a = store::czech::parseStoredNumber(stored);
            const std::optional<double> b = store::czech::parseStoredNumber(expected);
            if (a && b && *a == *b)
                continue;
            if (stored.isEmpty())
                error(4, row, field, QStringLiteral("Roční údaj chybí, výpočet ročních údajů dává %1.").arg(expected));
            else if (a) // a text that is no number the number check reports
                error(4, row, field,
                      QStringLiteral("Roční údaj %1 nesouhlasí s měsíčními údaji, výpočet ročních údajů dává %2.")
                          .arg(stored, expected));
        }
    }

    void rawMaterials()
    {
        const Sheet s(table(5));
        const int idfField = s.field(u"IdfProv");
        for (int r = 0; r < s.rows(); ++r) {
            numbers(5, s, r);
            const QString idf = establishmentOf(5, s, r, idfField);
            deviceSlots(5, s, r, idf, kTechnological);
        }
    }

    // Check 2 on sheets F and G: the source is one of sheet B in the establishment.
    void sourceOf(int n, const Sheet &s, int row, const QString &idf)
    {
        const QString source = s.value(row, m_layout[std::size_t(n)].source);
        if (source.isEmpty())
            error(n, row, QStringLiteral("CisZar32"), QStringLiteral("Není uvedeno pořadové číslo zdroje."));
        else if (!m_sources.contains(NumberKey(idf, source)))
            error(n, row, QStringLiteral("CisZar32"),
                  QStringLiteral("Zdroj %1 nemá na listu B v provozovně %2 žádné zařízení.").arg(source, store::IdfText(idf)));
    }

    // A separator, stack or measurement that no device of sheet B names (rows 43 to 45).
    void namedByDevice(int n, int row, const QString &idf, const QString &field, const QString &number,
                       const QString &what, const QString &formRow)
    {
        if (!number.isEmpty() && !m_named[n].contains(NumberKey(idf, number)))
            warning(n, row, field, QStringLiteral("%1 %2 neuvádí žádné zařízení listu B v ř. %3.").arg(what, number, formRow));
    }

    // A pollutant code of a list of pollutants.
    void pollutantCode(int n, const Sheet &s, int row, int index, const QString &field, const CodeSet &list,
                       const QString &name)
    {
        const QByteArrayView code = s.bytes(row, index);
        if (!code.isEmpty() && !list.contains(code))
            error(n, row, field,
                  QStringLiteral("Kód %1 není v číselníku znečišťujících látek %2.").arg(s.value(row, index), name));
    }

    void separators()
    {
        const Sheet s(table(6));
        const int idfField = s.field(u"IdfProv");
        const int numberField = s.field(u"CisOdl");
        QList<QPair<QPair<int, QString>, QPair<int, QString>>> pollutants; // the code and the efficiency
        for (const auto &[code, efficiency] : {std::pair{"KodHlLat", "UcPrHLat"}, std::pair{"Kod1Lat", "UcProv1Lat"},
                                               std::pair{"Kod2Lat", "UcProv2Lat"}}) {
            const QString c = QString::fromLatin1(code), e = QString::fromLatin1(efficiency);
            pollutants.append({{s.field(c), c}, {s.field(e), e}});
        }
        QHash<NumberKey, int> seen;
        for (int r = 0; r < s.rows(); ++r) {
            numbers(6, s, r);
            const QString idf = establishmentOf(6, s, r, idfField);
            const QString number = s.value(r, numberField);
            uniqueNumber(seen, 6, r, idf, QStringLiteral("CisOdl"), number,
                         QStringLiteral("Odlučovač číslo %1 je v provozovně uveden vícekrát."));
            m_numbers[6].insert(NumberKey(idf, number));
            namedByDevice(6, r, idf, QStringLiteral("CisOdl"), number, QStringLiteral("Odlučovač"), QStringLiteral("43"));
            for (const auto &[code, efficiency] : pollutants) {
                pollutantCode(6, s, r, code.first, code.second, m_stackPollutants, m_stackListName);
                if (!s.isEmpty(r, efficiency.first)
                    && store::CheckEfficiency(s.value(r, efficiency.first)) == store::EfficiencyFault::AboveLimit)
                    error(6, r, efficiency.second, store::kEfficiencyLimitMessage);
            }
        }
    }

    void stacks()
    {
        const Sheet s(table(7));
        const int idfField = s.field(u"IdfProv");
        const int numberField = s.field(u"CisVyd");
        int slotFields[sheets::emission::kStackSlots][3];
        QStringList names[3]; // KodZL, MJ, Mnozstvi of each slot
        for (int i = 0; i < sheets::emission::kStackSlots; ++i) {
            int k = 0;
            for (const char *pattern : {"KodZL%1", "MJ%1", "Mnozstvi%1"}) {
                names[k].append(QString::fromLatin1(pattern).arg(i + 1));
                slotFields[i][k] = s.field(names[k].last());
                ++k;
            }
        }
        QHash<NumberKey, int> seen;
        for (int r = 0; r < s.rows(); ++r) {
            numbers(7, s, r);
            const QString idf = establishmentOf(7, s, r, idfField);
            sourceOf(7, s, r, idf);
            const QString number = s.value(r, numberField);
            uniqueNumber(seen, 7, r, idf, QStringLiteral("CisVyd"), number,
                         QStringLiteral("Výduch číslo %1 je v provozovně uveden vícekrát."));
            m_numbers[7].insert(NumberKey(idf, number));
            namedByDevice(7, r, idf, QStringLiteral("CisVyd"), number, QStringLiteral("Výduch"), QStringLiteral("45"));
            // Check 7: each pollutant of the stack with its amount and unit, once. The slots are read
            // as bytes; a value is decoded only for a message.
            const QByteArrayView record = s.record(r);
            QVarLengthArray<QByteArrayView, sheets::emission::kStackSlots> pollutants; // by slot from 1
            for (int i = 0; i < sheets::emission::kStackSlots; ++i) {
                const QByteArrayView code = s.bytes(record, slotFields[i][0]);
                const QByteArrayView amount = s.bytes(record, slotFields[i][2]);
                pollutants.append(QByteArrayView());
                if (code.isEmpty() && amount.isEmpty())
                    continue;
                const QString &codeField = names[0].at(i);
                if (code.isEmpty()) {
                    error(7, r, codeField,
                          QStringLiteral("Množství %1 nemá kód znečišťující látky.").arg(s.value(r, slotFields[i][2])));
                } else {
                    pollutantCode(7, s, r, slotFields[i][0], codeField, m_stackPollutants, m_stackListName);
                    const auto first = std::find(pollutants.begin(), pollutants.end() - 1, code);
                    if (first != pollutants.end() - 1)
                        error(7, r, codeField,
                              QStringLiteral("Znečišťující látka %1 je u výduchu uvedena už jako látka %2.")
                                  .arg(s.value(r, slotFields[i][0]), sheets::emission::slotLetter(int(first - pollutants.begin()) + 1)));
                    pollutants[i] = code;
                    if (amount.isEmpty())
                        error(7, r, names[2].at(i),
                              QStringLiteral("Znečišťující látka %1 nemá množství.").arg(s.value(r, slotFields[i][0])));
                    if (s.bytes(record, slotFields[i][1]).isEmpty())
                        error(7, r, names[1].at(i),
                              QStringLiteral("Znečišťující látka %1 nemá měrnou jednotku množství.")
                                  .arg(s.value(r, slotFields[i][0])));
                }
                // The sheet checks the amount only of the slot it shows. Below 1000 (three digits
                // before the point) it needs no look.
                const qsizetype point = indexIn(amount, '.');
                if ((point < 0 ? amount.size() : point) > 3 || indexIn(amount, 'e') >= 0 || indexIn(amount, 'E') >= 0) {
                    const sheets::emission::AmountCheck check = sheets::emission::checkAmount(s.value(r, slotFields[i][2]));
                    if (check.isNumber && !check.message.isEmpty())
                        warning(7, r, names[2].at(i), check.message);
                }
            }
        }
    }

    void measurements()
    {
        const Sheet s(table(8));
        const int idfField = s.field(u"IdfProv");
        const int numberField = s.field(u"EvCMer");
        QHash<NumberKey, int> seen;
        QList<QPair<int, QString>> codes;
        for (int slot = 1; slot <= sheets::emission::kMeasurementSlots; ++slot) {
            const QString field = QStringLiteral("KodZL%1").arg(slot);
            codes.append({s.field(field), field});
        }
        for (int r = 0; r < s.rows(); ++r) {
            numbers(8, s, r);
            const QString idf = establishmentOf(8, s, r, idfField);
            sourceOf(8, s, r, idf);
            const QString number = s.value(r, numberField);
            uniqueNumber(seen, 8, r, idf, QStringLiteral("EvCMer"), number,
                         QStringLiteral("Měření číslo %1 je v provozovně uvedeno vícekrát."));
            m_numbers[8].insert(NumberKey(idf, number));
            namedByDevice(8, r, idf, QStringLiteral("EvCMer"), number, QStringLiteral("Měření"), QStringLiteral("44"));
            QVarLengthArray<QString, sheets::emission::kMeasurementSlots> pollutants;
            for (int slot = 1; slot <= sheets::emission::kMeasurementSlots; ++slot) {
                const auto &[index, field] = codes.at(slot - 1);
                pollutants.append(QString());
                if (s.isEmpty(r, index))
                    continue;
                const QString code = s.value(r, index);
                pollutantCode(8, s, r, index, field, m_measuredPollutants, m_measuredListName);
                if (const qsizetype first = pollutants.indexOf(code); first >= 0)
                    error(8, r, field,
                          QStringLiteral("Znečišťující látka %1 je u měření uvedena už jako látka %2.").arg(code).arg(first + 1));
                pollutants[slot - 1] = code;
            }
        }
    }

    // Check 3: what the devices name exists on sheets E, F and G.
    void deviceReferences()
    {
        for (const DeviceReference &ref : std::as_const(m_references)) {
            if (m_numbers[ref.sheet].contains(NumberKey(ref.idf, ref.number)))
                continue;
            const QString where = store::IdfText(ref.idf);
            const QString message = ref.sheet == 6 ? QStringLiteral("Odlučovač %1 není na listu E v provozovně %2.")
                                    : ref.sheet == 7 ? QStringLiteral("Výduch %1 není na listu F v provozovně %2.")
                                                     : QStringLiteral("Měření %1 není na listu G v provozovně %2.");
            error(3, ref.row, ref.field, message.arg(ref.number, where));
        }
    }

    const store::Database &m_db;
    const CodeSet m_stackPollutants;
    const CodeSet m_measuredPollutants;
    const QString m_stackListName;
    const QString m_measuredListName;
    std::optional<int> m_year;                 // of the records (Rok), when it is a year
    QSet<QString> m_establishments;            // IDF of sheet A
    QHash<NumberKey, Device> m_devices;          // the first device of each number in an establishment
    NumberSet m_sources;                       // the sources of the devices
    QList<DeviceReference> m_references;       // rows 43 to 45 of the devices
    std::array<NumberSet, 9> m_named;          // by sheet 6, 7, 8: the numbers the devices name
    std::array<NumberSet, 9> m_numbers;        // by sheet 6, 7, 8: the numbers the sheets have
    std::array<Layout, 9> m_layout;            // by table 1 ... 8
    std::array<QList<NumberColumn>, 9> m_numberColumns; // by table: its number fields
    std::array<QHash<QString, int>, 9> m_fieldIndex; // by table: the fields of the findings
    QList<QPair<int, QString>> m_capacities;         // KapZar1 ... KapZar3 of table -3
    std::array<QVector<QString>, 9> m_captions;      // by table and field
    QList<Pending> m_found;
};

} // namespace

QString levelText(FindingLevel level)
{
    return level == FindingLevel::Error ? QStringLiteral("Chyba") : QStringLiteral("Upozornění");
}

CheckResult CheckData(const store::Database &db, store::CodeLists &lists)
{
    store::DbfTable *stackPollutants = lists.table("TFormVyduchEmise", "DbfCisV1");
    store::DbfTable *measuredPollutants = lists.table("TFormMereni", "DbfCisV2");
    CheckResult result;
    if (!stackPollutants || !measuredPollutants) {
        result.failure = QStringLiteral("Číselníky znečišťujících látek nejsou k dispozici.");
        return result;
    }
    QList<store::DbfTable *> opened;
    for (store::DbfTable *list : {stackPollutants, measuredPollutants})
        if (list && !list->isOpen() && !opened.contains(list))
            opened.append(list);
    if (!store::CodeLists::openAll(opened, &result.failure))
        return result;
    result = Checker(db, *stackPollutants, *measuredPollutants).run();
    store::CodeLists::closeAll(opened);
    return result;
}

QString countsText(const CheckResult &result)
{
    if (result.errors == 0 && result.warnings == 0)
        return QStringLiteral("žádná chyba ani upozornění");
    QStringList parts;
    if (result.errors)
        parts.append(store::czech::counted(result.errors, QStringLiteral("chyba"), QStringLiteral("chyby"),
                                           QStringLiteral("chyb")));
    if (result.warnings)
        parts.append(QStringLiteral("%1 upozornění").arg(result.warnings));
    return parts.join(QStringLiteral(" a "));
}

QStringList FindingsListing(const CheckResult &result, const QString &ic, const QDateTime &checkedAt)
{
    const QStringList headings = {QStringLiteral("Úroveň"), QStringLiteral("List"), QStringLiteral("Provozovna"),
                                  QStringLiteral("Záznam"), QStringLiteral("Pole"), QStringLiteral("Zpráva")};
    QList<QStringList> rows;
    for (const Finding &f : result.findings)
        rows.append({levelText(f.level), f.sheet, f.establishment, f.record, f.caption, f.message});
    QList<qsizetype> widths;
    for (const QString &h : headings)
        widths.append(h.size());
    for (const QStringList &r : std::as_const(rows))
        for (int c = 0; c < r.size(); ++c)
            widths[c] = std::max(widths.at(c), r.at(c).size());
    const auto line = [&](const QStringList &cells) {
        QStringList padded;
        for (int c = 0; c < cells.size(); ++c)
            padded.append(c + 1 < cells.size() ? cells.at(c).leftJustified(widths.at(c)) : cells.at(c));
        return padded.join(QStringLiteral(" | "));
    };
    const QString head = line(headings);
    const QString rule(head.size(), u'=');
    QStringList lines = {QStringLiteral("Kontrola údajů, IČ %1, %2")
                             .arg(ic, store::czech::dateText(checkedAt.date()) + u' '
                                          + checkedAt.time().toString(QStringLiteral("H:mm"))),
                         QString(), head, rule};
    for (const QStringList &r : std::as_const(rows))
        lines.append(line(r));
    lines.append(rule);
    lines.append(QStringLiteral("Nalezeno: %1.").arg(countsText(result)));
    return lines;
}

} // namespace summary
