// What the play screen draws, where and when, through a recording canvas on
// the headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "support/TempFolder.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "platform/headless/HeadlessWindow.h"
#include "play/Board.h"
#include "play/PlayBlur.h"
#include "play/PlayFrameDrawer.h"

namespace {

struct Drawn {
    std::string what;  // sprite name and "#anim" or ":name"; "text:..."; "surface"; "copy"; "widgets ..."
    float t;
    Vec2 at;           // on the screen: the device origin + the position
    int clipBottom;
};

class RecordingCanvas : public PlayCanvas {
public:
    using PlayCanvas::PlayCanvas;
    std::vector<Drawn> log;

    void DrawAnim(const Sprite* s, int a, const Vec2& at, float t) override {
        Add((s ? s->GetName().GetData() : std::string("?")) + "#" + std::to_string(a), t, at);
    }
    void DrawBackgroundAnim(const SpriteAnim*, BackgroundAnim which, const Vec2& at, float t) override {
        Add(std::string("BG:") + BackgroundAnimName(which), t, at);
    }
    void DrawText(BitmapFont*, int x, int y, const String& text, int, float alpha) override {
        Add(std::string("text:") + text.GetData(), alpha, Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    void DrawSurface(const Surface* s) override {
        Add("surface", 0, Vec2());
        PlayCanvas::DrawSurface(s);
    }
    bool CopyScreen(Surface* to) override {
        Add("copy", 0, Vec2());
        return PlayCanvas::CopyScreen(to);
    }
    void DrawWidgets(WidgetPass pass) override {
        Add(pass == WidgetPass::kFullFrame ? "widgets" : "dialog widgets", 0, Vec2());
    }
    void DrawAngels() override { Add("angels", 0, Vec2()); }

    int Count(const std::string& what) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const Drawn& d) { return d.what == what; }));
    }
    std::vector<const Drawn*> All(const std::string& what) const {
        std::vector<const Drawn*> out;
        for (const Drawn& d : log)
            if (d.what == what) out.push_back(&d);
        return out;
    }

private:
    void Add(const std::string& what, float t, const Vec2& at) {
        log.push_back({what, t, Device()->GetOrigin() + at, Device()->GetClipBottom()});
    }
};

Sprite* Named(const char* name) {
    Sprite* s = new Sprite;
    s->SetName(name);
    return s;
}

class PlayFrameDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::ClearMessageBoxes();
        window = platform::headless::CreateHeadlessWindow(640, 480);
        ASSERT_EQ(gf.Create(window, 0), 1);
        background.AddSprite(Named("BG"));
        for (int i = 0; i < 8; ++i) eggs.AddSprite(Named(("EGG" + std::to_string(i)).c_str()));
        eggs.AddSprite(Named("BOOM"));
        for (int i = 0; i < 4; ++i) tablets.AddSprite(Named(("TAB" + std::to_string(i)).c_str()));
        cursor.AddSprite(Named("CURSOR"));
        texts.AddSprite(Named("TEXTS"));
        view.art.pBackground = &background;
        view.art.pEggs = &eggs;
        view.art.pTablets = &tablets;
        view.art.pCursor = &cursor;
        view.art.pTexts = &texts;
        named.Find(&background, &eggs);
        view.art.pNamed = &named;
        cache.Create(640, 480);
        snapshot.Create(640, 480);
        work.Create(640, 480);
        state.pbBackgroundCached = &cached;
        state.pBackgroundCache = &cache;
        state.pbOverlayCaptured = &captured;
        state.pOverlaySnapshot = &snapshot;
        state.pOverlayWork = &work;
        state.pnBlurProgress = &blur;
        state.pComboText = &comboText;
        state.pbNoFrameLogged = &noFrameLogged;
        FillBoard(board, {"abcd", "bcda", "cdab"});
        view.pBoard = &board;
        view.bHasFrame = true;
        view.bClassic = true;
    }
    void TearDown() override {
        gf.Destroy();
        platform::headless::DestroyHeadlessWindow(window);
    }

    RecordingCanvas Draw(float t) {
        view.fTime = t;
        view.fStageClock = t;
        RecordingCanvas canvas(&gf);
        EXPECT_EQ(DrawPlayFrame(canvas, view, state), 1);
        EXPECT_TRUE(gf.AreStacksEmpty()) << "at t " << t;
        return canvas;
    }
    // A click that took n eggs: the clicked one left a frame before the rest.
    void AddClickEffects(int n) {
        for (int i = 0; i < n; ++i) {
            board.m_aEffectPos.Add(Vec2(static_cast<float>(46 * (i % 4)), static_cast<float>(46 * (i / 4))));
            board.m_aEffectColour.Add(0);
            board.m_aEffectKind.Add(i == 0 ? kEggSpecial : kEggPlain);
            board.m_aEffectAge.Add(i == 0 ? 0.2f : 0.1f);
        }
    }

    platform::Window* window = nullptr;
    Gf2D gf;
    SpriteCollection background, eggs, tablets, cursor, texts;
    PlayNamedArt named;
    Surface cache, snapshot, work;
    int cached = 0, captured = 0, blur = 0;
    String comboText;
    bool noFrameLogged = false;
    Board board;
    PlayFrameView view;
    PlayFrameState state;
};

