// The frame every front-end scene with widgets is built on.
//
// A FrontEndScene is a Scene and, second, the root WindowContainer of its
// widget tree: control id 0 and no listener, so every event of the tree
// (dialogs and their children included) reaches the scene's OnEvent, and the
// root's own events (id 0) arrive before its children's.
//
// What a scene does in its operations, in order:
//   Enter:  clock and transition 0; cursor := GetKeptCursor(); sprites loaded
//           through LoadCollection / LoadSprite (results ignored); widgets
//           added with AddChild; PlayMusic(track).
//   Leave:  StopMusic(); sprites cleared; DeleteChildren(); SetKeptCursor().
//   Update: ProcessWidgets(dt); TakePointer(&cursor, events); clock += dt;
//           the transition advances.
//   Render: background; DrawWidgets(); the cursor at the cursor position.
//   OnEvent: the scene's handlers with PlayHoverSound() on MouseEnter and
//           PlayClickSound() on a handled click or toggle, then
//           FrontEndScene::OnEvent (the base's result, 1).
//
// The transitions (fade sprites, snapshot fade, slide) and the cursor sprite
// live in SceneTransitions.h and SceneCursor.h; layout lookups and widget
// builders in SceneWidgets.h.
#pragma once

#include "engine/app/Scene.h"
#include "engine/core/Geometry.h"
#include "gwk/Window.h"

class Gf2D;
class GameShareData;
class ImageCache;
class InputState;
class Sprite;
class SpriteCollection;

// The two interface sounds (entries of ShareData::m_aSounds).
constexpr int kHoverCue = 0;
constexpr int kClickCue = 1;

// The pointer events of the InputState that a scene takes in its Update.
enum PointerIntake {
    kTakeMove = 1,
    kTakeDown = 2,
    kTakeUp = 4,
    kTakeMoveDownUp = kTakeMove | kTakeDown | kTakeUp,
};

// Sound and shared-data helpers for every front-end scene, also those
// without widgets (loading, title). Each does nothing before the scene was
// added to a GameShareData.
class SceneServices {
public:
    explicit SceneServices(const Scene* scene) : m_pScene(scene) {}

    // The shared data, or null before the scene was added to one.
    GameShareData* GetShareData() const;
    Gf2D* GetDevice() const;
    InputState* GetInput() const;
    ImageCache* GetImageCache() const;

    // Loops music track `track` (0..4) while the sound flag is on.
    void PlayMusic(int track) const;
    // Stops all five tracks, whatever the sound flag.
    void StopMusic() const;
    // Plays cue `cue` once while the sound flag is on.
    void PlayCue(int cue) const;
    int IsSoundOn() const;

    // GameShareData::m_vCursor, (0, 0) without shared data.
    Vec2 GetKeptCursor() const;
    void SetKeptCursor(const Vec2& cursor) const;

    // Binds the game system's image cache and loads; what fails to load is
    // simply not drawn, so the result only tells tests.
    int LoadCollection(SpriteCollection* collection, const char* path) const;
    int LoadSprite(Sprite* sprite, const char* path) const;

    // The pointer intake: for each event named in `events` (move, then
    // left-down, then left-up) whose flag is set, the flag is cleared and the
    // cursor takes its point; the last one taken wins.
    void TakePointer(Vec2* cursor, int events) const;
    // The same for the scenes that keep an integer cursor.
    void TakePointer(Point* cursor, int events) const;

private:
    const Scene* m_pScene;
};

class FrontEndScene : public Scene, public WindowContainer, public SceneServices {
public:
    FrontEndScene();
    ~FrontEndScene() override;

    // Base handling of an event; 1. Scenes call it last.
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

protected:
    // Process on the root with the frame time, the game system's input, a
    // fresh accept flag and the origin (0, 0). 1.
    int ProcessWidgets(float fElapsedTime);
    // Window::Draw of the root on the game system's device. 1.
    int DrawWidgets();
    // The interface sounds of the frame.
    void PlayHoverSound() const { PlayCue(kHoverCue); }
    void PlayClickSound() const { PlayCue(kClickCue); }
};
