/*
 * Keeps input between frames: held and released flags per key index, a typed-code queue with a
 * parallel modifier queue, and mouse latches. Window handlers write during a frame, the update
 * reads, and EndFrame clears the per-frame parts afterwards. Two per-frame arrays defer a key's
 * release when the key went down in the same frame, so a short tap still shows as held to that
 * frame's update.
 */
#include "engine/app/InputState.h"

#include <cstring>

InputState::InputState() { ClearAll(); }

void InputState::SetKeyDown(int index) {
    if (index < 0 || index >= kKeyIndexCount)
        return;
    // A repeat of a held key is no new press: its release in this frame
    // still lets go at once.
    if (!IsHeldNow(index))
        m_abDownThisFrame[index] = 1;
    // Pressing cancels a pending deferred release. Trace: down, up, down in one frame leaves
    // keyDown at 1 and m_abUpAtFrameEnd at 0, so EndFrame keeps the key held.
    keyDown[index] = 1;
    m_abUpAtFrameEnd[index] = 0;
}

void InputState::SetKeyUp(int index) {
    if (index < 0 || index >= kKeyIndexCount)
        return;
    keyReleased[index] = 1;
    // Pressed this frame: held stays 1 until EndFrame. Held since an earlier frame: released at
    // once.
    if (m_abDownThisFrame[index])
        m_abUpAtFrameEnd[index] = 1;
    else
        keyDown[index] = 0;
}

bool InputState::IsHeldNow(int index) const { return keyDown[index] && !m_abUpAtFrameEnd[index]; }

int InputState::PushChar(int code) {
    charQueue.Add(code);
    // The modifiers are read now, not when the code is popped.
    charModifiers.Add((IsHeldNow(kKeyShift) ? kTypedShift : 0) | (IsHeldNow(kKeyCtrl) ? kTypedCtrl : 0));
    return 1;
}

int InputState::PopChar(int* out) { return PopChar(out, nullptr); }

int InputState::PopChar(int* out, int* modifiers) {
    if (charQueue.GetCount() == 0)
        return 0;
    if (out)
        *out = charQueue[0];
    charQueue.RemoveAt(0);
    int mods = 0;
    // If the two arrays ever differ in length, a code without a modifier entry gets 0.
    if (charModifiers.GetCount() > 0) {  // kept in step by PushChar
        mods = charModifiers[0];
        charModifiers.RemoveAt(0);
    }
    if (modifiers)
        *modifiers = mods;
    return 1;
}

void InputState::FreeCharQueue() {
    charQueue.Free();
    charModifiers.Free();
}

void InputState::Latch(MouseEvent& latch, Point pos) {
    latch.flag = 1;
    latch.pos = pos;
    // Left-button and move events are numbered 1, 2, 3… within the frame. The right-button latches
    // skip this, so their order stays 0.
    latch.order = ++m_nMouseEvents;
}

void InputState::LatchLeftDown(Point pos) { Latch(leftDown, pos); }
void InputState::LatchLeftUp(Point pos) { Latch(leftUp, pos); }
void InputState::LatchMove(Point pos) { Latch(move, pos); }

void InputState::LatchRightDown(Point pos) {
    rightDown.flag = 1;
    rightDown.pos = pos;
}

void InputState::LatchRightUp(Point pos) {
    rightUp.flag = 1;
    rightUp.pos = pos;
}

int InputState::LeftReleasedAfterPress() const {
    if (!leftDown.flag || !leftUp.flag)
        return 0;
    // Example: press order 2, release order 3 gives 1; release 3 then press 4 gives 0; both 0
    // (unknown) gives 1.
    return leftUp.order >= leftDown.order ? 1 : 0;
}

int InputState::EndFrame() {
    FreeCharQueue();
    leftDown.flag = 0;
    leftUp.flag = 0;
    move.flag = 0;
    m_nMouseEvents = 0;
    for (int i = 0; i < kKeyIndexCount; ++i) {
        // Releases deferred by SetKeyUp take effect here.
        if (m_abUpAtFrameEnd[i])
            keyDown[i] = 0;
        m_abDownThisFrame[i] = 0;
        m_abUpAtFrameEnd[i] = 0;
    }
    return 1;
}

void InputState::ClearAll() {
    std::memset(keyDown, 0, sizeof(keyDown));
    std::memset(keyReleased, 0, sizeof(keyReleased));
    std::memset(m_abDownThisFrame, 0, sizeof(m_abDownThisFrame));
    std::memset(m_abUpAtFrameEnd, 0, sizeof(m_abUpAtFrameEnd));
    m_nMouseEvents = 0;
    leftDown = MouseEvent();
    leftUp = MouseEvent();
    move = MouseEvent();
    rightDown = MouseEvent();
    rightUp = MouseEvent();
    FreeCharQueue();
}
