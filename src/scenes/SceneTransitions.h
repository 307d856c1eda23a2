// The ways a front-end scene comes onto the screen and leaves it.
//
// FadeTransition  (main menu, options; a variant in the extra-money pages):
//   the sprites "FADE_IN" and "FADE_OUT" of the scene's collection; states 0
//   fading in, 1 running, 2 fading out; the clock is also the scene's clock.
// SnapshotFade    (hall of fame): a copy of the previous scene's last frame
//   drawn over the new one, fading away, then fading back in to leave.
// SlideTransition (upgrades, stage result, replay browser): the widgets slide
//   in from one side and out to the other over a background that stays.
//
// Each one names the next scene (Scene::m_sNextName) itself when its exit is
// over; until then the target waits as the pending scene name.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/gfx/Surface.h"

class Gf2D;
class Scene;
class Sprite;
class SpriteCollection;

class FadeTransition {
public:
    enum State { kFadingIn = 0, kRunning = 1, kFadingOut = 2 };

    // Finds "FADE_IN" and "FADE_OUT" in the collection. Their durations are
    // those of the named animations (null: animation 0); they are drawn with
    // animation 0. A missing sprite lasts 0 s and draws nothing.
    void Bind(const SpriteCollection& collection, const char* inAnim = nullptr, const char* outAnim = nullptr);
    void Unbind();

    // State 0, clock 0, no pending scene.
    void Start();
    // Pending := target, clock := 0, state := 2 (also during a fade-out:
    // it starts again).
    void FadeOutTo(const String& target);
    // Clock := 0, state := 2; the pending name is left as it is.
    void BeginFadeOut();
    void SetPending(const String& target) { m_sPending = target; }

    // One frame: the clock advances by dt in every state. Fading in, it ends
    // when the fade-in lasts no longer than the clock (state 1, clock 0);
    // fading out, once it lasts no longer than the clock the pending name is
    // written to the scene's next name, every frame until the switch.
    void Advance(float fElapsedTime, Scene* scene);
    // The two halves of Advance, for a scene that runs its widgets between
    // them: the clock alone, then the end of a fade at the clock as it is.
    void AdvanceClock(float fElapsedTime);
    void CheckEnd(Scene* scene);

    // While fading: animation 0 of the fade sprite at (0, 0) at the clock,
    // and true. Running: nothing drawn, false (the scene draws its frame).
    bool DrawFade(Gf2D* gf2d) const;

    int GetState() const { return m_nState; }
    bool IsRunning() const { return m_nState == kRunning; }
    float GetClock() const { return m_fClock; }
    const String& GetPending() const { return m_sPending; }
    float GetFadeInDuration() const;
    float GetFadeOutDuration() const;

private:
    const Sprite* m_pFadeIn = nullptr;
    const Sprite* m_pFadeOut = nullptr;
    int m_nInAnim = 0;
    int m_nOutAnim = 0;
    int m_nState = kFadingIn;
    float m_fClock = 0.0f;
    String m_sPending;
};

class SnapshotFade {
public:
    // Copies the whole back buffer (the previous scene's last frame); the
    // clock and the fade-out timer become 0, no pending scene.
    void Start(Gf2D* gf2d);
    // Drops the copy.
    void Release();

    // The exit: pending := target and the fade-out timer starts (+0.00001),
    // once; later calls only change the target.
    void FadeOutTo(const String& target);

    // Clock += dt; a started fade-out timer += dt; once it is above 1.0 the
    // pending name is written to the scene's next name.
    void Advance(float fElapsedTime, Scene* scene);

    // Over everything the scene drew: the copy with alpha (1 - t)^2 while the
    // clock t < 1, and with alpha u^2 while the fade-out timer 0 < u < 1.
    void DrawOver(Gf2D* gf2d) const;
    // The copy's alpha for this moment; 0 when it is not drawn.
    float GetAlpha() const;

    float GetClock() const { return m_fClock; }
    float GetFadeOut() const { return m_fFadeOut; }
    bool IsLeaving() const { return m_fFadeOut > 0.0f; }
    const String& GetPending() const { return m_sPending; }

private:
    Surface m_snapshot;
    float m_fClock = 0.0f;
    float m_fFadeOut = 0.0f;
    String m_sPending;
};

class SlideTransition {
public:
    // d = +1: in from the right, out to the left; -1: in from the left, out
    // to the right.
    static constexpr int kFromRight = 1;
    static constexpr int kFromLeft = -1;

    // Clock and fade-out timer 0, no pending scene; `direction` is d.
    void Start(int direction);
    // As SnapshotFade::FadeOutTo.
    void FadeOutTo(const String& target);
    // Clock += dt; a started timer += dt; above 1.0 the next name is set.
    void Advance(float fElapsedTime, Scene* scene);

    // The background animation and its time for this moment: 0 at t while
    // coming in (t < 1), 1 at t when still, 2 at u while and after leaving.
    int GetBackgroundAnim(float* time) const;
    // How far the widgets are moved: d * 800 * (1 - t)^2 coming in,
    // -d * 800 * u^2 going out (u < 1), else 0.
    float GetOffset() const;

    // The whole frame in the slide's order: the background animation at
    // (0, 0) with the origin held at (0, 0), the widgets (drawWidgets) in the
    // moved origin, then the cursor (drawCursor) unmoved. The device's
    // stacks end as they began.
    template <typename Widgets, typename Cursor>
    void Draw(Gf2D* gf2d, const Sprite* background, Widgets drawWidgets, Cursor drawCursor) const;

    float GetClock() const { return m_fClock; }
    float GetFadeOut() const { return m_fFadeOut; }
    bool IsLeaving() const { return m_fFadeOut > 0.0f; }
    const String& GetPending() const { return m_sPending; }

private:
    void Begin(Gf2D* gf2d, const Sprite* background) const;  // push, push, translate, background
    void Middle(Gf2D* gf2d) const;                           // pop after the widgets
    void End(Gf2D* gf2d) const;                              // pop after the cursor

    int m_nDirection = kFromRight;
    float m_fClock = 0.0f;
    float m_fFadeOut = 0.0f;
    String m_sPending;
};

template <typename Widgets, typename Cursor>
void SlideTransition::Draw(Gf2D* gf2d, const Sprite* background, Widgets drawWidgets, Cursor drawCursor) const {
    Begin(gf2d, background);
    drawWidgets();
    Middle(gf2d);
    drawCursor();
    End(gf2d);
}
