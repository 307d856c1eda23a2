// The generated data of the upgrade, hall-of-fame and extra-money scenes:
// every sprite and animation they ask for is there, and the link file loads
// through the game's own reader with the build's key and holds web links.
#include "LinkSettings.h"
#include "engine/core/ValueTable.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "platform/Files.h"
#include "platform/Links.h"
#include "play/PlayDrawHelpers.h"
#include "play/StageRules.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The game folder as the base of every game path, for one test.
class SceneContent : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::GetBaseFolder();
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
    }
    void TearDown() override { platform::SetBaseFolder(m_previous); }

    std::unique_ptr<SpriteCollection> Load(const char* path) {
        auto c = std::make_unique<SpriteCollection>();
        c->SetImageCache(&cache);
        EXPECT_EQ(c->LoadFromFile(path), 1) << path;
        return c;
    }
    static bool Has(const SpriteCollection& c, const std::string& sprite, const char* anim = nullptr) {
        const Sprite* s = c.Find(sprite.c_str());
        return s && (!anim || s->FindAnim(anim));
    }

    ImageCache cache;

private:
    std::string m_previous;
};

TEST_F(SceneContent, HallOfFameHasEveryTrophySpriteAndItsLayout) {
    const auto c = Load("data\\hof.kan");
    for (const char* n : {"HOF_BG", "BACK_N", "BACK_O", "BACK_C"}) EXPECT_TRUE(Has(*c, n)) << n;
    for (int i = 0; i < 24; ++i)
        for (const char* p : {"TRP_B_", "TRP_N_", "TRP_O_", "TRP_C_", "TRP_ANIMATEIN_", "TRP_ANIMATEOUT_",
                              "NEW_ANIMATEIN_", "NEW_ANIMATEOUT_"})
            EXPECT_TRUE(Has(*c, p + std::to_string(i))) << p << i;
    const Sprite* pos = c->Find("HOF_POSITION");
    ASSERT_TRUE(pos && pos->FindAnim("ANIMATION_1"));
    EXPECT_EQ(pos->FindAnim("ANIMATION_1")->GetLayerCount(), 26) << "back, 24 trophies, the panel's place";
}

TEST_F(SceneContent, UpgradePanelAndBackground) {
    const auto c = Load("data\\UpgradeOption.kan");
    EXPECT_TRUE(Has(*c, "DLG", "DLG"));
    EXPECT_EQ(c->Find("POSITION")->FindAnim("POSITION")->GetLayerCount(), 11);
    for (const char* base : {"BTN_UPGRADE", "BTN_PLAY", "BTN_EXIT"})
        for (const char* state : {"_NORMAL", "_OVER", "_CLICK"})
            EXPECT_TRUE(Has(*c, std::string(base) + state)) << base << state;
    const auto bg = Load("data\\BG1.kan");
    ASSERT_TRUE(bg->GetSprite(1));
    EXPECT_EQ(bg->GetSprite(1)->GetAnimCount(), 3) << "coming in, still, going out";
}

TEST_F(SceneContent, ExtraMoneyPagesFadesAndButtons) {
    const auto c = Load("data\\ExtraMoney.kan");
    EXPECT_TRUE(Has(*c, "FADE_IN", "IN"));
    EXPECT_TRUE(Has(*c, "FADE_OUT", "OUT"));
    const char* const pageAnims[8] = {"POS", "BG", "BG_POS", "BG_POS", "BG_POS", "BG_POS", "BG_POS", "BG_POS"};
    for (int n = 1; n <= 8; ++n) {
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        EXPECT_TRUE(Has(*c, "DLG_" + nn + "_BG")) << n;
        EXPECT_TRUE(Has(*c, "DLG_" + nn + "_BG_POS", pageAnims[n - 1])) << n;
        EXPECT_TRUE(Has(*c, "DLG_" + nn + "_POS", "BACKGROUND_POS")) << n;
    }
    for (const char* base : {"BUTTON01", "P1_SIGHUP", "P2_SIGHUP", "P3_SIGHUP", "P4_NEED", "P4_SIGHUP", "P5_JOIN",
                             "P6_SIGHUP", "P7_WEBSITE", "P7_SIGHUP", "P8_READY", "P8_NEED"})
        for (const char* state : {"_NORMAL", "_ON", "_PRESS"})
            EXPECT_TRUE(Has(*c, std::string(base) + state)) << base << state;
}

TEST_F(SceneContent, LinkFileHoldsTheBuildsLinksUnderTheBuildsKey) {
    ValueTable links;
    EXPECT_EQ(links.LoadFromFile("Data\\QXLink.qx"), 1);
    for (int id = 0; id < 3; ++id) {
        const std::string set = build_settings::kLinks[id];
        // A link the build was not given is not in the file at all.
        EXPECT_EQ(std::string(links.GetValue(id).GetData()), set.empty() ? "Not Found" : set) << id;
        if (!set.empty()) {
            EXPECT_TRUE(platform::IsOpenableLink(set.c_str())) << id << " " << set;
        }
    }
}

}  // namespace

