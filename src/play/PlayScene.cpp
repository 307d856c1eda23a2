/*
 * Runs the play scene from entry to exit and keeps its save files. Enter creates the per-visit
 * counters and loads trophies and tutorial flags from the hall-of-fame folder. It then sizes the
 * screen copies, seeds the random generator and loads the art once, and before building the
 * widgets it either reads a replay's head, resumes a saved stage or builds a new one. Leave writes
 * or deletes the mode folder's Current.Opt, LastGame.Opt and Replay.Opt by how the stage ended,
 * then drops widgets and per-visit objects. SaveGame and LoadGame share one field order;
 * ReadReplayHead reads only its leading part. StdGameplayScene is a separate, simpler scene that
 * draws the background and a fixed grid of eggs on its own clock.
 */
#include "play/PlayScene.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/ShareData.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/CpuSpeed.h"
#include "engine/core/SaveFailures.h"
#include "engine/core/Stream.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/RecordIO.h"
#include "play/StageBounds.h"
#include "play/SeededRandom.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

namespace {

// File statics, so every PlayScene shares them: one skip flag for drawing and one hook that
// NameNextScene calls each time it names a scene.
bool s_bDrawingSkipped = false;
void (*s_pStageEndHook)(PlayScene*) = nullptr;

bool IsFinite(float f) { return std::isfinite(f); }

// A screen copy as a new w x h surface gives it: black, without an alpha
// plane, with a fresh drawing context. The copy of the last stage is kept
// when it has that size, so a stage does not take its memory anew.
void PrepareScreenCopy(Surface& s, int w, int h) {
    if (s.HasPixels() && s.GetWidth() == w && s.GetHeight() == h) {
        s.FreeAlphaPlane();
        s.Clear(Color(0, 0, 0));
    } else {
        s.Create(w, h);
    }
    s.CreateGC();
}

}  // namespace

// The float and int overloads write two floats or two int32s. SaveGame picks one by argument type:
// the removal point goes out as floats and the cursor as ints, matching LoadGame's Within and
// IntWithin reads.
void WriteVec2(OutputStream* pStream, float x, float y) {
    WriteFloat(pStream, x);
    WriteFloat(pStream, y);
}

void WriteVec2(OutputStream* pStream, int x, int y) {
    WriteInt32(pStream, x);
    WriteInt32(pStream, y);
}

void PlayScene::SetDrawingSkipped(bool bSkip) { s_bDrawingSkipped = bSkip; }
bool PlayScene::IsDrawingSkipped() { return s_bDrawingSkipped; }
void PlayScene::SetStageEndHook(void (*pHook)(PlayScene*)) { s_pStageEndHook = pHook; }

// pScene must point to a PlayScene, as the cast is static. Enter and BuildNewStage read these
// flags, so they take effect only when set before Enter.
void PlayScene::SetUpAutoPlay(Scene* pScene) { static_cast<PlayScene*>(pScene)->m_bAutoPlay = 1; }
void PlayScene::SetUpReplay(Scene* pScene) { static_cast<PlayScene*>(pScene)->m_bReplay = 1; }
void PlayScene::SetUpReplayAnyFile(Scene* pScene) {
    PlayScene* p = static_cast<PlayScene*>(pScene);
    p->m_bReplay = 1;
    p->m_bAnyFile = 1;
}

// ResetStageFields sets the cue timers to 20 again at each Enter.
PlayScene::PlayScene() {
    for (float& f : m_afCueTimers)
        f = 20.0f;
}

// Leave already deletes and nulls the per-visit objects, so after a Leave these deletes act on
// null and do nothing.
PlayScene::~PlayScene() {
    ReleaseCollections();
    DeleteStage();
    delete m_pCpuSpeed;
    delete m_pTrophies;
    delete m_pTrophiesAtStart;
    delete m_pTutorialFlags;
}

GameShareData* PlayScene::GetShare() const { return static_cast<GameShareData*>(GetGameSystem()); }

String PlayScene::ModeFolder() const {
    const GameShareData* share = GetShare();
    return GetModeFolder(share->m_nGameMode, share->GetProfileFolder());
}

String PlayScene::HallOfFameFolder() const {
    return GetModeFolder(kModeFolderHallOfFame, GetShare()->GetProfileFolder());
}

String PlayScene::ModeFile(const char* pName) const { return ModeFolder() + pName; }

// The count is zeroed with the array so that loops over m_nAngelCount never touch the freed
// angels.
void PlayScene::DeleteStage() {
    delete m_pBoard;
    m_pBoard = nullptr;
    delete[] m_pAngels;
    m_pAngels = nullptr;
    m_nAngelCount = 0;
}

