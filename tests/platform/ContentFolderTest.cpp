// Which content folder the game reads: the one given, else the one a build
// made (for the program in the build tree), else the one beside the
// installed program, and only a folder holding the generator's marker; never
// the working folder. And the data folder kept apart from it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ContentFolder.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/plomver_content_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        game = root / "game";
        MakeContent(game, std::string(platform::kContentManifestHeader) + "\n" + "DATA/BG1.kan\n");
        platform::ClearContentFolder();
    }
    void TearDown() override {
        platform::ClearContentFolder();
        fs::remove_all(root);
    }

    static void MakeContent(const fs::path& folder, const std::string& manifest) {
        fs::create_directories(folder / "DATA");
        std::ofstream(folder / platform::kContentManifestName, std::ios::binary) << manifest;
    }

    // The content folder set now, "" for none.
    static std::string Current() {
        std::string folder;
        return platform::GetContentFolder(&folder) ? folder : "";
    }

    fs::path root, game;
};

TEST_F(ContentFolder, OnlyAFolderWithTheMarkerIsTaken) {
    const std::string header = platform::kContentManifestHeader;
    struct Case {
        const char* name;
        std::string manifest;  // written as the marker; "-" for none
        const char* why;
    } cases[] = {
        {"no-marker", "-", "holds no plomver-content.manifest"},
        {"empty-marker", "", "has a plomver-content.manifest whose first line is not"},
        {"other-header", "plomver-ruzo content manifest 2\n", "has a plomver-content.manifest whose first line is not"},
        {"header-unended", header, "has a plomver-content.manifest whose first line is not"},
        {"header-longer", header + " and more\n", "has a plomver-content.manifest whose first line is not"},
        {"header-later", "\n" + header + "\n", "has a plomver-content.manifest whose first line is not"},
    };
    for (const Case& c : cases) {
        const fs::path folder = root / c.name;
        fs::create_directories(folder);
        if (c.manifest != "-") MakeContent(folder, c.manifest);
        platform::ContentSource source;
        std::string error;
        EXPECT_FALSE(platform::UseContentFolder(folder.c_str(), nullptr, nullptr, &source, &error)) << c.name;
        EXPECT_NE(error.find("the content folder " + folder.string() + " (given with --content) " + c.why),
                  std::string::npos)
            << c.name << ": " << error;
        EXPECT_EQ(Current(), "") << c.name << ": a refused folder is not set";
    }
    // A marker that is a link (to a good one) or a folder is none.
    fs::create_directories(root / "linked");
    fs::create_symlink(game / platform::kContentManifestName, root / "linked" / platform::kContentManifestName);
    fs::create_directories(root / "foldered" / platform::kContentManifestName);
    for (const char* name : {"linked", "foldered"}) {
        platform::ContentSource source;
        std::string error;
        EXPECT_FALSE(platform::UseContentFolder((root / name).c_str(), nullptr, nullptr, &source, &error)) << name;
        EXPECT_NE(error.find(platform::kContentManifestName), std::string::npos) << error;
    }
    // Missing, or a file.
    std::ofstream(root / "file") << "a file";
    for (const auto& [name, why] : {std::pair{"missing", "is missing"}, std::pair{"file", "is not a folder"}}) {
        platform::ContentSource source;
        std::string error;
        EXPECT_FALSE(platform::UseContentFolder((root / name).c_str(), nullptr, nullptr, &source, &error));
        EXPECT_NE(error.find((root / name).string() + " (given with --content) " + why), std::string::npos) << error;
    }
    // The folder itself, and through a link to it (an installed package may be one).
    fs::create_directory_symlink(game, root / "game-link");
    for (const fs::path& folder : {game, root / "game-link"}) {
        platform::ContentSource source = platform::ContentSource::Build;
        std::string error;
        EXPECT_TRUE(platform::UseContentFolder(folder.c_str(), nullptr, nullptr, &source, &error)) << error;
        EXPECT_EQ(source, platform::ContentSource::Given);
        EXPECT_EQ(Current(), folder.string());
    }
}

TEST_F(ContentFolder, TheGivenElseTheBuildsElseTheOneBesideTheProgramAndNothingElse) {
    platform::ContentSource source;
    std::string error;
    // The given folder wins over the build's.
    ASSERT_TRUE(platform::UseContentFolder(game.c_str(), "/no/such/build", nullptr, &source, &error)) << error;
    EXPECT_EQ(source, platform::ContentSource::Given);
    EXPECT_FALSE(platform::UseContentFolder("", game.c_str(), nullptr, &source, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;

    // The program in the build tree: the build's folder, and no other where it is gone.
    platform::ClearContentFolder();
    EXPECT_TRUE(platform::UseContentFolder(nullptr, game.c_str(), "../share", &source, &error)) << error;
    EXPECT_EQ(source, platform::ContentSource::Build);
    EXPECT_EQ(Current(), game.string());
    platform::ClearContentFolder();
    const std::string gone = (root / "gone").string();
    EXPECT_FALSE(platform::UseContentFolder(nullptr, gone.c_str(), "../share", &source, &error));
    EXPECT_NE(error.find("the content folder " + gone + " (the one this build made) is missing"), std::string::npos)
        << error;
    EXPECT_EQ(Current(), "") << "never the working folder";

    // The installed program: the path taken from its own folder, each "../"
    // a folder up, written without "..".
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    std::string up;
    for (const auto& part : program.relative_path()) {
        (void)part;
        up += "../";
    }
    const std::string beside = up + game.relative_path().string();
    ASSERT_TRUE(platform::UseContentFolder(nullptr, "", beside.c_str(), &source, &error)) << error;
    EXPECT_EQ(source, platform::ContentSource::BesideProgram);
    EXPECT_EQ(Current(), game.string());
    platform::ClearContentFolder();
    EXPECT_FALSE(platform::UseContentFolder(nullptr, "", (up + "no/such/share").c_str(), &source, &error));
    EXPECT_NE(error.find("/no/such/share (installed beside the program) is missing"), std::string::npos) << error;
    EXPECT_EQ(Current(), "");
    EXPECT_FALSE(platform::UseContentFolder(nullptr, "", "", &source, &error));
    EXPECT_EQ(Current(), "");
}

TEST_F(ContentFolder, TheDataFolderLiesApartFromIt) {
    platform::ContentSource source;
    std::string error;
    ASSERT_TRUE(platform::UseContentFolder(game.c_str(), nullptr, nullptr, &source, &error)) << error;
    fs::create_directories(root / "apart");
    fs::create_directory_symlink(root, root / "up-link");
    struct Case {
        fs::path data;
        bool apart;
        const char* why;
    } cases[] = {
        {game, false, "is the content folder"},
        {game / ".", false, "is the content folder"},
        {game / "DATA", false, "lies inside it"},
        {game / "profile", false, "lies inside it"},  // still to be made
        {game / "profile" / "deeper" / "still", false, "lies inside it"},
        {root / "up-link" / "game" / "saves", false, "lies inside it"},  // through a link on the way
        {root, false, "lies inside the data folder"},
        {root / "apart", true, ""},
        {root / "apart" / "new", true, ""},
        {root / "game-saves", true, ""},  // a name that only begins like it
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_EQ(platform::DataFolderApartFromContent(c.data.string(), &error), c.apart) << c.data;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.data << ": " << error;
    }
    EXPECT_FALSE(fs::exists(game / "profile")) << "judging a data folder makes none";
    EXPECT_FALSE(fs::exists(root / "apart" / "new"));
    EXPECT_FALSE(fs::exists(root / "game-saves"));
}

}  // namespace
