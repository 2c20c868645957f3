#include "EmissionSums.h"

#include "Summary.h"

#include "store/CodeLists.h"
#include "store/Czech.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/Paths.h"
#include "store/Proc.h"
#include "store/Progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace summary {

namespace {

constexpr int kSlots = 15;
constexpr int kEmiseWidth = 40;

const QString kSumsFileName = QStringLiteral("Sumace.dbf");
const QString kNoEstablishment = QStringLiteral("název provozovny nenalezen");
const QString kNoPollutant = QStringLiteral("kód ZL nenalezen");

// Adds one to the last of the digits; true when the carry runs out of them.
bool incrementDigits(char *digits, int count)
{
    for (int k = count - 1; k >= 0; --k) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    return true;
}

// A total's number text, built without allocating: the sums write one after every addition.
struct NumberChars
{
    char text[400];
    int size = 0;
    void put(char c) { text[size++] = c; }
};

// The number text of a value. The value is taken to 15 significant digits, as the number
// formatting of the pattern has it, and rounded to 12 decimals with halves away from zero.
void formatEmission(double value, NumberChars *out)
{
    // number: the whole part's digits and the decimals; whole: how many of them are whole.
    char number[360];
    int length = 13; // 12 decimals after rounding
    int whole = 1;
    std::memset(number, '0', sizeof number);
    if (value != 0.0 && std::isfinite(value)) {
        // 21 significant digits, enough to tell where a half lies: d.dddd...e±x.
        char buffer[64];
        char *end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 20).ptr;
        *end = '\0';
        char digits[21];
        digits[0] = buffer[0];
        std::memcpy(digits + 1, buffer + 2, 20);
        int exponent = std::atoi(std::strchr(buffer, 'e') + 1); // value = d.ddd * 10^exponent
        if (digits[15] >= '5' && incrementDigits(digits, 15)) {
            digits[0] = '1'; // 9.99...9 became 10.00...0
            ++exponent;
        }
        // The whole part and 13 decimals of that 15-digit number.
        whole = std::max(1, exponent + 1);
        length = whole + 13;
        for (int p = 0; p < length; ++p) {
            const int index = exponent >= 0 ? p : p + exponent; // the digit at place p
            number[p] = index >= 0 && index < 15 ? digits[index] : '0';
        }
        const bool up = number[length - 1] >= '5';
        --length;
        if (up && incrementDigits(number, length)) {
            std::memmove(number + 1, number, std::size_t(length));
            number[0] = '1';
            ++length;
            ++whole;
        }
    }
    // Leading zeros of the whole part write nothing, but its last place always writes a digit.
    int first = 0;
    while (first < whole - 1 && number[first] == '0')
        ++first;
    // A total that rounds to zero has no sign.
    const bool negative = value < 0 && std::find_if(number, number + length, [](char c) { return c != '0'; }) != number + length;
    out->size = 0;
    if (negative)
        out->put('-');
    // Nine places in three groups; the places before the first digit write nothing but the two
    // spaces stand always, and digits beyond nine all go to the first place.
    const int n = whole - first;
    const char *w = number + first;
    for (int k = 0; k < n - 6; ++k)
        out->put(w[k]);
    out->put(' ');
    for (int k = std::max(0, n - 6); k < n - 3; ++k)
        out->put(w[k]);
    out->put(' ');
    for (int k = std::max(0, n - 3); k < n; ++k)
        out->put(w[k]);
    out->put(',');
    for (int g = 0; g < 4; ++g) {
        if (g > 0)
            out->put(' ');
        for (int k = 0; k < 3; ++k)
            out->put(number[whole + 3 * g + k]);
    }
}

// The text of a total as the sums table keeps it: cut to its field, without the blanks at its
// ends.
QString storedText(double value)
{
    NumberChars chars;
    formatEmission(value, &chars);
    return QString::fromLatin1(chars.text, std::min(chars.size, kEmiseWidth)).trimmed();
}

// The value of that text, read back as the next addition reads it.
double storedValue(double value)
{
    NumberChars chars;
    formatEmission(value, &chars);
    if (chars.size > kEmiseWidth) // cut in the field: read as the cut text reads
        return ReadEmissionText(storedText(value)).value_or(0);
    char plain[64];
    int size = 0;
    for (int k = 0; k < chars.size; ++k) {
        if (chars.text[k] != ' ')
            plain[size++] = chars.text[k] == ',' ? '.' : chars.text[k];
    }
    double result = 0;
    std::from_chars(plain, plain + size, result);
    return result;
}

// A row of the sums: the running total is kept as the last sum written (its text is made once,
// at the end) and as the value of its text, which the next addition adds to.
struct SumRow
{
    QString idf;
    QString nazevProv;
    QString kodZL;
    QString nazevZL;
    double written = 0;
    double value = 0;
};