// Clearing m_bBackgroundCached makes DrawFrame rebuild the background cache. The closing
// DeleteStage leaves no board, so Render draws nothing until Enter builds or loads a stage.
void PlayScene::ResetStageFields() {
    m_nEggsLastClick = 0;
    m_nPerfects = 0;
    m_bAllUpgrades = 0;
    m_bFirstFrame = 1;
    m_nCatchUpDepth = 0;
    for (float& f : m_afCueTimers)
        f = 20.0f;
    m_bBackgroundCached = 0;
    m_bOverlayCaptured = 0;
    m_nBlurProgress = 0;
    m_fPlayTime = kStagePlayTime;
    m_fIntroTime = kStageIntroTime;
    m_fOutroTime = kStageOutroTime;
    m_fReplayWallClock = 0.0f;
    m_fDoorTimer = 50.0f;
    m_bEggEntering = 0;
    m_bQuitDialogUp = 0;
    m_nTrophyPopup = -1;
    m_nTutorialPopup = -1;
    m_bWidgetTookPress = 0;
    m_bNoFrameLogged = false;
    DeleteStage();
    m_fSummedFrameTime = 0.0f;
    m_fStageClock = 0.0f;
    m_fDisplayedScore = 0.0f;
    m_bMoved = m_bPressed = m_bReleased = m_bHeld = 0;
    m_pCurrentFrame = nullptr;
    m_fTimeSinceRemoval = 100.0f;
    m_fGauge = 1.0f;
    m_nLastCombo = 0;
    m_bAccounted = 0;
}

void PlayScene::LoadCollections() {
    // The scene's sprites and fonts are the same files every stage: once all
    // have loaded they stay with the scene, and later stages use them as
    // they are. The fonts' colour sheets come through the image cache, so
    // the four play scenes decode each sheet once.
    if (m_bArtLoaded)
        return;
    ImageCache* cache = &GetGameSystem()->m_imageCache;
    struct {
        SpriteCollection* pCollection;
        const char* pPath;
    } const files[] = {
        {&m_background, "data\\BG1.kan"},       {&m_eggs, "data\\Gems.kan"},
        {&m_cursorSprites, "data\\MouseCursor.kan"}, {&m_tablets, "data\\Special.kan"},
        {&m_angelSprites, "data\\Bot01.kan"},   {&m_texts, "data\\Text.kan"},
        {&m_quitDialogSprites, "data\\Dlg_Quit.kan"}, {&m_trophySprites, "data\\hof.kan"},
        {&m_tutorialSprites, "data\\TTR.kan"},
    };
    // m_bArtLoaded becomes true only when every sprite and font file loaded; after any failure the
    // next call loads them all again.
    bool bAll = true;
    for (const auto& f : files) {
        f.pCollection->SetImageCache(cache);
        if (!f.pCollection->LoadFromFile(f.pPath))
            bAll = false;
    }
    // The named art and the widget layout are recomputed from the collections on each loading
    // attempt, including one that failed in part.
    m_namedArt.Find(&m_background, &m_eggs);
    m_widgetLayout = LayOutPlayWidgets(m_background, m_quitDialogSprites, m_tutorialSprites, m_trophySprites);
    struct {
        BitmapFont* pFont;
        const char* pLayout;
        const char* pPicture;
    } const fonts[] = {
        {&m_fontSmallWhite, "GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_White.gif"},
        {&m_fontSmallBlack, "GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_B.gif"},
        {&m_fontScore, "Data\\Font\\TOVA.kvf", "Data\\Font\\TOVA_R.GIF"},
        {&m_fontScoreShadow, "Data\\Font\\TOVA.kvf", "Data\\Font\\TOVA_B.GIF"},
        {&m_fontSmallScore, "Data\\Font\\TOVA_S.kvf", "Data\\Font\\TOVA_S_R.GIF"},
        {&m_fontSmallScoreShadow, "Data\\Font\\TOVA_S.kvf", "Data\\Font\\TOVA_S_B.GIF"},
        {&m_fontTimer, "Data\\Font\\TOVA.kvf", "Data\\Font\\TOVA_W.GIF"},
        {&m_fontTimerShadow, "Data\\Font\\TOVA.kvf", "Data\\Font\\TOVA_B.GIF"},
    };
    for (const auto& f : fonts) {
        if (!f.pFont->LoadLayoutFromFile(f.pLayout))
            bAll = false;
        if (!f.pFont->LoadImage(f.pPicture, cache))
            bAll = false;
    }
    m_bArtLoaded = bAll;
}

