/*
 * Times the three ways a scene enters and leaves. Each is advanced by the scene's Update and, once
 * its exit has run long enough, copies its pending target into Scene::m_sNextName. FadeTransition
 * steps through states timed by its sprites' animations, while the other two use a fade-out timer
 * that must pass 1.0. Their draw helpers turn the clocks into an alpha, an offset or a background
 * animation.
 */
#include "scenes/SceneTransitions.h"

#include "engine/app/Scene.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"

namespace {

// Index of the named animation (null or "": 0); -1 when it is missing.
int AnimIndex(const Sprite* sprite, const char* name) {
    if (sprite == nullptr)
        return -1;
    if (name == nullptr || *name == '\0')
        return 0;
    // The found pointer is compared with each animation to recover its index; a name that is not
    // found never matches, so the result is -1.
    const SpriteAnim* anim = sprite->FindAnim(name);
    for (int i = 0; i < sprite->GetAnimCount(); ++i)
        if (sprite->GetAnim(i) == anim && anim != nullptr)
            return i;
    return -1;
}

float Duration(const Sprite* sprite, int anim) {
    const SpriteAnim* a = sprite != nullptr ? sprite->GetAnim(anim) : nullptr;
    // A missing fade sprite lasts 0 s, so CheckEnd ends its fade on the first Advance, since the
    // clock is never below 0.
    return a != nullptr ? a->GetDuration() : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- FadeTransition

void FadeTransition::Bind(const SpriteCollection& collection, const char* inAnim, const char* outAnim) {
    m_pFadeIn = collection.Find("FADE_IN");
    m_pFadeOut = collection.Find("FADE_OUT");
    m_nInAnim = AnimIndex(m_pFadeIn, inAnim);
    m_nOutAnim = AnimIndex(m_pFadeOut, outAnim);
}

void FadeTransition::Unbind() {
    m_pFadeIn = nullptr;
    m_pFadeOut = nullptr;
}

void FadeTransition::Start() {
    m_nState = kFadingIn;
    m_fClock = 0.0f;
    // Clearing the pending name means a BeginFadeOut after Start needs SetPending first if it is
    // to name a target.
    m_sPending = String();
}

void FadeTransition::FadeOutTo(const String& target) {
    m_sPending = target;
    BeginFadeOut();
}

void FadeTransition::BeginFadeOut() {
    m_fClock = 0.0f;
    m_nState = kFadingOut;
}

float FadeTransition::GetFadeInDuration() const { return Duration(m_pFadeIn, m_nInAnim); }

float FadeTransition::GetFadeOutDuration() const { return Duration(m_pFadeOut, m_nOutAnim); }

void FadeTransition::Advance(float fElapsedTime, Scene* scene) {
    AdvanceClock(fElapsedTime);
    CheckEnd(scene);
}

void FadeTransition::AdvanceClock(float fElapsedTime) { m_fClock += fElapsedTime; }

void FadeTransition::CheckEnd(Scene* scene) {
    if (m_nState == kFadingIn) {
        // The clock restarts at 0 so that it then counts running time. For example, a 0.5 s
        // fade-in at dt 0.2 ends on the third frame, when the clock reaches 0.6.
        if (GetFadeInDuration() <= m_fClock) {
            m_nState = kRunning;
            m_fClock = 0.0f;
        }
    } else if (m_nState == kFadingOut) {
        if (GetFadeOutDuration() <= m_fClock && scene != nullptr)
            scene->m_sNextName = m_sPending;
    }
}

bool FadeTransition::DrawFade(Gf2D* gf2d) const {
    if (m_nState == kRunning)
        return false;
    // The draw time is the clock of the current state, which restarted at 0 when that state began.
    const Sprite* sprite = m_nState == kFadingIn ? m_pFadeIn : m_pFadeOut;
    if (sprite != nullptr && gf2d != nullptr)
        sprite->DrawAnim(gf2d, 0, Vec2(0.0f, 0.0f), m_fClock);
    return true;
}

// ---------------------------------------------------------------- SnapshotFade

void SnapshotFade::Start(Gf2D* gf2d) {
    m_fClock = 0.0f;
    m_fFadeOut = 0.0f;
    m_sPending = String();
    m_snapshot.Release();
    const Surface* back = gf2d != nullptr ? gf2d->GetBackBuffer() : nullptr;
    if (back != nullptr && back->HasPixels() && m_snapshot.Create(back->GetWidth(), back->GetHeight()))
        m_snapshot.Blit(back, 0, 0, back->GetWidth(), back->GetHeight(), 0, 0, 0, Color(0, 0, 0), 0, 1.0f);
}

void SnapshotFade::Release() { m_snapshot.Release(); }

void SnapshotFade::FadeOutTo(const String& target) {
    m_sPending = target;
    // A nonzero timer is what marks the scene as leaving; the tiny start value sets that mark
    // without skipping any visible fade time.
    if (m_fFadeOut == 0.0f)
        m_fFadeOut += 0.00001f;
}

void SnapshotFade::Advance(float fElapsedTime, Scene* scene) {
    m_fClock += fElapsedTime;
    if (m_fFadeOut != 0.0f) {
        m_fFadeOut += fElapsedTime;
        // The test is strictly above 1.0. With dt 0.25 the timer runs 0.25001, 0.50001, 0.75001,
        // 1.00001, so the switch comes on the fourth Advance after FadeOutTo.
        if (m_fFadeOut > 1.0f && scene != nullptr)
            scene->m_sNextName = m_sPending;
    }
}

float SnapshotFade::GetAlpha() const {
    // Leaving takes priority: once the timer runs, the entry fade is no longer drawn even if the
    // clock is still under 1.
    if (m_fFadeOut > 0.0f && m_fFadeOut < 1.0f)
        return m_fFadeOut * m_fFadeOut;
    // For example, a clock of 0.5 gives alpha 0.25; from clock 1 until leaving, the copy is not
    // drawn.
    if (m_fFadeOut == 0.0f && m_fClock < 1.0f)
        return (1.0f - m_fClock) * (1.0f - m_fClock);
    return 0.0f;
}

void SnapshotFade::DrawOver(Gf2D* gf2d) const {
    if (gf2d == nullptr || !m_snapshot.HasPixels())
        return;
    const float alpha = GetAlpha();
    if (alpha > 0.0f)
        gf2d->DrawSurface(&m_snapshot, 0, 0, 0, Color(0, 0, 0), 1, alpha);
}

// ---------------------------------------------------------------- SlideTransition

void SlideTransition::Start(int direction) {
    m_nDirection = direction < 0 ? kFromLeft : kFromRight;
    m_fClock = 0.0f;
    m_fFadeOut = 0.0f;
    m_sPending = String();
}

void SlideTransition::FadeOutTo(const String& target) {
    m_sPending = target;
    if (m_fFadeOut == 0.0f)
        m_fFadeOut += 0.00001f;
}

void SlideTransition::Advance(float fElapsedTime, Scene* scene) {
    m_fClock += fElapsedTime;
    if (m_fFadeOut != 0.0f) {
        m_fFadeOut += fElapsedTime;
        if (m_fFadeOut > 1.0f && scene != nullptr)
            scene->m_sNextName = m_sPending;
    }
}

int SlideTransition::GetBackgroundAnim(float* time) const {
    if (m_fFadeOut > 0.0f) {
        *time = m_fFadeOut;
        return 2;
    }
    *time = m_fClock;
    // At t = 1 the resting animation begins, still timed by the full clock rather than from 0.
    return m_fClock < 1.0f ? 0 : 1;
}

float SlideTransition::GetOffset() const {
    const float d = static_cast<float>(m_nDirection);
    if (m_fFadeOut == 0.0f && m_fClock < 1.0f)
        return d * 800.0f * (1.0f - m_fClock) * (1.0f - m_fClock);
    if (m_fFadeOut > 0.0f && m_fFadeOut < 1.0f)
        return -d * 800.0f * m_fFadeOut * m_fFadeOut;
    return 0.0f;
}

void SlideTransition::Begin(Gf2D* gf2d, const Sprite* background) const {
    // The outer push is popped by End after the cursor, and the inner one, which holds the
    // translation, is popped by Middle after the widgets.
    gf2d->PushState();
    gf2d->PushState();
    gf2d->Translate(Vec2(GetOffset(), 0.0f), 1);
    // The background never moves: only the widgets slide.
    gf2d->PushState();
    // Inside a third push the origin is reset, undoing the translation for the background alone;
    // popping it restores the moved origin for the widgets.
    gf2d->SetOrigin(Vec2(0.0f, 0.0f), 1);
    if (background != nullptr) {
        float t = 0.0f;
        const int anim = GetBackgroundAnim(&t);
        background->DrawAnim(gf2d, anim, Vec2(0.0f, 0.0f), t);
    }
    gf2d->PopState();
}

void SlideTransition::Middle(Gf2D* gf2d) const { gf2d->PopState(); }

void SlideTransition::End(Gf2D* gf2d) const { gf2d->PopState(); }
