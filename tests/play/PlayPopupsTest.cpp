// The play scene's pop-ups: the tutorial pages hidden for the full frame's
// widget pass come back as they were, the trophy pop-ups are left alone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gwk/Dialog.h"
#include "play/PlayPopups.h"

namespace {

// The scene's pop-ups as it builds them: hidden, with their ids, owned by
// the widget tree.
struct Popups {
    Popups() {
        const auto make = [this](uint32_t id) {
            PopupAnimation* p = new PopupAnimation;
            p->m_nId = static_cast<int>(id);
            p->SetVisible(0);
            root.AddChild(p);
            return p;
        };
        for (int i = 0; i < PlayPopups::kTrophies; ++i) {
            trophyIn[i] = make(PlayPopups::kTrophyOpeningId + i);
            trophyOut[i] = make(PlayPopups::kTrophyClosingId + i);
        }
        for (int i = 0; i < PlayPopups::kPages; ++i) {
            pageIn[i] = make(PlayPopups::kTutorialOpeningId + i);
            pageOut[i] = make(PlayPopups::kTutorialClosingId + i);
        }
        popups.Attach(trophyIn, trophyOut, pageIn, pageOut);
    }
    // Every pop-up's visibility, trophies first.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (int i = 0; i < PlayPopups::kTrophies; ++i) {
            shown.push_back(trophyIn[i]->IsVisible());
            shown.push_back(trophyOut[i]->IsVisible());
        }
        for (int i = 0; i < PlayPopups::kPages; ++i) {
            shown.push_back(pageIn[i]->IsVisible());
            shown.push_back(pageOut[i]->IsVisible());
        }
        return shown;
    }
    // A visibility list with every page hidden.
    static std::vector<int> PagesHidden(std::vector<int> shown) {
        for (size_t i = 2 * PlayPopups::kTrophies; i < shown.size(); ++i) shown[i] = 0;
        return shown;
    }

    WindowContainer root;
    PopupAnimation* trophyIn[PlayPopups::kTrophies] = {};
    PopupAnimation* trophyOut[PlayPopups::kTrophies] = {};
    PopupAnimation* pageIn[PlayPopups::kPages] = {};
    PopupAnimation* pageOut[PlayPopups::kPages] = {};
    PlayPopups popups;
};

TEST(PlayPopups, TutorialPagesHiddenForTheFullFrameComeBackAsTheyWere) {
    Popups s;
    // Each step leaves a different set up: a trophy only, then pages opening
    // and closing (a pressed page hides and its closing one plays), then one
    // page opened again.
    const std::vector<std::function<void()>> steps = {
        [&] { s.popups.OpenTrophy(5); },
        [&] {
            s.popups.OpenTutorial(3);
            s.popups.OpenTutorial(7);
            s.popups.Press(static_cast<int>(PlayPopups::kTutorialOpeningId + 7));
        },
        [&] {
            s.popups.Press(static_cast<int>(PlayPopups::kTutorialOpeningId + 3));
            s.popups.OpenTutorial(0);
        },
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        steps[k]();
        const std::vector<int> before = s.Shown();
        for (int frame = 0; frame < 2; ++frame) {
            s.popups.HideTutorialForDraw();
            EXPECT_EQ(Popups::PagesHidden(before), s.Shown());
            s.popups.RestoreTutorialAfterDraw();
            EXPECT_EQ(before, s.Shown());
        }
    }
    EXPECT_TRUE(s.trophyIn[5]->IsVisible());
    EXPECT_TRUE(s.pageIn[0]->IsVisible());
    EXPECT_TRUE(s.pageOut[3]->IsVisible());
    EXPECT_TRUE(s.pageOut[7]->IsVisible());
}

}  // namespace