// Clearing the flag makes the next LoadCollections read every file again.
void PlayScene::ReleaseCollections() {
    SpriteCollection* all[] = {&m_background, &m_eggs,  &m_cursorSprites,     &m_tablets,       &m_angelSprites,
                               &m_texts,      &m_quitDialogSprites, &m_trophySprites, &m_tutorialSprites};
    for (SpriteCollection* c : all)
        c->Clear();
    m_namedArt = PlayNamedArt();
    m_widgetLayout = PlayWidgetLayout();
    m_bArtLoaded = false;
}

// Links an angel to the board, to the scene for cues, to sprite i of the angel collection and to
// the whole array. m_pAngels and m_nAngelCount must already hold the array. LoadGame runs this on
// each loaded angel as well.
void PlayScene::SetUpAngel(AngelEgg& angel, int i) {
    angel.SetBoard(m_pBoard);
    angel.SetCuePlayer(this);
    angel.SetSprite(m_angelSprites.GetSprite(i));
    angel.SetArray(m_pAngels, m_nAngelCount);
}

void PlayScene::BuildNewStage() {
    m_pBoard = new Board;
    int nColumns = 0, nRows = 0;
    // The grid size comes from the progress's board size. An auto-play board starts with every egg
    // colour at level 0.
    BoardGridForLevel(m_progress.GetBoardSize(), &nColumns, &nRows);
    m_pBoard->SetGridSize(nColumns, nRows);
    m_pBoard->SetCellWidth(kStageCellSize);
    m_pBoard->SetCellHeight(kStageCellSize);
    m_pBoard->SetSpareValue(4);
    static const int kReserved[13] = {1, 10, 10, 1, 5, 5, 1, 10, 10, 1, 10, 10, 1};
    for (int i = 0; i < 13; ++i)
        m_pBoard->m_anReserved[i] = kReserved[i];
    for (int c = 0; c < kEggColourCount; ++c)
        m_pBoard->m_anEggLevel[c] = m_bAutoPlay ? 0 : m_progress.GetEggLevel(c);

    // The count is clamped to 0..kMaxAngels: for example, -2 becomes 0 and no array is made.
    int nAngels = m_progress.GetAngelRuzo();
    if (nAngels < 0)
        nAngels = 0;
    if (nAngels > kMaxAngels)
        nAngels = kMaxAngels;
    if (nAngels > 0) {
        m_nAngelCount = nAngels;
        m_pAngels = new AngelEgg[nAngels];
        for (int i = 0; i < nAngels; ++i) {
            AngelEgg& a = m_pAngels[i];
            SetUpAngel(a, i);
            // Angels start above the board, 120 px apart: angel 0 at y = -480 and angel 2 at -720,
            // each keeping its x. They start hidden in play and shown in auto-play.
            a.SetPosition(Vec2(a.GetPosition().x, -480.0f - 120.0f * static_cast<float>(i)));
            a.SetHidden(m_bAutoPlay ? 0 : 1);
            if (i == 1)
                a.SetMoveDuration(2.5f);
            else if (i >= 2)
                a.SetMoveDuration(2.2f);
            // Auto-play overrides the durations set above with 12.5 - i (angel 2 gets 10.5) and
            // switches angels from index 2 up to the auto-play mode.
            if (m_bAutoPlay) {
                if (i >= 2)
                    a.SetMode(AngelEgg::kModeAutoPlay);
                a.SetMoveDuration(12.5f - static_cast<float>(i));
            }
        }
    }
    m_pBoard->m_bComboShot = m_progress.GetComboShot();

    const int mode = GetShare()->m_nGameMode;
    m_bAllUpgrades = 0;
    // Set only outside auto-play, in classic or relax, with at least 3 angels, a board size of 7
    // or more, a combo shot of 1 or more and every egg colour at level 1 or higher.
    if (!m_bAutoPlay && (mode == kGameModeClassic || mode == kGameModeRelax) && m_progress.GetAngelRuzo() >= 3 &&
        m_progress.GetBoardSize() >= 7 && m_progress.GetComboShot() >= 1) {
        m_bAllUpgrades = 1;
        for (int c = 0; c < kEggColourCount; ++c)
            if (m_progress.GetEggLevel(c) < 1)
                m_bAllUpgrades = 0;
    }
}

