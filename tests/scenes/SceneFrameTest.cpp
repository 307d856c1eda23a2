// The front-end frame: events reaching the scene, sounds under the sound
// flag, the kept cursor and the pointer intake, and the three transitions.
#include "SceneTestSupport.h"

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"

namespace {

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

struct Seen {
    int id, code;
};

// A frame scene with one button (id 7, handled) and a dialog (id 8, not
// handled) holding a button (id 9, handled), following the frame's steps.
class ProbeScene : public FrontEndScene {
public:
    int Enter() override {
        m_fClock = 0.0f;
        m_vCursor = GetKeptCursor();
        Button* b = new Button;
        b->m_nId = 7;
        b->SetPosition(Vec2(100, 100));
        b->SetSize(Vec2(50, 20));
        AddChild(b);
        Dialog* d = new Dialog;
        d->m_nId = 8;
        d->SetPosition(Vec2(300, 300));
        d->SetSize(Vec2(100, 100));
        AddChild(d);
        Button* inner = new Button;
        inner->m_nId = 9;
        inner->SetPosition(Vec2(10, 10));
        inner->SetSize(Vec2(30, 20));
        d->AddChild(inner);
        PlayMusic(3);
        return 1;
    }
    int Leave() override {
        StopMusic();
        DeleteChildren();
        SetKeptCursor(m_vCursor);
        return 1;
    }
    int Update(float dt, int) override {
        ProcessWidgets(dt);
        TakePointer(&m_vCursor, intake);
        m_fClock += dt;
        return 1;
    }
    int Render() override {
        DrawWidgets();
        return 1;
    }
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override {
        seen.push_back({nId, nCode});
        const bool handled = nId == 7 || nId == 9;
        if (handled && nCode == MouseEnter)
            PlayHoverSound();
        if (handled && nCode == ButtonClick)
            PlayClickSound();
        return FrontEndScene::OnEvent(nId, nCode, x, y);
    }

