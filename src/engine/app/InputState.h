#pragma once

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"

// Edit codes queued instead of a character by the editing keys.
enum EditCode {
    kEditDelete = 10000,
    kEditBackspace = 10001,
    kEditEnd = 10002,
    kEditHome = 10003,
    kEditLeft = 10004,
    kEditUp = 10005,
    kEditRight = 10006,
    kEditDown = 10007,
    kEditEnter = 10013,
};

// Key indices that other parts of the game read.
enum KeyIndex {
    kKeyActionEnter = 10,  // Enter through the action table
    kKeyEnter = 31,
    kKeyShift = 32,
    kKeyCtrl = 33,
    kKeyEscape = 37,
    kKeyEnd = 45,
    kKeyIndexCount = 135,
};

// Bits of the modifiers held when a code was queued (InputState::PopChar).
enum TypedModifier {
    kTypedShift = 1,
    kTypedCtrl = 2,
};

// One mouse latch: the flag says the event happened since the last frame (or,
// for the right button, ever); pos is the position of the last such event.
// order is the place of that last event among the frame's left-button and
// move events (1 for the first); 0 when the order is not known.
struct MouseEvent {
    int flag = 0;
    Point pos;
    int order = 0;
};

// Input gathered from the window's events between two frames. Keys are known
// by key index (see KeyMapping.h), not by virtual-key code.
class InputState {
public:
    InputState();

    // Out-of-range indices are ignored.
    void SetKeyDown(int index);
    // Sets the released flag, which stays until a consumer clears it, and
    // clears the held flag. A key that went down during this frame stays
    // held until the frame's end, so a tap shorter than a frame is seen by
    // the frame's update; pressed again before then, it stays held.
    void SetKeyUp(int index);

    // Queues the code with the Shift and Ctrl flags held right now, so that a
    // reader sees the modifiers of the moment the key was typed, not those
    // of the frame (Ctrl+V released before the frame runs is still a paste).
    int PushChar(int code);
    // 0 on an empty queue (out untouched); else the oldest code goes to out
    // (when not null), the rest move forward, and the result is 1.
    int PopChar(int* out);
    // The same, with the code's TypedModifier bits to `modifiers` (when not
    // null).
    int PopChar(int* out, int* modifiers);
    void FreeCharQueue();

    // The left-button and move latches as the window reports them: flag,
    // position and their order within the frame.
    void LatchLeftDown(Point pos);
    void LatchLeftUp(Point pos);
    void LatchMove(Point pos);
    // The right-button latches: flag and position.
    void LatchRightDown(Point pos);
    void LatchRightUp(Point pos);
    // 1 when the frame holds a press and a release and the last release came
    // after the last press (or their order is not known): the button is up
    // again at the frame's end. 0 when the last press followed a release, so
    // the button is still held.
    int LeftReleasedAfterPress() const;

    // After every update: drops the typed codes and the left-button and move
    // latches (their positions stay), and lets go of the keys tapped during
    // the frame. Released keys and the right button latches are left alone.
    int EndFrame();

    // Every flag, position and queued code back to the start state.
    void ClearAll();

    int keyDown[kKeyIndexCount];
    int keyReleased[kKeyIndexCount];
    MouseEvent leftDown;
    MouseEvent leftUp;
    MouseEvent move;
    MouseEvent rightDown;
    MouseEvent rightUp;
    Array<int> charQueue;
    // Beside charQueue, one entry per code: its TypedModifier bits.
    Array<int> charModifiers;

private:
    void Latch(MouseEvent& latch, Point pos);
    // Held at this moment: down and not released since (a tapped key's held
    // flag lasts to the frame's end).
    bool IsHeldNow(int index) const;

    // Per frame: the key went down since the last EndFrame; its release came
    // after that and takes effect at EndFrame.
    int m_abDownThisFrame[kKeyIndexCount];
    int m_abUpAtFrameEnd[kKeyIndexCount];
    int m_nMouseEvents = 0;  // left-button and move events of this frame
};