int PlayScene::Enter() {
    GameShareData* share = GetShare();
    m_pCpuSpeed = new CpuSpeed;
    m_pTrophies = new TrophyCounters;
    m_pTrophiesAtStart = new TrophyCounters;
    m_pTutorialFlags = new TutorialFlags;
    // ResetStageFields runs first and deletes any old stage, so the loading paths below start from
    // no board.
    ResetStageFields();

    const String sHallOfFame = HallOfFameFolder();
    m_pTutorialFlags->Load(sHallOfFame + kTutorialFileName);
    m_pTrophies->LoadFromFile(sHallOfFame + kTrophyFileName);
    *m_pTrophiesAtStart = *m_pTrophies;

    // The screen's copies take the back buffer's size: 640 x 480 in the game.
    const Gf2D& gf2d = GetGameSystem()->m_gf2d;
    // When the back buffer reports no size, kScreenWidth x kScreenHeight is used instead.
    const int nWidth = gf2d.GetWidth() > 0 ? gf2d.GetWidth() : kScreenWidth;
    const int nHeight = gf2d.GetHeight() > 0 ? gf2d.GetHeight() : kScreenHeight;
    for (Surface* s : {&m_backgroundCache, &m_overlayWork, &m_overlaySnapshot})
        PrepareScreenCopy(*s, nWidth, nHeight);
    m_ptCursor.Set(static_cast<int>(share->m_vCursor.x), static_cast<int>(share->m_vCursor.y));

    // The tick count seeds a new stage. A replay head or a resumed stage replaces both the seed
    // and the generator state.
    m_uSeed = platform::GetTickCount32();
    SetRandomSeed(m_uSeed);

    LoadCollections();

    bool bResumed = false;
    // The file is opened once: its progress record is read, then the whole
    // file again from its first byte.
    if (m_bReplay) {
        // A replay of any file reads the path from the share; otherwise it reads the mode folder's
        // Replay.Opt. If that cannot open, the recording is emptied and a new stage is built from
        // whatever m_progress holds.
        const String sPath = m_bAnyFile ? share->m_sReplayPath : ModeFile("Replay.Opt");
        CompressedFileReader reader;
        if (reader.Open(sPath, kFileBufferSize)) {
            if (reader.IsOpen() && m_progress.Read(&reader))
                share->m_nGameMode = m_progress.GetMode();
            reader.SeekSet(0);
            ReadReplayHead(&reader);
        } else {
            m_recording.Clear();
        }
    } else {
        CompressedFileReader reader;
        const bool bOpen = reader.Open(ModeFile("Current.Opt"), kFileBufferSize) != 0;
        // A file that will not open, or whose progress record fails to read, leaves a reset record
        // of the current mode.
        if (!bOpen || !reader.IsOpen() || !m_progress.Read(&reader)) {
            // No progress yet: a fresh record of this mode, never what the
            // scene held for another player or mode.
            m_progress.Reset();
            m_progress.SetMode(share->m_nGameMode);
        }
        m_progressAtStart = m_progress;
        m_recording.Clear();
        // A file exactly one progress record long holds no stage and is not parsed as one.
        if (bOpen && reader.GetSize() != GameProgress::kRecordSize) {
            reader.SeekSet(0);
            // A stage that fails its checks is dropped: a new stage starts
            // from the file's progress record.
            if (LoadGame(&reader))
                bResumed = true;
        }
    }
    if (!bResumed)
        BuildNewStage();

    // The widgets come after the stage, because RefreshAngelButtons reads m_nAngelCount and
    // m_pAngels.
    BuildWidgets();
    m_popups.Attach(m_apTrophyOpen, m_apTrophyClose, m_apTutorialOpen, m_apTutorialClose);
    RefreshAngelButtons();

    if (share->m_bSoundOn)
        share->m_aMusic[1].Play(1);
    return 1;
}

