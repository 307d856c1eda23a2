/*
 * Tests for Array, StringArray and NameMap that use only their public calls, covering capacity
 * growth, insertion, range removal, freeing and sorted lookup by name. Each test builds its own
 * containers, so no state passes from one test to the next. The NameMap tests store pointers to
 * local ints that outlive the map inside the same test.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Array.h"
#include "engine/core/NameMap.h"
#include "engine/core/StringArray.h"

namespace {

TEST(Array, GrowsToTwiceCapacityPlusOne) {
    Array<int> a;
    int seen[5] = {0};
    int distinct = 0;
    for (int i = 0; i < 16; ++i) {
        a.Add(i);
        // A capacity is recorded only when it differs from the last one recorded, so seen holds
        // the sequence of growths, which follows new = 2 * old + 1 from zero.
        if (distinct == 0 || seen[distinct - 1] != a.GetCapacity())
            seen[distinct++] = a.GetCapacity();
        // The fifth growth comes at the sixteenth Add, because 15 elements fill capacity 15 and
        // the next one needs 31. The break and the loop's end therefore coincide, and all 16
        // values are present.
        if (distinct == 5)
            break;
    }
    const int expected[5] = {1, 3, 7, 15, 31};
    ASSERT_EQ(distinct, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seen[i], expected[i]);
    ASSERT_EQ(a.GetCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(*a.ItemAt(i), i);

    a.Reserve(10);  // never shrinks
    EXPECT_EQ(a.GetCapacity(), 31);
    a.Reserve(40);  // exactly n
    EXPECT_EQ(a.GetCapacity(), 40);
    // The element at index 15 survives the reallocation that Reserve(40) makes.
    EXPECT_EQ(a[15], 15);
}

TEST(Array, InsertAtAndRemoveRange) {
    Array<int> a;
    // Insertions at the front, in the middle and at index == count build 0..4. For example,
    // InsertAt(3, 4) on three elements appends, and InsertAt(3, 3) then moves the 4 one place
    // right.
    a.InsertAt(0, 2);
    a.InsertAt(0, 0);
    a.InsertAt(1, 1);
    a.InsertAt(3, 4);
    a.InsertAt(3, 3);
    ASSERT_EQ(a.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], i);

    struct Case {
        int index, n;
        std::vector<int> left;
    } cases[] = {
        {2, 10, {0, 1}}, {1, 2, {0, 3, 4}}, {0, 5, {}}, {3, 2, {0, 1, 2}}, {4, 1, {0, 1, 2, 3}}, {5, 0, {0, 1, 2, 3, 4}}, {0, 0, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Copying a gives every case the same five elements to start from.
        Array<int> b(a);
        b.RemoveRange(c.index, c.n);
        ASSERT_EQ(b.GetCount(), static_cast<int>(c.left.size())) << c.index << "," << c.n;
        for (int i = 0; i < b.GetCount(); ++i)
            EXPECT_EQ(b[i], c.left[static_cast<size_t>(i)]);
    }
}

TEST(Array, SetSizeFreeAndDeleteStrings) {
    Array<int> a;
    // On an empty array, SetSize makes both the count and the capacity exactly 4.
    a.SetSize(4);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.GetCapacity(), 4);
    a.Free();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);

    Array<String*> owned;
    owned.Add(new String("a"));
    // A null entry among owned pointers is accepted, and DeleteStrings still empties the array.
    owned.Add(nullptr);
    owned.Add(new String("b"));
    owned.DeleteStrings();  // the leak checker of the sanitizer build catches a miss
    EXPECT_EQ(owned.GetCount(), 0);
}

TEST(StringArray, GrowthAndRemoveRange) {
    StringArray a;
    for (int i = 0; i < 8; ++i)
        a.Add(String::FromInt(i, 10));
    EXPECT_EQ(a.GetCount(), 8);
    // Eight Adds go through capacities 1, 3, 7 and 15, the same rule Array uses.
    EXPECT_EQ(a.GetCapacity(), 15);
    // The new item is taken from the array itself, and with 8 of 15 slots used no growth happens
    // here.
    a.Add(*a.ItemAt(0));
    EXPECT_TRUE(a[8] == "0");

    // This removes "1", "2" and "3", the three entries starting at index 1.
    a.RemoveRange(1, 3);
    const char* expected[] = {"0", "4", "5", "6", "7", "0"};
    ASSERT_EQ(a.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(*a.ItemAt(i) == expected[i]) << i;
    a.RemoveRange(2, 100);
    EXPECT_EQ(a.GetCount(), 2);
    // Removal never gives back capacity, even when it clamps an oversized count.
    EXPECT_EQ(a.GetCapacity(), 15);

    StringArray copy(a);
    EXPECT_TRUE(copy[1] == "4");
    a.Free();
    EXPECT_EQ(a.GetCapacity(), 0);
    // The copy owns its own strings: freeing a leaves both of the copy's entries intact.
    EXPECT_EQ(copy.GetCount(), 2);
}

TEST(NameMap, InsertKeepsOrderDuplicatesAfter) {
    NameMap<int> map;
    int b = 2, a1 = 1, c = 3, a2 = 11;
    map.Insert("B", &b);
    map.Insert("A", &a1);
    map.Insert("C", &c);
    map.Insert("A", &a2);
    ASSERT_EQ(map.GetCount(), 4);
    const char* keys[] = {"A", "A", "B", "C"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(map.KeyAt(i) == keys[i]);
    EXPECT_EQ(map.ValueAt(0), &a1);  // an equal key lands after the existing one
    EXPECT_EQ(map.ValueAt(1), &a2);
    EXPECT_EQ(map.Find("D"), nullptr);
    EXPECT_EQ(map.Find("B"), &b);
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.Find("B"), nullptr);
}


// Every size from 0 to 21, keys inserted in a scrambled order and including
// prefixes of each other and bytes >= 0x80: every key is found, absent keys
// (in between, before, after) are not, and the order is String order.
TEST(NameMap, FindOnEverySize) {
    // The keys are listed in the order the map must keep. Bytes 0x80 and 0xFF come before 'A', so
    // String order ranks those high bytes below plain ASCII, as a signed char comparison would.
    const char* sorted[] = {"", "\x80", "\xFF", "A", "AB", "ABC", "ABD", "B", "BA", "C", "CC", "D", "E",
                            "EE", "F", "G", "H", "HH", "I", "J", "a"};
    // Each absent key falls between present keys, before or after all of them, or is a present key
    // with bytes added.
    const char* absent[] = {"\x81", "AA", "ABCD", "AC", "BB", "Z", "b", "CCC", "\x80\x80"};
    const int total = static_cast<int>(sizeof sorted / sizeof sorted[0]);
    for (int size = 0; size <= total; ++size) {
        int values[32];
        NameMap<int> map;
        for (int k = 0; k < size; ++k) {
            // A scrambled order: stepping by 7 visits every index unless 7
            // divides the size; those sizes go in reverse.
            const int j = (size % 7 == 0) ? (size - 1 - k) : (k * 7 + 3) % size;
            // For size 5 the insertion order is 3, 0, 2, 4, 1, from (k * 7 + 3) % 5. For sizes 7,
            // 14 and 21 the order is reversed instead.
            values[j] = j;
            map.Insert(sorted[j], &values[j]);
        }
        ASSERT_EQ(map.GetCount(), size);
        for (int i = 0; i < size; ++i) {
            EXPECT_TRUE(map.KeyAt(i) == sorted[i]) << "size " << size << " at " << i;
            EXPECT_EQ(map.Find(sorted[i]), &values[i]) << "size " << size << " key " << i;
        }
        // Keys of sorted beyond this size were never inserted, so they must miss as well.
        for (int i = size; i < total; ++i)
            EXPECT_EQ(map.Find(sorted[i]), nullptr) << "size " << size;
        for (const char* key : absent)
            EXPECT_EQ(map.Find(key), nullptr) << "size " << size;
    }
}

}  // namespace

// Of two equal "A" keys, Remove takes out exactly one and returns true. The remaining keys stay
// sorted, and removing an absent key returns false.
TEST(NameMapRemove, RemovesOneEntryAndKeepsTheOrder) {
    NameMap<int> map;
    int a = 1, b = 2, c = 3;
    map.Insert("B", &b);
    map.Insert("A", &a);
    map.Insert("C", &c);
    map.Insert("A", &a);
    EXPECT_TRUE(map.Remove("A"));
    ASSERT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.KeyAt(0), "A");
    EXPECT_EQ(map.KeyAt(1), "B");
    EXPECT_EQ(map.KeyAt(2), "C");
    EXPECT_EQ(map.Find("C"), &c);
    EXPECT_FALSE(map.Remove("D"));
}
