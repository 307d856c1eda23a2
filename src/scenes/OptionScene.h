#pragma once

#include "engine/sprite/SpriteCollection.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"

class ImageButton;
class ImageCheckBox;
class Sprite;

// "SCENE_OPTION": sound on or off with two check boxes that behave as a
// pair of radio buttons, and "Accept", which stores the choice in
// "Sound.dat" and fades back to the main menu. The controls work only while
// the scene runs (not during its fades).
class OptionScene : public FrontEndScene {
public:
    static constexpr const char* kSpritesPath = "data\\Option.kan";
    static constexpr const char* kNextScene = "SCENE_MAIN_MENU";
    static constexpr int kMusicTrack = 0;

    enum ControlId {
        kSoundOn = 0x10001,
        kSoundOff = 0x10002,
        kAccept = 0x10003,
    };

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    const FadeTransition& GetFade() const { return m_fade; }
    const ImageCheckBox* GetSoundOnBox() const { return m_pSoundOn; }
    const ImageCheckBox* GetSoundOffBox() const { return m_pSoundOff; }

private:
    FadeTransition m_fade;
    Vec2 m_vCursor;
    SceneCursor m_cursor;
    SpriteCollection m_sprites;
    const Sprite* m_pBackground = nullptr;
    ImageCheckBox* m_pSoundOn = nullptr;
    ImageCheckBox* m_pSoundOff = nullptr;
    ImageButton* m_pAccept = nullptr;
};
