/*
 * Keeps heap-allocated group entries in an Array sorted by size and owns each one. Insert picks a
 * position by bisection, and Find looks a size up by binary search. The indexed accessors read or
 * change the entry at a position. Clear, also run by the destructor, deletes every entry before
 * freeing the array.
 */
#include "play/SortedGroupList.h"

SortedGroupList::~SortedGroupList()
{
    Clear();
}

void SortedGroupList::Insert(int nSize, const Vec2& vPoint)
{
    GroupEntry* pEntry = new GroupEntry{nSize, vPoint};
    const int nCount = m_aEntries.GetCount();
    if (nCount == 0) {
        m_aEntries.Add(pEntry);
        return;
    }
    int lo = 0;
    int hi = nCount - 1;
    // The loop stops once hi - lo is at most 1; the checks below then place the entry before lo,
    // before hi, or after hi.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (nSize < (*m_aEntries.ItemAt(mid))->nSize)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    int nAt;
    if (nSize < (*m_aEntries.ItemAt(lo))->nSize)
        nAt = lo;
    else if (nSize < (*m_aEntries.ItemAt(hi))->nSize)
        nAt = hi;
    else
        nAt = hi + 1;
    m_aEntries.InsertAt(nAt, pEntry);
}

int SortedGroupList::Find(int nSize) const
{
    int lo = 0;
    int hi = m_aEntries.GetCount() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int nMidSize = (*m_aEntries.ItemAt(mid))->nSize;
        if (nMidSize == nSize)
            return mid;
        if (nSize < nMidSize)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

const Vec2& SortedGroupList::PointAt(int nIndex) const
{
    return (*m_aEntries.ItemAt(nIndex))->vPoint;
}

void SortedGroupList::SetPointAt(int nIndex, const Vec2& vPoint)
{
    (*m_aEntries.ItemAt(nIndex))->vPoint = vPoint;
}

int SortedGroupList::SizeAt(int nIndex) const
{
    return (*m_aEntries.ItemAt(nIndex))->nSize;
}

int SortedGroupList::GetCount() const
{
    return m_aEntries.GetCount();
}

void SortedGroupList::Clear()
{
    for (int i = 0; i < m_aEntries.GetCount(); ++i)
        delete *m_aEntries.ItemAt(i);
    m_aEntries.Free();
}
