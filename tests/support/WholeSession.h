// A whole session of the game as runs of the headless runner, one a screen:
// loading, title, profiles, menu, options, upgrades, a stage and its first
// tip, the stage result and its save dialog, the replay browser with a
// replay chosen, high scores, the hall of fame and every extra-money page.
// The runs go in this order on one working folder (the stage leaves the
// replay that the result and the browser show).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ScreenRun {
    const char* start;
    int frames;
    std::string script;                              // "FRAME EVENT" lines
    std::vector<std::pair<int, std::string>> shots;  // frame, picture name
    const char* endsIn;                              // null: wherever it leads
};

inline std::vector<ScreenRun> WholeSessionRuns() {
    std::string pageClicks;
    std::vector<std::pair<int, std::string>> pageShots;
    for (int k = 0; k < 8; ++k) {
        pageShots.push_back({60 + 40 * k, "13-extra-money-page-" + std::to_string(k + 1)});
        if (k < 7) pageClicks += std::to_string(62 + 40 * k) + " click 512 414\n";
    }
    return {
        {"SCENE_LOAD", 40, "", {{30, "01-loading"}}, "SCENE_LOAD"},
        {"SCENE_TITLE", 310, "", {{100, "02-title-maker"}, {300, "02-title"}}, "SCENE_TITLE"},
        {"SCENE_SELECT_PROFILE", 100, "", {{90, "03-profiles"}}, "SCENE_SELECT_PROFILE"},
        {"SCENE_MAIN_MENU", 170, "100 click 320 196\n", {{90, "04-menu"}, {160, "04-menu-play"}}, "SCENE_MAIN_MENU"},
        {"SCENE_OPTION", 100, "", {{90, "05-options"}}, "SCENE_OPTION"},
        {"SCENE_UPGRADEOPTION", 130, "", {{120, "06-upgrades"}}, "SCENE_UPGRADEOPTION"},
        // The first stage opens its first tip after five seconds.
        {"SCENE_PLAY_VELMORA", 430, "", {{270, "07-stage"}, {420, "08-tip"}}, "SCENE_PLAY_VELMORA"},
        // The stage left a replay: the result, then its save dialog, saved.
        {"SCENE_SHOW_RESULT", 300, "150 click 395 322\n260 click 412 253\n",
         {{120, "09-result"}, {240, "09-result-save"}}, nullptr},
        {"SCENE_LOAD_REPLAY", 190, "100 click 80 120\n", {{180, "10-replays"}}, "SCENE_LOAD_REPLAY"},
        {"SCENE_HIGH_SCORE", 100, "", {{90, "11-high-scores"}}, "SCENE_HIGH_SCORE"},
        // The pointer over the first trophy shows its description.
        {"SCENE_HALL_OF_FAME", 130, "100 move 56 114\n", {{120, "12-hall-of-fame"}}, "SCENE_HALL_OF_FAME"},
        {"SCENE_EXTRAMONEY", 360, pageClicks, pageShots, "SCENE_EXTRAMONEY"},
    };
}

}  // namespace testsupport
