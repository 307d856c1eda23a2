/*
 * Works out where the play scene's widgets go from its loaded sprite collections, then builds
 * them. LayOutPlayWidgets creates throwaway buttons and pop-ups only to read back their sprites,
 * position and size into a PlayWidgetLayout, so it needs the collections loaded first.
 * BuildWidgets later turns that layout into real widgets and adds them to the scene's container.
 * It reads m_nAngelCount, m_bAutoPlay and m_bReplay, which must be set before it runs for the
 * enabling and visibility to be right.
 */
#include "play/PlaySceneWidgets.h"

#include "engine/core/String.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "play/PlayScene.h"

namespace {

// Returns null when the sprite or its animation is missing. A null animation name takes the first
// animation. A negative layer means the last one, so -1 with 5 layers picks layer 4.
const SpriteLayer* LayerOf(const SpriteCollection& c, const char* pSprite, const char* pAnim, int nLayer) {
    const Sprite* s = c.Find(pSprite);
    if (!s)
        return nullptr;
    const SpriteAnim* a = pAnim ? s->FindAnim(pAnim) : s->GetAnim(0);
    if (!a)
        return nullptr;
    return a->GetLayer(nLayer < 0 ? a->GetLayerCount() - 1 : nLayer);
}

// Slots 0, 1 and 2 hold the normal, highlight and pressed sprites, the order PlaceButton reads
// them back in.
PlayWidgetPlace PlaceOf(const ImageButton& b) {
    PlayWidgetPlace place;
    place.apSprites[0] = b.GetNormalSprite();
    place.apSprites[1] = b.GetHighlightSprite();
    place.apSprites[2] = b.GetPressedSprite();
    place.vPosition = b.GetPosition();
    place.vSize = b.GetSize();
    return place;
}

// An angel window shows one picture in every state. Without its layout or
// picture it stays off the screen: a disabled window under (0, 0) would take
// every frame's mouse.
PlayWidgetPlace LayOutAngelWindow(Sprite* pPicture, const SpriteLayer* pPlace) {
    // The off-screen, zero-size defaults are set before the frame placement and the fit, so
    // whatever those two calls do not set keeps the default.
    SceneImageButton b;
    b.SetNormalSprite(pPicture);
    b.SetHighlightSprite(pPicture);
    b.SetPressedSprite(pPicture);
    b.SetPosition(Vec2(-1000.0f, -1000.0f));
    b.SetSize(Vec2(0.0f, 0.0f));
    b.SetPositionFromFrame(pPlace);
    b.FitToImage();
    return PlaceOf(b);
}

// The sprites are named by prefix plus state: "BUTTON_YES_" finds "BUTTON_YES_NORMAL",
// "BUTTON_YES_OVER" and "BUTTON_YES_CLICK". Here the fit comes before the placement, unlike the
// angel windows.
PlayWidgetPlace LayOutQuitButton(const SpriteCollection& c, const char* pPrefix, const SpriteLayer* pPlace) {
    ImageButton b;
    b.SetNormalSprite(c.Find(String(pPrefix) + "NORMAL"));
    b.SetHighlightSprite(c.Find(String(pPrefix) + "OVER"));
    b.SetPressedSprite(c.Find(String(pPrefix) + "CLICK"));
    b.FitToImage();
    b.SetPositionFromFrame(pPlace);
    return PlaceOf(b);
}

// Only slot 0 gets a sprite. Opening pop-ups are fitted to their picture; closing ones are not, so
// they keep the frame's size or the zero default.
PlayWidgetPlace LayOutPopup(const SpriteCollection& c, const String& sSprite, const SpriteLayer* pPlace, bool bFit) {
    PopupAnimation p;
    p.SetPosition(Vec2(-1000.0f, -1000.0f));
    p.SetSize(Vec2(0.0f, 0.0f));
    p.SetBackground(c.Find(sSprite));
    p.SetPositionFromFrame(pPlace);
    if (bFit)
        p.FitToImage();
    PlayWidgetPlace place;
    place.apSprites[0] = p.GetBackground();
    place.vPosition = p.GetPosition();
    place.vSize = p.GetSize();
    return place;
}

// Decimal suffix: ("TTR_ANIMATEIN_", 3) gives "TTR_ANIMATEIN_3".
String Numbered(const char* pPrefix, int i) { return String(pPrefix) + String::FromInt(i, 10); }

// A pop-up of the scene, hidden until it is opened.
PopupAnimation* MakePopup(const PlayWidgetPlace& place, int nId, int bDraggable) {
    // Heap-allocated. It is enabled but invisible, so it takes no mouse until opened. The caller
    // hands it to a container through AddChild.
    PopupAnimation* p = new PopupAnimation;
    p->m_nId = nId;
    p->SetBackground(place.apSprites[0]);
    p->SetPosition(place.vPosition);
    p->SetSize(place.vSize);
    p->SetEnabled(1);
    p->SetVisible(0);
    p->SetDraggable(bDraggable);
    return p;
}

void PlaceButton(ImageButton* b, const PlayWidgetPlace& place) {
    b->SetNormalSprite(place.apSprites[0]);
    b->SetHighlightSprite(place.apSprites[1]);
    b->SetPressedSprite(place.apSprites[2]);
    b->SetPosition(place.vPosition);
    b->SetSize(place.vSize);
}

}  // namespace

