// Which content folder the game reads when no --content is given: the one a
// build made, for the program in the build tree (never a folder beside it);
// else, for the installed program, the folder beside the program's own.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(ContentFolder, TheBuildsFolderElseTheOneBesideTheProgram) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const fs::path folder = program.parent_path();
    char tmpl[] = "/tmp/plomver_content_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string built = tmpl;
    const std::string beside = "../" + folder.filename().string();  // the program's own folder, from beside

    // The program in the build tree: the build's folder, or the working folder.
    EXPECT_EQ(platform::DefaultContentFolder(built.c_str(), beside.c_str()), built);
    EXPECT_EQ(platform::DefaultContentFolder((built + "/gone").c_str(), beside.c_str()), "");
    EXPECT_EQ(platform::DefaultContentFolder(built.c_str(), ""), built);
    // The installed program: the folder beside its own, written without "..".
    EXPECT_EQ(platform::DefaultContentFolder("", beside.c_str()), folder.string());
    EXPECT_EQ(platform::DefaultContentFolder("", (beside + "/../" + folder.filename().string()).c_str()),
              folder.string() + "/../" + folder.filename().string());
    EXPECT_EQ(platform::DefaultContentFolder("", "../no-such-content-folder"), "");
    EXPECT_EQ(platform::DefaultContentFolder("", program.filename().c_str()), "") << "a file is no folder";
    EXPECT_EQ(platform::DefaultContentFolder("", ""), "");
    rmdir(tmpl);
}

}  // namespace
