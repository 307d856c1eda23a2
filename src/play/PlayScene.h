#pragma once
// The game screen: one stage of the board for 310 s, recorded frame by frame,
// in four forms chosen by flags the scene table sets (play, automatic play,
// replay of the last stage, replay of a chosen file). Every form runs the
// stage from recorded frames alone, so a replay repeats its stage exactly.
//
// Files (all in the current mode's folder unless said otherwise):
//   "Current.Opt"  the progress alone (92 bytes) between stages, or a whole
//                  stage left early, resumed by the next play
//   "LastGame.Opt" the stage of a lost Classic game or of a ShortGame game
//   "Replay.Opt"   the last stage of Classic or Relax
//   "HOF\HOF.dat", "HOF\TTR.dat" the trophy counters and the tips shown
#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/SpriteCollection.h"
#include "gwk/Window.h"
#include "play/GameProgress.h"
#include "play/PlayDrawHelpers.h"
#include "play/PlayFrameDrawer.h"
#include "play/PlayPopups.h"
#include "play/PlaySceneWidgets.h"
#include "play/ReplayEvent.h"
#include "play/StageRules.h"
#include "play/ThrottledCuePlayer.h"

class AngelEgg;
class Board;
class CpuSpeed;
class GameShareData;
class InputStream;
class OutputStream;
class PopupAnimation;
class TrophyCounters;
class TutorialFlags;

// The two 32-bit values of a Vec2 or a Point, as the stage file stores them.
void WriteVec2(OutputStream* pStream, float x, float y);
void WriteVec2(OutputStream* pStream, int x, int y);

class PlayScene : public Scene, public WindowContainer, public ThrottledCuePlayer {
public:
    static constexpr const char* kScenePlay = "SCENE_PLAY_VELMORA";
    static constexpr const char* kSceneAutoPlay = "SCENE_PLAY_VELMORA_SCREENSAVER";
    static constexpr const char* kSceneReplay = "SCENE_PLAY_VELMORA_REPLAY";
    static constexpr const char* kSceneReplayAnyFile = "SCENE_PLAY_VELMORA_REPLAYANYFILE";

    // Control ids of the scene's widgets and the event codes it answers.
    static constexpr int kIdAwakeWindow = 0x10000;     // + angel 0..2
    static constexpr int kIdSleepingWindow = 0x10003;  // + angel 0..2
    static constexpr int kIdExit = 0x10010;
    static constexpr int kIdQuitDialog = 0x8000;
    static constexpr int kIdYes = 0x8001;
    static constexpr int kIdNo = 0x8002;
    static constexpr int kEventMouseEnter = 4;
    static constexpr int kEventDialogDragStart = 0x10001;
    static constexpr int kEventButtonClick = 0x20001;

    static constexpr int kMaxAngels = 3;
    static constexpr int kAngelButtonCount = 7;  // awake 1..3, sleeping 1..3, Exit
    static constexpr int kFileBufferSize = 1048576;
    // The angel windows' timers start here.
    static constexpr float kAngelWindowStartTime = 20.0f;

    PlayScene();
    ~PlayScene() override;

    // The scene table's set-up of the variants (flags set after construction).
    static void SetUpAutoPlay(Scene* pScene);
    static void SetUpReplay(Scene* pScene);
    static void SetUpReplayAnyFile(Scene* pScene);

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;

    // Takes the mouse latches of the game system's input (and clears them).
    virtual int ReadInput();
    // The end of the stage: its accounting and the next scene.
    virtual int CheckStageEnd();
    // The horizontal slide of the score and timer panel.
    virtual Vec2& GetSlideOffset(Vec2& vOut) const;

    // The trophy counters and the tutorial pages, advanced once per update
    // from the running stage; a trophy earned or a page due opens its pop-up
    // (PlaySceneAwards.cpp).
    virtual int UpdateTrophies(TrophyCounters& counters);
    virtual int GetTrophyProgress(int nTrophy, int& nValue);
    virtual int UpdateTutorial(TutorialFlags& flags);
    virtual int GetTutorialTrigger(int nPage, int& nFlag);
    // The overlay blur of one drawn frame (PlaySceneRender.cpp).
    int BlurStep();
    PlayPopups& GetPopups() { return m_popups; }
    int GetTrophyPopup() const { return m_nTrophyPopup; }
    int GetTutorialPopup() const { return m_nTutorialPopup; }

    // The angel eggs' cue, and the timed cues of the stage.
    int PlaySoundThrottled(int nCue) override;

