/*
 * Shows a picture centred on a dark blue background, then moves on to kNextScene once that scene
 * exists and either kShowSeconds have passed or the left button was released; Escape asks for
 * "Exit" at any time. Enter loads the picture and Leave releases it.
 */
#include "main/StartCardScene.h"

#include "engine/app/GameSystem.h"

int StartCardScene::Enter() {
    m_card.Load(kCardPath);  // an unreadable card leaves an empty surface
    return 1;
}

int StartCardScene::Leave() {
    m_card.Release();
    return 1;
}

int StartCardScene::Update(float, int) {
    GameSystem* gs = GetGameSystem();
    InputState& in = gs->m_input;
    if (in.keyReleased[kKeyEscape]) {
        in.keyReleased[kKeyEscape] = 0;
        m_sNextName = "Exit";
        return 1;
    }
    // While kNextScene is not registered the card stays up, however long it has shown or however
    // often it is clicked.
    if (gs->FindScene(kNextScene) && (m_fTimeInScene >= kShowSeconds || in.leftUp.flag))
        m_sNextName = kNextScene;
    return 1;
}

int StartCardScene::Render() {
    Gf2D& g = GetGameSystem()->m_gf2d;
    g.Clear(Color(0x20, 0x3A, 0x5C));
    if (m_card.HasPixels())
        g.DrawSurface(&m_card, (g.GetWidth() - m_card.GetWidth()) / 2, (g.GetHeight() - m_card.GetHeight()) / 2, 0,
                      Color(0, 0, 0), 0, 1.0f);
    return 1;
}
