#pragma once

#include <cstdint>

#include "engine/app/Application.h"
#include "platform/Events.h"

// The program around the scenes: start-up, the main loop with its frame
// timing, the window procedure and the shutdown order. The real game runs
// WinMain; the headless runner drives the same host one frame at a time.
class GameHost {
public:
    using AppFactory = Application* (*)();
    explicit GameHost(AppFactory create = CreateGameApplication);
    ~GameHost();  // runs Shutdown when Start succeeded and Shutdown did not run
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Start-up in order: the one-copy check, the application, the window,
    // the sound device, the game system, the drawing device, the scenes, the
    // sounds, a first update with dt 0 (the first scene is entered while the
    // window is still hidden), then the window shows, paints once and hides
    // the system cursor. False when it stopped early (another copy runs, no
    // window, no game system); everything made so far is released again.
    bool Start();
    // Turns until a quit event or an update or render result of 0.
    void RunMainLoop();
    // The window procedure for one event. False for the quit event.
    bool Dispatch(const platform::Event& event);
    // One idle turn's work with the given frame time: update, then render.
    // False when either ends the loop.
    bool Frame(float fElapsedTime);
    // Shutdown in order: the current scene's Leave (Application::Exit), the
    // drawing device, the application (which saves the player's name and
    // releases the sounds), the sound device, the system cursor, the window.
    void Shutdown();

    // Makes this scene current instead of the application's first one (the
    // headless runner's --start). Set before Start; an unknown name leaves
    // the application's choice.
    void SetStartScene(const char* name) { m_startScene = name ? name : ""; }

    Application* GetApplication() const { return m_pApp; }
    platform::Window* GetWindow() const { return m_pWindow; }
    bool IsNotMinimised() const { return m_bNotMinimised; }
    bool IsActive() const { return m_bActive; }

private:
    void ReleaseEarly();

    AppFactory m_create;
    String m_startScene;
    Application* m_pApp = nullptr;
    platform::Window* m_pWindow = nullptr;
    bool m_bStarted = false;
    bool m_bClaimed = false;
    bool m_bNotMinimised = false;
    bool m_bActive = false;
    bool m_bTickTaken = false;
    uint32_t m_prevTick = 0;
};

// The whole program; the exit code (0 on every path).
int WinMain(GameHost::AppFactory create = CreateGameApplication);
