// A scene's way out to a scene that may not be part of this build: the
// scene manager ends the program on a name that no scene has, so a front-end
// exit checks first and stays where it is (logged) when the target is
// missing. The deliberate quit name "Exit" is not for this check.
#pragma once

#include "engine/core/String.h"

class Scene;

// 1 when the scene's manager holds a scene of that name; else 0, and the
// refusal is logged.
int CanSwitchTo(const Scene& from, const String& sTarget);
