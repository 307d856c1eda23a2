#pragma once

#include "engine/core/String.h"
#include "engine/sprite/SpriteCollection.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"

class Dialog;
class ImageButton;
class ImageDialog;
class Sprite;

// "SCENE_MAIN_MENU": greets the player and leads to the high scores, the
// options, the profile selection, the extra-money pages, quitting, and a
// play panel that starts or continues a game in one of the three modes or
// opens the replay browser or the hall of fame. Fades in and out with its
// own sprites; its widgets stay live during both fades. The exit dialog's
// "Exit" names no scene, so the program ends after the fade-out.
class MainMenuScene : public FrontEndScene {
public:
    static constexpr const char* kSpritesPath = "data\\mainmenu.kan";
    static constexpr int kMusicTrack = 0;
    static constexpr int kPlayEntryBase = static_cast<int>(0xF0020000u);
    static constexpr int kLastPlayEntry = 5;  // entries beyond mode 4 are not built

    enum ControlId {
        kMenuDialog = 0x10000,
        kHighScores = 0x10001,
        kOptions = 0x10002,
        kChangePlayer = 0x10003,
        kExit = 0x10004,
        kExtraMoney = 0x10006,
        kPlay = 6,
        kPlayBack = 0x20002,
        kExitDialog = 0x30000,
        kExitYes = 0x30001,
        kExitNo = 0x30002,
        kContinue = 0x50001,
        kNewGame = 0x50002,
        kContinueBack = 0x50003,
        kContinueDialog = 0x50004,
        kPlayPanel = 0x50005,
        kContinueText = 0x50006,
    };

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // The pending scene for a chosen play entry: modes 0..2 the upgrades
    // (a new game first deletes that mode's "Current.Opt" and "Replay.Opt"),
    // 3 the replay browser, 4 the hall of fame; nothing for other modes.
    virtual void StartGame(int bContinue, int nMode);
    // 1 when modes 0..2 have a "Current.Opt" in the player's mode folder
    // that opens for reading; 0 for every other mode.
    virtual int HasSavedGame(int nMode);

    const FadeTransition& GetFade() const { return m_fade; }
    const Vec2& GetCursor() const { return m_vCursor; }
    int GetCursorAnim() const { return m_cursor.GetAnim(); }

private:
    // A control the scene acts on (the cursor turns and the cues play).
    bool IsHandled(int nId) const;
    void BuildMenuDialog();
    void BuildPlayPanel();
    void BuildContinueDialog();
    void BuildExitDialog();
    // Fade-out to `target`.
    void LeaveTo(const char* target) { m_fade.FadeOutTo(target); }

    FadeTransition m_fade;
    Vec2 m_vCursor;
    SceneCursor m_cursor;
    SpriteCollection m_sprites;
    const Sprite* m_pBackground = nullptr;
    const Sprite* m_pExitQuestion = nullptr;  // "DIALOG_SMALL"
    int m_nPlayEntries = 0;

    Dialog* m_pMenuDialog = nullptr;
    ImageDialog* m_pPlayPanel = nullptr;
    ImageDialog* m_pContinueDialog = nullptr;
    ImageDialog* m_pExitDialog = nullptr;
};
