// A whole session of the game as runs of the headless runner, one a screen:
// loading, title, profiles, menu, options, upgrades, a stage with its first
// tip and a click on a group, the stage result and its save dialog, the
// replay browser with a replay chosen, high scores, the hall of fame, every
// extra-money page, and last the profile screen's two refusals and a player
// with the widest name.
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
        // Both tips closed, a click on a group of two blue eggs (it earns a
        // trophy where the player was one egg away from it).
        {"SCENE_PLAY_VELMORA", 820, "500 click 320 240\n620 click 320 240\n680 click 127 161\n",
         {{810, "08-trophy"}}, "SCENE_PLAY_VELMORA"},
        // The stage left a replay: the result, then its save dialog, saved.
        {"SCENE_SHOW_RESULT", 300, "150 click 395 322\n260 click 412 253\n",
         {{120, "09-result"}, {240, "09-result-save"}}, nullptr},
        {"SCENE_LOAD_REPLAY", 190, "100 click 80 120\n", {{180, "10-replays"}}, "SCENE_LOAD_REPLAY"},
        {"SCENE_HIGH_SCORE", 100, "", {{90, "11-high-scores"}}, "SCENE_HIGH_SCORE"},
        // The pointer over the first trophy shows its description.
        {"SCENE_HALL_OF_FAME", 130, "100 move 56 114\n", {{120, "12-hall-of-fame"}}, "SCENE_HALL_OF_FAME"},
        {"SCENE_EXTRAMONEY", 360, pageClicks, pageShots, "SCENE_EXTRAMONEY"},
        // The profile screen's two refusals (a leading dot, a name in use in
        // other capitals), then a player with a name as wide as the name
        // field takes, greeted by the menu. Last: it changes the player.
        // Every name is typed without a click into the box: Add gives it
        // the keys, also after an earlier Ok or Cancel took them away.
        {"SCENE_SELECT_PROFILE", 330,
         "20 click 447 162\n30 text .Bob\n40 click 255 278\n70 click 320 278\n80 click 385 278\n"
         "90 click 447 162\n100 text tester\n110 click 255 278\n140 click 320 278\n"
         "150 click 385 278\n160 click 447 162\n170 text WWWWWWWWWWWWWWWWWWWWWWWW\n"
         "180 click 255 278\n190 click 447 324\n",
         {{60, "03-profiles-bad-name"}, {105, "03-profiles-typed-name"}, {130, "03-profiles-name-taken"},
          {320, "04-menu-wide-name"}},
         "SCENE_MAIN_MENU"},
    };
}

}  // namespace testsupport