int PlayScene::Leave() {
    GameShareData* share = GetShare();
    for (int i = 0; i < kMusicTrackCount; ++i)
        share->m_aMusic[i].Stop();
    // Replays and auto-play never write trophies, tutorial flags or stage files.
    const bool bPlay = !m_bReplay && !m_bAutoPlay;
    if (bPlay && (m_pTrophies || m_pTutorialFlags)) {
        const String sHallOfFame = HallOfFameFolder();
        if (m_pTrophies)
            m_pTrophies->SaveToFile(sHallOfFame + kTrophyFileName);
        if (m_pTutorialFlags)
            m_pTutorialFlags->Save(sHallOfFame + kTutorialFileName);
    }
    share->m_vCursor.Set(static_cast<float>(m_ptCursor.x), static_cast<float>(m_ptCursor.y));

    if (bPlay && m_pBoard) {
        const float fEnd = m_fIntroTime + m_fPlayTime + m_fOutroTime;
        const int mode = share->m_nGameMode;
        const bool bKeepsReplay = mode == kGameModeClassic || mode == kGameModeRelax;
        // Every way through writes or removes a file of the mode's folder.
        const String sFolder = ModeFolder();
        // A stage whose end End held off is counted here: lost (the gauge
        // ran out first) or run out.
        if (!m_bAccounted && m_fGauge <= 0.0f) {
            AccountLostStage();
        } else if (!m_bAccounted && m_fStageClock >= fEnd) {
            AccountStage(true);
            m_progress.SaveToFile(sFolder + "Current.Opt");
        }
        // Mid-stage with gauge left, Current.Opt gets the stage; with the gauge out, LastGame.Opt
        // gets it. A finished stage outside classic and relax goes to LastGame.Opt, and
        // Current.Opt and Replay.Opt are deleted. In classic and relax, Current.Opt gets the
        // progress record only.
        if (m_fStageClock < fEnd) {
            WriteStageFile(sFolder + (m_fGauge > 0.0f ? "Current.Opt" : "LastGame.Opt"));
        } else if (!bKeepsReplay) {
            WriteStageFile(sFolder + "LastGame.Opt");
            platform::DeleteFile((sFolder + "Current.Opt").GetData());
            platform::DeleteFile((sFolder + "Replay.Opt").GetData());
        } else {
            m_progress.SaveToFile(sFolder + "Current.Opt");
        }
        if (bKeepsReplay)
            WriteStageFile(sFolder + "Replay.Opt");
        // These deletes come last, so a gauge-out stage keeps neither a Current.Opt nor the
        // Replay.Opt written just above.
        if (m_fGauge <= 0.0f) {
            platform::DeleteFile((sFolder + "Current.Opt").GetData());
            platform::DeleteFile((sFolder + "Replay.Opt").GetData());
        }
    }

    // Every widget pointer and the pop-ups' copies are dropped before DeleteChildren destroys the
    // widget tree, so none points at a freed widget.
    for (AngelButtonState& b : m_aAngelButtons) {
        b.bVisible = b.bEnabled = 0;
        b.sCaption = "";
    }
    for (Window*& w : m_apAngelWidgets)
        w = nullptr;
    m_pQuitDialog = nullptr;
    for (int i = 0; i < 24; ++i)
        m_apTrophyOpen[i] = m_apTrophyClose[i] = nullptr;
    for (int i = 0; i < 12; ++i)
        m_apTutorialOpen[i] = m_apTutorialClose[i] = nullptr;
    m_popups.Clear();
    DeleteChildren();
    DeleteStage();
    m_recording.Clear();
    m_pCurrentFrame = nullptr;
    delete m_pTrophies;
    m_pTrophies = nullptr;
    delete m_pTrophiesAtStart;
    m_pTrophiesAtStart = nullptr;
    delete m_pTutorialFlags;
    m_pTutorialFlags = nullptr;
    delete m_pCpuSpeed;
    m_pCpuSpeed = nullptr;
    return 1;
}

// The writer's failure is reported both when it cannot open and when Close fails; SaveGame's own
// result is not checked.
void PlayScene::WriteStageFile(const String& sPath) {
    CompressedFileWriter writer;
    if (!writer.Open(sPath)) {
        ReportSaveFailure(sPath, writer);
        return;
    }
    SaveGame(&writer);
    if (!writer.Close())
        ReportSaveFailure(sPath, writer);
}

// The field order is the file format: LoadGame reads it back in this order and ReadReplayHead
// reads its first five fields. A null trophy set or board is written as a default one so that
// later fields stay in place.
int PlayScene::SaveGame(OutputStream* pStream) {
    m_progress.Write(pStream);
    m_progressAtStart.Write(pStream);
    WriteUInt32(pStream, m_uSeed);
    m_recording.Write(pStream);
    if (m_pTrophiesAtStart) {
        m_pTrophiesAtStart->Write(pStream);
    } else {
        TrophyCounters none;
        none.Write(pStream);
    }
    // This is the generator's current state, which LoadGame feeds back to SetRandomSeed; m_uSeed
    // above is the stage's starting seed.
    WriteUInt32(pStream, GetRandomSeed());
    WriteFloat(pStream, m_fStageClock);
    WriteFloat(pStream, m_fSummedFrameTime);
    if (m_pBoard) {
        m_pBoard->Save(pStream);
    } else {
        Board empty;
        empty.Save(pStream);
    }
    WriteFloat(pStream, m_fDisplayedScore);
    WriteString(pStream, m_sGainText);
    WriteString(pStream, m_sComboText);
    WriteFloat(pStream, m_fTimeSinceRemoval);
    WriteVec2(pStream, m_vLastRemovalPoint.x, m_vLastRemovalPoint.y);
    WriteVec2(pStream, m_ptCursor.x, m_ptCursor.y);
    WriteInt32(pStream, m_bMoved);
    WriteInt32(pStream, m_bPressed);
    WriteInt32(pStream, m_bReleased);
    WriteInt32(pStream, m_bHeld);
    WriteFloat(pStream, m_fGauge);
    WriteFloat(pStream, m_fDoorTimer);
    WriteInt32(pStream, m_bEggEntering);
    WriteInt32(pStream, m_nAngelCount);
    for (int i = 0; i < m_nAngelCount; ++i)
        m_pAngels[i].Save(pStream);
    return 1;
}

