#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/app/ShareData.h"
#include "engine/app/WinMain.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessEvents.h"
#include "platform/headless/HeadlessGameWindow.h"

namespace {

namespace hl = platform::headless;
using apptest::RecordingScene;
using Log = std::vector<std::string>;

// The test application: a GameShareData with two recording scenes, "FIRST"
// (current at start) and "SECOND"; every step of the start-up is logged.
Log* g_log = nullptr;

class TestApp : public Application {
public:
    int CreateGameSystem() override {
        m_pGameSystem = new GameShareData;
        return Application::CreateGameSystem();
    }
    int RegisterScenes(int) override {
        first = new RecordingScene("FIRST", g_log);
        m_pGameSystem->AddScene(first);
        m_pGameSystem->AddScene(new RecordingScene("SECOND", g_log));
        m_pGameSystem->SetCurrentByName("FIRST");
        return 1;
    }
    int Update(float dt, int paused, int) override {
        dts.push_back(dt);
        g_log->push_back(std::string("Update shown=") + (hl::IsGameWindowShown() ? "1" : "0"));
        return Application::Update(dt, paused, 0);
    }
    RecordingScene* first = nullptr;
    std::vector<float> dts;
};

Application* MakeTestApp() { return new TestApp; }

class Host : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        hl::UseVirtualClocks();
        hl::SetTickCount(1000);
        hl::ClearEvents();
        hl::SetIdleHook(nullptr);
    }
    void TearDown() override {
        hl::SetIdleHook(nullptr);
        hl::SetAudioShutdownHook(nullptr);
        hl::ClearEvents();
        g_log = nullptr;
    }
    TestApp* App(GameHost& h) { return static_cast<TestApp*>(h.GetApplication()); }
    apptest::TempGameFolder dir;
    Log log;
};

