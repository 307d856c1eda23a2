// What the game asked its content for and did not find, as "kind TAB name"
// lines: recorded from the content-miss hook in the program's own process,
// and told apart from the few lookups the content rightly lacks. Without
// gtest, so that the stage benchmark can share the stage harness.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/ContentMisses.h"

namespace testsupport {

struct OptionalContent {
    const char* line;  // "kind TAB name", as a miss is written
    const char* why;
};

// Every lookup the code makes whose absence from the content is normal, each
// once with the reason (a lookup whose absence the game handles as a matter
// of course, not as damaged content). None today: every scene and every state
// of a stage finds all it asks for.
inline const std::vector<OptionalContent>& OptionalContentLookups() {
    static const std::vector<OptionalContent> kOptional = {};
    return kOptional;
}

inline std::string MissLine(ContentKind kind, const char* name) {
    return std::string(ContentKindName(kind)) + '\t' + name;
}

// The misses that no optional lookup accounts for, each once, in order.
inline std::vector<std::string> UnexpectedMisses(const std::vector<std::string>& misses) {
    std::set<std::string> allowed, seen;
    for (const OptionalContent& o : OptionalContentLookups()) allowed.insert(o.line);
    std::vector<std::string> out;
    for (const std::string& m : misses)
        if (!allowed.count(m) && seen.insert(m).second) out.push_back(m);
    return out;
}

// Records every miss of the test's own process while it lives.
class ContentMissLog {
public:
    ContentMissLog() { SetContentMissHook(&Record, this); }
    ~ContentMissLog() { SetContentMissHook(nullptr, nullptr); }
    ContentMissLog(const ContentMissLog&) = delete;
    ContentMissLog& operator=(const ContentMissLog&) = delete;

    const std::vector<std::string>& Misses() const { return m_misses; }
    void Forget() { m_misses.clear(); }

private:
    static void Record(ContentKind kind, const char* name, void* self) {
        static_cast<ContentMissLog*>(self)->m_misses.push_back(MissLine(kind, name));
    }
    std::vector<std::string> m_misses;
};

}  // namespace testsupport
