// The upgrade scene: the progress gate (new game, new ShortGame, a stage to
// resume), purchases by click, the slide that keeps the panel dead while it
// moves, the exits and what Leave writes.
#include "SceneTestSupport.h"

#include <functional>

#include "engine/core/CompressedFile.h"
#include "engine/sprite/BitmapFont.h"
#include "scenes/UpgradeScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

// Button centres on the screen: the panel lies at (5, 10).
struct At {
    int x, y;
};
const At kBoard{467, 103}, kAngel{467, 151}, kCombo{467, 199}, kEgg0{467, 247}, kEgg1{467, 295};
const At kPlay{170, 217}, kLastStage{170, 271}, kAutoPlay{170, 321}, kExit{170, 424};

const char* const kProgressFile = "Classic_Mode\\Current.Opt";

class UpgradeSceneTest : public ::testing::Test {
protected:
    void SetUp() override { scene = game.Add<UpgradeScene>("SCENE_UPGRADEOPTION"); }
    void AddStubs() {
        for (const char* name : {"SCENE_PLAY_VELMORA", "SCENE_PLAY_VELMORA_SCREENSAVER", "SCENE_PLAY_VELMORA_REPLAY",
                                 "SCENE_MAIN_MENU"})
            game.Add<NamedScene>(name);
    }
    static GameProgress Record(int money, int angels = 0) {
        GameProgress p;
        p.SetMode(kGameModeClassic);
        p.SetStage(4);
        p.SetMoney(money);
        p.SetTotalScore(123456);
        p.SetAngelRuzo(angels);
        return p;
    }
    static GameProgress Saved(const char* path = kProgressFile) {
        GameProgress p;
        EXPECT_EQ(p.LoadFromFile(path), 1);
        return p;
    }
    int Click(At at) { return game.Click(at.x, at.y); }
    // A widget anywhere in the scene's tree: by id, or by its caption.
    static const Window* Find(const WindowContainer& in, const std::function<bool(const Window&)>& match) {
        for (int i = 0; i < in.GetChildCount(); ++i) {
            const Window* w = in.GetChild(i);
            if (match(*w)) return w;
            if (const auto* c = dynamic_cast<const WindowContainer*>(w))
                if (const Window* found = Find(*c, match)) return found;
        }
        return nullptr;
    }
    std::string TextOf(int nId) const {
        const Window* w = Find(*scene, [nId](const Window& x) { return x.m_nId == nId; });
        return w ? std::string(w->GetText().GetData()) : std::string("<none>");
    }
    const Window* FindText(const char* text) const {
        return Find(*scene, [text](const Window& x) { return x.GetText() == text; });
    }
    // Into the scene and past the slide.
    void Open() {
        game.Start("SCENE_UPGRADEOPTION");
        game.Run(1.1f);
    }

    GameFolder folder;
    TestGame game;
    UpgradeScene* scene = nullptr;
};

TEST_F(UpgradeSceneTest, FirstClassicVisitWritesAFreshRecordAndStays) {
    AddStubs();
    game.Start("SCENE_UPGRADEOPTION");
    EXPECT_EQ(game.Current(), "SCENE_UPGRADEOPTION");
    EXPECT_EQ(folder.Read("Classic_Mode/Current.Opt").size() > 0, true);
    CompressedFileReader reader;
    ASSERT_TRUE(reader.Open(kProgressFile, 1 << 20));
    EXPECT_EQ(reader.GetSize(), GameProgress::kRecordSize);
    reader.Close();
    const GameProgress p = Saved();
    EXPECT_EQ(p.GetMode(), kGameModeClassic);
    EXPECT_EQ(p.GetBoardSize() + p.GetMoney() + p.GetStage() + p.GetEggLevel(0), 0);
    EXPECT_EQ(TestGame::TrackLoops(UpgradeScene::kMusicTrack), 1);
}

TEST_F(UpgradeSceneTest, FirstShortGameGoesStraightToPlayFullyUpgraded) {
    AddStubs();
    game.share->m_nGameMode = kGameModeShortGame;
    game.Start("SCENE_UPGRADEOPTION");
    EXPECT_EQ(game.Current(), "SCENE_PLAY_VELMORA");
    const GameProgress p = Saved("ShortGame_Mode\\Current.Opt");
    EXPECT_EQ(p.GetMode(), kGameModeShortGame);
    EXPECT_EQ(p.GetBoardSize(), 7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetEggLevel(i), 1);
}

TEST_F(UpgradeSceneTest, StageInProgressIsResumedAndNotOverwritten) {
    AddStubs();
    // A stage file: the progress record followed by the rest of the stage.
    {
        CompressedFileWriter w;
        GetModeFolder(kGameModeClassic, "");
        ASSERT_TRUE(w.Open(kProgressFile));
        Record(5000).Write(&w);
        const char rest[200] = {7};
        w.Write(rest, sizeof rest);
        ASSERT_TRUE(w.Close());
    }
    const std::string before = folder.Read("Classic_Mode/Current.Opt");
    game.Start("SCENE_UPGRADEOPTION");
    EXPECT_EQ(game.Current(), "SCENE_PLAY_VELMORA");
    EXPECT_TRUE(scene->IsGoingStraightToPlay());
    EXPECT_EQ(folder.Read("Classic_Mode/Current.Opt"), before);
}

