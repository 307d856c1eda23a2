// Shared fixtures of the scene tests: a working folder holding a copy of the
// generated game data, a running GameShareData on a headless 640 x 480
// device with the cues and tracks loaded, and a frame driver that latches
// mouse events and keys the way the application does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Scene.h"
#include "engine/app/ShareData.h"
#include "engine/app/Sound.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/TempFolder.h"

namespace scenetest {

// A scene that does nothing: a stand-in for a scene the one under test
// leads to, or a host for widgets drawn on their own.
class NamedScene : public Scene {
public:
    int Enter() override { return 1; }
    int Leave() override { return 1; }
    int Update(float, int) override { return 1; }
    int Render() override { return 1; }
};

// A temporary working folder; with `withGameData` a copy of the game folder
// the build made.
class GameFolder : public testsupport::TempFolder {
public:
    explicit GameFolder(bool withGameData = true) {
        if (withGameData) {
            std::error_code ec;
            std::filesystem::copy(PLOMVER_GAME_DIR, Path(),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  ec);
        }
    }
};

enum MouseKind { kDown, kMove, kUp };
struct MouseAt {
    MouseKind kind;
    int x, y;
};

// The game system as the application builds it, without a window of its
// own: shared data (reading "Sound.dat" and the player's name from the
// current base folder), the sound tables, and a headless drawing device.
class TestGame {
public:
    TestGame() : m_window(platform::headless::CreateHeadlessWindow(640, 480)) {
        InitSound();
        platform::headless::ClearAudioCalls();
        share = new GameShareData;
        share->m_gf2d.Create(m_window, 0);
        for (int i = 0; i < kSoundCueCount; ++i)
            share->m_aSounds[i].Load(kSoundCueFiles[i]);
        for (int j = 0; j < kMusicTrackCount; ++j)
            share->m_aMusic[j].Load(kMusicTrackFiles[j]);
        platform::headless::ClearAudioCalls();
    }
    ~TestGame() {
        delete share;
        ShutdownSound();
        platform::headless::DestroyHeadlessWindow(m_window);
    }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // Adds the scene under its name; the scene manager owns it.
    template <typename T>
    T* Add(const char* name) {
        T* scene = new T;
        scene->m_sName = name;
        share->AddScene(scene);
        return scene;
    }
    // Makes the named scene current and runs the first update (dt 0).
    void Start(const char* name) {
        share->SetCurrentByName(name);
        Frame(0.0f);
    }

    // One frame of the main loop: latched mouse events, the update, the
    // render, the end of the input frame. The update's result.
    int Frame(float dt = 1.0f / 60.0f, std::vector<MouseAt> events = {}) {
        for (const MouseAt& e : events) {
            MouseEvent& latch = e.kind == kDown ? share->m_input.leftDown
                                : e.kind == kMove ? share->m_input.move
                                                  : share->m_input.leftUp;
            latch.flag = 1;
            latch.pos = Point(e.x, e.y);
        }
        const int result = share->Update(dt, 0);
        share->Render();
        share->m_input.EndFrame();
        platform::headless::EndOneShotSounds();
        return result;
    }
    // Frames until the clock has run `seconds` (at 1/60 s).
    int Run(float seconds) {
        int result = 1;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f) && result; ++i)
            result = Frame();
        return result;
    }
    // A move onto the point, then a press and a release there, three frames.
    int Click(int x, int y) {
        Frame(1.0f / 60.0f, {{kMove, x, y}});
        Frame(1.0f / 60.0f, {{kDown, x, y}});
        return Frame(1.0f / 60.0f, {{kUp, x, y}});
    }
    // A key released (the key-released flag of a key index).
    void ReleaseKey(int index) { share->m_input.keyReleased[index] = 1; }

    std::string Current() const {
        Scene* s = share->GetCurrent();
        return s ? std::string(s->m_sName.GetData()) : std::string();
    }

    // Audio calls of one kind ("play", "loop", "stop") for a file.
    static int Calls(const std::string& op, const std::string& path) {
        int n = 0;
        for (const auto& c : platform::headless::GetAudioCalls())
            n += c.op == op && c.path == path;
        return n;
    }
    static int CallsOf(const std::string& op) {
        int n = 0;
        for (const auto& c : platform::headless::GetAudioCalls())
            n += c.op == op;
        return n;
    }
    static int CueCalls(int cue) { return Calls("play", kSoundCueFiles[cue]); }
    static int TrackLoops(int track) { return Calls("loop", kMusicTrackFiles[track]); }
    static int TrackStops(int track) { return Calls("stop", kMusicTrackFiles[track]); }

    GameShareData* share = nullptr;

private:
    platform::Window* m_window;
};

}  // namespace scenetest
