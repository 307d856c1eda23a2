// The play scene's picture: the background by stage phase, the gauge, the
// board's eggs, the score and timer, the angel eggs and the pointer.
#include "engine/app/ShareData.h"
#include "engine/core/FormatThousands.h"
#include "engine/core/MathConstants.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "platform/MessageBox.h"
#include "gwk/Dialog.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/PlayScene.h"

namespace {

// Key colour for the opaque copies of the background cache. Never magenta:
// the blitters refuse every draw keyed on magenta.
const Color kNoKey(0, 0, 0);

// A null sprite draws nothing, so callers pass GetSprite's result without their own check.
void DrawAnimOf(const Sprite* pSprite, Gf2D* g, int i, const Vec2& at, float t) {
    if (pSprite)
        pSprite->DrawAnim(g, i, at, t);
}

// A null sprite, or a name the sprite has no animation for, draws nothing.
void DrawNamed(const Sprite* pSprite, Gf2D* g, const char* pName, const Vec2& at, float t) {
    if (!pSprite)
        return;
    if (const SpriteAnim* anim = pSprite->FindAnim(pName))
        anim->Draw(g, at, t);
}

}  // namespace

// m_nCatchUpDepth is reset on every call, drawn or not. When drawing is skipped (a flag shared by
// all play scenes) or no board exists, nothing is drawn and 1 is still returned.
int PlayScene::Render() {
    m_nCatchUpDepth = 0;
    if (IsDrawingSkipped())
        return 1;
    if (!m_pBoard)
        return 1;
    DrawFrame();
    return 1;
}

