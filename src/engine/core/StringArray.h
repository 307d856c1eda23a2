#pragma once

#include "engine/core/String.h"

// Growable array of Strings held by value.
//
// - The storage is one block of GetCapacity() default-constructed Strings;
//   strings beyond GetCount() are valid (empty or stale) and stay in the
//   block until it is freed or replaced.
// - Same growth rule as Array: a full array grows to capacity * 2 + 1.
// - No bounds checks: ItemAt / operator[] expect 0 <= i < GetCount().
class StringArray {
public:
    StringArray();
    StringArray(const StringArray& other);
    StringArray& operator=(const StringArray& other);
    ~StringArray();

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }

    String* ItemAt(int i) { return &m_items[i]; }
    const String* ItemAt(int i) const { return &m_items[i]; }
    String& operator[](int i) { return m_items[i]; }
    const String& operator[](int i) const { return m_items[i]; }

    // When capacity < n: a new block of n strings, items 0..count-1 assigned
    // into it, the old block destroyed. Never shrinks.
    void Reserve(int n);
    void Add(const String& s);
    // As Array::RemoveRange, moving strings down by assignment.
    void RemoveRange(int index, int n);
    // Destroys the block (every string in it).
    void Free();

private:
    String* m_items;
    int m_count;
    int m_capacity;
};
