// The play scene's widgets as each Enter builds them: where they stand, what
// they show and their states are those of a scene entered for the first time,
// also after the scene's sprite files were missing at an earlier Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/StageHarness.h"
#include "engine/sprite/Sprite.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "support/CaseBlindPath.h"

using stagetest::Harness;

namespace {

std::string NameOf(const Sprite* s) { return s ? std::string(s->GetName().GetData()) : "-"; }

// Every widget of the tree, one line each, in the tree's order.
void Describe(const Window* w, std::string* pOut) {
    char line[160];
    const Vec2 at = w->GetPosition();
    const Vec2 size = w->GetSize();
    std::snprintf(line, sizeof line, "%08x at %g,%g size %g,%g shown %d on %d timer %g '", w->m_nId, at.x, at.y,
                  size.x, size.y, w->IsVisible(), w->IsEnabled(), w->GetTimer());
    *pOut += line;
    *pOut += w->GetText().GetData();
    *pOut += "'";
    if (const Dialog* d = dynamic_cast<const Dialog*>(w))
        *pOut += " background " + NameOf(d->GetBackground());
    if (const Button* b = dynamic_cast<const Button*>(w))
        *pOut += " sprites " + NameOf(b->GetNormalSprite()) + " " + NameOf(b->GetHighlightSprite()) + " " +
                 NameOf(b->GetPressedSprite());
    *pOut += "\n";
    if (const WindowContainer* c = dynamic_cast<const WindowContainer*>(w))
        for (int i = 0; i < c->GetChildCount(); ++i)
            Describe(c->GetChild(i), pOut);
}

PlayScene* PlayOf(Harness& h) { return static_cast<PlayScene*>(h.Share().FindScene(PlayScene::kScenePlay)); }

// The play scene's widgets as its Enter left them, before any frame.
std::string EnterPlay(Harness& h) {
    PlayScene* p = PlayOf(h);
    if (!p || !p->Enter())
        return "no play scene";
    std::string out;
    for (int i = 0; i < p->GetChildCount(); ++i)
        Describe(p->GetChild(i), &out);
    return out;
}

// Leaves the stage; the next Enter starts a new stage again.
void LeavePlay(Harness& h) {
    PlayOf(h)->Leave();
    h.WriteProgress(0, 0, 2);
}

const char* const kPopupFiles[] = {"DATA/hof.kan", "DATA/TTR.kan", "DATA/Dlg_Quit.kan"};

}  // namespace

TEST(PlaySceneWidgets, EveryEnterBuildsTheWidgetsOfAFirstEnterAlsoAfterMissingSprites) {
    // A first Enter, and a second one.
    std::string first, again;
    {
        Harness h(kGameModeClassic, true);
        h.WriteProgress(0, 0, 2);
        first = EnterPlay(h);
        LeavePlay(h);
        again = EnterPlay(h);
        PopupAnimation* card = PlayOf(h)->GetPopups().TrophyOpening(0);
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card->GetBackground(), nullptr);
        EXPECT_GT(card->GetSize().x, 0.0f);
        LeavePlay(h);
    }
    EXPECT_EQ(again, first);

    // The pop-ups' sprite files are missing at the first Enter and back for
    // the second: it shows them as a first Enter with every file does.
    Harness h(kGameModeClassic, true);
    h.WriteProgress(0, 0, 2);
    for (const char* pFile : kPopupFiles)
        ASSERT_TRUE(std::filesystem::remove(h.Dir() + "/" + pFile)) << pFile;
    const std::string without = EnterPlay(h);
    EXPECT_EQ(PlayOf(h)->GetPopups().TrophyOpening(0)->GetBackground(), nullptr);
    EXPECT_NE(without, first);
    LeavePlay(h);
    // Each missing file was reported as such.
    const std::vector<std::string> misses = h.TakeContentMisses();
    for (const char* pFile : kPopupFiles) {
        std::string asked = std::string("sprite file\t") + pFile;
        EXPECT_TRUE(std::any_of(misses.begin(), misses.end(), [&](std::string m) {
            std::replace(m.begin(), m.end(), '\\', '/');
            return testsupport::SameNameCaseBlind(m, asked);
        })) << pFile;
    }
    for (const char* pFile : kPopupFiles)
        std::filesystem::copy_file(std::string(PLOMVER_GAME_DIR) + "/" + pFile, h.Dir() + "/" + pFile);
    EXPECT_EQ(EnterPlay(h), first);
    LeavePlay(h);
}
