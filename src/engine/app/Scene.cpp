/*
 * Base-scene defaults: the constructor clears the next name and owner, and the overlay and
 * progress hooks do nothing.
 */
#include "engine/app/Scene.h"

#include "engine/app/GameSystem.h"

Scene::Scene() { ResetNext(); }

Scene::~Scene() = default;

int Scene::ResetNext() {
    m_sNextName = "";
    m_pOwner = nullptr;
    return 1;
}

void Scene::RenderOverlay() {}

void Scene::OnLoadProgress(float) {}

GameSystem* Scene::GetGameSystem() const { return static_cast<GameSystem*>(m_pOwner); }
