#include "Sort.h"

#include "Codepage.h"
#include "Czech.h"
#include "DbfTable.h"
#include "ExchangeOrder.h"
#include "FileIo.h"
#include "Paths.h"
#include "Progress.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace store {

namespace {

// The permutation that the exchange procedure makes of entries with these ranks. With distinct
// ranks every pass brings the least remaining entry to its place, so the result is the order of
// the ranks.
std::vector<quint32> exchangeOrder(const std::vector<quint32> &rank, bool distinct)
{
    if (!distinct)
        return ExchangeOrder(rank);
    std::vector<quint32> order(rank.size());
    for (std::size_t k = 0; k < rank.size(); ++k)
        order[rank[k]] = quint32(k);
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

    // A table that is a link keeps it: the file it leads to is the one replaced, beside itself,
    // so that the link goes on naming the sorted table.
    const QString tablePath = paths::realFile(table.filePath());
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
    // rename() replaces the table in one step: there is no moment without either file. Records
    // posted into the sorted table must not go back with it to the old one after a power cut.
    if (!io::renamePath(buffer, tablePath))
        error = QStringLiteral("Soubor \"%1\" nelze přejmenovat na \"%2\".").arg(buffer, tablePath);
    io::syncDirectory(paths::directoryOf(tablePath));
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
            return failedMove();
        if (keyField < 0 && !m_table.eof())
            return QStringLiteral("Pole '%1' nenalezeno.").arg(key);
        return QString();
    }

    // The message of a move that failed: a record in editing whose save was refused stops the
    // walk, which would otherwise never reach the end.
    QString failedMove() const
    {
        const QString error = m_table.errorString();
        return error.isEmpty() ? QStringLiteral("Rozpracovaný záznam nelze uložit, databáze nebyla seřazena.") : error;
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
    // Keys 1 and 2, then key 3 and the entry: one comparison of two pairs of numbers.
    std::vector<std::pair<quint64, quint64>> keyed(n);
    for (std::size_t k = 0; k < n; ++k)
        keyed[k] = {(quint64(key1[k]) << 32) | key2[k], (quint64(key3[k]) << 32) | k};
    std::sort(keyed.begin(), keyed.end());
    std::vector<quint32> sorted(n);
    for (std::size_t k = 0; k < n; ++k)
        sorted[k] = quint32(keyed[k].second);
    bool distinct = false;
    const std::vector<quint32> rank = RanksInOrder(
        sorted,
        [&](quint32 a, quint32 b) { return key1[a] == key1[b] && key2[a] == key2[b] && key3[a] == key3[b]; },
        &distinct);
    const std::vector<quint32> order = exchangeOrder(rank, distinct);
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
    std::vector<quint32> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::stable_sort(sorted.begin(), sorted.end(), less);
    bool distinct = false;
    const std::vector<quint32> rank =
        RanksInOrder(sorted, [&](quint32 a, quint32 b) { return !less(a, b); }, &distinct);
    const std::vector<quint32> order = exchangeOrder(rank, distinct);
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
    while (!table.eof()) {
        const QString text = table.value(f1);
        const auto value = czech::parseInteger(text);
        if (!value)
            return conversionError(text);
        k1.append(quint32(*value));
        k2.append(optionalKey(f2));
        k3.append(optionalKey(f3));
        recNos.append(table.recNo());
        if (!table.next())
            return run.failedMove();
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
    while (!table.eof()) {
        for (int i = 0; i < 4; ++i)
            k[i].append(fields[i] < 0 ? QByteArray() : codepage::toCp1250(table.value(fields[i]).left(50)));
        recNoTexts.append(QByteArray::number(table.recNo()).rightJustified(50, '0'));
        if (!table.next())
            return run.failedMove();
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
