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
struct MouseEvent {
    int flag = 0;
    Point pos;
};

// Input gathered from the window's events between two frames. Keys are known
// by key index (see KeyMapping.h), not by virtual-key code.
class InputState {
public:
    InputState();

    // Out-of-range indices are ignored.
    void SetKeyDown(int index);
    // Clears the held flag and sets the released flag, which stays until a
    // consumer clears it.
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

    // After every update: drops the typed codes and the left-button and move
    // latches (their positions stay). Held and released keys and the right
    // button latches are left alone.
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
};