PlayWidgetLayout LayOutPlayWidgets(const SpriteCollection& background, const SpriteCollection& quitDialog,
                                   const SpriteCollection& tutorial, const SpriteCollection& trophies) {
    PlayWidgetLayout layout;
    // Window i goes to slot i + 3 * sleeping: awake 0..2, sleeping 3..5. Sleeping window 2 (i = 1)
    // uses "BG_CBOT2_BTN" at slot 4, placed by layer 1 of BG_CBOT1's first animation. All three
    // windows of a kind take their place from that one sprite.
    for (int sleeping = 0; sleeping < 2; ++sleeping) {
        for (int i = 0; i < PlayScene::kMaxAngels; ++i) {
            const String sName = String(sleeping ? "BG_CBOT" : "BG_BOT") + String::FromInt(i + 1, 10) + "_BTN";
            layout.aAngelWindows[i + PlayScene::kMaxAngels * sleeping] = LayOutAngelWindow(
                background.Find(sName), LayerOf(background, sleeping ? "BG_CBOT1" : "BG_BOT1", nullptr, i));
        }
    }
    // The quit dialog, with Yes and No at layers 0 and 1 of its layout.
    layout.quitDialog =
        LayOutPopup(quitDialog, "DIALOG_SMALL", LayerOf(quitDialog, "DIALOG_SMALL_POS", "POS", 3), true);
    const char* const quitButtons[] = {"BUTTON_YES_", "BUTTON_NO_"};
    for (int i = 0; i < 2; ++i)
        layout.aQuitButtons[i] =
            LayOutQuitButton(quitDialog, quitButtons[i], LayerOf(quitDialog, "DIALOG_SMALL_POS", "POS", i));
    // All tutorial pages share one place, the last layer of TTR_POSITION's ANIMATION_1, and each
    // page's opening and closing use it. The trophies below share HOF_POSITION the same way.
    const SpriteLayer* tutorialPlace = LayerOf(tutorial, "TTR_POSITION", "ANIMATION_1", -1);
    for (int i = 0; i < PlayWidgetLayout::kPages; ++i) {
        layout.aTutorialOpening[i] = LayOutPopup(tutorial, Numbered("TTR_ANIMATEIN_", i), tutorialPlace, true);
        layout.aTutorialClosing[i] = LayOutPopup(tutorial, Numbered("TTR_ANIMATEOUT_", i), tutorialPlace, false);
    }
    const SpriteLayer* trophyPlace = LayerOf(trophies, "HOF_POSITION", "ANIMATION_1", -1);
    for (int i = 0; i < PlayWidgetLayout::kTrophies; ++i) {
        layout.aTrophyOpening[i] = LayOutPopup(trophies, Numbered("NEW_ANIMATEIN_", i), trophyPlace, true);
        layout.aTrophyClosing[i] = LayOutPopup(trophies, Numbered("NEW_ANIMATEOUT_", i), trophyPlace, false);
    }
    return layout;
}

