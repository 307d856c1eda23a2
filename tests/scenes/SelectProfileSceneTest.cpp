// Profile selection: the listing, the buttons' states, add / rename / delete
// with their refusals, accepting, and the first run.
#include "SceneTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "platform/FileRights.h"
#include "platform/FileTestSeams.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "scenes/PlayerFolders.h"
#include "scenes/SelectProfileScene.h"
#include "scenes/TitleScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;
using S = SelectProfileScene;

struct ProfileFixture : ::testing::Test {
    GameFolder folder;
    TestGame game;
    SelectProfileScene* scene = nullptr;

    void Start(const std::vector<std::string>& profiles, const char* current) {
        if (!profiles.empty()) folder.MakeDir("profile");
        folder.MakeDir("Log");
        for (const std::string& p : profiles) folder.MakeDir("profile/" + p);
        game.share->m_sPlayerName = current;
        scene = game.Add<SelectProfileScene>(S::kSceneName);
        game.Add<SelectProfileScene>("SCENE_MAIN_MENU");  // a stand-in target
        game.Start(S::kSceneName);
    }
    void Click(int id) { scene->OnEvent(id, ButtonClick, 0, 0); }
    void Type(const char* name) { scene->GetNameEdit()->SetText(name); }
    void SelectRow(int row) {
        scene->GetList()->SetSelectedIndex(row);
        scene->OnEvent(S::kListId, ListSelect, 0, 0);
    }
    int Enabled(int i) const { return scene->GetMainButton(i)->IsEnabled(); }
    // A real click (move, press, release: three frames) on a widget's centre.
    void ClickOn(const Window* w) {
        Vec2 at;
        w->LocalToGlobal(at, Vec2(w->GetSize().x / 2, w->GetSize().y / 2));
        game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // A real click on a row of the list box.
    void ClickRow(int row) {
        const ImageListBox* list = scene->GetList()->GetList();
        Rect text;
        list->GetTextRect(text);
        Vec2 at;
        list->LocalToGlobal(at, Vec2(static_cast<float>(text.left + 10), static_cast<float>(text.top + 30 * row + 15)));
        game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    int ChildIndex(const Window* w) const {
        for (int i = 0; i < scene->GetChildCount(); ++i)
            if (scene->GetChild(i) == w) return i;
        return -1;
    }
    // Types a refused name and plays the refusal to its end with real
    // clicks: the message comes up in front of the name dialog, its Ok takes
    // the click, and the name dialog is usable again.
    void Refuse(const std::string& typed, const char* message) {
        SCOPED_TRACE("refused: " + typed);
        const int context = scene->GetContext();
        ASSERT_FALSE(scene->GetMessageDialog()->IsVisible());
        Type(typed.c_str());
        ClickOn(scene->GetNameButton(0));
        ASSERT_TRUE(scene->GetMessageDialog()->IsVisible());
        EXPECT_STREQ(scene->GetMessagePicture().GetData(), message);
        EXPECT_GT(ChildIndex(scene->GetMessageDialog()), ChildIndex(scene->GetNameDialog()));  // drawn in front
        EXPECT_FALSE(scene->GetNameDialog()->IsEnabled());
        ClickOn(scene->GetMessageButton(2));
        EXPECT_FALSE(scene->GetMessageDialog()->IsVisible());
        EXPECT_TRUE(scene->GetNameDialog()->IsVisible());
        EXPECT_TRUE(scene->GetNameDialog()->IsEnabled());
        EXPECT_TRUE(scene->GetNameEdit()->IsEnabled());
        EXPECT_EQ(scene->GetContext(), context);
    }
    std::string LogText() const {
        std::string all;
        for (const std::string& name : folder.Names("Log")) all += folder.Read("Log/" + name);
        return all;
    }
    std::string Names() const {
        std::string s;
        for (int i = 0; i < scene->GetNames().GetCount(); ++i) s += std::string(scene->GetNames()[i].GetData()) + ";";
        return s;
    }
};

TEST_F(ProfileFixture, EntryShowsTheCurrentPlayerAndTheFirstEventSetsTheButtons) {
    Start({"Alpha", "Beta"}, "Beta");
    EXPECT_EQ(Names(), "Alpha;Beta;");
    EXPECT_STREQ(scene->GetMainEdit()->GetText().GetData(), "Beta");
    EXPECT_EQ(scene->GetSelection(), -1);
    EXPECT_TRUE(scene->GetMainDialog()->IsVisible());
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    EXPECT_EQ(scene->GetContext(), S::kContextIdle);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Enabled(i)) << i;

    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 5, 5}});
    EXPECT_TRUE(Enabled(0));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
    EXPECT_TRUE(Enabled(4));  // Beta is current and listed
    ClickRow(0);
    EXPECT_EQ(scene->GetSelection(), 0);
    EXPECT_EQ(scene->GetList()->SelectedIndex(), 0);
    EXPECT_STREQ(scene->GetChosenName().GetData(), "Alpha");
    EXPECT_STREQ(scene->GetMainEdit()->GetText().GetData(), "Alpha");
    EXPECT_TRUE(Enabled(1) && Enabled(2) && Enabled(3));
    EXPECT_EQ(game.CueCalls(1), 0);  // a selection makes no sound
    ClickRow(1);
    EXPECT_STREQ(scene->GetChosenName().GetData(), "Beta");
    ClickRow(5);  // below the last row: the selection stays
    EXPECT_EQ(scene->GetSelection(), 1);
    EXPECT_STREQ(scene->GetChosenName().GetData(), "Beta");
}

