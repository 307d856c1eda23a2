/*
 * Maps a virtual-key code to as many as three key indices, and press and release apply the same
 * set, so a release clears exactly what its press set. Example: 0x0D gets primary 31 (kKeyEnter)
 * and action 10 (kKeyActionEnter), and its press also queues kEditEnter.
 */
#include "engine/app/KeyMapping.h"

int PrimaryKeyIndex(int vk) {
    // The named virtual keys, numbered from 24 in ascending code order.
    struct Range {
        int first, last, index;
    };
    // Consecutive codes map to consecutive indices from each range's start. Example: 0x10 → 32
    // (kKeyShift), 0x11 → 33 (kKeyCtrl), 0x1B → 37 (kKeyEscape), 0xA5 → 108.
    static const Range kRanges[] = {
        {0x01, 0x04, 24}, {0x08, 0x09, 28}, {0x0C, 0x0D, 30}, {0x10, 0x14, 32}, {0x1B, 0x2F, 37},
        {0x5B, 0x5D, 58}, {0x60, 0x87, 61}, {0x90, 0x91, 101}, {0xA0, 0xA5, 103},
    };
    for (const Range& r : kRanges)
        if (vk >= r.first && vk <= r.last)
            return r.index + (vk - r.first);
    // Codes between the ranges have no primary index.
    return -1;
}

// 0x41 → 109 through 0x5A → 134, the last index below kKeyIndexCount.
int LetterKeyIndex(int vk) { return (vk >= 0x41 && vk <= 0x5A) ? vk + 44 : -1; }

int ActionKeyIndex(int vk) {
    // These codes also lie in the primary range 0x60..0x87, so a press sets both indices (0x60 →
    // primary 61 and action 11).
    if (vk >= 0x60 && vk <= 0x6A)
        return vk - 85;  // keypad 0..9 and keypad '*' -> 11..21
    static const int kTable[23] = {
        0xBD, 0xBB, 0xDB, 0xDD, 0xBA, 0xDE,  // - = [ ] ; '
        0x26, 0x28, 0x25, 0x27, 0x0D,        // Up Down Left Right Enter
        0x58, 0x31, 0x32, 0x33,              // X 1 2 3
        0x51, 0x57, 0x45, 0x41, 0x53, 0x44,  // Q W E A S D
        0x5A, 0x43,                          // Z C
    };
    // The table position is the action index, so 'X' (0x58) gets action 11 here and letter 132 as
    // well.
    for (int i = 0; i < 23; ++i)
        if (kTable[i] == vk)
            return i;
    return -1;
}

int EditCodeOfKey(int vk) {
    switch (vk) {
        case 0x2E: return kEditDelete;
        case 0x08: return kEditBackspace;
        case 0x23: return kEditEnd;
        case 0x24: return kEditHome;
        case 0x25: return kEditLeft;
        case 0x26: return kEditUp;
        case 0x27: return kEditRight;
        case 0x28: return kEditDown;
        case 0x0D: return kEditEnter;
        default: return 0;
    }
}

void ApplyKeyDown(InputState& input, int vk) {
    const int primary = PrimaryKeyIndex(vk);
    if (primary >= 0) {
        input.SetKeyDown(primary);
        const int edit = EditCodeOfKey(vk);
        // Every code EditCodeOfKey handles falls inside a primary range, so this condition hides
        // none.
        if (edit)
            input.PushChar(edit);
    }
    const int letter = LetterKeyIndex(vk);
    if (letter >= 0)
        input.SetKeyDown(letter);
    const int action = ActionKeyIndex(vk);
    if (action >= 0)
        input.SetKeyDown(action);
}

// A release queues no edit code.
void ApplyKeyUp(InputState& input, int vk) {
    const int primary = PrimaryKeyIndex(vk);
    if (primary >= 0)
        input.SetKeyUp(primary);
    const int letter = LetterKeyIndex(vk);
    if (letter >= 0)
        input.SetKeyUp(letter);
    const int action = ActionKeyIndex(vk);
    if (action >= 0)
        input.SetKeyUp(action);
}
