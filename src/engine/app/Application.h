#pragma once

#include "engine/app/GameSystem.h"
#include "engine/core/Geometry.h"

namespace platform {
struct Window;
}

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
int GetScreenWidth();
int GetScreenHeight();
const char* GetWindowTitle();     // "Plomver Ruzo"
const char* GetWindowClassName();  // "KorvaneClassGame"

// The application object: owns the game system and turns window events into
// input. Arguments shown as "int" after the real ones are passed as 0 and
// ignored.
class Application {
public:
    // Reads the doubled mode: the marker "Double.kvn" exists in the working
    // folder.
    Application();
    virtual ~Application();  // deletes the game system
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // A plain GameSystem when none exists; 1 when one exists.
    virtual int CreateGameSystem();
    // Creates the drawing device on the window (its result is ignored). 1.
    virtual int OnWindowCreated(platform::Window* window, int);
    // Releases the drawing device. 1.
    virtual int OnWindowDestroyed(int);
    virtual int RegisterScenes(int) = 0;
    virtual int InitInputAndSounds(int);
    // dt above 0.05 s (compared in double) becomes 0.05; then the game system
    // update and the end of the input frame. 0 ends the main loop.
    virtual int Update(float fElapsedTime, int bPaused, int);
    // 0 (ends the main loop) when the game system's render says 0.
    virtual int Render(int);

    virtual int OnKeyUp(int vk, int, int);
    virtual int OnKeyDown(int vk, int, int);
    // A typed byte (a character of the game's text, or a control code).
    virtual int OnChar(int code, int, int);
    virtual int OnMouseMove(unsigned buttons, Point pos, int);
    virtual int OnLButtonDown(unsigned buttons, Point pos, int);
    virtual int OnLButtonUp(unsigned buttons, Point pos, int);
    virtual int OnRButtonDown(unsigned buttons, Point pos, int);
    virtual int OnRButtonUp(unsigned buttons, Point pos, int);

    // Before shutdown: the current scene's next name becomes "EXIT" and one
    // update runs, so its Leave runs exactly once.
    void Exit();

    GameSystem* GetGameSystem() const { return m_pGameSystem; }
    int IsDoubled() const { return m_bDoubled; }
    // Doubling off, for a desktop too small for the doubled window (the
    // window is then full screen and positions are not halved).
    void CancelDoubled() { m_bDoubled = 0; }
    int IsWindowCreated() const { return m_bWindowCreated; }

protected:
    int m_bWindowCreated = 0;
    GameSystem* m_pGameSystem = nullptr;
    int m_bDoubled = 0;
};

// Defined by the game (main/): the one application of the program.
Application* CreateGameApplication();
void DeleteGameApplication(Application* app);
