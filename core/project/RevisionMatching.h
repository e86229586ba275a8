// How the records of two revisions of a project are paired, for the
// comparison and the merge (ProjectDiff.h, ProjectMerge.h): by a text that
// names a record (a station's identifier, a key's uid), the k-th record of
// one side with the k-th of the other among those that share the text, so
// that a file with a repeated identifier still pairs every record once.
// And the two questions about order: which paired records moved, and where
// a record that one side lacks goes.
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

#include <algorithm>

namespace Revision::Detail {

struct Matching
{
    QVector<int> bOfA; // for each record of A, its partner in B, or -1
    QVector<int> aOfB; // for each record of B, its partner in A, or -1

    void reset(int a, int b)
    {
        bOfA.fill(-1, a);
        aOfB.fill(-1, b);
    }
    void pair(int a, int b)
    {
        bOfA[a] = b;
        aOfB[b] = a;
    }
};

// Pairs the records of two index lists whose names are equal, the k-th with
// the k-th in list order. Records left over go to leftA and leftB, marked
// whether the other side has no record of that name at all.
template <typename NameA, typename NameB>
void pairByName(QVector<int> a, QVector<int> b, const NameA &nameA, const NameB &nameB,
                QVector<QPair<int, int>> *pairs, QVector<QPair<int, bool>> *leftA, QVector<QPair<int, bool>> *leftB)
{
    // Sorted by name, then by place: a stable order needs no second key.
    std::stable_sort(a.begin(), a.end(), [&](int x, int y) { return nameA(x) < nameA(y); });
    std::stable_sort(b.begin(), b.end(), [&](int x, int y) { return nameB(x) < nameB(y); });
    int i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const int order = i == a.size() ? 1 : j == b.size() ? -1 : QString::compare(nameA(a[i]), nameB(b[j]));
        if (order < 0) {
            leftA->append({a[i++], true});
        } else if (order > 0) {
            leftB->append({b[j++], true});
        } else {
            const QString &name = nameA(a[i]);
            int ei = i, ej = j;
            while (ei < a.size() && nameA(a[ei]) == name)
                ++ei;
            while (ej < b.size() && nameB(b[ej]) == name)
                ++ej;
            // Stable sorting kept each run in list order.
            const int both = qMin(ei - i, ej - j);
            for (int k = 0; k < both; ++k)
                pairs->append({a[i + k], b[j + k]});
            for (int k = i + both; k < ei; ++k)
                leftA->append({a[k], false});
            for (int k = j + both; k < ej; ++k)
                leftB->append({b[k], false});
            i = ei;
            j = ej;
        }
    }
}

// Pairs the records of A and B (indices aIndices, bIndices) by name.
template <typename NameA, typename NameB>
QVector<QPair<int, int>> matchIndices(const QVector<int> &aIndices, const QVector<int> &bIndices, const NameA &nameA,
                                      const NameB &nameB)
{
    QVector<QPair<int, int>> pairs;
    QVector<QPair<int, bool>> leftA, leftB;
    pairByName(aIndices, bIndices, nameA, nameB, &pairs, &leftA, &leftB);
    return pairs;
}

// The same, and then the records left over whose name the other side does
// not have at all are paired by a second name, an empty one never: a key
// whose uid a copy replaced still meets itself by its number.
template <typename NameA, typename NameB, typename SecondA, typename SecondB>
QVector<QPair<int, int>> matchIndices(const QVector<int> &aIndices, const QVector<int> &bIndices, const NameA &nameA,
                                      const NameB &nameB, const SecondA &secondA, const SecondB &secondB)
{
    QVector<QPair<int, int>> pairs;
    QVector<QPair<int, bool>> leftA, leftB;
    pairByName(aIndices, bIndices, nameA, nameB, &pairs, &leftA, &leftB);
    if (leftA.isEmpty() || leftB.isEmpty())
        return pairs;
    QVector<int> alone[2];
    for (const auto &l : qAsConst(leftA))
        if (l.second && !secondA(l.first).isEmpty())
            alone[0].append(l.first);
    for (const auto &l : qAsConst(leftB))
        if (l.second && !secondB(l.first).isEmpty())
            alone[1].append(l.first);
    if (alone[0].isEmpty() || alone[1].isEmpty())
        return pairs;
    // In list order again, so that the k-th pairs with the k-th.
    std::sort(alone[0].begin(), alone[0].end());
    std::sort(alone[1].begin(), alone[1].end());
    QVector<QPair<int, bool>> restA, restB;
    pairByName(alone[0], alone[1], secondA, secondB, &pairs, &restA, &restB);
    return pairs;
}

// The whole lists of A and B. A list that names its records exactly as the
// other, place by place (nearly every station of two revisions), pairs
// without sorting. `pairRest` pairs the rest (one of the two above).
template <typename NameA, typename NameB, typename PairRest>
Matching matchWith(int aCount, int bCount, const NameA &nameA, const NameB &nameB, const PairRest &pairRest)
{
    Matching m;
    m.reset(aCount, bCount);
    int same = 0;
    while (same < aCount && same < bCount && nameA(same) == nameB(same))
        ++same;
    if (same == aCount && same == bCount) {
        for (int i = 0; i < same; ++i)
            m.pair(i, i);
        return m;
    }
    QVector<int> a(aCount), b(bCount);
    for (int i = 0; i < aCount; ++i)
        a[i] = i;
    for (int j = 0; j < bCount; ++j)
        b[j] = j;
    for (const auto &p : pairRest(a, b))
        m.pair(p.first, p.second);
    return m;
}

template <typename NameA, typename NameB>
Matching match(int aCount, int bCount, const NameA &nameA, const NameB &nameB)
{
    return matchWith(aCount, bCount, nameA, nameB, [&](const QVector<int> &a, const QVector<int> &b) {
        return matchIndices(a, b, nameA, nameB);
    });
}

template <typename NameA, typename NameB, typename SecondA, typename SecondB>
Matching match(int aCount, int bCount, const NameA &nameA, const NameB &nameB, const SecondA &secondA,
               const SecondB &secondB)
{
    return matchWith(aCount, bCount, nameA, nameB, [&](const QVector<int> &a, const QVector<int> &b) {
        return matchIndices(a, b, nameA, nameB, secondA, secondB);
    });
}

// The paired records of B whose place differs: the fewest records that,
// taken out, leave the rest in the same order on both sides (the longest
// increasing run of their places in A, in B's order). One flag per record of B.
QVector<bool> movedInB(const Matching &m);

// Whether the paired records of B stand in A's order.
bool sameOrder(const Matching &m);

// The order of a list once some changes of B are taken into A:
//   keepA[i]  record i of A stays at its place (false: it is removed, or it
//             is paired and goes to B's place for it);
//   placeB[j] record j of B goes after the nearest record before it in B
//             that is there (a record B added, or a paired one that moved).
// Returns the records in their new order: (0, i) for A's record i, (1, j)
// for B's record j.
QVector<QPair<int, int>> orderAfterTaking(const Matching &m, const QVector<bool> &keepA, const QVector<bool> &placeB);

} // namespace Revision::Detail
