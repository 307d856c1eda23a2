// The scene table against the scenes' own sources: every scene name that a
// scene or the play code names (every switch target among them) is a row of
// the table, so no switch can end the program by naming a scene that does
// not exist. "Exit" and "EXIT" name no scene on purpose and are not scene
// names of this form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "main/SceneTable.h"

namespace {

std::set<std::string> RegisteredNames() {
    int count = 0;
    const SceneTableEntry* table = GetSceneTable(&count);
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(names.insert(table[i].name).second) << "registered twice: " << table[i].name;
        EXPECT_NE(table[i].create, nullptr) << table[i].name;
    }
    return names;
}

// Every string literal of scene-name form in the sources below `folder`.
std::set<std::string> NamedScenes(const std::string& folder) {
    const std::regex literal("\"((SCENE|STD)_[A-Z0-9_]+)\"");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

TEST(SceneTable, EverySceneNameTheGameUsesIsRegistered) {
    const std::set<std::string> registered = RegisteredNames();
    EXPECT_EQ(registered.count(kFirstSceneName), 1u);
    std::set<std::string> used;
    for (const char* folder : {"src/scenes", "src/play", "src/main"}) {
        const std::set<std::string> found = NamedScenes(std::string(PLOMVER_SOURCE_DIR) + "/" + folder);
        used.insert(found.begin(), found.end());
    }
    // The front end's switch targets are among them (the scan reads the sources).
    for (const char* target : {"SCENE_TITLE", "SCENE_MAIN_MENU", "SCENE_SELECT_PROFILE", "SCENE_UPGRADEOPTION",
                               "SCENE_LOAD_REPLAY", "SCENE_HALL_OF_FAME", "SCENE_HIGH_SCORE", "SCENE_EXTRAMONEY"})
        EXPECT_EQ(used.count(target), 1u) << target;
    for (const std::string& name : used)
        EXPECT_EQ(registered.count(name), 1u) << name << " is named by a scene but not registered";
}

}  // namespace
