/*
 * Keeps heap-allocated Entry records in a pointer array sorted by String::operator<. InsertValue
 * and FindValue both bisect down to a window of one or two neighbouring entries and then test
 * those entries directly. Clear and Remove delete only the Entry records, never the values they
 * point to.
 */
#include "engine/core/NameMap.h"

NameMapBase::~NameMapBase() { Clear(); }

void NameMapBase::Clear() {
    for (int i = 0; i < m_entries.GetCount(); ++i)
        delete m_entries[i];
    m_entries.Free();
}

bool NameMapBase::Remove(const String& key) {
    for (int i = 0; i < m_entries.GetCount(); ++i) {
        if (m_entries[i]->key == key) {
            // The entry is deleted while the array still holds its pointer; once RemoveAt drops
            // the pointer, nothing else reaches the entry.
            delete m_entries[i];
            m_entries.RemoveAt(i);
            return true;
        }
    }
    return false;
}

void NameMapBase::InsertValue(const String& key, void* value) {
    Entry* entry = new Entry{key, value};
    const int count = m_entries.GetCount();
    if (count == 0) {
        m_entries.Add(entry);
        return;
    }
    // Narrow to at most two neighbouring candidates, then place the key
    // before the first one it sorts below.
    int lo = 0;
    int hi = count - 1;
    // Each step drops mid itself as well as one half, and lo never passes hi because mid lies
    // strictly between them. Example: keys A, C, E and new key D: mid is 1, D is not below C, so
    // lo becomes 2 and the window is [2,2]; D is below E, so it goes in at 2, giving A C D E.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (key < m_entries[mid]->key)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // An equal key is never below its twin, so it falls through to a later slot.
    int position;
    if (key < m_entries[lo]->key)
        position = lo;
    else if (key < m_entries[hi]->key)
        position = hi;
    else
        position = hi + 1;
    m_entries.InsertAt(position, entry);
}

void* NameMapBase::FindValue(const String& key) const {
    const int count = m_entries.GetCount();
    if (count == 0)
        return nullptr;
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const String& midKey = m_entries[mid]->key;
        if (key == midKey)
            return m_entries[mid]->value;
        if (key < midKey)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // The loop leaves one or two candidates (lo may equal hi), and both are tested.
    if (key == m_entries[lo]->key)
        return m_entries[lo]->value;
    if (key == m_entries[hi]->key)
        return m_entries[hi]->value;
    return nullptr;
}
