// "SCENE_EXTRAMONEY": eight picture pages on how the game pays out, paged
// forward and back, with buttons that open the web links of the link file
// (shown only for the links it holds) and one that returns to the main menu. Fades in and out with its own full-screen sprites, draws its
// own cursor (which lights up over a button), taking the kept cursor position
// on entering and handing it on when left.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/sprite/SpriteCollection.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"

class ImageDialog;
class ValueTable;

class ExtraMoneyScene : public FrontEndScene {
public:
    static constexpr int kPageCount = 8;
    static constexpr int kMusicTrack = 0;
    // What a page button does.
    enum Action { kLinkNeed = 0, kLinkWebsite = 1, kLinkSignUp = 2, kClose, kNextPage, kPreviousPage };

    ExtraMoneyScene();
    ~ExtraMoneyScene() override;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // The link file's value for kind 0, 1 or 2 handed to the desktop's
    // browser; read afresh at every call. A missing link file is logged.
    static void OpenLink(int nKind);
    static constexpr const char* kLinkFile = "Data\\QXLink.qx";
    // Whether the table's link of that kind would be opened: set, found and
    // an acceptable web link.
    static bool IsLinkUsable(const ValueTable& links, int nKind);

    // Control ids: page n (1..8) is n * 0x10000 + 1, its k-th button (from 0)
    // n * 0x10000 + 2 + k.
    static int PageId(int nPage) { return nPage * 0x10000 + 1; }
    static int ButtonId(int nPage, int nButton) { return nPage * 0x10000 + 2 + nButton; }
    // The action of a control id; -1 for anything that is not a page button.
    static int ActionOf(int nId);

    // 0 fading in, 1 running, 2 fading out (FadeTransition's states).
    int GetState() const { return m_fade.GetState(); }
    const FadeTransition& GetFade() const { return m_fade; }
    int GetCursorAnim() const { return m_cursorSprite.GetAnim(); }
    const Vec2& GetCursor() const { return m_vCursor; }
    // The shown page (1..8), 0 when none is.
    int GetShownPage() const;

private:
    void BuildPage(int nPage, const ValueTable& links);
    void ShowPage(int nPage);
    void RenderPage();

    SceneCursor m_cursorSprite;
    SpriteCollection m_sprites;
    // Its clock is the scene's timer: the time of the fade sprites and of
    // the cursor.
    FadeTransition m_fade;
    Vec2 m_vCursor;
    ImageDialog* m_apPages[kPageCount] = {};
};
