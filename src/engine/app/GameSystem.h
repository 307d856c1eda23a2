#pragma once

#include "engine/app/InputState.h"
#include "engine/app/SceneManager.h"
#include "engine/core/String.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/SpriteCollection.h"

// The root of the running game: the scene manager, the drawing device, the
// input state, the shared image cache and the preloaded sprite archive.
// Scenes reach it through Scene::GetGameSystem.
class GameSystem : public SceneManager {
public:
    GameSystem();
    // Sprites, the drawing device, input, the kit's resources and the image
    // cache go first; the scenes are deleted last (by the base), so a scene's
    // destructor must touch neither pictures nor the device.
    ~GameSystem() override;

    // Nothing drawn or presented (1) while no scene is current or a switch is
    // pending; else the scene's Render, its overlay, then Present's result.
    int Render() override;

    // The widget kit's fonts and shared sprites.
    int LoadGuiKitResources();
    int ReleaseGuiKitResources();

    // Every picture of the game, read by the loading scene from
    // m_sAllSpritesPath ("Data\AllFile.kan") into the image cache.
    SpriteCollection m_allSprites;
    Gf2D m_gf2d;
    InputState m_input;
    String m_sAllSpritesPath;
    ImageCache m_imageCache;
};
