// What the scene benchmarks do as a player would: find the play scene, press
// away the pages that opened, click the largest group.
#pragma once

#include <string>

#include "engine/app/WinMain.h"
#include "platform/Events.h"
#include "play/Board.h"
#include "play/PlayPopups.h"
#include "play/PlayScene.h"
#include "play/SortedGroupList.h"

namespace benchplayer {

// The play scene, or null in any other.
inline PlayScene* CurrentPlayScene(GameHost& host) {
    Application* app = host.GetApplication();
    GameSystem* system = app ? app->GetGameSystem() : nullptr;
    Scene* s = system ? system->GetCurrent() : nullptr;
    if (!s || std::string(s->m_sName.GetData()).rfind("SCENE_PLAY_VELMORA", 0) != 0)
        return nullptr;
    return static_cast<PlayScene*>(s);
}

// Presses every trophy and tutorial page that has opened.
inline void DismissPages(GameHost& host) {
    PlayScene* play = CurrentPlayScene(host);
    if (!play)
        return;
    PlayPopups& pages = play->GetPopups();
    for (int i = 0; i < PlayPopups::kTrophies; ++i)
        if (PopupAnimation* w = pages.TrophyOpening(i))
            if (w->IsVisible() && w->IsEnabled())
                pages.Press(w->m_nId);
    for (int i = 0; i < PlayPopups::kPages; ++i)
        if (PopupAnimation* w = pages.TutorialOpening(i))
            if (w->IsVisible() && w->IsEnabled())
                pages.Press(w->m_nId);
}

// Clicks the middle of the largest group's cell through the window
// procedure, as the player's mouse would.
inline void ClickLargestGroup(GameHost& host) {
    PlayScene* play = CurrentPlayScene(host);
    if (!play || !play->GetBoard())
        return;
    const SortedGroupList& groups = play->GetBoard()->GetGroups();
    const int n = groups.GetCount();
    if (n == 0 || groups.SizeAt(n - 1) < 2)
        return;
    const Vec2& cell = groups.PointAt(n - 1);
    const Point o = play->GetBoardOrigin();
    platform::Event e;
    e.x = o.x + static_cast<int>((cell.x + 0.5f) * static_cast<float>(play->GetBoard()->GetCellWidth()));
    e.y = o.y + static_cast<int>((cell.y + 0.5f) * static_cast<float>(play->GetBoard()->GetCellHeight()));
    for (platform::EventType t :
         {platform::EventType::MouseMove, platform::EventType::LeftDown, platform::EventType::LeftUp}) {
        e.type = t;
        host.Dispatch(e);
    }
}

}  // namespace benchplayer
