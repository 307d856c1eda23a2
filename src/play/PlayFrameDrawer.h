#pragma once
// One drawn frame of the play screen, from a view of the scene's state: the
// full frame (background, panel, gauge, board, score and timer, widgets,
// flying eggs, house, BOOM effects, angels, labels, texts, pointer) or, while
// a dialog is up, the blurred snapshot with the dialog over it. Every
// picture goes through a PlayCanvas, so the scene adds its widgets and
// angels and a test can record what is drawn where and when.
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class BitmapFont;
class Board;
class PlayPanelTexts;
class Gf2D;
class Sprite;
class SpriteAnim;
class SpriteCollection;
class Surface;

// The background sprite's animations the frame draws by name.
enum class BackgroundAnim {
    kCloseDoor,
    kBarAnimate,
    kHouse1In,
    kHouse1NotIn,
    kGauge,
    kTimeDoor,
    kTimeDoorClose,
    kHouse2In,
    kHouse2NotIn,
    kCount
};
const char* BackgroundAnimName(BackgroundAnim eWhich);

// What the frame draws by name, found once in the loaded collections rather
// than by name every frame. A name the collection lacks stays null and draws
// nothing. Valid while the collections it was found in stay loaded.
struct PlayNamedArt {
    const SpriteAnim* apBackground[static_cast<int>(BackgroundAnim::kCount)] = {};
    const Sprite* pBoom = nullptr;  // "BOOM" of the eggs

    void Find(const SpriteCollection* pBackground, const SpriteCollection* pEggs);
    const SpriteAnim* Background(BackgroundAnim eWhich) const { return apBackground[static_cast<int>(eWhich)]; }
};

class PlayCanvas {
public:
    enum class WidgetPass {
        kFullFrame,  // angel windows, Exit and trophy pop-ups (no quit dialog, no tutorial pages)
        kOverlay,    // the quit dialog and the visible pop-ups (no angel windows, no Exit)
    };

    explicit PlayCanvas(Gf2D* pGf2d) : m_pGf2d(pGf2d) {}
    virtual ~PlayCanvas() = default;
    Gf2D* Device() const { return m_pGf2d; }

    // Animation i of the sprite (or the background animation found before,
    // eWhich naming it) at the device's origin + at, at time t; nothing for a
    // missing sprite or animation.
    virtual void DrawAnim(const Sprite* pSprite, int nAnim, const Vec2& vAt, float fTime);
    virtual void DrawBackgroundAnim(const SpriteAnim* pAnim, BackgroundAnim eWhich, const Vec2& vAt, float fTime);
    virtual void DrawText(BitmapFont* pFont, int x, int y, const String& sText, int bAlpha, float fAlpha);
    // The surface opaque at (0, 0) of the current state.
    virtual void DrawSurface(const Surface* pSurface);
    // The whole back buffer into the surface; false when nothing was copied.
    virtual bool CopyScreen(Surface* pTo);
    virtual void DrawWidgets(WidgetPass) {}
    // The angel eggs, in the board's coordinates already set up.
    virtual void DrawAngels() {}

private:
    Gf2D* m_pGf2d;
};

// The collections and fonts the play scene loads.
struct PlayArt {
    const SpriteCollection* pBackground = nullptr;  // "data\BG1.kan"
    const SpriteCollection* pEggs = nullptr;        // "data\Gems.kan"
    const SpriteCollection* pCursor = nullptr;      // "data\MouseCursor.kan"
    const SpriteCollection* pTablets = nullptr;     // "data\Special.kan"
    const SpriteCollection* pTexts = nullptr;       // "data\Text.kan"
    BitmapFont* pSmallWhite = nullptr;
    BitmapFont* pSmallBlack = nullptr;
    BitmapFont* pScore = nullptr;
    BitmapFont* pScoreShadow = nullptr;
    BitmapFont* pSmallScore = nullptr;        // for a score too wide for its plaque
    BitmapFont* pSmallScoreShadow = nullptr;
    BitmapFont* pTimer = nullptr;
    BitmapFont* pTimerShadow = nullptr;
    const PlayNamedArt* pNamed = nullptr;  // null draws none of them
};

// What one frame shows.
struct PlayFrameView {
    PlayArt art;
    Board* pBoard = nullptr;        // null draws no board
    bool bHasFrame = false;         // a current recorded frame exists
    float fTime = 0.0f;             // that frame's time t
    Point ptFrameMouse;             // that frame's mouse point
    float fStageClock = 0.0f;
    bool bAutoPlay = false;
    bool bClassic = false;
    float fGauge = 1.0f;
    float fDoorTimer = 0.0f;
    bool bEggEntering = false;
    float fDisplayedScore = 0.0f;
    float fTimeSinceRemoval = 100.0f;
    Vec2 vLastRemovalPoint;
    const String* pGainText = nullptr;    // the scene's texts, read while drawing; null shows none
    Vec2 vPanelSlide;               // GetSlideOffset
    int nProcessorMhz = 0;
    bool bDialogUp = false;         // quit dialog up or a pop-up current
    bool bTutorialCurrent = false;  // a tutorial page is current (a longer blur)
    const String* pTrophyText = nullptr;
    const String* pTutorialText = nullptr;
    Rect rcPopup;                   // the pop-up that text belongs in, on the screen (the text check only)
    Point ptLiveCursor;             // the live pointer, shown over the overlay
};

// The scene's drawing state that frames carry over.
struct PlayFrameState {
    int* pbBackgroundCached = nullptr;
    Surface* pBackgroundCache = nullptr;
    int* pbOverlayCaptured = nullptr;
    Surface* pOverlaySnapshot = nullptr;
    Surface* pOverlayWork = nullptr;
    int* pnBlurProgress = nullptr;
    String* pComboText = nullptr;   // rebuilt while the click texts show
    PlayPanelTexts* pPanelTexts = nullptr;  // the score and timer texts; null builds them each frame
    bool* pbNoFrameLogged = nullptr;
};

// Draws the frame; every state pushed on the device is popped again. 1.
int DrawPlayFrame(PlayCanvas& canvas, const PlayFrameView& view, const PlayFrameState& state);
