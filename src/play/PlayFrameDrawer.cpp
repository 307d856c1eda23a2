/*
 * Draws one frame of the play screen through a PlayCanvas, from the scene's view and the state it
 * carries between frames. DrawPlayFrame picks between a full frame and the overlay alone, and a
 * FrameDrawer runs the sections in a fixed back-to-front order. Placement must run first, because
 * it sets the board and panel offsets that the later sections read. Two things persist across
 * calls through the state's flags: the still background, cached once and then copied, and the
 * dialog snapshot, captured once and then blurred step by step.
 */
#include "play/PlayFrameDrawer.h"

#include "engine/core/Log.h"
#include "engine/core/MathConstants.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/TextWatch.h"
#include "play/Board.h"
#include "play/PlayBlur.h"
#include "play/PlayDrawHelpers.h"
#include "play/StageRules.h"

// A null sprite draws nothing, and so do the section helpers that pass SpriteOf a missing
// collection.
void PlayCanvas::DrawAnim(const Sprite* pSprite, int nAnim, const Vec2& vAt, float fTime) {
    if (pSprite) pSprite->DrawAnim(m_pGf2d, nAnim, vAt, fTime);
}

void PlayCanvas::DrawBackgroundAnim(const SpriteAnim* pAnim, BackgroundAnim, const Vec2& vAt, float fTime) {
    if (pAnim) pAnim->Draw(m_pGf2d, vAt, fTime);
}

// The names sit in the order of BackgroundAnim, so an enum value indexes its own name.
const char* BackgroundAnimName(BackgroundAnim eWhich) {
    static const char* const kNames[] = {"BG_CLOSEDOOR",    "BG_BAR3_ANIMATE", "BG_HOUSE_1_IN",
                                         "BG_HOUSE_1_NOTIN", "BG_GAGE",         "BG_TIMEDOOR",
                                         "BG_TIMEDOORCLOSE", "BG_HOUSE_2_IN",   "BG_HOUSE_2_NOTIN"};
    // This keeps the table and the enum the same length, so adding an anim without a name fails to
    // compile.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(BackgroundAnim::kCount), "a name each");
    return kNames[static_cast<int>(eWhich)];
}

// Looks each name up in sprite 0 of the background collection and "BOOM" in the egg collection. A
// missing collection, sprite or name leaves a null entry, which Named and Booms then skip.
void PlayNamedArt::Find(const SpriteCollection* pBackground, const SpriteCollection* pEggs) {
    const Sprite* bg = pBackground ? pBackground->GetSprite(0) : nullptr;
    for (int i = 0; i < static_cast<int>(BackgroundAnim::kCount); ++i)
        apBackground[i] = bg ? bg->FindAnim(BackgroundAnimName(static_cast<BackgroundAnim>(i))) : nullptr;
    pBoom = pEggs ? pEggs->Find("BOOM") : nullptr;
}

// Every play text is drawn in white; the font's own picture gives the colour.
void PlayCanvas::DrawText(BitmapFont* pFont, int x, int y, const String& sText, int bAlpha, float fAlpha) {
    if (pFont) pFont->DrawText(m_pGf2d, x, y, sText, kColorWhite, bAlpha, fAlpha);
}

void PlayCanvas::DrawSurface(const Surface* pSurface) {
    // An opaque copy: no key (a magenta key colour would draw nothing at all).
    m_pGf2d->DrawSurface(pSurface, 0, 0, 0, Color(0, 0, 0), 0, 1.0f);
}

// This is true only when a surface was given and CopySurfacePixels reported 1; callers set their
// cached flags on this result alone.
bool PlayCanvas::CopyScreen(Surface* pTo) {
    return pTo != nullptr && CopySurfacePixels(*m_pGf2d->GetBackBuffer(), pTo) == 1;
}