TEST_F(ProfileFixture, TheCursorTurnsOverAButtonAndBackOverTheScene) {
    Start({"Alpha"}, "Alpha");
    EXPECT_EQ(scene->GetCursorAnim(), 0);
    const Window* add = scene->GetMainButton(0);
    Vec2 at;
    add->LocalToGlobal(at, Vec2(add->GetSize().x / 2, add->GetSize().y / 2));
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, static_cast<int>(at.x), static_cast<int>(at.y)}});
    EXPECT_EQ(scene->GetCursorAnim(), 1);
    EXPECT_EQ(game.CueCalls(0), 1);  // the hover cue
    // Moving off: the scene's own move comes first, the button's leave last,
    // so the turned cursor stays for that frame and goes at the next move.
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 2, 2}});
    EXPECT_EQ(scene->GetCursorAnim(), 1);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 3, 3}});
    EXPECT_EQ(scene->GetCursorAnim(), 0);
}

TEST_F(ProfileFixture, ReadOnlyHiddenLinkedFoldersAndFilesAreNotListed) {
    folder.MakeDir("profile");
    folder.MakeDir("profile/Kept");
    folder.MakeDir("profile/Frozen");
    chmod(folder.Host("profile/Frozen").c_str(), 0500);
    folder.MakeDir("profile/.Bob");
    folder.Write("profile/nplay.dat", std::string(4, '\0'));
    folder.Link(folder.Host("profile/Kept"), "profile/Linked");
    Start({}, "");
    EXPECT_EQ(Names(), "Kept;");
}

