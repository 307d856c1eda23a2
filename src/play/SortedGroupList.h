#pragma once
#include "engine/core/Array.h"
#include "engine/core/Geometry.h"

// One group of the board: its size and the column and row of the cell that
// represents it (as floats).
struct GroupEntry {
    int nSize;
    Vec2 vPoint;
};

// The board's groups, one owned entry per group size present, sorted by size
// ascending. The angel eggs read it to pick their targets.
class SortedGroupList {
public:
    SortedGroupList() = default;
    SortedGroupList(const SortedGroupList&) = delete;
    SortedGroupList& operator=(const SortedGroupList&) = delete;
    ~SortedGroupList();

    // Places a new entry by bisection; an entry of an equal size goes after.
    void Insert(int nSize, const Vec2& vPoint);
    // The index of the entry of that size, or -1.
    int Find(int nSize) const;
    // The point of entry nIndex (0 <= nIndex < GetCount()).
    const Vec2& PointAt(int nIndex) const;
    void SetPointAt(int nIndex, const Vec2& vPoint);
    int SizeAt(int nIndex) const;
    int GetCount() const;
    // Deletes every entry.
    void Clear();

private:
    Array<GroupEntry*> m_aEntries;
};
