// "SCENE_UPGRADEOPTION": between stages, the player's progress in the current
// mode (stage, score, money) and the upgrades for sale; from here the next
// stage starts, the angel eggs play one alone, or the last stage is shown
// again. It is also the gate to play: a new game gets its first progress
// record here, a new ShortGame goes straight on, and a stage left unfinished
// is resumed at once. The panel slides in from the left and out to the right
// and is inactive while it moves.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/sprite/SpriteCollection.h"
#include "play/GameProgress.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"
#include "scenes/UpgradeShop.h"

class ImageDialog;
class Label;
class SceneImageButton;
class Sprite;

class UpgradeScene : public FrontEndScene {
public:
    static constexpr int kMusicTrack = 2;
    // Control ids.
    enum : int {
        kIdExit = 0x10000,
        kIdBoard = 0x10001,
        kIdPlay = 0x10002,
        kIdAngelEgg = 0x10003,
        kIdAutoPlay = 0x10004,
        kIdComboShot = 0x10005,
        kIdLastStage = 0x10006,
        kIdEggColour0 = 0x10030,
        kIdMoneyValue = 0x20000,
        kIdScoreValue = 0x20001,
        kIdTipLine = 0x30001,
    };

    // The tip line's box in the panel: every tip is written centred in it,
    // and the content checks hold its words and colours against it.
    static constexpr int kTipLineX = 334, kTipLineY = 25, kTipLineW = 280, kTipLineH = 30;

    UpgradeScene();
    ~UpgradeScene() override;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // Captions and enabled states from the progress record; the whole panel
    // is live only once it has slid in and until an exit starts. 1.
    int RefreshCaptions();
    int BoardUpgradePrice() const { return upgrade_shop::BoardUpgradePrice(m_progress.GetBoardSize()); }
    int AngelEggPrice() const { return upgrade_shop::AngelEggPrice(m_progress.GetAngelRuzo()); }
    int EggUpgradePrice(int nColour) const {
        return upgrade_shop::EggUpgradePrice(nColour, m_progress.GetEggLevel(nColour));
    }

    const GameProgress& GetProgress() const { return m_progress; }
    int IsGoingStraightToPlay() const { return m_bGoStraightToPlay; }
    const SlideTransition& GetSlide() const { return m_slide; }
    const Point& GetCursor() const { return m_cursor; }

private:
    void LoadOrStartProgress(int nMode);
    void BuildWidgets();
    SceneImageButton* AddTextLine(int nId, int x, int y, int w, int h, const String& caption, int alignment);
    SceneImageButton* AddPanelButton(int nId, const char* spriteBase, int nLayer, const char* caption);
    void LeaveFor(const char* target);

    GameProgress m_progress;
    int m_bGoStraightToPlay = 0;
    String m_sProgressPath;  // "Current.Opt" of the mode folder
    SlideTransition m_slide;  // the clock t, the leave timer u and the pending scene
    Point m_cursor;
    SpriteCollection m_backgrounds;  // "data\BG1.kan"
    const Sprite* m_pBackground = nullptr;
    SceneCursor m_cursorSprite;
    SpriteCollection m_sprites;  // "data\UpgradeOption.kan"

    ImageDialog* m_pPanel = nullptr;
    Label* m_pTipLine = nullptr;
    SceneImageButton* m_pMoneyValue = nullptr;
    SceneImageButton* m_pScoreValue = nullptr;
    SceneImageButton* m_pAutoPlay = nullptr;
    SceneImageButton* m_pBoard = nullptr;
    SceneImageButton* m_pAngelEgg = nullptr;
    SceneImageButton* m_pComboShot = nullptr;
    SceneImageButton* m_apEggColour[kEggColourCount] = {};
};
