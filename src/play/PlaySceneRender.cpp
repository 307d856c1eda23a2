// The play scene's picture: the scene's state gathered into a frame view and
// drawn by the frame drawer, with the scene's own widgets (angel windows,
// quit dialog, pop-ups) and angel eggs drawn through its canvas.
#include "engine/app/ShareData.h"
#include "engine/core/CpuSpeed.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/PlayBlur.h"
#include "play/PlayFrameDrawer.h"
#include "play/PlayScene.h"

namespace {

// The top-left of layer i of the animation, at time 0; false without one.
bool LayerCorner(const SpriteAnim* anim, int i, Vec2* out) {
    const SpriteLayer* layer = anim ? anim->GetLayer(i) : nullptr;
    Rect r;
    if (!layer || !layer->GetBounds(&r, 0.0f)) return false;
    out->Set(static_cast<float>(r.left), static_cast<float>(r.top));
    return true;
}

class PlaySceneCanvas : public PlayCanvas {
public:
    PlaySceneCanvas(Gf2D* g, PlayScene& scene, const Sprite* pQuitDialog[3], const SpriteAnim* pQuitLayout,
                    float fTime)
        : PlayCanvas(g), m_scene(scene), m_pQuitLayout(pQuitLayout), m_fTime(fTime) {
        for (int i = 0; i < 3; ++i) m_apQuit[i] = pQuitDialog[i];
    }

    // Set by the scene before drawing.
    const PlayScene::AngelButtonState* m_pButtons = nullptr;
    const SpriteCollection* m_pBackground = nullptr;
    BitmapFont* m_pWhite = nullptr;
    BitmapFont* m_pBlack = nullptr;
    bool m_bQuitDialogUp = false;

    void DrawWidgets(WidgetPass pass) override {
        Gf2D* g = Device();
        if (pass == WidgetPass::kFullFrame) {
            // The angel windows from their state, then the trophy pop-ups;
            // the tutorial pages wait for the overlay.
            for (int i = 0; i < 6 && m_pButtons && m_pBackground; ++i) {
                const PlayScene::AngelButtonState& b = m_pButtons[i];
                if (!b.bVisible) continue;
                const String name = String(i < 3 ? "BG_BOT" : "BG_CBOT") + String::FromInt(i % 3 + 1, 10) + "_BTN";
                const Sprite* window = m_pBackground->Find(name);
                DrawAnim(window, 0, b.vPosition, m_fTime);
                // The caption ("Sleep" / "Busy") centred on the window's picture.
                Rect r;
                const SpriteAnim* anim = window ? window->GetAnim(0) : nullptr;
                if (b.sCaption.IsEmpty() || !anim || !anim->GetBounds(&r, m_fTime) || !m_pWhite) continue;
                const int x = static_cast<int>(b.vPosition.x) + r.left + (r.right - r.left + 1 - m_pWhite->GetTextWidth(b.sCaption)) / 2;
                const int y = static_cast<int>(b.vPosition.y) + r.bottom - m_pWhite->GetTextHeight(b.sCaption) - 3;
                DrawText(m_pBlack, x + 1, y + 1, b.sCaption, 0, 1.0f);
                DrawText(m_pWhite, x, y, b.sCaption, 0, 1.0f);
            }
            m_scene.GetPopups().HideTutorialForDraw();
            m_scene.GetPopups().Draw(g);
            m_scene.GetPopups().RestoreTutorialAfterDraw();
            return;
        }
        if (m_bQuitDialogUp) {
            // The dialog at layer 3 of its layout, Yes at layer 0, No at layer 1.
            const int layers[3] = {3, 0, 1};
            for (int i = 0; i < 3; ++i) {
                Vec2 at;
                if (LayerCorner(m_pQuitLayout, layers[i], &at)) DrawAnim(m_apQuit[i], 0, at, m_fTime);
            }
        }
        m_scene.GetPopups().Draw(g);
    }

