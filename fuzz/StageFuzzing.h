#pragma once
// Shared by fuzz_stage and the seed test. Feeds arbitrary bytes to the stage
// file's readers as a player meets them: the resume of "Current.Opt" and the
// replay of "Replay.Opt" through the real play scenes on the headless
// backend, a few hundred frames each, updated and drawn. The back buffer is
// small, so a frame's drawing costs little while every drawing path runs.
// A stage that loads must also save back to the bytes it was read from.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/ShareData.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/CpuSpeed.h"
#include "engine/core/Stream.h"
#include "engine/sprite/SpriteCollection.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "platform/headless/HeadlessWindow.h"
#include "play/GameProgress.h"
#include "play/PlayScene.h"

namespace stagefuzz {

constexpr int kFramesPerScene = 300;
constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 60;

inline void Check(bool bOk) {
    if (!bOk)
        std::abort();
}

// Copies the game's content folder below the current base folder, so the
// scenes draw real pictures (an empty source leaves the folder as it is).
inline void CopyContent(const std::string& sFrom) {
    if (sFrom.empty())
        return;
    std::error_code ec;
    std::filesystem::copy(sFrom, platform::GetBaseFolder(), std::filesystem::copy_options::recursive |
                                                                std::filesystem::copy_options::overwrite_existing,
                          ec);
}

// Stands where the play scenes lead.
class StubScene : public Scene {
public:
    explicit StubScene(const char* pName) { m_sName = pName; }
    int Enter() override { return 1; }
    int Leave() override { return 1; }
    int Update(float, int) override { return 1; }
    int Render() override { return 1; }
};

// The shared data with the four play scenes on a small headless screen,
// made once in the current base folder.
class StageGame {
public:
    StageGame() {
        platform::headless::UseVirtualClocks();
        platform::headless::SetTickCount(100000);
        CpuSpeed::InjectResult(2000);
        m_pShare = new GameShareData;
        m_pShare->m_bSoundOn = 0;
        m_pShare->m_sPlayerName = "Fuzz";
        m_pShare->m_nGameMode = kGameModeClassic;
        Add(PlayScene::kScenePlay, nullptr);
        Add(PlayScene::kSceneAutoPlay, &PlayScene::SetUpAutoPlay);
        Add(PlayScene::kSceneReplay, &PlayScene::SetUpReplay);
        Add(PlayScene::kSceneReplayAnyFile, &PlayScene::SetUpReplayAnyFile);
        for (const char* pName : {"SCENE_SHOW_RESULT", "SCENE_UPGRADEOPTION", "SCENE_MAIN_MENU", "SCENE_LOAD_REPLAY"})
            m_pShare->AddScene(new StubScene(pName));
        m_pWindow = platform::headless::CreateHeadlessWindow(kScreenWidth, kScreenHeight);
        m_pShare->m_gf2d.Create(m_pWindow, 0);
        // The scene's pictures stay in the cache between stages, so each run
        // decodes none of them again.
        for (const char* pFile : {"data\\BG1.kan", "data\\Gems.kan", "data\\MouseCursor.kan", "data\\Special.kan",
                                  "data\\Bot01.kan", "data\\Text.kan", "data\\Dlg_Quit.kan", "data\\hof.kan",
                                  "data\\TTR.kan"}) {
            SpriteCollection* c = new SpriteCollection;
            c->SetImageCache(&m_pShare->m_imageCache);
            c->LoadFromFile(pFile);
            m_apWarm.push_back(c);
        }
        platform::headless::ClearMessageBoxes();
    }
    ~StageGame() {
        for (SpriteCollection* c : m_apWarm)
            delete c;
        delete m_pShare;
        platform::headless::DestroyHeadlessWindow(m_pWindow);
        CpuSpeed::ClearInjectedResult();
    }
    StageGame(const StageGame&) = delete;
    StageGame& operator=(const StageGame&) = delete;