// The first entry of each kind, in the order a frame draws them.
std::vector<std::string> Order(const RecordingCanvas& c) {
    std::vector<std::string> out;
    auto kind = [](const std::string& w) {
        if (w.rfind("EGG", 0) == 0 && w.find("#7") != std::string::npos) return std::string("flying");
        if (w.rfind("EGG", 0) == 0) return std::string("eggs");
        if (w.rfind("text:", 0) == 0) return std::string("text");
        if (w.rfind("BOOM", 0) == 0) return std::string("boom");
        if (w.rfind("BG#", 0) == 0) return std::string("background");
        return w;
    };
    for (const Drawn& d : c.log) {
        const std::string k = kind(d.what);
        if (out.empty() || out.back() != k) out.push_back(k);
    }
    return out;
}

} // namespace

TEST_F(PlayFrameDrawerTest, AFullFrameInItsOrder) {
    AddClickEffects(2);
    board.m_fRemovalEffectDuration = 0.5f;
    board.Highlight(0, 0);
    view.fTimeSinceRemoval = 0.5f;
    const String gain("4");
    view.pGainText = &gain;
    view.ptFrameMouse = Point(200, 100);
    RecordingCanvas c = Draw(100.0f);
    const std::vector<std::string> want = {
        "background", "copy", "BG:BG_BAR3_ANIMATE", "BG:BG_HOUSE_1_NOTIN", "BG:BG_GAGE", "eggs",
        "text", "BG:BG_TIMEDOOR", "BG:BG_TIMEDOORCLOSE", "widgets", "flying", "TAB0#3", "flying",
        "BG:BG_HOUSE_2_NOTIN", "boom", "angels", "text", "CURSOR#0"};
    EXPECT_EQ(Order(c), want);
    // The score's right edge and the timer.
    EXPECT_EQ(c.Count("text:0"), 2);
    EXPECT_EQ(c.Count("text:205"), 2);
    // The pointer at the recorded point.
    ASSERT_EQ(c.All("CURSOR#0").size(), 1u);
    EXPECT_EQ(c.All("CURSOR#0")[0]->at.x, 200.0f);
    // A flying egg past a quarter of its flight is cut at screen row 344.
    ASSERT_FALSE(c.All("BOOM#0").empty());
    const int oy = static_cast<int>(c.All("BOOM#0")[0]->at.y);
    const auto flying = c.All("EGG0#7");
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->clipBottom + oy, 344);  // f = 0.4
    EXPECT_EQ(flying[1]->clipBottom, kClipUnset);  // f = 0.2
}

