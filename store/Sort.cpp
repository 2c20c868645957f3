#include "Sort.h"

#include "Codepage.h"
#include "Czech.h"
#include "DbfTable.h"
#include "Paths.h"
#include "Progress.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace store {

namespace {

// The exchange procedure over entries that are compared by rank alone: two entries with equal
// keys have equal ranks, so the exchanges, and hence the resulting order, are those of the keys
// themselves. An entry is its rank in the upper and its payload in the lower 32 bits.
void exchangeByRank(std::vector<quint64> &entries)
{
    const std::size_t n = entries.size();
    if (n < 2)
        return;
    quint64 *e = entries.data();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        quint64 current = e[i];
        for (std::size_t j = n - 1; j > i; --j) {
            if ((current >> 32) > (e[j] >> 32))
                std::swap(current, e[j]);
        }
        e[i] = current;
    }
}

// Ranks of the entries 0 ... n-1 under a strict order: equal entries get equal ranks.
template <typename Less>
std::vector<quint32> ranks(std::size_t n, Less less)
{
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<quint32> rank(n);
    quint32 r = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && less(order[k - 1], order[k]))
            ++r;
        rank[order[k]] = r;
    }
    return rank;
}

// The permutation that the exchange procedure makes of entries with these ranks.
std::vector<quint32> exchangeOrder(const std::vector<quint32> &rank)
{
    std::vector<quint64> entries(rank.size());
    for (std::size_t k = 0; k < rank.size(); ++k)
        entries[k] = (quint64(rank[k]) << 32) | quint64(k);
    exchangeByRank(entries);
    std::vector<quint32> order(rank.size());
    for (std::size_t k = 0; k < rank.size(); ++k)
        order[k] = quint32(entries[k] & 0xFFFFFFFFu);
    return order;
}

template <typename T>
void permute(QVector<T> &values, const std::vector<quint32> &order)
{
    QVector<T> out;
    out.reserve(values.size());
    for (quint32 k : order)
        out.append(values.at(qsizetype(k)));
    values = std::move(out);
}

// Byte-wise order; a text that begins a longer one is the smaller.
bool textLess(const QByteArray &a, const QByteArray &b)
{
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                                        [](char x, char y) { return quint8(x) < quint8(y); });
}

QString conversionError(const QString &text)
{
    return QStringLiteral("'%1' není platná celočíselná hodnota.").arg(text);
}

// Writes the live records in the given order as BuffHlp.dbf beside the table, then puts it in
// the table's place and reopens the table.
QString rewriteInOrder(DbfTable &table, const QVector<int> &recNos, Progress *progress)
{
    QList<QByteArray> records;
    records.reserve(recNos.size());
    for (int i = 0; i < recNos.size(); ++i) {
        records.append(table.rawRecord(recNos.at(i)));
        if (progress)
            progress->setPosition(i);
    }
    if (progress)
        progress->setCaption(QStringLiteral("Hotovo."));

    const QString tablePath = table.filePath();
    const QString buffer = paths::resolve(paths::directoryOf(tablePath) + QStringLiteral("BuffHlp.dbf"));
    const FieldDefs defs = table.fieldDefs();
    QString error;
    if (!DbfTable::writeTableFile(buffer, defs, records, &error)) {
        // The work file is no name the user knows: the table is what could not be sorted.
        const qsizetype colon = error.lastIndexOf(QStringLiteral(": "));
        return QStringLiteral("Tabulku \"%1\" nelze seřadit, seřazenou tabulku nelze zapsat%2 Tabulka zůstala "
                              "beze změny.")
            .arg(tablePath, colon < 0 ? QStringLiteral(".") : error.mid(colon));
    }
    table.close();
    // rename() replaces the table in one step: there is no moment without either file.
    if (std::rename(QFile::encodeName(buffer).constData(), QFile::encodeName(tablePath).constData()) != 0)
        error = QStringLiteral("Soubor \"%1\" nelze přejmenovat na \"%2\".").arg(buffer, tablePath);
    paths::removeFile(paths::directoryOf(tablePath) + QStringLiteral("BuffHlp.dbt"));
    if (!table.open() && error.isEmpty())
        error = table.errorString();
    return error;
}

// Shows the progress window and freezes the table's display for the time of a sort; both end
// with it, however the sort ends.
class SortRun
{
public:
    SortRun(DbfTable &table, Progress *progress)
        : m_table(table)
        , m_progress(progress)
    {
        if (m_progress) {
            m_progress->setCaption(QStringLiteral("Třídím databázi ..."));
            m_progress->setPosition(0);
            m_progress->show();
        }
        m_table.disableControls();
    }
    ~SortRun()
    {
        m_table.enableControls();
        if (m_progress)
            m_progress->close();
    }
    SortRun(const SortRun &) = delete;
    SortRun &operator=(const SortRun &) = delete;

