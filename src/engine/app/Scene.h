#pragma once

#include "engine/core/String.h"
#include "engine/gfx/LoadProgressListener.h"

class SceneManager;
class GameSystem;

// One screen of the game. A scene asks for a switch by writing the target's
// name into m_sNextName; the scene manager performs it at the next update.
class Scene : public LoadProgressListener {
public:
    Scene();
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Next name "" and no owner; the constructor calls it.
    virtual int ResetNext();
    // Creates what the scene shows; the result is ignored.
    virtual int Enter() = 0;
    // Frees what Enter created; the result is ignored.
    virtual int Leave() = 0;
    // One frame; 0 ends the program.
    virtual int Update(float fElapsedTime, int bPaused) = 0;
    // Draws into the back buffer; 0 ends the program.
    virtual int Render() = 0;
    // Runs after a Render that returned non-zero, before the frame is shown.
    virtual void RenderOverlay();
    // The image cache reports load progress (0..1) to its listener scene;
    // the base ignores it.
    void OnLoadProgress(float fFraction) override;

    String GetName() const { return m_sName; }
    String GetNextName() const { return m_sNextName; }
    // The owner as the game system (null until the scene was added).
    GameSystem* GetGameSystem() const;

    String m_sName;
    String m_sNextName;
    float m_fTimeInScene = 0.0f;
    SceneManager* m_pOwner = nullptr;
};