namespace {

// Lets a missing collection act like a missing sprite, so every draw below needs a single null
// check in the canvas.
const Sprite* SpriteOf(const SpriteCollection* pCollection, int i) {
    return pCollection ? pCollection->GetSprite(i) : nullptr;
}

// This stands in as an empty gain text when the view holds none, so the measurement and drawing
// below still run.
const String kNoText;

// A missing font measures 0 by 0, so positions fall back to the unmeasured anchor.
int TextWidth(const BitmapFont* pFont, const String& s) { return pFont ? pFont->GetTextWidth(s) : 0; }
int TextHeight(const BitmapFont* pFont, const String& s) { return pFont ? pFont->GetTextHeight(s) : 0; }

// A pushed device state that is popped however the block is left.
class PushedState {
public:
    explicit PushedState(Gf2D* g) : m_g(g) { m_g->PushState(); }
    ~PushedState() { m_g->PopState(); }
    PushedState(const PushedState&) = delete;
    PushedState& operator=(const PushedState&) = delete;

private:
    Gf2D* m_g;
};

// Holds the references for one call of DrawPlayFrame. Full draws every section; Overlay draws only
// the dialog layer.
class FrameDrawer {
public:
    FrameDrawer(PlayCanvas& canvas, const PlayFrameView& view, const PlayFrameState& state)
        : c(canvas), v(view), s(state), g(canvas.Device()) {}

    void Full();
    void Overlay();

private:
    void Placement();
    void Background();
    void PanelAndFirstHouse();
    void Gauge();
    void Eggs();
    void ScoreAndTimer();
    void ScoreAndTimer(PlayPanelTexts& texts);
    Rect PlaqueBox(const PanelBoxEdges& e) const;
    void Widgets();
    void FlyingEggs();
    void SecondHouse();
    void Booms();
    void Angels();
    void GroupLabel();
    void ClickTexts();
    void StageTexts();
    void Pointer();
    void ShadowedText(int x, int y, const String& text, int bAlpha, float fAlpha);
    const Sprite* EggSprite(int nColour) const;
    void Named(BackgroundAnim eWhich, const Vec2& vAt, float fTime);
    void ToBoard(bool bResetClip);