TEST(Application, FrameTimeClamp) {
    // The clamp compares in double: 0.0500001f is above 0.05.
    const struct {
        float in, out;
    } cases[] = {{10.0f, 0.05f}, {0.05f, 0.05f}, {0.0500001f, 0.05f}, {0.016f, 0.016f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        Log log;
        GameSystem gs;
        RecordingScene* s = new RecordingScene("S", &log);
        gs.AddScene(s);
        gs.SetCurrent(s);
        struct Owner : Application {
            explicit Owner(GameSystem* g) { m_pGameSystem = g; }
            ~Owner() override { m_pGameSystem = nullptr; }
            int RegisterScenes(int) override { return 1; }
        } app(&gs);
        app.Update(c.in, 0, 0);
        EXPECT_EQ(s->m_fTimeInScene, c.out) << c.in;
    }
}

TEST_F(Host, StartUpAndShutdownOrder) {
    dir.MakeFolder("profile");
    bool nameSavedBeforeAudioClosed = false;
    hl::SetAudioShutdownHook([&] { nameSavedBeforeAudioClosed = platform::FileExists("profile\\nplay.dat"); });
    {
        GameHost host(&MakeTestApp);
        ASSERT_TRUE(host.Start());
        // The first update (dt 0) entered the first scene with the window hidden;
        // then the window showed and painted once; the cursor is hidden.
        EXPECT_EQ(log, Log({"Update shown=0", "FIRST.Enter", "FIRST.Update(0.00)", "FIRST.Render", "FIRST.Overlay"}));
        EXPECT_TRUE(hl::IsGameWindowShown());
        EXPECT_FALSE(hl::IsSystemCursorShown());
        EXPECT_TRUE(host.IsActive());
        EXPECT_TRUE(host.IsNotMinimised());
        log.clear();
        host.Shutdown();
    }
    EXPECT_EQ(log, Log({"FIRST.Leave"}));  // exactly one Leave, no Enter
    EXPECT_TRUE(nameSavedBeforeAudioClosed);
    EXPECT_EQ(dir.ReadFile("profile/nplay.dat"), std::string(4, '\0'));
    EXPECT_TRUE(hl::IsSystemCursorShown());
    EXPECT_EQ(hl::GetGameWindowCount(), 0);
}

// An uncompressed TGA as the game stores pictures: bottom row first, B, G, R
// and, at 32 bits, A.
std::string TgaFile(int width, int height, int bits, const std::vector<uint8_t>& storedPixels) {
    std::string f(18, '\0');
    f[2] = 2;
    f[12] = char(width);
    f[14] = char(height);
    f[16] = char(bits);
    f[17] = char(bits == 32 ? 8 : 0);
    return f + std::string(storedPixels.begin(), storedPixels.end());
}

TEST_F(Host, TheWindowGetsTheContentsIconTopRowFirstInRgbaOrder) {
    dir.MakeFolder("Data");
    // 2 x 2, stored bottom row first: bottom (1,2,3,4) (5,6,7,8), top
    // (9,10,11,12) (13,14,15,16) as B, G, R, A.
    dir.WriteFile("Data/WindowIcon.tga", TgaFile(2, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    {
        GameHost host(&MakeTestApp);
        ASSERT_TRUE(host.Start());
        int w = 0, h = 0;
        const std::vector<uint8_t> icon = hl::GetGameWindowIcon(&w, &h);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(icon, std::vector<uint8_t>({11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}));
        host.Shutdown();
    }
    // Without a picture with alpha the window has no icon of its own.
    const struct {
        const char* what;
        std::string file;
    } without[] = {{"no file", ""}, {"24 bits", TgaFile(2, 2, 24, std::vector<uint8_t>(12, 7))}};
    for (const auto& c : without) {
        SCOPED_TRACE(c.what);
        std::remove(dir.Host("Data/WindowIcon.tga").c_str());
        if (!c.file.empty())
            dir.WriteFile("Data/WindowIcon.tga", c.file);
        GameHost host(&MakeTestApp);
        ASSERT_TRUE(host.Start());
        int w = -1, h = -1;
        EXPECT_TRUE(hl::GetGameWindowIcon(&w, &h).empty());
        EXPECT_EQ(w, 0);
        host.Shutdown();
    }
}

TEST_F(Host, EarlyStopsReleaseEverything) {
    hl::SetGameWindowAvailable(false);
    EXPECT_EQ(WinMain(&MakeTestApp), 0);
    hl::SetGameWindowAvailable(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(hl::GetGameWindowCount(), 0);
}

TEST_F(Host, MainLoopTimingPauseAndQuit) {
    GameHost host(&MakeTestApp);
    ASSERT_TRUE(host.Start());
    TestApp* app = App(host);
    app->dts.clear();
    int turn = 0;
    std::vector<float> timeInScene;
    // Idle turns: the first takes the tick; 16 ms; 20 ms; the focus is lost
    // for 10 s (two waits that time out after 10 ms each: no idle turns, no
    // update, the previous tick stays); it comes back with another 10 s gone
    // before the next idle turn, which sees the whole pause (clamped to
    // 0.05); 7 ms; the window is closed.
    hl::SetIdleHook([&] {
        timeInScene.push_back(app->first->m_fTimeInScene);
        platform::Event e;
        switch (turn++) {
            case 0: break;
            case 1: hl::AdvanceTickCount(16); break;
            case 2: hl::AdvanceTickCount(20); break;
            case 3:
                e.type = platform::EventType::FocusLost;
                hl::PushEvent(e);
                break;
            case 4:
            case 5: hl::AdvanceTickCount(5000); break;
            case 6:
                e.type = platform::EventType::FocusGained;
                hl::PushEvent(e);
                hl::AdvanceTickCount(10000);
                break;
            case 7: break;
            case 8: hl::AdvanceTickCount(7); break;
            default:
                e.type = platform::EventType::Quit;
                hl::PushEvent(e);
                break;
        }
    });
    host.RunMainLoop();
    ASSERT_EQ(app->dts.size(), 5u);
    EXPECT_FLOAT_EQ(app->dts[0], 0.0f);
    EXPECT_FLOAT_EQ(app->dts[1], 0.016f);
    EXPECT_FLOAT_EQ(app->dts[2], 0.020f);
    EXPECT_FLOAT_EQ(app->dts[3], 20.02f);
    EXPECT_FLOAT_EQ(app->dts[4], 0.007f);
    // What the scene saw: 0, 0.016, 0.020, 0.05 (clamped), 0.007.
    ASSERT_GE(timeInScene.size(), 10u);
    EXPECT_FLOAT_EQ(timeInScene[9] - timeInScene[8], 0.007f);
    EXPECT_FLOAT_EQ(timeInScene[8] - timeInScene[7], 0.05f);
    host.Shutdown();
}

// Minimised or inactive, the loop waits in 10 ms slices; the first frame
// after the pause gets the whole pause, clamped to 0.05 s.
TEST_F(Host, FirstFrameAfterAPauseSeesTheWholePause) {
    const struct {
        platform::EventType pause, resume;
        int nWaits;
        uint32_t uMsPerWait;  // besides the wait's own 10 ms
        float fDt, fSceneDt;
    } cases[] = {
        {platform::EventType::Minimized, platform::EventType::Restored, 3, 0, 0.030f, 0.030f},
        {platform::EventType::Minimized, platform::EventType::Restored, 2, 5000, 10.02f, 0.05f},
        {platform::EventType::FocusLost, platform::EventType::FocusGained, 4, 0, 0.040f, 0.040f},
        {platform::EventType::FocusLost, platform::EventType::FocusGained, 1, 10000, 10.01f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.pause) << " " << c.nWaits << " waits");
        GameHost host(&MakeTestApp);
        ASSERT_TRUE(host.Start());
        TestApp* app = App(host);
        int turn = 0;
        float fBefore = 0.0f;
        hl::SetIdleHook([&] {
            platform::Event e;
            const int nResume = 2 + c.nWaits;
            if (turn == 1) {
                e.type = c.pause;
                hl::PushEvent(e);
            } else if (turn > 1 && turn < nResume) {
                hl::AdvanceTickCount(c.uMsPerWait);
            } else if (turn == nResume) {
                e.type = c.resume;
                hl::PushEvent(e);
                fBefore = app->first->m_fTimeInScene;
            } else if (turn == nResume + 2) {
                e.type = platform::EventType::Quit;
                hl::PushEvent(e);
            }
            ++turn;
        });
        app->dts.clear();
        host.RunMainLoop();
        // The first idle turn, then no update while paused, then one frame.
        ASSERT_EQ(app->dts.size(), 2u);
        EXPECT_NEAR(app->dts[1], c.fDt, 1e-4f);
        EXPECT_NEAR(app->first->m_fTimeInScene - fBefore, c.fSceneDt, 1e-4f);
        host.Shutdown();
        hl::SetIdleHook(nullptr);
    }
}

TEST_F(Host, InputEventsAndDoubledMode) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        if (doubled)
            dir.WriteFile("Double.kvn", "");
        GameHost host(&MakeTestApp);
        ASSERT_TRUE(host.Start());
        Application* app = host.GetApplication();
        EXPECT_EQ(app->IsDoubled(), doubled ? 1 : 0);
        InputState& in = app->GetGameSystem()->m_input;
        auto ev = [](platform::EventType t, int key, int x, int y) {
            platform::Event e;
            e.type = t;
            e.key = key;
            e.x = x;
            e.y = y;
            return e;
        };
        using T = platform::EventType;
        host.Dispatch(ev(T::KeyDown, 0x0D, 0, 0));
        host.Dispatch(ev(T::Char, 'q', 0, 0));
        host.Dispatch(ev(T::LeftDown, 0, doubled ? 1279 : 639, doubled ? 959 : 479));
        host.Dispatch(ev(T::MouseMove, 0, 10, 11));
        EXPECT_EQ(in.keyDown[31], 1);
        EXPECT_EQ(in.leftDown.pos.x, 639);
        EXPECT_EQ(in.leftDown.pos.y, 479);
        EXPECT_EQ(in.move.pos.x, doubled ? 5 : 10);
        ASSERT_EQ(in.charQueue.GetCount(), 2);
        EXPECT_EQ(in.charQueue[0], 10013);
        EXPECT_EQ(in.charQueue[1], 'q');
        EXPECT_FALSE(host.Dispatch(ev(T::Quit, 0, 0, 0)));
        host.Shutdown();
    }
}

TEST_F(Host, SceneNamingExitEndsTheLoop) {
    GameHost host(&MakeTestApp);
    ASSERT_TRUE(host.Start());
    App(host)->first->nextInUpdate = "Exit";
    EXPECT_TRUE(host.Frame(0.01f));   // the frame that names it renders nothing
    log.clear();
    EXPECT_FALSE(host.Frame(0.01f));  // Leave, no scene "Exit": the loop ends
    EXPECT_EQ(log, Log({"Update shown=1", "FIRST.Leave"}));
    log.clear();
    host.Shutdown();
    EXPECT_TRUE(log.empty());  // no current scene: no second Leave
}

TEST_F(Host, DoubledModeFallsBackToFullScreenWhenTheDesktopIsTooSmall) {
    dir.WriteFile("Double.kvn", "");
    dir.MakeFolder("Log");
    hl::SetDesktopUsableArea(platform::ScreenRect{0, 0, 1280, 930});
    GameHost host(&MakeTestApp);
    const bool started = host.Start();
    hl::SetDesktopUsableArea(platform::ScreenRect{0, 0, 1920, 1080});
    ASSERT_TRUE(started);
    Application* app = host.GetApplication();
    EXPECT_EQ(app->IsDoubled(), 0);
    EXPECT_FALSE(hl::IsDisplayDoubled());
    EXPECT_EQ(app->GetGameSystem()->m_gf2d.GetWidth(), 640);
    EXPECT_EQ(app->GetGameSystem()->m_gf2d.GetHeight(), 480);
    platform::Event e;
    e.type = platform::EventType::LeftDown;
    e.x = 639;
    e.y = 479;
    host.Dispatch(e);  // not halved
    EXPECT_EQ(app->GetGameSystem()->m_input.leftDown.pos.x, 639);
    EXPECT_EQ(app->GetGameSystem()->m_input.leftDown.pos.y, 479);
    host.Shutdown();
    std::vector<platform::FolderEntry> logs;
    ASSERT_TRUE(platform::ListFolder("Log", &logs));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(dir.ReadFile("Log/" + logs[0].name).find("does not fit"), std::string::npos);
}

// A scene that loads three pictures through the game system's cache in its
// second update (the first runs inside the start-up), listening to the progress like the loading scene: each call
// draws and presents. At the first call the window is closed and the player
// clicks and presses a key.
class ProgressScene : public Scene {
public:
    ProgressScene() { m_sName = "LOADER"; }
    int Enter() override { return 1; }
    int Leave() override { return 1; }
    int Render() override { return 1; }
    int Update(float, int) override {
        ++updates;
        if (updates == 2) {
            GameSystem* gs = GetGameSystem();
            gs->m_imageCache.m_pListener = this;
            for (const char* name : {"A.TGA", "B.TGA", "C.TGA"})
                gs->m_imageCache.Acquire(name);
            gs->m_imageCache.m_pListener = nullptr;
        }
        return 1;
    }
    void OnLoadProgress(float) override {
        if (++calls == 1) {
            for (platform::EventType t : {platform::EventType::LeftDown, platform::EventType::Quit,
                                          platform::EventType::KeyDown, platform::EventType::MouseMove}) {
                platform::Event e;
                e.type = t;
                e.key = 0x0D;
                e.x = 123;
                e.y = 45;
                hl::PushEvent(e);
            }
        }
        GetGameSystem()->m_gf2d.Clear(Color(0, 0, 0));
        GetGameSystem()->m_gf2d.Present();
    }
    int updates = 0;
    int calls = 0;
};

class ProgressApp : public Application {
public:
    int CreateGameSystem() override {
        m_pGameSystem = new GameShareData;
        return Application::CreateGameSystem();
    }
    int RegisterScenes(int) override {
        scene = new ProgressScene;
        m_pGameSystem->AddScene(scene);
        m_pGameSystem->SetCurrentByName("LOADER");
        return 1;
    }
    ProgressScene* scene = nullptr;
};

Application* MakeProgressApp() { return new ProgressApp; }

TEST_F(Host, ACloseDuringALoadEndsTheGameAfterItAndOtherInputIsDropped) {
    for (const char* name : {"A.TGA", "B.TGA", "C.TGA"})
        dir.WriteFile(name, std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\20\0\xff\xff", 20));
    GameHost host(&MakeProgressApp);
    ASSERT_TRUE(host.Start());
    ProgressScene* scene = static_cast<ProgressApp*>(host.GetApplication())->scene;
    hl::ResetDisplay();
    const int pumps = hl::GetLoadPumpCount();
    host.RunMainLoop();  // the load's frame, then the kept close request
    EXPECT_EQ(scene->updates, 2);
    EXPECT_EQ(scene->calls, 3);
    EXPECT_EQ(hl::GetLoadPumpCount() - pumps, 3);  // at every progress call
    // Every progress frame went out as a progress present; the frame after
    // the load is an ordinary one.
    EXPECT_EQ(hl::GetProgressPresentCount(), 3);
    EXPECT_EQ(hl::GetPresentCount(), 4);
    const InputState& in = host.GetApplication()->GetGameSystem()->m_input;
    EXPECT_EQ(in.leftDown.pos.x, 0);  // the click never reached the game
    EXPECT_EQ(in.move.pos.x, 0);
    EXPECT_EQ(in.keyDown[31], 0);
    EXPECT_EQ(hl::GetQueuedEventCount(), 0);
    host.Shutdown();
    EXPECT_EQ(hl::GetGameWindowCount(), 0);
}

}  // namespace