TEST_F(UpgradeSceneTest, ARecordThatCannotBeReadBackEndsTheGameWithALogLine) {
    folder.MakeDir("Log");
    GetModeFolder(kGameModeClassic, "");
    folder.MakeDir("Classic_Mode/Current.Opt");  // a folder where the record should go
    game.share->SetCurrentByName("SCENE_UPGRADEOPTION");
    EXPECT_EQ(game.share->Update(0.0f, 0), 0) << "the program ends";
    std::string log;
    for (const std::string& name : folder.Names("Log")) log += folder.Read("Log/" + name);
    EXPECT_NE(log.find("Current.Opt"), std::string::npos) << log;
}

TEST_F(UpgradeSceneTest, PanelShowsStageScoreAndMoneyAndTheTipOfThePointedButton) {
    GetModeFolder(kGameModeClassic, "");
    Record(1234567).SaveToFile(kProgressFile);
    Open();
    EXPECT_NE(FindText("Stage 5   "), nullptr) << "stage 4 cleared: the fifth is next";
    EXPECT_EQ(TextOf(0x20001), "123,456");
    EXPECT_EQ(TextOf(0x20000), "1,234,567");
    EXPECT_EQ(TextOf(0x30001), "Welcome to Plomver Egg");
    const struct {
        At at;
        const char* tip;
    } tips[] = {{kBoard, "Increase table size"}, {kEgg0, "Increase Plomver Egg Level 1"}, {kExit, "Back to Main Menu"},
                {kPlay, "Play Game"}, {kCombo, "Use combo get more score"}};
    for (const auto& t : tips) {
        game.Frame(1.0f / 60.0f, {{scenetest::kMove, t.at.x, t.at.y}});
        EXPECT_EQ(TextOf(0x30001), t.tip);
    }
    // A purchase shows the new money at once.
    Click(kEgg0);
    EXPECT_EQ(TextOf(0x20000), "734,567");
}

// Every tip the scene writes, for every control it has one for, fits the
// tip line the scene builds, so none is cut at its ends.
TEST_F(UpgradeSceneTest, EveryTipFitsTheTipLine) {
    GetModeFolder(kGameModeClassic, "");
    Record(1234567).SaveToFile(kProgressFile);
    Open();
    const Window* line = Find(*scene, [](const Window& x) { return x.m_nId == UpgradeScene::kIdTipLine; });
    ASSERT_NE(line, nullptr);
    BitmapFont font;
    ASSERT_EQ(font.LoadFromFile("GWK\\Data\\NL.kvf"), 1);
    const int room = static_cast<int>(line->GetSize().x);
    std::vector<int> ids = {UpgradeScene::kIdExit,     UpgradeScene::kIdBoard,    UpgradeScene::kIdPlay,
                            UpgradeScene::kIdAngelEgg, UpgradeScene::kIdAutoPlay, UpgradeScene::kIdComboShot,
                            UpgradeScene::kIdLastStage};
    for (int c = 0; c < 4; ++c) ids.push_back(UpgradeScene::kIdEggColour0 + c);
    // Each control's tip is its own: one that writes none leaves the last.
    int tips = 0;
    String previous = line->GetText();
    EXPECT_LE(font.GetTextWidth(previous) + 2, room) << previous.GetData();
    for (int id : ids) {
        scene->OnEvent(id, MouseEnter, 0, 0);
        const String tip = line->GetText();
        if (tip == previous) continue;
        previous = tip;
        ++tips;
        // The kit draws a black copy two pixels right of the text.
        EXPECT_LE(font.GetTextWidth(tip) + 2, room) << tip.GetData();
    }
    EXPECT_EQ(tips, int(ids.size())) << "a control wrote no tip";
}