// Reads both progress records, the starting seed, the recording and the trophies. On success the
// scene takes the progress at the stage's start and that seed, so the recording plays from the
// stage's first frame. Any failure empties the recording and changes nothing else.
int PlayScene::ReadReplayHead(InputStream* pStream) {
    GameProgress first, atStart;
    RecordReader in(pStream);
    bool bOk = first.Read(pStream) && atStart.Read(pStream);
    const uint32_t uSeed = bOk ? in.UInt() : 0;
    bOk = bOk && in.Ok() && m_recording.Read(pStream);
    TrophyCounters trophies;
    bOk = bOk && trophies.Read(pStream);
    if (!bOk) {
        m_recording.Clear();
        return 0;
    }
    m_progress = atStart;
    m_uSeed = uSeed;
    SetRandomSeed(uSeed);
    if (m_pTrophies)
        *m_pTrophies = trophies;
    return 1;
}

// Every field goes into locals first, and the scene changes only after all checks pass. Until then
// the guard owns the new board and angels and frees them on each early return.
int PlayScene::LoadGame(InputStream* pStream) {
    GameProgress progress, atStart;
    if (!progress.Read(pStream) || !atStart.Read(pStream))
        return 0;
    RecordReader in(pStream);
    const uint32_t uSeed = in.UInt();
    ReplayEventList recording;
    if (!in.Ok() || !recording.Read(pStream))
        return 0;
    // From here a refusal also frees what was read.
    struct Refusal {
        Board* pBoard = nullptr;
        AngelEgg* pAngels = nullptr;
        bool bKeep = false;
        ~Refusal() {
            if (bKeep)
                return;
            delete pBoard;
            delete[] pAngels;
        }
    } guard;

    TrophyCounters trophies;
    if (!trophies.Read(pStream))
        return 0;
    // The generator state at save time, applied with SetRandomSeed only after every check.
    const uint32_t uCounter = in.UInt();
    const float fClock = in.Float();
    const float fSummed = in.Float();
    if (!in.Ok())
        return 0;
    guard.pBoard = new Board;
    if (!guard.pBoard->Load(pStream))
        return 0;
    const float fDisplayed = in.Float();
    String sGain, sCombo;
    if (!in.Ok() || !ReadString(pStream, &sGain) || !ReadString(pStream, &sCombo))
        return 0;
    // Values the frame update and the drawing turn into positions or ints
    // are held to what a stage can reach.
    const float fSinceRemoval = in.Within(kMinElapsed, kMaxStoredTime);
    const float fRemovalX = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
    const float fRemovalY = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
    const int nCursorX = in.IntWithin(-kMaxCursorOffset, kMaxCursorOffset);
    const int nCursorY = in.IntWithin(-kMaxCursorOffset, kMaxCursorOffset);
    const int bMoved = in.Int();
    const int bPressed = in.Int();
    const int bReleased = in.Int();
    const int bHeld = in.Int();
    const float fGauge = in.Float();
    const float fDoor = in.Within(kMinElapsed, kMaxStoredTime);
    const int bEntering = in.Int();
    const int nAngels = in.Int();
    // The angel count must lie in 0..kMaxAngels and pass CountFits for AngelEgg::kRecordSize
    // records before any array is allocated.
    if (!in.Ok() || nAngels < 0 || nAngels > kMaxAngels || !in.CountFits(nAngels, AngelEgg::kRecordSize))
        return 0;
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so DrawFrame's int cast of the
    // displayed score stays in range. The negated compare also rejects NaN.
    if (!IsFinite(fGauge) || !(std::fabs(fDisplayed) < 2147483520.0f) || !IsStoredTimeValid(fClock) ||
        !IsStoredTimeValid(fSummed))
        return 0;
    if (nAngels > 0) {
        guard.pAngels = new AngelEgg[nAngels];
        for (int i = 0; i < nAngels; ++i)
            if (!guard.pAngels[i].Load(pStream))
                return 0;
    }

    // Every check passed: the stage becomes the scene's.
    guard.bKeep = true;
    m_recording.Swap(recording);
    m_progress = progress;
    m_progressAtStart = atStart;
    m_uSeed = uSeed;
    if (m_pTrophiesAtStart)
        *m_pTrophiesAtStart = trophies;
    SetRandomSeed(uCounter);
    m_fStageClock = fClock;
    m_fSummedFrameTime = fSummed;
    // The old board and angels are freed here, before the loaded ones take their place.
    DeleteStage();
    m_pBoard = guard.pBoard;
    m_fDisplayedScore = fDisplayed;
    m_sGainText = sGain;
    m_sComboText = sCombo;
    m_fTimeSinceRemoval = fSinceRemoval;
    m_vLastRemovalPoint.Set(fRemovalX, fRemovalY);
    m_ptCursor.Set(nCursorX, nCursorY);
    m_bMoved = bMoved;
    m_bPressed = bPressed;
    m_bReleased = bReleased;
    m_bHeld = bHeld;
    m_fGauge = fGauge;
    m_fDoorTimer = fDoor;
    m_bEggEntering = bEntering;
    m_nAngelCount = nAngels;
    m_pAngels = guard.pAngels;
    // The loaded angels are relinked to the new board, the scene, their sprites and the array.
    for (int i = 0; i < m_nAngelCount; ++i)
        SetUpAngel(m_pAngels[i], i);
    m_bAllUpgrades = 0;
    m_pCurrentFrame = nullptr;
    return 1;
}

