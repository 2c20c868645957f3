#include "EmissionSums.h"

#include "Summary.h"

#include "store/CodeLists.h"
#include "store/Czech.h"
#include "store/Database.h"
#include "store/DbfFormat.h"
#include "store/Paths.h"
#include "store/Proc.h"
#include "store/Progress.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace summary {

namespace {

constexpr int kSlots = 15;
constexpr int kEmiseWidth = 40;

const QString kSumsFileName = QStringLiteral("Sumace.dbf");
const QString kNoEstablishment = QStringLiteral("název provozovny nenalezen");
const QString kNoPollutant = QStringLiteral("kód ZL nenalezen");

// Adds one to the last digit of a string of decimal digits; true when the carry runs out of it.
bool incrementDigits(std::string &digits)
{
    for (auto k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    return true;
}

// The digits of |value| as the pattern writes them: the value taken to 15 significant digits,
// as the number formatting of the format has it, and rounded to 12 decimals with halves away
// from zero. Gives the whole part and the 12 decimals.
void roundedDigits(double value, std::string *whole, std::string *decimals)
{
    *whole = "0";
    *decimals = std::string(12, '0');
    if (value == 0.0 || !std::isfinite(value))
        return;
    // 21 significant digits, enough to tell where a half lies.
    char buffer[64];
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 20).ptr;
    const std::string text(static_cast<const char *>(buffer), end);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = std::atoi(text.c_str() + e + 1); // value = d.ddd... * 10^exponent
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up && incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
    // The whole part and 13 decimals of that 15-digit number.
    const auto digitAt = [&](int position) { // position 0 is the units, 1 the first decimal, -1 the tens
        const int k = exponent + position;
        return k >= 0 && k < 15 ? digits[std::size_t(k)] : '0';
    };
    std::string number;
    for (int p = std::min(0, -exponent); p <= 13; ++p)
        number += digitAt(p);
    const bool roundUp = number.back() >= '5';
    number.pop_back();
    if (roundUp && incrementDigits(number))
        number.insert(number.begin(), '1');
    *decimals = number.substr(number.size() - 12);
    *whole = number.substr(0, number.size() - 12);
    const std::size_t first = whole->find_first_not_of('0');
    *whole = first == std::string::npos ? std::string("0") : whole->substr(first);
}

// A number as the sums table stores it: cut to its field and read back without blanks.
QString storedEmise(double value)
{
    return EmissionText(value).left(kEmiseWidth).trimmed();
}

struct SumRow
{
    QString idf;
    QString nazevProv;
    QString kodZL;
    QString nazevZL;
    QString emise; // the stored number text
};

QByteArray rowBytes(int number, const SumRow &row)
{
    const store::FieldDefs &fields = SumsFields();
    QString emise = row.emise;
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
    std::string whole, decimals;
    roundedDigits(value, &whole, &decimals);
    const bool negative = value < 0 && (whole != "0" || decimals.find_first_not_of('0') != std::string::npos);

    QString text;
    text.reserve(int(whole.size() + 24));
    if (negative)
        text += u'-';
    // Nine places in three groups; the places before the first digit write nothing but the two
    // spaces stand always, and digits beyond nine all go to the first place.
    const auto w = QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    const qsizetype n = w.size();
    text += w.left(std::max<qsizetype>(0, n - 6));
    text += u' ';
    text += w.mid(std::max<qsizetype>(0, n - 6), std::min<qsizetype>(3, std::max<qsizetype>(0, n - 3)));
    text += u' ';
    text += w.right(std::min<qsizetype>(3, n));
    text += u',';
    for (int g = 0; g < 4; ++g) {
        if (g > 0)
            text += u' ';
        text += QLatin1String(decimals.data() + 3 * g, 3);
    }
    return text;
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
                if (!row.emise.isEmpty())
                    amount += ReadEmissionText(row.emise).value_or(0);
                row.emise = storedEmise(amount);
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
            row.emise = storedEmise(amount);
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
