#pragma once

#include "engine/core/Array.h"
#include "engine/core/String.h"

// Map from String keys to borrowed pointers, kept in ascending key order by
// String::operator< (signed bytes, a prefix first) and searched by bisection.
//
// - The map owns its entries and their keys, never the values: whoever owns
//   the values deletes them (walk ValueAt(0..GetCount()-1)) before Clear.
// - Insert does not reject duplicates; an equal key lands after the entry
//   already bearing it. Callers look the key up first.
// - Keys are compared exactly (case-sensitive); callers that want case-blind
//   names upper-case them first.
//
// NameMapBase holds the untyped entries and the search; NameMap<T> is the
// typed face every caller uses.
class NameMapBase {
public:
    struct Entry {
        String key;
        void* value;
    };

    NameMapBase() = default;
    NameMapBase(const NameMapBase&) = delete;
    NameMapBase& operator=(const NameMapBase&) = delete;
    ~NameMapBase();

    int GetCount() const { return m_entries.GetCount(); }
    bool IsEmpty() const { return m_entries.GetCount() == 0; }
    // Entries in key order; no bounds check.
    const String& KeyAt(int i) const { return m_entries[i]->key; }

    // Deletes every entry (and its key) and frees the entry array.
    void Clear();
    // Removes the first entry whose key equals `key` (not its value); false
    // when there is none. Order of the others is kept.
    bool Remove(const String& key);

protected:
    void InsertValue(const String& key, void* value);
    void* FindValue(const String& key) const;
    void* ValueAtIndex(int i) const { return m_entries[i]->value; }

private:
    Array<Entry*> m_entries;
};

template <class T>
class NameMap : public NameMapBase {
public:
    void Insert(const String& key, T* value) {
        InsertValue(key, const_cast<void*>(static_cast<const void*>(value)));
    }
    // The value whose key equals `key`, or null.
    T* Find(const String& key) const { return static_cast<T*>(FindValue(key)); }
    T* ValueAt(int i) const { return static_cast<T*>(ValueAtIndex(i)); }
};
