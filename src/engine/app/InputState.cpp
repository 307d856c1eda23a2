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
    return 1;
}

int InputState::PopChar(int* out) {
    if (charQueue.GetCount() == 0)
        return 0;
    if (out)
        *out = charQueue[0];
    charQueue.RemoveAt(0);
    return 1;
}

void InputState::FreeCharQueue() { charQueue.Free(); }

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
