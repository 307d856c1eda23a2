// The stage result scene and the replay browser: replay names and paths,
// the folder list, the stage file each result comes from, saving and
// replacing replays, viewing and deleting them.
#include "SceneTestSupport.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/SaveFailures.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/TextWatch.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "platform/FileTestSeams.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "play/PlayScene.h"
#include "scenes/LoadReplayScene.h"
#include "scenes/ReplayFolder.h"
#include "scenes/ShowResultScene.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

namespace {

// A stage file (a game path) as the play scene leaves it: the progress at the end of the
// stage, then at its start, then whatever follows (here a marker).
void WriteStageFile(const std::string& path, int mode, int endScore, int endMoney, int startScore, int startMoney,
                    const char* tail = "stage") {
    GameProgress end, start;
    end.SetMode(mode);
    end.SetTotalScore(endScore);
    end.SetMoney(endMoney);
    start.SetMode(mode);
    start.SetTotalScore(startScore);
    start.SetMoney(startMoney);
    CompressedFileWriter w;
    // A fatal assertion in this helper returns from the helper only, so the calling test goes on
    // with whatever file exists.
    ASSERT_TRUE(w.Open(path.c_str()));
    end.Write(&w);
    start.Write(&w);
    // The tail goes after both records without a terminating null, so readers see its bytes only.
    w.Write(tail, static_cast<unsigned>(std::string(tail).size()));
    ASSERT_TRUE(w.Close());
}

// Screen centres of the controls, from the scenes' layouts.
constexpr int kSaveReplayX = 160 + 170 + 65, kSaveReplayY = 120 + 182 + 20;
// Each centre is the parent's origin plus the control's offset plus half its size: the save-replay
// button sits at (395, 322), and OK sits at (245, 322) on the same row.
constexpr int kOkX = 160 + 20 + 65, kOkY = kSaveReplayY;
constexpr int kSaveX = 20 + 335 + 57, kSaveY = 40 + 193 + 20;
constexpr int kReplaceX = 150 + 25 + 67, kReplaceY = 155 + 114 + 20;
constexpr int kCancelReplaceX = 150 + 180 + 67;
// The browser's buttons share the save dialog's Save height, 253.
constexpr int kViewX = 20 + 334 + 40, kDeleteX = 20 + 419 + 40, kCancelX = 20 + 504 + 40, kBrowseY = kSaveY;
// The delete confirmation takes the replace dialog's layout, so its OK is at the Replace position
// and its Cancel at kCancelReplaceX.
constexpr int kConfirmDeleteX = kReplaceX, kConfirmY = kReplaceY;

// A widget's top-left on the screen: its position and its parents'.
Vec2 ScreenOf(const Window* w) {
    Vec2 at;
    // Positions are taken as relative to the parent, so summing them up to the root, whose parent
    // is null, gives the screen point.
    for (; w != nullptr; w = w->GetParent()) at += w->GetPosition();
    return at;
}

// The screen point of row i of a replay list box (rows of 30 pixels).
Point RowAt(const ScrollListBox* list, int i) {
    const Vec2 top = ScreenOf(list->GetList());
    // Twenty pixels in from the list's left edge and at the middle of row i, so row 1 is at top +
    // 45.
    return Point(static_cast<int>(top.x) + 20, static_cast<int>(top.y) + 30 * i + 15);
}

// The five labels of a details panel, in their order.
std::vector<std::string> DetailWords(const ImageDialog* panel) {
    std::vector<std::string> words;
    // Children are read in child order, and the tests compare all five words, so the order
    // matters.
    for (int i = 0; i < panel->GetChildCount(); ++i) words.push_back(panel->GetChild(i)->GetText().GetData());
    return words;
}

}  // namespace

