// Profile selection: the listing, the buttons' states, add / rename / delete
// with their refusals, accepting, and the first run.
#include "SceneTestSupport.h"

#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "scenes/SelectProfileScene.h"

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
    std::string Names() const {
        std::string s;
        for (int i = 0; i < scene->GetNames().GetCount(); ++i) s += std::string(scene->GetNames()[i].GetData()) + ";";
        return s;
    }
};

TEST_F(ProfileFixture, EntryShowsTheCurrentPlayerAndTheFirstEventSetsTheButtons) {
    Start({"Alpha", "Beta"}, "Beta");
    folder.MakeDir("profile/Locked");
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
    SelectRow(0);
    EXPECT_STREQ(scene->GetChosenName().GetData(), "Alpha");
    EXPECT_TRUE(Enabled(1) && Enabled(2) && Enabled(3));
    EXPECT_EQ(game.CueCalls(1), 0);  // a selection makes no sound
}

TEST_F(ProfileFixture, ReadOnlyFoldersAndFilesAreNotListed) {
    folder.MakeDir("profile");
    folder.MakeDir("profile/Kept");
    folder.MakeDir("profile/Frozen");
    chmod(folder.Host("profile/Frozen").c_str(), 0500);
    folder.Write("profile/nplay.dat", std::string(4, '\0'));
    folder.Link(folder.Host("profile/Kept"), "profile/Linked");
    Start({}, "");
    EXPECT_EQ(Names(), "Kept;");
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

}  // namespace
