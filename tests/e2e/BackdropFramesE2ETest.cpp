// The real game's frames with the drawing device's backdrop memory equal the
// same frames drawn with every backdrop copied whole: the main menu with the
// pointer moving over its buttons and the play panel opened, and a stage
// through its opening, its first page, clicks on the board and a dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app/WinMain.h"
#include "engine/gfx/Gf2D.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDisplay.h"
#include "play/PlayScene.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace {

namespace fs = std::filesystem;

struct Input {
    platform::EventType type;
    int x, y;
};
using Script = std::multimap<int, Input>;  // by frame

struct Run {
    std::vector<uint64_t> frames;  // a hash of each frame's back buffer
    int heldInPart = 0;            // frames after which a backdrop was known, drawn over in part
    int wrongHints = 0;            // presents told a tile had not changed that had
};

uint64_t HashPixels(const SurfaceBase& s) {
    uint64_t h = 1469598103934665603ull;
    const uint16_t* p = s.GetPixels();
    const size_t n = static_cast<size_t>(s.GetPitch()) * static_cast<size_t>(s.GetHeight());
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

Run RunScene(const char* scene, int frames, const Script& script, bool memory) {
    Run run;
    char tmpl[] = "/tmp/plomver_backdrop_XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made)
        return run;
    const std::string dir = made;
    platform::SetBaseFolder(dir);
    platform::SetContentFolder(PLOMVER_GAME_DIR);
    platform::headless::UseVirtualClocks();
    platform::headless::SetTickCount(0);
    {
        GameHost host;
        host.SetStartScene(scene);
        if (host.Start()) {
            Gf2D& gf2d = host.GetApplication()->GetGameSystem()->m_gf2d;
            gf2d.SetBackdropMemory(memory);
            platform::headless::ResetDisplay();
            for (int frame = 0; frame < frames; ++frame) {
                auto range = script.equal_range(frame);
                for (auto it = range.first; it != range.second; ++it) {
                    platform::Event e;
                    e.type = it->second.type;
                    e.x = it->second.x;
                    e.y = it->second.y;
                    host.Dispatch(e);
                }
                platform::headless::AdvanceTickCount(frame % 3 == 2 ? 16 : 17);
                if (!host.Frame(1.0f / 60.0f))
                    break;
                run.frames.push_back(HashPixels(*gf2d.GetBackBuffer()));
                const long long drawn = gf2d.GetBackdrop().DrawnPixels();
                run.heldInPart += drawn > 0 && drawn < static_cast<long long>(gf2d.GetWidth()) * gf2d.GetHeight();
            }
            run.wrongHints = platform::headless::GetWrongHintCount();
            host.Shutdown();
        }
    }
    platform::SetBaseFolder("");
    platform::ClearContentFolder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run;
}

void Click(Script& s, int frame, int x, int y) {
    s.insert({frame, {platform::EventType::MouseMove, x, y}});
    s.insert({frame, {platform::EventType::LeftDown, x, y}});
    s.insert({frame + 1, {platform::EventType::LeftUp, x, y}});
}

void ExpectSameFrames(const char* scene, int frames, const Script& script) {
    const bool skipped = PlayScene::IsDrawingSkipped();
    PlayScene::SetDrawingSkipped(false);
    const Run with = RunScene(scene, frames, script, true);
    const Run without = RunScene(scene, frames, script, false);
    PlayScene::SetDrawingSkipped(skipped);
    ASSERT_EQ(with.frames.size(), static_cast<size_t>(frames)) << scene;
    ASSERT_EQ(without.frames.size(), with.frames.size()) << scene;
    size_t changed = 0;
    for (size_t i = 0; i < with.frames.size(); ++i) {
        ASSERT_EQ(with.frames[i], without.frames[i]) << scene << " frame " << i;
        changed += i > 0 && with.frames[i] != with.frames[i - 1];
    }
    // The frames move, and the memory served most frames; the display was
    // told a tile was unchanged only where it was.
    EXPECT_GT(changed, static_cast<size_t>(frames) / 10) << scene;
    EXPECT_GT(with.heldInPart, frames / 2) << scene;
    EXPECT_EQ(with.wrongHints, 0) << scene;
}

TEST(BackdropFrames, MainMenuEqualsTheFramesDrawnWhole) {
    Script s;
    for (int f = 60; f < 400; f += 4) s.insert({f, {platform::EventType::MouseMove, 100 + f, 120 + f / 3}});
    Click(s, 420, 320, 195);  // the play button opens the play panel
    for (int f = 440; f < 560; f += 5) s.insert({f, {platform::EventType::MouseMove, 200 + f / 4, 300 - f / 5}});
    ExpectSameFrames("SCENE_MAIN_MENU", 600, s);
}

TEST(BackdropFrames, StageEqualsTheFramesDrawnWhole) {
    Script s;
    for (int f = 30; f < 1500; f += 6) s.insert({f, {platform::EventType::MouseMove, 60 + (f * 7) % 380, 80 + (f * 3) % 330}});
    for (int f = 420; f < 1400; f += 45) Click(s, f, 60 + (f * 13) % 380, 100 + (f * 5) % 300);
    ExpectSameFrames("SCENE_PLAY_VELMORA", 1500, s);
}

}  // namespace
