// A list of (name, id, value) texts kept in a scrambled file and looked up by
// id. Stored as one String: for each entry its name, ";", its id in decimal,
// ";", its value, ";" (names and values cannot hold ";": there is no escape).
#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"

class ValueTable {
public:
    ValueTable() = default;
    virtual ~ValueTable() = default;

    void Add(const String& name, const int& id, const String& value);
    // Overwrites entry index; an index outside the table changes nothing.
    void Set(const int& index, const String& name, const int& id, const String& value);
    // The value of the first entry with this id, or "Not Found".
    String GetValue(int id) const;
    void Clear();

    int GetCount() const { return m_ids.GetCount(); }
    const String& GetName(int index) const { return m_names[index]; }
    int GetId(int index) const { return m_ids[index]; }
    const String& GetValueAt(int index) const { return m_values[index]; }

    // 1 when the file was written whole; 0 when it did not open or a write
    // failed (the old file then stays as it was).
    int SaveToFile(const String& path);
    // Clears the table, then loads it. 1 when the file opened as a scrambled
    // file, else 0. A file whose checksum does not match loads as an empty
    // table and still answers 1.
    int LoadFromFile(const String& path);

    // Index of the first ch at or after from, or -1 when there is none.
    static int FindChar(const String& text, const char& ch, int from);

    // The key of the scrambler and checksum of every value-table file.
    static const uint32_t kKey;

private:
    StringArray m_names;
    Array<int> m_ids;
    StringArray m_values;
};
