#include "ExchangeOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// How the order is found without running the procedure.
//
// Pass i leaves the least remaining key at position i, so the keys come out sorted and only the
// order of entries with equal keys is to be found. Each exchange compares and swaps two entries
// like a comparator, so for one key v the procedure acts on "lesser", "equal" and "greater"
// entries as it acts on the keys themselves; the equal entries (tokens) move only when exchanged
// with a lesser or a greater one. Let ell be the number of lesser entries and c that of the
// tokens: the passes before ell put the lesser entries in front, the next c passes the tokens.
//
// Before ell. A pass whose entry at i is lesser exchanges nothing that matters here. Otherwise
// the last lesser entry comes to i and takes nothing but lesser entries from the positions
// before ell, so those keep their entries until their own pass. The lesser entries from ell on
// are taken from the last to the first, one in each pass whose entry is not lesser: step 1, 2,
// ... m carry the 1st, 2nd, ... m-th not-lesser entry before ell into the hole left by the 1st,
// 2nd, ... m-th last lesser entry. A token carried there stays. A greater entry carried there
// exchanges, in the same pass, with the last token after the hole if there is one, which thus
// moves into the hole. Read by position, the tokens after the current hole are a queue: a token
// carried or met on the way enters at the front, a greater entry carried moves the last to the
// front. Once a token is there, every later step brings one into its hole.
//
// From ell on. No lesser entry is left: a pass whose entry is a token keeps it; one whose entry
// is greater takes the last token, which comes from beyond the c positions, so the tokens within
// them come out in their order and the greater entries among them are replaced by the tokens
// beyond, from the last.
//
// Every step is counted from the positions of lesser entries (a tree of counts, filled key by key
// in rising order) and the queue is a sequence with rotation in logarithmic time, so a key of c
// entries costs O(c log n) and the whole O(n log n).

namespace store {

namespace {

// How many of the marked positions lie below a position (a Fenwick tree).
class PositionCounts
{
public:
    explicit PositionCounts(std::size_t n)
        : m_tree(n + 1, 0)
    {
    }
    void mark(std::size_t p)
    {
        for (++p; p < m_tree.size(); p += p & (~p + 1))
            ++m_tree[p];
    }
    quint32 below(std::size_t p) const
    {
        quint32 count = 0;
        for (; p > 0; p &= p - 1)
            count += m_tree[p];
        return count;
    }

private:
    std::vector<quint32> m_tree;
};

// A sequence of entries that takes new ones at its front and moves its last ones to the front,
// each in logarithmic time: a tree ordered by position whose shape is kept balanced by random
// priorities (an implicit treap).
class RotatingSequence
{
public:
    void clear()
    {
        m_nodes.clear();
        m_root = kNone;
    }
    bool empty() const { return m_root == kNone; }

    void pushFront(quint32 value)
    {
        m_nodes.push_back({value, nextPriority(), 1, kNone, kNone});
        m_root = merge(quint32(m_nodes.size() - 1), m_root);
    }

    // Moves the last k entries, keeping their order, to the front, k times in a row one entry.
    void rotate(std::uint64_t k)
    {
        if (empty())
            return;
        const quint32 n = size(m_root);
        const quint32 shift = quint32(k % n);
        if (shift == 0)
            return;
        quint32 front, back;
        split(m_root, n - shift, &front, &back);
        m_root = merge(back, front);
    }

    // The entries from the front to the back.
    std::vector<quint32> values() const
    {
        std::vector<quint32> out;
        out.reserve(m_nodes.size());
        std::vector<quint32> path;
        quint32 node = m_root;
        while (node != kNone || !path.empty()) {
            while (node != kNone) {
                path.push_back(node);
                node = m_nodes[node].left;
            }
            node = path.back();
            path.pop_back();
            out.push_back(m_nodes[node].value);
            node = m_nodes[node].right;
        }
        return out;
    }

private:
    static constexpr quint32 kNone = std::numeric_limits<quint32>::max();
    struct Node
    {
        quint32 value, priority, size, left, right;
    };

    quint32 size(quint32 node) const { return node == kNone ? 0 : m_nodes[node].size; }
    void update(quint32 node)
    {
        Node &t = m_nodes[node];
        t.size = 1 + size(t.left) + size(t.right);
    }
    quint32 nextPriority()
    {
        m_random ^= m_random << 13;
        m_random ^= m_random >> 17;
        m_random ^= m_random << 5;
        return m_random;
    }
    // The first count entries of the tree at node into *front, the rest into *back.
    void split(quint32 node, quint32 count, quint32 *front, quint32 *back)
    {
        if (node == kNone) {
            *front = *back = kNone;
            return;
        }
        Node &t = m_nodes[node];
        if (size(t.left) < count) {
            quint32 rest;
            split(t.right, count - size(t.left) - 1, &rest, back);
            m_nodes[node].right = rest;
            *front = node;
        } else {
            quint32 rest;
            split(t.left, count, front, &rest);
            m_nodes[node].left = rest;
            *back = node;
        }
        update(node);
    }
    quint32 merge(quint32 front, quint32 back)
    {
        if (front == kNone)
            return back;
        if (back == kNone)
            return front;
        if (m_nodes[front].priority > m_nodes[back].priority) {
            const quint32 right = merge(m_nodes[front].right, back);
            m_nodes[front].right = right;
            update(front);
            return front;
        }
        const quint32 left = merge(front, m_nodes[back].left);
        m_nodes[back].left = left;
        update(back);
        return back;
    }

