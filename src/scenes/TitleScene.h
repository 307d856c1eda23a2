#pragma once

#include "engine/app/Scene.h"
#include "scenes/SceneFrame.h"

class Sprite;

// "SCENE_TITLE": the title cards, one animation of "data\Title.spr" each,
// shown for its duration; Enter or Escape ends them once a card has shown
// for a second. Then the main menu when a player profile exists, else the
// profile selection. Keys only; no widgets, no cursor; music track 2.
class TitleScene : public Scene, private SceneServices {
public:
    static constexpr const char* kTitlePath = "data\\Title.spr";
    static constexpr const char* kMainMenuScene = "SCENE_MAIN_MENU";
    static constexpr const char* kSelectProfileScene = "SCENE_SELECT_PROFILE";
    static constexpr int kMusicTrack = 2;
    static constexpr float kKeyDelay = 1.0f;  // a key ends the cards only after this long

    TitleScene();
    ~TitleScene() override;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;

    // 1 when "profile" holds a player folder (the rule of PlayerFolders.h,
    // shared with the profile selection); 0 when it holds none, and 0 logged
    // when it cannot be listed.
    virtual int AnyProfileExists();

    int GetCard() const { return m_nCard; }
    int IsDone() const { return m_bDone; }

private:
    float m_fClock = 0.0f;
    int m_nCard = 0;
    Sprite* m_pTitle = nullptr;
    int m_bDone = 0;
};