void PlayScene::NameNextScene(const char* pName) {
    m_sNextName = pName;
    if (s_pStageEndHook)
        s_pStageEndHook(this);
}

// Any open quit dialog, trophy pop-up or tutorial page counts as a dialog; RefreshAngelButtons
// then disables the angel and Exit buttons.
bool PlayScene::IsDialogUp() const { return m_bQuitDialogUp || m_nTrophyPopup >= 0 || m_nTutorialPopup >= 0; }

int PlayScene::OnEvent(int nId, int nCode, intptr_t, intptr_t) {
    const bool bClick = nCode == kEventButtonClick;
    const bool bEnter = nCode == kEventMouseEnter;
    // Yes names the main menu; Exit opens the quit dialog and No closes it. A click plays cue 1
    // and a hover cue 0, and these ids end here.
    if (nId == kIdYes || nId == kIdExit || nId == kIdNo) {
        if (bClick) {
            if (nId == kIdYes)
                NameNextScene("SCENE_MAIN_MENU");
            else
                m_bQuitDialogUp = nId == kIdExit ? 1 : 0;
            PlayCue(1);
        } else if (bEnter) {
            PlayCue(0);
        }
        return 1;
    }
    // Angel j answers to kIdAwakeWindow + j and kIdSleepingWindow + j.
    for (int j = 0; j < m_nAngelCount; ++j) {
        if (nId != kIdAwakeWindow + j && nId != kIdSleepingWindow + j)
            continue;
        if (bEnter) {
            PlayCue(0);
        } else if (bClick) {
            // A click toggles the angel and restarts its time, with the button's position moved
            // into board coordinates. For example, a button at (500, 100) with origin (30, 24)
            // gives (480, 96). Waking also moves the angel there; going to sleep only sets the
            // target.
            AngelEgg& a = m_pAngels[j];
            a.SetHidden(a.IsHidden() ? 0 : 1);
            a.SetTime(0.0f);
            const Vec2& w = m_aAngelButtons[j].vPosition;
            const Vec2 p(w.x - static_cast<float>(m_ptBoardOrigin.x) + 10.0f,
                         w.y - static_cast<float>(m_ptBoardOrigin.y) + 20.0f);
            if (!a.IsHidden()) {
                PlayCue(8);
                a.SetPosition(p);
            } else {
                PlayCue(9);
            }
            a.SetTarget(p);
            // Slot j is the angel's awake window and slot j + 3 its sleeping one, so both timers
            // restart.
            for (int k : {j, j + 3})
                if (m_apAngelWidgets[k])
                    m_apAngelWidgets[k]->ResetTimer();
            RefreshAngelButtons();
        }
        return 1;
    }
    if (nCode == kEventDialogDragStart) {
        // A pressed opening pop-up closes; the quit dialog only sounds.
        m_popups.Press(nId);
        PlayCue(1);
    }
    return 1;
}

namespace {

// The buttons are refreshed every frame: a caption is assigned only when it changes.
void SetCaption(String& sCaption, const char* pText) {
    if (sCaption != pText)
        sCaption = pText;
}

}  // namespace