QByteArray rowBytes(int number, const SumRow &row)
{
    const store::FieldDefs &fields = SumsFields();
    QString emise = storedText(row.written);
    if (emise.size() < kEmiseWidth)
        emise.prepend(QString(kEmiseWidth - emise.size(), u'.'));
    const QString values[] = {
        QString::number(number).rightJustified(4, u'.'), row.idf, row.nazevProv, row.kodZL, row.nazevZL, emise,
    };
    QByteArray bytes(1, ' ');
    for (int i = 0; i < fields.size(); ++i)
        bytes += store::dbf::fieldBytes(values[i], fields.at(i).width);
    return bytes;
}

// The progress window and the code list for the time of the computation, closed however it ends.
class SumsRun
{
public:
    SumsRun(store::Progress *progress, store::DbfTable &pollutants)
        : m_progress(progress)
        , m_pollutants(pollutants)
    {
    }
    ~SumsRun()
    {
        store::CodeLists::closeAll({&m_pollutants});
        if (m_progress)
            m_progress->close();
    }
    SumsRun(const SumsRun &) = delete;
    SumsRun &operator=(const SumsRun &) = delete;

private:
    store::Progress *m_progress;
    store::DbfTable &m_pollutants;
};

} // namespace

double UnitFactor(const QString &unit)
{
    if (unit == u"1")
        return 0.001;
    if (unit == u"3")
        return 1000;
    if (unit == u"4")
        return 0.000001;
    if (unit == u"5")
        return 0.000000001;
    return 1; // "2", tonnes, and any other text
}

QString EmissionText(double value)
{
    NumberChars chars;
    formatEmission(value, &chars);
    return QString::fromLatin1(chars.text, chars.size);
}

std::optional<double> ReadEmissionText(const QString &text)
{
    QString t = text;
    t.remove(u' ');
    return store::czech::parseNumber(t);
}

const store::FieldDefs &SumsFields()
{
    static const store::FieldDefs fields = {
        {QStringLiteral("PorCis"), 'C', 4, 0},  {QStringLiteral("IdfProv"), 'C', 9, 0},
        {QStringLiteral("NazevProv"), 'C', 50, 0}, {QStringLiteral("KodZL"), 'C', 4, 0},
        {QStringLiteral("NazevZL"), 'C', 30, 0}, {QStringLiteral("Emise"), 'C', kEmiseWidth, 0},
    };
    return fields;
}

