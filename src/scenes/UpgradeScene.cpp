#include "scenes/UpgradeScene.h"

#include "engine/app/ShareData.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/Log.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kScenePlay = "SCENE_PLAY_VELMORA";
constexpr const char* kSceneAutoPlay = "SCENE_PLAY_VELMORA_SCREENSAVER";
constexpr const char* kSceneReplay = "SCENE_PLAY_VELMORA_REPLAY";
constexpr const char* kSceneMainMenu = "SCENE_MAIN_MENU";
// Ends the program (no scene bears it).
constexpr const char* kSceneQuit = "Exit";
constexpr int kStageFileBuffer = 1048576;

void SetOffer(SceneImageButton* button, const UpgradeOffer& offer) {
    if (!button) return;
    button->SetText(offer.sCaption);
    button->SetEnabled(offer.bEnabled);
}

}  // namespace

UpgradeScene::UpgradeScene() = default;

UpgradeScene::~UpgradeScene() = default;

int UpgradeScene::Enter() {
    m_slide.Start(SlideTransition::kFromLeft);
    m_bGoStraightToPlay = 0;
    const Vec2 kept = GetKeptCursor();
    m_cursor = Point(static_cast<int>(kept.x), static_cast<int>(kept.y));
    LoadCollection(&m_backgrounds, "data\\BG1.kan");
    m_pBackground = m_backgrounds.GetSprite(1);
    m_cursorSprite.Load(SceneCursor::kMouseCursor, GetImageCache());
    LoadCollection(&m_sprites, "data\\UpgradeOption.kan");

    const GameShareData* share = GetShareData();
    LoadOrStartProgress(share ? share->m_nGameMode : kGameModeClassic);

    // Built even when the scene goes on at once; Leave releases them.
    BuildWidgets();
    RefreshCaptions();
    PlayMusic(kMusicTrack);
    return 1;
}

void UpgradeScene::LoadOrStartProgress(int nMode) {
    const GameShareData* share = GetShareData();
    m_sProgressPath = GetModeFolder(nMode, share ? share->GetProfileFolder() : String()) + "Current.Opt";

    if (!m_progress.LoadFromFile(m_sProgressPath)) {
        // A new game: its first progress record.
        m_progress.Reset();
        m_progress.SetMode(nMode);
        m_progress.SetMoney(0);
        m_progress.SetAngelRuzo(0);
        m_progress.SetStage(0);
        const bool shortGame = nMode == kGameModeShortGame;
        m_progress.SetBoardSize(shortGame ? kMaxBoardSize : 0);
        for (int i = 0; i < kEggColourCount; ++i) m_progress.SetEggLevel(i, shortGame ? 1 : 0);
        m_progress.SaveToFile(m_sProgressPath);
        if (shortGame) m_sNextName = kScenePlay;
        if (!m_progress.LoadFromFile(m_sProgressPath)) {
            WriteLog("Can't read " + m_sProgressPath + " back at UpgradeScene::Enter exit");
            m_sNextName = kSceneQuit;
        }
        return;
    }

    // Between stages the file holds the progress record alone; anything
    // longer is a whole stage left before its end, resumed at once and never
    // overwritten here.
    CompressedFileReader reader;
    if (reader.Open(m_sProgressPath, kStageFileBuffer) && reader.GetSize() != GameProgress::kRecordSize) {
        m_bGoStraightToPlay = 1;
        m_sNextName = kScenePlay;
    }
    reader.Close();
}

SceneImageButton* UpgradeScene::AddTextLine(int nId, int x, int y, int w, int h, const String& caption,
                                            int alignment) {
    SceneImageButton* line = new SceneImageButton;
    line->m_nId = nId;
    line->SetPosition(Vec2(static_cast<float>(x), static_cast<float>(y)));
    line->SetSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
    line->SetText(caption);
    line->SetAlignment(alignment);
    line->SetEnabled(0);
    m_pPanel->AddChild(line);
    return line;
}