    // "Current.Opt" and "Replay.Opt" of the Classic folder hold these bytes.
    void WriteStageFiles(const uint8_t* data, size_t size) {
        const String folder = GetModeFolder(kGameModeClassic, m_pShare->GetProfileFolder());
        for (const char* pName : {"Current.Opt", "Replay.Opt"}) {
            std::FILE* f = platform::OpenFile((String(folder) + pName).GetData(), "wb");
            if (!f)
                continue;
            // One write of the bytes, with no stream buffer to allocate.
            std::setvbuf(f, nullptr, _IONBF, 0);
            if (size > 0)
                std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }

    // Enters the scene and runs it for up to nFrames frames (update and
    // render, a press every few frames) or until it leaves; then leaves it.
    void Run(const char* pScene, int nFrames) {
        m_pShare->m_nGameMode = kGameModeClassic;
        m_pShare->SetCurrentByName(pScene);
        for (int i = 0; i < nFrames; ++i) {
            Scene* s = m_pShare->GetCurrent();
            if (!m_pShare->IsEnterPending() && (!s || std::strcmp(s->m_sName.GetData(), pScene) != 0))
                break;
            if (i % 7 == 6) {
                InputState& in = m_pShare->m_input;
                in.move.flag = in.leftDown.flag = in.leftUp.flag = 1;
                in.move.pos = in.leftDown.pos = in.leftUp.pos = Point(40 + (i * 37) % 420, 40 + (i * 53) % 400);
            }
            m_pShare->Update(1.0f / 60.0f, 0);
            m_pShare->Render();
            m_pShare->m_input.EndFrame();
            platform::headless::AdvanceTickCount(17);
        }
        if (Scene* s = m_pShare->GetCurrent()) {
            s->m_sNextName = "SCENE_MAIN_MENU";
            m_pShare->Update(0.0f, 0);
        }
        platform::headless::ClearMessageBoxes();
    }

private:
    void Add(const char* pName, void (*pSetUp)(Scene*)) {
        PlayScene* p = new PlayScene;
        p->m_sName = pName;
        if (m_pShare->AddScene(p) && pSetUp)
            pSetUp(p);
    }

    GameShareData* m_pShare = nullptr;
    platform::Window* m_pWindow = nullptr;
    std::vector<SpriteCollection*> m_apWarm;
};

// The stage readers on their own: what LoadGame accepts saves and loads back
// to the same bytes; a refused replay head leaves an empty recording.
inline void CheckReaders(const uint8_t* data, size_t size) {
    std::vector<uint8_t> content;
    {
        std::FILE* f = platform::OpenFile("stage.opt", "wb");
        if (!f)
            return;
        std::setvbuf(f, nullptr, _IONBF, 0);
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CompressedFileReader reader;
    if (!reader.Open("stage.opt", 1 << 20))
        return;
    content.resize(static_cast<size_t>(reader.GetSize() > 0 ? reader.GetSize() : 0));
    if (!content.empty())
        reader.Read(content.data(), static_cast<unsigned>(content.size()));
    {
        PlayScene scene;
        MemoryReader in(content.data(), static_cast<unsigned>(content.size()));
        if (scene.LoadGame(&in)) {
            MemoryWriter first;
            scene.SaveGame(&first);
            MemoryReader again(first.GetBytes().data(), static_cast<unsigned>(first.GetBytes().size()));
            Check(scene.LoadGame(&again) == 1);
            MemoryWriter second;
            scene.SaveGame(&second);
            Check(second.GetBytes() == first.GetBytes());
        }
    }
    {
        PlayScene scene;
        MemoryReader in(content.data(), static_cast<unsigned>(content.size()));
        if (!scene.ReadReplayHead(&in))
            Check(scene.GetRecording().GetCount() == 0);
    }
}

// The whole exercise of one input: the readers, then the stage resumed in
// play and in automatic play, and replayed.
inline void ExerciseStage(StageGame& game, const uint8_t* data, size_t size) {
    CheckReaders(data, size);
    for (const char* pScene : {PlayScene::kSceneReplay, PlayScene::kScenePlay, PlayScene::kSceneAutoPlay}) {
        game.WriteStageFiles(data, size);
        game.Run(pScene, kFramesPerScene);
    }
}

}  // namespace stagefuzz