QString ComputeSums(store::Database &db, store::DbfTable &pollutants, store::DbfTable &sums,
                    store::Progress *progress)
{
    const QString what = QStringLiteral("Součty emisí nelze spočítat");
    if (QString missing = missingTable(db, {1, 2, 7}, what); !missing.isEmpty())
        return missing;
    sums.close();
    sums.setFileName(store::paths::directoryOf(db.table(1).fileName()) + kSumsFileName);
    sums.setFieldDefs(SumsFields());
    const QString sumsFile = sums.fileName();
    // Whatever stops the computation leaves no sums table behind.
    const auto stop = [&](const QString &message) {
        removeWorkTable(sums, sumsFile);
        return message;
    };

    QString error;
    if (!store::CodeLists::openAll({&pollutants}, &error))
        return stop(error);
    SumsRun run(progress, pollutants);

    store::DbfTable &stacks = db.table(7);
    store::DbfTable &establishments = db.table(2);
    const FirstRows establishmentRows(establishments, u"IDF");
    const FirstRows pollutantRows(pollutants, u"KOD", FirstRows::CodeList);
    const int nazevField = establishments.fieldIndex(u"Nazev");
    const int textField = pollutants.fieldIndex(u"TEXT");
    const int idfField = stacks.fieldIndex(u"IdfProv");
    const int vydField = stacks.fieldIndex(u"CisVyd");
    int slotFields[kSlots][3];
    for (int n = 1; n <= kSlots; ++n) {
        slotFields[n - 1][0] = stacks.fieldIndex(QStringLiteral("KodZL%1").arg(n));
        slotFields[n - 1][1] = stacks.fieldIndex(QStringLiteral("MJ%1").arg(n));
        slotFields[n - 1][2] = stacks.fieldIndex(QStringLiteral("Mnozstvi%1").arg(n));
    }
    const int nameWidth = SumsFields().at(2).width;
    const int pollutantNameWidth = SumsFields().at(4).width;

    if (progress) {
        progress->setCaption(QStringLiteral("Počítám emise ..."));
        progress->setMaximum(stacks.recordCount());
        progress->setPosition(0);
        progress->show();
    }

    QList<SumRow> rows;
    QHash<QPair<QString, QString>, int> rowOfPair;
    int lastEstablishmentSearch = -2; // where the last search for a name left table -2
    const int stackCount = stacks.recordCount();
    for (int r = 0; r < stackCount; ++r) {
        const QString idf = stacks.valueAt(r, idfField);
        for (int n = 0; n < kSlots; ++n) {
            double amount = 0;
            const QString text = store::PointToComma(stacks.valueAt(r, slotFields[n][2]));
            if (!text.isEmpty()) {
                const std::optional<double> number = store::czech::parseNumber(text);
                if (!number) {
                    stacks.goToRow(r); // where the walk of table -7 stopped
                    return stop(QStringLiteral("Součty emisí nelze spočítat: množství \"%1\" látky %2 u výduchu %3 "
                                               "provozovny %4 není číslo.")
                                    .arg(stacks.valueAt(r, slotFields[n][2]))
                                    .arg(n + 1)
                                    .arg(stacks.valueAt(r, vydField), idf));
                }
                amount = *number;
            }
            amount = amount * UnitFactor(stacks.valueAt(r, slotFields[n][1]));
            if (amount == 0)
                continue;
            const QString code = stacks.valueAt(r, slotFields[n][0]);
            const auto pair = qMakePair(idf, code);
            if (const auto found = rowOfPair.constFind(pair); found != rowOfPair.cend()) {
                SumRow &row = rows[*found];
                // The running total passes through its stored text after every addition.
                amount += row.value;
                row.written = amount;
                row.value = storedValue(amount);
                continue;
            }
            if (rows.size() == kMaxSumRows)
                return stop(QStringLiteral("Součty emisí nelze spočítat: dvojic provozovny a znečišťující látky je "
                                           "více než %1, tolik řádků tabulka součtů nepojme.")
                                .arg(kMaxSumRows));
            SumRow row;
            row.idf = pair.first;
            const int establishment = establishmentRows.row(idf);
            lastEstablishmentSearch = establishment >= 0 ? establishment : -1;
            row.nazevProv = establishment >= 0 ? establishments.valueAt(establishment, nazevField).left(nameWidth).trimmed()
                                               : kNoEstablishment;
            row.kodZL = pair.second;
            const int pollutant = pollutantRows.row(code);
            row.nazevZL = pollutant >= 0 ? pollutants.valueAt(pollutant, textField).left(pollutantNameWidth).trimmed()
                                         : kNoPollutant;
            row.written = amount;
            row.value = storedValue(amount);
            rowOfPair.insert(pair, int(rows.size()));
            rows.append(row);
        }
        if (progress)
            progress->setPosition(progress->position() + 1);
    }
    // The walk leaves table -7 on its last record, and the searches for names leave table -2
    // where the last one stopped (its last record when nothing was found).
    stacks.last();
    if (lastEstablishmentSearch != -2 && establishments.recordCount() > 0)
        establishments.goToRow(lastEstablishmentSearch >= 0 ? lastEstablishmentSearch
                                                            : establishments.recordCount() - 1);

    QList<QByteArray> records;
    records.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        records.append(rowBytes(i + 1, rows.at(i)));
    if (!store::DbfTable::writeTableFile(sums.filePath(), SumsFields(), records, &error, false))
        return stop(error);
    if (!sums.open())
        return stop(sums.errorString());
    return QString();
}

QStringList SumsListing(const store::DbfTable &sums)
{
    const QString rule(136, u'=');
    QStringList lines = {
        QStringLiteral("|  P.č.| ČKÚ_IČP_R | Název provozovny                                   |Kód ZL| Název "
                       "znečišťující látky       |      Emise (t)       |"),
        rule,
    };
    const int fields[] = {
        sums.fieldIndex(u"PorCis"), sums.fieldIndex(u"IdfProv"), sums.fieldIndex(u"NazevProv"),
        sums.fieldIndex(u"KodZL"),  sums.fieldIndex(u"NazevZL"), sums.fieldIndex(u"Emise"),
    };
    const int rows = sums.isOpen() ? sums.recordCount() : 0;
    for (int r = 0; r < rows; ++r) {
        const auto value = [&](int k) { return sums.valueAt(r, fields[k]); };
        QString porCis = value(0);
        QString emise = value(5);
        lines.append(QStringLiteral("| ") + porCis.replace(u'.', u' ') + QStringLiteral(" | ") + value(1)
                     + QStringLiteral(" | ") + value(2).leftJustified(50) + QStringLiteral(" | ") + value(3)
                     + QStringLiteral(" | ") + value(4).leftJustified(30) + QStringLiteral(" | ")
                     + emise.replace(u'.', u' ') + QStringLiteral(" |"));
    }
    lines.append(rule);
    return lines;
}

void RemoveSums(store::DbfTable &sums)
{
    if (!sums.fileName().isEmpty())
        removeWorkTable(sums, sums.fileName());
}

} // namespace summary
