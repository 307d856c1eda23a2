// Links planted in the game folder lead no operation outside it: every file
// operation through a link, or on a link, fails or acts on the link alone,
// and a sentinel folder outside keeps its names, bytes and modes. Run with
// the kernel's one-call resolution and with the folder-by-folder walk, and
// with a content folder behind the game folder that has the same links
// planted (reads fall back to it, writes make the folders it has).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "platform/FileRights.h"
#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"

namespace {

using testsupport::SentinelFolder;
using testsupport::TempFolder;

struct Operation {
    const char* name;
    std::function<bool(const char*)> run;  // true when the operation succeeded
};

std::vector<Operation> Operations() {
    return {
        {"OpenFile rb", [](const char* p) { FILE* f = platform::OpenFile(p, "rb"); return f && !fclose(f); }},
        {"OpenFile wb", [](const char* p) { FILE* f = platform::OpenFile(p, "wb"); return f && !fclose(f); }},
        {"OpenFile ab", [](const char* p) { FILE* f = platform::OpenFile(p, "ab"); return f && !fclose(f); }},
        {"BeginReplace",
         [](const char* p) {
             platform::ReplaceFile rf;
             if (!platform::BeginReplace(p, &rf)) return false;
             fputs("planted", rf.file);
             return platform::CommitReplace(&rf);
         }},
        {"CopyFile to", [](const char* p) { return platform::CopyFile("real\\ok.dat", p, false); }},
        {"CopyFile to, new only", [](const char* p) { return platform::CopyFile("real\\ok.dat", p, true); }},
        {"CopyFile from", [](const char* p) { return platform::CopyFile(p, "copied.dat", false); }},
        {"FileExists", [](const char* p) { return platform::FileExists(p); }},
        {"FolderExists", [](const char* p) { return platform::FolderExists(p); }},
        {"ListFolder",
         [](const char* p) {
             std::vector<platform::FolderEntry> list;
             return platform::ListFolder(p, &list);
         }},
        {"MakeFolder", [](const char* p) { return platform::MakeFolder(p); }},
        {"DeleteEmptyFolder", [](const char* p) { return platform::DeleteEmptyFolder(p); }},
        {"RenameNoReplace from", [](const char* p) { return platform::RenameNoReplace(p, "renamed"); }},
        {"RenameNoReplace to", [](const char* p) { return platform::RenameNoReplace("real\\spare.dat", p); }},
        {"ClearReadOnly", [](const char* p) { return platform::ClearReadOnly(p); }},
        {"RemoveFolderTree", [](const char* p) { return platform::RemoveFolderTree(p, nullptr); }},
        {"DeleteFile", [](const char* p) { return platform::DeleteFile(p); }},
    };
}

class PlantedLinks : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    void SetUp() override {
        platform::UseOpenat2ForTests(std::get<0>(GetParam()));
        outside.Write("file", "outside bytes", 0400);
        outside.Write("Current.Opt", "outside save", 0400);
        outside.Write("ok.dat", "outside ok", 0600);
        outside.MakeDir("sub");
        outside.Write("sub/file", "deep outside", 0400);
        chmod(outside.Host("sub").c_str(), 0500);
        chmod(outside.Path().c_str(), 0500);

        tmp.MakeDir("real");
        tmp.Write("real/ok.dat", "inside ok");
        tmp.Write("real/spare.dat", "spare");
        tmp.Link(outside.Host("file"), "fl");
        tmp.Link(outside.Path(), "dl");
        tmp.Link(outside.Path(), "real/dl");
        tmp.Link("../" + std::filesystem::path(outside.Path()).filename().string(), "rel");  // climbing out

        if (std::get<1>(GetParam())) {
            content.MakeDir("real");
            content.Write("real/ok.dat", "content ok");
            for (const char* link : {"fl", "dl", "real/dl", "rel", "cl", "real/cl"})
                content.Link(std::string(link) == "fl" ? outside.Host("file") : outside.Path(), link);
            platform::SetContentFolder(content.Path());
        }
    }
    void TearDown() override {
        platform::ClearContentFolder();
        platform::UseOpenat2ForTests(true);
    }

    SentinelFolder outside;
    SentinelFolder content;
    TempFolder tmp;
};

