// Every path a whole session opens is spelt on disk the way the game asks
// for it, so that opening it takes one call: the content folder leaves the
// resolver's case-blind search (a folder listing per open) only to names
// asked for in two spellings, listed below with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "support/TempFolder.h"
#include "support/WholeSession.h"

namespace fs = std::filesystem;

namespace {

// Asked-for prefixes (the game path up to the component that needed a
// listing) that no spelling of the content can serve with one call.
const std::map<std::string, const char*> kTwoSpellings = {
    {"data", "the top folder: the code names \"data\\...\" files, the sprite files upper-cased pictures below it"},
    {"Data", "the top folder: the code names \"Data\\Sound\\...\" and \"Data\\Font\\...\" beside \"DATA\\...\""},
    {"GWK\\Data", "the kit's font and collection (\"GWK\\Data\\NL.kvf\") beside its upper-cased pictures"},
    {"DATA\\MainMenu", "the loading scene's gate picture, also named upper-cased by the archive"},
    {"DATA\\MainMenu\\gate_preload.tga", "the same picture's own name"},
};

struct Walk {
    bool found;
    std::string gamePath;
    std::string component;
};

std::vector<Walk> ReadWalks(const std::string& file) {
    std::vector<Walk> walks;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Walk w;
        std::string kind;
        std::getline(fields, kind, '\t');
        std::getline(fields, w.gamePath, '\t');
        std::getline(fields, w.component);
        w.found = kind == "found";
        walks.push_back(w);
    }
    return walks;
}

// The game path up to and including the component that was looked up.
std::string AskedPrefix(const Walk& w) {
    std::string prefix, part;
    for (size_t i = 0; i <= w.gamePath.size(); ++i) {
        const char c = i < w.gamePath.size() ? w.gamePath[i] : '\0';
        if (c != '\\' && c != '/' && c != '\0') {
            part += c;
            continue;
        }
        prefix += (prefix.empty() ? "" : "\\") + part;
        if (part == w.component) return prefix;
        part.clear();
    }
    return w.gamePath;
}

// An alpha companion's probe ("X_A.JPG", "X_A.GIF", "X_A"): a miss by design.
bool IsCompanionProbe(const std::string& name) {
    for (const char* end : {"_A", "_A.JPG", "_A.GIF"}) {
        const std::string e(end);
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

TEST(FileWalks, AWholeSessionWalksOnlyForNamesAskedInTwoSpellings) {
    // A fresh data folder on the build's content: the content's walks are
    // the ones traced (the data folder's own come from kept listings).
    testsupport::TempFolder folder;
    // A player who has played before, as in the screen runs.
    fs::create_directories(folder.Path() + "/profile/Tester");
    std::ofstream(folder.Path() + "/profile/nplay.dat", std::ios::binary) << std::string("\x06\0\0\0Tester", 10);

    // From the start through the archive load to the title, then every screen.
    std::vector<testsupport::ScreenRun> runs = {{"SCENE_LOAD", 400, "", {}, nullptr}};
    for (const testsupport::ScreenRun& r : testsupport::WholeSessionRuns()) runs.push_back(r);

    std::map<std::string, int> avoidable, twoSpellings;
    int probes = 0, otherMisses = 0;
    const std::string trace = folder.Path() + "/walks.txt";
    for (const testsupport::ScreenRun& r : runs) {
        SCOPED_TRACE(r.start);
        const std::string out = e2etest::RunHeadless(folder.Path(), r.start, r.frames, r.script,
                                                     "--trace-walks '" + trace + "'");
        if (r.endsIn != nullptr) {
            EXPECT_NE(out.find(r.endsIn), std::string::npos) << out;
        }
        for (const Walk& w : ReadWalks(trace)) {
            if (!w.found) {
                ++(IsCompanionProbe(w.component) ? probes : otherMisses);
                continue;
            }
            const std::string prefix = AskedPrefix(w);
            ++(kTwoSpellings.count(prefix) ? twoSpellings : avoidable)[prefix + "  (" + w.gamePath + ")"];
        }
    }
    std::string list;
    for (const auto& [walk, count] : avoidable) list += "  " + walk + " x" + std::to_string(count) + "\n";
    EXPECT_TRUE(avoidable.empty()) << "opens that walked although the content could spell them as asked:\n" << list;
    // The companion probes and the player's files not made yet are misses:
    // a listing that finds nothing, which no spelling can spare.
    int unavoidable = 0;
    for (const auto& entry : twoSpellings) unavoidable += entry.second;
    // The alpha companions are always probed: no probe seen, no trace at all.
    EXPECT_GT(probes, 0) << "the trace saw no walk";
    std::printf("walks: %d for names asked in two spellings; misses: %d companion probes, %d others\n",
                unavoidable, probes, otherMisses);
}

}  // namespace