TEST_F(UpgradeSceneTest, PurchasesByClickAreSavedOnLeaving) {
    AddStubs();
    GetModeFolder(kGameModeClassic, "");
    Record(2520000).SaveToFile(kProgressFile);
    game.Start("SCENE_UPGRADEOPTION");
    Click(kEgg0);  // during the slide-in: nothing
    EXPECT_EQ(scene->GetProgress().GetMoney(), 2520000);
    game.Run(1.1f);
    Click(kEgg0);
    Click(kEgg1);  // colour 1 opened by colour 0: 2,000,000
    Click(kBoard);
    Click(kCombo);  // 15,000 left: not enough
    EXPECT_EQ(scene->GetProgress().GetEggLevel(0), 1);
    EXPECT_EQ(scene->GetProgress().GetEggLevel(1), 1);
    EXPECT_EQ(scene->GetProgress().GetBoardSize(), 1);
    EXPECT_EQ(scene->GetProgress().GetComboShot(), 0);
    EXPECT_EQ(scene->GetProgress().GetMoney(), 15000);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 4) << "the refused purchase clicks too";
    Click(kAngel);
    EXPECT_EQ(scene->GetProgress().GetMoney(), 0);

    Click(kExit);
    EXPECT_EQ(game.Current(), "SCENE_UPGRADEOPTION");
    Click(kBoard);  // sliding out: dead
    game.Run(1.0f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    const GameProgress p = Saved();
    EXPECT_EQ(p.GetEggLevel(1), 1);
    EXPECT_EQ(p.GetAngelRuzo(), 1);
    EXPECT_EQ(p.GetMoney(), 0);
    EXPECT_EQ(p.GetStage(), 4);
    EXPECT_EQ(TestGame::TrackStops(UpgradeScene::kMusicTrack), 1);
}

TEST_F(UpgradeSceneTest, ExitsLeadWhereTheirButtonsSay) {
    struct Case {
        At at;
        int angels;
        bool replay;
        const char* target;
    } cases[] = {
        {kPlay, 0, false, "SCENE_PLAY_VELMORA"},
        {kAutoPlay, 3, false, "SCENE_PLAY_VELMORA_SCREENSAVER"},
        {kAutoPlay, 2, false, "SCENE_UPGRADEOPTION"},  // dead below three angel eggs
        {kLastStage, 0, true, "SCENE_PLAY_VELMORA_REPLAY"},
        {kLastStage, 0, false, "SCENE_UPGRADEOPTION"},  // no last stage to show
    };
    for (const Case& c : cases) {
        GameFolder caseFolder;
        TestGame caseGame;
        caseGame.Add<UpgradeScene>("SCENE_UPGRADEOPTION");
        for (const char* name : {"SCENE_PLAY_VELMORA", "SCENE_PLAY_VELMORA_SCREENSAVER", "SCENE_PLAY_VELMORA_REPLAY"})
            caseGame.Add<NamedScene>(name);
        GetModeFolder(kGameModeClassic, "");
        Record(0, c.angels).SaveToFile(kProgressFile);
        if (c.replay) Record(0).SaveToFile("Classic_Mode\\Replay.Opt");
        caseGame.Start("SCENE_UPGRADEOPTION");
        caseGame.Run(1.1f);
        caseGame.Click(c.at.x, c.at.y);
        caseGame.Run(1.1f);
        EXPECT_EQ(caseGame.Current(), c.target) << c.target << " angels " << c.angels;
    }
}

TEST_F(UpgradeSceneTest, LastStageIsLookedForInTheCurrentModesFolder) {
    AddStubs();
    // The Relax folder's record names another mode; its replay is the one the
    // play scene would show, and the Classic folder's is not.
    game.share->m_nGameMode = kGameModeRelax;
    GetModeFolder(kGameModeRelax, "");
    GetModeFolder(kGameModeClassic, "");
    Record(0).SaveToFile("Relax_Mode\\Current.Opt");
    Record(0).SaveToFile("Relax_Mode\\Replay.Opt");
    Open();
    Click(kLastStage);
    game.Run(1.1f);
    EXPECT_EQ(game.Current(), "SCENE_PLAY_VELMORA_REPLAY");

    GameFolder otherFolder;
    TestGame other;
    other.Add<UpgradeScene>("SCENE_UPGRADEOPTION");
    other.Add<NamedScene>("SCENE_PLAY_VELMORA_REPLAY");
    other.share->m_nGameMode = kGameModeRelax;
    GetModeFolder(kGameModeRelax, "");
    GetModeFolder(kGameModeClassic, "");
    Record(0).SaveToFile("Relax_Mode\\Current.Opt");
    Record(0).SaveToFile("Classic_Mode\\Replay.Opt");
    other.Start("SCENE_UPGRADEOPTION");
    other.Run(1.1f);
    other.Click(kLastStage.x, kLastStage.y);
    other.Run(1.1f);
    EXPECT_EQ(other.Current(), "SCENE_UPGRADEOPTION") << "no replay in the Relax folder";
}

TEST_F(UpgradeSceneTest, SlideOutSwitchesOnlyAfterTheTimerPassesOne) {
    AddStubs();
    Open();
    Click(kExit);
    // The click's frame started the timer; 59 more frames of 1/60 s bring it
    // to just under 1.0 (plus 0.00001), one more passes it.
    for (int i = 0; i < 59; ++i) game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_UPGRADEOPTION");
    game.Frame();
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(UpgradeSceneTest, PointingPlaysTheHoverCueOncePerEntry) {
    Open();
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kEgg1.x, kEgg1.y}});  // disabled: no tip
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 0);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kBoard.x, kBoard.y}});
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kBoard.x + 5, kBoard.y}});
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1);
    EXPECT_EQ(scene->GetCursor().x, kBoard.x + 5);
}

}  // namespace
