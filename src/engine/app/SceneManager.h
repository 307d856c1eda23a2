#pragma once

#include "engine/app/Scene.h"
#include "engine/core/NameMap.h"

// The scenes by name and the current one; the only place where scenes are
// switched, entered, left, updated and rendered. Owns the scenes.
class SceneManager {
public:
    SceneManager();
    virtual ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // No current scene; the next current scene's Enter is pending.
    virtual void Reset();
    // Deletes every scene, then Reset. 1.
    virtual int Clear();
    // The switch-and-update step: a pending Enter, then every switch the
    // current scene named (also a chain named in Enter), then one Update with
    // dt 0 after a switch. 0 without a current scene, after a switch to a
    // name no scene bears ("Exit", "EXIT"), or when the scene's Update says 0.
    virtual int Update(float fElapsedTime, int bPaused);
    // 0 without a current scene; 1 (nothing drawn) while a switch is pending;
    // else the current scene's Render.
    virtual int Render();

    // Takes ownership. 0 for null, and for a name already held (the new
    // scene is deleted); else 1 and the scene's owner is this manager.
    int AddScene(Scene* scene);
    Scene* FindScene(const String& name) const;
    // Null is ignored; else current = scene with its Enter pending.
    void SetCurrent(Scene* scene);
    // An unknown name changes nothing.
    void SetCurrentByName(const String& name);
    void DeleteScenes();
    // 1 when a current scene exists and has named no successor.
    int IsSettled() const;

    Scene* GetCurrent() const { return m_pCurrent; }
    int IsEnterPending() const { return m_bEnterPending; }
    int GetSceneCount() const { return m_scenes.GetCount(); }

protected:
    NameMap<Scene> m_scenes;
    Scene* m_pCurrent = nullptr;
    int m_bEnterPending = 1;
};
