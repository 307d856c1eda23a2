#pragma once

#include "engine/app/Application.h"

// The game's application: its game system is a GameShareData, its scenes are
// those of the scene table (SceneTable.h), and it loads the fixed sound tables.
class GameApplication : public Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    // The shared data (which reads "Sound.dat" and the last player's name),
    // then the widget kit's resources. 1 when the game system exists.
    int CreateGameSystem() override;
    // Every scene of the table, then "SCENE_LOAD" becomes current. 1.
    int RegisterScenes(int) override;
    // The 33 cues and the 5 music tracks. 1.
    int InitInputAndSounds(int) override;
};