SceneImageButton* UpgradeScene::AddPanelButton(int nId, const char* spriteBase, int nLayer, const char* caption) {
    const String base = spriteBase;
    SceneImageButton* button = new SceneImageButton;
    button->m_nId = nId;
    button->SetNormalSprite(m_sprites.Find(base + "_NORMAL"));
    button->SetHighlightSprite(m_sprites.Find(base + "_OVER"));
    button->SetPressedSprite(m_sprites.Find(base + "_CLICK"));
    button->SetPositionFromFrame(FindLayoutLayer(m_sprites, "POSITION", "POSITION", nLayer));
    button->FitToImage();
    button->SetText(caption);
    m_pPanel->AddChild(button);
    return button;
}

void UpgradeScene::BuildWidgets() {
    m_pPanel = AddImageDialog(this, 0, m_sprites, "DLG", FindLastLayer(m_sprites, "DLG", "DLG"));
    m_pPanel->SetEnabled(1);
    m_pPanel->SetVisible(1);
    m_pPanel->SetDraggable(0);

    m_pTipLine = new Label;
    m_pTipLine->m_nId = kIdTipLine;
    m_pTipLine->SetPosition(Vec2(static_cast<float>(kTipLineX), static_cast<float>(kTipLineY)));
    m_pTipLine->SetSize(Vec2(static_cast<float>(kTipLineW), static_cast<float>(kTipLineH)));
    m_pTipLine->SetText("Welcome to Plomver Egg");
    m_pTipLine->SetTextColours(1, 2, 0);
    m_pTipLine->SetAlignment(AlignCentre);
    m_pPanel->AddChild(m_pTipLine);

    AddTextLine(0, 53, 55, 230, 25, "Stage " + String::FromInt(m_progress.GetStage() + 1, 10) + "   ", AlignCentre);
    AddTextLine(0, 70, 95, 180, 25, "Score", AlignLeft | AlignTop | AlignBottom);
    m_pScoreValue = AddTextLine(kIdScoreValue, 135, 95, 120, 25, "", AlignCentre);
    AddTextLine(0, 70, 125, 180, 25, "Money", AlignLeft | AlignTop | AlignBottom);
    m_pMoneyValue = AddTextLine(kIdMoneyValue, 135, 125, 120, 25, "", AlignCentre);

    AddPanelButton(kIdExit, "BTN_EXIT", 10, "Exit");
    AddPanelButton(kIdPlay, "BTN_PLAY", 7, "Play Game Now");
    m_pAutoPlay = AddPanelButton(kIdAutoPlay, "BTN_PLAY", 9, "Angelegg Work For Me");
    SceneImageButton* lastStage = AddPanelButton(kIdLastStage, "BTN_PLAY", 8, "Show Me Lastgame");
    // The replay the play scene would show: "Replay.Opt" of the current
    // mode's folder, whatever mode the loaded record names.
    const GameShareData* share = GetShareData();
    const int mode = share ? share->m_nGameMode : kGameModeClassic;
    const String replayPath = GetModeFolder(mode, share ? share->GetProfileFolder() : String()) + "Replay.Opt";
    GameProgress scratch;
    lastStage->SetEnabled(scratch.LoadFromFile(replayPath));

    m_pBoard = AddPanelButton(kIdBoard, "BTN_UPGRADE", 0, "");
    m_pAngelEgg = AddPanelButton(kIdAngelEgg, "BTN_UPGRADE", 1, "");
    m_pComboShot = AddPanelButton(kIdComboShot, "BTN_UPGRADE", 2, "Enable Combo Shot");
    for (int i = 0; i < kEggColourCount; ++i)
        m_apEggColour[i] = AddPanelButton(kIdEggColour0 + i, "BTN_UPGRADE", 3 + i, "UpGrade Gems");
}

