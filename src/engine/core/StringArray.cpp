#include "engine/core/StringArray.h"

StringArray::StringArray() : m_items(nullptr), m_count(0), m_capacity(0) {}

StringArray::StringArray(const StringArray& other) : StringArray() { *this = other; }

StringArray& StringArray::operator=(const StringArray& other) {
    if (this == &other)
        return *this;
    Free();
    Reserve(other.m_capacity);
    for (int i = 0; i < other.m_count; ++i)
        m_items[i] = other.m_items[i];
    m_count = other.m_count;
    return *this;
}

StringArray::~StringArray() { Free(); }

void StringArray::Reserve(int n) {
    if (m_capacity >= n)
        return;
    String* items = new String[n];
    for (int i = 0; i < m_count; ++i)
        items[i] = m_items[i];
    delete[] m_items;
    m_items = items;
    m_capacity = n;
}

void StringArray::Add(const String& s) {
    if (m_count == m_capacity) {
        const String copy(s);  // s may be one of our own items
        Reserve(m_capacity * 2 + 1);
        m_items[m_count++] = copy;
        return;
    }
    m_items[m_count++] = s;
}

void StringArray::RemoveRange(int index, int n) {
    if (index + n < m_count) {
        for (int i = index + n; i < m_count; ++i)
            m_items[i - n] = m_items[i];
        m_count -= n;
    } else {
        m_count = index;
    }
}

void StringArray::Free() {
    delete[] m_items;
    m_items = nullptr;
    m_count = m_capacity = 0;
}