    void DrawAngels() override {
        for (int i = 0; i < m_scene.GetAngelCount(); ++i) m_scene.GetAngels()[i].Render(Device());
    }

private:
    PlayScene& m_scene;
    const Sprite* m_apQuit[3];
    const SpriteAnim* m_pQuitLayout;
    float m_fTime;
};

} // namespace

int PlayScene::Render() {
    m_nCatchUpDepth = 0;
    if (IsDrawingSkipped() || !m_pBoard) return 1;
    DrawFrame();
    return 1;
}

int PlayScene::BlurStep() {
    return BlurOverlayStep(&m_overlaySnapshot, &m_overlayWork, &m_nBlurProgress, BlurPasses(m_nTutorialPopup >= 0));
}

void PlayScene::DrawFrame() {
    Gf2D* g = &GetGameSystem()->m_gf2d;
    PlayFrameView v;
    v.art.pBackground = &m_background;
    v.art.pEggs = &m_eggs;
    v.art.pCursor = &m_cursorSprites;
    v.art.pTablets = &m_tablets;
    v.art.pTexts = &m_texts;
    v.art.pSmallWhite = &m_fontSmallWhite;
    v.art.pSmallBlack = &m_fontSmallBlack;
    v.art.pScore = &m_fontScore;
    v.art.pScoreShadow = &m_fontScoreShadow;
    v.art.pTimer = &m_fontTimer;
    v.art.pTimerShadow = &m_fontTimerShadow;
    v.pBoard = m_pBoard;
    v.bHasFrame = m_pCurrentFrame != nullptr;
    v.fTime = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    if (m_pCurrentFrame) v.ptFrameMouse = Point(m_pCurrentFrame->GetMouseX(), m_pCurrentFrame->GetMouseY());
    v.fStageClock = m_fStageClock;
    v.bAutoPlay = m_bAutoPlay != 0;
    v.bClassic = GetShare()->m_nGameMode == kGameModeClassic;
    v.fGauge = m_fGauge;
    v.fDoorTimer = m_fDoorTimer;
    v.bEggEntering = m_bEggEntering != 0;
    v.fDisplayedScore = m_fDisplayedScore;
    v.fTimeSinceRemoval = m_fTimeSinceRemoval;
    v.vLastRemovalPoint = m_vLastRemovalPoint;
    v.sGainText = m_sGainText;
    GetSlideOffset(v.vPanelSlide);
    v.nProcessorMhz = m_pCpuSpeed ? m_pCpuSpeed->GetMhz() : 0;
    v.bDialogUp = IsDialogUp();
    v.bTutorialCurrent = m_nTutorialPopup >= 0;
    v.sTrophyText = m_sTrophyText;
    v.sTutorialText = m_sTutorialText;
    v.ptLiveCursor = m_ptCursor;

    PlayFrameState st;
    st.pbBackgroundCached = &m_bBackgroundCached;
    st.pBackgroundCache = &m_backgroundCache;
    st.pbOverlayCaptured = &m_bOverlayCaptured;
    st.pOverlaySnapshot = &m_overlaySnapshot;
    st.pOverlayWork = &m_overlayWork;
    st.pnBlurProgress = &m_nBlurProgress;
    st.pComboText = &m_sComboText;
    st.pbNoFrameLogged = &m_bNoFrameLogged;

    const Sprite* quit[3] = {m_quitDialogSprites.Find("DIALOG_SMALL"), m_quitDialogSprites.Find("BUTTON_YES_NORMAL"),
                             m_quitDialogSprites.Find("BUTTON_NO_NORMAL")};
    const Sprite* layout = m_quitDialogSprites.Find("DIALOG_SMALL_POS");
    PlaySceneCanvas canvas(g, *this, quit, layout ? layout->FindAnim("POS") : nullptr, v.fTime);
    canvas.m_pButtons = m_aAngelButtons;
    canvas.m_pBackground = &m_background;
    canvas.m_bQuitDialogUp = m_bQuitDialogUp != 0;
    canvas.m_pWhite = &m_fontSmallWhite;
    canvas.m_pBlack = &m_fontSmallBlack;
    DrawPlayFrame(canvas, v, st);
}
