// The value table: its stored text, its scrambled file, and a loader that
// takes whatever a file holds without trusting it.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "StreamFixture.h"
#include "engine/core/KvnFile.h"
#include "engine/core/Stream.h"
#include "engine/core/ValueTable.h"

namespace {

class ValueTableTest : public StreamTest {
protected:
    // A scrambled file holding the stored text as the table's own writer
    // would store it.
    void PutText(const char* name, const std::string& text) {
        KvnFileWriter w;
        ASSERT_EQ(w.Open(String(name), kFileBufferSize), 1);
        w.Begin(ValueTable::kKey);
        WriteString(&w, String(text.c_str()));
        ASSERT_EQ(w.Close(), 1);
    }
    std::string StoredText(const char* name) {
        KvnFileReader r;
        EXPECT_EQ(r.Open(String(name), kFileBufferSize), 1);
        r.Begin(ValueTable::kKey);
        EXPECT_EQ(r.VerifyChecksum(), 1);
        String text;
        ReadString(&r, &text);
        return text.GetData();
    }
    struct Entry {
        std::string name;
        int id;
        std::string value;
        bool operator==(const Entry& o) const { return name == o.name && id == o.id && value == o.value; }
    };
    static std::vector<Entry> Entries(const ValueTable& t) {
        std::vector<Entry> out;
        for (int i = 0; i < t.GetCount(); ++i) out.push_back({t.GetName(i).GetData(), t.GetId(i), t.GetValueAt(i).GetData()});
        return out;
    }
};

TEST_F(ValueTableTest, SavesTheStoredTextAndLoadsItBack) {
    ValueTable t;
    t.Add(String("home"), 0, String("x"));
    t.Add(String("shop"), 1, String("y"));
    EXPECT_EQ(t.SaveToFile(String("Data\\QXLink.qx")), 0);  // no such folder: nothing written
    m_folder.MakeDir("Data");
    ASSERT_EQ(t.SaveToFile(String("Data\\QXLink.qx")), 1);
    EXPECT_EQ(StoredText("Data\\QXLink.qx"), "home;0;x;shop;1;y;");

    ValueTable loaded;
    loaded.Add(String("stale"), 9, String("z"));
    ASSERT_EQ(loaded.LoadFromFile(String("data\\qxlink.qx")), 1);
    EXPECT_EQ(Entries(loaded), (std::vector<Entry>{{"home", 0, "x"}, {"shop", 1, "y"}}));
    EXPECT_EQ(loaded.GetValue(1), "y");
    EXPECT_EQ(loaded.GetValue(2), "Not Found");

    // Saved twice: different bytes, the same entries.
    const std::vector<uint8_t> first = Get("Data/QXLink.qx");
    ASSERT_EQ(t.SaveToFile(String("Data\\QXLink.qx")), 1);
    EXPECT_NE(Get("Data/QXLink.qx"), first);
    ValueTable again;
    ASSERT_EQ(again.LoadFromFile(String("Data\\QXLink.qx")), 1);
    EXPECT_EQ(Entries(again), Entries(loaded));
}

TEST_F(ValueTableTest, EmptyTableIsEighteenBytes) {
    ValueTable t;
    ASSERT_EQ(t.SaveToFile(String("e.qx")), 1);
    EXPECT_EQ(Get("e.qx").size(), 18u);
    ValueTable loaded;
    EXPECT_EQ(loaded.LoadFromFile(String("e.qx")), 1);
    EXPECT_EQ(loaded.GetCount(), 0);
}

TEST_F(ValueTableTest, AnyChangedByteAfterTheMagicEmptiesTheTable) {
    ValueTable t;
    t.Add(String("a"), 3, String("http://x"));
    ASSERT_EQ(t.SaveToFile(String("t.qx")), 1);
    const std::vector<uint8_t> good = Get("t.qx");
    for (size_t at = 4; at < good.size(); ++at) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x20;
        Put("t.qx", bad);
        ValueTable loaded;
        ASSERT_EQ(loaded.LoadFromFile(String("t.qx")), 1) << at;
        EXPECT_EQ(loaded.GetCount(), 0) << at;
        EXPECT_EQ(loaded.GetValue(3), "Not Found");
    }
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'k';
    Put("t.qx", badMagic);
    ValueTable loaded;
    EXPECT_EQ(loaded.LoadFromFile(String("t.qx")), 0);
    EXPECT_EQ(loaded.LoadFromFile(String("missing.qx")), 0);
}

TEST_F(ValueTableTest, LoaderSplitsTheTextIntoGroupsOfThree) {
    struct Case {
        std::string text;
        std::vector<Entry> entries;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a;1;", {}},
        {"a;1;x;", {{"a", 1, "x"}}},
        {"a;1;x;b;2;y;c", {{"a", 1, "x"}, {"b", 2, "y;"}}},      // the last value runs to the end
        {"a;1;x;b;2;y;c;", {{"a", 1, "x"}, {"b", 2, "y"}}},      // 7 ";": the last group adds nothing
        {"n;12x;v;m;-5;w;", {{"n", 0, "v"}, {"m", -5, "w"}}},    // an invalid id reads as 0
        {";;;", {{"", 0, ""}}},
        {"a;1;xyz;junk", {{"a", 1, "xyz;jun"}}},                 // the last value runs to the end
        {"a;1;x;tail", {{"a", 1, "x;tai"}}},
    };
    for (const Case& c : cases) {
        PutText("c.qx", c.text);
        ValueTable t;
        ASSERT_EQ(t.LoadFromFile(String("c.qx")), 1) << c.text;
        EXPECT_EQ(Entries(t), c.entries) << c.text;
    }
}

TEST_F(ValueTableTest, LookupSetAndClear) {
    ValueTable t;
    t.Add(String("a"), 5, String("first"));
    t.Add(String("b"), 5, String("second"));
    EXPECT_EQ(t.GetValue(5), "first");
    t.Set(0, String("c"), 6, String("third"));
    t.Set(2, String("out"), 5, String("of range"));  // changes nothing
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"c", 6, "third"}, {"b", 5, "second"}}));
    EXPECT_EQ(t.GetValue(5), "second");
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.GetValue(6), "Not Found");
}

TEST(ValueTableFindChar, FirstMatchAtOrAfterFrom) {
    const String text("a;b;;c");
    EXPECT_EQ(ValueTable::FindChar(text, ';', 0), 1);
    EXPECT_EQ(ValueTable::FindChar(text, ';', 1), 1);
    EXPECT_EQ(ValueTable::FindChar(text, ';', 2), 3);
    EXPECT_EQ(ValueTable::FindChar(text, ';', 4), 4);
    EXPECT_EQ(ValueTable::FindChar(text, ';', 5), -1);
    EXPECT_EQ(ValueTable::FindChar(text, 'a', 0), 0);
    EXPECT_EQ(ValueTable::FindChar(text, 'a', -3), 0);
    EXPECT_EQ(ValueTable::FindChar(String(""), ';', 0), -1);
}

}  // namespace
