/*
 * Runs the game's lifetime through a host object. Start builds everything in a fixed order and, on
 * failure, undoes it through ReleaseEarly. RunMainLoop dispatches events and runs timed frames,
 * and Shutdown tears everything down. m_bStarted gates the loop and Shutdown, so WinMain and the
 * destructor can both reach Shutdown without a second teardown.
 */
#include "engine/app/WinMain.h"

#include <string>

#include "engine/app/Sound.h"
#include "engine/app/WindowIcon.h"
#include "engine/core/Log.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"

namespace {

// While the window is minimised or inactive nothing updates: the loop waits
// for events in slices of this length instead of spinning.
constexpr int kIdleWaitMs = 10;

}  // namespace

GameHost::GameHost(AppFactory create) : m_create(create) {}

GameHost::~GameHost() {
    if (m_bStarted)
        Shutdown();
}

// This frees only what Start has made so far: each member is reset, and the window and the
// instance claim are released only when they are present.
void GameHost::ReleaseEarly() {
    DeleteGameApplication(m_pApp);
    m_pApp = nullptr;
    ShutdownSound();
    if (m_pWindow)
        platform::DestroyGameWindow(m_pWindow);
    m_pWindow = nullptr;
    if (m_bClaimed)
        platform::ReleaseSingleInstance();
    m_bClaimed = false;
}

bool GameHost::Start() {
    if (m_bStarted)
        return false;
    std::string message;
    // This returns before anything is made, so a refused claim needs nothing released.
    if (platform::ClaimSingleInstance(GetWindowClassName(), &message) != platform::InstanceClaim::Held)
        return false;
    m_bClaimed = true;

    m_pApp = m_create();
    m_pWindow = platform::CreateGameWindow(GetWindowClassName(), GetWindowTitle(), m_pApp->IsDoubled() != 0);
    if (!m_pWindow) {
        ReleaseEarly();
        return false;
    }
    // Cancelling keeps the application's flag in line with the window, because Dispatch halves
    // mouse coordinates by that flag; without it, a full-screen window would receive halved
    // positions.
    if (m_pApp->IsDoubled() && !platform::IsGameWindowDoubled(m_pWindow)) {
        WriteLog("Double window does not fit the desktop, full screen at CreateGameWindow");
        m_pApp->CancelDoubled();
    }
    SetWindowIconFromContent(m_pWindow);
    InitSound();  // without sound every sound operation does nothing
    if (!m_pApp->CreateGameSystem()) {
        WriteLog("Failed to create share data");
        ReleaseEarly();
        return false;
    }
    m_pApp->OnWindowCreated(m_pWindow, 0);
    m_pApp->RegisterScenes(0);
    // The start scene is applied after RegisterScenes, so the name can match a scene, and before
    // the first Update.
    if (!m_startScene.IsEmpty())
        m_pApp->GetGameSystem()->SetCurrentByName(m_startScene);
    m_pApp->InitInputAndSounds(0);
    m_pApp->Update(0.0f, 0, 0);

    platform::ShowGameWindow(m_pWindow);
    platform::GetGameWindowState(m_pWindow, &m_bNotMinimised, &m_bActive);
    m_pApp->Render(0);  // the first paint
    platform::ShowSystemCursor(false);
    m_bStarted = true;
    return true;
}

bool GameHost::Dispatch(const platform::Event& e) {
    using platform::EventType;
    switch (e.type) {
        case EventType::Quit: return false;
        case EventType::Minimized: m_bNotMinimised = false; break;
        case EventType::Restored: m_bNotMinimised = true; break;
        case EventType::FocusGained: m_bActive = true; break;
        case EventType::FocusLost: m_bActive = false; break;
        case EventType::Exposed: m_pApp->Render(0); break;
        case EventType::KeyDown: m_pApp->OnKeyDown(e.key, 0, 0); break;
        case EventType::KeyUp: m_pApp->OnKeyUp(e.key, 0, 0); break;
        case EventType::Char: m_pApp->OnChar(e.key, 0, 0); break;
        case EventType::MouseMove:
        case EventType::LeftDown:
        case EventType::LeftUp:
        case EventType::RightDown:
        case EventType::RightUp: {
            // Client pixels as unsigned 16-bit values, halved in the doubled mode.
            unsigned x = static_cast<uint16_t>(e.x), y = static_cast<uint16_t>(e.y);
            if (m_pApp->IsDoubled()) {
                x >>= 1;
                y >>= 1;
            }
            const Point pos(static_cast<int>(x), static_cast<int>(y));
            if (e.type == EventType::MouseMove)
                m_pApp->OnMouseMove(0, pos, 0);
            else if (e.type == EventType::LeftDown)
                m_pApp->OnLButtonDown(0, pos, 0);
            else if (e.type == EventType::LeftUp)
                m_pApp->OnLButtonUp(0, pos, 0);
            else if (e.type == EventType::RightDown)
                m_pApp->OnRButtonDown(0, pos, 0);
            else
                m_pApp->OnRButtonUp(0, pos, 0);
            break;
        }
        case EventType::None: break;
    }
    return true;
}

bool GameHost::Frame(float fElapsedTime) {
    // Update's 0 ends the loop before anything is drawn for that frame.
    if (!m_pApp->Update(fElapsedTime, 0, 0))
        return false;
    return m_pApp->Render(0) != 0;
}

void GameHost::RunMainLoop() {
    if (!m_bStarted)
        return;
    for (;;) {
        platform::Event e;
        const bool running = m_bNotMinimised && m_bActive;
        // While active, PollEvent returns at once, so idle turns run continuously; otherwise
        // WaitEvent blocks for up to kIdleWaitMs.
        const bool got = running ? platform::PollEvent(&e) : platform::WaitEvent(&e, kIdleWaitMs);
        if (got) {
            if (!Dispatch(e))
                return;
            // Every queued event is handled before the next idle turn.
            continue;
        }
        // A wait that timed out is no idle turn: a paused game has none, so
        // the first frame after the pause sees the whole pause, which Update
        // clamps.
        if (!running)
            continue;
        // Idle turn. The previous tick moves on every idle turn.
        if (!m_bTickTaken) {
            // The first idle turn takes the tick just before measuring, so its dt is about 0.
            m_prevTick = platform::GetTickCount32();
            m_bTickTaken = true;
        }
        const uint32_t now = platform::GetTickCount32();
        // Unsigned subtraction stays correct across the 32-bit wrap: prev 0xFFFFFFF0 and now 0x10
        // give 32 ms, so dt is 0.032.
        const float dt = static_cast<float>(now - m_prevTick) * 0.001f;
        if (!Frame(dt))
            return;
        m_prevTick = now;
    }
}

void GameHost::Shutdown() {
    if (!m_bStarted)
        return;
    // The flag is cleared first, so the destructor's later call finds nothing to do.
    m_bStarted = false;
    m_pApp->Exit();
    m_pApp->OnWindowDestroyed(0);
    DeleteGameApplication(m_pApp);
    m_pApp = nullptr;
    ShutdownSound();
    platform::ShowSystemCursor(true);
    platform::DestroyGameWindow(m_pWindow);
    m_pWindow = nullptr;
    platform::ReleaseSingleInstance();
    m_bClaimed = false;
}

int WinMain(GameHost::AppFactory create) {
    GameHost host(create);
    if (!host.Start())
        return 0;
    host.RunMainLoop();
    host.Shutdown();
    return 0;
}