// Each cell is drawn with its colour's egg, the upgraded one (4 on) for a
// colour with a level; a colour beyond the four takes the sprite of its number.
TEST_F(PlayFrameDrawerTest, EachEggIsDrawnWithItsColoursSprite) {
    board.m_anEggLevel[1] = 1;
    board.m_anEggLevel[3] = 2;
    board.CellAt(0, 0)->nColour = 6;
    const RecordingCanvas c = Draw(100.0f);
    std::vector<int> drawn(8, 0);
    for (const Drawn& d : c.log)
        for (int i = 0; i < 8; ++i)
            if (d.what.rfind("EGG" + std::to_string(i) + "#", 0) == 0) ++drawn[i];
    EXPECT_EQ(drawn, (std::vector<int>{2, 0, 3, 0, 0, 3, 1, 3}));
}

TEST_F(PlayFrameDrawerTest, StillBackgroundIsDrawnFromItsAnimsOnce) {
    std::vector<RecordingCanvas> frames;
    for (float t = 4.9f; t < 7.0f; t += 0.1f) frames.push_back(Draw(t));
    int anim1 = 0, copies = 0, blits = 0, intro = 0;
    for (const auto& c : frames) {
        anim1 += c.Count("BG#1");
        copies += c.Count("copy");
        blits += c.Count("surface");
        intro += c.Count("BG#0");
    }
    EXPECT_EQ(intro, 1);   // 4.9 s
    EXPECT_EQ(anim1, 1);   // the first still frame
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(blits, static_cast<int>(frames.size()) - 2);
    EXPECT_EQ(cached, 1);
    // The cache is what the still frames show.
    cache.SetPixel(5, 5, Color(248, 0, 0));
    gf.Clear(Color(0, 0, 0));
    Draw(7.0f);
    EXPECT_EQ(gf.GetBackBuffer()->GetPixel(5, 5), Color(248, 0, 0));

    // The outro animates again, with the board and the panel sliding.
    view.vPanelSlide = Vec2(150.0f, 0.0f);
    RecordingCanvas out = Draw(306.0f);
    ASSERT_EQ(out.Count("BG#2"), 1);
    EXPECT_FLOAT_EQ(out.All("BG#2")[0]->t, 1.0f);
    ASSERT_EQ(out.Count("BG#6"), 1);
    EXPECT_FLOAT_EQ(out.All("BG#6")[0]->at.x, 150.0f);
    ASSERT_EQ(out.Count("BG#5"), 1);
    EXPECT_LT(out.All("BG#5")[0]->at.x, 0.0f);
    EXPECT_EQ(out.Count("text:-"), 2);
}

TEST_F(PlayFrameDrawerTest, BoomOnEveryEggOnlyOnAFastProcessor) {
    AddClickEffects(12);
    view.nProcessorMhz = 1000;
    RecordingCanvas slow = Draw(100.0f);
    ASSERT_EQ(slow.Count("BOOM#0"), 1);
    EXPECT_EQ(slow.Count("BOOM#1") + slow.Count("BOOM#2"), 0);
    const Drawn* clicked = slow.All("BOOM#0")[0];
    EXPECT_FLOAT_EQ(clicked->t, 0.2f);

    view.nProcessorMhz = 2000;
    EXPECT_EQ(Draw(100.0f).Count("BOOM#0"), 12);

    board.m_nCombo = 600;
    RecordingCanvas combo = Draw(100.0f);
    EXPECT_EQ(combo.Count("BOOM#1"), 1);
    EXPECT_EQ(combo.Count("BOOM#2"), 1);
}

TEST_F(PlayFrameDrawerTest, LabelAndClickTexts) {
    FillBoard(board, {"aaaa", "aaaa", "aaab"});
    board.Highlight(0, 0);
    view.fTimeSinceRemoval = 0.875f;
    const String gain("400");
    view.pGainText = &gain;
    view.vLastRemovalPoint = Vec2(46.0f, 46.0f);
    board.m_nCombo = 3;
    RecordingCanvas c = Draw(100.0f);
    // 11 of 12: over 90 %.
    EXPECT_EQ(c.Count("text:11\r\n( Triple x3 )"), 2);
    ASSERT_EQ(c.Count("text:400"), 2);
    EXPECT_FLOAT_EQ(c.All("text:400")[0]->t, 0.5f);  // fading
    EXPECT_EQ(c.Count("text:3 Combo\r\n"), 2);
    EXPECT_STREQ(comboText.GetData(), "3 Combo\r\n");
    view.fTimeSinceRemoval = 1.5f;
    EXPECT_EQ(Draw(100.0f).Count("text:400"), 0);
}