    int intake = kTakeMoveDownUp;
    float m_fClock = 0.0f;
    Vec2 m_vCursor;
    std::vector<Seen> seen;
};

class OtherScene : public ProbeScene {};

TEST(SceneFrame, EveryEventReachesTheSceneAndTheRootSpeaksFirst) {
    GameFolder folder;
    TestGame game;
    ProbeScene* scene = game.Add<ProbeScene>("PROBE");
    game.Start("PROBE");
    game.Frame(0.1f, {{scenetest::kMove, 315, 315}});  // onto the inner button
    ASSERT_GE(scene->seen.size(), 3u);
    EXPECT_EQ(scene->seen[0].id, 0);  // the root first
    EXPECT_EQ(scene->seen[0].code, MouseEnter);
    bool inner = false, dialog = false;
    for (const Seen& s : scene->seen) {
        inner |= s.id == 9 && s.code == MouseEnter;
        dialog |= s.id == 8 && s.code == MouseEnter;
    }
    EXPECT_TRUE(inner);
    EXPECT_TRUE(dialog);
}

TEST(SceneFrame, DeletingThroughEitherBaseRunsTheOneDestructor) {
    static int destroyed = 0;
    struct Counted : ProbeScene {
        ~Counted() override { ++destroyed; }
    };
    Scene* a = new Counted;
    delete a;
    WindowContainer* b = new Counted;
    delete b;
    EXPECT_EQ(destroyed, 2);
}

TEST(SceneFrame, MusicAndCuesFollowTheSoundFlag) {
    for (int soundOn : {1, 0}) {
        SCOPED_TRACE(soundOn);
        GameFolder folder;
        TestGame game;
        game.share->m_bSoundOn = soundOn;
        game.Add<ProbeScene>("PROBE");
        game.Add<OtherScene>("OTHER");
        game.Start("PROBE");
        EXPECT_EQ(TestGame::TrackLoops(3), soundOn);
        // Entering the button once plays the hover cue once, however long
        // the pointer rests or moves on it; a click plays the click cue.
        game.Frame(0.1f, {{scenetest::kMove, 110, 105}});
        game.Frame(0.1f, {{scenetest::kMove, 112, 106}});
        game.Frame(0.1f);
        game.Frame(0.1f, {{scenetest::kDown, 112, 106}});
        game.Frame(0.1f, {{scenetest::kUp, 112, 106}});
        EXPECT_EQ(TestGame::CueCalls(kHoverCue), soundOn);
        EXPECT_EQ(TestGame::CueCalls(kClickCue), soundOn);
        // The dialog frame is not handled: entering it makes no sound.
        game.Frame(0.1f, {{scenetest::kMove, 390, 390}});
        EXPECT_EQ(TestGame::CueCalls(kHoverCue), soundOn);
        // Leaving stops every track, sound or not.
        game.share->GetCurrent()->m_sNextName = "OTHER";
        game.Frame(0.1f);
        for (int t = 0; t < kMusicTrackCount; ++t)
            EXPECT_EQ(TestGame::TrackStops(t), 1) << t;
    }
}

TEST(SceneFrame, TheCursorIsKeptAcrossScenesAndTheLastPointWins) {
    GameFolder folder;
    TestGame game;
    game.share->m_vCursor = Vec2(640, 480);
    ProbeScene* probe = game.Add<ProbeScene>("PROBE");
    OtherScene* other = game.Add<OtherScene>("OTHER");
    game.Start("PROBE");
    EXPECT_EQ(probe->m_vCursor.x, 640.0f);
    EXPECT_EQ(probe->m_vCursor.y, 480.0f);
    // Move, press and release in one frame: the release's point wins.
    game.Frame(0.1f, {{scenetest::kMove, 10, 20}, {scenetest::kDown, 30, 40}, {scenetest::kUp, 50, 60}});
    EXPECT_EQ(probe->m_vCursor.x, 50.0f);
    EXPECT_EQ(probe->m_vCursor.y, 60.0f);
    probe->m_sNextName = "OTHER";
    game.Frame(0.1f);
    EXPECT_EQ(other->m_vCursor.x, 50.0f);
    EXPECT_EQ(other->m_vCursor.y, 60.0f);
    // A scene that takes the move alone leaves the button latches set.
    other->intake = kTakeMove;
    game.share->m_input.move = {1, Point(5, 6)};
    game.share->m_input.leftDown = {1, Point(7, 8)};
    other->TakePointer(&other->m_vCursor, kTakeMove);
    EXPECT_EQ(other->m_vCursor.x, 5.0f);
    EXPECT_EQ(game.share->m_input.move.flag, 0);
    EXPECT_EQ(game.share->m_input.leftDown.flag, 1);
    Point p(1, 1);
    other->TakePointer(&p, kTakeMoveDownUp);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
}

// ---------------------------------------------------------------- transitions

// A sprite whose animation 0 lasts `seconds`, and a second one named "OUT"
// that lasts twice as long.
Sprite* TimedSprite(const char* name, float seconds) {
    Sprite* s = new Sprite;
    s->SetName(name);
    for (int i = 0; i < 2; ++i) {
        SpriteAnim* a = new SpriteAnim;
        SpriteLayer* l = new SpriteLayer;
        l->AddFrameTime(0.0f);
        l->AddFrameTime(seconds * float(i + 1));
        a->AddLayer(l);
        s->AddAnim(i == 0 ? "MAIN" : "OUT", a);
    }
    return s;
}

TEST(SceneTransitions, FadeSpritesRunInThenOutToThePendingScene) {
    SpriteCollection sprites;
    sprites.AddSprite(TimedSprite("FADE_IN", 0.5f));
    sprites.AddSprite(TimedSprite("FADE_OUT", 0.25f));
    NamedScene scene;
    FadeTransition fade;
    fade.Bind(sprites);
    fade.Start();
    EXPECT_EQ(fade.GetState(), FadeTransition::kFadingIn);
    fade.Advance(0.0f, &scene);  // a frame time of 0 changes nothing
    fade.Advance(0.25f, &scene);
    EXPECT_EQ(fade.GetState(), FadeTransition::kFadingIn);
    fade.Advance(0.25f, &scene);  // duration <= clock
    EXPECT_EQ(fade.GetState(), FadeTransition::kRunning);
    EXPECT_EQ(fade.GetClock(), 0.0f);
    fade.FadeOutTo("SCENE_A");
    fade.Advance(0.125f, &scene);
    fade.FadeOutTo("SCENE_B");  // a second exit restarts the fade-out
    fade.Advance(0.125f, &scene);
    EXPECT_TRUE(scene.m_sNextName.IsEmpty());
    fade.Advance(0.125f, &scene);
    EXPECT_EQ(scene.m_sNextName, String("SCENE_B"));

    // The variant times its fades by named animations.
    FadeTransition named;
    named.Bind(sprites, "OUT", "OUT");
    EXPECT_EQ(named.GetFadeInDuration(), 1.0f);
    EXPECT_EQ(named.GetFadeOutDuration(), 0.5f);
    // Without the sprites both fades last 0 s.
    SpriteCollection none;
    FadeTransition bare;
    bare.Bind(none);
    bare.Start();
    bare.Advance(0.0f, &scene);
    EXPECT_TRUE(bare.IsRunning());
}

TEST(SceneTransitions, SlideEndsOnTheFirstUpdatePastOneSecond) {
    struct Case {
        int direction;
        float inOffset, outOffset;  // at t = 0.5 coming in, u = 0.5 leaving
    };
    for (const Case& c : {Case{SlideTransition::kFromRight, 200.0f, -200.0f},
                          Case{SlideTransition::kFromLeft, -200.0f, 200.0f}}) {
        NamedScene scene;
        SlideTransition slide;
        slide.Start(c.direction);
        float t = -1;
        EXPECT_EQ(slide.GetBackgroundAnim(&t), 0);
        EXPECT_EQ(slide.GetOffset(), 800.0f * c.direction);
        slide.Advance(0.5f, &scene);
        EXPECT_EQ(slide.GetOffset(), c.inOffset);
        slide.Advance(0.5f, &scene);
        EXPECT_EQ(slide.GetBackgroundAnim(&t), 1);
        EXPECT_EQ(slide.GetOffset(), 0.0f);
        slide.FadeOutTo("NEXT");
        EXPECT_EQ(slide.GetBackgroundAnim(&t), 2);
        slide.Advance(0.5f - 0.00001f, &scene);
        EXPECT_FLOAT_EQ(slide.GetOffset(), c.outOffset);
        // Exactly 1.0 is not enough; the next step past it switches.
        slide.Advance(0.5f, &scene);
        EXPECT_EQ(slide.GetFadeOut(), 1.0f);
        EXPECT_TRUE(scene.m_sNextName.IsEmpty());
        slide.Advance(1.0f / 60.0f, &scene);
        EXPECT_EQ(scene.m_sNextName, String("NEXT"));
    }
}

TEST(SceneTransitions, SnapshotFadeDrawsThePreviousFrameAway) {
    GameFolder folder(false);
    TestGame game;
    Gf2D* g = &game.share->m_gf2d;
    g->Clear(Color(248, 0, 0));
    SnapshotFade fade;
    fade.Start(g);
    auto red = [g]() { return g->GetBackBuffer()->GetPixel(10, 10).GetRed(); };
    struct Step {
        float dt;
        int redAtLeast, redAtMost;  // after drawing the copy over black
    };
    // t = 0: the copy alone; t = 0.5: a quarter of it; t >= 1: nothing.
    for (const Step& s : {Step{0.0f, 240, 255}, Step{0.5f, 50, 75}, Step{0.5f, 0, 0}}) {
        fade.Advance(s.dt, nullptr);
        if (fade.GetClock() == 0.5f) {
            EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.25f);
        }
        g->Clear(Color(0, 0, 0));
        fade.DrawOver(g);
        EXPECT_GE(red(), s.redAtLeast) << fade.GetClock();
        EXPECT_LE(red(), s.redAtMost) << fade.GetClock();
    }
    NamedScene scene;
    fade.FadeOutTo("NEXT");
    fade.Advance(0.5f, &scene);
    g->Clear(Color(0, 0, 0));
    fade.DrawOver(g);
    EXPECT_GT(red(), 50);  // coming back in: u^2 = 0.25
    EXPECT_NEAR(fade.GetAlpha(), 0.25f, 1e-4f);
    EXPECT_TRUE(scene.m_sNextName.IsEmpty());
    fade.Advance(0.6f, &scene);
    EXPECT_EQ(scene.m_sNextName, String("NEXT"));
    EXPECT_TRUE(g->AreStacksEmpty());

    // The slide's frame moves the widgets only and leaves the stacks empty.
    SlideTransition slide;
    slide.Start(SlideTransition::kFromRight);
    slide.Advance(0.5f, nullptr);
    Vec2 widgets, cursor;
    slide.Draw(g, nullptr, [&] { widgets = g->GetOrigin(); }, [&] { cursor = g->GetOrigin(); });
    EXPECT_EQ(widgets.x, 200.0f);
    EXPECT_EQ(cursor.x, 0.0f);
    EXPECT_TRUE(g->AreStacksEmpty());
}

}  // namespace
