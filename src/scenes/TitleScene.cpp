#include "scenes/TitleScene.h"

#include "engine/app/ShareData.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "scenes/PlayerFolders.h"

TitleScene::TitleScene() : SceneServices(this) {}

TitleScene::~TitleScene() { delete m_pTitle; }

int TitleScene::Enter() {
    m_fClock = 0.0f;
    m_nCard = 0;
    if (m_pTitle == nullptr) {
        m_pTitle = new Sprite;
        LoadSprite(m_pTitle, kTitlePath);
    }
    m_bDone = 0;
    PlayMusic(kMusicTrack);
    return 1;
}

int TitleScene::Leave() {
    StopMusic();
    delete m_pTitle;
    m_pTitle = nullptr;
    return 1;
}

int TitleScene::Update(float fElapsedTime, int) {
    m_fClock += fElapsedTime;
    const int cards = m_pTitle != nullptr ? m_pTitle->GetAnimCount() : 0;
    const SpriteAnim* card = m_pTitle != nullptr ? m_pTitle->GetAnim(m_nCard) : nullptr;
    const float duration = card != nullptr ? card->GetDuration() : 0.0f;
    // Without any card (a missing or empty title sprite) the title is over
    // at its first update.
    if (cards == 0) {
        m_bDone = 1;
    } else if (m_fClock > duration) {
        if (m_nCard < cards - 1) {
            ++m_nCard;
            m_fClock = 0.0f;
        } else {
            m_bDone = 1;
        }
    }
    // One key a frame is taken; in a card's first second it does nothing.
    InputState* input = GetInput();
    if (input != nullptr) {
        bool pressed = false;
        if (input->keyReleased[kKeyActionEnter]) {
            input->keyReleased[kKeyActionEnter] = 0;
            pressed = true;
        } else if (input->keyReleased[kKeyEscape]) {
            input->keyReleased[kKeyEscape] = 0;
            pressed = true;
        }
        if (pressed && m_fClock > kKeyDelay)
            m_bDone = 1;
    }
    if (m_bDone)
        m_sNextName = AnyProfileExists() ? kMainMenuScene : kSelectProfileScene;
    return 1;
}

int TitleScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (gf2d != nullptr && m_pTitle != nullptr)
        m_pTitle->DrawAnim(gf2d, m_nCard, Vec2(0.0f, 0.0f), m_fClock);
    return 1;
}

int TitleScene::AnyProfileExists() {
    StringArray names;
    return player_folders::ListPlayerFolders(&names) && names.GetCount() > 0 ? 1 : 0;
}
