#include "scenes/LoadingScene.h"

#include "engine/app/ShareData.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"

LoadingScene::LoadingScene() : SceneServices(this) {}

int LoadingScene::Enter() {
    m_fClock = 0.0f;
    m_fBar = 0.0f;
    m_fHold = kHoldSeconds;
    LoadCollection(&m_sprites, kSpritesPath);
    m_barPicture.Load(kBarPicturePath);
    m_bLoaded = 0;
    if (GameSystem* gs = GetGameSystem())
        gs->m_sAllSpritesPath = kArchivePath;
    return 1;
}

int LoadingScene::Leave() {
    m_barPicture.Release();
    m_sprites.Clear();
    SetKeptCursor(Vec2(640.0f, 480.0f));
    return 1;
}

int LoadingScene::Update(float fElapsedTime, int) {
    GameSystem* gs = GetGameSystem();
    m_fClock += fElapsedTime;
    if (!m_bLoaded && m_fClock > kStartDelay) {
        if (gs != nullptr && !gs->m_sAllSpritesPath.IsEmpty()) {
            // The whole archive loads inside this update; the cache reports
            // each new picture, and OnLoadProgress shows it.
            gs->m_allSprites.SetImageCache(&gs->m_imageCache);
            gs->m_imageCache.m_pListener = this;
            gs->m_allSprites.LoadFromFile(gs->m_sAllSpritesPath);
            gs->m_imageCache.m_pListener = nullptr;
        }
        m_bLoaded = 1;
        return 1;
    }
    if (m_bLoaded) {
        if (m_fBar >= 1.0f && m_fHold < 0.0f) {
            if (GameShareData* share = GetShareData())
                share->m_bSoundOn = ShareData::ReadSoundSetting();
            m_sNextName = kNextScene;
        } else if (m_fBar < 1.0f) {
            m_fBar += kFillRate * fElapsedTime;
            if (m_fBar > 1.0f)
                m_fBar = 1.0f;
        }
        if (m_fBar >= 1.0f)
            m_fHold -= fElapsedTime;
    }
    return 1;
}

bool LoadingScene::BarRect(Rect* out) const {
    const Sprite* sprite = m_sprites.GetSprite(0);
    const SpriteAnim* anim = sprite != nullptr ? sprite->GetAnim(0) : nullptr;
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    return layer != nullptr && layer->GetBounds(out, 0.0f) != 0;
}

void LoadingScene::DrawPicture(Gf2D* gf2d) const {
    const Sprite* sprite = m_sprites.GetSprite(0);
    const SpriteAnim* anim = sprite != nullptr ? sprite->GetAnim(0) : nullptr;
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(1) : nullptr;
    if (layer != nullptr)
        layer->Draw(gf2d, Vec2(0.0f, 0.0f), m_fClock);
}

void LoadingScene::OnLoadProgress(float fFraction) {
    Gf2D* gf2d = GetDevice();
    m_fBar = fFraction;
    m_fClock += 0.2f;
    if (gf2d == nullptr)
        return;
    gf2d->Clear(Color(0, 0, 0));
    Rect bar;
    const bool hasBar = BarRect(&bar);
    DrawPicture(gf2d);
    if (hasBar) {
        // The cache's step assumes a smaller archive, so the fraction may
        // pass 1: the bar never grows wider than its rectangle.
        const float drawn = fFraction < 0.0f ? 0.0f : (fFraction > 1.0f ? 1.0f : fFraction);
        const int width = static_cast<int>(static_cast<float>(bar.Width()) * drawn);
        gf2d->DrawSurfaceRect(&m_barPicture, 0, 0, width, bar.Height(), bar.left, bar.top, 0, Color(0, 0, 0), 0,
                              1.0f);
    }
    if (!m_bLoaded)
        gf2d->Present();
}

int LoadingScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (gf2d != nullptr)
        DrawPicture(gf2d);
    if (m_bLoaded)
        OnLoadProgress(m_fBar);
    return 1;
}
