// Whole stages through the real play scene, headless: a temporary working
// folder (optionally with the generated content), the game's shared data with
// the four play scenes and stand-ins for the scenes they lead to, a fixed
// tick and clock speed, and a bot that clicks the largest group. A harness
// with the content fails its test when the stage asked the content for
// anything it does not hold.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/ShareData.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/CpuSpeed.h"
#include "engine/core/Stream.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessClock.h"
#include "play/Board.h"
#include "play/GameProgress.h"
#include "play/PlayScene.h"
#include "play/SeededRandom.h"
#include "../support/ContentMissLog.h"

namespace stagetest {

// A scene that only stands where the play scene leads.
class StubScene : public Scene {
public:
    explicit StubScene(const char* pName) { m_sName = pName; }
    int Enter() override { return 1; }
    int Leave() override { return 1; }
    int Update(float, int) override { return 1; }
    int Render() override { return 1; }
};

// FNV-1a over n bytes, continuing from h.
constexpr uint64_t kFnvBasis = 1469598103934665603ull;
inline uint64_t Fnv1a(uint64_t h, const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}
inline uint64_t Fnv1a(uint64_t h, const std::vector<uint8_t>& bytes) { return Fnv1a(h, bytes.data(), bytes.size()); }

// The state of a stage when it named its next scene.
struct StageEnd {
    bool bCaptured = false;
    std::vector<uint8_t> board;
    int nScore = 0;
    uint32_t uCounter = 0;
    float fClock = 0.0f;
    float fGauge = 0.0f;
    std::string sNext;

    bool SameStage(const StageEnd& o) const { return board == o.board && nScore == o.nScore && uCounter == o.uCounter; }
    // A short fingerprint (FNV-1a over the board bytes, then the score).
    uint64_t Digest() const {
        uint64_t h = Fnv1a(kFnvBasis, board);
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = static_cast<uint8_t>(static_cast<uint32_t>(nScore) >> (8 * i));
            h = Fnv1a(h, &b, 1);
        }
        return h;
    }
};

inline StageEnd& LastEnd() {
    static StageEnd end;
    return end;
}

inline void CaptureEnd(PlayScene* pScene) {
    StageEnd& e = LastEnd();
    e = StageEnd();
    e.bCaptured = true;
    e.sNext = pScene->m_sNextName.GetData();
    e.fClock = pScene->GetStageClock();
    e.fGauge = pScene->GetGauge();
    e.uCounter = GetRandomSeed();
    if (Board* b = pScene->GetBoard()) {
        MemoryWriter w;
        b->Save(&w);
        e.board = w.GetBytes();
        e.nScore = b->GetScore();
    }
}

constexpr float kFrame = 1.0f / 60.0f;

// What a harness with the content does with the misses of its stage when it
// ends: defined by the program that uses the harness (the tests fail on any
// that is not optional; the benchmark only measures).
void CheckContentMisses(const std::vector<std::string>& misses);

