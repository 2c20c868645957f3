#include "Sort.h"

#include "Codepage.h"
#include "Czech.h"
#include "DbfTable.h"
#include "FileIo.h"
#include "Paths.h"
#include "Progress.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <numeric>

namespace store {

namespace {

constexpr quint32 kNoRank = 0xFFFFFFFFu;

// The exchange procedure over entries that are compared by rank alone: two entries with equal
// keys have equal ranks, so the exchanges, and hence the resulting order, are those of the keys
// themselves. An entry is its rank in the upper and its payload in the lower 32 bits. The passes
// from firstPass on are run; the earlier ones are taken as done.
void exchangeByRank(std::vector<quint64> &entries, std::size_t firstPass = 0)
{
    const std::size_t n = entries.size();
    if (n < 2)
        return;
    quint64 *e = entries.data();
    for (std::size_t i = firstPass; i + 1 < n; ++i) {
        quint64 current = e[i];
        for (std::size_t j = n - 1; j > i; --j) {
            if ((current >> 32) > (e[j] >> 32))
                std::swap(current, e[j]);
        }
        e[i] = current;
    }
}

// The least rank of each block of sixteen positions, of each block of sixteen of those blocks,
// and so on up to a top of sixteen. The ranks themselves are the bottom level, padded with
// kNoRank to a multiple of sixteen; the levels above are small enough to stay in the fastest
// cache, and each step through the tree compares sixteen values without a branch.
class BlockMinTree
{
public:
    static constexpr std::size_t Width = 16;

    static std::size_t padded(std::size_t count) { return (count + Width - 1) / Width * Width; }

    explicit BlockMinTree(const std::vector<quint32> &ranks)
        : m_ranks(ranks.data())
    {
        const quint32 *below = m_ranks;
        std::size_t belowSize = ranks.size();
        while (belowSize > Width) {
            std::vector<quint32> level(padded(belowSize / Width), kNoRank);
            for (std::size_t node = 0; node < belowSize / Width; ++node)
                level[node] = blockMin(below + node * Width);
            m_above.push_back(std::move(level));
            below = m_above.back().data();
            belowSize = m_above.back().size();
        }
    }

    // After the rank at position p changed.
    void update(std::size_t p)
    {
        const quint32 *below = m_ranks;
        std::size_t node = p / Width;
        for (std::vector<quint32> &level : m_above) {
            const quint32 m = blockMin(below + node * Width);
            if (level[node] == m)
                return; // nothing above changes either
            level[node] = m;
            below = level.data();
            node /= Width;
        }
    }

    // The greatest position whose rank is less than `rank`, or -1.
    std::ptrdiff_t lastLess(quint32 rank) const
    {
        std::ptrdiff_t node = lastBelow(m_above.empty() ? m_ranks : m_above.back().data(), rank);
        if (node < 0)
            return -1;
        // Below a block with a lesser rank there is one.
        for (std::size_t level = m_above.size(); level-- > 0;) {
            const quint32 *below = level == 0 ? m_ranks : m_above[level - 1].data();
            node = node * std::ptrdiff_t(Width) + lastBelow(below + node * Width, rank);
        }
        return node;
    }

private:
    static quint32 blockMin(const quint32 *values)
    {
        quint32 m = values[0];
        for (std::size_t k = 1; k < Width; ++k)
            m = std::min(m, values[k]);
        return m;
    }
    // The greatest k below Width with values[k] < rank, or -1.
    static std::ptrdiff_t lastBelow(const quint32 *values, quint32 rank)
    {
        unsigned mask = 0;
        for (unsigned k = 0; k < Width; ++k)
            mask |= unsigned(values[k] < rank) << k;
        return std::ptrdiff_t(std::bit_width(mask)) - 1;
    }

    const quint32 *m_ranks;                  // the bottom level, owned by the caller
    std::vector<std::vector<quint32>> m_above; // the levels above it, the top last
};

// What one exchange found through the tree costs, in steps of the plain pass (measured: 50 to
// 90 on tables of 10,000 to 65,535 records); set high, so that the plain passes take over early
// rather than late.
constexpr std::uint64_t kExchangeCost = 128;

// The exchange procedure again, each pass jumping from one exchange to the next. In pass i the
// entry carried along is exchanged with the last entry before the previous exchange whose rank
// is less than its own. Every entry after the previous exchange has a rank not less than the
// one carried before it, which is greater than the one carried now, so that entry is simply the
// last one of a lesser rank in the whole array, provided it lies after i: the entries before i
// are the least ones, so when the last lesser one is not after i there is none after i. The tree
// finds it in logarithmic time. When the exchanges cost more than the plain passes they stand
// for would have, the remaining passes run plainly from where the simulation stands, so no
// input takes much longer than the plain procedure. Returns the payloads in their final order.
std::vector<quint32> exchangeByTree(const std::vector<quint32> &rankOfEntry)
{
    const std::size_t n = rankOfEntry.size();
    std::vector<quint32> rank(BlockMinTree::padded(n), kNoRank);
    std::copy(rankOfEntry.cbegin(), rankOfEntry.cend(), rank.begin());
    std::vector<quint32> payload(n);
    std::iota(payload.begin(), payload.end(), 0u);
    BlockMinTree tree(rank);
    std::uint64_t plainSteps = 0, treeCost = 0;
    std::size_t i = 0;
    for (; i + 1 < n; ++i) {
        quint32 currentRank = rank[i], currentPayload = payload[i];
        for (;;) {
            const std::ptrdiff_t p = tree.lastLess(currentRank);
            if (p <= std::ptrdiff_t(i))
                break;
            std::swap(currentRank, rank[std::size_t(p)]);
            std::swap(currentPayload, payload[std::size_t(p)]);
            tree.update(std::size_t(p));
            treeCost += kExchangeCost;
        }
        rank[i] = currentRank;
        payload[i] = currentPayload;
        tree.update(i);
        plainSteps += n - 1 - i;
        treeCost += kExchangeCost; // the pass's last search and the rank it leaves at i
        if (treeCost > plainSteps + 16 * n)
            break;
    }
    if (i + 1 < n) {
        std::vector<quint64> entries(n);
        for (std::size_t k = 0; k < n; ++k)
            entries[k] = (quint64(rank[k]) << 32) | payload[k];
        exchangeByRank(entries, i + 1);
        for (std::size_t k = 0; k < n; ++k)
            payload[k] = quint32(entries[k]);
    }
    return payload;
}

// The ranks of the entries listed in key order; `same` tells whether two neighbours have equal
// keys, which get equal ranks. `distinct` tells whether every rank occurs once.
template <typename Same>
std::vector<quint32> ranksInOrder(const std::vector<quint32> &order, Same same, bool *distinct)
{
    std::vector<quint32> rank(order.size());
    quint32 r = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && !same(order[k - 1], order[k]))
            ++r;
        rank[order[k]] = r;
    }
    *distinct = order.empty() || r == order.size() - 1;
    return rank;
}

// The permutation that the exchange procedure makes of entries with these ranks. With distinct
// ranks every pass brings the least remaining entry to its place, so the result is the order of
// the ranks; with equal ranks the passes are simulated.
std::vector<quint32> exchangeOrder(const std::vector<quint32> &rank, bool distinct)
{
    if (!distinct)
        return exchangeByTree(rank);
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
    const std::vector<quint32> rank = ranksInOrder(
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
        ranksInOrder(sorted, [&](quint32 a, quint32 b) { return !less(a, b); }, &distinct);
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
