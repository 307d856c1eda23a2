// Where the play scene's widgets answer a press, from the content as the
// generator writes it. A recorded stage replays its presses through these
// widgets (the angel windows wake and send the angels to sleep; an opening
// pop-up takes a press), so every stage recorded so far replays as it was
// played only while they answer where they did: moving one turns this red.
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "platform/Files.h"
#include "play/PlayScene.h"
#include "play/PlaySceneWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Box {
    int left, top, right, bottom;  // inclusive
    bool Holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

class PlayHitAreas : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::GetBaseFolder();
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
        for (auto [c, path] : {std::pair{&m_background, "data\\BG1.kan"}, std::pair{&m_quit, "data\\Dlg_Quit.kan"},
                               std::pair{&m_tutorial, "data\\TTR.kan"}, std::pair{&m_trophies, "data\\hof.kan"}}) {
            c->SetImageCache(&m_cache);
            ASSERT_EQ(c->LoadFromFile(String(path)), 1) << path;
        }
        m_layout = LayOutPlayWidgets(m_background, m_quit, m_tutorial, m_trophies);
    }
    void TearDown() override { platform::SetBaseFolder(m_previous); }

    ImageCache m_cache;
    SpriteCollection m_background, m_quit, m_tutorial, m_trophies;
    PlayWidgetLayout m_layout;

private:
    std::string m_previous;
};

// Every screen point at which the window answers and the boxes do not hold,
// or the boxes hold and it does not; the first few, and how many.
std::string Mismatches(const Window& w, const std::vector<Box>& boxes) {
    std::string out;
    int n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool expected = false;
            for (const Box& b : boxes) expected = expected || b.Holds(x, y);
            if (w.HitTestGlobal(Vec2(float(x), float(y))) == (expected ? 1 : 0)) continue;
            if (++n <= 5) out += (expected ? " misses " : " answers at ") + std::to_string(x) + "," + std::to_string(y);
        }
    return n == 0 ? "" : std::to_string(n) + " points:" + out;
}

// Each angel window (awake and asleep alike) answers on its pane in the row
// under the house, 40 x 38 from (508 + 41 i, 392), and on the place where it
// stood one above the other for a while, 78 x 34 from (552, 198 + 44 i);
// both with their edges, as a window's rectangle takes them.
TEST_F(PlayHitAreas, AngelWindowsAnswerInTheRowAndWhereTheyStoodStacked) {
    for (int k = 0; k < PlayWidgetLayout::kAngelWindows; ++k) {
        const int i = k % 3;
        SCOPED_TRACE(testing::Message() << (k < 3 ? "awake" : "asleep") << " window " << i + 1);
        const PlayWidgetPlace& place = m_layout.aAngelWindows[k];
        ASSERT_NE(place.apSprites[0], nullptr);
        SceneImageButton b;
        b.SetNormalSprite(place.apSprites[0]);
        b.SetHighlightSprite(place.apSprites[1]);
        b.SetPressedSprite(place.apSprites[2]);
        b.SetPosition(place.vPosition);
        b.SetSize(place.vSize);
        b.SetTimer(PlayScene::kAngelWindowStartTime);
        EXPECT_EQ(place.vPosition.x, 508.0f + 41.0f * float(i));
        EXPECT_EQ(place.vPosition.y, 392.0f);
        const std::vector<Box> boxes = {{508 + 41 * i, 392, 548 + 41 * i, 430},
                                        {552, 198 + 44 * i, 630, 232 + 44 * i}};
        EXPECT_EQ(Mismatches(b, boxes), "");
    }
}

// The trophy cards (360 x 352 from (140, 95)) and the tip pages (590 x 296
// from (25, 58)) answer where they rest from their first moment, and while
// they open also where they once dropped in: from 40 pixels above, 6 past
// their place at 0.3 s and back at 0.42 s. The layers' rectangles at each
// moment, their union as the pop-up's own bounds.
TEST_F(PlayHitAreas, OpeningPopUpsAnswerWhereTheyRestAndWhereTheyDroppedIn) {
    struct Kind {
        const PlayWidgetPlace* places;
        int count;
        Box box;
    };
    const Kind kinds[] = {{m_layout.aTrophyOpening, PlayWidgetLayout::kTrophies, {140, 95, 499, 446}},
                          {m_layout.aTutorialOpening, PlayWidgetLayout::kPages, {25, 58, 614, 353}}};
    // The drop at each moment, rounded as a layer's place is.
    const std::pair<float, int> drops[] = {{0.0f, -40}, {0.1f, -25}, {0.2f, -9}, {0.3f, 6},
                                           {0.36f, 3},  {0.42f, 0},  {1.0f, 0},  {5.0f, 0}};
    for (const Kind& kind : kinds)
        for (int i = 0; i < kind.count; ++i) {
            const PlayWidgetPlace& place = kind.places[i];
            ASSERT_NE(place.apSprites[0], nullptr);
            const SpriteAnim* a = place.apSprites[0]->GetAnim(0);
            ASSERT_NE(a, nullptr);
            for (const auto& [t, drop] : drops) {
                Rect r;
                ASSERT_EQ(a->GetBounds(&r, t), 1);
                const Box got{int(place.vPosition.x) + r.left, int(place.vPosition.y) + r.top,
                              int(place.vPosition.x) + r.right, int(place.vPosition.y) + r.bottom};
                const Box want{kind.box.left, kind.box.top + std::min(drop, 0), kind.box.right,
                               kind.box.bottom + std::max(drop, 0)};
                EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                            got.bottom == want.bottom)
                    << place.apSprites[0]->GetName().GetData() << " at " << t << " s: " << got.left << "," << got.top
                    << " - " << got.right << "," << got.bottom;
            }
        }
}

// A press in the first moments of the front trophy pop-up, at its top edge
// as it rests and at its top edge as it dropped in, lands on it; one just
// above the drop does not.
TEST_F(PlayHitAreas, AnOpeningTrophyTakesPressesWhereItRestsAndWhereItDroppedIn) {
    const PlayWidgetPlace& place = m_layout.aTrophyOpening[0];
    PopupAnimation p;
    p.SetBackground(place.apSprites[0]);
    p.SetPosition(place.vPosition);
    p.SetSize(place.vSize);
    p.SetTimer(0.0f);
    EXPECT_EQ(p.HitTestGlobal(Vec2(320.0f, 96.0f)), 1) << "where it rests";
    EXPECT_EQ(p.HitTestGlobal(Vec2(320.0f, 56.0f)), 1) << "where it dropped in from";
    EXPECT_EQ(p.HitTestGlobal(Vec2(320.0f, 50.0f)), 0) << "above both";
}

}  // namespace