// The title and the profile selection agree on which folders are players:
// with only that entry in "profile", the title finds a player exactly when
// the profile selection lists one.
TEST(PlayerFolders, TheTitleAndTheProfileSelectionAgree) {
    const struct {
        const char* what;
        int players;
    } cases[] = {{"plain", 1}, {"hidden", 0}, {"read-only", 0}, {"link", 0}, {"file", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.MakeDir("profile");
        folder.MakeDir("outside");
        const std::string what = c.what;
        if (what == "plain") folder.MakeDir("profile/Bob");
        if (what == "hidden") folder.MakeDir("profile/.Bob");
        if (what == "read-only") {
            folder.MakeDir("profile/Bob");
            chmod(folder.Host("profile/Bob").c_str(), 0500);
        }
        if (what == "link") folder.Link(folder.Host("outside"), "profile/Bob");
        if (what == "file") folder.Write("profile/Bob", std::string("x"));
        TestGame game;
        TitleScene* title = game.Add<TitleScene>("SCENE_TITLE");
        SelectProfileScene* profiles = game.Add<SelectProfileScene>(S::kSceneName);
        game.Start(S::kSceneName);
        EXPECT_EQ(profiles->GetNames().GetCount(), c.players);
        EXPECT_EQ(profiles->GetContext(), c.players ? S::kContextIdle : S::kContextFirstRun);
        EXPECT_EQ(title->AnyProfileExists(), c.players);
    }
}

// One rule for names both ways: a name in "profile\nplay.dat" becomes the
// current player exactly when a folder of that name is listed as a player.
TEST(PlayerFolders, TheNameFileTakesExactlyTheNamesTheListShows) {
    const struct {
        const char* name;
        bool player;
    } cases[] = {
        {"Bob", true},        {"Bo.b", true},      {"\xA1\xB2", true},  {"sp ace", true}, {".Bob", false},
        {"..Bob", false},     {". ", false},       {"a:b", false},      {"tab\tname", false},
        {"del\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder(false);
        folder.MakeDir("profile");
        folder.MakeDir(std::string("profile/") + c.name);
        const uint32_t n = static_cast<uint32_t>(std::strlen(c.name));
        folder.Write("profile/nplay.dat", std::string(reinterpret_cast<const char*>(&n), 4) + c.name);
        StringArray listed;
        ASSERT_TRUE(player_folders::ListPlayerFolders(&listed));
        ShareData share;
        EXPECT_EQ(listed.GetCount(), c.player ? 1 : 0);
        EXPECT_EQ(share.m_sPlayerName == c.name, c.player);
        EXPECT_EQ(share.m_sPlayerName.IsEmpty(), !c.player);
    }
}

TEST_F(ProfileFixture, AddRefusesDuplicatesAndBadNamesThenCreatesTheFolder) {
    Start({"Alpha"}, "Alpha");
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {
        {"alpha", "DIALOG_SMALL_DUPLICATE_PLAY"}, {"", "DIALOG_SMALL_PL_ENTER_NAME"},
        {"a\\b", "DIALOG_SMALL_PL_ENTER_NAME"},   {"a/b", "DIALOG_SMALL_PL_ENTER_NAME"},
        {"..", "DIALOG_SMALL_PL_ENTER_NAME"},     {"c:d", "DIALOG_SMALL_PL_ENTER_NAME"},
    };
    for (const auto& r : refused) {
        Click(S::kAddId);
        EXPECT_EQ(scene->GetContext(), S::kContextAdd);
        EXPECT_FALSE(scene->GetMainDialog()->IsEnabled());
        Type(r.typed);
        Click(S::kNameOkId);
        EXPECT_STREQ(scene->GetMessagePicture().GetData(), r.message) << r.typed;
        EXPECT_TRUE(scene->GetMessageDialog()->IsVisible());
        EXPECT_FALSE(scene->GetNameDialog()->IsEnabled());
        Click(S::kMessageOkId);
        EXPECT_EQ(scene->GetContext(), S::kContextAdd) << r.typed;
        EXPECT_TRUE(scene->GetNameDialog()->IsVisible());
        EXPECT_TRUE(scene->GetNameDialog()->IsEnabled());
        Click(S::kNameCancelId);
    }
    EXPECT_EQ(Names(), "Alpha;");
    EXPECT_FALSE(folder.Exists("profile/a"));

    const int clicks = game.CueCalls(1);
    Click(S::kAddId);
    Type("Gus");
    Click(S::kNameOkId);
    EXPECT_EQ(game.CueCalls(1), clicks + 2);
    EXPECT_EQ(Names(), "Alpha;Gus;");
    EXPECT_EQ(scene->GetSelection(), 1);
    EXPECT_TRUE(folder.Exists("profile/Gus"));
    EXPECT_STREQ(scene->GetMainEdit()->GetText().GetData(), "Gus");
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    EXPECT_TRUE(scene->GetMainDialog()->IsEnabled());
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Alpha");  // not until Accept

    Click(S::kAcceptId);
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Gus");
    game.share->m_sPlayerName = "";
    game.share->LoadPlayerName();
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Gus");
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(ProfileFixture, RenameRefusesACaseOnlyChangeAndKeepsTheCurrentPlayer) {
    Start({"Alpha", "Beta"}, "Alpha");
    SelectRow(0);
    Click(S::kRenameId);
    EXPECT_STREQ(scene->GetNameEdit()->GetText().GetData(), "Alpha");
    Type("ALPHA");
    Click(S::kNameOkId);
    EXPECT_STREQ(scene->GetMessagePicture().GetData(), "DIALOG_SMALL_DUPLICATE_PLAY");
    Click(S::kMessageOkId);
    Type("Alpha");  // the same name: nothing to change, accepted
    Click(S::kNameOkId);
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    EXPECT_EQ(Names(), "Alpha;Beta;");

    Click(S::kRenameId);
    Type("Ada");
    Click(S::kNameOkId);
    EXPECT_EQ(Names(), "Ada;Beta;");
    EXPECT_TRUE(folder.Exists("profile/Ada"));
    EXPECT_FALSE(folder.Exists("profile/Alpha"));
    EXPECT_STREQ(scene->GetList()->ItemText(0).GetData(), "Ada");
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Alpha");
    EXPECT_FALSE(Enabled(4));  // the current player is no longer listed
}

TEST_F(ProfileFixture, RenameWithoutASelectionAsksForOne) {
    Start({"Alpha"}, "");
    Click(S::kRenameId);
    EXPECT_STREQ(scene->GetMessagePicture().GetData(), "DIALOG_SMALL_PLEASE_SEL");
    EXPECT_EQ(scene->GetContext(), S::kContextMessage);
    Click(S::kMessageOkId);
    EXPECT_EQ(scene->GetContext(), S::kContextIdle);
    EXPECT_TRUE(scene->GetMainDialog()->IsEnabled());
}

TEST_F(ProfileFixture, DeletingMakesTheFirstListedCurrentAndTheLastRemovesTheNameFile) {
    Start({"Alpha", "Beta"}, "Beta");
    game.share->SavePlayerName();
    folder.Write("profile/Beta/save.bin", std::string("x"));
    SelectRow(1);
    Click(S::kDeleteId);
    EXPECT_STREQ(scene->GetMessagePicture().GetData(), "DIALOG_SMALL_ARE_U_DEL");
    Click(S::kNoId);
    EXPECT_TRUE(folder.Exists("profile/Beta"));
    Click(S::kDeleteId);
    Click(S::kYesId);
    EXPECT_FALSE(folder.Exists("profile/Beta"));
    EXPECT_EQ(Names(), "Alpha;");
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Alpha");
    EXPECT_EQ(scene->GetContext(), S::kContextIdle);

    SelectRow(0);
    Click(S::kDeleteId);
    Click(S::kYesId);
    EXPECT_EQ(Names(), "");
    EXPECT_FALSE(folder.Exists("profile/Alpha"));
    EXPECT_FALSE(folder.Exists("profile/nplay.dat"));
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Alpha");
    EXPECT_TRUE(Enabled(0));
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(Enabled(i)) << i;
}

// A profile whose folder will not go (an entry appears in it while it is
// deleted) stays listed with everything as it was, and the log says why; the
// player gets no box.
TEST_F(ProfileFixture, AFolderThatCannotBeDeletedStaysListed) {
    Start({"Alpha", "Beta"}, "Beta");
    platform::headless::ClearMessageBoxes();
    folder.Write("profile/Beta/save.bin", std::string("x"));
    platform::SetTreeEntryHookForTests([this](const std::string&) { folder.Write("profile/Beta/late.bin", "y"); });
    SelectRow(1);
    Click(S::kDeleteId);
    Click(S::kYesId);
    platform::SetTreeEntryHookForTests(nullptr);
    EXPECT_TRUE(folder.Exists("profile/Beta"));
    EXPECT_EQ(Names(), "Alpha;Beta;");
    EXPECT_EQ(scene->GetList()->GetList()->GetItemCount(), 2);
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Beta");
    EXPECT_STREQ(scene->GetChosenName().GetData(), "Beta");
    EXPECT_EQ(scene->GetContext(), S::kContextIdle);
    EXPECT_NE(LogText().find("Could not delete profile\\Beta: Directory not empty"), std::string::npos)
        << LogText();
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

TEST_F(ProfileFixture, FirstRunAsksForANameAndGoesOnToTheMainMenu) {
    Start({}, "");
    EXPECT_EQ(scene->GetContext(), S::kContextFirstRun);
    EXPECT_FALSE(scene->GetMainDialog()->IsVisible());
    EXPECT_TRUE(scene->GetNameDialog()->IsVisible());
    EXPECT_TRUE(scene->GetNameButton(0)->IsVisible());
    EXPECT_FALSE(scene->GetNameButton(1)->IsVisible());
    Click(S::kNameOkId);  // empty
    Click(S::kMessageOkId);
    EXPECT_EQ(scene->GetContext(), S::kContextFirstRun);
    Type("Zoe");
    Click(S::kNameOkId);
    EXPECT_TRUE(folder.Exists("profile/Zoe"));
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Zoe");
    EXPECT_TRUE(folder.Exists("profile/nplay.dat"));
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(ProfileFixture, ARealClickOnAddOpensTheNameDialogWithSounds) {
    Start({"Alpha"}, "Alpha");
    ImageButton* add = scene->GetMainButton(0);
    const Vec2 at = scene->GetMainDialog()->GetPosition() + add->GetPosition() + Vec2(10, 10);
    game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_TRUE(scene->GetNameDialog()->IsVisible());
    EXPECT_EQ(scene->GetContext(), S::kContextAdd);
    EXPECT_EQ(game.CueCalls(0), 1);
    EXPECT_EQ(game.CueCalls(1), 1);
}

// Keys typed after the name dialog opens reach its box with no click into
// it, however the box lost its focus before: a press on Cancel or Ok, which
// lie outside the box, takes the focus away.
// One case's own profile screen, outside a test of the fixture.
struct ProfileSession : ProfileFixture {
    void TestBody() override {}
};

TEST(ProfileSelection, TypingReachesTheNameBoxWithoutAClickIntoIt) {
    const struct {
        const char* what;
        std::vector<std::function<void(ProfileFixture&)>> steps;  // real clicks, ending with the box open
    } cases[] = {
        {"Add after a Cancel",
         {[](ProfileFixture& f) { f.ClickOn(f.scene->GetMainButton(0)); },
          [](ProfileFixture& f) { f.ClickOn(f.scene->GetNameButton(1)); },
          [](ProfileFixture& f) { f.ClickOn(f.scene->GetMainButton(0)); }}},
        {"Rename after a Cancel",
         {[](ProfileFixture& f) { f.ClickOn(f.scene->GetMainButton(0)); },
          [](ProfileFixture& f) { f.ClickOn(f.scene->GetNameButton(1)); },
          [](ProfileFixture& f) { f.ClickRow(0); },
          [](ProfileFixture& f) { f.ClickOn(f.scene->GetMainButton(1)); }}},
        {"the empty-name message's Ok",
         {[](ProfileFixture& f) { f.ClickOn(f.scene->GetMainButton(0)); },
          [](ProfileFixture& f) { f.ClickOn(f.scene->GetNameButton(0)); },
          [](ProfileFixture& f) { f.ClickOn(f.scene->GetMessageButton(2)); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileSession f;
        f.Start({"Alpha"}, "Alpha");
        for (const auto& step : c.steps) step(f);
        ASSERT_TRUE(f.scene->GetNameDialog()->IsVisible());
        ASSERT_FALSE(f.scene->GetMessageDialog()->IsVisible());
        for (const char* k = "Zed"; *k; ++k) f.game.share->m_input.PushChar(*k);
        f.game.Frame();
        const std::string typed = f.scene->GetNameEdit()->GetText().GetData();
        EXPECT_NE(typed.find("Zed"), std::string::npos) << typed;
    }
}

// Names that are not one plain folder name: each is refused with the
// enter-name message, in every dialog that asks for a name.
const char* const kEnterName = "DIALOG_SMALL_PL_ENTER_NAME";
const char* const kDuplicate = "DIALOG_SMALL_DUPLICATE_PLAY";
const std::vector<std::string> kBadNames = {
    "",        ".",         "..",        "a\\..\\..\\x", "/tmp/x", "a\tb",   "x\r\ny",
    "c:d",     ".Bob",      "nplay.dat", "NPlay.DAT",     std::string(256, 'n'),
};

TEST_F(ProfileFixture, EveryRefusalOfTheFirstNameCanBeAnsweredAndAGoodNameThenGoesOn) {
    folder.MakeDir("profile");
    folder.MakeDir("profile/Frozen");  // not a player: read-only
    chmod(folder.Host("profile/Frozen").c_str(), 0500);
    Start({}, "");
    ASSERT_EQ(scene->GetContext(), S::kContextFirstRun);
    for (const std::string& name : kBadNames) Refuse(name, kEnterName);
    Refuse("frozen", kDuplicate);
    EXPECT_EQ(folder.Names("profile"), std::vector<std::string>{"Frozen"});
    Type("Zoe");
    ClickOn(scene->GetNameButton(0));
    EXPECT_TRUE(folder.Exists("profile/Zoe"));
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Zoe");
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(ProfileFixture, EveryRefusalOfAnAddedNameCanBeAnsweredAndTheDialogStaysUsable) {
    folder.MakeDir("profile");
    folder.MakeDir("profile/Frozen");  // not listed: read-only
    chmod(folder.Host("profile/Frozen").c_str(), 0500);
    folder.Write("profile/Notes", std::string("x"));
    folder.MakeDir("outside");
    folder.Link(folder.Host("outside"), "profile/Linked");
    Start({"Alpha"}, "Alpha");
    game.share->SavePlayerName();
    ClickOn(scene->GetMainButton(0));
    ASSERT_EQ(scene->GetContext(), S::kContextAdd);
    for (const std::string& name : kBadNames) Refuse(name, kEnterName);
    // Names taken in the list or on disk, letter case ignored.
    for (const char* name : {"alpha", "FROZEN", "notes", "linked"}) Refuse(name, kDuplicate);
    EXPECT_EQ(Names(), "Alpha;");

    // Cancel still works after the refusals, and so does Add again.
    ClickOn(scene->GetNameButton(1));
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    EXPECT_TRUE(scene->GetMainDialog()->IsEnabled());
    ClickOn(scene->GetMainButton(0));
    Type("Gus");
    ClickOn(scene->GetNameButton(0));
    EXPECT_EQ(Names(), "Alpha;Gus;");
    EXPECT_TRUE(folder.Exists("profile/Gus"));
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    ClickOn(scene->GetMainButton(3));  // Accept
    EXPECT_STREQ(game.share->m_sPlayerName.GetData(), "Gus");
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(ProfileFixture, RenameRefusesNamesTakenOnDiskAndLeavesThoseEntriesAlone) {
    folder.MakeDir("profile");
    folder.MakeDir("profile/Frozen");
    folder.Write("profile/Frozen/canary", std::string("alive"));
    chmod(folder.Host("profile/Frozen").c_str(), 0500);
    Start({"Alpha", "Beta"}, "Alpha");
    folder.Write("profile/Alpha/save.bin", std::string("mine"));
    ClickRow(0);
    ClickOn(scene->GetMainButton(1));  // Rename
    ASSERT_EQ(scene->GetContext(), S::kContextRename);
    EXPECT_STREQ(scene->GetNameEdit()->GetText().GetData(), "Alpha");
    for (const char* name : {"frozen", "Frozen", "beta", "ALPHA"}) Refuse(name, kDuplicate);
    for (const char* name : {"..", ".Ada", "nplay.dat", "a/b"}) Refuse(name, kEnterName);
    EXPECT_EQ(folder.Read("profile/Frozen/canary"), "alive");
    EXPECT_EQ(folder.Read("profile/Alpha/save.bin"), "mine");

    Type("Ada");
    ClickOn(scene->GetNameButton(0));
    EXPECT_EQ(Names(), "Ada;Beta;");
    EXPECT_EQ(folder.Read("profile/Ada/save.bin"), "mine");
    EXPECT_EQ(folder.Read("profile/Frozen/canary"), "alive");
    EXPECT_TRUE(scene->GetMainDialog()->IsEnabled());
}

TEST_F(ProfileFixture, FailedFolderCreationAndRenameAreLoggedAndShownAsAsked) {
    Start({"Alpha"}, "Alpha");
    // The folders go away behind the scene's back; "profile" becomes a file.
    rmdir(folder.Host("profile/Alpha").c_str());
    SelectRow(0);
    Click(S::kRenameId);
    Type("Ada");
    Click(S::kNameOkId);
    EXPECT_EQ(Names(), "Ada;");
    EXPECT_NE(LogText().find("Can't rename the folder profile\\Alpha to profile\\Ada"), std::string::npos)
        << LogText();

    rmdir(folder.Host("profile").c_str());
    folder.Write("profile", std::string("x"));
    Click(S::kAddId);
    Type("Gus");
    Click(S::kNameOkId);
    EXPECT_EQ(Names(), "Ada;Gus;");
    EXPECT_NE(LogText().find("Can't create the folder profile "), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("Can't create the folder profile\\Gus"), std::string::npos) << LogText();
}

}  // namespace