TEST_P(PlantedLinks, NoOperationReachesThroughALink) {
    const testsupport::FolderSnapshot before = outside.Snap();
    const char* throughLinks[] = {
        "dl\\file", "DL\\FILE",      "dl\\sub",      "dl\\sub\\file", "dl\\Current.Opt", "dl\\new.dat",
        "dl\\sub\\new", "real\\dl\\ok.dat", "REAL\\DL\\sub\\file", "fl\\x", "rel\\file", "dl\\newdir",
        // links only the content folder has
        "cl\\file", "CL\\new.dat", "real\\cl\\file", "real\\CL\\newdir",
    };
    for (const Operation& op : Operations())
        for (const char* path : throughLinks) EXPECT_FALSE(op.run(path)) << op.name << " " << path;
    EXPECT_EQ(platform::EnsureOwnAccess("dl\\file"), ELOOP);
    EXPECT_EQ(before, outside.Snap());
}

TEST_P(PlantedLinks, ALinkItselfIsNeitherFollowedNorListed) {
    const testsupport::FolderSnapshot before = outside.Snap();
    for (const Operation& op : Operations()) {
        if (std::string(op.name) == "DeleteFile") continue;  // below: the link itself goes
        for (const char* path : {"fl", "dl", "real\\dl", "rel"})
            EXPECT_FALSE(op.run(path)) << op.name << " " << path;
        // A link the content folder alone has: nothing reads or removes
        // through it (a write would make the game folder's own entry).
        const std::set<std::string> reads = {"OpenFile rb",       "CopyFile from",        "FileExists",
                                             "FolderExists",      "ListFolder",           "DeleteEmptyFolder",
                                             "RenameNoReplace from", "ClearReadOnly",     "RemoveFolderTree",
                                             "DeleteFile"};
        if (std::get<1>(GetParam()) && reads.count(op.name)) {
            for (const char* path : {"cl", "real\\cl"}) EXPECT_FALSE(op.run(path)) << op.name << " " << path;
        }
    }
    EXPECT_EQ(platform::EnsureOwnAccess("fl"), 0);  // the user's own link: nothing to change
    EXPECT_EQ(before, outside.Snap());
    EXPECT_TRUE(tmp.Exists("fl") && tmp.Exists("dl") && tmp.Exists("real/dl"));

    std::vector<platform::FolderEntry> list;
    ASSERT_TRUE(platform::ListFolder("REAL", &list));
    ASSERT_EQ(2u, list.size());  // ok.dat and spare.dat, not the link
    EXPECT_EQ("ok.dat", list[0].name);

    // The game folder beside the links still works.
    FILE* f = platform::OpenFile("Real\\OK.DAT", "rb");
    ASSERT_NE(nullptr, f);
    fclose(f);
    EXPECT_TRUE(platform::CopyFile("real\\ok.dat", "Real\\copy.dat", true));
    EXPECT_EQ("inside ok", tmp.Read("real/copy.dat"));

    EXPECT_TRUE(platform::DeleteFile("FL"));
    EXPECT_TRUE(platform::DeleteFile("real\\dl"));
    EXPECT_FALSE(tmp.Exists("fl") || tmp.Exists("real/dl"));
    // With the game folder's own links gone, the content folder's are not
    // followed either.
    for (const char* path : {"fl", "dl\\file", "real\\dl\\ok.dat"}) {
        EXPECT_EQ(nullptr, platform::OpenFile(path, "rb")) << path;
        EXPECT_FALSE(platform::FileExists(path)) << path;
    }
    EXPECT_EQ(before, outside.Snap());
}

INSTANTIATE_TEST_SUITE_P(Resolution, PlantedLinks, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Openat2" : "Walk") +
                                    (std::get<1>(info.param) ? "WithContent" : "");
                         });

TEST(PlantedLinksBase, TheBaseFolderMayItselfBeALink) {
    SentinelFolder holder;
    holder.MakeDir("game");
    holder.Write("game/Sound.dat", "1234");
    ASSERT_EQ(0, symlink(holder.Host("game").c_str(), holder.Host("alias").c_str()));
    const std::string saved = platform::GetBaseFolder();
    platform::SetBaseFolder(holder.Host("alias"));
    for (bool openat2 : {true, false}) {
        platform::UseOpenat2ForTests(openat2);
        EXPECT_TRUE(platform::FileExists("sound.DAT"));
        EXPECT_TRUE(platform::MakeFolder("profile"));
        EXPECT_TRUE(platform::FolderExists("Profile"));
    }
    platform::UseOpenat2ForTests(true);
    platform::SetBaseFolder(saved);
    EXPECT_TRUE(std::filesystem::is_directory(holder.Host("game/profile")));
}

}  // namespace
