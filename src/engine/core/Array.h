#pragma once

#include <type_traits>

#include "engine/core/String.h"

// Growable array of plain values or pointers.
//
// - Storage grows only: adding to a full array grows it to capacity * 2 + 1
//   (capacities 1, 3, 7, 15, 31, ...); Reserve(n) allocates exactly n.
// - The array never constructs, destroys or deletes what its elements point
//   to, except DeleteStrings.
// - No bounds checks: ItemAt / operator[] expect 0 <= i < GetCount().
// - The destructor frees the storage (not the pointees). Copies copy the
//   elements (pointers are copied, not what they point to).
template <class T>
class Array {
public:
    Array() : m_items(nullptr), m_count(0), m_capacity(0) {}
    Array(const Array& other) : Array() { CopyFrom(other); }
    Array& operator=(const Array& other) {
        if (this != &other) {
            Free();
            CopyFrom(other);
        }
        return *this;
    }
    Array(Array&& other) noexcept : m_items(other.m_items), m_count(other.m_count), m_capacity(other.m_capacity) {
        other.m_items = nullptr;
        other.m_count = other.m_capacity = 0;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            Free();
            m_items = other.m_items;
            m_count = other.m_count;
            m_capacity = other.m_capacity;
            other.m_items = nullptr;
            other.m_count = other.m_capacity = 0;
        }
        return *this;
    }
    ~Array() { Free(); }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }

    T* ItemAt(int i) { return &m_items[i]; }
    const T* ItemAt(int i) const { return &m_items[i]; }
    T& operator[](int i) { return m_items[i]; }
    const T& operator[](int i) const { return m_items[i]; }
    T* GetData() { return m_items; }
    const T* GetData() const { return m_items; }

    void Add(const T& item) {
        if (m_count == m_capacity) {
            const T copy = item;  // item may live in the storage about to be freed
            Grow();
            m_items[m_count++] = copy;
            return;
        }
        m_items[m_count++] = item;
    }

    // Elements index..count-1 move up by one; expects 0 <= index <= count.
    void InsertAt(int index, const T& item) {
        const T copy = item;
        if (m_count == m_capacity)
            Grow();
        for (int i = m_count; i > index; --i)
            m_items[i] = m_items[i - 1];
        m_items[index] = copy;
        ++m_count;
    }

    // When capacity < n: new storage of exactly n elements. Never shrinks.
    void Reserve(int n) {
        if (m_capacity >= n)
            return;
        T* items = new T[n];
        for (int i = 0; i < m_count; ++i)
            items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = n;
    }

    // Reserve(n), then count = n. New elements are not initialised beyond
    // T's default construction (plain values hold garbage): the caller fills them.
    void SetSize(int n) {
        Reserve(n);
        m_count = n;
    }

    // Drops n elements from index on, moving the tail down; when
    // index + n reaches the end, everything from index on is dropped.
    void RemoveRange(int index, int n) {
        if (index + n < m_count) {
            for (int i = index + n; i < m_count; ++i)
                m_items[i - n] = m_items[i];
            m_count -= n;
        } else {
            m_count = index;
        }
    }

    void RemoveAt(int index) { RemoveRange(index, 1); }

    // Frees the storage; the elements themselves are not touched.
    void Free() {
        delete[] m_items;
        m_items = nullptr;
        m_count = m_capacity = 0;
    }

    // For an array of owned String pointers: deletes every non-null element,
    // then frees the storage.
    void DeleteStrings() {
        static_assert(std::is_same<T, String*>::value, "DeleteStrings is for Array<String*>");
        for (int i = 0; i < m_count; ++i)
            delete m_items[i];
        Free();
    }

private:
    void Grow() { Reserve(m_capacity * 2 + 1); }

    void CopyFrom(const Array& other) {
        Reserve(other.m_capacity);
        for (int i = 0; i < other.m_count; ++i)
            m_items[i] = other.m_items[i];
        m_count = other.m_count;
    }

    T* m_items;
    int m_count;
    int m_capacity;
};