// The slot order matches LayOutPlayWidgets and m_aAngelButtons, so index k names the same window
// in all three.
void PlayScene::BuildWidgets() {
    const PlayWidgetLayout& layout = m_widgetLayout;
    // Awake windows 1..3, sleeping windows 1..3, then Exit.
    for (int sleeping = 0; sleeping < 2; ++sleeping) {
        for (int i = 0; i < kMaxAngels; ++i) {
            SceneImageButton* b = new SceneImageButton;
            b->m_nId = (sleeping ? kIdSleepingWindow : kIdAwakeWindow) + i;
            PlaceButton(b, layout.aAngelWindows[i + kMaxAngels * sleeping]);
            b->SetText(sleeping ? "Bot" : "");
            // Past any opening animation of the window pictures.
            b->SetTimer(kAngelWindowStartTime);
            // Only existing angels get an enabled window: with 2 angels, windows 0 and 1 of each
            // kind are enabled and 2 is not.
            b->SetEnabled(i < m_nAngelCount ? 1 : 0);
            m_aAngelButtons[i + kMaxAngels * sleeping].vPosition = b->GetPosition();
            m_apAngelWidgets[i + kMaxAngels * sleeping] = b;
            AddChild(b);
        }
    }
    // Exit has a fixed place and size rather than one from the layout, and is shown only in live
    // play. It takes the last slot, 6.
    SceneImageButton* exitButton = new SceneImageButton;
    exitButton->m_nId = kIdExit;
    exitButton->SetPosition(Vec2(565.0f, 450.0f));
    exitButton->SetSize(Vec2(60.0f, 30.0f));
    exitButton->SetText("Exit");
    exitButton->SetVisible(!m_bAutoPlay && !m_bReplay ? 1 : 0);
    m_aAngelButtons[6].vPosition = exitButton->GetPosition();
    m_apAngelWidgets[6] = exitButton;
    AddChild(exitButton);

    // The quit dialog with Yes and No.
    m_pQuitDialog = MakePopup(layout.quitDialog, kIdQuitDialog, 1);
    const struct {
        int nId;
        const char* pCaption;
    } buttons[] = {{kIdYes, "Yes"}, {kIdNo, "No"}};
    for (int i = 0; i < 2; ++i) {
        ImageButton* b = new ImageButton;
        b->m_nId = buttons[i].nId;
        PlaceButton(b, layout.aQuitButtons[i]);
        b->SetText(buttons[i].pCaption);
        m_pQuitDialog->AddChild(b);
    }
    // The Yes and No buttons were added to the dialog before it joins the scene, so their events
    // come with the dialog's own ids.
    AddChild(m_pQuitDialog);

    // The pop-ups, highest index first, so index 0 is in front.
    for (int i = PlayWidgetLayout::kPages - 1; i >= 0; --i) {
        m_apTutorialOpen[i] = MakePopup(layout.aTutorialOpening[i], static_cast<int>(0xF0040000u) + i, 1);
        AddChild(m_apTutorialOpen[i]);
        m_apTutorialClose[i] = MakePopup(layout.aTutorialClosing[i], static_cast<int>(0xF0050000u) + i, 0);
        AddChild(m_apTutorialClose[i]);
    }
    for (int i = PlayWidgetLayout::kTrophies - 1; i >= 0; --i) {
        m_apTrophyOpen[i] = MakePopup(layout.aTrophyOpening[i], static_cast<int>(0xF0020000u) + i, 1);
        AddChild(m_apTrophyOpen[i]);
        m_apTrophyClose[i] = MakePopup(layout.aTrophyClosing[i], static_cast<int>(0xF0030000u) + i, 0);
        AddChild(m_apTrophyClose[i]);
    }
}