    // Goes to the first record; the message when that fails or the first key is no field.
    QString start(int keyField, const QString &key)
    {
        if (!m_table.first())
            return m_table.errorString();
        if (keyField < 0 && !m_table.eof())
            return QStringLiteral("Pole '%1' nenalezeno.").arg(key);
        return QString();
    }

private:
    DbfTable &m_table;
    Progress *m_progress;
};

} // namespace

void SortNumberKeys(QVector<quint32> &key1, QVector<quint32> &key2, QVector<quint32> &key3,
                    QVector<int> &recNos)
{
    const std::size_t n = std::size_t(recNos.size());
    const auto less = [&](quint32 a, quint32 b) {
        if (key1[a] != key1[b])
            return key1[a] < key1[b];
        if (key2[a] != key2[b])
            return key2[a] < key2[b];
        return key3[a] < key3[b];
    };
    const std::vector<quint32> order = exchangeOrder(ranks(n, less));
    permute(key1, order);
    permute(key2, order);
    permute(key3, order);
    permute(recNos, order);
}

void SortTextKeys(QVector<QByteArray> &key1, QVector<QByteArray> &key2, QVector<QByteArray> &key3,
                  QVector<QByteArray> &key4, QVector<QByteArray> &recNos)
{
    const std::size_t n = std::size_t(recNos.size());
    const auto less = [&](quint32 a, quint32 b) {
        for (const QVector<QByteArray> *k : {&key1, &key2, &key3, &key4}) {
            if ((*k)[a] != (*k)[b])
                return textLess((*k)[a], (*k)[b]);
        }
        return false;
    };
    const std::vector<quint32> order = exchangeOrder(ranks(n, less));
    permute(key1, order);
    permute(key2, order);
    permute(key3, order);
    permute(key4, order);
    permute(recNos, order);
}

QString SortTable(DbfTable &table, const QString &key1, const QString &key2, const QString &key3,
                  Progress *progress)
{
    SortRun run(table, progress);
    const int f1 = table.fieldIndex(key1);
    const int f2 = key2 == NoKey ? -1 : table.fieldIndex(key2);
    const int f3 = key3 == NoKey ? -1 : table.fieldIndex(key3);
    if (const QString error = run.start(f1, key1); !error.isEmpty())
        return error;

    QVector<quint32> k1, k2, k3;
    QVector<int> recNos;
    const int expected = table.recordCount();
    k1.reserve(expected);
    k2.reserve(expected);
    k3.reserve(expected);
    recNos.reserve(expected);
    const auto optionalKey = [&](int field) -> quint32 {
        return field < 0 ? 0 : quint32(czech::parseInteger(table.value(field)).value_or(0));
    };
    for (; !table.eof(); table.next()) {
        const QString text = table.value(f1);
        const auto value = czech::parseInteger(text);
        if (!value)
            return conversionError(text);
        k1.append(quint32(*value));
        k2.append(optionalKey(f2));
        k3.append(optionalKey(f3));
        recNos.append(table.recNo());
    }
    if (recNos.size() <= 1)
        return QString();
    if (progress)
        progress->setMaximum(int(recNos.size()) - 1);
    SortNumberKeys(k1, k2, k3, recNos);
    return rewriteInOrder(table, recNos, progress);
}

QString SortTableText(DbfTable &table, const QString &key1, const QString &key2,
                      const QString &key3, const QString &key4, Progress *progress)
{
    SortRun run(table, progress);
    const int fields[4] = {
        table.fieldIndex(key1),
        key2 == NoKey ? -1 : table.fieldIndex(key2),
        key3 == NoKey ? -1 : table.fieldIndex(key3),
        key4 == NoKey ? -1 : table.fieldIndex(key4),
    };
    if (const QString error = run.start(fields[0], key1); !error.isEmpty())
        return error;

    QVector<QByteArray> k[4];
    QVector<QByteArray> recNoTexts;
    for (; !table.eof(); table.next()) {
        for (int i = 0; i < 4; ++i)
            k[i].append(fields[i] < 0 ? QByteArray() : codepage::toCp1250(table.value(fields[i]).left(50)));
        recNoTexts.append(QByteArray::number(table.recNo()).rightJustified(50, '0'));
    }
    if (recNoTexts.size() <= 1)
        return QString();
    if (progress)
        progress->setMaximum(int(recNoTexts.size()) - 1);
    SortTextKeys(k[0], k[1], k[2], k[3], recNoTexts);
    QVector<int> recNos;
    recNos.reserve(recNoTexts.size());
    for (const QByteArray &t : std::as_const(recNoTexts))
        recNos.append(t.toInt());
    return rewriteInOrder(table, recNos, progress);
}

} // namespace store