    PlayCanvas& c;
    const PlayFrameView& v;
    const PlayFrameState& s;
    Gf2D* g;
    const Sprite* bg = nullptr;
    // slid is the board's top-left with the current slide and unslid is the same point without it,
    // both from BoardOrigin.
    Point slid, unslid;
    // boardSlide keeps only the horizontal part of the slide; panel is the side panel's offset.
    Vec2 boardSlide, panel;
    // The board's width in pixels, columns times cell width; it stays 0 with no board.
    int W = 0;
};

// Must run before any other section. Without a board, slid and unslid keep their defaults, so
// boardSlide and W stay as they were set.
void FrameDrawer::Placement() {
    bg = SpriteOf(v.art.pBackground, 0);
    panel = v.vPanelSlide;
    if (v.pBoard) {
        slid = BoardOrigin(v.pBoard->GetColumns(), v.pBoard->GetCellWidth(), v.pBoard->GetRows(),
                           v.pBoard->GetCellHeight(), v.fTime, v.bAutoPlay, &unslid);
        W = v.pBoard->GetColumns() * v.pBoard->GetCellWidth();
    }
    boardSlide = Vec2(static_cast<float>(slid.x - unslid.x), 0.0f);
}

// Sections that only draw leave origin and clip as they found them and push
// no state; those that move or cut the drawing push it.
void FrameDrawer::Background() {
    const Vec2 zero;
    // Before 5 s and after 305 s the picture moves, so it is drawn in full and never cached.
    const BackgroundPhase phase = GetBackgroundPhase(v.fTime, v.bAutoPlay);
    if (phase != BackgroundPhase::kStill) {
        if (phase == BackgroundPhase::kIntro) c.DrawAnim(bg, 0, zero, v.fTime);
        else c.DrawAnim(bg, 2, zero, v.fTime - 305.0f);
        c.DrawAnim(bg, 5, boardSlide, v.fTime);
        c.DrawAnim(bg, 6, panel, v.fTime);
        if (v.bAutoPlay) Named(BackgroundAnim::kCloseDoor, panel, v.fTime);
        return;
    }
    // Once cached, the still background is a single opaque copy. The origin and clip are reset so
    // it lands on the screen's corner whatever state the caller left.
    if (*s.pbBackgroundCached) {
        PushedState ps(g);
        g->ResetClip();
        g->SetOrigin(zero, 0);
        c.DrawSurface(s.pBackgroundCache);
        return;
    }
    // The first still frame draws its pieces and then copies the back buffer. Background runs
    // first in Full, so the copy is taken before eggs, texts or widgets are drawn.
    c.DrawAnim(bg, 1, zero, v.fTime);
    c.DrawAnim(bg, 5, zero, v.fTime);
    c.DrawAnim(bg, 6, panel, v.fTime);
    if (v.bAutoPlay) Named(BackgroundAnim::kCloseDoor, panel, v.fTime);
    // Without a cache surface the still background is simply drawn again
    // next frame.
    if (c.CopyScreen(s.pBackgroundCache)) *s.pbBackgroundCached = 1;
}

// While an egg enters, the house plays on the frame time; otherwise it plays on the door timer.
void FrameDrawer::PanelAndFirstHouse() {
    Named(BackgroundAnim::kBarAnimate, panel, v.fTime);
    if (v.bEggEntering) Named(BackgroundAnim::kHouse1In, panel, v.fTime);
    else Named(BackgroundAnim::kHouse1NotIn, panel, v.fDoorTimer);
}

void FrameDrawer::Gauge() {
    if (!v.bClassic) return;
    // Drawn only in the classic mode. The picture runs backwards as the gauge fills: a full gauge
    // of 1 shows time 0.
    Named(BackgroundAnim::kGauge, boardSlide, GaugePictureTime(v.fGauge));
}

const Sprite* FrameDrawer::EggSprite(int nColour) const {
    // An upgraded colour (level above 0) uses the sprite four places on, so colour 2 at level 1
    // draws sprite 6. This reads the board, so only sections that checked pBoard call it.
    const bool upgraded = nColour >= 0 && nColour < kEggColourCount && v.pBoard->m_anEggLevel[nColour] > 0;
    return SpriteOf(v.art.pEggs, nColour + (upgraded ? 4 : 0));
}

void FrameDrawer::Named(BackgroundAnim eWhich, const Vec2& vAt, float fTime) {
    c.DrawBackgroundAnim(v.art.pNamed ? v.art.pNamed->Background(eWhich) : nullptr, eWhich, vAt, fTime);
}

void FrameDrawer::ToBoard(bool bResetClip) {
    if (bResetClip) g->ResetClip();
    g->Translate(Vec2(static_cast<float>(slid.x), static_cast<float>(slid.y)), 1);
}

// Cells are visited column by column in the board's own coordinates, and cells marked for removal
// are skipped.
void FrameDrawer::Eggs() {
    if (!v.pBoard) return;
    Board& board = *v.pBoard;
    PushedState ps(g);
    ToBoard(false);
    // The clip keeps eggs from the panel side. It ends 3 pixels past the board's width W.
    g->SetClipLeft(0);
    g->SetClipRight(W + 3);
    int hc = 0, hr = 0;
    // The group size steers the wave anim in GetEggPose; the cell it names is not used here.
    const int nHighlight = board.GetHighlight(hc, hr);
    const Sprite* tablets = SpriteOf(v.art.pTablets, 0);
    // The egg of each colour is the same for every cell of the frame.
    const Sprite* colourEggs[kEggColourCount];
    for (int n = 0; n < kEggColourCount; ++n) colourEggs[n] = EggSprite(n);
    // Colours within 0..kEggColourCount use the sprites looked up once above. Any other colour
    // falls back to EggSprite for each cell.
    for (int col = 0; col < board.GetColumns(); ++col)
        for (int row = 0; row < board.GetRows(); ++row) {
            const BoardCell* cell = board.CellAt(col, row);
            if (!cell || cell->bRemove) continue;
            // Only a resting egg (speed 0) in the highlighted group waves; a falling egg idles
            // even when marked.
            const bool highlighted = cell->fSpeed == 0.0f && board.HighlightMarkAt(col, row) != 0;
            const EggPose pose = GetEggPose(col, row, v.fStageClock, highlighted, nHighlight);
            const int colour = cell->nColour;
            const Sprite* egg = colour >= 0 && colour < kEggColourCount ? colourEggs[colour] : EggSprite(colour);
            c.DrawAnim(egg, pose.nAnim, cell->vPos, pose.fTime);
            // The tablet kinds draw tablet sprite 0 with anim kind - 1. A special egg instead uses
            // tablet sprite colour mod 4, made non-negative: colour -1 gives ((-1 % 4) + 4) % 4 =
            // 3.
            if (cell->eKind >= kEggSmallTablet && cell->eKind <= kEggLargeTablet)
                c.DrawAnim(tablets, cell->eKind - 1, cell->vPos, v.fStageClock);
            else if (cell->eKind == kEggSpecial)
                c.DrawAnim(SpriteOf(v.art.pTablets, ((cell->nColour % 4) + 4) % 4), 3, cell->vPos, v.fStageClock);
        }
}

// With no persistent texts in the state, a local PlayPanelTexts builds both strings anew on every
// frame.
void FrameDrawer::ScoreAndTimer() {
    if (s.pPanelTexts) {
        ScoreAndTimer(*s.pPanelTexts);
        return;
    }
    PlayPanelTexts texts;
    ScoreAndTimer(texts);
}

// One of the side panel's plaques where the panel stands now. For the text
// check only.
Rect FrameDrawer::PlaqueBox(const PanelBoxEdges& e) const {
    const int px = static_cast<int>(panel.x), py = static_cast<int>(panel.y);
    return Rect(e.left + px, e.top + py, e.right + px, e.bottom + py);
}

// Both plaques are drawn 5 pixels above the panel's offset. The text boxes get a real plaque
// rectangle only while a text watch sink is set; otherwise they get an empty Rect.
void FrameDrawer::ScoreAndTimer(PlayPanelTexts& texts) {
    const bool bWatched = textwatch::g_pSink != nullptr;
    {
        PushedState ps(g);
        const textwatch::TextBox box(g, bWatched ? PlaqueBox(kScoreBox) : Rect(), "score plaque");
        g->Translate(panel + Vec2(0.0f, -5.0f), 1);
        const String& score = texts.Score(v.fDisplayedScore);
        BitmapFont* font = v.art.pScore;
        BitmapFont* shadow = v.art.pScoreShadow;
        int w = 0, h = 0;
        // For example, a width of 130 puts x at 620 - 130 = 490, left of the plaque's 501. The
        // small digits are then used, if they are loaded.
        if (font) font->MeasureText(score, &w, &h);
        int y = kScoreY;
        // A score too wide for the plaque in the large digits (a million and
        // more) takes the smaller ones, on the same middle.
        if (!ScoreFitsPlaque(w) && v.art.pSmallScore) {
            // Both lines share a middle: a large height of 30 and a small height of 20 give y = 40
            // + (30 - 20) / 2 = 45.
            const int largeHeight = h;
            font = v.art.pSmallScore;
            shadow = v.art.pSmallScoreShadow;
            font->MeasureText(score, &w, &h);
            y = ScoreTextY(h, largeHeight);
        }
        // The shadow goes one pixel right and down, under the digits.
        c.DrawText(shadow, ScoreTextX(w) + 1, y + 1, score, 0, 1.0f);
        c.DrawText(font, ScoreTextX(w), y, score, 0, 1.0f);
    }
    // In automatic play neither the timer nor the time doors are drawn.
    if (v.bAutoPlay) return;
    PushedState ps(g);
    const textwatch::TextBox box(g, bWatched ? PlaqueBox(kTimerBox) : Rect(), "timer plaque");
    g->Translate(panel + Vec2(0.0f, -5.0f), 1);
    const String& timer = texts.Timer(v.fTime);
    // The width is measured with the shadow font, and both fonts are centred on it.
    const int x = TimerTextX(TextWidth(v.art.pTimerShadow, timer));
    c.DrawText(v.art.pTimerShadow, x + 1, kTimerY + 1, timer, 0, 1.0f);
    c.DrawText(v.art.pTimer, x, kTimerY, timer, 0, 1.0f);
    // The doors are drawn at the translated origin, so they move with the panel.
    Named(BackgroundAnim::kTimeDoor, Vec2(), v.fTime);
    Named(BackgroundAnim::kTimeDoorClose, Vec2(), v.fTime);
}

// Widgets are placed from the screen's corner plus the panel's offset, not from the board.
void FrameDrawer::Widgets() {
    PushedState ps(g);
    g->SetOrigin(Vec2(), 1);
    g->Translate(panel, 1);
    c.DrawWidgets(PlayCanvas::WidgetPass::kFullFrame);
}

// The clip is reset first, so flying eggs may leave the board area.
void FrameDrawer::FlyingEggs() {
    if (!v.pBoard) return;
    Board& board = *v.pBoard;
    PushedState ps(g);
    ToBoard(true);
    const Sprite* tablets = SpriteOf(v.art.pTablets, 0);
    const float duration = board.GetRemovalEffectDuration();
    for (int i = 0; i < board.NumRemovalEffects(); ++i) {
        const RemovalEffect e = board.GetRemovalEffect(i);
        // A zero duration counts as a finished flight (f = 1), so the egg is clipped at once. For
        // example, age 0.3 of 0.8 gives f = 0.375, which is past the quarter.
        const float f = duration != 0.0f ? e.fAge / duration : 1.0f;
        const Vec2 p = EggFlightPoint(e.vPos, f, slid.x);
        // Each egg on its own: past a quarter of its flight it sinks into
        // the house, cut at the door's bottom.
        g->SetClipBottom(f > kFlightClipFraction ? kHouseDoorBottomY - slid.y : kClipUnset);
        // Flying eggs play anim 7, 160 s ahead of the frame time.
        c.DrawAnim(EggSprite(e.nColour), 7, p, v.fTime + 160.0f);
        // This range ends at kEggSpecial, so a special egg in flight also draws from tablet sprite
        // 0, unlike a resting one.
        if (e.eKind >= kEggSmallTablet && e.eKind <= kEggSpecial) c.DrawAnim(tablets, e.eKind - 1, p, v.fTime);
    }
}

void FrameDrawer::SecondHouse() {
    PushedState ps(g);
    g->SetOrigin(Vec2(), 1);
    if (v.bEggEntering) Named(BackgroundAnim::kHouse2In, panel, v.fTime);
    else Named(BackgroundAnim::kHouse2NotIn, panel, v.fDoorTimer);
}

void FrameDrawer::Booms() {
    if (!v.pBoard) return;
    Board& board = *v.pBoard;
    const Sprite* boom = v.art.pNamed ? v.art.pNamed->pBoom : nullptr;
    const int n = board.NumRemovalEffects();
    if (!boom || n == 0) return;
    PushedState ps(g);
    ToBoard(true);
    // The ages are read straight from the board's array, which BoomStandsAlone compares with each
    // entry's neighbours.
    const float* ages = board.m_aEffectAge.ItemAt(0);
    for (int i = 0; i < n; ++i) {
        const RemovalEffect e = board.GetRemovalEffect(i);
        // Each bit from BoomAnims names a BOOM anim from 0 to 2. Each anim plays on the effect's
        // own age.
        const int anims = BoomAnims(v.nProcessorMhz, BoomStandsAlone(ages, n, i), board.GetCombo());
        for (int a = 0; a < 3; ++a)
            if (anims & (1 << a)) c.DrawAnim(boom, a, e.vPos, e.fAge);
    }
}

void FrameDrawer::Angels() {
    PushedState ps(g);
    ToBoard(true);
    c.DrawAngels();
}

void FrameDrawer::ShadowedText(int x, int y, const String& text, int bAlpha, float fAlpha) {
    // The black copy goes one pixel right and down as a shadow. AddHeld keeps x or y at the int
    // limit from wrapping.
    c.DrawText(v.art.pSmallBlack, AddHeld(x, 1), AddHeld(y, 1), text, bAlpha, fAlpha);
    c.DrawText(v.art.pSmallWhite, x, y, text, bAlpha, fAlpha);
}

void FrameDrawer::GroupLabel() {
    if (!v.pBoard) return;
    Board& board = *v.pBoard;
    int hc = 0, hr = 0;
    const int n = board.GetHighlight(hc, hr);
    // A label shows only for a group of two or more.
    if (n < 2) return;
    PushedState ps(g);
    ToBoard(false);
    // The label stands on its cell, on the board.
    const textwatch::TextBox box(g, Rect(0, 0, board.GetColumns() * board.GetCellWidth(),
                                         board.GetRows() * board.GetCellHeight()), "board");
    String text = String::FromInt(n, 10);
    // The size is measured before the suffix is added, so the label is placed by the number alone.
    const int w = TextWidth(v.art.pSmallWhite, text);
    const int h = TextHeight(v.art.pSmallWhite, text);
    text.AppendCString(GroupLabelSuffix(n, board.GetColumns() * board.GetRows()));
    const Point p = GroupLabelPosition(hc, hr, board.GetCellWidth(), board.GetCellHeight(), w, h);
    ShadowedText(p.x, p.y, text, 1, 1.0f);
}

void FrameDrawer::ClickTexts() {
    if (!v.pBoard || !IsClickTextShown(v.fTimeSinceRemoval)) return;
    Board& board = *v.pBoard;
    PushedState ps(g);
    ToBoard(false);
    const float alpha = ClickTextAlpha(v.fTimeSinceRemoval);
    const int cw = board.GetCellWidth(), ch = board.GetCellHeight();
    // The gain text is read fresh from the scene each frame.
    const String& gain = v.pGainText ? *v.pGainText : kNoText;
    const Point gp = GainTextPosition(v.vLastRemovalPoint, cw, ch, TextWidth(v.art.pSmallWhite, gain),
                                      TextHeight(v.art.pSmallWhite, gain), v.fTimeSinceRemoval);
    ShadowedText(gp.x, gp.y, gain, 1, alpha);
    if (board.GetCombo() > 0) {
        const String combo = ComboText(board.GetCombo());
        // The combo text is stored in the state each frame while the click texts show.
        if (s.pComboText) *s.pComboText = combo;
        const Point cp = ComboTextPosition(v.vLastRemovalPoint, cw, ch, TextWidth(v.art.pSmallWhite, combo),
                                           v.fTimeSinceRemoval);
        ShadowedText(cp.x, cp.y, combo, 1, alpha);
    }
}

// The stage texts are skipped in automatic play and drawn from the screen's corner.
void FrameDrawer::StageTexts() {
    if (v.bAutoPlay) return;
    const Sprite* texts = SpriteOf(v.art.pTexts, 0);
    PushedState ps(g);
    g->SetOrigin(Vec2(), 1);
    const Vec2 zero;
    // The start text plays until 5 s. The text from 295 s and the text after 305 s each start at
    // their own time 0.
    if (v.fTime < 5.0f) c.DrawAnim(texts, 0, zero, v.fTime);
    if (v.fTime > 295.0f) c.DrawAnim(texts, 2, zero, v.fTime - 295.0f);
    if (v.fTime > 305.0f) c.DrawAnim(texts, 1, zero, v.fTime - 305.0f);
    // A gauge below 0.1 shows text anim 3, in any mode.
    if (v.fGauge < 0.1f) c.DrawAnim(texts, 3, zero, v.fTime);
}

// The flag makes the error log once until the scene clears it; with no flag given, nothing is
// logged.
void FrameDrawer::Pointer() {
    if (!v.bHasFrame) {
        // The update order always leaves a current frame; should it not, the
        // frame goes on without a pointer rather than stopping the game.
        if (s.pbNoFrameLogged && !*s.pbNoFrameLogged) {
            WriteLog("Error : no current frame at PlayScene::Render");
            *s.pbNoFrameLogged = true;
        }
        return;
    }
    if (v.bAutoPlay) return;
    PushedState ps(g);
    g->SetOrigin(Vec2(), 1);
    c.DrawAnim(SpriteOf(v.art.pCursor, 0), 0,
               Vec2(static_cast<float>(v.ptFrameMouse.x), static_cast<float>(v.ptFrameMouse.y)), v.fTime);
}

// The flags are zeroed so a dialog opened on this frame captures this frame fresh. Zeroing the
// blur progress starts the next blur from nothing.
void FrameDrawer::Full() {
    *s.pbOverlayCaptured = 0;
    *s.pnBlurProgress = 0;
    {
        // This state is popped before Overlay runs, so the overlay starts from the caller's origin
        // and clip.
        PushedState frame(g);
        Placement();
        Background();
        PanelAndFirstHouse();
        Gauge();
        Eggs();
        ScoreAndTimer();
        Widgets();
        FlyingEggs();
        SecondHouse();
        Booms();
        Angels();
        GroupLabel();
        ClickTexts();
        StageTexts();
        // With a dialog up, the live cursor is drawn by Overlay instead, on top of the dialog.
        if (!v.bDialogUp) Pointer();
    }
    // Overlay runs after the full frame, so the first capture holds the complete frame.
    if (v.bDialogUp) Overlay();
}

void FrameDrawer::Overlay() {
    PushedState ps(g);
    // On the first call the plain frame is kept as it is, and blurring starts on the next frame.
    // The snapshot does not include the overlay widgets drawn below.
    if (!*s.pbOverlayCaptured) {
        // The frame just drawn becomes the picture behind the dialog.
        *s.pbOverlayCaptured = 1;
        c.CopyScreen(s.pOverlaySnapshot);
    } else {
        g->ResetClip();
        g->SetOrigin(Vec2(), 0);
        // Each frame advances the blur by one step on the snapshot, with more passes while a
        // tutorial page is current.
        BlurOverlayStep(s.pOverlaySnapshot, s.pOverlayWork, s.pnBlurProgress, BlurPasses(v.bTutorialCurrent));
        c.DrawSurface(s.pOverlaySnapshot);
    }
    c.DrawWidgets(PlayCanvas::WidgetPass::kOverlay);
    const bool trophy = v.pTrophyText && !v.pTrophyText->IsEmpty();
    // A trophy text takes precedence over a tutorial text, and an empty string counts as no text.
    const String* text = trophy ? v.pTrophyText : (v.pTutorialText && !v.pTutorialText->IsEmpty() ? v.pTutorialText : nullptr);
    if (text) {
        // The text belongs in its pop-up.
        const Rect screen(0, 0, g->GetWidth(), g->GetHeight());
        // A pop-up rectangle with no width falls back to the whole screen for the text check.
        const textwatch::TextBox box(g, v.rcPopup.right > v.rcPopup.left ? v.rcPopup : screen, "pop-up");
        const int y = trophy ? 380 : 100;
        // The text is centred in 640 pixels and drawn at y 380 for a trophy or 100 for a tutorial.
        const int x = (640 - TextWidth(v.art.pSmallWhite, *text)) / 2;
        ShadowedText(x, y, *text, 0, 1.0f);
    }
    // The overlay's cursor follows the live pointer and the stage clock, not the recorded frame.
    c.DrawAnim(SpriteOf(v.art.pCursor, 0), 0,
               Vec2(static_cast<float>(v.ptLiveCursor.x), static_cast<float>(v.ptLiveCursor.y)), v.fStageClock);
}

} // namespace

int DrawPlayFrame(PlayCanvas& canvas, const PlayFrameView& view, const PlayFrameState& state) {
    // Without a device or any of the three flags, nothing is drawn; the result is still 1.
    if (canvas.Device() == nullptr || !state.pbBackgroundCached || !state.pbOverlayCaptured || !state.pnBlurProgress)
        return 1;
    FrameDrawer drawer(canvas, view, state);
    // Once a dialog's snapshot is captured, later frames draw only the blurred overlay and skip
    // the scene beneath.
    if (view.bDialogUp && *state.pbOverlayCaptured) drawer.Overlay();
    else drawer.Full();
    return 1;
}
