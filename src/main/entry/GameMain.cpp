// The game: the SDL backend around WinMain.
#include "engine/app/WinMain.h"

int main() { return WinMain(); }
