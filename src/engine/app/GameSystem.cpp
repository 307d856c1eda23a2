#include "engine/app/GameSystem.h"

#include "engine/sprite/GwkResources.h"

GameSystem::GameSystem() = default;

GameSystem::~GameSystem() {
    // The scenes go first, while the caches and the device they hold
    // pictures of still live.
    DeleteScenes();
    m_allSprites.Clear();
    m_gf2d.Destroy();
    m_input.ClearAll();
    m_sAllSpritesPath.Clear();
    ReleaseGuiKitResources();
    m_imageCache.Clear();
}

int GameSystem::Render() {
    if (!IsSettled())
        return 1;
    if (!SceneManager::Render())
        return 0;
    m_pCurrent->RenderOverlay();
    return m_gf2d.Present();
}

int GameSystem::LoadGuiKitResources() { return LoadGwkResources(); }

int GameSystem::ReleaseGuiKitResources() { return ReleaseGwkResources(); }
