/*
 * Turns window events into game-system work. The constructor reads the doubled flag from a marker
 * file, and OnWindowCreated passes that flag to the drawing device. Key, character and mouse
 * events become input state through the key mapping and the mouse latches. Update clamps the frame
 * time, runs the game system and then ends the input frame, so a frame's typed codes and left/move
 * latches reach only one update. Each handler checks for a game system first, so events before
 * CreateGameSystem are dropped.
 */
#include "engine/app/Application.h"

#include "engine/app/KeyMapping.h"
#include "platform/Files.h"

int GetScreenWidth() { return kScreenWidth; }
int GetScreenHeight() { return kScreenHeight; }
const char* GetWindowTitle() { return "Plomver Ruzo"; }
const char* GetWindowClassName() { return "KorvaneClassGame"; }

Application::Application() {
    // Only whether it can be opened matters, not what it holds.
    FILE* marker = platform::OpenFile("Double.kvn", "rb");
    if (marker) {
        m_bDoubled = 1;
        std::fclose(marker);
    }
}

Application::~Application() {
    delete m_pGameSystem;
    m_pGameSystem = nullptr;
}

// Creates only when none exists, so a game system set beforehand is kept; the result is 1 whenever
// one exists afterwards.
int Application::CreateGameSystem() {
    if (!m_pGameSystem)
        m_pGameSystem = new GameSystem;
    return m_pGameSystem ? 1 : 0;
}

// The device is made only if a game system already exists; the window-created flag is set and 1
// returned either way.
int Application::OnWindowCreated(platform::Window* window, int) {
    if (m_pGameSystem)
        m_pGameSystem->m_gf2d.Create(window, m_bDoubled);
    m_bWindowCreated = 1;
    return 1;
}

int Application::OnWindowDestroyed(int) {
    if (m_pGameSystem)
        m_pGameSystem->m_gf2d.Destroy();
    return 1;
}

int Application::InitInputAndSounds(int) { return 1; }

int Application::Update(float fElapsedTime, int bPaused, int) {
    // Example: a 0.2 s stall becomes 0.05; 0.04 passes unchanged.
    if (static_cast<double>(fElapsedTime) > 0.05)
        fElapsedTime = 0.05f;
    if (!m_pGameSystem)
        return 0;
    const int r = m_pGameSystem->Update(fElapsedTime, bPaused);
    // Runs even when the update returned 0, so the frame's queued codes and latches never carry
    // into the next frame.
    m_pGameSystem->m_input.EndFrame();
    return r;
}

int Application::Render(int) { return (m_pGameSystem && m_pGameSystem->Render()) ? 1 : 0; }

int Application::OnKeyUp(int vk, int, int) {
    if (m_pGameSystem)
        ApplyKeyUp(m_pGameSystem->m_input, vk);
    return 1;
}

int Application::OnKeyDown(int vk, int, int) {
    if (m_pGameSystem)
        ApplyKeyDown(m_pGameSystem->m_input, vk);
    return 1;
}

int Application::OnChar(int code, int, int) {
    if (m_pGameSystem)
        m_pGameSystem->m_input.PushChar(code);
    return 1;
}

namespace {

// One path for the five mouse handlers: calls the given InputState member with the unchanged
// position when a game system exists; the buttons argument is ignored and the result is always 1.
int Latch(GameSystem* gs, void (InputState::*latch)(Point), Point pos) {
    if (gs)
        (gs->m_input.*latch)(pos);
    return 1;
}

}  // namespace

int Application::OnMouseMove(unsigned, Point pos, int) { return Latch(m_pGameSystem, &InputState::LatchMove, pos); }
int Application::OnLButtonDown(unsigned, Point pos, int) { return Latch(m_pGameSystem, &InputState::LatchLeftDown, pos); }
int Application::OnLButtonUp(unsigned, Point pos, int) { return Latch(m_pGameSystem, &InputState::LatchLeftUp, pos); }
int Application::OnRButtonDown(unsigned, Point pos, int) { return Latch(m_pGameSystem, &InputState::LatchRightDown, pos); }
int Application::OnRButtonUp(unsigned, Point pos, int) { return Latch(m_pGameSystem, &InputState::LatchRightUp, pos); }

void Application::Exit() {
    if (!m_pGameSystem || !m_pGameSystem->GetCurrent())
        return;
    m_pGameSystem->GetCurrent()->m_sNextName = "EXIT";
    // One short update lets the scene manager act on "EXIT"; ending the input frame keeps the
    // input state consistent with a normal frame.
    m_pGameSystem->Update(0.01f, 0);
    m_pGameSystem->m_input.EndFrame();
}

// Deletes through the virtual destructor, which also deletes the game system.
void DeleteGameApplication(Application* app) { delete app; }
