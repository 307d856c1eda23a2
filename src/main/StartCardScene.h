#pragma once

#include "engine/app/Scene.h"
#include "engine/gfx/Surface.h"

// Stands as "SCENE_LOAD" until the loading scene exists: shows the start card
// and goes on to "SCENE_PLAY_VELMORA" once that scene is registered (after a
// moment or at a click). Escape ends the game.
class StartCardScene : public Scene {
public:
    static constexpr const char* kCardPath = "Data\\StartCard.tga";
    static constexpr const char* kNextScene = "SCENE_PLAY_VELMORA";
    static constexpr float kShowSeconds = 2.0f;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;

private:
    Surface m_card;
};