// Each layer sits inside its own PushState/PopState, so one layer's translation and clip never
// reach the next. t is the current frame's time, or the stage clock when there is no frame.
void PlayScene::DrawFrame() {
    Gf2D* g = &GetGameSystem()->m_gf2d;
    const float t = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    const bool bAuto = m_bAutoPlay != 0;
    Point unslid;
    // BoardOrigin returns the slid origin and fills the unslid one. Only their x difference moves
    // the background layers that follow the board.
    const Point slid = BoardOrigin(m_pBoard->GetColumns(), m_pBoard->GetCellWidth(), m_pBoard->GetRows(),
                                   m_pBoard->GetCellHeight(), t, bAuto, &unslid);
    const Vec2 boardSlide(static_cast<float>(slid.x - unslid.x), 0.0f);
    Vec2 panel;
    GetSlideOffset(panel);
    const Sprite* bg = m_background.GetSprite(0);
    const Vec2 zero;
    m_bOverlayCaptured = 0;
    m_nBlurProgress = 0;

    // Background: animated in the intro and outro, cached while still.
    g->PushState();
    // Auto-play never enters the outro and keeps drawing the still background. With an intro of 5
    // and a play time of 300, t = 310 plays animation 2 at 5.
    const bool bIntro = t < m_fIntroTime;
    const bool bOutro = t > m_fIntroTime + m_fPlayTime && !bAuto;
    if (bIntro || bOutro) {
        DrawAnimOf(bg, g, bIntro ? 0 : 2, zero, bIntro ? t : t - (m_fIntroTime + m_fPlayTime));
        DrawAnimOf(bg, g, 5, boardSlide, t);
        DrawAnimOf(bg, g, 6, panel, t);
        if (bAuto)
            DrawNamed(bg, g, "BG_CLOSEDOOR", panel, t);
    } else if (m_bBackgroundCached) {
        g->ResetClip();
        g->SetOrigin(zero, 0);
        g->DrawSurface(&m_backgroundCache, 0, 0, 0, kNoKey, 0, 1.0f);
    } else {
        // The first still frame draws the layers, then copies the back buffer as it stands. Later
        // frames take the cached branch until ResetStageFields clears the flag.
        DrawAnimOf(bg, g, 1, zero, t);
        DrawAnimOf(bg, g, 5, zero, t);
        DrawAnimOf(bg, g, 6, panel, t);
        if (bAuto)
            DrawNamed(bg, g, "BG_CLOSEDOOR", panel, t);
        const Surface* back = g->GetBackBuffer();
        // When either surface has no pixels, the flag stays 0 and the next still frame draws the
        // layers again.
        if (m_backgroundCache.HasPixels() && back->HasPixels()) {
            m_backgroundCache.Blit(back, 0, 0, back->GetWidth(), back->GetHeight(), 0, 0, 0, kNoKey, 0, 1.0f);
            m_bBackgroundCached = 1;
        }
    }
    g->PopState();

    g->PushState();
    DrawNamed(bg, g, "BG_BAR3_ANIMATE", panel, t);
    // The house's back plays on stage time while an egg enters; otherwise m_fDoorTimer holds its
    // frame.
    DrawNamed(bg, g, m_bEggEntering ? "BG_HOUSE_1_IN" : "BG_HOUSE_1_NOTIN", panel,
              m_bEggEntering ? t : m_fDoorTimer);
    g->PopState();

    if (GetShare()->m_nGameMode == kGameModeClassic) {
        // The gauge animation's time is 1 minus the gauge, clamped to [0, 1]: a gauge of 0.25
        // draws at 0.75, and one of 1.3 draws at 0.
        float level = 1.0f - m_fGauge;
        if (level < 0.0f)
            level = 0.0f;
        if (level > 1.0f)
            level = 1.0f;
        g->PushState();
        DrawNamed(bg, g, "BG_GAGE", boardSlide, level);
        g->PopState();
    }

    // The eggs.
    const int cw = m_pBoard->GetCellWidth();
    const int w = m_pBoard->GetColumns() * cw;
    g->PushState();
    g->Translate(Vec2(static_cast<float>(slid.x), static_cast<float>(slid.y)), 1);
    g->SetClipLeft(0);
    // The clip runs from the board's left edge to 3 px past its width, in the translated board
    // coordinates.
    g->SetClipRight(w + 3);
    int hc = 0, hr = 0;
    const int nHighlight = m_pBoard->GetHighlight(hc, hr);
    for (int col = 0; col < m_pBoard->GetColumns(); ++col) {
        for (int row = 0; row < m_pBoard->GetRows(); ++row) {
            const BoardCell* cell = m_pBoard->CellAt(col, row);
            if (!cell || cell->bRemove)
                continue;
            const int colour = cell->nColour;
            // The colour bound guards the m_anEggLevel index; an upgraded colour uses the sprite 4
            // places further on.
            const int upgraded = colour >= 0 && colour < kEggColourCount && m_pBoard->m_anEggLevel[colour] > 0;
            const Sprite* egg = m_eggs.GetSprite(colour + (upgraded ? 4 : 0));
            int anim = 1;
            float at = 0.0f;
            // Still, highlighted eggs use anim 6 when 2 or more are highlighted, otherwise anim 0,
            // with time staggered 0.4 per step of col + row.
            if (cell->fSpeed == 0.0f && m_pBoard->HighlightMarkAt(col, row)) {
                anim = nHighlight >= 2 ? 6 : 0;
                at = 0.4f * static_cast<float>(col + row) + m_fStageClock + 160.0f;
            } else {
                // Other eggs spread their time by row and column. When its integer part k is a
                // multiple of 29 the anim becomes k % 6, else 1: k = 58 gives anim 4.
                at = 35.25f * static_cast<float>(row) + 22.35f * static_cast<float>(col) + m_fStageClock + 160.0f;
                const int k = static_cast<int>(at);
                if (k % 29 == 0)
                    anim = k % 6;
            }
            DrawAnimOf(egg, g, anim, cell->vPos, at);
            // Tablet kinds draw tablet sprite 0 at anim eKind - 1; special eggs draw sprite colour
            // % 4 at anim 3, both on the stage clock.
            if (cell->eKind >= kEggSmallTablet && cell->eKind <= kEggLargeTablet)
                DrawAnimOf(m_tablets.GetSprite(0), g, cell->eKind - 1, cell->vPos, m_fStageClock);
            else if (cell->eKind == kEggSpecial)
                DrawAnimOf(m_tablets.GetSprite(colour % 4), g, 3, cell->vPos, m_fStageClock);
        }
    }
    g->PopState();

    // Score and timer.
    g->PushState();
    g->Translate(panel + Vec2(0.0f, -5.0f), 0);
    // The score is truncated and right-aligned to end at x = 620, with its shadow drawn 1 px right
    // and down first.
    const String sScore = FormatThousands(static_cast<int>(m_fDisplayedScore));
    int sw = 0, sh = 0;
    m_fontScore.MeasureText(sScore, &sw, &sh);
    m_fontScoreShadow.DrawText(g, 620 - sw + 1, 41, sScore, kColorWhite, 0, 1.0f);
    m_fontScore.DrawText(g, 620 - sw, 40, sScore, kColorWhite, 0, 1.0f);
    if (!bAuto) {
        // The count is 305 - t truncated and clamped to 0..300: t = 10.7 shows 294. Under 2.5 s it
        // reads Ready, under 5 s Go, and after 305 s a dash.
        int n = static_cast<int>(305.0f - t);
        if (n < 0)
            n = 0;
        if (n > 300)
            n = 300;
        String sTimer = String::FromInt(n, 10);
        if (t < 2.5f)
            sTimer = "Ready";
        else if (t < 5.0f)
            sTimer = "Go";
        else if (t > 305.0f)
            sTimer = "-";
        const int tw = m_fontTimerShadow.GetTextWidth(sTimer);
        m_fontTimerShadow.DrawText(g, 570 - tw / 2 + 1, 111, sTimer, kColorWhite, 0, 1.0f);
        m_fontTimer.DrawText(g, 570 - tw / 2, 110, sTimer, kColorWhite, 0, 1.0f);
        DrawNamed(bg, g, "BG_TIMEDOOR", zero, t);
        DrawNamed(bg, g, "BG_TIMEDOORCLOSE", zero, t);
    }
    g->PopState();

    // The widgets (the angel windows, Exit, open pop-ups), then the house's
    // front. The quit dialog is drawn over the whole frame.
    g->PushState();
    g->Translate(panel, 0);
    // The quit dialog is hidden for the widget pass, which runs under the panel's translation,
    // then restored; it is drawn later at the origin only while m_bQuitDialogUp.
    const int bDialogShown = m_pQuitDialog ? m_pQuitDialog->IsVisible() : 0;
    if (m_pQuitDialog)
        m_pQuitDialog->SetVisible(0);
    Draw(g);
    if (m_pQuitDialog)
        m_pQuitDialog->SetVisible(bDialogShown);
    DrawNamed(bg, g, m_bEggEntering ? "BG_HOUSE_2_IN" : "BG_HOUSE_2_NOTIN", zero, m_bEggEntering ? t : m_fDoorTimer);
    g->PopState();

    // Angel eggs, in the board's coordinates.
    g->PushState();
    g->ResetClip();
    // The clip is reset, so angel eggs can draw outside the board's clip.
    g->Translate(Vec2(static_cast<float>(slid.x), static_cast<float>(slid.y)), 0);
    for (int i = 0; i < m_nAngelCount; ++i)
        m_pAngels[i].Render(g);
    g->PopState();

    // Stage texts and the pointer.
    if (!bAuto) {
        // Text 0 runs for the first 5 s, text 2 from 295 s and text 1 from 305 s, each timed from
        // its start. Text 3 shows while the gauge is under 0.1.
        const Sprite* texts = m_texts.GetSprite(0);
        if (t < 5.0f)
            DrawAnimOf(texts, g, 0, zero, t);
        if (t > 295.0f)
            DrawAnimOf(texts, g, 2, zero, t - 295.0f);
        if (t > 305.0f)
            DrawAnimOf(texts, g, 1, zero, t - 305.0f);
        if (m_fGauge < 0.1f)
            DrawAnimOf(texts, g, 3, zero, t);
    }
    if (m_bQuitDialogUp && m_pQuitDialog) {
        g->PushState();
        g->SetOrigin(zero, 0);
        m_pQuitDialog->Draw(g);
        g->PopState();
    }
    if (!m_pCurrentFrame) {
        platform::ShowMessageBox(nullptr, "error", "Error", platform::MessageBoxIcon::Error);
        return;
    }
    // The pointer is drawn last, so it sits above everything at the frame's mouse position;
    // auto-play draws none.
    if (!bAuto)
        DrawAnimOf(m_cursorSprites.GetSprite(0), g, 0,
                   Vec2(static_cast<float>(m_pCurrentFrame->GetMouseX()),
                        static_cast<float>(m_pCurrentFrame->GetMouseY())),
                   t);
}