    // Widget events: the Exit button and the quit dialog, the angel windows.
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;
    // The angel windows' and the Exit button's visibility, enabling and
    // captions from the angel eggs and the dialogs.
    int RefreshAngelButtons();

    // The stage file. LoadGame refuses (0, scene unchanged) a file that ends
    // early or holds a record, count or value that no stage can have.
    int SaveGame(OutputStream* pStream);
    int LoadGame(InputStream* pStream);
    // The first five elements of a stage file, as the replays read them:
    // both progress records (the stage-start one remains), the seed, the
    // recording and the trophy counters at stage start. 0 when refused (the
    // recording is then empty).
    int ReadReplayHead(InputStream* pStream);

    // What a replay, the tests and the timedemo look at.
    Board* GetBoard() const { return m_pBoard; }
    int GetAngelCount() const { return m_nAngelCount; }
    AngelEgg* GetAngels() const { return m_pAngels; }
    float GetStageClock() const { return m_fStageClock; }
    float GetSummedFrameTime() const { return m_fSummedFrameTime; }
    float GetGauge() const { return m_fGauge; }
    void SetGauge(float fGauge) { m_fGauge = fGauge; }
    uint32_t GetSeed() const { return m_uSeed; }
    const ReplayEventList& GetRecording() const { return m_recording; }
    const ReplayEvent* GetCurrentFrame() const { return m_pCurrentFrame; }
    const GameProgress& GetProgress() const { return m_progress; }
    const GameProgress& GetProgressAtStart() const { return m_progressAtStart; }
    int IsQuitDialogUp() const { return m_bQuitDialogUp; }
    int IsReplay() const { return m_bReplay; }
    int IsAutoPlay() const { return m_bAutoPlay; }
    Point GetBoardOrigin() const { return m_ptBoardOrigin; }
    const String& GetGainText() const { return m_sGainText; }
    int GetPerfects() const { return m_nPerfects; }

    // The angel windows and the Exit button as RefreshAngelButtons left them
    // (the widgets show the same).
    struct AngelButtonState {
        int bVisible = 0;
        int bEnabled = 0;
        String sCaption;
        Vec2 vPosition;
    };
    const AngelButtonState& GetAngelButton(int i) const { return m_aAngelButtons[i]; }

    // Test seam: Render only resets the catch-up depth and draws nothing, so
    // long runs stay quick.
    static void SetDrawingSkipped(bool bSkip);
    static bool IsDrawingSkipped();
    // Test seam: called with the scene when CheckStageEnd names the next scene.
    static void SetStageEndHook(void (*pHook)(PlayScene*));

protected:
    GameShareData* GetShare() const;
    // The folders are made where they are missing; an Enter or a Leave that
    // writes or reads several files asks once and names each file in it.
    String ModeFolder() const;
    String HallOfFameFolder() const;
    String ModeFile(const char* pName) const;

private:
    void ResetStageFields();
    void LoadCollections();
    void ReleaseCollections();
    void BuildNewStage();
    void DeleteStage();
    void SetUpAngel(AngelEgg& angel, int i);
    void PlayCue(int nCue);
    bool IsDialogUp() const;
    // Steps 3..9 of the update; false when the stage goes on this update.
    bool RunPausePhase(float fElapsedTime);
    // The widget tree's run over the recorded mouse of the frame: a press or
    // release only within the play time, a move always.
    void ProcessWidgets(float fStep, const ReplayEvent& frame, float fTime);
    void RunClick(const ReplayEvent& frame, int ox, int oy);
    void RunFlyingEggs(float fStep, int ox, int oy);
    void AccountStage(bool bRaiseStage);
    // The accounting of a lost stage (its money and total, the progress to
    // "LastGame.Opt"), run once: by the stage end or, when End held the end
    // off until the stage was left, by Leave.
    void AccountLostStage();
    void NameNextScene(const char* pName);
    // Writes the whole stage; a failure is reported (log, player told).
    void WriteStageFile(const String& sPath);
    void DrawStageFrame();
    // The scene's widgets from m_widgetLayout (PlaySceneWidgets.cpp).
    void BuildWidgets();

    // Dialog and pop-ups (the pop-ups are driven by the trophies and tips).
    int m_bQuitDialogUp = 0;
    int m_nTrophyPopup = -1;
    String m_sTrophyText;
    int m_nTutorialPopup = -1;
    String m_sTutorialText;

