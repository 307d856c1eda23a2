#pragma once

class Scene;

// The scenes of the game, in registration order. Each row creates its scene
// with new; the table names it and adds it, then runs setUp (when not null)
// on the added scene, for the variants of one class that differ by flags.
struct SceneTableEntry {
    const char* name;
    Scene* (*create)();
    void (*setUp)(Scene* scene);
};

// The first scene, entered by the first update before the window shows.
constexpr const char* kFirstSceneName = "SCENE_LOAD";

const SceneTableEntry* GetSceneTable(int* count);
