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
//
// Pass i walks j from the end down to i + 1 and exchanges whenever entry j ranks below the entry
// held at i; the entries exchanged are thus the ones that rank below everything met so far in
// the pass. A tree of minimum ranks finds each of them directly (the rightmost entry left of the
// last one that ranks below the held entry), so a pass costs its exchanges, not its length.
void exchangeByRank(std::vector<quint64> &entries)
{
    const std::size_t n = entries.size();
    if (n < 2)
        return;
    std::size_t leaves = 1;
    while (leaves < n)
        leaves *= 2;
    std::vector<quint32> tree(2 * leaves, 0xFFFFFFFFu);
    const auto rank = [](quint64 e) { return quint32(e >> 32); };
    for (std::size_t k = 0; k < n; ++k)
        tree[leaves + k] = rank(entries[k]);
    for (std::size_t k = leaves - 1; k >= 1; --k)
        tree[k] = std::min(tree[2 * k], tree[2 * k + 1]);
    const auto update = [&](std::size_t k, quint32 r) {
        k += leaves;
        tree[k] = r;
        for (k /= 2; k >= 1; k /= 2)
            tree[k] = std::min(tree[2 * k], tree[2 * k + 1]);
    };
    // The rightmost position in [lo, hi] whose rank is below r, or -1.
    const auto rightmostBelow = [&](std::size_t lo, std::size_t hi, quint32 r) -> std::ptrdiff_t {
        struct Frame
        {
            std::size_t node, from, to;
        };
        Frame stack[64];
        int top = 0;
        stack[top++] = {1, 0, leaves - 1};
        while (top > 0) {
            const Frame f = stack[--top];
            if (f.to < lo || f.from > hi || tree[f.node] >= r)
                continue;
            if (f.from == f.to)
                return std::ptrdiff_t(f.from);
            const std::size_t mid = (f.from + f.to) / 2;
            stack[top++] = {2 * f.node, f.from, mid};     // searched second
            stack[top++] = {2 * f.node + 1, mid + 1, f.to}; // searched first
        }
        return -1;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        quint64 current = entries[i];
        std::size_t hi = n - 1;
        while (hi > i) {
            const std::ptrdiff_t j = rightmostBelow(i + 1, hi, rank(current));
            if (j < 0)
                break;
            std::swap(current, entries[std::size_t(j)]);
            update(std::size_t(j), rank(entries[std::size_t(j)]));
            hi = std::size_t(j) - 1;
        }
        entries[i] = current;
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
    if (!DbfTable::writeTableFile(buffer, defs, records, &error))
        return error;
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

std::vector<quint32> TextKeyOrder(const QVector<QByteArray> &key1, const QVector<QByteArray> &key2,
                                  const QVector<QByteArray> &key3, const QVector<QByteArray> &key4)
{
    const std::size_t n = std::size_t(key1.size());
    const auto less = [&](quint32 a, quint32 b) {
        for (const QVector<QByteArray> *k : {&key1, &key2, &key3, &key4}) {
            if ((*k)[a] != (*k)[b])
                return textLess((*k)[a], (*k)[b]);
        }
        return false;
    };
    return exchangeOrder(ranks(n, less));
}

void SortTextKeys(QVector<QByteArray> &key1, QVector<QByteArray> &key2, QVector<QByteArray> &key3,
                  QVector<QByteArray> &key4, QVector<QByteArray> &recNos)
{
    const std::vector<quint32> order = TextKeyOrder(key1, key2, key3, key4);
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
