// What fuzz_kvn does with one input, shared with the unit test that runs every
// seed of its corpus. The input is loaded twice: as a scrambled file of its
// own (almost always refused or failing its checksum), and as the payload of
// a well-formed scrambled file, which reaches the value table's parser. Every
// loaded table is checked against an independent parse of the same text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KvnFile.h"
#include "engine/core/Stream.h"
#include "engine/core/String.h"
#include "engine/core/ValueTable.h"
#include "platform/Files.h"

namespace kvnfuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Entry {
    std::string name;
    int id;
    std::string value;
};

// The decimal id as the loader reads it: an optional '-' and digits, else 0;
// wraps modulo 2^32.
inline int ParseId(const std::string& s) {
    size_t i = 0;
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        i = 1;
    }
    uint32_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10u + static_cast<uint32_t>(s[i] - '0');
    }
    return static_cast<int>(negative ? 0u - v : v);
}

// Fields end at ";"; the value of a group whose ";" is the text's last one
// runs to the text's last character, which it leaves out.
inline std::vector<Entry> ExpectedEntries(const std::string& text) {
    std::vector<size_t> semis;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ';') semis.push_back(i);
    std::vector<Entry> out;
    size_t start = 0;
    for (size_t g = 0; g + 3 <= semis.size(); g += 3) {
        Entry e;
        e.name = text.substr(start, semis[g] - start);
        start = semis[g] + 1;
        e.id = ParseId(text.substr(start, semis[g + 1] - start));
        start = semis[g + 1] + 1;
        const size_t end = g + 3 == semis.size() ? text.size() - 1 : semis[g + 2];
        e.value = text.substr(start, end - start);
        start = semis[g + 2] + 1;
        out.push_back(e);
    }
    return out;
}

inline void CheckTable(const ValueTable& t, const std::vector<Entry>& expected) {
    Check(t.GetCount() == static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const int k = static_cast<int>(i);
        Check(std::string(t.GetName(k).GetData(), static_cast<size_t>(t.GetName(k).GetLength())) == expected[i].name);
        Check(t.GetId(k) == expected[i].id);
        Check(std::string(t.GetValueAt(k).GetData(), static_cast<size_t>(t.GetValueAt(k).GetLength())) ==
              expected[i].value);
    }
}

inline void StoreRaw(const char* name, const uint8_t* data, size_t size) {
    std::string host;
    Check(platform::ResolveGamePath(name, &host));
    FILE* f = std::fopen(host.c_str(), "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

// True when the input, as the payload of a well-formed file, loaded at least
// one entry.
inline bool DecodeValueTable(const uint8_t* data, size_t size) {
    // The input as a file of its own.
    StoreRaw("raw.qx", data, size);
    {
        ValueTable t;
        const int loaded = t.LoadFromFile(String("raw.qx"));
        Check(loaded == (size >= 4 && std::memcmp(data, "KVN ", 4) == 0 ? 1 : 0));
        Check(loaded == 1 || t.GetCount() == 0);
    }

    // The input as the payload of a file with a valid checksum.
    {
        KvnFileWriter w;
        Check(w.Open(String("wrapped.qx"), 7) == 1);
        Check(w.Begin(ValueTable::kKey) == 8);
        Check(w.Write(data, static_cast<unsigned>(size)) == static_cast<int>(size));
        Check(w.Close() == 1);
    }
    {
        // The payload reads back through a small, chunked buffer.
        KvnFileReader r;
        Check(r.Open(String("wrapped.qx"), 5) == 1);
        Check(r.Begin(ValueTable::kKey) == 8);
        Check(r.VerifyChecksum() == 1);
        std::vector<uint8_t> back(size + 8);
        size_t got = 0;
        for (int n; (n = r.Read(back.data() + got, static_cast<unsigned>(std::min<size_t>(13, back.size() - got)))) > 0;)
            got += static_cast<size_t>(n);
        Check(got == size + 2);  // the checksum follows the payload
        Check(size == 0 || std::memcmp(back.data(), data, size) == 0);
    }
    ValueTable t;
    Check(t.LoadFromFile(String("wrapped.qx")) == 1);

    // The stored text: a signed 32-bit length and the bytes, up to a zero.
    std::string text;
    bool known = true;
    if (size >= 4) {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data[i]) << (8 * i);
        const int32_t length = static_cast<int32_t>(u);
        if (length >= 1 && static_cast<size_t>(length) <= size - 4) {
            const char* p = reinterpret_cast<const char*>(data + 4);
            text.assign(p, strnlen(p, static_cast<size_t>(length)));
        } else if (length >= 1 && static_cast<size_t>(length) <= size - 4 + 2) {
            known = false;  // the text takes in the checksum bytes as well
        }
    }
    if (known) CheckTable(t, ExpectedEntries(text));

    // A table whose texts hold no ";" keeps its entries through a save.
    bool plain = true;
    for (int i = 0; i < t.GetCount(); ++i)
        if (ValueTable::FindChar(t.GetValueAt(i), ';', 0) >= 0) plain = false;
    if (plain && t.GetCount() > 0) {
        Check(t.SaveToFile(String("again.qx")) == 1);
        ValueTable u;
        Check(u.LoadFromFile(String("again.qx")) == 1);
        Check(u.GetCount() == t.GetCount());
        for (int i = 0; i < t.GetCount(); ++i)
            Check(u.GetName(i) == t.GetName(i) && u.GetId(i) == t.GetId(i) && u.GetValueAt(i) == t.GetValueAt(i));
    }
    return t.GetCount() > 0;
}

}  // namespace kvnfuzz
