// "SCENE_HALL_OF_FAME": the current player's 24 trophies on a panel. An
// earned trophy shows its medal and, clicked, opens its card (closed by a
// click on it); pointing at any trophy writes its text into the description
// box. Reads "HOF.dat" on entry and writes it back, unchanged, on leaving.
// The previous scene's last frame dissolves into the hall, and returns over
// it before the main menu follows.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/sprite/SpriteCollection.h"
#include "play/TrophyCounters.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"

class ImageDialog;
class PopupAnimation;
class SceneImageButton;

class HallOfFameScene : public FrontEndScene {
public:
    static constexpr int kMusicTrack = 4;
    static constexpr int kPointCue = 2;      // pointing at the back button or an earned trophy
    static constexpr int kCardCloseCue = 3;  // a press on a card (any dialog drag start)
    static constexpr int kCardOpenCue = 15;  // an earned trophy clicked
    static constexpr int kIdBack = 0x10000;
    // Control ids of trophy i's widgets.
    static int EarnedId(int i) { return static_cast<int>(0xF0010000u + static_cast<unsigned>(i)); }
    static int OpeningId(int i) { return static_cast<int>(0xF0020000u + static_cast<unsigned>(i)); }
    static int ClosingId(int i) { return static_cast<int>(0xF0030000u + static_cast<unsigned>(i)); }
    static int BaseId(int i) { return static_cast<int>(0xF0040000u + static_cast<unsigned>(i)); }

    HallOfFameScene();
    ~HallOfFameScene() override;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // What the tests look at.
    const SnapshotFade& GetFade() const { return m_fade; }
    String GetDescription() const;
    int IsTrophyShown(int i) const;
    int IsOpeningShown(int i) const;
    int IsClosingShown(int i) const;
    int IsPanelEnabled() const;

private:
    String HofPath() const;
    void BuildWidgets();
    SceneImageButton* AddTrophyButton(int nId, const String& normal, const String& over, const String& click,
                                      int nLayer);
    PopupAnimation* AddPopup(int nId, const String& background, int bFit);
    void SetDescription(const String& text);
    // The trophy index of an id from the family base (0xF00n0000), or -1.
    static int TrophyOf(int nId, unsigned family);

    SnapshotFade m_fade;  // the snapshot, the clock, the fade-out timer, the pending scene
    TrophyCounters* m_pCounters = nullptr;
    Point m_cursor;
    SceneCursor m_cursorSprite;
    SpriteCollection m_sprites;  // "data\hof.kan"

    ImageDialog* m_pPanel = nullptr;
    SceneImageButton* m_pDescription = nullptr;
    SceneImageButton* m_apEarned[kTrophyCount] = {};
    PopupAnimation* m_apOpening[kTrophyCount] = {};
    PopupAnimation* m_apClosing[kTrophyCount] = {};
};
