/*
 * Runs the sound-option scene. Enter builds two check boxes from IsSoundOn and an Accept button,
 * placed on layers 0 to 2 of "POSITION"/"POS", and Leave deletes them and clears the pointers.
 * Widgets are processed, the pointer is read and events are answered only while the fade reports
 * the scene running. Accept starts the fade-out to kNextScene and saves the checked state through
 * the shared data.
 */
#include "scenes/OptionScene.h"

#include "engine/app/ShareData.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "gwk/Button.h"
#include "gwk/CheckBox.h"
#include "scenes/SceneWidgets.h"

int OptionScene::Enter() {
    m_fade.Start();
    m_vCursor = GetKeptCursor();
    LoadCollection(&m_sprites, kSpritesPath);
    m_cursor.Load(SceneCursor::kMouseCursor, GetImageCache());
    m_fade.Bind(m_sprites);
    m_pBackground = m_sprites.Find("BG");
    // A single reading of the setting checks exactly one of the two boxes.
    const int soundOn = IsSoundOn();
    m_pSoundOn = AddImageCheckBox(this, kSoundOn, m_sprites, {"NORMAL_ON", "HILIGHT_ON", "PRESS_ON"},
                                  FindLayoutLayer(m_sprites, "POSITION", "POS", 0), "Sound On", soundOn);
    m_pSoundOff = AddImageCheckBox(this, kSoundOff, m_sprites, {"NORMAL_OFF", "HILIGHT_OFF", "PRESS_OFF"},
                                   FindLayoutLayer(m_sprites, "POSITION", "POS", 1), "Sound Off", !soundOn);
    m_pAccept = AddImageButton(this, kAccept, m_sprites, {"NORMAL_BACK", "HILIGHT_BACK", "PRESS_BACK"},
                               FindLayoutLayer(m_sprites, "POSITION", "POS", 2), PressOffset::kKit, "Accept");
    PlayMusic(kMusicTrack);
    return 1;
}

int OptionScene::Leave() {
    // Music the player just turned off stops here at the latest.
    StopMusic();
    m_fade.Unbind();
    m_pBackground = nullptr;
    DeleteChildren();
    m_pSoundOn = nullptr;
    m_pSoundOff = nullptr;
    m_pAccept = nullptr;
    m_sprites.Clear();
    m_cursor.Release();
    SetKeptCursor(m_vCursor);
    return 1;
}

int OptionScene::Update(float fElapsedTime, int) {
    // During both fades, widgets are neither processed nor is the pointer read.
    if (m_fade.IsRunning()) {
        ProcessWidgets(fElapsedTime);
        TakePointer(&m_vCursor, kTakeMoveDownUp);
    }
    m_fade.Advance(fElapsedTime, this);
    return 1;
}

int OptionScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (gf2d == nullptr || m_fade.DrawFade(gf2d))
        return 1;
    if (m_pBackground != nullptr)
        m_pBackground->DrawAnim(gf2d, 0, Vec2(0.0f, 0.0f), 2.0f * m_fade.GetClock());
    DrawWidgets();
    m_cursor.Draw(gf2d, m_vCursor, m_fade.GetClock());
    return 1;
}

int OptionScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    if (!m_fade.IsRunning())
        return 0;
    const bool handled = nId == kSoundOn || nId == kSoundOff || nId == kAccept;
    if (handled && nCode == MouseEnter)
        PlayHoverSound();
    if (nCode == CheckBoxToggle && (nId == kSoundOn || nId == kSoundOff)) {
        // The pair acts as radio buttons: the box clicked is checked again
        // even when it toggled itself off.
        m_pSoundOn->m_bChecked = nId == kSoundOn;
        m_pSoundOff->m_bChecked = nId == kSoundOff;
        PlayClickSound();
    } else if (nCode == ButtonClick && nId == kAccept) {
        m_fade.FadeOutTo(kNextScene);
        PlayClickSound();  // under the old setting
        if (GameShareData* share = GetShareData()) {
            // Only the On box is read, because the radio handling above keeps Off as its opposite.
            share->m_bSoundOn = m_pSoundOn->m_bChecked ? 1 : 0;
            share->SaveSoundSetting();
        }
    }
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}
