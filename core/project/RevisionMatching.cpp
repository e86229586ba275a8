#include "project/RevisionMatching.h"

namespace Revision::Detail {

QVector<bool> movedInB(const Matching &m)
{
    const int n = m.aOfB.size();
    QVector<bool> moved(n, false);
    // Patience sorting: tails[k] is the B record ending the best run of length k + 1.
    QVector<int> tails;
    QVector<int> previous(n, -1);
    bool ordered = true;
    int last = -1;
    for (int j = 0; j < n; ++j) {
        const int a = m.aOfB.at(j);
        if (a < 0)
            continue;
        if (a < last)
            ordered = false;
        last = a;
    }
    if (ordered)
        return moved;
    for (int j = 0; j < n; ++j) {
        const int a = m.aOfB.at(j);
        if (a < 0)
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), a,
                                         [&m](int tail, int value) { return m.aOfB.at(tail) < value; });
        const int k = int(at - tails.begin());
        previous[j] = k > 0 ? tails.at(k - 1) : -1;
        if (at == tails.end())
            tails.append(j);
        else
            *at = j;
    }
    for (int j = 0; j < n; ++j)
        moved[j] = m.aOfB.at(j) >= 0;
    for (int j = tails.isEmpty() ? -1 : tails.last(); j >= 0; j = previous.at(j))
        moved[j] = false;
    return moved;
}

bool sameOrder(const Matching &m)
{
    int last = -1;
    for (const int a : m.aOfB) {
        if (a < 0)
            continue;
        if (a < last)
            return false;
        last = a;
    }
    return true;
}

QVector<QPair<int, int>> orderAfterTaking(const Matching &m, const QVector<bool> &keepA, const QVector<bool> &placeB)
{
    const int nA = m.bOfA.size();
    const int nB = m.aOfB.size();
    // A record of B that is there: one placed, or a paired one whose A record stays.
    const auto there = [&](int j) { return placeB.at(j) || (m.aOfB.at(j) >= 0 && keepA.at(m.aOfB.at(j))); };
    // Each placed record follows the nearest one before it in B that is
    // there; no two share it (the later one would follow the earlier).
    QVector<int> follower(nB, -1);
    int first = -1; // the placed record before which nothing of B is there
    int lastThere = -1;
    for (int j = 0; j < nB; ++j) {
        if (placeB.at(j)) {
            if (lastThere < 0)
                first = j;
            else
                follower[lastThere] = j;
        }
        if (there(j))
            lastThere = j;
    }
    QVector<QPair<int, int>> order;
    order.reserve(nA + nB);
    const auto chain = [&](int j) {
        for (; j >= 0; j = follower.at(j))
            order.append({1, j});
    };
    chain(first);
    for (int i = 0; i < nA; ++i) {
        if (!keepA.at(i))
            continue;
        order.append({0, i});
        const int j = m.bOfA.at(i);
        if (j >= 0)
            chain(follower.at(j));
    }
    return order;
}

} // namespace Revision::Detail