TEST_F(PlayFrameDrawerTest, DialogShowsTheBlurringSnapshot) {
    Draw(100.0f);  // a plain frame first
    view.bDialogUp = true;
    view.ptLiveCursor = Point(320, 240);
    view.ptFrameMouse = Point(10, 10);
    const String trophy("Get 100 Combos");
    view.pTrophyText = &trophy;
    RecordingCanvas first = Draw(100.0f);
    // The full frame, then the snapshot of it, the dialog and the live pointer.
    EXPECT_EQ(first.Count("widgets"), 1);
    EXPECT_EQ(first.Count("copy"), 1);
    EXPECT_EQ(first.Count("dialog widgets"), 1);
    ASSERT_EQ(first.Count("CURSOR#0"), 1);
    EXPECT_EQ(first.All("CURSOR#0")[0]->at.x, 320.0f);
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(blur, 0);

    for (int frame = 1; frame <= 90; ++frame) {
        RecordingCanvas c = Draw(100.0f);
        EXPECT_EQ(c.Count("widgets"), 0);
        EXPECT_EQ(c.Count("surface"), 1);
        EXPECT_EQ(c.Count("text:Get 100 Combos"), 2);
        EXPECT_EQ(blur, std::min(frame, 84) * kBlurStepPixels);
    }
    // The dialog gone, the next frame is whole again and the blur restarts.
    view.bDialogUp = false;
    RecordingCanvas after = Draw(100.0f);
    EXPECT_EQ(after.Count("widgets"), 1);
    EXPECT_EQ(captured, 0);
    EXPECT_EQ(blur, 0);
}

TEST_F(PlayFrameDrawerTest, NoCurrentFrameSkipsThePointerAndGoesOn) {
    testsupport::TempFolder tmp;
    view.bHasFrame = false;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw(100.0f).Count("CURSOR#0"), 0);
    EXPECT_TRUE(noFrameLogged);
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
    // Automatic play draws no pointer at all.
    view.bHasFrame = true;
    view.bAutoPlay = true;
    EXPECT_EQ(Draw(100.0f).Count("CURSOR#0"), 0);
}

// The named pictures are found once, whatever the case of their names in the
// file; a name the collection lacks, or no collection, leaves nothing to draw.
TEST(PlayNamedArt, FindsTheNamesOnceAndLeavesMissingOnesNull) {
    SpriteCollection background, eggs;
    Sprite* bg = Named("BG");
    SpriteAnim* gauge = new SpriteAnim;
    SpriteAnim* door = new SpriteAnim;
    ASSERT_EQ(bg->AddAnim("bg_gage", gauge), 1);
    ASSERT_EQ(bg->AddAnim("BG_TIMEDOOR", door), 1);
    background.AddSprite(bg);
    eggs.AddSprite(Named("EGG0"));
    eggs.AddSprite(Named("BOOM"));

    PlayNamedArt named;
    named.Find(&background, &eggs);
    EXPECT_EQ(named.Background(BackgroundAnim::kGauge), gauge);
    EXPECT_EQ(named.Background(BackgroundAnim::kTimeDoor), door);
    EXPECT_EQ(named.pBoom, eggs.GetSprite(1));
    for (BackgroundAnim missing : {BackgroundAnim::kCloseDoor, BackgroundAnim::kHouse1In, BackgroundAnim::kTimeDoorClose,
                                   BackgroundAnim::kHouse2NotIn})
        EXPECT_EQ(named.Background(missing), nullptr) << BackgroundAnimName(missing);

    named.Find(nullptr, nullptr);
    EXPECT_EQ(named.Background(BackgroundAnim::kGauge), nullptr);
    EXPECT_EQ(named.pBoom, nullptr);
}