    std::vector<Node> m_nodes;
    quint32 m_root = kNone;
    quint32 m_random = 2463534242u;
};

// Places the c entries of rank r, which the procedure brings to positions ell to ell + c - 1.
// tokens are their positions in rising order; lesser counts the entries of lesser rank.
void placeEqualKeys(const std::vector<quint32> &rank, quint32 r, const quint32 *tokens, quint32 c, quint32 ell,
                    const PositionCounts &lesser, RotatingSequence &queue, quint32 *out)
{
    // Steps are numbered from 1; a token met after the lesser entries right of it are taken has
    // the step of the last of them, and enters the queue before the next step.
    const std::uint64_t m = ell - lesser.below(ell);
    const quint32 before = quint32(std::lower_bound(tokens, tokens + c, ell) - tokens);
    const auto carriedStep = [&](quint32 p) -> std::uint64_t { return p - lesser.below(p) + 1; };
    const auto metAfter = [&](quint32 p) -> std::uint64_t { return ell - lesser.below(p + 1); };

    queue.clear();
    std::uint64_t done = 0, firstFilled = 0;
    const auto greaterSteps = [&](std::uint64_t upTo) {
        queue.rotate(upTo - done);
        done = upTo;
    };
    std::int64_t carried = 0, met = std::int64_t(c) - 1; // carried rising, met falling
    while (carried < std::int64_t(before) || met >= std::int64_t(before)) {
        const std::uint64_t carriedAt = carried < std::int64_t(before) ? 2 * carriedStep(tokens[carried])
                                                                        : std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t metAt = met >= std::int64_t(before) ? 2 * metAfter(tokens[met]) + 1
                                                                 : std::numeric_limits<std::uint64_t>::max();
        if (carriedAt < metAt) {
            const std::uint64_t step = carriedAt / 2;
            greaterSteps(step - 1);
            queue.pushFront(tokens[carried++]);
            done = step;
            if (firstFilled == 0)
                firstFilled = step;
        } else {
            const std::uint64_t step = metAt / 2;
            greaterSteps(step);
            queue.pushFront(tokens[met--]);
            if (firstFilled == 0)
                firstFilled = step + 1;
        }
    }
    greaterSteps(m);

    // The holes within the c positions were filled in the steps m, m - 1, ... from the first on.
    const std::vector<quint32> queued = queue.values();
    std::size_t front = 0, back = queued.size();
    std::uint64_t holeStep = m;
    for (quint32 k = 0; k < c; ++k) {
        const quint32 q = rank[ell + k];
        bool token = q == r;
        if (q < r)
            token = holeStep-- >= firstFilled;
        out[ell + k] = token ? queued[front++] : queued[--back];
    }
}

} // namespace

std::vector<quint32> ExchangeOrder(const std::vector<quint32> &ranks)
{
    const std::size_t n = ranks.size();
    quint32 rankCount = 0;
    for (quint32 r : ranks)
        rankCount = std::max(rankCount, r + 1);
    // The positions of each rank, rising.
    std::vector<quint32> first(std::size_t(rankCount) + 1, 0);
    for (quint32 r : ranks)
        ++first[r + 1];
    for (std::size_t r = 0; r < rankCount; ++r)
        first[r + 1] += first[r];
    std::vector<quint32> positions(n);
    {
        std::vector<quint32> next(first.begin(), first.end() - 1);
        for (std::size_t p = 0; p < n; ++p)
            positions[next[ranks[p]]++] = quint32(p);
    }

    std::vector<quint32> out(n);
    PositionCounts lesser(n);
    RotatingSequence queue;
    for (quint32 r = 0; r < rankCount; ++r) {
        const quint32 ell = first[r], c = first[r + 1] - first[r];
        if (c == 1)
            out[ell] = positions[ell];
        else if (c > 1)
            placeEqualKeys(ranks, r, positions.data() + ell, c, ell, lesser, queue, out.data());
        for (quint32 k = ell; k < ell + c; ++k)
            lesser.mark(positions[k]);
    }
    return out;
}

} // namespace store