// Slot j holds an angel's awake button, slot j + 3 its sleeping one and slot 6 Exit. Only one of
// an angel's pair shows, and both share one caption. A slot without an angel shows its sleeping
// button, disabled and blank. The states are then pushed to each widget that exists.
int PlayScene::RefreshAngelButtons() {
    const bool bNoDialog = !IsDialogUp();
    for (int j = 0; j < kMaxAngels; ++j) {
        AngelButtonState& awake = m_aAngelButtons[j];
        AngelButtonState& sleeping = m_aAngelButtons[j + 3];
        if (j < m_nAngelCount) {
            const bool bAsleep = m_pAngels[j].IsHidden() != 0;
            awake.bVisible = bAsleep ? 0 : 1;
            sleeping.bVisible = bAsleep ? 1 : 0;
            SetCaption(awake.sCaption, bAsleep ? "Sleep" : "Busy");
            if (sleeping.sCaption != awake.sCaption)
                sleeping.sCaption = awake.sCaption;
            awake.bEnabled = sleeping.bEnabled = bNoDialog ? 1 : 0;
        } else {
            awake.bVisible = 0;
            sleeping.bVisible = 1;
            sleeping.bEnabled = 0;
            SetCaption(sleeping.sCaption, "");
        }
    }
    AngelButtonState& exitButton = m_aAngelButtons[6];
    SetCaption(exitButton.sCaption, "Exit");
    exitButton.bEnabled = bNoDialog ? 1 : 0;
    // This only ever makes Exit visible, and only with no dialog up, outside auto-play and replay.
    if (bNoDialog && !m_bAutoPlay && !m_bReplay)
        exitButton.bVisible = 1;
    for (int i = 0; i < kAngelButtonCount; ++i) {
        if (Window* w = m_apAngelWidgets[i]) {
            w->SetVisible(m_aAngelButtons[i].bVisible);
            w->SetEnabled(m_aAngelButtons[i].bEnabled);
            w->SetText(m_aAngelButtons[i].sCaption);
        }
    }
    return 1;
}

// ---- the standard gameplay scene -------------------------------------------

int StdGameplayScene::Enter() {
    // This scene loads only the background and egg collections and keeps sprite 0 of each; Leave
    // clears them and nulls both pointers.
    m_fClock = 0.0f;
    ImageCache* cache = &GetGameSystem()->m_imageCache;
    m_background.SetImageCache(cache);
    m_background.LoadFromFile("data\\BG1.kan");
    m_eggs.SetImageCache(cache);
    m_eggs.LoadFromFile("data\\Gems.kan");
    m_pBackgroundSprite = m_background.GetSprite(0);
    m_pEggSprite = m_eggs.GetSprite(0);
    return 1;
}

int StdGameplayScene::Leave() {
    m_panel.Clear();
    m_background.Clear();
    m_eggs.Clear();
    m_pBackgroundSprite = m_pEggSprite = nullptr;
    return 1;
}

int StdGameplayScene::Update(float fElapsedTime, int) {
    // Each update clears the screen to black before advancing the clock that Render animates by.
    GetGameSystem()->m_gf2d.Clear(Color(0, 0, 0));
    m_fClock += fElapsedTime;
    return 1;
}

int StdGameplayScene::Render() {
    Gf2D& g = GetGameSystem()->m_gf2d;
    if (m_pBackgroundSprite)
        m_pBackgroundSprite->DrawAnim(&g, 0, Vec2(0.0f, 0.0f), m_fClock);
    // The panel comes from the background's own tray (its sprite 0, anim 5).
    if (m_pBackgroundSprite)
        m_pBackgroundSprite->DrawAnim(&g, 5, Vec2(0.0f, 0.0f), m_fClock);
    if (!m_pEggSprite)
        return 1;
    g.PushState();
    // The grid is drawn from (30, 24) and clipped to a 483 x 435 box in those coordinates.
    g.Translate(Vec2(30.0f, 24.0f), 1);
    g.IntersectClipLeft(0);
    g.IntersectClipTop(0);
    g.IntersectClipRight(483);
    g.IntersectClipBottom(435);
    // The grid has 10 rows of 9 eggs, 48 px apart. The cell at row 2, column 3 uses sprite 5 and
    // anim 1 at clock + 0.74 + 0.63. An absent sprite skips the cell.
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 9; ++col) {
            const Sprite* egg = m_eggs.GetSprite((row + col) % 8);
            if (!egg)
                continue;
            const int anim = (row * 3 + col) % 8;
            const float t = m_fClock + 0.37f * static_cast<float>(row) + 0.21f * static_cast<float>(col);
            const Vec2 at(48.0f * static_cast<float>(col), 48.0f * static_cast<float>(row));
            egg->DrawAnim(&g, anim, at, t);
            // Cells where (row + col) % 7 == 0, such as (0, 0) and (3, 4), are drawn a second time
            // with blend mode 1.
            if ((row + col) % 7 == 0) {
                g.SetBlendMode(1);
                egg->DrawAnim(&g, anim, at, t);
                g.SetBlendMode(0);
            }
        }
    }
    g.PopState();
    return 1;
}
