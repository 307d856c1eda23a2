// "SCENE_EXTRAMONEY": eight picture pages about the club, paged forward and
// back, with buttons that open the club's web links and one that returns to
// the main menu. Fades in and out with its own full-screen sprites, draws its
// own cursor (which lights up over a button) and keeps its cursor to itself.
#pragma once

#include "engine/app/Scene.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/sprite/SpriteCollection.h"
#include "gwk/Window.h"

class ImageDialog;
class Sprite;

class ExtraMoneyScene : public Scene, public WindowContainer {
public:
    static constexpr int kPageCount = 8;
    enum State { kFadingIn = 0, kFadingOut = 1, kShowing = 2 };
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

    // Control ids: page n (1..8) is n * 0x10000 + 1, its k-th button (from 0)
    // n * 0x10000 + 2 + k.
    static int PageId(int nPage) { return nPage * 0x10000 + 1; }
    static int ButtonId(int nPage, int nButton) { return nPage * 0x10000 + 2 + nButton; }
    // The action of a control id; -1 for anything that is not a page button.
    static int ActionOf(int nId);

    int GetState() const { return m_nState; }
    int GetCursorAnim() const { return m_nCursorAnim; }
    const Vec2& GetCursor() const { return m_vCursor; }
    // The shown page (1..8), 0 when none is.
    int GetShownPage() const;

private:
    void BuildPage(int nPage);
    void ShowPage(int nPage);
    int UpdateFadeIn();
    int UpdateFadeOut();
    void RenderFadeIn();
    void RenderFadeOut();
    void RenderNormal();
    void RenderPage();
    int DrawCursor();
    float AnimDuration(const char* sprite, const char* anim) const;
    void PlayCue(int nCue) const;

    Sprite* m_pCursor = nullptr;
    SpriteCollection m_sprites;
    int m_nCursorAnim = 0;
    float m_fStateTimer = 0.0f;
    String m_sPendingScene;
    Vec2 m_vCursor;
    ImageDialog* m_apPages[kPageCount] = {};
    int m_nState = kFadingIn;
};