int UpgradeScene::RefreshCaptions() {
    const UpgradeCaptions c = upgrade_shop::Captions(m_progress);
    SetOffer(m_pBoard, c.board);
    SetOffer(m_pAngelEgg, c.angelEgg);
    SetOffer(m_pComboShot, c.comboShot);
    if (m_pMoneyValue) m_pMoneyValue->SetText(c.sMoney);
    if (m_pScoreValue) m_pScoreValue->SetText(c.sScore);
    if (m_pAutoPlay) m_pAutoPlay->SetEnabled(c.bAutoPlayEnabled);
    for (int i = 0; i < kEggColourCount; ++i) SetOffer(m_apEggColour[i], c.eggColour[i]);
    SetEnabled(m_slide.GetClock() >= 1.0f && m_slide.GetFadeOut() == 0.0f);
    return 1;
}

int UpgradeScene::Leave() {
    StopMusic();
    m_backgrounds.Clear();
    m_pBackground = nullptr;
    m_cursorSprite.Release();
    m_sprites.Clear();
    DeleteChildren();
    m_pPanel = nullptr;
    m_pTipLine = nullptr;
    m_pMoneyValue = m_pScoreValue = m_pAutoPlay = m_pBoard = m_pAngelEgg = m_pComboShot = nullptr;
    for (SceneImageButton*& b : m_apEggColour) b = nullptr;
    SetKeptCursor(Vec2(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y)));
    // Every purchase is kept, whichever button left the scene; a stage in
    // progress stays in the file for the play scene.
    if (!m_bGoStraightToPlay) m_progress.SaveToFile(m_sProgressPath);
    return 1;
}

int UpgradeScene::Update(float fElapsedTime, int) {
    m_slide.Advance(fElapsedTime, this);
    RefreshCaptions();
    ProcessWidgets(fElapsedTime);
    TakePointer(&m_cursor, kTakeMoveDownUp);
    return 1;
}

int UpgradeScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (!gf2d) return 1;
    const Vec2 cursor(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y));
    m_slide.Draw(
        gf2d, m_pBackground, [this]() { DrawWidgets(); },
        [this, gf2d, cursor]() { m_cursorSprite.Draw(gf2d, cursor, m_slide.GetClock()); });
    return 1;
}

void UpgradeScene::LeaveFor(const char* target) {
    m_slide.FadeOutTo(target);
}

int UpgradeScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const bool eggColour = nId >= kIdEggColour0 && nId < kIdEggColour0 + kEggColourCount;
    const char* tip = nullptr;
    String eggTip;
    switch (nId) {
        case kIdExit: tip = "Back to Main Menu"; break;
        case kIdBoard: tip = "Increase table size"; break;
        case kIdPlay: tip = "Play Game"; break;
        case kIdAngelEgg: tip = "Help you to collect egg"; break;
        case kIdAutoPlay: tip = "Angelegg Auto Play"; break;
        case kIdComboShot: tip = "Use combo get more score"; break;
        case kIdLastStage: tip = "Show your replay last game"; break;
        default:
            if (eggColour) {
                eggTip = "Increase Plomver Egg Level " + String::FromInt(nId - kIdEggColour0 + 1, 10);
                tip = eggTip.GetData();
            }
            break;
    }
    if (tip && nCode == MouseEnter) {
        if (m_pTipLine) m_pTipLine->SetText(tip);
        PlayHoverSound();
    } else if (tip && nCode == ButtonClick) {
        switch (nId) {
            case kIdExit: LeaveFor(kSceneMainMenu); break;
            case kIdPlay: LeaveFor(kScenePlay); break;
            case kIdAutoPlay: LeaveFor(kSceneAutoPlay); break;
            case kIdLastStage: LeaveFor(kSceneReplay); break;
            case kIdBoard: upgrade_shop::BuyBoard(m_progress); break;
            case kIdAngelEgg: upgrade_shop::BuyAngelEgg(m_progress); break;
            case kIdComboShot: upgrade_shop::BuyComboShot(m_progress); break;
            default: upgrade_shop::BuyEggUpgrade(m_progress, nId - kIdEggColour0); break;
        }
        if (nId != kIdExit && nId != kIdPlay && nId != kIdAutoPlay && nId != kIdLastStage) RefreshCaptions();
        // A buy button plays the click whether or not the purchase happens.
        PlayClickSound();
    }
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}
