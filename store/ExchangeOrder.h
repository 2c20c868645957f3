#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace store {

// The order in which the exchange procedure of the sorts leaves its entries: for i from the
// first entry to the next-to-last and j from the last down to i + 1, entries i and j are
// exchanged when entry i is greater. The entries are given by the ranks of their keys (equal
// keys have equal ranks, counted from 0 without gaps); the result lists the entries' indices in
// the final order. It takes O(n log n) time whatever the keys, where the procedure itself
// takes n²/2 comparisons and, on some keys, about as many exchanges.
std::vector<quint32> ExchangeOrder(const std::vector<quint32> &ranks);

// The ranks of entries listed in key order: same(a, b) tells whether two neighbours in that list
// have equal keys. distinct is set when no two entries have equal keys.
template <typename Same>
std::vector<quint32> RanksInOrder(const std::vector<quint32> &order, Same same, bool *distinct)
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

} // namespace store
