#pragma once

#include "engine/app/InputState.h"

// The mapping from Windows virtual-key codes to key indices, in three stages:
// the primary index (the named keys, 24..108), the letter index ('A'..'Z' ->
// 109..134) and the action index (0..22, shared between the keypad and a
// group of character keys). Each returns -1 for a key without that index.
int PrimaryKeyIndex(int vk);
int LetterKeyIndex(int vk);
int ActionKeyIndex(int vk);
// The edit code an editing key queues, or 0.
int EditCodeOfKey(int vk);

// A key press: sets the key's indices and queues its edit code. The typed
// character of a key comes separately from the platform's text events.
void ApplyKeyDown(InputState& input, int vk);
// A key release: clears the same indices and marks them released.
void ApplyKeyUp(InputState& input, int vk);
