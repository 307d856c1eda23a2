#pragma once

#include "engine/app/Scene.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/SpriteCollection.h"
#include "scenes/SceneFrame.h"

// "SCENE_LOAD": loads the shared sprite archive into the game system (its
// pictures stay cached for the whole run) while a progress bar fills, holds
// the full bar a moment, re-reads the sound setting and goes on to the
// title. No widgets, no cursor, no music.
class LoadingScene : public Scene, private SceneServices {
public:
    static constexpr const char* kArchivePath = "Data\\AllFile.kan";
    static constexpr const char* kSpritesPath = "data\\Load.kan";
    static constexpr const char* kBarPicturePath = "DATA\\MainMenu\\gate_preload.tga";
    static constexpr const char* kNextScene = "SCENE_TITLE";
    static constexpr float kStartDelay = 0.75f;  // game time before the archive loads
    static constexpr float kFillRate = 0.2f;     // bar per second after the load
    static constexpr float kHoldSeconds = 2.0f;  // the full bar stays this long

    LoadingScene();

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    // The bar at `fFraction`, drawn at once; presented while the archive
    // load holds the main loop.
    void OnLoadProgress(float fFraction) override;

    float GetBar() const { return m_fBar; }
    float GetHold() const { return m_fHold; }
    int IsLoaded() const { return m_bLoaded; }

    // Layer 0 of the loading sprite's animation 0 at time 0: the bar's
    // rectangle; false (nothing drawn) without one.
    bool BarRect(Rect* out) const;

private:
    void DrawPicture(Gf2D* gf2d) const;

    float m_fClock = 0.0f;
    float m_fBar = 0.0f;
    float m_fHold = kHoldSeconds;
    int m_bLoaded = 0;
    Surface m_barPicture;
    SpriteCollection m_sprites;
};