    // This frame's click and the stage's perfects.
    int m_nEggsLastClick = 0;
    int m_nPerfects = 0;
    int m_bAllUpgrades = 0;
    int m_bPerfectNow = 0;
    int m_nPerfectColour = -1;

    // Replay pacing.
    float m_fReplayWallClock = 0.0f;
    int m_bFirstFrame = 1;
    int m_nCatchUpDepth = 0;

    float m_afCueTimers[kCueCount];
    CpuSpeed* m_pCpuSpeed = nullptr;
    TrophyCounters* m_pTrophies = nullptr;
    TrophyCounters* m_pTrophiesAtStart = nullptr;
    TutorialFlags* m_pTutorialFlags = nullptr;

    int m_bReplay = 0;
    int m_bAnyFile = 0;
    GameProgress m_progress;
    GameProgress m_progressAtStart;
    uint32_t m_uSeed = 0;
    float m_fStageClock = 0.0f;
    float m_fSummedFrameTime = 0.0f;
    float m_fDoorTimer = 50.0f;
    int m_bEggEntering = 0;
    Point m_ptBoardOrigin;
    Board* m_pBoard = nullptr;
    float m_fDisplayedScore = 0.0f;

    BitmapFont m_fontSmallWhite;
    BitmapFont m_fontSmallBlack;
    BitmapFont m_fontScore;
    BitmapFont m_fontScoreShadow;
    BitmapFont m_fontSmallScore;
    BitmapFont m_fontSmallScoreShadow;
    BitmapFont m_fontTimer;
    BitmapFont m_fontTimerShadow;
    bool m_bArtLoaded = false;  // every sprite collection and font loaded once

    String m_sGainText;
    String m_sComboText;
    PlayPanelTexts m_panelTexts;
    float m_fTimeSinceRemoval = 100.0f;
    Vec2 m_vLastRemovalPoint;

    SpriteCollection m_background;
    SpriteCollection m_eggs;
    SpriteCollection m_cursorSprites;
    SpriteCollection m_tablets;
    SpriteCollection m_angelSprites;
    SpriteCollection m_texts;
    SpriteCollection m_quitDialogSprites;
    SpriteCollection m_trophySprites;
    SpriteCollection m_tutorialSprites;
    PlayNamedArt m_namedArt;  // found in m_background and m_eggs as they load
    PlayWidgetLayout m_widgetLayout;  // worked out from the collections as they load

    float m_fGauge = 0.0f;
    Point m_ptCursor;
    int m_bMoved = 0;
    int m_bPressed = 0;
    int m_bReleased = 0;
    int m_bHeld = 0;
    ReplayEventList m_recording;
    ReplayEvent* m_pCurrentFrame = nullptr;
    float m_fPlayTime = kStagePlayTime;
    float m_fIntroTime = kStageIntroTime;
    float m_fOutroTime = kStageOutroTime;
    int m_nAngelCount = 0;
    AngelEgg* m_pAngels = nullptr;
    int m_bAutoPlay = 0;
    AngelButtonState m_aAngelButtons[kAngelButtonCount];
    Window* m_apAngelWidgets[kAngelButtonCount] = {};  // owned by the container
    PopupAnimation* m_pQuitDialog = nullptr;
    PopupAnimation* m_apTrophyOpen[24] = {};
    PopupAnimation* m_apTrophyClose[24] = {};
    PopupAnimation* m_apTutorialOpen[12] = {};
    PopupAnimation* m_apTutorialClose[12] = {};
    int m_bWidgetTookPress = 0;

    int m_bBackgroundCached = 0;
    Surface m_backgroundCache;
    int m_bOverlayCaptured = 0;
    Surface m_overlayWork;
    Surface m_overlaySnapshot;
    int m_nBlurProgress = 0;
    int m_nLastCombo = 0;

    // The stage-end accounting ran (so Leave does not run it again).
    int m_bAccounted = 0;

    // Drives the trophy and tutorial pop-ups of the widget tree.
    PlayPopups m_popups;
    // The pop-up steps of the pause (PlaySceneAwards.cpp).
    void StepPopups();
    // A frame drawn without a current frame has been logged.
    bool m_bNoFrameLogged = false;
};

// Registered as "STD_GAMEPLAY" and never entered: a still board pattern
// over the background.
class StdGameplayScene : public Scene {
public:
    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;

private:
    float m_fClock = 0.0f;
    SpriteCollection m_panel;
    SpriteCollection m_background;
    SpriteCollection m_eggs;
    Sprite* m_pBackgroundSprite = nullptr;
    Sprite* m_pEggSprite = nullptr;
};
