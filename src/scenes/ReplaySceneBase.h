// What the stage result scene and the replay browser share: the replay list
// of the "Replay" folder shown in a scroll list box, the name box, the
// details panel of the chosen replay, and the frame: widgets sliding in from
// the right during the first second and out to the left during the leave
// second over a background that stays in place (its animations 0 entering,
// 1 resting, 2 leaving), the kept cursor drawn unmoved on top.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/sprite/SpriteCollection.h"
#include "scenes/ReplayFolder.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"
#include "scenes/SceneTransitions.h"

class ImageDialog;
class ImageEditBox;
class Label;
class ScrollListBox;
class Sprite;

class ReplaySceneBase : public FrontEndScene {
public:
    ReplaySceneBase() = default;
    ~ReplaySceneBase() override;

    int Render() override;

    // The replay folder operations on this scene's list.
    int ScanReplayFolder() { return m_replays.Scan(); }
    int AddReplayFile(const String& path) { return m_replays.AddFile(path); }
    int ClearReplayList() { return m_replays.Clear(); }

    // For the tests.
    const ReplayList& GetReplayList() const { return m_replays; }
    const String& GetTarget() const { return m_sTarget; }
    bool IsLeaving() const { return m_slide.IsLeaving(); }
    float GetSceneTime() const { return m_slide.GetClock(); }
    const Point& GetCursor() const { return m_cursor; }

    // The music track both scenes loop.
    static constexpr int kMusicTrack = 3;

protected:
    // Enter's shared start: the folder "Replay" is created (result ignored)
    // and scanned; clock and leave timer 0, the kept cursor truncated; the
    // background (sprite `backgroundIndex` of "data\BG1.kan"), the cursor and
    // the scene's own collection loaded.
    void EnterFrame(int backgroundIndex, const char* sceneCollection);
    // Leave: music stopped, the cursor kept, background and cursor dropped,
    // the list emptied, every widget deleted.
    void LeaveFrame();
    // Update's shared part: clocks, then the widgets with the frame's input,
    // then the pointer events taken into the cursor.
    void UpdateFrame(float fElapsedTime);
    // Starts the leave second towards the target (once).
    void StartLeaving();

    // The replay list box (id 1) in `dialog`, laid out from the scene
    // collection at layer `layer` of "POSITION", filled from the list.
    ScrollListBox* AddReplayListBox(ImageDialog* dialog, int layer);
    // Clears the list box and adds one row per listed replay, in list order.
    void FillReplayListBox();
    // The name box (id 2) from the sprite "EDITBOX" at the two layers of
    // "POSITION".
    ImageEditBox* AddNameBox(ImageDialog* dialog, int positionLayer, int textLayer);
    // The hidden details panel (id panelId) and its five labels (panelId + 1
    // .. + 5) in `parent`.
    void AddDetailsPanel(ImageDialog* parent, int panelId);
    // The panel filled from the summary and shown at y1 when the cursor's y
    // is below 213, else at y2; its x stays.
    void ShowReplayDetails(const ReplaySummary& summary, float y1, float y2);
    // The five labels emptied and the panel hidden.
    void HideReplayDetails();
    // On a selection in the list box: the name box takes the entry's name,
    // all selected and focused, and the details are shown at y1 / y2; with
    // no row selected the details are hidden.
    void OnReplaySelected(float y1, float y2);

    // The name box's text, or "".
    String GetTypedName() const;

    SlideTransition m_slide;
    String m_sTarget;
    Point m_cursor;
    SpriteCollection m_backgroundSprites;
    const Sprite* m_pBackground = nullptr;
    SceneCursor m_cursorSprite;
    SpriteCollection m_sceneSprites;
    ReplayList m_replays;

    ScrollListBox* m_pListBox = nullptr;
    ImageEditBox* m_pNameBox = nullptr;
    ImageDialog* m_pDetails = nullptr;
    Label* m_apDetailLabels[5] = {};
};