TEST(ReplayNames, PathsFromTypedNames) {
    struct Case {
        const char* name;
        const char* path;
    };
    // Names without an rp extension keep their case and gain ".RP" under "Replay". Names carrying
    // ".rp" in any case come back wholly upper-cased under "REPLAY" with no second extension.
    // Separators, a drive colon, ".", ".." and control characters give an empty path.
    const Case cases[] = {
        {"abc", "Replay\\abc.RP"},
        {"abc.rp", "REPLAY\\ABC.RP"},
        {"my.rpg", "REPLAY\\MY.RPG"},
        {"x.Rp.old", "REPLAY\\X.RP.OLD"},
        {"", "Replay\\.RP"},
        {"...", "Replay\\....RP"},
        // Not one file name: no path at all.
        {"..\\evil.rp", ""},
        {"../evil", ""},
        {"sub\\a", ""},
        {"c:a", ""},
        {".", ""},
        {"..", ""},
        {"tab\there", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(MakeReplayPath(c.name).GetData()), c.path) << c.name;
}

TEST(ReplayNames, ShownNamesDropFolderAndExtension) {
    // The cases show the folder prefix dropped and then the last three characters, whatever they
    // are: "abc.txt" keeps "abc." and "abc" becomes empty, while names of one or two characters
    // stay whole.
    const char* cases[][2] = {
        {"Replay\\abc.RP", "abc"}, {"Replay\\abc.txt", "abc."}, {"Replay\\.RP", ""},
        {"Replay\\abc", ""},       {"Replay\\ab", "ab"},        {"Replay\\a", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(GetReplayName(c[0]).GetData()), c[1]) << c[0];
}

TEST(ReplayNames, ResultTextHasPlainNumbers) {
    GameProgress gain, progress;
    // The first argument gives the stage score and money and the second the summary, as plain
    // decimals with their sign and no separators.
    gain.SetTotalScore(1000000);
    gain.SetMoney(-25);
    progress.SetTotalScore(1234567);
    EXPECT_STREQ(FormatStageResult(gain, progress).GetData(),
                 "Stage Score : 1000000\nMoney : -25\nSummary : 1234567");
}

TEST(ReplayList, ScanListsFilesInNameOrderWithTheirStageGain) {
    GameFolder folder(false);
    folder.MakeDir("Replay");
    // b.RP's gain is 500 − 200 = 300 score and 70 − 30 = 40 money, which the checks below read
    // from progress[2]; progress[0] is the end progress, mode 1.
    WriteStageFile("Replay\\b.RP", 1, 500, 70, 200, 30);
    WriteStageFile("Replay\\A.RP", 2, 90, 9, 10, 1);
    folder.Write("Replay/notes.txt", std::string("plain bytes"));
    // A folder named like a replay is not listed, but any plain file is, whatever its extension.
    folder.MakeDir("Replay/sub.RP");
    ReplayList list;
    ASSERT_EQ(list.Scan(), 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.PathAt(0).GetData(), "Replay\\A.RP");
    EXPECT_STREQ(list.PathAt(1).GetData(), "Replay\\b.RP");
    EXPECT_STREQ(list.PathAt(2).GetData(), "Replay\\notes.txt");
    const ReplaySummary& b = *list.SummaryAt(1);
    EXPECT_EQ(b.progress[0].GetMode(), 1);
    EXPECT_EQ(b.progress[2].GetTotalScore(), 300);
    EXPECT_EQ(b.progress[2].GetMoney(), 40);
    // A file that is no stage file reads as zeros.
    EXPECT_EQ(list.SummaryAt(2)->progress[0].GetTotalScore(), 0);
    // IsListed matches regardless of case. AddFile refuses both an already listed file given in
    // another case and a file that does not exist.
    EXPECT_TRUE(list.IsListed("replay\\a.rp"));
    EXPECT_EQ(list.AddFile("REPLAY\\A.RP"), 0);
    EXPECT_EQ(list.AddFile("Replay\\missing.RP"), 0);
    EXPECT_EQ(list.Clear(), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

// Each file's summary is the one the whole file read through the container
// reader gives: stage files long and short, a file of one record or one and
// a half, plain bytes, a stage file cut short (read plain, so its records
// are repaired), a damaged stream (left out).
TEST(ReplayList, SummariesAreWhatTheWholeFileGives) {
    GameFolder folder(false);
    folder.MakeDir("Replay");
    // A tail of 211000 bytes, with a letter from 'a' to 'w' at every seventh byte, makes the two
    // large stage files.
    std::string longTail(211000, 's');
    for (size_t i = 0; i < longTail.size(); i += 7) longTail[i] = static_cast<char>('a' + i % 23);
    WriteStageFile("Replay\\long.RP", 1, 500, 70, 200, 30, longTail.c_str());
    WriteStageFile("Replay\\short.RP", 2, 90, 9, 10, 1, "");
    WriteStageFile("Replay\\source.RP", 0, 7000, 80, 6000, 60, longTail.c_str());
    // source.RP's raw bytes are the base for the cut and damaged copies.
    const std::string source = folder.Read("Replay/source.RP");
    {
        GameProgress end;
        end.SetMode(2);
        end.SetTotalScore(42);
        CompressedFileWriter w;
        ASSERT_TRUE(w.Open("Replay\\one.RP"));
        end.Write(&w);
        // one.RP holds a single record followed by 13 bytes of a second.
        w.Write("half a record", 13);
        ASSERT_TRUE(w.Close());
    }
    // Half the bytes of the compressed source, written out plain.
    folder.Write("Replay/cut.RP", source.substr(0, source.size() / 2));
    std::string damaged = source;
    damaged[20] ^= 0x0F;  // the stream's own header
    folder.Write("Replay/damaged.RP", damaged);
    folder.Write("Replay/text.txt", std::string(500, 'x'));

    ReplayList list;
    ASSERT_EQ(list.Scan(), 1);
    int listed = 0;
    for (const char* name : {"cut.RP", "damaged.RP", "long.RP", "one.RP", "short.RP", "source.RP", "text.txt"}) {
        SCOPED_TRACE(name);
        const String path = String("Replay\\") + name;
        CompressedFileReader whole;
        // A file is expected in the list exactly when the whole-file reader opens it.
        const bool opens = whole.Open(path, kReplayReadBuffer) && whole.IsOpen();
        EXPECT_EQ(list.IsListed(path), opens);
        if (!opens)
            continue;
        ReplaySummary expected;
        ReadReplaySummary(&whole, &expected);
        // listed advances only for files that open, and the names run in list order, so it walks
        // SummaryAt in step; damaged.RP is skipped, leaving six.
        const ReplaySummary& got = *list.SummaryAt(listed++);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const GameProgress &a = got.progress[k], &b = expected.progress[k];
            EXPECT_EQ(a.GetMode(), b.GetMode());
            EXPECT_EQ(a.GetMoney(), b.GetMoney());
            EXPECT_EQ(a.GetTotalScore(), b.GetTotalScore());
            EXPECT_EQ(a.GetStage(), b.GetStage());
        }
    }
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(listed, list.GetCount());
    // The values themselves, as written.
    EXPECT_EQ(list.SummaryAt(1)->progress[2].GetTotalScore(), 300);
    EXPECT_EQ(list.SummaryAt(2)->progress[0].GetTotalScore(), 42);
}

TEST(ReplayList, MissingFolderGivesAnEmptyList) {
    GameFolder folder(false);
    ReplayList list;
    // Scan returns 0 when the Replay folder does not exist.
    EXPECT_EQ(list.Scan(), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

// Which stage file the result comes from, and where the scene goes.
TEST(ShowResultScene, StageFileChoosesTheTarget) {
    struct Case {
        bool goesOn, gameOver;
        const char* target;
        int pending;
        int enter;
    };
    // Replay.Opt decides whenever it exists, even beside LastGame.Opt. LastGame.Opt alone leads to
    // the high-score scene and sets the pending flag, and with neither file Enter returns 0.
    const Case cases[] = {
        {true, false, "SCENE_UPGRADEOPTION", 0, 1},
        {false, true, "SCENE_HIGH_SCORE", 1, 1},
        {true, true, "SCENE_UPGRADEOPTION", 0, 1},
        {false, false, "SCENE_UPGRADEOPTION", 0, 0},
    };
    for (const Case& c : cases) {
        GameFolder folder;
        folder.MakeDir("Classic_Mode");
        folder.MakeDir("Log");
        if (c.goesOn)
            WriteStageFile("Classic_Mode\\Replay.Opt", 0, 1500000, 300, 500000, 100);
        if (c.gameOver)
            WriteStageFile("Classic_Mode\\LastGame.Opt", 0, 20, 2, 10, 1);
        TestGame game;
        // Cleared first, so a 1 afterwards can only come from Enter.
        game.share->m_bHighScorePending = 0;
        ShowResultScene* scene = game.Add<ShowResultScene>(ShowResultScene::kSceneName);
        EXPECT_EQ(scene->Enter(), c.enter);
        EXPECT_STREQ(scene->GetTarget().GetData(), c.target);
        EXPECT_EQ(game.share->m_bHighScorePending, c.pending);
        if (!c.enter) {
            EXPECT_STREQ(scene->m_sNextName.GetData(), "Exit");
            std::string log;
            for (const std::string& name : folder.Names("Log")) log += folder.Read("Log/" + name);
            EXPECT_NE(log.find("ShowResultScene::Enter exit"), std::string::npos) << "the end is logged: " << log;
            EXPECT_EQ(scene->GetResultBox(), nullptr);
            EXPECT_EQ(TestGame::CallsOf("loop"), 0);
        } else if (c.goesOn) {
            // 1500000 − 500000 = 1000000 stage score and 300 − 100 = 200 money, and the summary is
            // the end total.
            EXPECT_STREQ(scene->GetResultBox()->GetText().GetData(),
                         "Stage Score : 1000000\nMoney : 200\nSummary : 1500000");
        } else {
            // From LastGame.Opt: 20 − 10 = 10 score, 2 − 1 = 1 money, summary 20.
            EXPECT_STREQ(scene->GetResultBox()->GetText().GetData(), "Stage Score : 10\nMoney : 1\nSummary : 20");
        }
        scene->Leave();
    }
}

// A stage file holds any int32: the widest numbers the result box can show
// (eleven characters with the sign) stand inside it. The box scrolls its
// text sideways, so the text check lets its clip cut a line: each line is
// measured against the box's text rectangle as well.
TEST(ShowResultScene, TheWidestNumbersStayInsideTheResultBox) {
    // The kit's fonts, which the application loads, draw the captions.
    struct KitFonts {
        KitFonts() { LoadGwkResources(); }
        ~KitFonts() { ReleaseGwkResources(); }
    };
    // The third case shows the difference wrapping: INT_MIN − 1 appears as 2147483647, and INT_MAX
    // − (−1) as −2147483648.
    const struct {
        int endScore, endMoney, startScore, startMoney;
        const char* text;
    } cases[] = {
        {INT_MIN, INT_MIN, 0, 0, "Stage Score : -2147483648\nMoney : -2147483648\nSummary : -2147483648"},
        {INT_MAX, INT_MAX, 0, 0, "Stage Score : 2147483647\nMoney : 2147483647\nSummary : 2147483647"},
        {INT_MIN, INT_MAX, 1, -1, "Stage Score : 2147483647\nMoney : -2147483648\nSummary : -2147483648"},
    };
    for (const auto& c : cases) {
        GameFolder folder;
        folder.MakeDir("Classic_Mode");
        WriteStageFile("Classic_Mode\\Replay.Opt", 0, c.endScore, c.endMoney, c.startScore, c.startMoney);
        // The fonts load and release within each loop pass, once per case.
        const KitFonts kit;
        // A zero width would let every width check below pass trivially, so the font must have
        // loaded.
        ASSERT_GT(GetGwkFont(kGwkFontWhite)->GetTextWidth(String("0")), 0);
        TestGame game;
        ShowResultScene* scene = game.Add<ShowResultScene>(ShowResultScene::kSceneName);
        std::vector<TextSpill> spills;
        // Spills are collected only while the scene starts and runs, and watching stops before the
        // vector goes out of scope.
        WatchTextSpills(&spills);
        game.Start(ShowResultScene::kSceneName);
        game.Run(1.1f);
        WatchTextSpills(nullptr);
        ASSERT_NE(scene->GetResultBox(), nullptr);
        EXPECT_STREQ(scene->GetResultBox()->GetText().GetData(), c.text);
        for (const TextSpill& sp : spills)
            ADD_FAILURE() << "spilt: " << sp.sText.GetData() << " in " << sp.sBox.GetData();
        Rect text;
        scene->GetResultBox()->GetTextRect(text);
        std::string lines = c.text;
        for (size_t from = 0; from <= lines.size();) {
            // find gives npos for the last line, which min turns into the text's end; from then
            // passes the size and the loop stops.
            const size_t end = std::min(lines.find('\n', from), lines.size());
            const String line(lines.substr(from, end - from).c_str());
            EXPECT_LE(GetGwkFont(kGwkFontWhite)->GetTextWidth(line), text.right - text.left) << line.GetData();
            from = end + 1;
        }
    }
}

class ShowResultFlow : public ::testing::Test {
protected:
    void SetUp() override {
        folder.MakeDir("Classic_Mode");
        // The tail marks this stage file so saved copies can be compared with it byte for byte.
        WriteStageFile("Classic_Mode\\Replay.Opt", 0, 900, 50, 400, 20, "this stage");
        // The scene the result leaves to, registered so the change of scene can be checked.
        game.Add<NamedScene>("SCENE_UPGRADEOPTION");
        scene = game.Add<ShowResultScene>(ShowResultScene::kSceneName);
    }
    void Start() {
        game.Start(ShowResultScene::kSceneName);
        // Runs past the first second, during which the scene ignores clicks.
        game.Run(1.1f);
    }
    void SaveAs(const char* name) {
        game.Click(kSaveReplayX, kSaveReplayY);
        ASSERT_TRUE(scene->GetSaveDialog()->IsVisible());
        scene->GetNameBox()->SetText(name);
        game.Click(kSaveX, kSaveY);
    }
    // The stage file's raw bytes, which a saved replay must equal.
    std::string Stage() const { return folder.Read("Classic_Mode/Replay.Opt"); }

    GameFolder folder;
    TestGame game;
    ShowResultScene* scene = nullptr;
};

TEST_F(ShowResultFlow, SavingWithThePresetNameCopiesTheStageAndLeaves) {
    Start();
    game.Click(kSaveReplayX, kSaveReplayY);
    // The name box opens preset to "Replay", so saving at once writes Replay/Replay.RP.
    EXPECT_STREQ(scene->GetNameBox()->GetText().GetData(), "Replay");
    game.Click(kSaveX, kSaveY);
    EXPECT_EQ(folder.Read("Replay/Replay.RP"), Stage());
    EXPECT_FALSE(scene->GetSaveDialog()->IsVisible());
    EXPECT_TRUE(scene->IsLeaving());
    // Leaving takes time, and after 1.1 seconds the upgrade scene is current.
    game.Run(1.1f);
    EXPECT_EQ(game.Current(), "SCENE_UPGRADEOPTION");
}

TEST_F(ShowResultFlow, AListedNameAsksBeforeReplacing) {
    folder.MakeDir("Replay");
    folder.Write("Replay/mine.RP", std::string("older replay"));
    Start();
    // mine.RP was in the folder when the scene started, so saving under it asks first and writes
    // nothing yet.
    SaveAs("mine");
    EXPECT_TRUE(scene->GetReplaceDialog()->IsVisible());
    EXPECT_EQ(folder.Read("Replay/mine.RP"), "older replay");
    EXPECT_FALSE(scene->IsLeaving());

    // Cancel closes only the replace dialog, and the save dialog and the typed name stay.
    game.Click(kCancelReplaceX, kReplaceY);
    EXPECT_FALSE(scene->GetReplaceDialog()->IsVisible());
    EXPECT_TRUE(scene->GetSaveDialog()->IsVisible());
    EXPECT_STREQ(scene->GetNameBox()->GetText().GetData(), "mine");
    EXPECT_EQ(folder.Read("Replay/mine.RP"), "older replay");

    game.Click(kSaveX, kSaveY);
    // Save asks again, and Replace then overwrites the file with the stage.
    game.Click(kReplaceX, kReplaceY);
    EXPECT_EQ(folder.Read("Replay/mine.RP"), Stage());
    EXPECT_TRUE(scene->IsLeaving());
}

TEST_F(ShowResultFlow, AFileMadeAfterEnterIsNeverOverwritten) {
    // The scene starts before the file exists, so its list misses late.RP. The save then finds the
    // file, writes nothing and opens no replace dialog.
    Start();
    folder.MakeDir("Replay");
    folder.Write("Replay/late.RP", std::string("someone else's"));
    SaveAs("late");
    EXPECT_EQ(folder.Read("Replay/late.RP"), "someone else's");
    EXPECT_FALSE(scene->GetReplaceDialog()->IsVisible());
    EXPECT_TRUE(scene->GetSaveDialog()->IsVisible());
    EXPECT_FALSE(scene->IsLeaving());
}

// A replay copy that fails says nothing to the player: the save dialog
// stays open, the log names the file and the reason, and a replaced file
// stays as it was.
TEST_F(ShowResultFlow, ACopyOnAFullDiskIsOnlyLogged) {
    folder.MakeDir("Log");
    folder.MakeDir("Replay");
    folder.Write("Replay/mine.RP", std::string("older replay"));
    Start();
    ResetSaveFailureNoticeForTests();
    platform::headless::ClearMessageBoxes();
    platform::FailReplaceWritesForTests(2, 10);
    SaveAs("fresh");
    EXPECT_TRUE(scene->GetSaveDialog()->IsVisible());
    EXPECT_FALSE(scene->IsLeaving());
    // The failed copy leaves no partial fresh.RP behind.
    EXPECT_FALSE(folder.Exists("Replay/fresh.RP"));
    SaveAs("mine");
    ASSERT_TRUE(scene->GetReplaceDialog()->IsVisible());
    game.Click(kReplaceX, kReplaceY);
    platform::FailReplaceWritesForTests(0, 0);
    // The replacement failed as well, and the old bytes remain.
    EXPECT_EQ(folder.Read("Replay/mine.RP"), "older replay");
    EXPECT_FALSE(scene->IsLeaving());
    EXPECT_EQ((std::vector<std::string>{"mine.RP"}), folder.Names("Replay"));
    // Closes the replace dialog before the next save.
    game.Click(kCancelReplaceX, kReplaceY);
    SaveAs("a:b");  // no file name at all

    std::string log;
    for (const std::string& name : folder.Names("Log")) log += folder.Read("Log/" + name);
    for (const char* line : {"Could not save Replay\\fresh.RP: No space left on device",
                             "Could not save Replay\\mine.RP: No space left on device",
                             "Could not save a:b: Invalid argument"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // The listed name that asked first is no failure of its own.
    EXPECT_EQ(log.find("mine.RP: File exists"), std::string::npos) << log;
    // The player sees no message box for any of these failures.
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

TEST_F(ShowResultFlow, NamesThatAreNotOneFileNameSaveNothing) {
    Start();
    for (const char* name : {"..\\escape", "../escape.rp", "a:b"}) {
        SaveAs(name);
        EXPECT_TRUE(scene->GetSaveDialog()->IsVisible()) << name;
        EXPECT_FALSE(scene->GetReplaceDialog()->IsVisible()) << name;
        EXPECT_FALSE(scene->IsLeaving()) << name;
    }
    // Neither escaping name reached the game folder's root, in either letter case.
    EXPECT_EQ(folder.Read("escape.RP"), "");
    EXPECT_EQ(folder.Read("ESCAPE.RP"), "");
}

TEST_F(ShowResultFlow, ClicksInTheFirstSecondDoNothing) {
    // Started without running, so the first click falls inside the first second and is ignored.
    game.Start(ShowResultScene::kSceneName);
    game.Click(kOkX, kOkY);
    EXPECT_FALSE(scene->IsLeaving());
    game.Run(1.0f);
    game.Click(kOkX, kOkY);
    EXPECT_TRUE(scene->IsLeaving());
    // Leaving: everything is disabled again.
    game.Click(kSaveReplayX, kSaveReplayY);
    EXPECT_FALSE(scene->GetSaveDialog()->IsVisible());
}

TEST_F(ShowResultFlow, TypedNamesMakeTheirPaths) {
    struct Case {
        const char* typed;
        const char* file;  // as it is found in the folder
    } cases[] = {{"abc.rp", "ABC.RP"}, {"abc", "abc.RP"}, {"", ".RP"}};
    // Each case needs its own folder and game, because a successful save leaves the scene.
    // "abc.rp" comes back upper-cased, "abc" gains ".RP", and an empty name makes ".RP".
    for (const Case& c : cases) {
        GameFolder caseFolder;
        caseFolder.MakeDir("Classic_Mode");
        WriteStageFile("Classic_Mode\\Replay.Opt", 0, 900, 50, 400, 20, "this stage");
        TestGame caseGame;
        caseGame.Add<NamedScene>("SCENE_UPGRADEOPTION");
        ShowResultScene* caseScene = caseGame.Add<ShowResultScene>(ShowResultScene::kSceneName);
        caseGame.Start(ShowResultScene::kSceneName);
        caseGame.Run(1.1f);
        caseGame.Click(kSaveReplayX, kSaveReplayY);
        caseScene->GetNameBox()->SetText(c.typed);
        caseGame.Click(kSaveX, kSaveY);
        EXPECT_EQ(caseFolder.Names("Replay"), std::vector<std::string>{c.file}) << c.typed;
        EXPECT_EQ(caseFolder.Read(std::string("Replay/") + c.file), caseFolder.Read("Classic_Mode/Replay.Opt"));
        EXPECT_TRUE(caseScene->IsLeaving()) << c.typed;
    }
}

TEST_F(ShowResultFlow, TheEnterKeyInTheNameBoxSavesNothing) {
    Start();
    game.Click(kSaveReplayX, kSaveReplayY);
    ASSERT_TRUE(scene->GetNameBox()->GetFocus());
    // The key as the window delivers it: held, the edit code queued, released.
    game.share->m_input.SetKeyDown(kKeyEnter);
    game.share->m_input.PushChar(kEditEnter);
    game.Frame();
    game.share->m_input.SetKeyUp(kKeyEnter);
    game.Frame();
    // An empty queue shows the name box took the enter code, yet nothing is saved and the dialog
    // stays open.
    ASSERT_EQ(game.share->m_input.charQueue.GetCount(), 0) << "the name box took the key";
    EXPECT_TRUE(folder.Names("Replay").empty());
    EXPECT_TRUE(scene->GetSaveDialog()->IsVisible());
    EXPECT_FALSE(scene->IsLeaving());
}

TEST_F(ShowResultFlow, PickingAListedReplayFillsTheNameAndShowsItsDetailsWithCues) {
    folder.MakeDir("Replay");
    WriteStageFile("Replay\\A.RP", 0, 1234567, 10, 234567, 5);
    WriteStageFile("Replay\\b.RP", 1, 5000, 10, 1000, 5);
    Start();
    game.Click(kSaveReplayX, kSaveReplayY);
    const int clicks = TestGame::CueCalls(kClickCue), hovers = TestGame::CueCalls(kHoverCue);
    const Point row = RowAt(scene->GetListBox(), 1);
    game.Click(row.x, row.y);
    EXPECT_STREQ(scene->GetNameBox()->GetText().GetData(), "b");
    EXPECT_EQ(TestGame::CueCalls(kClickCue), clicks + 1) << "the selection clicks here";
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), hovers + 1) << "and the list hovers";
    ImageDialog* panel = scene->GetDetailsPanel();
    ASSERT_TRUE(panel->IsVisible());
    // Rows above 213 get the panel below them at 267, and the others get it above at 63.
    EXPECT_EQ(panel->GetPosition().y, row.y < 213 ? 267.0f : 63.0f);
    // b.RP is mode 1, shown as RELAX_MODE, with a score gain of 5000 − 1000 = 4000 and a summary
    // of 5000, written with thousands separators unlike the result text.
    EXPECT_EQ(DetailWords(panel),
              (std::vector<std::string>{"RELAX_MODE", "Game Score ", "Game Summary ", "4,000", "5,000"}));
    // Saving under the picked name asks before replacing it.
    game.Click(kSaveX, kSaveY);
    EXPECT_TRUE(scene->GetReplaceDialog()->IsVisible());
}

class ReplayBrowserFlow : public ::testing::Test {
protected:
    void SetUp() override {
        folder.MakeDir("Replay");
        WriteStageFile("Replay\\b.RP", 1, 5000, 10, 1000, 5);
        // b is written before A, yet the list below still puts A first.
        WriteStageFile("Replay\\A.RP", 0, 1234567, 10, 234567, 5);
        game.Add<NamedScene>(PlayScene::kSceneReplayAnyFile);
        game.Add<NamedScene>("SCENE_MAIN_MENU");
        scene = game.Add<LoadReplayScene>(LoadReplayScene::kSceneName);
        game.Start(LoadReplayScene::kSceneName);
        game.Run(1.1f);
    }

    GameFolder folder;
    TestGame game;
    LoadReplayScene* scene = nullptr;
};

TEST_F(ReplayBrowserFlow, ListsTheFolderAndViewsTheNamedFile) {
    ScrollListBox* list = scene->GetListBox();
    ASSERT_EQ(list->GetList()->m_aItems.GetCount(), 2);
    EXPECT_STREQ(list->ItemText(0).GetData(), "A");
    EXPECT_STREQ(list->ItemText(1).GetData(), "b");
    // The first listed replay is preselected, so its name fills the box.
    EXPECT_STREQ(scene->GetNameBox()->GetText().GetData(), "A");
    game.Click(kViewX, kBrowseY);
    // View hands the chosen path to the shared state, then the scene leaves for the replay scene.
    EXPECT_STREQ(game.share->m_sReplayPath.GetData(), "Replay\\A.RP");
    EXPECT_TRUE(scene->IsLeaving());
    game.Run(1.1f);
    EXPECT_EQ(game.Current(), PlayScene::kSceneReplayAnyFile);
}

TEST_F(ReplayBrowserFlow, PickingAReplayShowsItsDetailsAwayFromThePointerWithoutACue) {
    const int clicks = TestGame::CueCalls(kClickCue), hovers = TestGame::CueCalls(kHoverCue);
    // A.RP gains 1234567 − 234567 = 1000000.
    const struct {
        int row;
        std::vector<std::string> words;
    } cases[] = {
        {0, {"CLASSIC_MODE", "Game Score ", "Game Summary ", "1,000,000", "1,234,567"}},
        {1, {"RELAX_MODE", "Game Score ", "Game Summary ", "4,000", "5,000"}},
    };
    for (const auto& c : cases) {
        const Point row = RowAt(scene->GetListBox(), c.row);
        game.Click(row.x, row.y);
        ImageDialog* panel = scene->GetDetailsPanel();
        ASSERT_TRUE(panel->IsVisible()) << c.row;
        // This scene's panel stands at 253 or 50, not at the save dialog's 267 or 63.
        EXPECT_EQ(panel->GetPosition().y, row.y < 213 ? 253.0f : 50.0f);
        EXPECT_EQ(DetailWords(panel), c.words);
        EXPECT_STREQ(scene->GetNameBox()->GetText().GetData(), c.row == 0 ? "A" : "b");
    }
    EXPECT_EQ(TestGame::CueCalls(kClickCue), clicks) << "the browser's list plays no cue";
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), hovers);
}

TEST_F(ReplayBrowserFlow, DetailsStandAboveOrBelowThePointer) {
    // The pointer's row decides: 212 is the upper part of the screen, 213 not.
    for (const auto& c : {std::pair<int, float>{212, 253.0f}, std::pair<int, float>{213, 50.0f}}) {
        // Moves the pointer to the row in question. The selection is then set directly and the
        // list's select event sent by hand, so no click moves the pointer.
        game.Frame(1.0f / 60.0f, {{scenetest::kMove, 30, c.first}});
        scene->GetListBox()->SetSelectedIndex(1);
        scene->OnEvent(1, ListSelect, 0, 0);
        EXPECT_EQ(scene->GetDetailsPanel()->GetPosition().y, c.second) << c.first;
    }
    // With no selection, the panel hides.
    scene->GetListBox()->SetSelectedIndex(-1);
    scene->OnEvent(1, ListSelect, 0, 0);
    EXPECT_FALSE(scene->GetDetailsPanel()->IsVisible());
}

TEST_F(ReplayBrowserFlow, CancelInTheConfirmationKeepsTheFile) {
    scene->GetNameBox()->SetText("b");
    game.Click(kDeleteX, kBrowseY);
    ASSERT_TRUE(scene->GetConfirmDialog()->IsVisible());
    game.Click(kCancelReplaceX, kConfirmY);
    EXPECT_FALSE(scene->GetConfirmDialog()->IsVisible());
    // The file keeps its bytes and the list keeps both entries.
    EXPECT_NE(folder.Read("Replay/b.RP"), "");
    EXPECT_EQ(scene->GetReplayList().GetCount(), 2);
    EXPECT_FALSE(scene->IsLeaving());
}

TEST(ReplayBrowser, AnEmptyFolderListsNothingAndViewsNothing) {
    GameFolder folder;
    folder.MakeDir("Replay");
    TestGame game;
    game.Add<NamedScene>(PlayScene::kSceneReplayAnyFile);
    LoadReplayScene* scene = game.Add<LoadReplayScene>(LoadReplayScene::kSceneName);
    game.Start(LoadReplayScene::kSceneName);
    game.Run(1.1f);
    EXPECT_EQ(scene->GetListBox()->GetList()->m_aItems.GetCount(), 0);
    EXPECT_STREQ(scene->GetNameBox()->GetText().GetData(), "");
    // With no name, both buttons do nothing and no path is handed on.
    game.Click(kViewX, kBrowseY);
    game.Click(kDeleteX, kBrowseY);
    EXPECT_FALSE(scene->IsLeaving());
    EXPECT_FALSE(scene->GetConfirmDialog()->IsVisible());
    EXPECT_TRUE(game.share->m_sReplayPath.IsEmpty());
}

TEST_F(ReplayBrowserFlow, DeleteAsksThenRemovesAndRelists) {
    scene->GetNameBox()->SetText("b");
    game.Click(kDeleteX, kBrowseY);
    EXPECT_TRUE(scene->GetConfirmDialog()->IsVisible());
    game.Click(kConfirmDeleteX, kConfirmY);
    EXPECT_FALSE(scene->GetConfirmDialog()->IsVisible());
    EXPECT_EQ(folder.Read("Replay/b.RP"), "");
    // The list is rebuilt from the folder, which now holds only A.RP.
    ASSERT_EQ(scene->GetReplayList().GetCount(), 1);
    EXPECT_EQ(scene->GetListBox()->GetList()->m_aItems.GetCount(), 1);
    // The name stays; a second "Delete" finds no file.
    game.Click(kDeleteX, kBrowseY);
    EXPECT_FALSE(scene->GetConfirmDialog()->IsVisible());
}

TEST_F(ReplayBrowserFlow, NamesThatDoNotOpenDoNothing) {
    // A missing file, names that climb out of the folder or are "..", and a forward-slash path:
    // none of them views or asks to delete.
    for (const char* name : {"missing", "..\\Replay\\A", "..", "Replay/A"}) {
        scene->GetNameBox()->SetText(name);
        game.Click(kViewX, kBrowseY);
        game.Click(kDeleteX, kBrowseY);
        EXPECT_FALSE(scene->IsLeaving()) << name;
        EXPECT_FALSE(scene->GetConfirmDialog()->IsVisible()) << name;
    }
    // Cancel leads back to the main menu.
    game.Click(kCancelX, kBrowseY);
    EXPECT_STREQ(scene->GetTarget().GetData(), "SCENE_MAIN_MENU");
    game.Run(1.1f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}
