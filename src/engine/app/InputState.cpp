#include "engine/app/InputState.h"

InputState::InputState() { ClearAll(); }

void InputState::SetKeyDown(int index) {
    if (index >= 0 && index < kKeyIndexCount)
        keyDown[index] = 1;
}

void InputState::SetKeyUp(int index) {
    if (index >= 0 && index < kKeyIndexCount) {
        keyDown[index] = 0;
        keyReleased[index] = 1;
    }
}

int InputState::PushChar(int code) {
    charQueue.Add(code);
    charModifiers.Add((keyDown[kKeyShift] ? kTypedShift : 0) | (keyDown[kKeyCtrl] ? kTypedCtrl : 0));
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

int InputState::EndFrame() {
    FreeCharQueue();
    leftDown.flag = 0;
    leftUp.flag = 0;
    move.flag = 0;
    return 1;
}

void InputState::ClearAll() {
    for (int i = 0; i < kKeyIndexCount; ++i) {
        keyDown[i] = 0;
        keyReleased[i] = 0;
    }
    leftDown = MouseEvent();
    leftUp = MouseEvent();
    move = MouseEvent();
    rightDown = MouseEvent();
    rightUp = MouseEvent();
    FreeCharQueue();
}