class Harness {
public:
    explicit Harness(int nMode, bool bContent = false) {
        char tmpl[] = "/tmp/plomver_stage_XXXXXX";
        const char* made = mkdtemp(tmpl);
        m_dir = made ? made : "";
        if (bContent) {
            const std::string game = PLOMVER_GAME_DIR;
            std::filesystem::copy(game, m_dir, std::filesystem::copy_options::recursive);
            m_pMisses = std::make_unique<testsupport::ContentMissLog>();
        }
        platform::SetBaseFolder(m_dir);
        platform::headless::UseVirtualClocks();
        platform::headless::SetTickCount(123456);
        CpuSpeed::InjectResult(2000);
        PlayScene::SetDrawingSkipped(true);
        PlayScene::SetStageEndHook(&CaptureEnd);
        m_pShare = new GameShareData;
        m_pShare->m_bSoundOn = 0;
        m_pShare->m_sPlayerName = "Tester";
        m_pShare->m_nGameMode = nMode;
        Add(new PlayScene, PlayScene::kScenePlay, nullptr);
        Add(new PlayScene, PlayScene::kSceneAutoPlay, &PlayScene::SetUpAutoPlay);
        Add(new PlayScene, PlayScene::kSceneReplay, &PlayScene::SetUpReplay);
        Add(new PlayScene, PlayScene::kSceneReplayAnyFile, &PlayScene::SetUpReplayAnyFile);
        for (const char* name : {"SCENE_SHOW_RESULT", "SCENE_UPGRADEOPTION", "SCENE_MAIN_MENU", "SCENE_LOAD_REPLAY"})
            m_pShare->AddScene(new StubScene(name));
    }
    ~Harness() {
        delete m_pShare;
        if (m_pMisses)
            CheckContentMisses(m_pMisses->Misses());
        PlayScene::SetStageEndHook(nullptr);
        PlayScene::SetDrawingSkipped(false);
        CpuSpeed::ClearInjectedResult();
        platform::SetBaseFolder("");
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    GameShareData& Share() { return *m_pShare; }
    // The content misses so far ("kind TAB name"), which the harness then
    // forgets: for a test that damages the content on purpose.
    std::vector<std::string> TakeContentMisses() {
        std::vector<std::string> taken;
        if (m_pMisses) {
            taken = m_pMisses->Misses();
            m_pMisses->Forget();
        }
        return taken;
    }
    const std::string& Dir() const { return m_dir; }

    // "profile\Tester\<mode folder>\<name>" as a game path.
    std::string ModeFile(const char* pName, int nMode = -2) const {
        const String folder = GetModeFolder(nMode == -2 ? m_pShare->m_nGameMode : nMode, m_pShare->GetProfileFolder());
        return std::string(folder.GetData()) + pName;
    }
    bool Exists(const char* pName) const { return platform::FileExists(ModeFile(pName).c_str()); }
    // The inflated size of a container file; -1 when it cannot be opened.
    int RawSize(const char* pName) const {
        CompressedFileReader r;
        if (!r.Open(ModeFile(pName).c_str(), 1 << 20))
            return -1;
        return r.GetSize();
    }
    std::vector<uint8_t> ReadBytes(const char* pName) const { return ReadGameFile(ModeFile(pName)); }
    // The inflated content of a container file at a game path; empty when
    // it cannot be opened.
    static std::vector<uint8_t> ReadGameFile(const std::string& sPath) {
        std::vector<uint8_t> out;
        CompressedFileReader r;
        if (!r.Open(sPath.c_str(), 1 << 20))
            return out;
        out.resize(static_cast<size_t>(r.GetSize()));
        if (!out.empty())
            r.Read(out.data(), static_cast<unsigned>(out.size()));
        return out;
    }
    GameProgress ReadProgress(const char* pName) const {
        GameProgress p;
        p.LoadFromFile(ModeFile(pName).c_str());
        return p;
    }

    // A progress record of the current mode as "Current.Opt".
    void WriteProgress(int nStage, int nBoardSize = 0, int nAngels = 0, int nComboShot = 0) {
        GameProgress p;
        p.SetMode(m_pShare->m_nGameMode);
        p.SetStage(nStage);
        p.SetBoardSize(nBoardSize);
        p.SetAngelRuzo(nAngels);
        p.SetComboShot(nComboShot);
        p.SaveToFile(ModeFile("Current.Opt").c_str());
    }

    void Start(const char* pScene) {
        LastEnd() = StageEnd();
        m_pShare->SetCurrentByName(pScene);
        m_nFrame = 0;
    }
    std::string Current() const {
        Scene* s = m_pShare->GetCurrent();
        return s ? s->m_sName.GetData() : "";
    }
    PlayScene* Play() const {
        Scene* s = m_pShare->GetCurrent();
        if (!s || std::string(s->m_sName.GetData()).rfind("SCENE_PLAY_VELMORA", 0) != 0)
            return nullptr;
        return static_cast<PlayScene*>(s);
    }

    // Clicks the centre of the largest group's cell.
    void Click() {
        PlayScene* p = Play();
        if (!p || !p->GetBoard())
            return;
        const SortedGroupList& groups = p->GetBoard()->GetGroups();
        const int n = groups.GetCount();
        if (n == 0 || groups.SizeAt(n - 1) < 2)
            return;
        const Vec2& cell = groups.PointAt(n - 1);
        const Point o = p->GetBoardOrigin();
        const int x = o.x + static_cast<int>((cell.x + 0.5f) * 46.0f);
        const int y = o.y + static_cast<int>((cell.y + 0.5f) * 46.0f);
        PressAt(x, y);
    }
    // The play scene's widget with that control id; null when there is none.
    Window* Widget(int nId) const {
        PlayScene* p = Play();
        for (int i = 0; p && i < p->GetChildCount(); ++i)
            if (p->GetChild(i)->m_nId == nId)
                return p->GetChild(i);
        return nullptr;
    }
    // Clicks the middle of a widget (nothing when there is none).
    void PressWidget(int nId) {
        if (Window* w = Widget(nId)) {
            const Vec2 at = w->GetPosition();
            const Vec2 size = w->GetSize();
            PressAt(static_cast<int>(at.x + size.x / 2.0f), static_cast<int>(at.y + size.y / 2.0f));
        }
    }
    void PressAt(int x, int y) {
        InputState& in = m_pShare->m_input;
        in.move.flag = in.leftDown.flag = in.leftUp.flag = 1;
        in.move.pos = in.leftDown.pos = in.leftUp.pos = Point(x, y);
    }

    // Trophy and tutorial pop-ups pause the stage until pressed; the stages
    // here press each one as soon as it can be pressed, unless a test turns
    // that off to look at the pop-ups itself.
    void SetDismissPopups(bool bDismiss) { m_bDismissPopups = bDismiss; }
    void DismissPopups() {
        PlayScene* p = Play();
        if (!p)
            return;
        PlayPopups& pp = p->GetPopups();
        for (int i = 0; i < PlayPopups::kTrophies; ++i)
            if (PopupAnimation* w = pp.TrophyOpening(i))
                if (w->IsVisible() && w->IsEnabled())
                    pp.Press(w->m_nId);
        for (int i = 0; i < PlayPopups::kPages; ++i)
            if (PopupAnimation* w = pp.TutorialOpening(i))
                if (w->IsVisible() && w->IsEnabled())
                    pp.Press(w->m_nId);
    }

    // One turn of the main loop: update, render, end of the input frame.
    void Step(float dt = kFrame) {
        if (m_bDismissPopups)
            DismissPopups();
        m_pShare->Update(dt, 0);
        m_pShare->Render();
        m_pShare->m_input.EndFrame();
        platform::headless::AdvanceTickCount(17);
        ++m_nFrame;
    }
    // Plays (clicking every nClickEvery frames; 0 never) until the current
    // scene is no play scene any more or nMaxSteps ran. The number of steps.
    // Every step takes fStep seconds of the wall clock.
    int RunStage(int nClickEvery, int nMaxSteps = 40000, float fStep = kFrame) {
        int i = 0;
        for (; i < nMaxSteps && (Play() || m_pShare->IsEnterPending()); ++i) {
            if (nClickEvery > 0 && m_nFrame % nClickEvery == nClickEvery - 1)
                Click();
            Step(fStep);
        }
        return i;
    }
    int Frame() const { return m_nFrame; }
    // Plays until the stage clock passes fClock.
    void RunTo(float fClock, int nClickEvery) {
        for (int i = 0; i < 40000; ++i) {
            PlayScene* p = Play();
            if (p && p->GetBoard() && p->GetStageClock() >= fClock && !m_pShare->IsEnterPending())
                return;
            if (nClickEvery > 0 && m_nFrame % nClickEvery == nClickEvery - 1)
                Click();
            Step();
        }
    }

private:
    void Add(Scene* pScene, const char* pName, void (*pSetUp)(Scene*)) {
        pScene->m_sName = pName;
        if (m_pShare->AddScene(pScene) && pSetUp)
            pSetUp(pScene);
    }

    std::string m_dir;
    std::unique_ptr<testsupport::ContentMissLog> m_pMisses;
    GameShareData* m_pShare = nullptr;
    int m_nFrame = 0;
    bool m_bDismissPopups = true;
};

}  // namespace stagetest