// Pop-ups opened together wait behind the front one, held at the start of
// their opening (the first drawn frame, one frame step in): that start must
// lie inside every frame of every opening of its kind, so nothing of a
// waiting pop-up shows around the one in front. Only what is drawn counts:
// a layer whose alpha is 0 shows nothing.
namespace {

// The bounds at t of the layers that are ever drawn: a layer whose alpha
// stays 0 (through the first two seconds, longer than any opening) shows
// nothing.
bool DrawnBounds(const SpriteAnim& a, float t, Rect* out) {
    bool any = false;
    for (int i = 0; i < a.GetLayerCount(); ++i) {
        const SpriteLayer* l = a.GetLayer(i);
        bool drawn = false;
        for (int k = 0; l != nullptr && k <= 120 && !drawn; ++k) {
            float alpha = 1.0f;
            drawn = !l->GetAlphaAt(&alpha, float(k) / 60.0f) || alpha > 0.0f;
        }
        Rect r;
        if (!drawn || !l->GetBounds(&r, t)) continue;
        if (!any) *out = r;
        out->left = std::min(out->left, r.left), out->top = std::min(out->top, r.top);
        out->right = std::max(out->right, r.right), out->bottom = std::max(out->bottom, r.bottom);
        any = true;
    }
    return any;
}

}  // namespace

TEST_F(SceneContent, AWaitingPopUpsFirstFrameLiesInsideEveryFrameOfTheOneInFront) {
    struct Kind {
        const char* file;
        const char* prefix;
        int count;
    };
    const float kFrame = 1.0f / 60.0f;
    for (const Kind& k : {Kind{"data\\hof.kan", "NEW_ANIMATEIN_", 24}, Kind{"data\\TTR.kan", "TTR_ANIMATEIN_", 12}}) {
        SCOPED_TRACE(k.file);
        const auto c = Load(k.file);
        std::vector<const SpriteAnim*> openings;
        for (int i = 0; i < k.count; ++i) {
            const Sprite* s = c->Find((k.prefix + std::to_string(i)).c_str());
            ASSERT_TRUE(s && s->GetAnim(0)) << k.prefix << i;
            openings.push_back(s->GetAnim(0));
        }
        for (size_t held = 0; held < openings.size(); ++held)
            for (const float tHeld : {0.0f, kFrame}) {
                Rect start;
                ASSERT_TRUE(DrawnBounds(*openings[held], tHeld, &start));
                for (size_t front = 0; front < openings.size(); ++front)
                    for (int f = 0; f <= 90; ++f) {
                        Rect r;
                        ASSERT_TRUE(DrawnBounds(*openings[front], f * kFrame, &r));
                        EXPECT_TRUE(r.left <= start.left && r.top <= start.top && start.right <= r.right &&
                                    start.bottom <= r.bottom)
                            << k.prefix << held << " at " << tHeld << " s shows around " << k.prefix << front
                            << " at frame " << f;
                        if (HasFailure()) return;
                    }
            }
    }
}

// Every text the stage timer shows ("Ready", "Go", the seconds, "-"), placed
// as the play scene places it, stands inside the timer's ring with room to
// spare on both sides.
TEST_F(SceneContent, EveryTimerTextFitsInsideTheTimersRing) {
    const auto c = Load("data\\BG1.kan");
    const Sprite* bg = c->GetSprite(0);
    ASSERT_TRUE(bg && bg->FindAnim("BG_TIMEDOOR"));
    Rect ring;
    ASSERT_EQ(bg->FindAnim("BG_TIMEDOOR")->GetBounds(&ring, 0.0f), 1);
    BitmapFont font;
    ASSERT_EQ(font.LoadFromFile(String("Data\\Font\\TOVA.kvf")), 1);
    const int kRoom = 8;  // the ring's stroke and a little air
    for (const float t : {1.0f, 4.0f, 5.5f, 100.0f, 306.0f}) {
        const String text = StageTimerText(t);
        int w = 0, h = 0;
        font.MeasureText(text, &w, &h);
        const int x = TimerTextX(w);
        EXPECT_GE(x, ring.left + kRoom) << text.GetData();
        EXPECT_LE(x + w, ring.right + 1 - kRoom) << text.GetData();
        EXPECT_GE(kTimerY, ring.top) << text.GetData();
        EXPECT_LE(kTimerY + h, ring.bottom + 1) << text.GetData();
    }
}

// The house the eggs go home to stands clear of the largest board: no drawn
// pixel of its back or front, open or shut, reaches over the board's right
// edge.
TEST_F(SceneContent, TheHouseStandsClearOfTheLargestBoard) {
    int nColumns = 0, nRows = 0, nWidest = 0, nWidestRows = 0;
    for (int level = 0; level <= 9; ++level) {
        BoardGridForLevel(level, &nColumns, &nRows);
        if (nColumns > nWidest) nWidest = nColumns, nWidestRows = nRows;
    }
    Point corner;
    BoardOrigin(nWidest, kStageCellSize, nWidestRows, kStageCellSize, 100.0f, false, &corner);
    const int boardRight = corner.x + nWidest * kStageCellSize;  // the first column past the board
    const auto c = Load("data\\BG1.kan");
    const Sprite* bg = c->GetSprite(0);
    ASSERT_NE(bg, nullptr);
    for (const char* name : {"BG_HOUSE_1_IN", "BG_HOUSE_1_NOTIN", "BG_HOUSE_2_IN", "BG_HOUSE_2_NOTIN"}) {
        SCOPED_TRACE(name);
        const SpriteAnim* a = bg->FindAnim(name);
        ASSERT_TRUE(a && a->GetLayer(0) && a->GetLayer(0)->GetPictureCount() > 0);
        Rect at;
        ASSERT_EQ(a->GetLayer(0)->GetBounds(&at, 0.0f), 1);
        const Surface* pic = a->GetLayer(0)->GetPicture(0)->GetSurface();
        ASSERT_TRUE(pic && pic->HasAlpha());
        int leftmost = pic->GetWidth();
        for (int y = 0; y < pic->GetHeight(); ++y)
            for (int x = 0; x < leftmost; ++x)
                if (pic->GetAlpha(x, y) > 0) leftmost = x;
        EXPECT_GE(at.left + leftmost, boardRight);
    }
}
